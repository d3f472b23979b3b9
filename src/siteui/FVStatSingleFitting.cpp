/*
 * Builds the single-fitting form and keeps it in step with the document's current station.
 * Choosing an entry cascades from distribution to method to skew: each handler refills the next
 * list under a QSignalBlocker, calls the next handler directly, and asks for results through
 * FillResults. CChangeScope counts how deeply these changes nest, so the results are computed
 * once, when the outermost change ends, not once per list. ComputeResults turns
 * CalcSingleFittingResults into the parameter displays, the bound's layout row, the table rows and
 * the two buttons' enabled state. The view registers with the document in OnInitialUpdate and
 * leaves that slot in its destructor only if it registered.
 */
#include "siteui/FVStatSingleFitting.h"

#include "controls/FrmTarnelBase.h"
#include "controls/SpreadGrid.h"
#include "controls/SymbolButton.h"
#include "controls/UiHooks.h"
#include "controls/WindowHelpers.h"
#include "project/DlgSelectFittings.h"
#include "project/DocTarnelQOV.h"
#include "project/SingleFittingTable.h"
#include "project/SiteFittingsTable.h"
#include "project/ViewHints.h"
#include "series/AnnualMaxima.h"
#include "series/FittingCodes.h"
#include "siteui/DlgCalculateRP.h"
#include "siteui/SiteViewParts.h"
#include "stations/IMessageService.h"
#include "stations/Station.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <utility>

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace
{

// Shown instead of opening the calculator while the station's growth curve has any standardisation
// mode other than kNotStandardised.
constexpr const char* kCalculatorDisabled =
    "The calculator has been disabled whilst standardisation is applied to the growth curve.\n\nTo remove the "
    "standardisation and use the flood statistics calculator, go to 'single site' > 'standardise'";
constexpr const char* kCalculatorDisabledCaption = "Flood statistics calculator disabled";
// Header texts for table columns 1 to 3; OnInitialUpdate writes them into row 0, and result rows
// start at row 1.
constexpr const char* kTableHeaders[] = {"Return Period", "Magnitude", "Confidence Intervals"};
// The smallest widths of the table's columns, in characters.
constexpr std::array<double, 3> kTableWidths = {9.75, 10.62, 10.75};
// Object names of the four parameter displays, in the order of m_displays and of the layout rows 0
// to 3.
constexpr std::array<const char*, 4> kDisplayIds = {"1173", "1174", "1175", "1176"};
// Object names given to the labels in rows 0 to 3 of the station details box, one per read-only
// field.
constexpr std::array<int, 4> kDetailLabelIds = {1158, 1159, 1160, 1161};
// Marks a parameter the distribution does not use. ComputeResults hides that parameter's display
// and skips SetKind for it.
constexpr int kNoKind = -1;
// Symbol kinds of parameters 1 to 4 per distribution code 0 to 6.
constexpr std::array<std::array<int, 4>, 7> kDisplayKinds = {{
    {7, 0, 6, kNoKind},
    {5, 0, kNoKind, kNoKind},
    {5, 0, 6, kNoKind},
    {8, 0, 6, kNoKind},
    {7, 1, 2, kNoKind},
    {7, 4, 6, kNoKind},
    {8, 0, 6, 9},
}};
// The method list's order and the set bits that offer each entry.
struct MethodEntry
{
    // The fitting method stored as the list entry's data and returned by GetMethod.
    int method;
    // Bits of the distribution's selected fitting option; the method is listed only when at least
    // one of them is set.
    int setBits;
};
// Order of this array is the order of the method list; entries whose bits are absent are left out
// without gaps.
constexpr std::array<MethodEntry, 4> kMethodEntries = {{
    {kMethodMOM, CDlgSelectFittings::kSetSkewOptions},
    {kMethodMLE, CDlgSelectFittings::kSetMaximumLikelihood},
    {kMethodLMOM, CDlgSelectFittings::kSetLMoments},
    {kMethodLMED, CDlgSelectFittings::kSetLMedian},
}};
// Distribution codes 0 up to this one are offered, each only if the document has a nonzero
// selected fitting option for it.
constexpr int kLastListedCode = kDistributionGLNFY;
// Layout rows of the parameter box.
constexpr int kFourthDisplayRow = 3;
// Row below the four displays. The bound sits here while the fourth display is in use, and row 3
// otherwise.
constexpr int kBoundInitialRow = 4;

// Adds a label in column 0 and a combo box in column 1 of the row; the layout takes ownership of
// both widgets.
QComboBox* AddList(QGridLayout& layout, int row, const char* label, const char* id)
{
    auto* list = new QComboBox;
    list->setObjectName(QString::fromLatin1(id));
    list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    layout.addWidget(new QLabel(QString::fromLatin1(label)), row, 0);
    layout.addWidget(list, row, 1);
    return list;
}

// Returns the fallback when nothing is selected (index -1, as with an empty list), else the
// entry's integer data. The getters rely on this: the distribution falls back to -1, the method to
// 0 and the skew to kSkewCorrectionNone.
int CurrentData(const QComboBox& list, int none)
{
    return list.currentIndex() < 0 ? none : list.currentData().toInt();
}

// Selects the entry with the data, else the first.
void SelectFittingData(QComboBox& list, int data)
{
    // Keeps a remembered choice across a refill if it is still listed. For example, a remembered
    // -1 from an empty list matches nothing, so the first entry is chosen; an empty list gets -1.
    const int index = list.findData(data);
    list.setCurrentIndex(index >= 0 ? index : (list.count() > 0 ? 0 : -1));
}

}  // namespace

