/*
 * Lists station-pool records in a read-only grid, with source filters, an order choice and buttons
 * that edit, export or create a site. Every rebuild goes through RebuildKeepingChoice. It notes
 * the chosen station's number and either refreshes or only re-sorts m_list. Then
 * CStationGrid::Fill writes each list row back through ResetLinkColumn and FillGrid, and the
 * choice is restored afterwards. PoolForList takes the pool from the frame state and keeps the
 * last reported failure in m_toldFailure, so the same cause is told only once. Edit, export,
 * double-click and Return all resolve the chosen row's record, loading its station into the
 * project when it is not there yet.
 */
#include "siteui/ViewStationManager.h"

#include "controls/ColorStatic.h"
#include "controls/FrmTarnelBase.h"
#include "controls/GridLinkColumn.h"
#include "controls/UiHooks.h"
#include "controls/gridmodel/GridCellType.h"
#include "controls/gridmodel/GridColour.h"
#include "project/DocTarnelQOV.h"
#include "pooling/StationPool.h"
#include "project/FrameState.h"
#include "project/ViewHints.h"
#include "siteui/SiteManagerViews.h"
#include "siteui/StationListGrid.h"
#include "stations/Station.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QScrollBar>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace
{

// Caption given to each new link column; ResetLinkColumn builds one with it on every grid fill.
constexpr const char* kManagerLinkCaption = "NRFA station";

QString ToQString(const std::string& text)
{
    // QString::fromStdString reads the bytes as UTF-8, for label texts and message texts alike.
    return QString::fromStdString(text);
}


}  // namespace

CStationGrid::CStationGrid(QWidget* parent) : CSpreadGrid(parent)
{
    setObjectName(QStringLiteral("1642"));
    // Headers and widths come from the list's static column table, so the grid's columns follow
    // the same table that WriteStationListRow fills.
    SetupStationListGrid(*this, CStationManagerList::kColumnCount, &CStationManagerList::GetColumnHeader,
                         &CStationManagerList::GetColumnWidth);
}

void CStationGrid::Fill(CViewStationManager& view)
{
    const CStationManagerList& list = view.GetList();
    // Before the first refresh the list holds no rows, so the grid is left exactly as it was.
    if (!list.IsBuilt())
        return;
    CGridSheetModel& sheet = GetSheet();
    // Painting stays off while every row is cleared and rewritten; SetRedraw(true) at the end
    // repaints once.
    sheet.SetRedraw(false);
    ClearStationListRows(sheet);
    const int count = list.GetRowCount();
    // At least one sheet row is kept: a list of zero records still gives one blank row.
    sheet.SetRowCount(std::max(1, count));
    // The link column is recreated for the new count before any row is written, because FillGrid
    // may turn single link cells back into edit cells.
    view.ResetLinkColumn(count);
    for (int index = 0; index < count; ++index)
        view.FillGrid(list.GetRows()[index], index);
    sheet.SetRedraw(true);
}

