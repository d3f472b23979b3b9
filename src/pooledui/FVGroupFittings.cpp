/*
 * Builds the pooled fittings forms of the active pooling group: a grid of return periods with one
 * column per chosen distribution. The grid shows growth factors in the growth-curve form and flows
 * in the flood-frequency form. The shared base rebuilds that grid from BuildPooledFittingsTable
 * whenever a hint in kHintMask arrives with a pooling group, refitting the grid's height and
 * growing the frame to fit. The growth-curve form also shows the standardisation, the group's
 * L-moments and a grid of fitted parameters: it clears that grid, lets the base refresh, and fills
 * one parameter row per distribution column in its FillColumn. The flood-frequency form adds a
 * button that opens the flood statistics calculator.
 */
#include "pooledui/FVGroupFittings.h"

#include "controls/FrmTarnelBase.h"
#include "controls/SpreadGrid.h"
#include "pooledui/DlgGroupFloodStatCalc.h"
#include "pooledui/PooledViewSlots.h"
#include "pooling/PoolingGroup.h"
#include "project/DocTarnelQOV.h"
#include "project/PooledFittingsTable.h"
#include "siteui/SiteViewParts.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace
{

// Captions of the parameter grid's columns, from column 1 on, in order.
constexpr const char* kFittingsParameterHeaders[] = {"Location", "Scale", "Shape", "H", "Bound"};
// The smallest width that FitGridColumnToTexts may give a value column.
constexpr double kFittingsMinColumnWidth = 6.0;
// Minimum form width, in pixels, for both forms.
constexpr int kFittingsFormWidth = 620;

CSpreadGrid* MakeFittingsGrid(const char* id)
{
    auto* grid = new CSpreadGrid;
    grid->setObjectName(QString::fromLatin1(id));
    grid->SetReadOnly(true);
    return grid;
}

QLabel* MakeFittingsLabel(const QString& text, const char* id)
{
    auto* label = new QLabel(text);
    label->setObjectName(QString::fromLatin1(id));
    return label;
}

// Fixed height for the grid's shown rows and its horizontal scroll bar.
void FixFittingsGridHeight(CSpreadGrid& grid)
{
    // The horizontal scroll bar's height is added so the bar does not cover the last shown row.
    grid.setFixedHeight(grid.sizeHint().height() + grid.horizontalScrollBar()->sizeHint().height());
}

}  // namespace

// --- CFVGroupFittingsBase

CFVGroupFittingsBase::CFVGroupFittingsBase(unsigned templateId, bool floodFrequencyCurve, QWidget* parent)
    : CFVSpreadSheet(templateId, parent), m_floodFrequencyCurve(floodFrequencyCurve)
{
    // The grid is made in the base constructor so that MakeReturnPeriodBox, called from each
    // form's BuildForm, finds it.
    m_returnPeriods = MakeFittingsGrid("1244");
    m_returnPeriods->GetSheet().SetVisibleRows(kMinReturnPeriodRows);
    // The grid starts with the minimum row count and no distribution columns.
    SetupReturnPeriodGrid(kMinReturnPeriodRows);
}

CFVGroupFittingsBase::~CFVGroupFittingsBase()
{
    // m_slotGetter is set only by a Register call that found a document, so a view that never
    // registered leaves the slots alone.
    if (CDocTarnelQOV* document = GetDocument(); document && m_slotGetter)
        LeavePooledViewSlot(*document, this, m_slotGetter, m_slotSetter, true);
}

// Stores this view in the document through the setter member pointer, then keeps both pointers for
// the destructor. Without a document, nothing is registered.
void CFVGroupFittingsBase::Register(SlotGetter get, SlotSetter set)
{
    CDocTarnelQOV* document = GetDocument();
    if (!document)
        return;
    (document->*set)(this);
    m_slotGetter = get;
    m_slotSetter = set;
}

