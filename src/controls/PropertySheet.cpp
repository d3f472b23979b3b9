/*
 * Builds the sheet as a tab bar over a stacked widget, with the button box below. The tab bar's
 * currentChanged drives page changes. A page is initialised on its first activation, in
 * OnTabChanged, or in OnInitDialog for page 0. Each page's modifiedChanged feeds UpdateApply. OK
 * and Apply both go through WritePages, which first asks the active page to let go. The sheet
 * keeps m_active itself, because a refused change puts the tab back with signals blocked.
 */
#include "controls/PropertySheet.h"

#include "controls/CommandGuard.h"
#include "controls/UiHooks.h"
#include "controls/WindowHelpers.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>

CPropertyPageBase::CPropertyPageBase(const QString& title, QWidget* parent) : QWidget(parent)
{
    setWindowTitle(title);
}

void CPropertyPageBase::EnsureInitialised()
{
    if (m_initialised)
        return;
    // Set before OnInitDialog runs, so a call made from inside it returns at once instead of
    // running it a second time.
    m_initialised = true;
    OnInitDialog();
    // Filling the controls is no change by the user.
    m_modified = false;
}

void CPropertyPageBase::SetModified(bool modified)
{
    // Ignored until the page is initialised: nothing is marked, and the sheet gets no signal.
    if (!m_initialised)
        return;
    m_modified = modified;
    emit modifiedChanged();
}

CPropertySheetBase::CPropertySheetBase(const QString& caption, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(caption);
    // Wide enough for the caption and the three buttons side by side.
    setMinimumWidth(380);
    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("sheetTabs"));
    m_tabs->setExpanding(false);
    m_tabs->setDrawBase(false);
    m_stack = new QStackedWidget(this);
    m_stack->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this);
    m_apply = m_buttons->button(QDialogButtonBox::Apply);
    // Apply starts disabled; UpdateApply enables it once a page reports a change.
    m_apply->setEnabled(false);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->addWidget(m_tabs);
    layout->addWidget(m_stack, 1);
    layout->addSpacing(8);
    layout->addWidget(m_buttons);
    connect(m_tabs, &QTabBar::currentChanged, this, &CPropertySheetBase::OnTabChanged);
    // OK goes through OnOK rather than straight to accept, so a page can refuse and keep the sheet
    // open. Cancel goes straight to reject, with nothing written.
    connect(m_buttons->button(QDialogButtonBox::Ok), &QPushButton::clicked, this, &CPropertySheetBase::OnOK);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_apply, &QPushButton::clicked, this, &CPropertySheetBase::OnApply);
}

void CPropertySheetBase::AddPage(CPropertyPageBase* page)
{
    m_pages.push_back(page);
    m_stack->addWidget(page);
    connect(page, &CPropertyPageBase::modifiedChanged, this, &CPropertySheetBase::UpdateApply);
    // Adding the first tab makes it current. Blocking the signal keeps OnTabChanged from
    // initialising a page before the sheet's OnInitDialog.
    const QSignalBlocker block(m_tabs);
    m_tabs->addTab(page->windowTitle());
    PutButtonsLast();
}

void CPropertySheetBase::PutButtonsLast()
{
    // The buttons are made before any page: Tab reaches them after the
    // pages' fields.
    PutButtonsLastInTabOrder(*this, {m_buttons->button(QDialogButtonBox::Ok),
                                     m_buttons->button(QDialogButtonBox::Cancel), m_apply});
}

CPropertyPageBase* CPropertySheetBase::GetPage(int index) const
{
    return index >= 0 && index < GetPageCount() ? m_pages[static_cast<std::size_t>(index)] : nullptr;
}

CPropertyPageBase* CPropertySheetBase::GetActivePage() const
{
    return GetPage(m_active);
}

bool CPropertySheetBase::SetActivePage(int index)
{
    // An index out of range fails without touching the tab bar.
    if (!GetPage(index))
        return false;
    if (index == m_active)
        return true;
    m_tabs->setCurrentIndex(index);
    // setCurrentIndex runs OnTabChanged before returning. If the leaving page refused, m_active is
    // unchanged, and the call returns false.
    return m_active == index;
}