CViewStationManager::CViewStationManager(QWidget* parent) : CViewBaseForm(kFormId, parent)
{
    setObjectName(QStringLiteral("CViewStationManager"));
    m_fitFrame = false;
    QWidget* form = GetForm();
    auto* layout = new QVBoxLayout(form);

    auto* top = new QHBoxLayout;
    auto* selection = new QGroupBox(QStringLiteral("Site Selection"), form);
    auto* selectionLayout = new QHBoxLayout(selection);
    m_filterDataset = new QCheckBox(QStringLiteral("Peak Flow Dataset"), selection);
    m_filterSupplementary = new QCheckBox(QStringLiteral("Supplementary"), selection);
    m_filterSite = new QCheckBox(QStringLiteral("Site of Interest"), selection);
    m_filterDataset->setObjectName(QStringLiteral("1512"));
    m_filterSupplementary->setObjectName(QStringLiteral("1513"));
    m_filterSite->setObjectName(QStringLiteral("1514"));
    // All three boxes share one handler that reads every box, so it does not matter which box was
    // clicked.
    for (QCheckBox* check : {m_filterDataset, m_filterSupplementary, m_filterSite})
    {
        selectionLayout->addWidget(check);
        connect(check, &QCheckBox::clicked, this, &CViewStationManager::OnFilterChanged);
    }
    auto* order = new QGroupBox(QStringLiteral("Order By"), form);
    auto* orderLayout = new QHBoxLayout(order);
    m_orderNumber = new QRadioButton(QStringLiteral("Station number"), order);
    m_orderName = new QRadioButton(QStringLiteral("Station name"), order);
    m_orderNumber->setObjectName(QStringLiteral("1390"));
    m_orderName->setObjectName(QStringLiteral("1647"));
    // Both buttons route to OnOrderChanged, which only re-sorts the list rather than refreshing
    // the pool.
    for (QRadioButton* radio : {m_orderNumber, m_orderName})
    {
        orderLayout->addWidget(radio);
        connect(radio, &QRadioButton::clicked, this, &CViewStationManager::OnOrderChanged);
    }
    top->addWidget(selection);
    top->addWidget(order);
    top->addStretch();
    layout->addLayout(top);

    auto* texts = new QGridLayout;
    m_datasetText = new QLabel(form);
    m_folderText = new QLabel(form);
    m_datasetText->setObjectName(QStringLiteral("1667"));
    m_folderText->setObjectName(QStringLiteral("1668"));
    // The folder path can be selected, and so copied, but not edited.
    m_folderText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_datasetText->setTextFormat(Qt::PlainText);
    m_folderText->setTextFormat(Qt::PlainText);
    texts->addWidget(new QLabel(QStringLiteral("Peak Flow Dataset:"), form), 0, 0);
    texts->addWidget(m_datasetText, 0, 1);
    texts->addWidget(new QLabel(QStringLiteral("Supplementary site folder:"), form), 1, 0);
    texts->addWidget(m_folderText, 1, 1);
    texts->setColumnStretch(1, 1);
    layout->addLayout(texts);

    m_grid = new CStationGrid(form);
    m_grid->GetSheet().SetVisibleRows(20);
    layout->addWidget(m_grid, 1);
    connect(m_grid, &CSpreadGrid::Click, this, &CViewStationManager::OnGridClick);
    connect(m_grid, &CSpreadGrid::DblClick, this, &CViewStationManager::OnGridDblClick);
    // A direct connection makes OnGridKeyDown run inside the grid's key handling, so zeroing the
    // key through the reference is seen by the grid.
    connect(m_grid, &CSpreadGrid::KeyDown, this, &CViewStationManager::OnGridKeyDown, Qt::DirectConnection);

    auto* bottom = new QHBoxLayout;
    m_legendModified = new CColorStatic(form);
    m_legendSupplementary = new CColorStatic(form);
    m_legendModified->setObjectName(QStringLiteral("1670"));
    m_legendSupplementary->setObjectName(QStringLiteral("1671"));
    m_legendModified->setText(QStringLiteral("*modified station"));
    m_legendSupplementary->setText(QStringLiteral("+loaded from supplementary data folder"));
    auto* legends = new QVBoxLayout;
    legends->addWidget(m_legendModified);
    legends->addWidget(m_legendSupplementary);
    bottom->addLayout(legends);
    bottom->addStretch();
    m_exportSite = new QPushButton(QStringLiteral("Export Site"), form);
    m_editSite = new QPushButton(QStringLiteral("Edit Site"), form);
    m_newSite = new QPushButton(QStringLiteral("New Site"), form);
    m_exportSite->setObjectName(QStringLiteral("1617"));
    m_editSite->setObjectName(QStringLiteral("1596"));
    m_newSite->setObjectName(QStringLiteral("1616"));
    bottom->addWidget(m_exportSite);
    bottom->addWidget(m_editSite);
    bottom->addWidget(m_newSite);
    layout->addLayout(bottom);
    connect(m_exportSite, &QPushButton::clicked, this, &CViewStationManager::OnExportSite);
    connect(m_editSite, &QPushButton::clicked, this, &CViewStationManager::OnEditSite);
    connect(m_newSite, &QPushButton::clicked, this, &CViewStationManager::OnNewSite);
}

CViewStationManager::~CViewStationManager() = default;

