/*
 * Builds and drives the pooling-group summary form. The member pages sit on the left, a column of
 * command buttons on the right, and the at-site, urbanisation, growth-curve and QMED boxes below,
 * with warning icons between them. Widgets are kept in maps keyed by control id, and each Fill or
 * Update method reads the shown group and writes to those widgets. A click either forwards to a
 * main-frame or document command, or changes the group's options and then sends a plain update
 * with the group-bits hint. OnUpdate answers that hint by recalculating the group, refilling every
 * panel, pointing the member pages at the group and retitling the frame.
 */
#include "pooledui/ViewGroupDashboard.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <fmt/format.h>
#include <fmt/printf.h>

#include "controls/CommandGuard.h"
#include "controls/FrmTarnelBase.h"
#include "controls/HelpPages.h"
#include "controls/MainFrameLink.h"
#include "controls/PictureButtons.h"
#include "controls/WndUKCoastline.h"
#include "pooledui/DesignFloodReportRunner.h"
#include "pooledui/GroupMembersTabCtrl.h"
#include "pooledui/GroupTree.h"
#include "pooling/PoolingGroup.h"
#include "pooling/PoolingGroupSeriesTitle.h"
#include "pooling/UrbanAdjustmentStrategy.h"
#include "project/DeriveFfcModel.h"
#include "project/DocTarnelQOV.h"
#include "project/ViewHints.h"
#include "reports/ReportValues.h"
#include "shell/DocTemplates.h"
#include "shell/FrmTarnelQOV.h"
#include "shell/TarnelQOVApp.h"
#include "stations/StringTable.h"
#include "stations/Station.h"
#include "stations/Suitability.h"
#include "stations/URBEXTValues.h"
#include "project/IDocView.h"

#include <algorithm>
#include <vector>

namespace
{

// Negative values mark a missing result; zero and positive values go through the printf-style
// format. For example, "%0.3f" with 1.23456 gives "1.235".
QString DashboardNumber(const char* format, double value)
{
    if (value < 0.0)
        return QStringLiteral("-");
    return QString::fromStdString(fmt::sprintf(format, value));
}

// The document's plain update of every view: unlike UpdateAllViewsEx it
// leaves the document's current group and station where they are. Views
// removed while others are told are skipped.
void DashboardPlainUpdate(CDocTarnelQOV& document, unsigned hint, CObject* object)
{
    // The list is copied by value, so views added or removed during the loop do not disturb the
    // iteration.
    const std::vector<CIDocView*> views = document.GetViews();
    for (CIDocView* view : views)
        if (document.HasView(view))
            view->OnUpdate(nullptr, hint, object);
}

// The id becomes the widget's object name as decimal text; for example, 1570 gives "1570".
QString DashboardId(int id)
{
    return QString::number(id);
}

}  // namespace

// The layout is built first because ConnectCommands looks up the buttons and boxes that the layout
// puts into the maps.
CViewGroupDashboard::CViewGroupDashboard(QWidget* parent) : CViewBaseForm(kTemplateId, parent)
{
    BuildLayout();
    ConnectCommands();
    // The report's map: drawn only into the report's image, never shown.
    m_map = new CWndUKCoastline(this);
    m_map->setVisible(false);
    // The coastline file is looked for starting from the program's startup folder.
    m_map->LoadCoastline(CWndUKCoastline::FindCoastlinePath(GetStartupFolder()));
}

// Places the caption in column 0 and an empty read-out in column 1 of the given row, and records
// the read-out under its id. Plain-text format keeps a value from being read as rich-text markup.
QLabel* CViewGroupDashboard::AddText(QGridLayout& grid, int row, const char* caption, int id)
{
    auto* captionLabel = new QLabel(QString::fromUtf8(caption));
    auto* text = new QLabel;
    text->setObjectName(DashboardId(id));
    text->setTextFormat(Qt::PlainText);
    text->setMinimumWidth(60);
    grid.addWidget(captionLabel, row, 0);
    grid.addWidget(text, row, 1);
    m_texts[id] = text;
    return text;
}

// The button is not placed in any layout here; the caller does that. Recording it under its id is
// what lets ConnectCommands and the Fill methods reach it.
QPushButton* CViewGroupDashboard::AddButton(const char* text, int id)
{
    auto* button = new QPushButton(QString::fromUtf8(text));
    button->setObjectName(DashboardId(id));
    m_buttons[id] = button;
    return button;
}

// Like AddButton: the caller places the box, and the map lets the option and notice methods find
// it by id.
QCheckBox* CViewGroupDashboard::AddBox(const char* text, int id)
{
    auto* box = new QCheckBox(QString::fromUtf8(text));
    box->setObjectName(DashboardId(id));
    m_boxes[id] = box;
    return box;
}

// Rows 2 to 4 hold the record-length caption, the record-length text and the no-data message.
// FillSiteData shows either the first two, for a gauged site, or the message, for an ungauged one.
// Row 5 takes the spare height, so the rows stay at the top.
QGroupBox* CViewGroupDashboard::BuildAtSiteBox()
{
    auto* box = new QGroupBox(QStringLiteral("At-site data"));
    auto* grid = new QGridLayout(box);
    AddText(*grid, 0, "Suitable for QMED:", 1570);
    AddText(*grid, 1, "Suitable for pooling:", 1569);
    m_recordLengthCaption = new QLabel(QStringLiteral("Record length (yrs)"));
    m_recordLengthCaption->setObjectName(DashboardId(1646));
    grid->addWidget(m_recordLengthCaption, 2, 0, 1, 2);
    auto* recordLength = new QLabel;
    recordLength->setObjectName(DashboardId(1583));
    m_texts[1583] = recordLength;
    grid->addWidget(recordLength, 3, 0, 1, 2);
    m_noDataText = new QLabel(QStringLiteral("There is no AMAX or POT data available for this catchment."));
    m_noDataText->setObjectName(DashboardId(1584));
    m_noDataText->setWordWrap(true);
    grid->addWidget(m_noDataText, 4, 0, 1, 2);
    grid->setRowStretch(5, 1);
    return box;
}