void CPropertySheetBase::OnTabChanged(int index)
{
    if (index == m_active)
        return;
    // On a refusal the tab bar has already moved. Putting it back with signals blocked avoids a
    // second pass through OnTabChanged.
    if (CPropertyPageBase* leaving = GetActivePage(); leaving && !leaving->OnKillActive())
    {
        const QSignalBlocker block(m_tabs);
        m_tabs->setCurrentIndex(m_active);
        return;
    }
    CPropertyPageBase* page = GetPage(index);
    if (!page)
        return;
    m_active = index;
    // Checked before EnsureInitialised, after which it is always true. Only a page built just now
    // reorders the Tab chain and resizes the sheet.
    const bool first = !page->IsInitialised();
    page->EnsureInitialised();
    page->SetShown();
    m_stack->setCurrentWidget(page);
    if (first)
    {
        PutButtonsLast();
        FitShownPage();
    }
    // Called last, once the page is the stack's current widget.
    page->OnSetActive();
}

void CPropertySheetBase::FitShownPage()
{
    // A page built now may need more room than the sheet has.
    if (QLayout* sheetLayout = layout())
        sheetLayout->activate();
    // Activating the layout first makes sizeHint include the page just built.
    QSize wanted = sizeHint().expandedTo(minimumSizeHint());
    // Never past the screen: a wide page's grids scroll inside it.
    const QScreen* shown = screen();
    const QRect room = shown ? shown->availableGeometry() : QRect();
    // The title bar and borders are taken off the available area, so the whole window fits on the
    // screen, not just its client area.
    const QSize frameExtra = frameGeometry().size() - size();
    if (room.isValid())
        wanted = wanted.boundedTo(room.size() - frameExtra);
    if (wanted.width() > width() || wanted.height() > height())
        resize(size().expandedTo(wanted));
    if (room.isValid() && isVisible())
    {
        const QRect frame = frameGeometry();
        // Pulls the frame back inside the available area. For example, with room 0..1919, a frame
        // 800 wide at x 1500 gives min(1500, 1920 − 800 = 1120) = 1120, then max(0, 1120) = 1120.
        // The +1 is there because QRect::right() is left + width − 1.
        const int x = std::max(room.left(), std::min(frame.left(), room.right() + 1 - frame.width()));
        const int y = std::max(room.top(), std::min(frame.top(), room.bottom() + 1 - frame.height()));
        if (x != frame.left() || y != frame.top())
            move(x, y);
    }
}

void CPropertySheetBase::OnInitDialog()
{
    // Runs only while no page is active and there are pages, so a second DoModal does not
    // initialise page 0 again.
    if (m_active < 0 && !m_pages.empty())
    {
        m_active = 0;
        m_pages.front()->EnsureInitialised();
        FitShownPage();
        m_pages.front()->SetShown();
        m_stack->setCurrentIndex(0);
        // The tab bar is synced with signals blocked, so OnTabChanged is not entered for a page
        // that is already active.
        const QSignalBlocker block(m_tabs);
        m_tabs->setCurrentIndex(0);
        m_pages.front()->OnSetActive();
    }
}

int CPropertySheetBase::DoModal()
{
    OnInitDialog();
    return CUiHooks::RunDialog(*this);
}

bool CPropertySheetBase::WritePages(bool apply)
{
    // The active page validates first. A refusal stops both OK and Apply before any page is
    // written.
    if (CPropertyPageBase* page = GetActivePage(); page && !page->OnKillActive())
        return false;
    for (CPropertyPageBase* page : m_pages)
    {
        // Only pages that were both built and made current are written; the stored values of the
        // others stay as they were.
        if (!page->IsInitialised() || !page->WasShown())
            continue;
        if (apply)
            page->OnApply();
        else
            page->OnOK();
    }
    // Every page is reset, written or not. Each initialised page emits modifiedChanged, so
    // UpdateApply leaves Apply disabled.
    for (CPropertyPageBase* page : m_pages)
        page->SetModified(false);
    return true;
}

bool CPropertySheetBase::OnApply()
{
    return WritePages(true);
}

void CPropertySheetBase::OnOK()
{
    // A failure of the pages' store keeps the sheet open and is told.
    CCommandGuard::Run(this, [this] {
        if (WritePages(false))
            accept();
    });
}

void CPropertySheetBase::UpdateApply()
{
    bool modified = false;
    // Apply stays enabled while any page is still marked modified.
    for (const CPropertyPageBase* page : m_pages)
        modified = modified || page->IsModified();
    m_apply->setEnabled(modified);
}