void CViewStationManager::OnFrameCreated()
{
    CViewBaseForm::OnFrameCreated();
    // The frame shows the whole form, the grid's columns included, as far as
    // the MDI area allows.
    CFrmTarnelBase* frame = GetParentFrame();
    if (!frame || !frame->widget())
        return;
    // The outer size is the form's hint, plus the frame's own border (frame size minus widget
    // size), plus 4 pixels each way. For example, a 600x400 hint in a frame 10x30 larger than its
    // widget gives 614x434.
    QSize outer = GetForm()->sizeHint() + (frame->size() - frame->widget()->size()) + QSize(4, 4);
    if (QMdiArea* area = frame->mdiArea())
    {
        // Columns that do not fit bring a scroll bar under the rows: room
        // for it keeps the rows the grid shows.
        if (outer.width() > area->viewport()->width())
            outer.rheight() += m_grid->horizontalScrollBar()->sizeHint().height();
        // The result is capped at the viewport, so the scroll-bar room added above is trimmed too
        // when the height also overflows.
        outer = outer.boundedTo(area->viewport()->size());
    }
    frame->resize(outer);
}

void CViewStationManager::OnInitialUpdate()
{
    CViewBaseForm::OnInitialUpdate();
    if (CFrmTarnelBase* frame = GetParentFrame())
        frame->setWindowTitle(QStringLiteral("Station Manager"));
    // Number order is set on both the buttons and the list, so the first fill sorts by number.
    m_orderNumber->setChecked(true);
    m_orderName->setChecked(false);
    m_list.SetSortOrder(CStationManagerList::kOrderByNumber);
    // The boxes are made to show the list's current filter flags; the flags themselves are not
    // changed here.
    m_filterDataset->setChecked(m_list.showDataset);
    m_filterSupplementary->setChecked(m_list.showSupplementary);
    m_filterSite->setChecked(m_list.showSiteOfInterest);
    // Colour values with red in the low byte: magenta and blue.
    m_legendModified->SetTextColor(QColor::fromRgb(GridColourFromRedLowByte(0xFF00FF)));
    m_legendSupplementary->SetTextColor(QColor::fromRgb(GridColourFromRedLowByte(0xFF0000)));
    // Edit starts enabled only when there is a document and it holds no pooling groups.
    UpdateEditButton();
}

void CViewStationManager::OnUpdate(CIDocView* sender, unsigned hint, CObject* object)
{
    CViewBaseForm::OnUpdate(sender, hint, object);
    // A pool change, or a list that has never been built, refreshes the rows; the chosen station
    // is kept by its number.
    if ((hint & ViewHint::kStationPool) || !m_list.IsBuilt())
    {
        RebuildKeepingChoice(true);
    }
    // Group-bit hints only re-check whether editing is allowed; the rows are not rebuilt for them.
    if (hint & ViewHint::kGroupBits)
        UpdateEditButton();
}

const std::vector<CStationScale>* CViewStationManager::PoolForList()
{
    CFrameState* state = GetFrameState();
    const CDocTarnelQOV* document = GetProjectDocument();
    if (!state || !document)
        return nullptr;
    CStationPool& pool = state->GetStationPool();
    if (pool.HasStationPool())
    {
        // Having a pool clears the remembered failure, so any later failure is reported again.
        m_toldFailure.clear();
        return pool.GetStationPool();
    }
    const CExtString missing = CStationManagerList::DescribeMissingDatasetFolder(*document);
    // The cause is either the missing-folder text or "build" followed by both folder paths.
    // Changing either folder therefore makes a new cause and allows one more attempt.
    const std::string cause = !missing.empty() ? std::string(missing)
                                               : "build " + std::string(document->GetDatasetFolder()) + "\n" +
                                                     std::string(document->GetSupplementaryFolder());
    // If this cause was already told, there is no message and no new attempt; null is returned.
    if (cause == m_toldFailure)
        return nullptr;
    if (!missing.empty())
    {
        m_toldFailure = cause;
        CUiHooks::MessageBox(this, ToQString(missing), QStringLiteral("TARNEL 5"), QMessageBox::Warning,
                             QMessageBox::Ok);
        return nullptr;
    }
    // The build tells its own failure.
    const std::vector<CStationScale>* built = pool.GetStationPool();
    if (built)
        m_toldFailure.clear();
    else
        m_toldFailure = cause;
    return built;
}