QGroupBox* CViewGroupDashboard::BuildUrbanisationBox()
{
    auto* box = new QGroupBox(QStringLiteral("Urbanisation"));
    auto* grid = new QGridLayout(box);
    AddText(*grid, 0, "URBEXT:", 1571);
    // AddText put the caption at row 0, column 0. It is fetched back so that FillSiteData can
    // rename it according to the method year.
    m_urbextCaption = qobject_cast<QLabel*>(grid->itemAtPosition(0, 0)->widget());
    m_urbextCaption->setObjectName(DashboardId(1695));
    auto* limit = new QLabel;
    limit->setObjectName(DashboardId(1574));
    m_texts[1574] = limit;
    grid->addWidget(limit, 1, 0, 1, 2);
    // The UAF read-out 1533 is written by FillUafText; the parameters line below is written by
    // FillQmedPanel.
    AddText(*grid, 2, "UAF:", 1533);
    auto* parameters = new QLabel;
    parameters->setObjectName(DashboardId(1535));
    m_texts[1535] = parameters;
    grid->addWidget(parameters, 3, 0, 1, 2);
    grid->addWidget(AddButton("Edit Urban Parameters", 1488), 4, 0, 1, 2);
    grid->addWidget(AddBox("Show urbanised results", 1512), 5, 0, 1, 2);
    grid->setRowStretch(6, 1);
    return box;
}

// The three option boxes are set by LoadOptions. Boxes 1637 and 1579 are applied through
// ApplyOptions, while 1636 goes through ApplyDeurbanise.
QGroupBox* CViewGroupDashboard::BuildGrowthCurveBox()
{
    auto* box = new QGroupBox(QStringLiteral("Growth Curve"));
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(AddBox("Use at-site data", 1637));
    layout->addWidget(AddBox("Deurbanise at-site L-moments", 1579));
    layout->addWidget(AddBox("Deurbanise Pooling Group L-moments", 1636));
    // Said when the group asks for the site's data but the site is not a
    // member (it left the group as an urban site).
    m_siteNotMember = new QLabel(QString::fromLatin1(CDeriveFfcModel::kSiteNotMemberShort));
    m_siteNotMember->setObjectName(QStringLiteral("siteNotMemberNotice"));
    m_siteNotMember->setToolTip(QString::fromLatin1(CDeriveFfcModel::kSiteNotMemberText));
    m_siteNotMember->setStyleSheet(QStringLiteral("color: rgb(160, 0, 0);"));
    m_siteNotMember->hide();
    layout->addWidget(m_siteNotMember);
    // The L-CV and L-SKEW read-outs are written by FillWeightedMoments, which UpdateNotices calls
    // last.
    auto* grid = new QGridLayout;
    AddText(*grid, 0, "L-CV:", 1640);
    AddText(*grid, 1, "L-SKEW:", 1641);
    layout->addLayout(grid);
    layout->addStretch(1);
    return box;
}

// Box 1576 is enabled or disabled by UpdateNotices and applied by ApplyOptions. The method, type,
// value and note texts are all written by FillQmedPanel.
QGroupBox* CViewGroupDashboard::BuildQmedBox()
{
    auto* box = new QGroupBox(QStringLiteral("QMED"));
    auto* grid = new QGridLayout(box);
    grid->addWidget(AddBox("Use at-site data", 1576), 0, 0, 1, 2);
    auto* method = new QLabel;
    method->setWordWrap(true);
    method->setObjectName(DashboardId(1528));
    m_texts[1528] = method;
    grid->addWidget(method, 1, 0, 1, 2);
    grid->addWidget(AddButton("Edit QMED Method", 1489), 2, 0, 1, 2);
    auto* type = new QLabel;
    type->setObjectName(DashboardId(1580));
    m_texts[1580] = type;
    // The QMED type and the QMED value share row 3: the type in column 0, the value in column 1.
    grid->addWidget(type, 3, 0);
    auto* qmed = new QLabel;
    qmed->setObjectName(DashboardId(1581));
    m_texts[1581] = qmed;
    grid->addWidget(qmed, 3, 1);
    m_qmedNote = new QLabel;
    m_qmedNote->setObjectName(QStringLiteral("qmedNote"));
    m_qmedNote->setTextFormat(Qt::PlainText);
    grid->addWidget(m_qmedNote, 4, 0, 1, 2);
    grid->setRowStretch(5, 1);
    return box;
}

// Row 1 holds the two column captions. The column-0 buttons act on the growth curve and the
// column-1 buttons on the flood frequency curve, matching those captions. The four fittings and
// graph buttons are enabled by UpdateFfcButtons.
QGroupBox* CViewGroupDashboard::BuildResultsBox()
{
    auto* box = new QGroupBox(QStringLiteral("Results"));
    m_resultsGrid = new QGridLayout(box);
    m_resultsGrid->addWidget(AddButton("Select Distributions", 1589), kDeriveFfcRow, 0);
    m_resultsGrid->addWidget(AddButton("Derive FFC...", kDeriveFfcButtonId), kDeriveFfcRow, kDeriveFfcColumn);
    m_resultsGrid->addWidget(new QLabel(QStringLiteral("Growth Curve")), 1, 0);
    m_resultsGrid->addWidget(new QLabel(QStringLiteral("Flood Frequency Curve")), 1, 1);
    m_resultsGrid->addWidget(AddButton("Fittings", 1496), 2, 0);
    m_resultsGrid->addWidget(AddButton("Fittings", 1494), 2, 1);
    m_resultsGrid->addWidget(AddButton("Graph", 1542), 3, 0);
    m_resultsGrid->addWidget(AddButton("Graph", 1495), 3, 1);
    // The Report button spans both columns.
    m_resultsGrid->addWidget(AddButton("Report", 1504), 4, 0, 1, 2);
    m_resultsGrid->setRowStretch(5, 1);
    return box;
}