CFVStatSingleFitting::CFVStatSingleFitting(QWidget* parent) : CFVSpreadSheet(kFormId, parent)
{
    BuildForm();
}

CFVStatSingleFitting::~CFVStatSingleFitting()
{
    // Leaving the slot only when registered avoids clearing a slot this view never took, for
    // example when no document existed at OnInitialUpdate.
    if (CDocTarnelQOV* document = GetDocument(); document && m_registered)
        LeaveDocumentSlot(*document, this, &CDocTarnelQOV::GetStatSingleFittingView,
                          &CDocTarnelQOV::SetStatSingleFittingView);
}

void CFVStatSingleFitting::BuildForm()
{
    QWidget* form = GetForm();
    auto* layout = new QVBoxLayout(form);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);

    auto* top = new QHBoxLayout;
    auto* lists = new QGroupBox(QStringLiteral("Distribution"));
    auto* listLayout = new QGridLayout(lists);
    m_distributions = AddList(*listLayout, 0, "Distribution", "1102");
    m_methods = AddList(*listLayout, 1, "Method", "1103");
    m_skews = AddList(*listLayout, 2, "Skew", "1308");
    listLayout->setColumnStretch(1, 1);
    listLayout->setRowStretch(3, 1);
    top->addWidget(lists, 1);

    auto* details = new QGroupBox(QStringLiteral("Station details"));
    details->setObjectName(QStringLiteral("1157"));
    auto* detailsLayout = new QGridLayout(details);
    // Rows 0 to 3 here match kDetailLabelIds; the renaming loop below needs a widget in column 0
    // of each row, since itemAtPosition returns null for an empty cell.
    m_number = AddReadOnlyField(*detailsLayout, 0, "Number", "1092");
    m_name = AddReadOnlyField(*detailsLayout, 1, "Name", "1093");
    m_location = AddReadOnlyField(*detailsLayout, 2, "Location", "1094");
    m_years = AddReadOnlyField(*detailsLayout, 3, "Years", "1095");
    // The labels are printed with their fields.
    for (std::size_t row = 0; row < kDetailLabelIds.size(); ++row)
        detailsLayout->itemAtPosition(static_cast<int>(row), 0)->widget()->setObjectName(
            QString::number(kDetailLabelIds[row]));
    // Room for the largest (generated) station number.
    m_number->setMinimumWidth(m_number->fontMetrics().horizontalAdvance(QStringLiteral(" 4294967295 ")) + 8);
    // Both group boxes get stretch 1, so they share the top row's width equally.
    top->addWidget(details, 1);
    layout->addLayout(top);

    auto* middle = new QHBoxLayout;
    auto* parameters = new QGroupBox(QStringLiteral("Fitted parameters"));
    parameters->setObjectName(QStringLiteral("1162"));
    // Kept as a member because PlaceBoundText and GetBoundRow move and look up the bound text in
    // this grid.
    m_parameterLayout = new QGridLayout(parameters);
    for (std::size_t i = 0; i < m_displays.size(); ++i)
    {
        m_displays[i] = new CSymbolButton;
        m_displays[i]->setObjectName(QString::fromLatin1(kDisplayIds[i]));
        m_displays[i]->SetDecimals(3);
        m_parameterLayout->addWidget(m_displays[i], static_cast<int>(i), 0);
    }
    m_bound = new QLabel(QStringLiteral("No bound"));
    m_bound->setObjectName(QStringLiteral("1096"));
    // The stretch in the row after the bound keeps the displays packed at the top when displays
    // are hidden.
    m_parameterLayout->addWidget(m_bound, kBoundInitialRow, 0);
    m_parameterLayout->setRowStretch(kBoundInitialRow + 1, 1);
    middle->addWidget(parameters, 1);

    auto* right = new QVBoxLayout;
    auto* standardisation = new QGroupBox(QStringLiteral("Standardisation details"));
    auto* standardisationLayout = new QVBoxLayout(standardisation);
    m_standardisation = new QLineEdit;
    m_standardisation->setObjectName(QStringLiteral("1100"));
    m_standardisation->setReadOnly(true);
    m_standardisation->setAlignment(Qt::AlignCenter);
    standardisationLayout->addWidget(m_standardisation);
    right->addWidget(standardisation);
    m_confidence = new QPushButton(QStringLiteral("Calculate &Confidence Intervals ..."));
    m_confidence->setObjectName(QStringLiteral("1307"));
    m_calculator = new QPushButton(QStringLiteral("Flood Statistics Calculator"));
    m_calculator->setObjectName(QStringLiteral("1309"));
    right->addWidget(m_confidence);
    right->addWidget(m_calculator);
    right->addStretch(1);
    middle->addLayout(right, 1);
    layout->addLayout(middle);

    m_table = new CSpreadGrid;
    m_table->setObjectName(QStringLiteral("1091"));
    m_table->SetReadOnly(true);
    // The texts carry their own padding; right-aligned, the blanks give way.
    m_table->setTextElideMode(Qt::ElideNone);
    CGridSheetModel& table = m_table->GetSheet();
    table.SetRowLabelsShown(false);
    // Three data columns and nine rows: header row 0 plus room for kTableVisibleRows result rows
    // before SetTableRowCount resizes to the results.
    table.SetColumnCount(3);
    table.SetRowCount(9);
    for (int column = 1; column <= 3; ++column)
        table.SetColumnWidth(column, kTableWidths[static_cast<std::size_t>(column - 1)]);
    layout->addWidget(m_table, 1);
    layout->addWidget(new QLabel(QStringLiteral("* Target return period > record length")));

    // These handlers also run when the user picks an entry. Refills inside the code block these
    // signals and call the handler themselves.
    connect(m_distributions, &QComboBox::currentIndexChanged, this, [this] { OnDistributionChanged(); });
    connect(m_methods, &QComboBox::currentIndexChanged, this, [this] { OnMethodChanged(); });
    connect(m_skews, &QComboBox::currentIndexChanged, this, [this] { OnSkewChanged(); });
    connect(m_confidence, &QPushButton::clicked, this, [this] { OnCalculateConfidenceIntervals(); });
    connect(m_calculator, &QPushButton::clicked, this, [this] { OnFloodStatisticsCalculator(); });
    // Stays disabled until OnMethodChanged finds Pearson Type III fitted by moments.
    m_skews->setEnabled(false);
}

