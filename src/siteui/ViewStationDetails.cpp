/*
 * Shows the document's current station as a dashboard form: number, name, location, grid
 * reference, area, comment tabs and suitability, beside buttons that start single-site analyses
 * through the main frame or the document. OnUpdate with a station-details hint either takes up a
 * new station and fills the form from it, or, during an edit of the same station, refreshes only
 * the fields the edits do not cover. The edit-mode panel, made once in OnInitialUpdate, is given
 * the view as its editable, and BeginEdit, CancelEdit and SaveEdit switch the boxes on and off.
 * Text typed on the user-comments tab is held in m_pendingUserComment while other tabs are shown
 * and reaches the station in SaveToStation or ShowComment.
 */
#include "siteui/ViewStationDetails.h"

#include "controls/DlgEditModeControl.h"
#include "controls/EditInt.h"
#include "controls/FrameCaption.h"
#include "controls/FrmTarnelBase.h"
#include "controls/HelpPages.h"
#include "controls/OneLineEdit.h"
#include "controls/PictureButtons.h"
#include "project/DocTarnelQOV.h"
#include "project/FrameState.h"
#include "project/ViewHints.h"
#include "series/AnnualMaxima.h"
#include "shell/FrmTarnelQOV.h"
#include "siteui/FrmStationDetails.h"
#include "siteui/SiteSettingsEditors.h"
#include "stations/GridReference.h"
#include "stations/Station.h"
#include "stations/StationCaption.h"
#include "stations/Suitability.h"
#include "text/OneLineText.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

#include <fmt/format.h>
#include <fmt/printf.h>

#include <charconv>

namespace
{

QString DetailsText(const CExtString& text)
{
    return QString::fromStdString(text);
}

// The numeric control id is kept as the widget's object name, as the labels and buttons below keep
// theirs.
template <class Widget>
Widget* MakeDetailsControl(int id, QWidget* parent)
{
    auto* widget = new Widget(parent);
    widget->setObjectName(QString::number(id));
    return widget;
}

QLabel* MakeDetailsLabel(int id, const QString& caption, QWidget* parent)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QString::number(id));
    return label;
}

QPushButton* MakeDetailsButton(int id, const QString& caption, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::number(id));
    // With autoDefault off the button does not become the default button that Enter would press
    // when it has the focus.
    button->setAutoDefault(false);
    return button;
}

// The number box's text as a station number (every unsigned 32-bit value,
// which the integer box itself cannot hold); false for any other text.
bool ReadDetailsStationNumber(const QString& text, std::uint32_t& number)
{
    // Examples: " 28015 " gives 28015; "3000000000" passes although it is above the int range;
    // "4294967296" fails as out of range; "-1", "+5" and "12a" fail, because from_chars takes no
    // sign for an unsigned type and the whole text must be read.
    const std::string digits = text.trimmed().toStdString();
    if (digits.empty())
        return false;
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, number);
    // Both a clean parse and a stop at the very end are needed, so trailing characters make the
    // text bad.
    return error == std::errc() && stop == end;
}

// The Number box: station numbers are unsigned 32-bit values, beyond the
// integer box's own range, so a number the box cannot hold as an int is
// still a good text.
class CDetailsNumberEdit : public CEditInt
{
public:
    using CEditInt::CEditInt;

protected:
    // The unsigned reading is tried first and the integer box's own check only when it fails;
    // "3000000000" is accepted here, where the base check alone would refuse it.
    bool CheckText() override
    {
        std::uint32_t number = 0;
        return ReadDetailsStationNumber(text(), number) || CEditInt::CheckText();
    }
};

}  // namespace

CViewStationDetails::CViewStationDetails(QWidget* parent) : CViewBaseForm(kTemplateId, parent)
{
    // The frame sizes itself; the form keeps to the upper pane.
    m_fitFrame = false;
    // The view itself can take the focus by tab or click, which PreTranslateKey relies on to see
    // keys meant for it.
    setFocusPolicy(Qt::StrongFocus);
    // The controls are built here so that every member pointer is set before OnInitialUpdate or
    // OnUpdate uses it.
    BuildForm();
}