void CViewGroupDashboard::BuildLayout()
{
    QWidget* form = GetForm();
    auto* outer = new QVBoxLayout(form);
    // Narrow top and bottom margins: the whole form fits the MDI area of a
    // 1366 x 768 screen below a window manager's title bar.
    outer->setContentsMargins(9, 4, 9, 4);

    auto* top = new QHBoxLayout;
    // The member pages take the left of the top row once the view knows its
    // project (EnsureMemberTabs).
    m_memberTabsPlace = new QVBoxLayout;
    // Stretch 1 gives the member pages all the spare width, while the side column keeps its
    // natural width.
    top->addLayout(m_memberTabsPlace, 1);
    auto* side = new QVBoxLayout;
    // Close rows: the column of buttons sets the top row's height, and the
    // form must fit below a title bar (see the margins above).
    side->setSpacing(3);
    // "Total years" with the settings and help buttons on its right.
    auto* totals = new QGridLayout;
    // Column 1 of this grid stretches, which pushes the settings and help buttons added later into
    // columns 2 and 3 at the right edge.
    AddText(*totals, 0, "Total years:", 1679);
    totals->setColumnStretch(1, 1);
    side->addLayout(totals);
    auto* modify = new QGroupBox(QStringLiteral("Modify Pooling Group"));
    auto* modifyLayout = new QVBoxLayout(modify);
    modifyLayout->addWidget(AddButton("Add Station", 1447));
    modifyLayout->addWidget(AddButton("Reject Station", 1446));
    side->addWidget(modify);
    auto* review = new QGroupBox(QStringLiteral("Review Pooling Group"));
    auto* reviewLayout = new QVBoxLayout(review);
    reviewLayout->addWidget(AddButton("Station Record Parameters", 1501));
    reviewLayout->addWidget(AddButton("Catchment Descriptor Graphs", 1499));
    side->addWidget(review);
    auto* explore = new QGroupBox(QStringLiteral("Exploratory data analysis"));
    auto* exploreLayout = new QVBoxLayout(explore);
    exploreLayout->addWidget(AddButton("Goodness of Fit", 1498));
    exploreLayout->addWidget(AddButton("Heterogeneity", 1500));
    side->addWidget(explore);
    // The settings and help picture buttons are stored with the push buttons, so ConnectCommands
    // connects them in the same way.
    auto* settings = new CButtonInfo;
    settings->setObjectName(DashboardId(1616));
    settings->setToolTip(QStringLiteral("Pooling group settings"));
    m_buttons[1616] = settings;
    auto* help = new CButtonHelp;
    help->setObjectName(DashboardId(1597));
    m_buttons[1597] = help;
    totals->addWidget(settings, 0, 2);
    totals->addWidget(help, 0, 3);
    // The results buttons join the column of buttons, so that the four
    // figure boxes below fit the frame's width.
    side->addWidget(BuildResultsBox());
    side->addStretch(1);
    top->addLayout(side);
    // The top row takes the form's spare height; the bottom boxes keep their natural height.
    outer->addLayout(top, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(BuildAtSiteBox());
    bottom->addWidget(BuildUrbanisationBox());
    bottom->addWidget(BuildGrowthCurveBox());
    bottom->addWidget(BuildQmedBox());
    outer->addLayout(bottom);
    // The notice icons, hidden until they apply; their tooltips say why.
    const std::map<int, int> noticeTexts = {{1639, StringId::kNoticeDeurbaniseInconsistent},
                                            {1642, StringId::kNoticeNotSuitableForPooling},
                                            {1643, StringId::kNoticeNotSuitableForQmed},
                                            {1644, StringId::kNoticeUrbextAboveLimit},
                                            {1645, StringId::kNoticeUafCapped}};
    // One 16x16 warning pixmap is shared by all five icons. Each icon is kept in m_notices so that
    // UpdateNotices can show it.
    const QPixmap warning = style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16, 16);
    for (const auto& [id, text] : noticeTexts)
    {
        auto* icon = new QLabel;
        icon->setObjectName(DashboardId(id));
        icon->setPixmap(warning);
        icon->setToolTip(QString::fromStdString(LoadStringTableText(text)));
        icon->hide();
        m_notices[id] = icon;
    }
    // Each index counts the widgets already in the row, so the order of these calls matters. Icon
    // 1642 lands after the at-site box, 1644 after the urbanisation box, 1645 after 1644, 1639
    // after the growth-curve box, and 1643 at the end after the QMED box.
    bottom->insertWidget(1, m_notices[1642]);
    bottom->insertWidget(3, m_notices[1644]);
    bottom->insertWidget(4, m_notices[1645]);
    bottom->insertWidget(6, m_notices[1639]);
    bottom->addWidget(m_notices[1643]);
    // Shown or hidden by UpdateNotices according to the group's station count.
    m_tooFewStations = new QLabel(QStringLiteral(
        "This pooling group has fewer than two stations: its heterogeneity cannot be measured and its pooled "
        "results rest on one record. Add stations to it, or build the group again with a larger size."));
    m_tooFewStations->setObjectName(QStringLiteral("tooFewStationsNotice"));
    m_tooFewStations->setWordWrap(true);
    m_tooFewStations->setStyleSheet(QStringLiteral("color: rgb(160, 0, 0);"));
    m_tooFewStations->hide();
    outer->addWidget(m_tooFewStations);
    // Sizes the form to its content at once, before a frame is fitted to it.
    form->adjustSize();
}