void CFVStatSingleFitting::OnInitialUpdate()
{
    CFVSpreadSheet::OnInitialUpdate();
    CDocTarnelQOV* document = GetDocument();
    if (document)
    {
        // Registration happens here, not in the constructor, because the document is known only
        // once the view is attached; m_registered tells the destructor to leave the slot.
        document->SetStatSingleFittingView(this);
        m_registered = true;
    }
    CGridSheetModel& table = m_table->GetSheet();
    for (int column = 1; column <= 3; ++column)
        table.SetText(column, 0, kTableHeaders[column - 1]);
    // The minimum height is the header height plus eight default rows plus the frame on both
    // sides. For example, a 24 px header, 20 px rows and a 1 px frame give 24 + 160 + 2 = 186 px.
    table.SetVisibleRows(kTableVisibleRows);
    // The table keeps its result rows in view; the frame grows for them.
    m_table->setMinimumHeight(m_table->horizontalHeader()->sizeHint().height() +
                              kTableVisibleRows * m_table->verticalHeader()->defaultSectionSize() +
                              2 * m_table->frameWidth());
    // Fills the lists and, through the cascade, the first results, so the form is complete before
    // any update hint arrives.
    RebuildDistributionList();
}

void CFVStatSingleFitting::OnUpdate(CIDocView*, unsigned hint, CObject* object)
{
    // Opened first so that every FillResults below, including those reached through
    // RebuildDistributionList, merges into one computation when this method returns, after the
    // frame resize.
    const CChangeScope change(*this);
    auto* station = dynamic_cast<CStation*>(object);
    CDocTarnelQOV* document = GetDocument();
    // Only a station object is handled; any other update is ignored, though the scope still runs
    // any computation a nested call left pending.
    if (!station || !document)
        return;
    if (hint & (ViewHint::kStationSaved | ViewHint::kSingleFitting))
    {
        const std::string name(station->GetName());
        const std::string location(station->GetLocation());
        // The leading blank pads the text inside its field, as the " {}" formats do for the number
        // and years.
        SetFieldTextFitted(*m_name, QString::fromStdString(" " + name));
        SetFieldTextFitted(*m_location, QString::fromStdString(" " + location));
        // Unsigned: generated numbers of new sites lie above 2^31.
        m_number->setText(QString::fromStdString(fmt::format(" {}", station->GetNumber())));
        if (CFrmTarnelBase* frame = GetParentFrame())
        {
            frame->setWindowTitle(
                QString::fromStdString(fmt::format("Individual distribution fits - {} @ {}", name, location)));
        }
    }
    // Computed once because it decides both the refresh of the years and standardisation and the
    // FillResults after the lists are rebuilt.
    const bool refreshYears = (hint & (ViewHint::kAmData | ViewHint::kSiteStandardisation |
                                       ViewHint::kSingleFitting)) != 0;
    if (refreshYears)
    {
        const int years = station->GetAnnualMaxima()->GetValueCount(CBaseRecord::kCountAll,
                                                                    document->GetUseRejectedPeriods(), 0);
        m_years->setText(QString::fromStdString(fmt::format(" {}", years)));
        // The stored mode is what OnFloodStatisticsCalculator checks, so it is current only after
        // an update carrying one of these hints.
        const CSiteStandardisation standardisation = GetSiteStandardisation(*document, station);
        m_standardisationMode = standardisation.mode;
        SetFieldTextFitted(*m_standardisation, QString::fromStdString(standardisation.text));
    }
    if (hint & (ViewHint::kSiteFittingSelection | ViewHint::kSingleFitting))
        RebuildDistributionList();
    if (refreshYears)
        FillResults();
    // At least 450 x 450, and room for the whole form: its texts and the
    // table's result rows.
    if (hint & (ViewHint::kStationSaved | ViewHint::kSingleFitting))
    {
        if (CFrmTarnelBase* frame = GetParentFrame(); frame && frame->widget())
        {
            KeepFormMinimum();
            // Margins are the frame's size minus its widget's size. For example, a 500x480 frame
            // around a 480x440 widget gives 20x40; a form needing 430x420 then makes the frame
            // 450x460, as the 450 floor exceeds 430 + 20 = 450 only in neither direction.
            const QSize margins = frame->size() - frame->widget()->size();
            frame->resize(QSize(kFrameSize, kFrameSize)
                              .expandedTo(GetForm()->sizeHint().expandedTo(GetForm()->minimumSizeHint()) + margins));
        }
    }
}

