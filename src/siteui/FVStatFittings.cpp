/*
 * Builds and fills the station fittings form: station details, a standardisation text and two
 * read-only grids. The parameters grid has one row per fitting, and the return-periods grid has
 * one column per fitting, with the same index r naming both. BuildForm lays out the widgets once.
 * OnUpdate reads the hint bits, refreshes the identity and standardisation fields, stores the
 * standardisation factor and then calls RebuildGrids. RebuildGrids takes its numbers from
 * BuildSiteFittingsTable and writes each table row through AddFittingRow. Grid heights are
 * measured again when row counts or style change, and the frame is grown to hold the form.
 */
#include "siteui/FVStatFittings.h"

#include "controls/FrmTarnelBase.h"
#include "controls/SpreadGrid.h"
#include "project/DocTarnelQOV.h"
#include "project/SiteFittingsTable.h"
#include "project/ViewHints.h"
#include "series/AnnualMaxima.h"
#include "series/FittingCodes.h"
#include "siteui/SiteViewParts.h"
#include "stations/Station.h"

#include <fmt/format.h>

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace
{

// Header texts of parameter columns 1 to 5, indexed by column - 1.
constexpr const char* kParameterHeaders[] = {"Location", "Scale", "Shape", "H", "Bound"};
// Width given to the H column before a fitting first shows it.
constexpr double kHColumnWidth = 9.11;
constexpr double kMinColumnWidth = 6.0;
// Lower bound on the frame's first width in OnFrameCreated.
constexpr int kInitialFormWidth = 560;
// The return-periods grid never has fewer rows than this, even with fewer return periods.
constexpr int kInitialReturnPeriodRows = 8;

CSpreadGrid* MakeGrid(const char* id)
{
    auto* grid = new CSpreadGrid;
    grid->setObjectName(QString::fromLatin1(id));
    // Both grids are display-only.
    grid->SetReadOnly(true);
    return grid;
}

}  // namespace

CFVStatFittings::CFVStatFittings(QWidget* parent) : CFVSpreadSheet(kFormId, parent)
{
    BuildForm();
}

CFVStatFittings::~CFVStatFittings()
{
    // The slot is left only if OnInitialUpdate registered the view with a document.
    if (CDocTarnelQOV* document = GetDocument(); document && m_registered)
        LeaveDocumentSlot(*document, this, &CDocTarnelQOV::GetStatFittingsView,
                          &CDocTarnelQOV::SetStatFittingsView);
}

