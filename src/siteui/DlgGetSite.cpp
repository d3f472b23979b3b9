/*
 * Builds the "Add Station" picker from three mode radios, two order radios, a station grid, two
 * colour legends and OK/Cancel. The mode and order handlers update m_mode and m_byDistance and
 * then call BuildList. BuildList rebuilds m_list from the pooling group, the project document and
 * the frame state's station pool, refills the grid through FillGrid, chooses the first row and
 * repaints the chosen row's background. SetPoolingGroup and then OnInitDialog must run before the
 * dialog is shown; without a group or a document the list stays empty. After OK the caller asks
 * GetStation for the station on the chosen row.
 */
#include "siteui/DlgGetSite.h"

#include "controls/ColorStatic.h"
#include "controls/GridLinkColumn.h"
#include "controls/SpreadGrid.h"
#include "controls/UiHooks.h"
#include "controls/gridmodel/GridColour.h"
#include "controls/gridmodel/GridSheetModel.h"
#include "pooling/PoolingGroup.h"
#include "project/DocTarnelQOV.h"
#include "project/FrameState.h"
#include "siteui/StationListGrid.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

namespace
{

// Caption handed to each new link column in FillGrid.
constexpr const char* kLinkCaption = "NRFA Station";

}  // namespace

// The project document is read once, here; it may be null, and BuildList, FillGrid and GetStation
// each check for that.
CDlgGetSite::CDlgGetSite(QWidget* parent) : QDialog(parent), m_document(GetProjectDocument())
{
    setObjectName(QStringLiteral("199"));
    setWindowTitle(QStringLiteral("Add Station"));
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    auto* modes = new QGroupBox(QStringLiteral("Show"), this);
    auto* modeLayout = new QVBoxLayout(modes);
    const QString modeTexts[3] = {QStringLiteral("Only suitable for pooling"), QStringLiteral("All Stations"),
                                  QStringLiteral("Recently rejected")};
    auto* modeGroup = new QButtonGroup(this);
    for (int mode = 0; mode < 3; ++mode)
    {
        m_modeRadios[mode] = new QRadioButton(modeTexts[mode], modes);
        // The mode radios get object names 1481, 1482 and 1483, in mode order.
        m_modeRadios[mode]->setObjectName(QString::number(1481 + mode));
        // The button id is the mode index. Grouping the radios makes them exclusive, so exactly
        // one mode is checked after any click.
        modeGroup->addButton(m_modeRadios[mode], mode);
        modeLayout->addWidget(m_modeRadios[mode]);
        connect(m_modeRadios[mode], &QRadioButton::clicked, this, &CDlgGetSite::OnModeChanged);
    }
    auto* order = new QGroupBox(QStringLiteral("Order By"), this);
    auto* orderLayout = new QVBoxLayout(order);
    m_orderDistance = new QRadioButton(QStringLiteral("Similarity distance"), order);
    m_orderNumber = new QRadioButton(QStringLiteral("Station number"), order);
    m_orderDistance->setObjectName(QStringLiteral("1374"));
    m_orderNumber->setObjectName(QStringLiteral("1390"));
    orderLayout->addWidget(m_orderDistance);
    orderLayout->addWidget(m_orderNumber);
    orderLayout->addStretch();
    // Both order radios are children of the same group box. OnOrderChanged also unchecks the other
    // radio itself.
    connect(m_orderDistance, &QRadioButton::clicked, this, &CDlgGetSite::OnOrderChanged);
    connect(m_orderNumber, &QRadioButton::clicked, this, &CDlgGetSite::OnOrderChanged);
    top->addWidget(modes);
    top->addWidget(order);
    top->addStretch();
    layout->addLayout(top);

    m_grid = new CSpreadGrid(this);
    m_grid->setObjectName(QStringLiteral("1442"));
    SetupStationListGrid(*m_grid, CSitePickerList::kColumnCount, &CSitePickerList::GetColumnHeader,
                         &CSitePickerList::GetColumnWidth);
    // The grid asks for space for 16 rows; the dialog's height follows from this in OnInitDialog.
    m_grid->GetSheet().SetVisibleRows(16);
    layout->addWidget(m_grid, 1);
    connect(m_grid, &CSpreadGrid::Click, this, &CDlgGetSite::OnGridClick);
    // Selection changes and current-cell changes both repaint. A choice made with the keys
    // therefore moves the background as well as a choice made with the mouse.
    connect(m_grid->selectionModel(), &QItemSelectionModel::selectionChanged, this, &CDlgGetSite::PaintChoice);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this, &CDlgGetSite::PaintChoice);

    auto* bottom = new QHBoxLayout;
    auto* legends = new QVBoxLayout;
    m_legendModified = new CColorStatic(this);
    m_legendSupplementary = new CColorStatic(this);
    m_legendModified->setObjectName(QStringLiteral("1670"));
    m_legendSupplementary->setObjectName(QStringLiteral("1671"));
    m_legendModified->setText(QStringLiteral("*modified station"));
    m_legendSupplementary->setText(QStringLiteral("+loaded from supplementary data folder"));
    legends->addWidget(m_legendModified);
    legends->addWidget(m_legendSupplementary);
    bottom->addLayout(legends);
    bottom->addStretch();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("1"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("2"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    bottom->addWidget(buttons);
    layout->addLayout(bottom);
}

CDlgGetSite::~CDlgGetSite() = default;

void CDlgGetSite::OnInitDialog()
{
    m_orderDistance->setChecked(true);
    m_orderNumber->setChecked(false);
    m_byDistance = true;
    // Mode, order and radio states are reset every time before the first list is built.
    m_mode = CSitePickerList::kModeSuitable;
    m_modeRadios[m_mode]->setChecked(true);
    m_legendModified->SetTextColor(QColor::fromRgb(GridColourFromRedLowByte(0xFF00FF)));
    m_legendSupplementary->SetTextColor(QColor::fromRgb(GridColourFromRedLowByte(0xFF0000)));
    BuildList();
    // Wide enough for the list's columns, as far as the screen allows.
    if (const QScreen* shown = screen())
    {
        // frameExtra is the window frame's size beyond the client area. Example: a frame of
        // 1100x700 around a client of 1084x670 gives 16x30. On a screen whose available area is
        // 1920x1040, the bound is 1904 wide and 1040-30-32=978 high.
        const QSize frameExtra = frameGeometry().size() - size();
        // expandedTo keeps the dialog at least its current size; boundedTo then caps it to the
        // screen.
        resize(sizeHint().expandedTo(size()).boundedTo(shown->availableGeometry().size() - frameExtra -
                                                       QSize(0, 2 * frameExtra.width())));
    }
}

void CDlgGetSite::OnModeChanged()
{
    // The button group leaves only one radio checked, so the loop finds exactly one mode.
    for (int mode = 0; mode < 3; ++mode)
        if (m_modeRadios[mode]->isChecked())
            m_mode = mode;
    BuildList();
}

void CDlgGetSite::OnOrderChanged()
{
    if (m_orderDistance->isChecked())
    {
        m_orderNumber->setChecked(false);
        m_byDistance = true;
    }
    else
    {
        m_orderDistance->setChecked(false);
        m_byDistance = false;
    }
    BuildList();
}

void CDlgGetSite::BuildList()
{
    if (m_group && m_document)
    {
        const std::vector<CStationScale>* pool = nullptr;
        // The project mode lists the project's own stations and needs no pool. The other modes
        // read the frame state's pool, and the pool stays null when there is no frame state.
        if (m_mode != CSitePickerList::kModeProject)
            if (CFrameState* state = GetFrameState())
                pool = state->GetStationPool().GetStationPool();
        // Build takes the mode, the order, the pool (possibly null), the group and the document.
        m_list.Build(m_mode, m_byDistance, pool, *m_group, *m_document);
    }
    else
        m_list = CSitePickerList();
    FillGrid();
    // An empty list leaves the grid disabled, so no row can be chosen.
    m_grid->setEnabled(m_list.GetEntryCount() > 0);
    // The choice belongs to the list it was made in: a new list chooses its
    // first row.
    ShowChosenStationRow(*m_grid, m_list.GetWrittenCount() > 0 ? 1 : 0);
    PaintChoice();
}

// Refills the sheet with redraw switched off, and switches redraw back on only after every row and
// the link column are written.
void CDlgGetSite::FillGrid()
{
    CGridSheetModel& sheet = m_grid->GetSheet();
    sheet.SetRedraw(false);
    ClearStationListRows(sheet);
    // Even an empty list keeps one blank row in the sheet. GetSelectedRow treats that row as no
    // choice.
    const int rows = std::max(1, m_list.GetEntryCount());
    sheet.SetRowCount(rows);
    // Which columns are hidden depends on whether the document uses the 2025 method; without a
    // document the columns for the other method are used.
    const bool year2025 = m_document && m_document->IsMethodYear2025();
    for (int column = 1; column <= CSitePickerList::kColumnCount; ++column)
        sheet.SetColumnHidden(column, CSitePickerList::IsColumnHidden(column, year2025));
    const CFrameState* state = GetFrameState();
    // The frame state's colour for missing values, or the default when there is no frame state.
    const int missing = state ? state->GetColourMissing() : CFrameState::kDefaultColourMissing;
    const int written = m_list.GetWrittenCount();
    for (int row = 1; row <= written; ++row)
        WriteStationListRow(sheet, row, m_list.FormatRow(row, *m_group, *m_document, missing));
    // The old rows are gone, so nothing is painted. Resetting to 0 makes the next PaintChoice
    // paint the chosen row instead of skipping it as already painted.
    m_paintedRow = 0;
    // A new link column replaces the previous one on every fill. It is set up only when rows have
    // been written, so an empty list has a link column with no set-up.
    m_linkColumn = std::make_unique<CGridLinkColumn>(kLinkCaption);
    if (written > 0)
        m_linkColumn->Setup(written, 1, CSitePickerList::kLinkColumn, *m_grid);
    sheet.SetRedraw(true);
}

int CDlgGetSite::GetSelectedRow() const
{
    const int row = GetChosenStationRow(*m_grid);
    // A chosen row past the written rows, such as the blank row of an empty list, counts as no
    // choice (0).
    return row <= m_list.GetWrittenCount() ? row : 0;
}

void CDlgGetSite::PaintChoice()
{
    const int row = GetSelectedRow();
    // Nothing to do when the background is already on this row.
    if (row == m_paintedRow)
        return;
    CGridSheetModel& sheet = m_grid->GetSheet();
    constexpr std::uint32_t kWhite = 0xFFFFFF;
    // The old row is turned white only if the sheet still has that row.
    if (m_paintedRow >= 1 && m_paintedRow <= sheet.GetRowCount())
        sheet.SetBackColour({1, m_paintedRow, CSitePickerList::kColumnCount, m_paintedRow}, kWhite);
    // Row 0 means no choice, so no row gets the selection background.
    if (row >= 1)
        sheet.SetBackColour({1, row, CSitePickerList::kColumnCount, row}, GridColour(kSelectedBackground));
    m_paintedRow = row;
}

void CDlgGetSite::OnGridClick(int column, int row)
{
    // A click on the header row, or on no row, is ignored.
    if (row <= 0)
        return;
    // The click has chosen the row already; the same for a click the
    // program passes on.
    if (GetChosenStationRow(*m_grid) != row)
        ShowChosenStationRow(*m_grid, row);
    if (!m_linkColumn)
        return;
    // A row holds either a pool record or a project station, depending on the mode. The link
    // column is given whichever one the list has at that row.
    if (const CStationScale* record = m_list.GetRecordAt(row))
        m_linkColumn->OnClickStation(column, row, record);
    else if (const CStation* station = m_list.GetStationAt(row))
        m_linkColumn->OnClickStation(column, row, station);
}

void CDlgGetSite::accept()
{
    // OK is refused only when there were rows to choose from. With an empty list OK closes the
    // dialog and GetStation returns null.
    if (GetSelectedRow() == 0 && m_list.GetWrittenCount() > 0)
    {
        CUiHooks::MessageBox(this, QString::fromUtf8(kChooseStationFirstText), QStringLiteral("TARNEL 5"),
                             QMessageBox::Information, QMessageBox::Ok);
        return;
    }
    // The chosen station is read once the dialog has ended: a close that
    // fails part way (memory running out) is told, and the dialog stays
    // open with its choice, to be left by OK or Cancel again.
    CCommandGuard::Run(this, [this] { QDialog::accept(); });
    CDialogEnd::UndoFailedClose(*this);
}

CStation* CDlgGetSite::GetStation()
{
    const int row = GetSelectedRow();
    // Without a choice or a document there is no station to return.
    if (row == 0 || !m_document)
        return nullptr;
    if (CStation* station = m_list.GetStationAt(row))
        return station;
    const CStationScale* record = m_list.GetRecordAt(row);
    if (!record)
        return nullptr;
    // A station the project already has, by this number, is returned rather than loaded a second
    // time from its file.
    if (m_document->HasStation(record->number))
        return m_document->FindStation(record->number);
    // Otherwise the record's file is loaded and added to the project. The result is null when
    // loading fails.
    return m_document->AddStationFromFile(record->filePath, false);
}