// Without a main-frame link the command is dropped.
void CViewGroupDashboard::RunMainFrameCommand(int commandId)
{
    if (CIMainFrame* main = GetMainFrameLink())
        main->ExecuteOwnCommand(commandId);
}

void CViewGroupDashboard::ConnectCommands()
{
    namespace TC = TarnelCommand;
    // These buttons do nothing but run one main-frame command each.
    const std::map<int, int> mainFrameCommands = {
        {1542, TC::kGrowthCurveGraph},   {1496, TC::kGroupFittings},
        {1494, TC::kGroupFFCFittings},   {1495, TC::kGroupFFCGraph},
        {1498, TC::kGoodnessOfFit},      {1500, TC::kHeterogeneity},
        {1499, TC::kGroupCatchmentDescriptors}, {1501, TC::kStationRecordParameters},
        {kDeriveFfcButtonId, TC::kDeriveFFC}};
    for (const auto& [id, command] : mainFrameCommands)
        connect(m_buttons[id], &QPushButton::clicked, this, [command = command] { RunMainFrameCommand(command); });
    // The QMED and urbanisation editors are members of the program's own main-frame class, so the
    // link is cast to that class. Any other main frame ignores the click.
    connect(m_buttons[1489], &QPushButton::clicked, this, [] {
        if (auto* main = dynamic_cast<CFrmTarnelQOV*>(GetMainFrameLink()))
            main->OnQmedEstimation();
    });
    connect(m_buttons[1488], &QPushButton::clicked, this, [] {
        if (auto* main = dynamic_cast<CFrmTarnelQOV*>(GetMainFrameLink()))
            main->OnQmedUrbanisation();
    });
    connect(m_buttons[1597], &QPushButton::clicked, this,
            [] { ShowHelpPage("/Pooled-&-QMED-Analysis/Summary/"); });
    // The settings and fitting-selection commands need the document and do nothing without one.
    connect(m_buttons[1616], &QPushButton::clicked, this, [this] {
        if (CDocTarnelQOV* document = GetDocument())
            document->ViewPoolingGroupSettings(GetShownGroup());
    });
    connect(m_buttons[1589], &QPushButton::clicked, this, [this] {
        if (CDocTarnelQOV* document = GetDocument())
            document->OnPooledFittingSelection();
    });
    connect(m_buttons[1447], &QPushButton::clicked, this, [this] { OnAddStation(); });
    connect(m_buttons[1446], &QPushButton::clicked, this, [this] { OnRejectStation(); });
    connect(m_buttons[1504], &QPushButton::clicked, this, [this] { OnReport(); });
    // Every box handler is tied to clicked, which Qt emits for user clicks but not for setChecked.
    // LoadOptions and OnUpdate can therefore set the boxes without re-entering these handlers.
    connect(m_boxes[1512], &QCheckBox::clicked, this, [this] { OnShowUrbanisedClicked(); });
    // The QMED and at-site growth boxes all go through ApplyOptions, which compares all four boxes
    // with the group.
    for (const int id : {1576, 1637, 1579})
        connect(m_boxes[id], &QCheckBox::clicked, this, [this] { OnOptionClicked(); });
    connect(m_boxes[1636], &QCheckBox::clicked, this, [this] { ApplyDeurbanise(); });
}

// Only the flag is stored here. The QMED and UAF read-outs change when this view's OnUpdate
// answers the group-bits hint.
void CViewGroupDashboard::OnShowUrbanisedClicked()
{
    CDocTarnelQOV* document = GetDocument();
    if (GetShownGroup() == nullptr || document == nullptr)
        return;
    GetShownGroup()->SetUrbanAdjustment(m_boxes[1512]->isChecked());
    DashboardPlainUpdate(*document, ViewHint::kGroupBits, GetShownGroup());
    DashboardPlainUpdate(*document, ViewHint::kStationDetails, document->GetCurrentStation());
}

// Nothing is filled unless ShowGroupOfHint finds a group to show. UAF and QMED are recalculated
// before any read-out. Box 1512 takes the group's flag before RefreshAll, because FillQmedPanel
// reads it. Total years is filled after the member pages exist, because it reads their count.
void CViewGroupDashboard::OnInitialUpdate()
{
    CViewBaseForm::OnInitialUpdate();
    if (ShowGroupOfHint(nullptr) == nullptr)
        return;
    GetShownGroup()->RecalculateUAFAndQMED();
    m_boxes[1512]->setChecked(GetShownGroup()->GetUrbanAdjustment());
    EnsureMemberTabs();
    FillTotalYears();
    RefreshAll();
}

// Runs at most once: later calls return while m_memberTabs is set. For a later group, OnUpdate
// points the existing pages at it with SetGroup instead.
void CViewGroupDashboard::EnsureMemberTabs()
{
    CDocTarnelQOV* document = GetDocument();
    if (m_memberTabs != nullptr || document == nullptr)
        return;
    // The pages fill themselves from the group as they are made.
    m_memberTabs = new CGroupMembersTabCtrl(document, GetShownGroup());
    m_memberTabs->setMinimumSize(420, 240);
    m_memberTabsPlace->addWidget(m_memberTabs);
    // Shown at once rather than when the event loop next runs: the frame
    // opening now is sized for the form with its member pages.
    m_memberTabs->show();
}

// Adding and rejecting both act through the member pages, so they do nothing until
// EnsureMemberTabs has made those pages.
void CViewGroupDashboard::OnAddStation()
{
    if (m_memberTabs == nullptr || GetShownGroup() == nullptr)
        return;
    // A failure (memory running out) is told in one box: the station is
    // added whole or not at all, and the pages show what the group holds.
    CCommandGuard::Run(this, [this] { m_memberTabs->AddStation(); });
}