CViewStationDetails::~CViewStationDetails()
{
    // The document's details-view pointer is cleared only when it still names this view, so a
    // newer details view that registered itself is not unhooked; the closing hint goes out with
    // the document's current station.
    if (CDocTarnelQOV* document = GetDocument())
    {
        if (document->GetStationDetailsView() == this)
            document->SetStationDetailsView(nullptr);
        document->UpdateAllViewsEx(nullptr, ViewHint::kViewClosing, document->GetCurrentStation());
    }
}

void CViewStationDetails::BuildForm()
{
    QWidget* form = GetForm();
    // Three columns: the station's fields with the suitability and the
    // edit-mode panel below; the comments with Export and help below; the
    // analysis buttons.
    auto* layout = new QGridLayout(form);
    layout->setContentsMargins(8, 8, 8, 8);

    auto* details = MakeDetailsControl<QGroupBox>(1117, form);
    details->setTitle(QStringLiteral("Station details"));
    auto* grid = new QGridLayout(details);
    // The number box is the unsigned-aware edit, so any 32-bit station number counts as a good
    // text.
    m_number = MakeDetailsControl<CDetailsNumberEdit>(1022, details);
    m_name = MakeDetailsControl<QLineEdit>(1001, details);
    m_location = MakeDetailsControl<QLineEdit>(1002, details);
    SetUpOneLineEdit(*m_name);
    SetUpOneLineEdit(*m_location);
    // Placeholder texts; FillFixedDetails replaces both once a station is shown.
    m_gridReference = MakeDetailsLabel(1664, QStringLiteral("[NGR]"), details);
    m_area = MakeDetailsLabel(1663, QStringLiteral("[Area]"), details);
    const auto addRow = [&](int row, int labelId, const QString& caption, QWidget* field) {
        grid->addWidget(MakeDetailsLabel(labelId, caption, details), row, 0);
        grid->addWidget(field, row, 1);
    };
    addRow(0, 1156, QStringLiteral("Number"), m_number);
    addRow(1, 1116, QStringLiteral("Name"), m_name);
    addRow(2, 1118, QStringLiteral("Location"), m_location);
    addRow(3, 1119, QStringLiteral("Grid reference"), m_gridReference);
    addRow(4, 1121, QStringLiteral("Catchment area (km²)"), m_area);
    grid->setColumnStretch(1, 1);
    // The empty row after the five fields takes the spare height, keeping the rows at the top of
    // the box.
    grid->setRowStretch(5, 1);
    details->setMinimumWidth(320);
    layout->addWidget(details, 0, 0);

    auto* middle = new QHBoxLayout;
    m_suitabilityGroup = MakeDetailsControl<QGroupBox>(1296, form);
    m_suitabilityGroup->setTitle(QStringLiteral("Suitability"));
    auto* suitability = new QHBoxLayout(m_suitabilityGroup);
    m_poolingCheck = MakeDetailsControl<QCheckBox>(1297, m_suitabilityGroup);
    m_poolingCheck->setText(QStringLiteral("Pooling"));
    m_qmedCheck = MakeDetailsControl<QCheckBox>(1298, m_suitabilityGroup);
    m_qmedCheck->setText(QStringLiteral("QMED"));
    suitability->addWidget(m_poolingCheck);
    suitability->addWidget(m_qmedCheck);
    middle->addWidget(m_suitabilityGroup);
    // The label only marks a place in the row: OnInitialUpdate hides it and puts the edit-mode
    // panel just after it, which is why the row layout is kept in m_anchorRow.
    m_anchor = MakeDetailsLabel(1456, QStringLiteral("Static"), form);
    middle->addWidget(m_anchor);
    m_anchorRow = middle;
    middle->addStretch(1);
    layout->addLayout(middle, 1, 0);

    auto* comments = new QWidget(form);
    auto* commentLayout = new QVBoxLayout(comments);
    commentLayout->setContentsMargins(0, 6, 0, 0);
    commentLayout->setSpacing(0);
    // The tab strip and the text box are separate widgets: the strip picks a comment and the box
    // shows that comment's text, read-only except for the user-comments tab during an edit.
    m_commentTabs = MakeDetailsControl<QTabBar>(1056, comments);
    m_commentTabs->setExpanding(false);
    m_commentTabs->setDrawBase(true);
    m_commentTabs->setFocusPolicy(Qt::StrongFocus);
    m_commentBox = MakeDetailsControl<QPlainTextEdit>(1068, comments);
    m_commentBox->setReadOnly(true);
    // Tab leaves the comment box instead of typing a tab character; OnTabKey then picks the next
    // place.
    m_commentBox->setTabChangesFocus(true);
    commentLayout->addWidget(m_commentTabs);
    commentLayout->addWidget(m_commentBox, 1);
    layout->addWidget(comments, 0, 1);

    auto* exportRow = new QHBoxLayout;
    exportRow->addStretch(1);
    auto* exportSite = MakeDetailsButton(1616, QStringLiteral("Export Site"), form);
    exportRow->addWidget(exportSite);
    m_help = new CButtonHelp(form);
    m_help->setObjectName(QStringLiteral("1597"));
    m_help->setToolTip(QStringLiteral("Single-site analysis"));
    exportRow->addWidget(m_help);
    layout->addLayout(exportRow, 1, 1);

    auto* analysis = new QGroupBox(QStringLiteral("Single Site analysis"), form);
    auto* buttons = new QVBoxLayout(analysis);
    buttons->setSpacing(3);
    m_fittings = MakeDetailsButton(1543, QStringLiteral("Station Fittings"), analysis);
    m_singleFitting = MakeDetailsButton(1446, QStringLiteral("Individual Distribution Fits"), analysis);
    m_timeSeries = MakeDetailsButton(1493, QStringLiteral("Time Series Graphs"), analysis);
    m_frequency = MakeDetailsButton(1494, QStringLiteral("Flood Frequency Curves"), analysis);
    auto* selectFittings = MakeDetailsButton(1590, QStringLiteral("Select Distributions"), analysis);
    auto* standardise = MakeDetailsButton(1495, QStringLiteral("Standardise"), analysis);
    auto* confidence = MakeDetailsButton(1496, QStringLiteral("Confidence Intervals"), analysis);
    for (QPushButton* button : {m_fittings, m_singleFitting, m_timeSeries, m_frequency})
        buttons->addWidget(button);
    auto* separator = new QFrame(analysis);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    buttons->addWidget(separator);
    for (QPushButton* button : {selectFittings, standardise, confidence})
        buttons->addWidget(button);
    buttons->addStretch(1);
    // The analysis buttons span both rows of the third column.
    layout->addWidget(analysis, 0, 2, 2, 1);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(0, 1);

    connect(m_commentTabs, &QTabBar::currentChanged, this, &CViewStationDetails::OnCommentTabChange);
    // Turns a main-frame command into a slot that does nothing when there is no main frame; the
    // window the command returns is dropped.
    const auto mainFrame = [](QMdiSubWindow* (CFrmTarnelQOV::*command)()) {
        return [command] {
            if (CFrmTarnelQOV* frame = GetMainFrame())
                (frame->*command)();
        };
    };
    connect(m_fittings, &QPushButton::clicked, this, mainFrame(&CFrmTarnelQOV::OnFittings));
    connect(m_singleFitting, &QPushButton::clicked, this, mainFrame(&CFrmTarnelQOV::OnSingleFitting));
    connect(m_timeSeries, &QPushButton::clicked, this, mainFrame(&CFrmTarnelQOV::OnSiteTimeSeriesGraphs));
    connect(m_frequency, &QPushButton::clicked, this, mainFrame(&CFrmTarnelQOV::OnFrequencyGraph));
    // These three commands go to the document and do nothing without one; the confidence dialog
    // gets no extra parent or object.
    connect(selectFittings, &QPushButton::clicked, this, [this] {
        if (CDocTarnelQOV* document = GetDocument())
            document->OnSiteFittingSelection();
    });
    connect(standardise, &QPushButton::clicked, this, [this] {
        if (CDocTarnelQOV* document = GetDocument())
            document->OnSiteStandardise();
    });
    connect(confidence, &QPushButton::clicked, this, [this] {
        if (CDocTarnelQOV* document = GetDocument())
            RunConfidenceDialog(*document, nullptr);
    });
    // Help goes through the main frame when it exists and otherwise through the free help
    // function.
    connect(m_help, &QPushButton::clicked, this, [] {
        if (CFrmTarnelQOV* frame = GetMainFrame())
            frame->ShowHelpPage(HelpPage::kSingleSiteAnalysis);
        else
            ShowHelpPage(HelpPage::kSingleSiteAnalysis);
    });
    // Export needs both a document and a station already shown in the form.
    connect(exportSite, &QPushButton::clicked, this, [this] {
        if (CDocTarnelQOV* document = GetDocument(); document && m_station)
            document->ExportSite(m_station);
    });
}