QWidget* CFVGroupFittingsBase::MakeReturnPeriodBox()
{
    auto* box = new QGroupBox(QStringLiteral("Return periods"));
    box->setObjectName(QStringLiteral("1175"));
    auto* layout = new QVBoxLayout(box);
    // The height is fixed before the box's layout measures the grid.
    FixFittingsGridHeight(*m_returnPeriods);
    layout->addWidget(m_returnPeriods);
    return box;
}

void CFVGroupFittingsBase::OnFrameCreated()
{
    // The height is refitted, the layout activated and the form resized to its size hint before
    // the base handles the new frame, so the frame starts from the form's full size.
    FixFittingsGridHeight(*m_returnPeriods);
    if (QLayout* layout = GetForm()->layout())
        layout->activate();
    GetForm()->adjustSize();
    CFVSpreadSheet::OnFrameCreated();
}

void CFVGroupFittingsBase::SetupReturnPeriodGrid(int n)
{
    // Never fewer than the minimum: a table with no return periods still gets kMinReturnPeriodRows
    // blank rows.
    n = std::max(n, kMinReturnPeriodRows);
    CGridSheetModel& sheet = m_returnPeriods->GetSheet();
    // Zero value columns leaves only column 0, the label column; distribution columns come back
    // through AddDistributionColumn.
    sheet.SetColumnCount(0);
    sheet.SetRowCount(n);
    // Row 0 is the header and rows 1 to n hold the periods, so the loop runs to n inclusive and
    // blanks every label cell.
    for (int row = 0; row <= n; ++row)
        sheet.SetText(0, row, " ");
    sheet.SetAlignment(CGridRange{0, 0, 0, n}, EGridAlign::Right);
    // Every return period shows without scrolling.
    if (sheet.GetVisibleRows() != n)
    {
        sheet.SetVisibleRows(n);
        FixFittingsGridHeight(*m_returnPeriods);
        GrowFrameToForm();
    }
}

void CFVGroupFittingsBase::AddDistributionColumn(int c)
{
    CGridSheetModel& sheet = m_returnPeriods->GetSheet();
    // The column count is set to c, not increased by one; called in table order 1, 2, 3, the grid
    // gains one column per call.
    sheet.SetColumnCount(c);
    // Right-aligns the value cells, from row 1 to the last row, of every column so far.
    sheet.SetAlignment(CGridRange{1, 1, c, sheet.GetRowCount()}, EGridAlign::Right);
}

void CFVGroupFittingsBase::FillColumn(const CPooledFittingColumn& column)
{
    CGridSheetModel& sheet = m_returnPeriods->GetSheet();
    // The heading goes in row 0 and cell i in row i + 1, level with the labels in column 0.
    sheet.SetText(column.number, 0, column.heading);
    for (std::size_t i = 0; i < column.cells.size(); ++i)
        sheet.SetText(column.number, static_cast<int>(i) + 1, column.cells[i]);
    FitGridColumnToTexts(*m_returnPeriods, column.number, kFittingsMinColumnWidth);
}

void CFVGroupFittingsBase::OnUpdate(CIDocView* sender, unsigned hint, CObject* object)
{
    if (IgnoresHint(hint, object))
        return;
    CFVSpreadSheet::OnUpdate(sender, hint, object);
    // Hints outside kHintMask, or hints without a pooling group or a document, stop here after the
    // base has handled them.
    if (!(hint & kHintMask) || !dynamic_cast<CPoolingGroup*>(object) || !GetDocument())
        return;
    ShowGroupOfHint(object);
    RefreshReturnPeriodGrid();
}