void CViewGroupDashboard::OnRejectStation()
{
    if (m_memberTabs != nullptr && GetShownGroup() != nullptr)
        m_memberTabs->RemoveSelectedStation();
}

void CViewGroupDashboard::OnReport()
{
    CDocTarnelQOV* document = GetDocument();
    if (document == nullptr || GetShownGroup() == nullptr)
        return;
    // The report's own failures are told by the report command; whatever
    // else stops it is caught here, never left to the event loop.
    CCommandGuard::Run(
        this,
        [this, document] {
            // The hidden map is pointed at the shown group just before the report draws it into
            // its image.
            m_map->SetPoolingGroup(GetShownGroup());
            RunDesignFloodReport(*document, *GetShownGroup(), *m_map);
        },
        kReportOutOfMemoryReason);
}

// Each step reads the shown group. FillQmedPanel also reads box 1512, so callers set that box from
// the group first. UpdateNotices finishes by filling the L-CV and L-SKEW read-outs.
void CViewGroupDashboard::RefreshAll()
{
    FillSiteData();
    FillQmedPanel();
    FillUafText();
    UpdateFfcButtons();
    LoadOptions();
    UpdateNotices();
}

void CViewGroupDashboard::OnUpdate(CIDocView* sender, unsigned hint, CObject* object)
{
    // A hint this view ignores skips both the refill and the base class's update.
    if (IgnoresHint(hint, object))
        return;
    // Only a group-bits hint that carries an object refreshes the panels; every other hint goes
    // straight to the base class.
    if (object != nullptr && (hint & ViewHint::kGroupBits) != 0)
    {
        if (CPoolingGroup* group = ShowGroupOfHint(object))
        {
            const CStation* site = group->GetSiteOfInterest();
            // An ungauged site has no data for the at-site options, so when either option is on,
            // both are cleared and QMED and UAF go back to their defaults. For example, an
            // ungauged site with only at-site QMED on is still reset.
            if (site != nullptr && site->IsUngauged() &&
                (group->GetUseAtSiteQMED() || group->GetUseAtSiteGrowthCurve()))
            {
                group->SetUseAtSiteQMED(false);
                group->SetUseAtSiteGrowthCurve(false);
                group->SetDefaultQMED();
                group->SetDefaultUAF();
            }
            else
            {
                group->RecalculateUAFAndQMED();
            }
            // Set before RefreshAll, because FillQmedPanel reads this box.
            m_boxes[1512]->setChecked(group->GetUrbanAdjustment());
            RefreshAll();
            // The pages are made on first need; after that they are pointed at the shown group,
            // which may be a different group from before.
            if (m_memberTabs == nullptr)
                EnsureMemberTabs();
            else
                m_memberTabs->SetGroup(GetShownGroup());
            // Read after the pages have their group, so it shows their latest count.
            FillTotalYears();
            UpdateTitle();
        }
    }
    CViewBaseForm::OnUpdate(sender, hint, object);
}

// The title is the caption, two spaces, the group's series title, a full stop and a space, then
// the method text. Without a frame, document or group, the old title is left in place.
void CViewGroupDashboard::UpdateTitle()
{
    CFrmTarnelBase* frame = GetParentFrame();
    CDocTarnelQOV* document = GetDocument();
    if (frame == nullptr || document == nullptr || GetShownGroup() == nullptr)
        return;
    const std::string title = fmt::format("{}  {}. {}", kCaption, GetPoolingGroupSeriesTitle(*GetShownGroup()),
                                          document->GetMethodText());
    frame->setWindowTitle(QString::fromStdString(title));
}

// Without a site of interest, every at-site and urbanisation read-out keeps its previous text.
void CViewGroupDashboard::FillSiteData()
{
    const CStation* site = GetShownGroup()->GetSiteOfInterest();
    if (site == nullptr)
        return;
    const CSuitability* suitability = site->GetSuitability();
    const auto yesNo = [](bool yes) { return yes ? QStringLiteral("Yes") : QStringLiteral("No"); };
    // A site with no suitability record shows "No" for both.
    m_texts[1569]->setText(yesNo(suitability != nullptr && suitability->IsSuitableForPooling()));
    m_texts[1570]->setText(yesNo(suitability != nullptr && suitability->IsSuitableForQmed()));
    // The URBEXT the UAF and the growth curve use; one the Derive FFC wizard
    // adjusted says how it was got.
    m_texts[1571]->setText(QString::fromStdString(FormatURBEXT(GetShownGroup()->GetSiteURBEXT())));
    // The tooltip is set only when the URBEXT comes from the descriptors (it is not user-defined)
    // and CURBEXTValues reports it as adjusted. Otherwise the tooltip is cleared, so an earlier
    // group's basis text does not remain.
    const CURBEXTValues urbext(GetShownGroup()->GetURBEXTYear(), site->GetDescriptors());
    m_texts[1571]->setToolTip(GetShownGroup()->IsUrbanUserDefined() == 0 && urbext.IsAdjusted()
                                  ? QString::fromStdString(urbext.FormatBasisText())
                                  : QString());
    CDocTarnelQOV* document = GetDocument();
    // With no document, the 2025 method is assumed.
    const int methodYear = document != nullptr ? document->GetMethodYear() : CDocTarnelQOV::kMethodYear2025;
    // The caption names the URBEXT year: "URBEXT2015:" under the 2025 method and "URBEXT2000:"
    // under any other. A user-defined URBEXT carries no year.
    if (GetShownGroup()->IsUrbanUserDefined() != 0)
        m_urbextCaption->setText(QStringLiteral("URBEXT:"));
    else
        m_urbextCaption->setText(QString::fromStdString(
            fmt::sprintf("URBEXT%i:", methodYear == CDocTarnelQOV::kMethodYear2025 ? 2015 : 2000)));
    // The limit is shown to four decimals; for example, 0.03 gives "(Pool limit: 0.0300)". The
    // float is widened to double for the printf-style call.
    m_texts[1574]->setText(
        QString::fromStdString(fmt::sprintf("(Pool limit: %0.4f)", static_cast<double>(GetShownGroup()->GetUrbextLimit()))));

    // For an ungauged site the record-length caption and text are hidden, the no-data message is
    // shown, and the counts below are skipped.
    const bool gauged = !site->IsUngauged();
    m_recordLengthCaption->setVisible(gauged);
    m_texts[1583]->setVisible(gauged);
    m_noDataText->setVisible(!gauged);
    if (!gauged)
        return;
    // Whether rejected periods are counted follows the document's setting, which is 0 when there
    // is no document.
    const int useRejected = document != nullptr ? document->GetUseRejectedPeriods() : 0;
    // Reached only for a gauged site. Both records are dereferenced without a check, so such a
    // site must have both.
    const CAnnualMaxima& am = *site->GetAnnualMaxima();
    const CPeakOverThreshold& pot = *site->GetPeakOverThreshold();
    const int amCount = am.GetValueCount(CBaseRecord::kCountAll, useRejected, 0);
    const int potCount = pot.GetValueCount(CBaseRecord::kCountAll, useRejected, 0);
    // A count of zero shows "n/a". The POT figure is not the number of POT values: it is the year
    // count that GetYearCount gives, using the AM record's start month.
    const std::string amText = amCount > 0 ? fmt::sprintf("%i", amCount) : std::string("n/a");
    const std::string potText =
        potCount > 0 ? fmt::sprintf("%i", pot.GetYearCount(am.GetStartMonth(), useRejected)) : std::string("n/a");
    m_texts[1583]->setText(QString::fromStdString(fmt::sprintf("AM: %s    POT: %s", amText, potText)));
}