void CFVStatSingleFitting::RebuildDistributionList()
{
    CDocTarnelQOV* document = GetDocument();
    if (!document)
        return;
    // Remembered before clearing so that a refill keeps the user's distribution when it is still
    // selected in the document.
    const int remembered = CurrentData(*m_distributions, -1);
    {
        // Blocking stops clear() and addItem() from calling OnDistributionChanged once per change;
        // it is called once, explicitly, after the list is complete.
        const QSignalBlocker blocker(m_distributions);
        m_distributions->clear();
        for (int code = 0; code <= kLastListedCode; ++code)
            if (document->GetSelectedFittingOption(code) != 0)
                m_distributions->addItem(QString::fromStdString(GetDistributionLongName(code)), code);
        SelectFittingData(*m_distributions, remembered);
    }
    OnDistributionChanged();
    // The lists take the width of their longest entries: the frame grows
    // when a refill makes them wider than it.
    KeepFormMinimum();
    GrowFrameToForm();
}

void CFVStatSingleFitting::KeepFormMinimum()
{
    // The form scrolls inside the frame: without a minimum of its own the
    // scroll area would squeeze its group boxes below their contents.
    QWidget* form = GetForm();
    if (QLayout* layout = form->layout())
        layout->activate();
    form->setMinimumSize(form->minimumSizeHint());
}