void CViewStationDetails::OnInitialUpdate()
{
    CViewBaseForm::OnInitialUpdate();
    // The panel is made on the first initial update only; later ones reuse it, so the row never
    // gets a second panel.
    if (!m_editPanel)
    {
        m_anchor->hide();
        m_editPanel = new CDlgEditModeControl(QStringLiteral("Edit details"), QStringLiteral("Save within project"),
                                              static_cast<CIEditable*>(this), GetForm());
        m_editPanel->setObjectName(QStringLiteral("352"));
        m_anchorRow->insertWidget(m_anchorRow->indexOf(m_anchor) + 1, m_editPanel);
        m_editPanel->show();
    }
    // Every initial update leaves edit mode with all edit boxes disabled.
    m_editing = false;
    EnableEditing(false);
    // The view registers with its frame and with the document, which the destructor undoes on the
    // document side.
    if (auto* frame = qobject_cast<CFrmStationDetails*>(GetParentFrame()))
        frame->SetDetailsView(this);
    if (CDocTarnelQOV* document = GetDocument())
        document->SetStationDetailsView(this);
    // Adding the first tab makes it current and would fire currentChanged; blocked,
    // SelectCommentTab does not run before a station is shown.
    m_commentTabs->blockSignals(true);
    if (m_commentTabs->count() == 0)
        m_commentTabs->addTab(QStringLiteral("Comment"));
    m_commentTabs->blockSignals(false);
    FitCommentBox();
    UpdateButtons();
}

