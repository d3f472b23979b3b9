/*
 * Builds the edit-mode panel and switches it between idle and editing through ShowState, which
 * moves the caption and the Cancel button and information picture together. The Edit and Cancel
 * clicks run under CCommandGuard. OnEdit and OnCancelEdit change state only when the editable
 * allows it. The event filter timestamps presses on the Edit button, so a quick second click after
 * a save is swallowed instead of starting editing again. It also turns a left release on the
 * picture into the help page.
 */
#include "controls/DlgEditModeControl.h"

#include "controls/ClosingButton.h"
#include "controls/CommandGuard.h"
#include "controls/ControlPictures.h"
#include "controls/HelpPages.h"
#include "controls/IEditable.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include <algorithm>

const char* const CDlgEditModeControl::kInfoTip =
    "Pooled & QMED analysis regeneration\nis recommended after editing site data.\n[click for further info]";

CDlgEditModeControl::CDlgEditModeControl(const QString& idleCaption, const QString& editingCaption,
                                         CIEditable* editable, QWidget* parent)
    : QWidget(parent), m_editable(editable), m_idleCaption(idleCaption), m_editingCaption(editingCaption)
{
    m_editButton = new QPushButton(this);
    m_editButton->setObjectName(QStringLiteral("buttonEdit"));
    m_cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancelButton->setObjectName(QStringLiteral("buttonCancelEdit"));
    MarkClosingButton(*m_cancelButton);
    m_info = new QLabel(this);
    m_info->setObjectName(QStringLiteral("pictureEditInfo"));
    m_info->setPixmap(GetControlPicture(ControlPicture::kEditInfo));
    m_info->setToolTip(QString::fromUtf8(kInfoTip));
    m_info->setCursor(Qt::PointingHandCursor);
    m_info->installEventFilter(this);

    // Hidden controls keep their place, so the Edit button never moves.
    for (QWidget* control : {static_cast<QWidget*>(m_cancelButton), static_cast<QWidget*>(m_info)})
    {
        QSizePolicy policy = control->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        control->setSizePolicy(policy);
    }

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_editButton, 0, 0);
    layout->addWidget(m_info, 0, 1, Qt::AlignLeft | Qt::AlignVCenter);
    layout->addWidget(m_cancelButton, 1, 0);
    layout->setColumnStretch(2, 1);

    // The Edit button is wide enough for both captions, so that it keeps its
    // size when the caption changes.
    int width = 0;
    for (const QString& caption : {m_editingCaption, m_idleCaption})
    {
        m_editButton->setText(caption);
        width = std::max(width, m_editButton->sizeHint().width());
    }
    m_editButton->setMinimumWidth(width);

    // Saving or putting back the edits may run out of memory: one box, and
    // the panel keeps its state.
    connect(m_editButton, &QPushButton::clicked, this, [this] { CCommandGuard::Run(this, [this] { OnEditClicked(); }); });
    m_editButton->installEventFilter(this);
    connect(m_cancelButton, &QPushButton::clicked, this,
            [this] { CCommandGuard::Run(this, [this] { OnCancelEdit(); }); });
    // Called last because the width loop leaves the editing caption on the button. This call sets
    // the idle caption and hides the controls used only while editing.
    ShowState(false);
}

void CDlgEditModeControl::ShowState(bool editing)
{
    m_editing = editing;
    m_info->setVisible(editing);
    m_cancelButton->setVisible(editing);
    m_editButton->setText(editing ? m_editingCaption : m_idleCaption);
}

void CDlgEditModeControl::OnEdit()
{
    if (!m_editing)
    {
        // A refused BeginEdit leaves the panel idle and unchanged. With no editable, the panel
        // simply switches state.
        if (m_editable && !m_editable->BeginEdit())
            return;
        ShowState(true);
    }
    else
    {
        if (m_editable)
            m_editable->SaveEdit();
        ShowState(false);
    }
}

bool CDlgEditModeControl::HoldsEdits() const
{
    // With no editable, being in edit mode alone counts as holding edits.
    return m_editing && (!m_editable || m_editable->HoldsEdits());
}

void CDlgEditModeControl::OnEditClicked()
{
    // The save is known only when this click went from editing to idle. If OnEdit throws, these
    // lines are skipped, and m_saveKnown stays false as the press set it.
    const bool saving = m_editing;
    OnEdit();
    m_saveKnown = saving && !m_editing;
    m_saveTime = m_pressTime;
}

void CDlgEditModeControl::OnCancelEdit()
{
    // A refused cancel leaves the panel editing.
    if (m_editable && !m_editable->CancelEdit())
        return;
    ShowState(false);
}

void CDlgEditModeControl::OnInfo()
{
    ShowHelpPage(HelpPage::kEditingData);
}

bool CDlgEditModeControl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_editButton &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick))
    {
        // A press within the double-click time of the click that saved is
        // the second half of a double click: it is not a new intent.
        const quint64 time = static_cast<QMouseEvent*>(event)->timestamp();
        // Example: a save press at 1000 ms and a 400 ms double-click interval. A press at 1200 is
        // eaten, since 200 is under 400; a press at 1500 is let through. The time >= m_saveTime
        // check keeps the unsigned subtraction from wrapping.
        if (m_saveKnown && time >= m_saveTime &&
            time - m_saveTime < static_cast<quint64>(QApplication::doubleClickInterval()))
            return true;
        // Every press that is let through is recorded, so OnEditClicked, which runs on the
        // following click, can copy its time into m_saveTime.
        m_pressTime = time;
        m_saveKnown = false;
    }
    // Help opens on a left-button release. The event is consumed so the label does nothing more
    // with it.
    if (watched == m_info && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
    {
        OnInfo();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