void CFVStatFittings::BuildForm()
{
    QWidget* form = GetForm();
    auto* layout = new QVBoxLayout(form);
    // Narrow top and bottom margins and close groups: with every return
    // period shown the form fits the MDI area of a 1366 x 768 screen below a
    // window manager's title bar.
    layout->setContentsMargins(9, 6, 9, 6);
    layout->setSpacing(4);

    auto* details = new QGroupBox(QStringLiteral("Station Details"));
    auto* detailsLayout = new QGridLayout(details);
    m_number = AddReadOnlyField(*detailsLayout, 0, "Number", "1156");
    m_years = AddReadOnlyField(*detailsLayout, 0, "Years", "1161", 2);
    m_name = AddReadOnlyField(*detailsLayout, 1, "Name", "1157");
    // The name field is placed again to span columns 1 to 3 of its row, and column 1 takes the
    // spare width.
    detailsLayout->addWidget(m_name, 1, 1, 1, 3);
    detailsLayout->setColumnStretch(1, 1);
    layout->addWidget(details);

    auto* standardisation = new QGroupBox(QStringLiteral("Standardisation details"));
    standardisation->setObjectName(QStringLiteral("1202"));
    auto* standardisationLayout = new QVBoxLayout(standardisation);
    m_standardisation = new QLineEdit;
    m_standardisation->setObjectName(QStringLiteral("1100"));
    m_standardisation->setReadOnly(true);
    m_standardisation->setAlignment(Qt::AlignCenter);
    standardisationLayout->addWidget(m_standardisation);
    layout->addWidget(standardisation);

    auto* fitted = new QGroupBox(QStringLiteral("Fitted parameters"));
    fitted->setObjectName(QStringLiteral("1150"));
    auto* fittedLayout = new QVBoxLayout(fitted);
    m_parameters = MakeGrid("1148");
    CGridSheetModel& parameters = m_parameters->GetSheet();
    parameters.SetColumnCount(kParameterColumns);
    parameters.SetRowCount(kMinParameterRows);
    // Headers go in row 0; column 0 holds the fitting labels.
    for (int column = 1; column <= kParameterColumns; ++column)
        parameters.SetText(column, 0, kParameterHeaders[column - 1]);
    parameters.SetColumnWidth(kColumnH, kHColumnWidth);
    // The H column stays hidden until a fitting with a fourth parameter shows it in
    // WriteFittingResults.
    parameters.SetColumnHidden(kColumnH, true);
    parameters.SetVisibleRows(kMinParameterRows);
    // The grid takes the width of its columns and the height of its rows;
    // room the window has beyond them stays below the form.
    m_parameters->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    fitted->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    fittedLayout->addWidget(m_parameters);
    layout->addWidget(fitted, 0, Qt::AlignLeft);

    auto* periods = new QGroupBox(QStringLiteral("Return periods"));
    periods->setObjectName(QStringLiteral("1203"));
    // The box has a fixed height, so it never takes spare height; that goes to the stretch added
    // at the end.
    periods->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* periodsLayout = new QVBoxLayout(periods);
    m_returnPeriods = MakeGrid("1166");
    m_returnPeriods->GetSheet().SetVisibleRows(kInitialReturnPeriodRows);
    m_returnPeriods->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    periodsLayout->addWidget(m_returnPeriods);
    layout->addWidget(periods);

    m_footnote = new QLabel(QStringLiteral("* Target return period > record length"));
    m_footnote->setObjectName(QStringLiteral("1204"));
    layout->addWidget(m_footnote);
    layout->addStretch(1);

    // Row counts are set first, so ApplyGridHeights measures grids that already hold their minimum
    // rows.
    SetParameterRowCount(kMinParameterRows);
    SetReturnPeriodRowCount(kInitialReturnPeriodRows);
    ApplyGridHeights();
}

void CFVStatFittings::ApplyGridHeights()
{
    // The parameters grid shows at least five rows; the return-period grid
    // shows every return period and keeps room for a horizontal scroll bar.
    m_parameters->GetSheet().SetVisibleRows(kMinParameterRows);
    // The parameters grid may grow past its hint but not shrink below it. The return-periods grid
    // is fixed at its hint plus a scroll bar's height, so it neither grows nor hides rows.
    m_parameters->setMinimumHeight(m_parameters->sizeHint().height());
    m_returnPeriods->setFixedHeight(m_returnPeriods->sizeHint().height() +
                                    m_returnPeriods->horizontalScrollBar()->sizeHint().height());
}

void CFVStatFittings::OnFrameCreated()
{
    // Measured again now that the grids have their window's font and style.
    ApplyGridHeights();
    CFVSpreadSheet::OnFrameCreated();
    // The frame holds the whole form, wide enough for a few fitting columns.
    CFrmTarnelBase* frame = GetParentFrame();
    if (!frame || !frame->widget())
        return;
    // Margins are the frame's size less its widget's. A 600 x 500 frame around a 580 x 460 widget
    // gives 20 x 40. A form hint of 500 x 700 is widened to 560 x 700, and the frame becomes 580 x
    // 740.
    const QSize margins = frame->size() - frame->widget()->size();
    frame->resize(GetForm()->sizeHint().expandedTo(QSize(kInitialFormWidth, 0)) + margins);
}

void CFVStatFittings::OnInitialUpdate()
{
    CFVSpreadSheet::OnInitialUpdate();
    if (CDocTarnelQOV* document = GetDocument())
    {
        // Registration is recorded so that the destructor leaves the slot only when the view
        // joined it.
        document->SetStatFittingsView(this);
        m_registered = true;
    }
}