void CViewStationDetails::OnUpdate(CIDocView* sender, unsigned hint, CObject* object)
{
    // A hint object that is not a station gives null, and every branch that needs a station then
    // skips.
    auto* station = dynamic_cast<CStation*>(object);
    // A save leaves the caption without its mark of changes not saved.
    if (hint & ViewHint::kStationSaved)
        UpdateFrameTitle();
    if ((hint & ViewHint::kSiteFittingSelection) && station)
        UpdateButtons();
    // A station or group change can alter whether the panel may start an edit.
    if (((hint & ViewHint::kStationDetails) || (hint & ViewHint::kGroupBits)) && m_editPanel)
        ShowEditPanelState();
    if (!(hint & ViewHint::kStationDetails))
        return;
    // Only a switch between two different stations goes through the frame's check; a refusal
    // returns at once and leaves form, station and edits as they were; otherwise a running edit is
    // cancelled through the panel.
    if (station && m_station && station != m_station)
    {
        // Another station: the window's running edits (here or on its
        // record pages) are settled first, as the window's close settles
        // them; Cancel keeps the window on its station with the edits.
        auto* frame = qobject_cast<CFrmStationDetails*>(GetParentFrame());
        if (frame && !frame->MayShowStation(station, hint))
            return;
        if (m_editing && m_editPanel)
            m_editPanel->OnCancelEdit();
    }
    CViewBaseForm::OnUpdate(sender, hint, object);
    if (!station)
        return;
    // While editing the same station, only the caption, grid reference and area are rewritten, so
    // typed values and the comment stay.
    if (station == m_station && m_editing)
    {
        // The same station while editing: the edits stay as typed, what
        // they do not cover is shown afresh.
        FillFixedDetails();
        UpdateButtons();
        return;
    }
    // Otherwise the station is taken up and every field is refilled; repaints are held back during
    // the fill and done once after it.
    m_station = station;
    setUpdatesEnabled(false);
    FillDetails();
    setUpdatesEnabled(true);
    update();
    UpdateButtons();
    FitCommentBox();
}