void CViewGroupDashboard::FillQmedPanel()
{
    // The method name and the urbanisation parameters text come straight from the group.
    m_texts[1528]->setText(QString::fromStdString(fmt::sprintf("Method: %s", GetShownGroup()->GetQMEDMethodName())));
    m_texts[1535]->setText(
        QString::fromStdString(fmt::sprintf("Parameters: %s", GetShownGroup()->GetUrbanisationText())));
    const bool urbanised = m_boxes[1512]->isChecked();
    const double qmed = GetShownGroup()->GetQmed();
    // A negative QMED or UAF (a failed estimate or invalid inputs) shows "-"
    // rather than a product that looks like a flow.
    const double uaf = GetShownGroup()->GetUrbanAdjustmentFactor();
    // With urbanised results on, the value is QMED times UAF; for example, 10.0 and 1.25 show
    // "12.500". With them off, the unadjusted QMED is shown as it is.
    const double shown = urbanised ? (qmed < 0.0 || uaf < 0.0 ? -1.0 : qmed * uaf) : qmed;
    m_texts[1581]->setText(DashboardNumber("%0.3f", shown));
    // The urbanised read-out names where its QMED came from.
    m_texts[1580]->setText(
        QString::fromStdString(CPoolingGroup::GetQMEDReadoutType(GetShownGroup()->GetQMEDMethod(), urbanised)));
    m_qmedNote->setText(QString::fromStdString(GetShownGroup()->GetQMEDReadoutNote(urbanised)));
}

void CViewGroupDashboard::FillUafText()
{
    // A negative UAF shows as "-", by the same rule as the QMED value.
    m_texts[1533]->setText(DashboardNumber("%0.3f", GetShownGroup()->GetUrbanAdjustmentFactor()));
}

void CViewGroupDashboard::FillTotalYears()
{
    // The station-years the "AM Data" page counted in its last fill.
    const int total = m_memberTabs != nullptr ? m_memberTabs->GetTotalYears() : 0;
    // A negative count shows as 0; the value is cast to unsigned to match the %u format.
    m_texts[1679]->setText(QString::fromStdString(fmt::sprintf("%u", static_cast<unsigned>(std::max(total, 0)))));
}

// The pooled L-moments are computed into lcv and lskew, then passed through the group's urban
// strategy, so the read-outs show the strategy's urbanised values.
void CViewGroupDashboard::FillWeightedMoments()
{
    double lskew = 0.0;
    double lcv = 0.0;
    const CUrbanAdjustmentStrategy* strategy = GetShownGroup()->GetUrbanStrategy();
    if (strategy == nullptr || !GetShownGroup()->CalcWeightedLMoments(false, lskew, lcv))
    {
        // No pooled L-moments: say so rather than keep an earlier state's.
        m_texts[1640]->setText(QStringLiteral("-"));
        // Both read-outs are cleared together, so neither keeps a value from an earlier fill.
        m_texts[1641]->setText(QStringLiteral("-"));
        return;
    }
    m_texts[1640]->setText(QString::fromStdString(fmt::sprintf("%.3f", strategy->UrbaniseLCV(lcv))));
    m_texts[1641]->setText(QString::fromStdString(fmt::sprintf("%.3f", strategy->UrbaniseLSkew(lskew))));
}

// IsGroupFfcDerived must return exactly 1; any other value disables the growth-curve and FFC
// fittings and graph buttons.
void CViewGroupDashboard::UpdateFfcButtons()
{
    CDocTarnelQOV* document = GetDocument();
    const bool derived = document != nullptr && document->IsGroupFfcDerived() == 1;
    for (const int id : {1542, 1496, 1494, 1495})
        m_buttons[id]->setEnabled(derived);
    // The wizard that derives the curve can run whenever there is a group.
    m_buttons[kDeriveFfcButtonId]->setEnabled(GetShownGroup() != nullptr);
}