void CFVStatFittings::OnUpdate(CIDocView*, unsigned hint, CObject* object)
{
    auto* station = dynamic_cast<CStation*>(object);
    CDocTarnelQOV* document = GetDocument();
    // Only station objects with a document are handled; any other update is ignored.
    if (!station || !document)
        return;
    // Name, number and caption change on a saved station or a fittings refresh.
    if (hint & (ViewHint::kStationSaved | ViewHint::kSiteFittings))
    {
        const std::string place = fmt::format("{} @ {}", std::string_view(station->GetName()),
                                              std::string_view(station->GetLocation()));
        m_name->setText(QString::fromStdString(" " + place));
        m_number->setText(QString::fromStdString(fmt::format(" {}", station->GetNumber())));
        if (CFrmTarnelBase* frame = GetParentFrame())
            frame->setWindowTitle(QString::fromStdString("Station fittings - " + place));
    }
    // Fitting and data changes rebuild the grids even when the standardisation block below is
    // skipped.
    bool rebuild = (hint & (ViewHint::kAmData | ViewHint::kSiteFittingSelection |
                            ViewHint::kSiteFittings)) != 0;
    if (hint & (ViewHint::kSiteStandardisation | ViewHint::kSiteFittings |
                ViewHint::kAmData))
    {
        const int useRejected = document->GetUseRejectedPeriods();
        // The years field counts used values, including or leaving out rejected periods as the
        // document's setting says.
        const int years = station->GetAnnualMaxima()->GetValueCount(CBaseRecord::kCountUsed, useRejected, 0);
        m_years->setText(QString::fromStdString(fmt::format(" {}", years)));
        const CSiteStandardisation standardisation = GetSiteStandardisation(*document, station);
        // Mode and factor are stored before the rebuild below, which scales by
        // m_standardisationFactor. A hint without these bits reuses the stored factor.
        m_standardisationMode = standardisation.mode;
        m_standardisationFactor = standardisation.factor;
        m_standardisation->setText(QString::fromStdString(standardisation.text));
        rebuild = true;
    }
    if (rebuild)
        RebuildGrids(*station);
}

int CFVStatFittings::CountSelectedFittings() const
{
    const CDocTarnelQOV* document = GetDocument();
    return document ? CountSelectedSiteFittings(*document) : 0;
}

void CFVStatFittings::RebuildGrids(CStation& station)
{
    // OnUpdate calls this only after checking that there is a document.
    const CSiteFittingsTable table = BuildSiteFittingsTable(*GetDocument(), station, m_standardisationFactor);
    CGridSheetModel& parameters = m_parameters->GetSheet();
    CGridSheetModel& periods = m_returnPeriods->GetSheet();
    // Redraw stays off while both grids are rewritten and comes back on after the column widths
    // and visible rows are set.
    parameters.SetRedraw(false);
    periods.SetRedraw(false);

    // The parameters grid goes back to five blank rows; further rows come back as fittings are
    // written.
    parameters.SetRowCount(kMinParameterRows);
    parameters.ClearTexts(CGridRange{1, 1, kParameterColumns, kMinParameterRows});
    for (int row = 1; row <= kMinParameterRows; ++row)
        parameters.SetText(0, row, " ");

    // This also drops every fitting column, and WriteFittingLabel adds them back one at a time.
    SetReturnPeriodRowCount(table.returnPeriodCount);
    for (std::size_t i = 0; i < table.returnPeriodLabels.size(); ++i)
        periods.SetText(0, static_cast<int>(i) + 1, table.returnPeriodLabels[i]);

    int next = 1;
    // A run of non-user kMethodMOM rows of kDistributionP3 is written by AddSkewOptionRows, and
    // every other row takes one grid row. Table rows A, P3 moments 1, P3 moments 2, B fill grid
    // rows 1 to 4 and return-period columns 1 to 4.
    for (std::size_t index = 0; index < table.rows.size();)
    {
        const CSiteFittingRow& fitting = table.rows[index];
        if (!fitting.user && fitting.distribution == kDistributionP3 && fitting.method == kMethodMOM)
            next = AddSkewOptionRows(table.rows, index, next);
        else
        {
            next = AddFittingRow(fitting, next);
            ++index;
        }
    }
    for (int column = 1; column <= kParameterColumns; ++column)
        FitGridColumnToTexts(*m_parameters, column, kMinColumnWidth);
    // Visible rows cover every counted fitting, with at least five.
    parameters.SetVisibleRows(std::max(kMinParameterRows, CountSelectedFittings()));

    parameters.SetRedraw(true);
    periods.SetRedraw(true);

    // The column header has its height only now that the grid has columns:
    // measured again, so that every return period stays in sight.
    const int height = m_returnPeriods->height();
    m_returnPeriods->setFixedHeight(m_returnPeriods->sizeHint().height() +
                                    m_returnPeriods->horizontalScrollBar()->sizeHint().height());
    if (m_returnPeriods->height() != height)
    {
        // The boxes around the grid take the new height before the frame
        // is measured.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        GrowFrameToForm();
    }
}