// Example: with two pooling groups and no edit running the panel is disabled; with no groups, or
// while editing, it stays enabled; with no document and no edit it is disabled.
void CViewStationDetails::ShowEditPanelState()
{
    // A running edit can still be saved or cancelled once groups exist.
    CDocTarnelQOV* document = GetDocument();
    if (m_editPanel)
        m_editPanel->setEnabled(m_editing || (document && document->GetPoolingGroupCount() == 0));
}

// Only the fields that editing never changes are written here, which lets OnUpdate refresh them
// during an edit.
void CViewStationDetails::FillFixedDetails()
{
    if (!m_station)
        return;
    UpdateFrameTitle();
    const CGridReference reference = m_station->GetGridReference();
    // Easting and northing are cut to whole numbers by the int cast, so 412345.7 shows as 412345.
    m_gridReference->setText(QString::fromStdString(fmt::sprintf(
        "%i, %i", static_cast<int>(reference.GetEasting()), static_cast<int>(reference.GetNorthing()))));
    // The area keeps two decimals, so 12.3 shows as "12.30".
    m_area->setText(QString::fromStdString(fmt::sprintf("%.2f", m_station->GetArea())));
}

void CViewStationDetails::FillDetails()
{
    if (!m_station)
        return;
    // EnsureComment below may mark the station changed; the flag read here is put back afterwards.
    const int modified = m_station->GetModifiedFlag();
    FillFixedDetails();
    m_number->SetValue(static_cast<int>(m_station->GetNumber()), "%u");
    m_name->setText(DetailsText(m_station->GetName()));
    m_location->setText(DetailsText(m_station->GetLocation()));

    // Rebuilding the strip fires currentChanged; blocked, the old station's comment text is not
    // copied into m_pendingUserComment.
    const QSignalBlocker blocker(m_commentTabs);
    while (m_commentTabs->count() > 0)
        m_commentTabs->removeTab(0);
    // Showing a station never marks it changed.
    m_station->EnsureComment(kUserComments, "");
    m_station->SetModified(modified);
    const int comments = m_station->GetCommentCount();
    for (int i = 0; i < comments; ++i)
    {
        const CExtString title = m_station->GetCommentTitle(i);
        // Tab titles are cut to kMaxTabTitle characters; the station's comment titles themselves
        // are unchanged.
        m_commentTabs->addTab(DetailsText(title).left(kMaxTabTitle));
        if (title == kUserComments)
            m_pendingUserComment = m_station->GetCommentText(i);
    }
    // Notes tabs come after the comment tabs and only for non-empty notes; -1 means no such tab.
    m_qmedNotesTab = -1;
    m_poolingNotesTab = -1;
    if (const CSuitability* suitability = m_station->GetSuitability())
    {
        if (!suitability->GetQmedNotes().empty())
            m_qmedNotesTab = m_commentTabs->addTab(QString::fromLatin1(kQmedNotesTitle));
        if (!suitability->GetPoolingNotes().empty())
            m_poolingNotesTab = m_commentTabs->addTab(QString::fromLatin1(kPoolingNotesTitle));
    }
    // Tab 0 is shown from the station's stored text, and is writable only if it is the
    // user-comments tab and an edit is running.
    m_selectedTab = 0;
    m_commentTabs->setCurrentIndex(0);
    m_commentBox->setPlainText(DetailsText(m_station->GetCommentText(0)));
    m_commentBox->setReadOnly(!(IsUserCommentsTab(0) && m_editing));

    // Without usages the suitability group and its boxes are hidden; with usages but no
    // suitability object both boxes show unticked.
    const bool usages = m_station->HasUsages();
    m_suitabilityGroup->setVisible(usages);
    m_poolingCheck->setVisible(usages);
    m_qmedCheck->setVisible(usages);
    if (usages)
    {
        const CSuitability* suitability = m_station->GetSuitability();
        m_poolingCheck->setChecked(suitability && suitability->IsSuitableForPooling());
        m_qmedCheck->setChecked(suitability && suitability->IsSuitableForQmed());
    }
}