void CFVGroupFittingsBase::RefreshReturnPeriodGrid()
{
    CDocTarnelQOV& document = *GetDocument();
    const CPooledWaitCursor wait;
    // The table supplies the return-period labels and, for each distribution column, its number,
    // heading and cells.
    const CPooledFittingsTable table = BuildPooledFittingsTable(document, GetShownGroup(), m_floodFrequencyCurve);
    CGridSheetModel& sheet = m_returnPeriods->GetSheet();
    // Redraw stays off while rows and columns change, so the grid paints once at the end.
    sheet.SetRedraw(false);
    SetupReturnPeriodGrid(static_cast<int>(table.returnPeriodLabels.size()));
    for (std::size_t i = 0; i < table.returnPeriodLabels.size(); ++i)
        sheet.SetText(0, static_cast<int>(i) + 1, table.returnPeriodLabels[i]);
    for (const CPooledFittingColumn& column : table.columns)
    {
        AddDistributionColumn(column.number);
        // Every column is created, but a column without a heading keeps empty cells.
        if (!column.heading.empty())
            FillColumn(column);
    }
    // Column 0, which holds the return-period labels, gets a smaller minimum width of 4.
    FitGridColumnToTexts(*m_returnPeriods, 0, 4.0);
    sheet.SetRedraw(true);
    // The column header has its height only now that the grid has columns:
    // measured again, so that every return period stays in sight.
    const int height = m_returnPeriods->height();
    // The height is compared before and after refitting, and only a change grows the frame.
    FixFittingsGridHeight(*m_returnPeriods);
    if (m_returnPeriods->height() != height)
    {
        // The boxes around the grid take the new height before the frame
        // is measured.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        GrowFrameToForm();
    }
}

// --- CFVGroupFittings

CFVGroupFittings::CFVGroupFittings(QWidget* parent) : CFVGroupFittingsBase(kFormId, false, parent)
{
    BuildForm();
}

void CFVGroupFittings::BuildForm()
{
    auto* layout = new QVBoxLayout(GetForm());

    auto* top = new QHBoxLayout;
    auto* standardisation = new QGroupBox(QStringLiteral("Standardisation details"));
    standardisation->setObjectName(QStringLiteral("1171"));
    auto* standardisationLayout = new QVBoxLayout(standardisation);
    m_standardisation = MakeFittingsLabel(QStringLiteral("Standardised by :"), "1235");
    standardisationLayout->addWidget(m_standardisation);
    standardisationLayout->addStretch(1);
    top->addWidget(standardisation);

    auto* moments = new QGroupBox(QStringLiteral("Growth Curve L-moments"));
    auto* momentsLayout = new QGridLayout(moments);
    // Puts a caption at (row, column) and a right-aligned value label at (row, column + 1), hands
    // the value label back through the reference, and returns the caption so the caller can hide
    // it.
    const auto addMoment = [momentsLayout](const char* caption, const char* captionId, const char* valueId, int row,
                                           int column, QLabel*& value) {
        QLabel* label = MakeFittingsLabel(QString::fromLatin1(caption), captionId);
        momentsLayout->addWidget(label, row, column);
        value = MakeFittingsLabel(QString(), valueId);
        value->setMinimumWidth(value->fontMetrics().horizontalAdvance(QStringLiteral("-0.0000")));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        momentsLayout->addWidget(value, row, column + 1);
        return label;
    };
    addMoment("L-CV", "1144", "1236", 0, 0, m_lcv);
    addMoment("L-skewness", "1172", "1237", 1, 0, m_lskew);
    // The GL NFY captions are kept so OnUpdate can hide them together with their values.
    m_lcvNonFloodYearsCaption = addMoment("L-CV GL NFY", "1145", "1238", 0, 2, m_lcvNonFloodYears);
    m_lskewNonFloodYearsCaption = addMoment("L-skewness GL NFY", "1173", "1239", 1, 2, m_lskewNonFloodYears);
    momentsLayout->setColumnMinimumWidth(2, 0);
    momentsLayout->setHorizontalSpacing(16);
    top->addWidget(moments, 1);
    layout->addLayout(top);

    auto* fitted = new QGroupBox(QStringLiteral("Fitted parameters"));
    fitted->setObjectName(QStringLiteral("1174"));
    auto* fittedLayout = new QVBoxLayout(fitted);
    m_parameters = MakeFittingsGrid("1241");
    CGridSheetModel& parameters = m_parameters->GetSheet();
    // Column 0 holds the distribution labels; columns 1 to kParameterColumns take their headings
    // from kFittingsParameterHeaders.
    parameters.SetColumnCount(kParameterColumns);
    parameters.SetRowCount(kMinParameterRows);
    for (int column = 1; column <= kParameterColumns; ++column)
        parameters.SetText(column, 0, kFittingsParameterHeaders[column - 1]);
    parameters.SetVisibleRows(kMinParameterRows);
    // The grid takes the width of its columns and the height of its rows;
    // room the window has beyond them stays below the form.
    m_parameters->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    fitted->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    fittedLayout->addWidget(m_parameters);
    layout->addWidget(fitted, 0, Qt::AlignLeft);

    layout->addWidget(MakeReturnPeriodBox());
    layout->addStretch(1);
    GetForm()->setMinimumWidth(kFittingsFormWidth);
}