void CViewStationManager::RefreshStationList()
{
    const CDocTarnelQOV* document = GetProjectDocument();
    const std::vector<CStationScale>* pool = PoolForList();
    if (document)
    {
        // The folder labels update even when no pool could be had.
        m_datasetText->setText(ToQString(CStationManagerList::GetDatasetText(*document)));
        m_folderText->setText(ToQString(CStationManagerList::GetSupplementaryFolderText(*document)));
    }
    // The list is refreshed from the first source available: the pool, else the project's own
    // station records, else an empty set.
    if (pool)
        m_list.Refresh(*pool, document);
    else if (document)
        // Without a pool, the project's own stations.
        m_list.Refresh(CStationManagerList::GetProjectStationRecords(*document), document);
    else
        m_list.Refresh({}, document);
}

void CViewStationManager::SortStations()
{
    m_list.Sort();
}

void CViewStationManager::ResetLinkColumn(int rowCount)
{
    // A fresh column is made on every fill, so nothing tied to the previous rows survives.
    m_linkColumn = std::make_unique<CGridLinkColumn>(kManagerLinkCaption);
    // With no rows the column is created but never set up; OnGridClick cannot reach it then,
    // because no row has a record.
    if (rowCount > 0)
        m_linkColumn->Setup(rowCount, 1, CStationManagerList::kLinkColumn, *m_grid);
}

void CViewStationManager::FillGrid(const CStationScale& record, int index)
{
    const CDocTarnelQOV* document = GetProjectDocument();
    if (!document)
        return;
    CGridSheetModel& sheet = m_grid->GetSheet();
    // Row 0 is the header, so list index i is written to row i + 1.
    const int row = index + 1;
    const CStationListRow texts = m_list.FormatRow(record, *document);
    WriteStationListRow(sheet, row, texts);
    // Which columns are hidden depends on the project's method year; the hiding is reapplied for
    // every row written.
    const bool year2025 = document->IsMethodYear2025();
    for (int column = 1; column <= CStationManagerList::kColumnCount; ++column)
        sheet.SetColumnHidden(column, CStationManagerList::IsColumnHidden(column, year2025));
    // Only the dataset's stations have an archive page.
    if (!texts.linkButton)
        sheet.SetCellType(CGridRange::Cell(CStationManagerList::kLinkColumn, row), CGridCellType::Edit());
}

CStation* CViewStationManager::FindOrLoadStation(const CStationScale& record)
{
    CDocTarnelQOV* document = GetProjectDocument();
    if (!document)
        return nullptr;
    // A station already in the project is reused, so edits made there are the ones that open.
    if (document->HasStation(record.number))
        return document->FindStation(record.number);
    auto station = std::make_unique<CStation>();
    // On a failed load the message names the file, nothing is added to the project and null is
    // returned.
    if (!station->LoadFile(record.filePath))
    {
        CUiHooks::MessageBox(this,
                             QString::fromStdString(CStation::DescribeLoadFailure(record.filePath)),
                             QStringLiteral("TARNEL 5"), QMessageBox::Warning, QMessageBox::Ok);
        return nullptr;
    }
    // The raw pointer is taken before ownership moves into the document.
    CStation* raw = station.get();
    document->AddStation(station, false);
    return raw;
}

void CViewStationManager::EditSite(const CStationScale& record)
{
    CDocTarnelQOV* document = GetProjectDocument();
    // The station is resolved first, and that may show a load-failure message before the document
    // check below.
    CStation* station = FindOrLoadStation(record);
    if (!document || !station)
        return;
    document->SetCurrentStation(station);
    // The current station is set either way, but the details views are told only when activation
    // succeeded.
    if (ActivateStationDetailsView(*document))
        document->UpdateAllViewsEx(nullptr, ViewHint::kStationDetails, station);
}

void CViewStationManager::UpdateEditButton()
{
    const CDocTarnelQOV* document = GetProjectDocument();
    // With no document the button is disabled.
    m_editSite->setEnabled(document && document->GetPoolingGroupCount() == 0);
}

void CViewStationManager::OnFilterChanged()
{
    m_list.showDataset = m_filterDataset->isChecked();
    m_list.showSupplementary = m_filterSupplementary->isChecked();
    m_list.showSiteOfInterest = m_filterSite->isChecked();
    // The filters change which stations are in the list at all, so this is a full refresh rather
    // than a sort.
    RebuildKeepingChoice(true);
}