void CViewStationDetails::UpdateFrameTitle()
{
    CDocTarnelQOV* document = GetDocument();
    if (!document || !m_station)
        return;
    // The caption comes from the station, so it follows the name, number and unsaved state the
    // station reports.
    const SStationCaption caption = FormatStationCaption("Single Site analysis dashboard - ", *m_station);
    if (CFrmTarnelBase* frame = GetParentFrame())
        SetFrameCaption(*frame, QString::fromStdString(caption.shown), QString::fromStdString(caption.printed));
}

void CViewStationDetails::EnableEditing(bool enable)
{
    // Exactly these six controls follow the edit mode; the comment box is handled apart because
    // only the user-comments tab may become writable.
    for (QWidget* widget : std::initializer_list<QWidget*>{m_suitabilityGroup, m_poolingCheck, m_qmedCheck, m_number,
                                                           m_name, m_location})
        widget->setEnabled(enable);
    // Other tabs keep the box read-only whatever the mode; on the user-comments tab the box also
    // takes the focus, when disabling as well.
    if (IsUserCommentsTab(m_selectedTab))
    {
        m_commentBox->setReadOnly(!enable);
        m_commentBox->setFocus();
    }
}

// Starting an edit never fails.
bool CViewStationDetails::BeginEdit()
{
    m_editing = true;
    EnableEditing(true);
    return true;
}

bool CViewStationDetails::CancelEdit()
{
    // The flag is cleared before FillDetails so the refilled box comes back read-only; the refill
    // also drops typed values and the pending comment.
    m_editing = false;
    EnableEditing(false);
    FillDetails();
    ShowEditPanelState();
    return true;
}

void CViewStationDetails::SaveEdit()
{
    // Edit mode ends before the write, so the panel state shown is that of a finished edit.
    m_editing = false;
    EnableEditing(false);
    ShowEditPanelState();
    SaveToStation();
}

// True only during an edit and only for a typed value that would change the station; example: a
// number box holding "abc" is not an edit, since SaveToStation would not store it.
bool CViewStationDetails::HoldsEdits() const
{
    if (!m_editing || !m_station)
        return false;
    std::uint32_t number = 0;
    if (m_number->isModified() && ReadDetailsStationNumber(m_number->text(), number) &&
        number != m_station->GetNumber())
        return true;
    // The texts as SaveToStation would store them.
    if (m_name->isModified() && OneLineText(m_name->text().toStdString()) != m_station->GetName())
        return true;
    if (m_location->isModified() && OneLineText(m_location->text().toStdString()) != m_station->GetLocation())
        return true;
    // The shown box text counts when the user-comments tab is selected, otherwise the text left
    // there earlier.
    const CExtString comment =
        IsUserCommentsTab(m_selectedTab) ? CExtString(m_commentBox->toPlainText().toStdString()) : m_pendingUserComment;
    // Only the first "User comments" comment is compared, as SaveToStation writes only that one.
    for (int i = 0; i < m_station->GetCommentCount(); ++i)
        if (m_station->GetCommentTitle(i) == kUserComments)
        {
            if (m_station->GetCommentText(i) != comment)
                return true;
            break;
        }
    // Suitability ticks count only when the station has a suitability object.
    if (const CSuitability* suitability = m_station->GetSuitability())
        return m_poolingCheck->isChecked() != suitability->IsSuitableForPooling() ||
               m_qmedCheck->isChecked() != suitability->IsSuitableForQmed();
    return false;
}