void CFVGroupFittings::OnFrameCreated()
{
    // At least five parameter rows in sight; more scroll.
    m_parameters->GetSheet().SetVisibleRows(kMinParameterRows);
    FixFittingsGridHeight(*m_parameters);
    CFVGroupFittingsBase::OnFrameCreated();
}

void CFVGroupFittings::OnInitialUpdate()
{
    CFVGroupFittingsBase::OnInitialUpdate();
    // The view registers after the base's initial update, in the growth-curve fittings slot.
    Register(&CDocTarnelQOV::GetGroupFittingsView, &CDocTarnelQOV::SetGroupFittingsView);
}

void CFVGroupFittings::OnUpdate(CIDocView* sender, unsigned hint, CObject* object)
{
    if (IgnoresHint(hint, object))
        return;
    auto* group = dynamic_cast<CPoolingGroup*>(object);
    CDocTarnelQOV* document = GetDocument();
    // Other hints, or a missing group or document, go straight to the base and leave the parameter
    // grid untouched.
    if (!(hint & kHintMask) || !group || !document)
    {
        CFVGroupFittingsBase::OnUpdate(sender, hint, object);
        return;
    }
    CGridSheetModel& parameters = m_parameters->GetSheet();
    parameters.SetRedraw(false);

    // The labels and window title change only when ShowGroupOfHint returns a group; the parameter
    // grid is reset either way.
    if (CPoolingGroup* shown = ShowGroupOfHint(group))
    {
        const CPooledGrowthCurveReadout readout = MakePooledGrowthCurveReadout(*document, *shown);
        m_standardisation->setText(QString::fromStdString(readout.standardisation));
        if (CFrmTarnelBase* frame = GetParentFrame())
            frame->setWindowTitle(QString::fromStdString(MakePooledFittingsTitle(*document, *shown, false)));
        m_lcv->setText(QString::fromStdString(readout.lcv));
        m_lskew->setText(QString::fromStdString(readout.lskew));
        m_lcvNonFloodYears->setText(QString::fromStdString(readout.lcvNonFloodYears));
        m_lskewNonFloodYears->setText(QString::fromStdString(readout.lskewNonFloodYears));
        // The non-flood-year captions and values are shown or hidden together.
        for (QLabel* label : {m_lcvNonFloodYears, m_lskewNonFloodYears, m_lcvNonFloodYearsCaption,
                              m_lskewNonFloodYearsCaption})
            label->setVisible(readout.nonFloodYearsShown);
    }

    // The grid goes back to the minimum rows, with empty values and blank labels.
    // m_filledParameterRows is zeroed so that the base update below can record which rows
    // FillColumn fills.
    parameters.SetRowCount(kMinParameterRows);
    parameters.ClearTexts(CGridRange{1, 1, kParameterColumns, kMinParameterRows});
    for (int row = 1; row <= kMinParameterRows; ++row)
        parameters.SetText(0, row, " ");
    m_filledParameterRows = 0;

    // Refreshes the return-period grid, and FillColumn fills the parameter rows during that
    // refresh.
    CFVGroupFittingsBase::OnUpdate(sender, hint, object);

    const int n = m_filledParameterRows;
    if (n > 0)
    {
        // Alignment is set only for the filled rows: labels left, values right.
        parameters.SetAlignment(CGridRange{0, 1, 0, n}, EGridAlign::Left);
        parameters.SetAlignment(CGridRange{1, 1, kParameterColumns, n}, EGridAlign::Right);
    }
    for (int column = 0; column <= kParameterColumns; ++column)
        FitGridColumnToTexts(*m_parameters, column, kFittingsMinColumnWidth);
    // The shown rows follow the filled rows but never drop below the minimum. For example, with a
    // minimum of five, three filled rows show five rows and seven filled rows show seven.
    parameters.SetVisibleRows(std::max(n, kMinParameterRows));
    parameters.SetRedraw(true);
}