void CFVStatSingleFitting::OnDistributionChanged()
{
    // Nests inside any outer scope, so the FillResults calls here and in OnMethodChanged lead to a
    // single ComputeResults.
    const CChangeScope change(*this);
    CDocTarnelQOV* document = GetDocument();
    if (!document)
        return;
    // With no distribution listed, GetDistribution gives -1 and the method list is filled from
    // that code's option.
    const int methods = document->GetSelectedFittingOption(GetDistribution());
    const int remembered = CurrentData(*m_methods, -1);
    {
        const QSignalBlocker blocker(m_methods);
        m_methods->clear();
        for (const MethodEntry& entry : kMethodEntries)
            if (methods & entry.setBits)
                m_methods->addItem(QString::fromStdString(GetMethodLongName(entry.method)), entry.method);
        SelectFittingData(*m_methods, remembered);
    }
    OnMethodChanged();
    FillResults();
}

void CFVStatSingleFitting::OnMethodChanged()
{
    const CChangeScope change(*this);
    CDocTarnelQOV* document = GetDocument();
    if (!document)
        return;
    const int distribution = GetDistribution();
    // Only this pairing has skew corrections; for any other the skew list is emptied, so GetSkew
    // returns kSkewCorrectionNone.
    const bool skewed = distribution == kDistributionP3 && GetMethod() == kMethodMOM;
    {
        const QSignalBlocker blocker(m_skews);
        m_skews->clear();
        if (skewed)
        {
            const int methods = document->GetSelectedFittingOption(distribution);
            // Skew option k is offered when bit k-1 above kSetMoments is set: option 1 tests
            // kSetMoments itself, and option 2 tests kSetMoments << 1.
            for (int option = 1; option <= kSkewCorrectionCount; ++option)
                if (methods & (CDlgSelectFittings::kSetMoments << (option - 1)))
                    m_skews->addItem(QString::fromStdString(GetSkewCorrectionName(option)), option);
            m_skews->setCurrentIndex(m_skews->count() > 0 ? 0 : -1);
        }
    }
    m_skews->setEnabled(skewed);
    FillResults();
}