void CViewStationDetails::SaveToStation()
{
    if (!m_station)
        return;
    // An unreadable number text is dropped and the box unmarked, so the station keeps its old
    // number.
    if (m_number->isModified())
    {
        std::uint32_t number = 0;
        if (ReadDetailsStationNumber(m_number->text(), number) && number != m_station->GetNumber())
            m_station->SetNumber(number);
        m_number->setModified(false);
    }
    // Name and location go through OneLineText, the same form HoldsEdits compares.
    if (m_name->isModified())
    {
        m_station->SetName(OneLineText(m_name->text().toStdString()));
        m_name->setModified(false);
    }
    if (m_location->isModified())
    {
        m_station->SetLocation(OneLineText(m_location->text().toStdString()));
        m_location->setModified(false);
    }
    const CExtString comment =
        IsUserCommentsTab(m_selectedTab) ? CExtString(m_commentBox->toPlainText().toStdString()) : m_pendingUserComment;
    // Whichever tab is shown, the user comment is taken as HoldsEdits takes it and the box's
    // modified mark is cleared.
    m_commentBox->document()->setModified(false);
    for (int i = 0; i < m_station->GetCommentCount(); ++i)
    {
        if (m_station->GetCommentTitle(i) != kUserComments)
            continue;
        if (m_station->GetCommentText(i) != comment)
            m_station->SetComment(i, kUserComments, comment);
        break;
    }
    if (CSuitability* suitability = m_station->GetSuitability())
    {
        if (m_poolingCheck->isChecked() != suitability->IsSuitableForPooling())
            suitability->SetSuitableForPooling(m_poolingCheck->isChecked(), false);
        if (m_qmedCheck->isChecked() != suitability->IsSuitableForQmed())
            suitability->SetSuitableForQmed(m_qmedCheck->isChecked(), false);
    }
    // Frame state and the other views are told only when the station reports unsaved changes,
    // which may include changes made before this edit.
    if (!m_station->HasUnsavedChanges())
        return;
    if (CFrameState* state = GetFrameState())
        state->OnStationEdited(m_station);
    if (CDocTarnelQOV* document = GetDocument())
        document->UpdateAllViewsEx(nullptr, kHintStationSaved, m_station);
}

bool CViewStationDetails::IsUserCommentsTab(int index) const
{
    // Notes tabs never count; the index must also fall inside the station's comments and carry the
    // user-comments title. Example: comments "Gauging", "User comments" and a QMED notes tab at 2:
    // index 1 is true, 2 is false.
    if (!m_station || index < 0 || index == m_qmedNotesTab || index == m_poolingNotesTab)
        return false;
    return index < m_station->GetCommentCount() && m_station->GetCommentTitle(index) == kUserComments;
}

QString CViewStationDetails::TabText(int index) const
{
    if (!m_station)
        return QString();
    const CSuitability* suitability = m_station->GetSuitability();
    if (index == m_qmedNotesTab && suitability)
        return DetailsText(suitability->GetQmedNotes());
    if (index == m_poolingNotesTab && suitability)
        return DetailsText(suitability->GetPoolingNotes());
    // The first "User comments" comment shows the text last left there.
    for (int i = 0; i < m_station->GetCommentCount(); ++i)
        if (m_station->GetCommentTitle(i) == kUserComments)
        {
            if (i == index)
                return DetailsText(m_pendingUserComment);
            break;
        }
    return DetailsText(m_station->GetCommentText(index));
}

void CViewStationDetails::SetCommentWritable(bool writable)
{
    m_commentBox->setReadOnly(!writable);
    if (writable)
        m_commentBox->setFocus();
}