void CFVGroupFittings::FillColumn(const CPooledFittingColumn& column)
{
    CFVGroupFittingsBase::FillColumn(column);
    CGridSheetModel& parameters = m_parameters->GetSheet();
    // A distribution's column number in the return-period grid is also its row in the parameter
    // grid. For example, column 3 fills parameter row 3 and grows the grid to at least 3 rows.
    const int r = column.number;
    if (parameters.GetRowCount() < r)
        parameters.SetRowCount(r);
    parameters.SetText(0, r, column.parameters.label);
    for (int c = 1; c <= kParameterColumns; ++c)
        parameters.SetText(c, r, column.parameters.cells[static_cast<std::size_t>(c - 1)]);
    // The highest filled row is kept so that OnUpdate knows how many rows to align and show.
    m_filledParameterRows = std::max(m_filledParameterRows, r);
}

// --- CFVGroupFFCFittings

CFVGroupFFCFittings::CFVGroupFFCFittings(QWidget* parent) : CFVGroupFittingsBase(kFormId, true, parent)
{
    BuildForm();
}

void CFVGroupFFCFittings::BuildForm()
{
    auto* layout = new QVBoxLayout(GetForm());
    auto* row = new QHBoxLayout;
    auto* calculator = new QPushButton(QStringLiteral("Flood Statistics Calculator"));
    calculator->setObjectName(QStringLiteral("1616"));
    row->addWidget(calculator);
    row->addStretch(1);
    layout->addLayout(row);
    layout->addWidget(MakeReturnPeriodBox());
    layout->addStretch(1);
    GetForm()->setMinimumWidth(kFittingsFormWidth);
    connect(calculator, &QPushButton::clicked, this, &CFVGroupFFCFittings::OnCalculator);
}

void CFVGroupFFCFittings::OnInitialUpdate()
{
    CFVGroupFittingsBase::OnInitialUpdate();
    Register(&CDocTarnelQOV::GetGroupFFCFittingsView, &CDocTarnelQOV::SetGroupFFCFittingsView);
}

void CFVGroupFFCFittings::OnUpdate(CIDocView* sender, unsigned hint, CObject* object)
{
    if (IgnoresHint(hint, object))
        return;
    // The base runs first, so the grid and the shown group are current before the title is built.
    CFVGroupFittingsBase::OnUpdate(sender, hint, object);
    auto* group = dynamic_cast<CPoolingGroup*>(object);
    CDocTarnelQOV* document = GetDocument();
    // The title needs a shown group; without one, it keeps its old text.
    if (!(hint & kHintMask) || !group || !document || !GetShownGroup())
        return;
    if (CFrmTarnelBase* frame = GetParentFrame())
        frame->setWindowTitle(
            QString::fromStdString(MakePooledFittingsTitle(*document, *GetShownGroup(), true)));
}

void CFVGroupFFCFittings::OnCalculator()
{
    // The dialog's owner is this view's window, or the MDI area's window when the frame sits in
    // one.
    QWidget* owner = window();
    if (CFrmTarnelBase* frame = GetParentFrame(); frame && frame->mdiArea())
        owner = frame->mdiArea()->window();
    // The dialog lives on the stack; RunModal returns when it closes.
    CDlgGroupFloodStatCalc dialog(owner);
    dialog.RunModal();
}