// Shows the at-site growth option as off whenever the site is out of the group, whatever the group
// stores. LoadOptions, ApplyOptions and UpdateNotices all use this shown value.
bool CViewGroupDashboard::UsesSiteInGrowthCurve() const
{
    return GetShownGroup()->GetUseAtSiteGrowthCurve() && !GetShownGroup()->IsSiteOutOfGroup();
}

// Same rule for the site de-urbanise option: a site out of the group always reads as off.
bool CViewGroupDashboard::DeurbanisesSiteShown() const
{
    return GetShownGroup()->GetDeurbaniseSiteLMoments() && !GetShownGroup()->IsSiteOutOfGroup();
}

void CViewGroupDashboard::LoadOptions()
{
    // A site that is not a member gives the growth curve nothing, whatever
    // the group's options: the boxes show what the curve uses.
    m_boxes[1576]->setChecked(GetShownGroup()->GetUseAtSiteQMED());
    m_boxes[1637]->setChecked(UsesSiteInGrowthCurve());
    m_boxes[1579]->setChecked(DeurbanisesSiteShown());
    m_boxes[1636]->setChecked(GetShownGroup()->GetDeurbaniseGroupLMoments());
    // The site-not-member notice follows IsSiteOutOfGroup directly.
    m_siteNotMember->setVisible(GetShownGroup()->IsSiteOutOfGroup());
}

void CViewGroupDashboard::OnOptionClicked()
{
    ApplyOptions();
}

// Applies all four boxes at once, but only when one of them differs from what LoadOptions showed.
// It then keeps the QMED method consistent with the at-site option, makes the site's membership
// follow the growth-curve box, and sends a group-bits update.
void CViewGroupDashboard::ApplyOptions()
{
    CDocTarnelQOV* document = GetDocument();
    if (GetShownGroup() == nullptr || document == nullptr)
        return;
    const bool atSiteQmed = m_boxes[1576]->isChecked();
    const bool atSiteGrowthCurve = m_boxes[1637]->isChecked();
    const bool deurbaniseSite = m_boxes[1579]->isChecked();
    const bool deurbaniseGroup = m_boxes[1636]->isChecked();
    // Compared with what the boxes showed: for a site out of the group the
    // at-site boxes show off while the group's options may be on.
    if (atSiteQmed == GetShownGroup()->GetUseAtSiteQMED() && atSiteGrowthCurve == UsesSiteInGrowthCurve() &&
        deurbaniseSite == DeurbanisesSiteShown() && deurbaniseGroup == GetShownGroup()->GetDeurbaniseGroupLMoments())
        return;
    // Both values are read before any setter runs, because they decide what the method switch and
    // the site de-urbanise setting do below.
    const bool siteOut = GetShownGroup()->IsSiteOutOfGroup();
    const bool atSiteQmedBefore = GetShownGroup()->GetUseAtSiteQMED();
    GetShownGroup()->SetUseAtSiteQMED(atSiteQmed);
    GetShownGroup()->SetUseAtSiteGrowthCurve(atSiteGrowthCurve);
    // The de-urbanise-site box of a site out of the group is off and
    // disabled: the group keeps its own option.
    if (!siteOut)
        GetShownGroup()->SetDeurbaniseSiteLMoments(deurbaniseSite);
    // The group de-urbanise option is always written, even when unchanged.
    GetShownGroup()->SetDeurbaniseGroupLMoments(deurbaniseGroup);

    // QMED methods: 2 annual maxima, 3 peaks over threshold, 4 catchment
    // descriptors. The at-site option means an observed QMED (2 or 3): the
    // group keeps the option and the method in step.
    const int method = GetShownGroup()->GetQMEDMethod();
    // Switching on replaces a non-observed method with the last at-site method remembered, or with
    // 2 if none is remembered. It also remembers the previous method as the other method. For
    // example, method 4 with 3 remembered becomes 3, and 4 is kept for switching back. If the
    // option was already on, only a non-observed method is replaced.
    if (atSiteQmed)
    {
        if (!CPoolingGroup::IsObservedQMEDMethod(method))
        {
            const int next =
                CPoolingGroup::IsObservedQMEDMethod(m_lastAtSiteQmedMethod) ? m_lastAtSiteQmedMethod : 2;
            GetShownGroup()->SetQMEDMethod(next);
            m_lastAtSiteQmedMethod = next;
        }
        if (!atSiteQmedBefore)
            m_lastOtherQmedMethod = method;
    }
    else
    {
        if (atSiteQmedBefore)
            m_lastAtSiteQmedMethod = method;
        if (CPoolingGroup::IsObservedQMEDMethod(method))
        {
            const int next = m_lastOtherQmedMethod != 0 && !CPoolingGroup::IsObservedQMEDMethod(m_lastOtherQmedMethod)
                                 ? m_lastOtherQmedMethod
                                 : 4;
            GetShownGroup()->SetQMEDMethod(next);
            m_lastOtherQmedMethod = next;
        }
    }

    // The site is a member exactly when the growth curve uses its data.
    if (CStation* site = GetShownGroup()->GetSiteOfInterest())
    {
        // Membership is checked against the member list itself, not against IsSiteOutOfGroup.
        const auto& members = GetShownGroup()->GetMembers();
        const bool isMember = std::find(members.begin(), members.end(), site) != members.end();
        CIGroupTree* tree = GetGroupTree();
        // Removing the site also clears its de-urbanise option. Each membership change rebuilds
        // the rejected list and tells the tree, when there is one, about the same change.
        if (isMember && !atSiteGrowthCurve)
        {
            GetShownGroup()->RemoveStation(site);
            GetShownGroup()->RebuildRejectedStations();
            if (tree != nullptr)
                tree->RemoveGroupStation(*GetShownGroup(), *site);
            GetShownGroup()->SetDeurbaniseSiteLMoments(false);
        }
        else if (!isMember && atSiteGrowthCurve && GetShownGroup()->AddStation(site))
        {
            // Reached only when AddStation succeeded. A refused add leaves membership unchanged,
            // with the options as set above. The site's de-urbanise option is copied from the
            // group's, so the two start out the same.
            GetShownGroup()->RebuildRejectedStations();
            if (tree != nullptr)
                tree->AddGroupStation(*GetShownGroup(), *site, nullptr, true);
            GetShownGroup()->SetDeurbaniseSiteLMoments(GetShownGroup()->GetDeurbaniseGroupLMoments());
        }
    }
    // The member and rejected grids refill from the group at the update.
    GetShownGroup()->RecalculateQMED();
    // QMED is recalculated once the method and membership are settled. The plain update then makes
    // this view's OnUpdate recalculate the group again and refill every panel.
    DashboardPlainUpdate(*document, ViewHint::kGroupBits, GetShownGroup());
}