void CViewStationDetails::SelectCommentTab(int index)
{
    // Leaving the user-comments tab keeps the box text as pending, not in the station;
    // m_selectedTab changes last because the check must see the tab being left.
    if (IsUserCommentsTab(m_selectedTab))
    {
        m_pendingUserComment = CExtString(m_commentBox->toPlainText().toStdString());
        UpdateFrameTitle();
    }
    m_commentBox->setPlainText(TabText(index));
    SetCommentWritable(IsUserCommentsTab(index) && m_editing);
    m_selectedTab = index;
}

void CViewStationDetails::OnCommentTabChange(int index)
{
    SelectCommentTab(index);
}

void CViewStationDetails::ShowComment(int index)
{
    // Unlike a plain tab change, leaving the user-comments tab here writes the box text straight
    // into the station, whether or not an edit is running.
    if (m_station && IsUserCommentsTab(m_selectedTab))
    {
        m_station->SetComment(m_selectedTab, kUserComments, m_commentBox->toPlainText().toStdString());
        UpdateFrameTitle();
    }
    {
        // Blocked, currentChanged does not run SelectCommentTab a second time before the call
        // below.
        const QSignalBlocker blocker(m_commentTabs);
        m_commentTabs->setCurrentIndex(index);
    }
    SelectCommentTab(index);
    // The user-comments tab sends the focus into the box; any other tab keeps it on the strip.
    if (IsUserCommentsTab(index))
        m_commentBox->setFocus(Qt::TabFocusReason);
    else
        m_commentTabs->setFocus(Qt::TabFocusReason);
}

bool CViewStationDetails::OnTabKey(const QKeyEvent& event)
{
    const int key = event.key();
    // Tab and Backtab both move forward; Ctrl+Tab is left to others.
    if ((key != Qt::Key_Tab && key != Qt::Key_Backtab) || event.modifiers().testFlag(Qt::ControlModifier))
        return false;
    const QWidget* focus = QApplication::focusWidget();
    if (focus == m_number)
        m_name->setFocus(Qt::TabFocusReason);
    else if (focus == m_name)
        m_location->setFocus(Qt::TabFocusReason);
    else if (focus == m_location)
        ShowComment(0);
    else if (focus == m_commentTabs || focus == m_commentBox)
    {
        // Example: with three tabs and tab 2 selected, next is 3, which is not below 3, so the
        // focus goes back to the number box.
        const int next = m_selectedTab + 1;
        if (next < m_commentTabs->count())
            ShowComment(next);
        else
            m_number->setFocus(Qt::TabFocusReason);
    }
    // Every plain Tab is taken, even with the focus on a button, so the focus stays where it is.
    return true;
}

bool CViewStationDetails::PreTranslateKey(QKeyEvent& event)
{
    const QWidget* focus = QApplication::focusWidget();
    // Keys are handled only while the focus is in this view or one of its children.
    if (!focus || (focus != this && !isAncestorOf(focus)))
        return false;
    return OnTabKey(event);
}

void CViewStationDetails::FitCommentBox()
{
    // The layout keeps the box over the strip's display area; settle it now.
    if (QLayout* layout = m_commentBox->parentWidget()->layout())
        layout->activate();
}

void CViewStationDetails::UpdateButtons()
{
    CDocTarnelQOV* document = GetDocument();
    // The buttons follow the document's current station, which can differ from the station shown
    // here.
    CStation* station = document ? document->GetCurrentStation() : nullptr;
    const int values =
        station ? station->GetAnnualMaxima()->GetValueCount(CBaseRecord::kCountAll, 1, 0) : 0;
    const bool selected = document && document->HasSelectedFittings();
    const bool user = document && document->HasUserFittings();
    // Example: 30 values with only user fittings enable Station Fittings, Frequency Curves and
    // Time Series, but not Individual Distribution Fits, which needs selected fittings.
    m_fittings->setEnabled(values > 0 && (selected || user));
    m_frequency->setEnabled(values > 0 && (selected || user));
    m_singleFitting->setEnabled(values > 0 && selected);
    m_timeSeries->setEnabled(values > 0);
}