void CViewStationManager::OnOrderChanged()
{
    // The checked button decides the order, and the other button is cleared to match it.
    if (m_orderName->isChecked())
    {
        m_orderNumber->setChecked(false);
        m_list.SetSortOrder(CStationManagerList::kOrderByName);
    }
    else
    {
        m_orderName->setChecked(false);
        m_list.SetSortOrder(CStationManagerList::kOrderByNumber);
    }
    // Only the order changed, so the rows are re-sorted without touching the pool.
    RebuildKeepingChoice(false);
}

void CViewStationManager::RebuildKeepingChoice(bool refresh)
{
    // The chosen station, by its number (one record a number in the pool),
    // taken before the rows change.
    std::optional<std::uint32_t> chosen;
    // When no row is chosen, GetSelectedRow gives 0 and chosen stays empty.
    if (const CStationScale* record = m_list.GetRecord(GetSelectedRow()))
        chosen = record->number;
    // The refresh may build the station pool, whose announcement comes
    // back here first.
    const bool first = !m_filled;
    if (refresh)
        RefreshStationList();
    else
        SortStations();
    m_grid->Fill(*this);
    // If the list is unbuilt, m_filled stays false, so the next successful build still chooses row
    // 1.
    if (!m_list.IsBuilt())
        return;
    // Row 0 stands for no chosen row.
    int row = 0;
    if (first)
        row = 1;
    else if (chosen)
    {
        const auto& rows = m_list.GetRows();
        // The chosen station is found again by number in the new order. For example, a station
        // chosen at row 5 that now sorts to index 2 is chosen again at row 3.
        const auto found = std::find_if(rows.begin(), rows.end(),
                                        [&](const CStationScale& r) { return r.number == *chosen; });
        if (found != rows.end())
            row = static_cast<int>(found - rows.begin()) + 1;
    }
    m_filled = true;
    // Row 1 of an empty list has no record, so the choice falls back to 0.
    ShowChosenStationRow(*m_grid, m_list.GetRecord(row) ? row : 0);
}

int CViewStationManager::GetSelectedRow() const
{
    const int row = GetChosenStationRow(*m_grid);
    // A chosen row with no record behind it, such as the blank row of an empty list, counts as
    // none.
    return m_list.GetRecord(row) ? row : 0;
}

const CStationScale* CViewStationManager::ChosenRecordOrTell()
{
    if (const CStationScale* record = m_list.GetRecord(GetSelectedRow()))
        return record;
    // This message is informational only; callers receive null and do nothing further.
    CUiHooks::MessageBox(this, QString::fromUtf8(kChooseStationFirstText), QStringLiteral("TARNEL 5"),
                         QMessageBox::Information, QMessageBox::Ok);
    return nullptr;
}

void CViewStationManager::OnEditSite()
{
    if (const CStationScale* record = ChosenRecordOrTell())
        EditSite(*record);
}

void CViewStationManager::OnExportSite()
{
    CDocTarnelQOV* document = GetProjectDocument();
    if (!document)
        return;
    // The document is checked before asking for a row, so no "choose" message appears without a
    // project.
    const CStationScale* record = ChosenRecordOrTell();
    if (!record)
        return;
    if (CStation* station = FindOrLoadStation(*record))
        document->ExportSite(station);
}

void CViewStationManager::OnNewSite()
{
    if (CDocTarnelQOV* document = GetProjectDocument())
        ShowNewSiteWindow(*document);
}

void CViewStationManager::OnGridClick(int column, int row)
{
    // Clicks on row 0 (the header) or below it are ignored.
    if (row <= 0)
        return;
    // The click has chosen the row already; the same for a click the
    // program passes on.
    if (GetChosenStationRow(*m_grid) != row)
        ShowChosenStationRow(*m_grid, row);
    const CStationScale* record = m_list.GetRecord(row);
    // Every click, with its column, is passed to the link column; it acts only when the click is
    // in its own column.
    if (record && m_linkColumn)
        m_linkColumn->OnClickRecord(column, row, record);
}

void CViewStationManager::OnGridDblClick(int, int row)
{
    // A double-click on a row with no record does nothing and shows no message, unlike the Edit
    // button.
    if (const CStationScale* record = m_list.GetRecord(row))
        EditSite(*record);
}

void CViewStationManager::OnGridKeyDown(int& key, Qt::KeyboardModifiers)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return;
    // Zeroing the key stops the grid from handling Return or Enter itself.
    key = 0;
    if (const CStationScale* record = ChosenRecordOrTell())
        EditSite(*record);
}