// Not scoped: it runs only from the skew list's signal, which OnMethodChanged blocks during its
// refill.
void CFVStatSingleFitting::OnSkewChanged()
{
    FillResults();
}

int CFVStatSingleFitting::GetDistribution() const
{
    return CurrentData(*m_distributions, -1);
}

int CFVStatSingleFitting::GetMethod() const
{
    return CurrentData(*m_methods, 0);
}

int CFVStatSingleFitting::GetSkew() const
{
    return CurrentData(*m_skews, kSkewCorrectionNone);
}

CFVStatSingleFitting::CChangeScope::CChangeScope(CFVStatSingleFitting& view) : m_view(view)
{
    ++m_view.m_changeDepth;
}

CFVStatSingleFitting::CChangeScope::~CChangeScope()
{
    // Only the outermost scope's exit computes. For example, OnDistributionChanged at depth 1
    // calls OnMethodChanged at depth 2; both FillResults calls only set the flag, and one
    // ComputeResults follows when the depth returns to 0.
    if (--m_view.m_changeDepth == 0 && m_view.m_resultsPending)
    {
        m_view.m_resultsPending = false;
        m_view.ComputeResults();
    }
}

void CFVStatSingleFitting::FillResults()
{
    // Deferring inside a change avoids computing with lists that are still being refilled.
    if (m_changeDepth > 0)
    {
        m_resultsPending = true;
        return;
    }
    ComputeResults();
}

void CFVStatSingleFitting::ComputeResults()
{
    // Counted before the station check, so an attempt without a station also counts.
    ++m_resultComputations;
    CDocTarnelQOV* document = GetDocument();
    CStation* station = document ? document->GetCurrentStation() : nullptr;
    // Without a station the displays and table keep their previous contents.
    if (!station)
        return;
    const int distribution = GetDistribution();
    const CSingleFittingResults results =
        CalcSingleFittingResults(*document, *station, distribution, GetMethod(), GetSkew());

    const bool fourthShown = distribution == kDistributionKAP3;
    const std::array<double, 4> values = {results.parameters.p1, results.parameters.p2, results.parameters.p3,
                                          results.parameters.p4};
    for (std::size_t i = 0; i < m_displays.size(); ++i)
    {
        // The kind comes from the distribution's row of kDisplayKinds only when there is a fit.
        // For distribution code 1 that row is {5, 0, none, none}: displays 1 and 2 show, and 3 and
        // 4 hide.
        const int kind = results.shown ? kDisplayKinds[static_cast<std::size_t>(distribution)][i] : kNoKind;
        CSymbolButton& display = *m_displays[i];
        // Without a fit the first three displays stay, cleared.
        display.setVisible(kind != kNoKind || (!results.shown && i < 3));
        // Without a fit SetKind is skipped, so the visible cleared displays keep their last
        // symbol.
        if (kind != kNoKind)
            display.SetKind(kind);
        display.SetValue(results.shown ? values[i] : 0.0);
    }
    m_bound->setText(QString::fromStdString(results.boundText));
    // Only Kappa 3 uses the fourth display; for every other distribution the bound moves up into
    // its row.
    PlaceBoundText(fourthShown);

    // The table's row count follows the return periods. Magnitudes or intervals longer than that
    // are cut off in SetColumnTexts, and shorter lists leave cleared cells.
    SetTableRowCount(static_cast<int>(results.returnPeriods.size()));
    SetColumnTexts(1, results.returnPeriods);
    SetColumnTexts(2, results.magnitudes);
    SetColumnTexts(3, results.intervals);
    for (int column = 1; column <= 3; ++column)
        FitGridColumnToTexts(*m_table, column, kTableWidths[static_cast<std::size_t>(column - 1)]);
    m_confidence->setEnabled(results.confidenceEnabled);
    m_calculator->setEnabled(results.calculatorEnabled);
}

