#include "siteui/DlgGetSite.h"

#include "controls/ColorStatic.h"
#include "controls/GridLinkColumn.h"
#include "controls/SpreadGrid.h"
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
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

namespace
{

constexpr const char* kLinkCaption = "NRFA Station";

}  // namespace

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
        m_modeRadios[mode]->setObjectName(QString::number(1481 + mode));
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
    m_grid->GetSheet().SetVisibleRows(16);
    layout->addWidget(m_grid, 1);
    connect(m_grid, &CSpreadGrid::Click, this, &CDlgGetSite::OnGridClick);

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
    m_mode = CSitePickerList::kModeSuitable;
    m_modeRadios[m_mode]->setChecked(true);
    m_legendModified->SetTextColor(QColor::fromRgb(GridColourFromRedLowByte(0xFF00FF)));
    m_legendSupplementary->SetTextColor(QColor::fromRgb(GridColourFromRedLowByte(0xFF0000)));
    BuildList();
    // Wide enough for the list's columns, as far as the screen allows.
    if (const QScreen* shown = screen())
    {
        const QSize frameExtra = frameGeometry().size() - size();
        resize(sizeHint().expandedTo(size()).boundedTo(shown->availableGeometry().size() - frameExtra -
                                                       QSize(0, 2 * frameExtra.width())));
    }
}

void CDlgGetSite::OnModeChanged()
{
    for (int mode = 0; mode < 3; ++mode)
        if (m_modeRadios[mode]->isChecked())
            m_mode = mode;
    m_selectedRow = 1;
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
    m_selectedRow = 1;
    BuildList();
}

void CDlgGetSite::BuildList()
{
    // The choice belongs to the list it was made in.
    m_hasChoice = false;
    if (m_group && m_document)
    {
        const std::vector<CStationScale>* pool = nullptr;
        if (m_mode != CSitePickerList::kModeProject)
            if (CFrameState* state = GetFrameState())
                pool = state->GetStationPool().GetStationPool();
        m_list.Build(m_mode, m_byDistance, pool, *m_group, *m_document);
    }
    else
        m_list = CSitePickerList();
    FillGrid();
    m_grid->setEnabled(m_list.GetEntryCount() > 0);
}

void CDlgGetSite::FillGrid()
{
    CGridSheetModel& sheet = m_grid->GetSheet();
    sheet.SetRedraw(false);
    ClearStationListRows(sheet);
    const int rows = std::max(1, m_list.GetEntryCount());
    sheet.SetRowCount(rows);
    const bool year2025 = m_document && m_document->IsMethodYear2025();
    for (int column = 1; column <= CSitePickerList::kColumnCount; ++column)
        sheet.SetColumnHidden(column, CSitePickerList::IsColumnHidden(column, year2025));
    const CFrameState* state = GetFrameState();
    const int missing = state ? state->GetColourMissing() : CFrameState::kDefaultColourMissing;
    const int written = m_list.GetWrittenCount();
    for (int row = 1; row <= written; ++row)
    {
        WriteStationListRow(sheet, row, m_list.FormatRow(row, *m_group, *m_document, missing));
        if (row == m_selectedRow)
            m_hasChoice = true;
    }
    m_linkColumn = std::make_unique<CGridLinkColumn>(kLinkCaption);
    if (written > 0)
        m_linkColumn->Setup(written, 1, CSitePickerList::kLinkColumn, *m_grid);
    if (m_selectedRow >= 1 && m_selectedRow <= rows)
        sheet.SetBackColour({1, m_selectedRow, CSitePickerList::kColumnCount, m_selectedRow},
                            GridColour(kSelectedBackground));
    sheet.SetRedraw(true);
}

void CDlgGetSite::OnGridClick(int column, int row)
{
    if (row <= 0)
        return;
    m_selectedRow = row;
    BuildList();
    if (!m_linkColumn)
        return;
    if (const CStationScale* record = m_list.GetRecordAt(row))
        m_linkColumn->OnClickStation(column, row, record);
    else if (const CStation* station = m_list.GetStationAt(row))
        m_linkColumn->OnClickStation(column, row, station);
}

CStation* CDlgGetSite::GetStation()
{
    if (!m_hasChoice || !m_document)
        return nullptr;
    if (CStation* station = m_list.GetStationAt(m_selectedRow))
        return station;
    const CStationScale* record = m_list.GetRecordAt(m_selectedRow);
    if (!record)
        return nullptr;
    if (m_document->HasStation(record->number))
        return m_document->FindStation(record->number);
    return m_document->AddStationFromFile(record->filePath, false);
}