int CFVStatFittings::AddFittingRow(const CSiteFittingRow& fitting, int r)
{
    WriteFittingLabel(fitting.label, r);
    WriteFittingResults(fitting, r);
    return r + 1;
}

// Takes the consecutive matching rows and moves the caller's index past them. The caller calls it
// only at a matching row, so the index moves at least once and the caller's loop ends.
int CFVStatFittings::AddSkewOptionRows(const std::vector<CSiteFittingRow>& rows, std::size_t& index, int r)
{
    while (index < rows.size() && !rows[index].user && rows[index].distribution == kDistributionP3 &&
           rows[index].method == kMethodMOM)
        r = AddFittingRow(rows[index++], r);
    return r;
}

void CFVStatFittings::WriteFittingLabel(const std::string& label, int r)
{
    // Row r of the parameters grid and column r of the return-periods grid are made before
    // writing. Below row 5, SetParameterRowCount does nothing, since those rows always exist.
    SetParameterRowCount(r);
    SetFittingColumnCount(r);
    m_parameters->GetSheet().SetText(0, r, label);
    m_returnPeriods->GetSheet().SetText(r, 0, label);
}

void CFVStatFittings::WriteFittingResults(const CSiteFittingRow& fitting, int r)
{
    CGridSheetModel& parameters = m_parameters->GetSheet();
    // parameters[column - 1] fills columns 1 to 5.
    for (int column = 1; column <= kParameterColumns; ++column)
        parameters.SetText(column, r, fitting.parameters[static_cast<std::size_t>(column - 1)]);
    // Once shown, "H" stays for the life of the view.
    if (fitting.hasFourthParameter)
        parameters.SetColumnHidden(kColumnH, false);
    CGridSheetModel& periods = m_returnPeriods->GetSheet();
    // Row i + 1 holds the quantile for return period i; quantiles beyond the grid's rows are
    // dropped.
    for (std::size_t i = 0; i < fitting.quantiles.size() && static_cast<int>(i) < periods.GetRowCount(); ++i)
        periods.SetText(r, static_cast<int>(i) + 1, fitting.quantiles[i]);
    FitGridColumnToTexts(*m_returnPeriods, r, kMinColumnWidth);
}

void CFVStatFittings::SetParameterRowCount(int n)
{
    // The grid only grows, never below five rows. Row alignments for rows 1 to n are set again on
    // each call: labels left, numbers right.
    if (n < kMinParameterRows)
        return;
    CGridSheetModel& parameters = m_parameters->GetSheet();
    if (parameters.GetRowCount() < n)
        parameters.SetRowCount(n);
    parameters.SetAlignment(CGridRange{0, 1, 0, n}, EGridAlign::Left);
    parameters.SetAlignment(CGridRange{1, 1, kParameterColumns, n}, EGridAlign::Right);
}

void CFVStatFittings::SetFittingColumnCount(int n)
{
    CGridSheetModel& periods = m_returnPeriods->GetSheet();
    // The column count is set to n exactly, so columns grow one at a time as rows are written, and
    // number cells in every row align right.
    periods.SetColumnCount(n);
    if (n > 0)
        periods.SetAlignment(CGridRange{1, 1, n, periods.GetRowCount()}, EGridAlign::Right);
}

void CFVStatFittings::SetReturnPeriodRowCount(int n)
{
    // Eight rows at least: 5 return periods give 8 rows, and 12 give 12.
    n = std::max(n, kInitialReturnPeriodRows);
    CGridSheetModel& periods = m_returnPeriods->GetSheet();
    // Fitting columns are cleared, so this runs before the fittings are written.
    periods.SetColumnCount(0);
    periods.SetRowCount(n);
    for (int row = 1; row <= n; ++row)
        periods.SetText(0, row, " ");
    periods.SetAlignment(CGridRange{0, 0, 0, n}, EGridAlign::Left);
    // Heights and the frame change only when the visible row count changes, so a refresh with the
    // same number of periods leaves the layout alone.
    if (periods.GetVisibleRows() != n)
    {
        periods.SetVisibleRows(n);
        ApplyGridHeights();
        GrowFrameToForm();
    }
}