void CFVStatSingleFitting::SetColumnTexts(int column, const std::vector<std::string>& texts)
{
    CGridSheetModel& table = m_table->GetSheet();
    table.SetRedraw(false);
    // Texts go to rows 1 and up because row 0 holds the headers; writing stops at the sheet's row
    // count.
    for (std::size_t i = 0; i < texts.size() && static_cast<int>(i) < table.GetRowCount(); ++i)
        table.SetText(column, static_cast<int>(i) + 1, texts[i]);
    table.SetRedraw(true);
}

void CFVStatSingleFitting::SetTableRowCount(int n)
{
    CGridSheetModel& table = m_table->GetSheet();
    table.SetRowCount(n);
    // With zero rows there is no range to format, so only the count is set.
    if (n <= 0)
        return;
    // Ranges are given as first column, first row, last column, last row: here columns 1 to 3 over
    // rows 1 to n. Clearing first keeps no texts from an earlier fit.
    table.ClearTexts(CGridRange{1, 1, 3, n});
    table.SetCellType(CGridRange{1, 1, 1, n}, CGridCellType::StaticText());
    table.SetLocked(CGridRange{1, 1, 1, n}, true);
    table.SetAlignment(CGridRange{1, 1, 2, n}, EGridAlign::Right);
    table.SetAlignment(CGridRange{3, 1, 3, n}, EGridAlign::Centre);
}

void CFVStatSingleFitting::PlaceBoundText(bool fourthShown)
{
    // Removing the bound before adding it again keeps it from standing in two cells of the grid.
    m_parameterLayout->removeWidget(m_bound);
    m_parameterLayout->addWidget(m_bound, fourthShown ? kBoundInitialRow : kFourthDisplayRow, 0);
}

int CFVStatSingleFitting::GetBoundRow() const
{
    int row = -1;
    int column = 0;
    int rowSpan = 0;
    int columnSpan = 0;
    const int index = m_parameterLayout->indexOf(m_bound);
    // Stays -1 when the bound is not in this layout, since getItemPosition runs only for a valid
    // index.
    if (index >= 0)
        m_parameterLayout->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
    return row;
}

void CFVStatSingleFitting::OnCalculateConfidenceIntervals()
{
    CDocTarnelQOV* document = GetDocument();
    if (!document)
        return;
    // After storing the fitting, this view's own OnUpdate sees kSiteFittingSelection and rebuilds
    // the lists, keeping the current entries when they remain selected.
    document->SetSiteCISettings(GetDistribution(), GetMethod(), GetSkew());
    document->UpdateAllViewsEx(nullptr, ViewHint::kSiteFittingSelection | ViewHint::kSiteFrequencyChart,
                               document->GetCurrentStation());
}

void CFVStatSingleFitting::OnFloodStatisticsCalculator()
{
    CDocTarnelQOV* document = GetDocument();
    if (!document)
        return;
    if (m_standardisationMode != CDocTarnelQOV::kNotStandardised)
    {
        // The document's message service is used when present; otherwise a plain message box shows
        // the same text and caption.
        if (CIMessageService* messages = document->GetMessageService())
            messages->ShowMessage(kCalculatorDisabled, kCalculatorDisabledCaption, CIMessageService::Icon::None,
                                  CIMessageService::Buttons::Ok, CIMessageService::Answer::Ok);
        else
            CUiHooks::MessageBox(this, QString::fromLatin1(kCalculatorDisabled),
                                 QString::fromLatin1(kCalculatorDisabledCaption), QMessageBox::NoIcon,
                                 QMessageBox::Ok);
        return;
    }
    CDlgCalculateRP dialog(this);
    // The dialog gets the fitting shown now, read from the three lists at the moment of the click.
    dialog.SetFitting(GetDistribution(), GetMethod(), GetSkew());
    dialog.SetDocument(document);
    CUiHooks::RunDialog(dialog);
}