// With a positive pool limit, a site URBEXT at or above the limit counts as urban; for example,
// 0.030 against a limit of 0.030 is urban. A limit of zero or less falls back to the station's own
// IsUrban test for the group's URBEXT year. With no site, the answer is not urban.
bool CViewGroupDashboard::IsSiteUrbanForGroup() const
{
    if (GetShownGroup()->GetUrbextLimit() > 0.0f)
        return GetShownGroup()->GetSiteURBEXT() >= GetShownGroup()->GetUrbextLimit();
    const CStation* site = GetShownGroup()->GetSiteOfInterest();
    return site != nullptr && site->IsUrban(GetShownGroup()->GetURBEXTYear());
}

// For a site that is not urban for the group, the site option follows the group option. An urban
// site keeps its own, which is the case in which notice 1639 can appear.
void CViewGroupDashboard::ApplyDeurbanise()
{
    CDocTarnelQOV* document = GetDocument();
    if (GetShownGroup() == nullptr || document == nullptr)
        return;
    GetShownGroup()->SetDeurbaniseGroupLMoments(m_boxes[1636]->isChecked());
    if (!IsSiteUrbanForGroup())
        CopyDeurbaniseToSite();
    DashboardPlainUpdate(*document, ViewHint::kGroupBits, GetShownGroup());
}

void CViewGroupDashboard::CopyDeurbaniseToSite()
{
    GetShownGroup()->SetDeurbaniseSiteLMoments(GetShownGroup()->GetDeurbaniseGroupLMoments());
}

void CViewGroupDashboard::UpdateNotices()
{
    const CStation* site = GetShownGroup()->GetSiteOfInterest();
    if (site != nullptr)
    {
        CDocTarnelQOV* document = GetDocument();
        const int useRejected = document != nullptr ? document->GetUseRejectedPeriods() : 0;
        const bool gauged = !site->IsUngauged();
        const CSuitability* suitability = site->GetSuitability();
        const bool pooling = suitability != nullptr && suitability->IsSuitableForPooling();
        const bool qmed = suitability != nullptr && suitability->IsSuitableForQmed();
        const int years = site->GetRecordLength(useRejected);
        // Four years or fewer counts as short: 4 is short, 5 is not.
        const bool shortRecord = years <= 4;
        const bool urban = IsSiteUrbanForGroup();
        const bool growthCurve = UsesSiteInGrowthCurve();
        // The at-site QMED and growth boxes can be changed only for a gauged site.
        for (const int id : {1576, 1637})
            m_boxes[id]->setEnabled(gauged);
        // The site de-urbanise box is enabled only while the growth curve uses the site, and then
        // only for an ungauged or urban site.
        m_boxes[1579]->setEnabled((!gauged || urban) && growthCurve);
        // Shown for a gauged, urban site in the growth curve when the group's de-urbanise setting
        // differs from the site's shown one.
        m_notices[1639]->setVisible(gauged && urban && growthCurve &&
                                    GetShownGroup()->GetDeurbaniseGroupLMoments() != DeurbanisesSiteShown());
        const bool notPoolable = gauged && !pooling;
        // Needs the site in the growth curve. The tooltip chooses one of three texts: both reasons
        // with the year count, the short record with the count, or not suitable alone.
        const bool recordNotice = (notPoolable || shortRecord) && growthCurve;
        m_notices[1642]->setVisible(recordNotice);
        if (recordNotice)
        {
            CExtString tip;
            if (notPoolable && shortRecord)
                tip = FormatStringTableText(StringId::kNoticeNotSuitableShortRecord, {years});
            else if (shortRecord)
                tip = FormatStringTableText(StringId::kNoticeShortRecord, {years});
            else
                tip = LoadStringTableText(StringId::kNoticeNotSuitableForPooling);
            m_notices[1642]->setToolTip(QString::fromStdString(tip));
        }
        // Shown when at-site QMED is on for a gauged site that is not suitable for QMED.
        m_notices[1643]->setVisible(gauged && GetShownGroup()->GetUseAtSiteQMED() && !qmed);
    }
    // These checks run even without a site. Icon 1644 needs the URBEXT to be strictly above the
    // pool limit, so a URBEXT equal to the limit shows no icon here.
    m_notices[1644]->setVisible(GetShownGroup()->GetSiteURBEXT() > GetShownGroup()->GetUrbextLimit());
    // Shown for a group of zero or one station.
    m_tooFewStations->setVisible(GetShownGroup()->GetStationCount() < 2);
    // Follows the group's dashboard flag directly.
    m_notices[1645]->setVisible(GetShownGroup()->GetDashboardFlag());
    // The weighted L-moments are filled last, whether or not there is a site.
    FillWeightedMoments();
}

// Registers the dashboard under its class name with the base Tarnel frame.
void RegisterGroupDashboard()
{
    RegisterDocTemplateFactory("CViewGroupDashboard", "CFrmTarnelBase",
                               MakeFrameFactory<CFrmTarnelBase, CViewGroupDashboard>());
}
