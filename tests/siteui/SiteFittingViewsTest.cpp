// The station fittings view, the single fitting view and the flood
// statistics calculator on the fixture station, opened as the main window
// opens them. Expected numbers are the independent ones of the core's
// fitting-table test (python3 and hand calculation).

#include "siteui/DlgCalculateRP.h"
#include "siteui/FVStatFittings.h"
#include "siteui/FVStatSingleFitting.h"
#include "siteui/SiteViews.h"

#include "SiteDialogTestSupport.h"
#include "SiteViewsHarness.h"
#include "controls/EditFloat.h"
#include "controls/SymbolButton.h"
#include "project/SingleFittingTable.h"
#include "project/ViewHints.h"
#include "series/FittingCodes.h"
#include "shell/DocTemplates.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace
{

using namespace siteui_test;

// Alias the dialog's fitting-set bits so tests can OR them into one selection; for example
// kSetLMOM | kSetLMED on G gives the two rows "G - LMOM" and "G - LMED" in the fittings grid.
constexpr int kSetLMOM = CDlgSelectFittings::kSetLMoments;
constexpr int kSetLMED = CDlgSelectFittings::kSetLMedian;
constexpr int kSetMOM = CDlgSelectFittings::kSetMoments;
constexpr int kSetMLE = CDlgSelectFittings::kSetMaximumLikelihood;
// In the return-period grid, fittings are columns and return periods are rows, with row 0 holding
// labels. These row indices are used with Cell(grid, column, row), and the same indices also
// address the single-fitting table.
constexpr int kRowT2 = 1;  // grid rows of the built-in return periods
constexpr int kRowT100 = 9;

// Records the hints the other views receive.
class CHintRecorder : public CIDocView
{
public:
    // Appends every hint and its object in arrival order, so a test can clear the list and then
    // check the first or last hint of one action.
    void OnUpdate(CIDocView*, unsigned hint, CObject* object) override { hints.push_back({hint, object}); }
    std::vector<std::pair<unsigned, CObject*>> hints;
};


// Overload for combo boxes beside the list-widget one in the support header: gives the entry texts
// in combo order, or an empty list for an empty combo.
QStringList Texts(const QComboBox& list)
{
    QStringList texts;
    for (int i = 0; i < list.count(); ++i)
        texts << list.itemText(i);
    return texts;
}

// If the text is absent, findText returns -1 and the combo is cleared. Qt emits change signals
// only when the index really changes, so choosing the current entry triggers nothing.
void Choose(QComboBox& list, const QString& text)
{
    list.setCurrentIndex(list.findText(text));
}

using SiteFittingViewsTest = SiteViewsHarness;

TEST_F(SiteFittingViewsTest, TemplateRowsGetTheirFactories)
{
    // Registration must come first; after it, each view class needs a template row under the base
    // frame with a non-empty factory, or the main window could not open it.
    RegisterSiteViews();
    for (const char* view : {"CFVStatFittings", "CFVStatSingleFitting"})
    {
        const CDocTemplate* row = FindDocTemplateRow(view, "CFrmTarnelBase");
        ASSERT_NE(row, nullptr) << view;
        EXPECT_TRUE(static_cast<bool>(row->factory)) << view;
    }
}

TEST_F(SiteFittingViewsTest, FittingsViewShowsTheFixtureTable)
{
    // Four named rows are expected from this selection: GL once, G with two methods, GEV once. A
    // fifth row is still present with a blank label.
    m_document.SetSelectedFittingOption(kDistributionGL, kSetLMOM);
    m_document.SetSelectedFittingOption(kDistributionG, kSetLMOM | kSetLMED);
    m_document.SetSelectedFittingOption(kDistributionGEV, kSetLMOM);
    auto* view = Open<CFVStatFittings>(ViewHint::kSiteFittings);
    EXPECT_EQ(m_document.GetStatFittingsView(), view);
    // Controls are found by numeric object names. The header texts carry a leading space, which
    // the expectations include.
    EXPECT_EQ(Child<QLineEdit>(*view, "1156").text(), " 27001");
    EXPECT_EQ(Child<QLineEdit>(*view, "1157").text(), " Fixture Brook @ Ashford Mill");
    EXPECT_EQ(Child<QLineEdit>(*view, "1161").text(), " 10");
    EXPECT_EQ(Child<QLineEdit>(*view, "1100").text(), "Not standardised.");
    EXPECT_EQ(view->GetParentFrame()->windowTitle(), "Station fittings - Fixture Brook @ Ashford Mill");

    const CSpreadGrid& parameters = view->GetParameterGrid();
    const CSpreadGrid& periods = view->GetReturnPeriodGrid();
    EXPECT_EQ(Cell(parameters, 0, 1), "GL - LMOM");
    EXPECT_EQ(Cell(parameters, 0, 2), "G - LMOM");
    EXPECT_EQ(Cell(parameters, 0, 3), "G - LMED");
    EXPECT_EQ(Cell(parameters, 0, 4), "GEV - LMOM");
    EXPECT_EQ(Cell(parameters, 0, 5), " ");
    struct Case
    {
        int row;
        const char* location;
        const char* scale;
        const char* shape;
        const char* bound;
        const char* t2;
        const char* t100;
    };
    // Columns are location, scale, shape, bound, T2 and T100. The G row has no shape or bound, so
    // those cells stay empty strings.
    const Case cases[] = {
        {1, "57.615", "10.882", "-0.357", "27.174", "57.615", "184.524"},
        {2, "53.810", "19.560", "", "", "60.979", "143.788"},
        {4, "51.786", "14.143", "-0.272", "-0.121", "57.237", "181.669"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(Cell(parameters, 1, c.row), c.location);
        EXPECT_EQ(Cell(parameters, 2, c.row), c.scale);
        EXPECT_EQ(Cell(parameters, 3, c.row), c.shape);
        EXPECT_EQ(Cell(parameters, 5, c.row), c.bound);
        EXPECT_EQ(Cell(periods, c.row, kRowT2), c.t2);
        EXPECT_EQ(Cell(periods, c.row, kRowT100), c.t100);
    }
    // The G - LMED T2 value, 58.050, is the same figure the median standardisation shows in the
    // next test.
    EXPECT_EQ(Cell(periods, 3, kRowT2), "58.050");
    EXPECT_EQ(Cell(periods, 0, 3), "10");
    EXPECT_EQ(Cell(periods, 0, 4), "* 20");
    // Column H stays hidden because none of the chosen fittings fills it; adding Kappa 3 in the
    // next test shows it.
    EXPECT_TRUE(parameters.GetSheet().IsColumnHidden(CFVStatFittings::kColumnH));
    EXPECT_EQ(view->CountSelectedFittings(), 5);
    // The view prints: the routing finds the command here.
    EXPECT_TRUE(view->GetCommandMap().Handles(CTarnelView::kCommandPrint));
    // Writes an image of the whole frame under this name, for inspection outside the assertions.
    tarnel_test::SaveScreenshot(*view->GetParentFrame(), QStringLiteral("station-fittings"));
}

TEST_F(SiteFittingViewsTest, FittingsViewFollowsItsHints)
{
    m_document.SetSelectedFittingOption(kDistributionG, kSetLMOM);
    auto* view = Open<CFVStatFittings>(ViewHint::kSiteFittings);
    const CSpreadGrid& periods = view->GetReturnPeriodGrid();
    ASSERT_EQ(Cell(periods, 1, kRowT100), "143.788");

    // Standardisation alone: the text and both grids follow the new factor.
    m_document.SetSiteStandardisation(CDocTarnelQOV::kStandardiseByMedian);
    // The hint carries the station, which the view needs before it refreshes. Worked numbers:
    // location 53.810 / 58.050 = 0.927, and T100 143.788 / 58.050 = 2.477.
    m_document.UpdateAllViewsEx(nullptr, ViewHint::kSiteStandardisation, m_station);
    EXPECT_EQ(Child<QLineEdit>(*view, "1100").text(), "Standardised by median : 58.050");
    EXPECT_EQ(Cell(view->GetParameterGrid(), 1, 1), "0.927");
    EXPECT_EQ(Cell(periods, 1, kRowT100), "2.477");

    // Another object than a station changes nothing.
    m_document.SetSiteStandardisation(CDocTarnelQOV::kNotStandardised);
    CObject other;
    // Standardisation was just reset, so a refresh would change the cell. An all-bits hint with a
    // non-station object, or with null, must leave 2.477 in place.
    view->OnUpdate(nullptr, 0xFFFFFFFF, &other);
    view->OnUpdate(nullptr, 0xFFFFFFFF, nullptr);
    EXPECT_EQ(Cell(periods, 1, kRowT100), "2.477");

    // "H" comes with the kappa row and stays without it.
    m_document.SetSelectedFittingOption(kDistributionKAP3, kSetLMED);
    m_document.UpdateAllViewsEx(nullptr, ViewHint::kSiteFittingSelection, m_station);
    // RowOf returns 0 when no row has the label, as the check after removal shows, so a positive
    // row proves the kappa row exists.
    const int kappa = RowOf(view->GetParameterGrid(), "KAP3 - LMED");
    ASSERT_GT(kappa, 0);
    // -0.400 is the same value the single-fitting view shows in its fourth display for Kappa 3.
    EXPECT_EQ(Cell(view->GetParameterGrid(), CFVStatFittings::kColumnH, kappa), "-0.400");
    EXPECT_FALSE(view->GetParameterGrid().GetSheet().IsColumnHidden(CFVStatFittings::kColumnH));
    m_document.SetSelectedFittingOption(kDistributionKAP3, 0);
    m_document.UpdateAllViewsEx(nullptr, ViewHint::kSiteFittingSelection, m_station);
    EXPECT_EQ(RowOf(view->GetParameterGrid(), "KAP3 - LMED"), 0);
    EXPECT_FALSE(view->GetParameterGrid().GetSheet().IsColumnHidden(CFVStatFittings::kColumnH));

    // Nothing chosen: five empty rows and only the labels.
    m_document.SetSelectedFittingOption(kDistributionG, 0);
    m_document.UpdateAllViewsEx(nullptr, ViewHint::kSiteFittingSelection, m_station);
    // The parameter grid keeps five rows even when empty. The period grid has no data columns, yet
    // its row labels such as "2" are still read back.
    EXPECT_EQ(view->GetParameterGrid().GetSheet().GetRowCount(), 5);
    EXPECT_EQ(periods.GetSheet().GetColumnCount(), 0);
    EXPECT_EQ(Cell(periods, 0, 1), "2");

    // A station-saved hint must re-read the station number into the header edit, with the same
    // leading space as before.
    m_station->SetNumber(999200);
    m_document.UpdateAllViewsEx(nullptr, ViewHint::kStationSaved, m_station);
    EXPECT_EQ(Child<QLineEdit>(*view, "1156").text(), " 999200");
}

TEST_F(SiteFittingViewsTest, ClosingAViewClearsItsSlotAndTellsTheOthers)
{
    CHintRecorder recorder;
    m_document.AddView(&recorder);
    auto* fittings = Open<CFVStatFittings>(ViewHint::kSiteFittings);
    auto* single = Open<CFVStatSingleFitting>(ViewHint::kSingleFitting);
    ASSERT_EQ(m_document.GetStatSingleFittingView(), single);
    // Each frame is deleted in turn, which destroys its view. The hints are cleared first, so
    // back() is the closing hint of this view alone.
    for (QWidget* frame : {static_cast<QWidget*>(fittings->GetParentFrame()),
                           static_cast<QWidget*>(single->GetParentFrame())})
    {
        recorder.hints.clear();
        delete frame;
        ASSERT_FALSE(recorder.hints.empty());
        EXPECT_EQ(recorder.hints.back().first, ViewHint::kViewClosing);
        EXPECT_EQ(recorder.hints.back().second, m_station);
    }
    EXPECT_EQ(m_document.GetStatFittingsView(), nullptr);
    EXPECT_EQ(m_document.GetStatSingleFittingView(), nullptr);
    // Unregisters the local recorder before it goes out of scope, so the document no longer
    // reaches it.
    m_document.RemoveView(&recorder);
}

TEST_F(SiteFittingViewsTest, ParameterGridTakesTheRoomOfItsColumnsAndRows)
{
    // In a window far larger than the table, the grid is as wide as its
    // columns (with the row labels and room for a scroll bar) and no taller
    // than its rows: no empty box around the numbers.
    m_document.SetSelectedFittingOption(kDistributionGL, kSetLMOM);
    m_document.SetSelectedFittingOption(kDistributionGEV, kSetLMOM);
    auto* view = Open<CFVStatFittings>(ViewHint::kSiteFittings);
    view->GetParentFrame()->resize(1600, 1000);
    // Lets the resize and layout events run, so the sizes below are the laid-out ones.
    QCoreApplication::processEvents();
    const CSpreadGrid& grid = view->GetParameterGrid();
    // Upper bound on width: two frame widths, the row header, one scroll bar and every visible
    // column. The lower bound below drops the scroll bar, so the grid may or may not reserve it.
    int columns = 2 * grid.frameWidth() + grid.verticalHeader()->width() + grid.verticalScrollBar()->sizeHint().width();
    for (int column = 0; column < grid.model()->columnCount(); ++column)
        if (!grid.isColumnHidden(column))
            columns += grid.columnWidth(column);
    EXPECT_LE(grid.width(), columns);
    EXPECT_GE(grid.width(), columns - grid.verticalScrollBar()->sizeHint().width());
    int rows = 2 * grid.frameWidth() + grid.horizontalHeader()->height() +
               grid.horizontalScrollBar()->sizeHint().height();
    // Counts at least five rows, matching the five rows the grid keeps even with fewer fittings.
    for (int row = 0; row < std::max(5, grid.model()->rowCount()); ++row)
        rows += grid.verticalHeader()->defaultSectionSize();
    EXPECT_LE(grid.height(), rows);
    auto& box = Child<QGroupBox>(*view, "1150");
    // The enclosing group box may add at most 40 pixels of margin around the grid.
    EXPECT_LE(box.width(), grid.width() + 40);
}

TEST_F(SiteFittingViewsTest, EachChangeOfTheSingleFittingComputesItsResultsOnce)
{
    m_document.SetSelectedFittingOption(kDistributionGL, kSetLMOM);
    m_document.SetSelectedFittingOption(kDistributionG, kSetLMOM | kSetLMED | kSetMOM | kSetMLE);
    // Only the bits named by the existing comment are used; they add the two skew choices for
    // Pearson Type III.
    m_document.SetSelectedFittingOption(kDistributionP3, kSetLMOM | 0x8 | 0x20);  // "WRC", "B. & R."
    auto* view = Open<CFVStatSingleFitting>(ViewHint::kSingleFitting);
    // Opening the view computes at least once; the loop below measures only the increments.
    ASSERT_GE(view->GetResultComputations(), 1);
    auto& distributions = Child<QComboBox>(*view, "1102");
    auto& methods = Child<QComboBox>(*view, "1103");
    struct Step
    {
        QComboBox* list;
        const char* choice;
    };
    // Each step selects an entry different from the current one, so exactly one change occurs.
    // before + 1 catches a double computation, for example when a distribution change also refills
    // the method list.
    const Step steps[] = {{&distributions, "Gumbel"}, {&methods, "Maximum Likelihood"},
                          {&distributions, "Pearson Type III"}, {&distributions, "Generalised Logistic"}};
    for (const Step& step : steps)
    {
        const int before = view->GetResultComputations();
        Choose(*step.list, step.choice);
        EXPECT_EQ(view->GetResultComputations(), before + 1) << step.choice;
    }
}

TEST_F(SiteFittingViewsTest, SingleFittingListsFollowTheSelection)
{
    m_document.SetSelectedFittingOption(kDistributionGL, kSetLMOM);
    m_document.SetSelectedFittingOption(kDistributionG, kSetLMOM | kSetLMED | kSetMOM | kSetMLE);
    m_document.SetSelectedFittingOption(kDistributionP3, kSetLMOM | 0x8 | 0x20);  // "WRC", "B. & R."
    auto* view = Open<CFVStatSingleFitting>(ViewHint::kSingleFitting);
    auto& distributions = Child<QComboBox>(*view, "1102");
    auto& methods = Child<QComboBox>(*view, "1103");
    auto& skews = Child<QComboBox>(*view, "1308");
    // Only distributions with a selected method appear, in this fixed order.
    EXPECT_EQ(Texts(distributions), QStringList({"Generalised Logistic", "Gumbel", "Pearson Type III"}));
    EXPECT_EQ(view->GetParentFrame()->windowTitle(), "Individual distribution fits - Fixture Brook @ Ashford Mill");
    // At least 450 x 450, and tall enough for eight result rows of the table.
    const QSize frameSize = view->GetParentFrame()->size();
    EXPECT_GE(frameSize.width(), 450);
    EXPECT_GE(frameSize.height(), 450);
    auto& table = Child<CSpreadGrid>(*view, "1091");
    ASSERT_GE(table.GetSheet().GetRowCount(), 8);
    // The bottom of row 7, the eighth row, must lie inside the viewport, so eight result rows are
    // visible without scrolling.
    EXPECT_LE(table.rowViewportPosition(7) + table.rowHeight(7), table.viewport()->height());

    Choose(distributions, "Gumbel");
    // All four methods were selected for Gumbel, so all four are offered in this order.
    EXPECT_EQ(Texts(methods), QStringList({"Moments", "Maximum Likelihood", "L-moments", "L-median"}));
    EXPECT_FALSE(skews.isEnabled());
    Choose(methods, "L-moments");
    // The method is kept when the new distribution offers it.
    Choose(distributions, "Pearson Type III");
    EXPECT_EQ(Texts(methods), QStringList({"Moments", "L-moments"}));
    EXPECT_EQ(methods.currentText(), "L-moments");
    EXPECT_FALSE(skews.isEnabled());
    Choose(methods, "Moments");
    // The skew list is enabled only once Moments is chosen for Pearson Type III; with L-moments it
    // stayed disabled.
    EXPECT_TRUE(skews.isEnabled());
    EXPECT_EQ(Texts(skews), QStringList({"WRC", "B. & R."}));
    // The first skew entry is the one in effect after enabling.
    EXPECT_EQ(view->GetSkew(), kSkewCorrectionWRC);
    // The displays show the fit with skew option 2.
    const CSingleFittingResults expected =
        CalcSingleFittingResults(m_document, *m_station, kDistributionP3, kMethodMOM, kSkewCorrectionWRC);
    // The expected value comes from the core calculation and is formatted with three decimals, as
    // the display does.
    EXPECT_EQ(view->GetDisplay(2).GetValueText(), QString::number(expected.parameters.p3, 'f', 3));
}

TEST_F(SiteFittingViewsTest, SingleFittingDisplaysAndBound)
{
    m_document.SetSelectedFittingOption(kDistributionGL, kSetLMOM);
    m_document.SetSelectedFittingOption(kDistributionG, kSetLMOM);
    m_document.SetSelectedFittingOption(kDistributionKAP3, kSetLMED);
    auto* view = Open<CFVStatSingleFitting>(ViewHint::kSingleFitting);
    auto& distributions = Child<QComboBox>(*view, "1102");

    Choose(distributions, "Generalised Logistic");
    EXPECT_EQ(view->GetDisplay(0).GetKind(), 7);
    EXPECT_EQ(view->GetDisplay(0).GetValueText(), "57.615");
    EXPECT_EQ(view->GetDisplay(2).GetKind(), 6);
    // The fourth display stays hidden for Generalised Logistic and appears only for Kappa 3 below.
    EXPECT_FALSE(view->GetDisplay(3).isVisibleTo(view));
    EXPECT_EQ(view->GetBoundText().text(), "Bound = 27.174");
    // The bound row is 3 for Generalised Logistic and Gumbel, and moves to 4 when the fourth
    // display is shown for Kappa 3.
    EXPECT_EQ(view->GetBoundRow(), 3);

    Choose(distributions, "Gumbel");
    EXPECT_TRUE(view->GetDisplay(1).isVisibleTo(view));
    EXPECT_FALSE(view->GetDisplay(2).isVisibleTo(view));
    EXPECT_EQ(view->GetBoundText().text(), "No bound");
    EXPECT_EQ(view->GetBoundRow(), 3);
    // Table cells are right-padded with spaces. 60.98 is the Gumbel T2 value of the fittings grid,
    // 60.979, rounded to two decimals.
    EXPECT_EQ(Cell(view->GetTable(), 1, kRowT2), "             2");
    EXPECT_EQ(Cell(view->GetTable(), 2, kRowT2), "        60.98");
    // Row 0 of the table holds the column labels.
    EXPECT_EQ(Cell(view->GetTable(), 1, 0), "Return Period");

    Choose(distributions, "Kappa 3");
    EXPECT_TRUE(view->GetDisplay(3).isVisibleTo(view));
    EXPECT_EQ(view->GetDisplay(3).GetKind(), 9);
    EXPECT_EQ(view->GetDisplay(3).GetValueText(), "-0.400");
    EXPECT_EQ(view->GetBoundRow(), 4);
    tarnel_test::SaveScreenshot(*view->GetParentFrame(), QStringLiteral("single-fitting"));
}

TEST_F(SiteFittingViewsTest, ConfidenceIntervalsForTheSettingsFitting)
{
    m_document.SetSelectedFittingOption(kDistributionGL, kSetLMOM);
    m_document.SetSelectedFittingOption(kDistributionG, kSetLMOM);
    // Makes Gumbel L-moments, with skew option 0, the fitting whose confidence intervals the table
    // shows.
    m_document.SetSiteCISettings(kDistributionG, kMethodLMOM, 0);
    CHintRecorder recorder;
    m_document.AddView(&recorder);
    auto* view = Open<CFVStatSingleFitting>(ViewHint::kSingleFitting);
    auto& distributions = Child<QComboBox>(*view, "1102");
    Choose(distributions, "Gumbel");
    const CSingleFittingResults expected =
        CalcSingleFittingResults(m_document, *m_station, kDistributionG, kMethodLMOM, 0);
    ASSERT_EQ(expected.intervals.size(), 12u);
    // There are twelve intervals, one per return-period row from row 1; the T100 row, 9, therefore
    // takes index 8.
    EXPECT_EQ(Cell(view->GetTable(), 3, kRowT100), expected.intervals[8]);
    tarnel_test::SaveScreenshot(*view->GetParentFrame(), QStringLiteral("single-fitting-intervals"));

    // Another fitting: no intervals until the button makes it the settings'.
    Choose(distributions, "Generalised Logistic");
    EXPECT_EQ(Cell(view->GetTable(), 3, kRowT100), "");
    auto& confidence = Child<QPushButton>(*view, "1307");
    ASSERT_TRUE(confidence.isEnabled());
    recorder.hints.clear();
    // The button copies the shown fitting into the document's interval settings and notifies the
    // views. The first hint must carry the station.
    confidence.click();
    int fitting = 0, technique = 0, skewness = 0;
    m_document.GetSiteCISettings(fitting, technique, skewness);
    EXPECT_EQ(fitting, kDistributionGL);
    EXPECT_EQ(technique, kMethodLMOM);
    ASSERT_FALSE(recorder.hints.empty());
    EXPECT_EQ(recorder.hints.front().first, 0x4000040u);
    EXPECT_EQ(recorder.hints.front().second, m_station);
    EXPECT_NE(Cell(view->GetTable(), 3, kRowT100), "");
    // The refresh after the button keeps the user's distribution choice.
    EXPECT_EQ(distributions.currentText(), "Generalised Logistic");

    // A flood above the median edited: new intervals.
    const std::string before = Cell(view->GetTable(), 3, kRowT100);
    m_station->GetAnnualMaxima()->SetValue(7, 150.0f);
    // The annual-maxima hint with the station must recompute the intervals from the edited value.
    m_document.UpdateAllViewsEx(nullptr, ViewHint::kAmData, m_station);
    EXPECT_NE(Cell(view->GetTable(), 3, kRowT100), before);
    m_document.RemoveView(&recorder);
}

TEST_F(SiteFittingViewsTest, CalculatorAgreesWithTheViews)
{
    m_document.SetSelectedFittingOption(kDistributionG, kSetLMOM);
    auto* fittings = Open<CFVStatFittings>(ViewHint::kSiteFittings);
    auto* view = Open<CFVStatSingleFitting>(ViewHint::kSingleFitting);
    const std::string magnitude = Cell(view->GetTable(), 2, kRowT100);
    EXPECT_EQ(Cell(fittings->GetReturnPeriodGrid(), 1, kRowT100), "143.788");
    std::string flow;
    std::string period;
    // The callback receives the dialog the view opens and returns its result; all interaction
    // happens inside it.
    m_ui.ExpectDialog([&](QDialog& dialog) {
        auto& calculator = dynamic_cast<CDlgCalculateRP&>(dialog);
        EXPECT_EQ(calculator.windowTitle(), "Flood statistics calculator");
        EXPECT_EQ(Child<QLabel>(dialog, "1466").text(), CDlgCalculateRP::kExplanation);
        // Both inputs start at 0.000 before any calculation.
        EXPECT_EQ(Child<CEditFloat>(dialog, "1318").text(), "0.000");
        EXPECT_EQ(Child<CEditFloat>(dialog, "1050").text(), "0.000");
        EXPECT_EQ(calculator.GetDistribution(), kDistributionG);
        EXPECT_EQ(calculator.GetMethod(), kMethodLMOM);
        // Button 1415 turns the period in 1050 into a flow in 1459; button 1414 turns the peak in
        // 1318 into a period in 1458. This sequence runs them as a round trip.
        Child<CEditFloat>(dialog, "1050").SetValue(100.0);
        Child<QAbstractButton>(dialog, "1415").click();
        flow = Child<QLabel>(dialog, "1459").text().toStdString();
        Child<CEditFloat>(dialog, "1318").SetValue(std::stod(flow));
        Child<QAbstractButton>(dialog, "1414").click();
        period = Child<QLabel>(dialog, "1458").text().toStdString();
        // A period of 1 gives "Error" instead of a flow.
        Child<CEditFloat>(dialog, "1050").SetValue(1.0);
        Child<QAbstractButton>(dialog, "1415").click();
        EXPECT_EQ(Child<QLabel>(dialog, "1459").text(), "Error");
        tarnel_test::SaveScreenshot(dialog, QStringLiteral("calculator"));
        // Button "1" closes the calculator before the callback returns.
        Child<QAbstractButton>(dialog, "1").click();
        return int(QDialog::Accepted);
    });
    Child<QPushButton>(*view, "1309").click();
    // The flow for 100 years must equal the fittings grid exactly. The table shows two decimals,
    // hence the 0.05 tolerance.
    EXPECT_EQ(flow, "143.788");
    EXPECT_NEAR(std::stod(flow), std::stod(magnitude), 0.05);
    EXPECT_NEAR(std::stod(period), 100.0, 0.1);
}

// Return in a box of the calculator calculates from that box, and never
// closes the calculator.
TEST_F(SiteFittingViewsTest, ReturnInACalculatorBoxCalculatesFromThatBox)
{
    m_document.SetSelectedFittingOption(kDistributionG, kSetLMOM);
    auto* view = Open<CFVStatSingleFitting>(ViewHint::kSingleFitting);
    const std::string magnitude = Cell(view->GetTable(), 2, kRowT100);
    bool stayedOpen = false;
    m_ui.ExpectDialog([&](QDialog& dialog) {
        // The dialog is shown so that focus and key events reach its edits.
        dialog.show();
        auto& period = Child<CEditFloat>(dialog, "1050");
        period.setFocus();
        period.selectAll();
        // After selectAll, the typed text replaces the old value.
        QTest::keyClicks(&period, QStringLiteral("100"));
        QTest::keyClick(&period, Qt::Key_Return);
        const QString flow = Child<QLabel>(dialog, "1459").text();
        EXPECT_NEAR(flow.toDouble(), std::stod(magnitude), 0.05) << flow.toStdString();
        auto& peak = Child<CEditFloat>(dialog, "1318");
        peak.setFocus();
        peak.selectAll();
        QTest::keyClicks(&peak, flow);
        // Enter is tried here and Return above; each must calculate from its own box.
        QTest::keyClick(&peak, Qt::Key_Enter);
        EXPECT_NEAR(Child<QLabel>(dialog, "1458").text().toDouble(), 100.0, 0.1)
            << Child<QLabel>(dialog, "1458").text().toStdString();
        // A result of 0 means the dialog was neither accepted nor rejected by the key.
        stayedOpen = dialog.isVisible() && dialog.result() == 0;
        return int(QDialog::Accepted);
    });
    Child<QPushButton>(*view, "1309").click();
    EXPECT_TRUE(stayedOpen);
}

TEST_F(SiteFittingViewsTest, CalculatorRefusesAPeakFlowThatIsNotPositive)
{
    m_document.SetSelectedFittingOption(kDistributionG, kSetLMOM);
    auto* view = Open<CFVStatSingleFitting>(ViewHint::kSingleFitting);
    const char* const refused[] = {"-5", "0", "-0.001"};
    m_ui.ExpectDialog([&](QDialog& dialog) {
        for (const char* text : refused)
        {
            // Each value starts with an empty record and expects exactly one OK box.
            m_ui.messageBoxes.clear();
            m_ui.ExpectMessageBox(QMessageBox::Ok);
            Child<CEditFloat>(dialog, "1318").setText(QString::fromLatin1(text));
            Child<QAbstractButton>(dialog, "1414").click();
            EXPECT_EQ(m_ui.messageBoxes.size(), 1u) << text;
            if (!m_ui.messageBoxes.empty())
                EXPECT_EQ(m_ui.messageBoxes[0].text.toStdString(),
                          "The peak flow must be a number greater than 0 m\u00b3/s.");
            // A refused peak leaves the period label empty.
            EXPECT_TRUE(Child<QLabel>(dialog, "1458").text().isEmpty()) << text;
        }
        Child<QAbstractButton>(dialog, "1").click();
        return int(QDialog::Accepted);
    });
    Child<QPushButton>(*view, "1309").click();
}

TEST_F(SiteFittingViewsTest, CalculatorDisabledWhileStandardised)
{
    m_document.SetSelectedFittingOption(kDistributionG, kSetLMOM);
    m_document.SetSiteStandardisation(CDocTarnelQOV::kStandardiseByUserValue);
    auto* view = Open<CFVStatSingleFitting>(ViewHint::kSingleFitting);
    // A user standardisation value is shown with six decimals.
    EXPECT_EQ(Child<QLineEdit>(*view, "1100").text(), "Standardised by user defined value : 1.000000");
    m_ui.ExpectMessageBox(QMessageBox::Ok);
    Child<QPushButton>(*view, "1309").click();
    ASSERT_EQ(m_ui.messageBoxes.size(), 1u);
    EXPECT_EQ(m_ui.messageBoxes[0].caption, "Flood statistics calculator disabled");
    EXPECT_EQ(m_ui.messageBoxes[0].buttons, QMessageBox::Ok);
    EXPECT_EQ(m_ui.messageBoxes[0].text,
              "The calculator has been disabled whilst standardisation is applied to the growth curve.\n\nTo "
              "remove the standardisation and use the flood statistics calculator, go to 'single site' > "
              "'standardise'");
    // Clicking only shows the message box; no calculator dialog is opened.
    EXPECT_TRUE(m_ui.dialogs.empty());
}

TEST(DlgCalculateRPTest, SetFittingKeepsValuesOutsideTheirRanges)
{
    CDlgCalculateRP dialog;
    // Defaults of a calculator created without a document.
    EXPECT_EQ(dialog.GetDistribution(), 1);
    EXPECT_EQ(dialog.GetMethod(), 4);
    EXPECT_EQ(dialog.GetSkew(), 1);
    // Each argument is taken only when it is in its range; otherwise the previous value stays.
    // Here only the distribution changes, while a distribution of 9 in the next call is kept out.
    dialog.SetFitting(2, 3, 5);
    EXPECT_EQ(dialog.GetDistribution(), 2);
    EXPECT_EQ(dialog.GetMethod(), 4);
    EXPECT_EQ(dialog.GetSkew(), 1);
    dialog.SetFitting(9, 8, 4);
    EXPECT_EQ(dialog.GetDistribution(), 2);
    EXPECT_EQ(dialog.GetMethod(), 8);
    EXPECT_EQ(dialog.GetSkew(), 4);
    // Without a document the buttons do nothing.
    Child<QAbstractButton>(dialog, "1415").click();
    EXPECT_EQ(Child<QLabel>(dialog, "1459").text(), "");
}

}  // namespace
