// The heterogeneity, goodness-of-fit and pooled fittings views and the flood
// statistics calculator on the shared pooled fixture, each view in its
// non-resizing frame in an MDI area and told the main window's opening hint
// with the active pooling group, as the program opens them.

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <fmt/format.h>

#include "PooledFixture.h"
#include "controls/EditInt.h"
#include "controls/FrmTarnelBase.h"
#include "controls/SpreadGrid.h"
#include "pooledui/DlgGroupFloodStatCalc.h"
#include "pooledui/DlgGroupMain.h"
#include "pooledui/FVGroupExploritory.h"
#include "pooledui/FVGroupFittings.h"
#include "pooledui/PooledResultViews.h"
#include "pooling/PoolingGroup.h"
#include "project/DocTarnelQOV.h"
#include "project/PeakFlowsDataset.h"
#include "project/ProjectDocumentScope.h"
#include "project/ViewHints.h"
#include "qtsupport/UiHooksTestScope.h"
#include "shell/DocTemplates.h"
#include "stations/Station.h"

namespace
{

// Opens result views as the program does: each view goes into a CFrmNonResizing frame in m_area,
// then one document-wide update carries the opening hint and the fixture's group. A test answers a
// modal dialog through m_hooks.ExpectDialog, and HintSent reads the hints recorded in m_view.
class PooledResultViewsTest : public pooledui_test::PooledFixture
{
protected:
    // Members 2001 .. 2008 in a 2025 project; the group is the active one.
    void OpenGroup(int methodYear = CDocTarnelQOV::kMethodYear2025)
    {
        // The window titles of the fittings views end with this method year, as "Method: 2025" or
        // "Method: 2008".
        OpenPooledProject(methodYear);
        // Number(i) is the fixture's overload for station numbers. It is visible here through the
        // using-declaration further down, because the QString overload in this class would
        // otherwise hide it.
        for (int i = 0; i < kResultMembers; ++i)
            m_numbers.push_back(Number(i));
        AddMembers(m_numbers);
        // With no urban strategy the fittings window titles read "rural", as the FittingsViews
        // test expects.
        m_group.SetUrbanStrategy(false);
        // A leaving view sends hint 0x100000 with the active group as its object, so HintSent can
        // check that pair against &m_group.
        m_document.SetActivePoolingGroup(&m_group);
        // Sized and shown before any frame is created, so each frame opens into a visible area
        // large enough for it.
        m_area.resize(1200, 900);
        m_area.show();
    }
    void TearDown() override
    {
        // Each remaining frame is deleted while the document still exists, which empties the
        // document's view slot as a close does. The active group is cleared afterwards so the
        // document holds no pointer to m_group past the test.
        for (QMdiSubWindow* window : m_area.subWindowList())
            delete window;
        m_document.SetActivePoolingGroup(nullptr);
    }

    template <class V>
    V* Open(unsigned openingHint)
    {
        // View and frame are made with new and end up under m_area's subwindows, which TearDown
        // deletes.
        auto* view = new V;
        auto* frame = new CFrmNonResizing;
        frame->Create({view}, &m_area);
        // Events run before the update so the frame and view are in place when the hint arrives.
        // The update is what fills the view.
        QCoreApplication::processEvents();
        m_document.UpdateAllViewsEx(nullptr, openingHint, &m_group);
        // A second pass runs whatever the update queued, such as layout, before the view is read.
        QCoreApplication::processEvents();
        return view;
    }

    static QString Text(const QWidget& view, const char* id)
    {
        // Controls are found by object name, tried as a label, then a line edit, then a plain text
        // edit. An id matching none records a failure and yields an empty string so the test goes
        // on.
        if (auto* label = view.findChild<QLabel*>(id))
            return label->text();
        if (auto* edit = view.findChild<QLineEdit*>(id))
            return edit->text();
        if (auto* plain = view.findChild<QPlainTextEdit*>(id))
            return plain->toPlainText();
        ADD_FAILURE() << "no control " << id;
        return {};
    }
    static double Number(const QString& text)
    {
        return text.trimmed().toDouble();
    }
    static std::string Cell(const CSpreadGrid& grid, int column, int row)
    {
        // Column comes before row. Row 0 holds the headings and column 0 the return periods, as
        // the fittings tests read them.
        return grid.GetSheet().GetText(column, row);
    }
    bool HintSent(int hint, const void* object) const
    {
        // hints and objects are read as parallel lists, where entry i of one goes with entry i of
        // the other. A match needs both the hint and the object.
        for (std::size_t i = 0; i < m_view.hints.size(); ++i)
            if (m_view.hints[i] == hint && m_view.objects[i] == object)
                return true;
        return false;
    }
    // V of the dispersion of L-CV by hand: sample L-CVs from unbiased
    // probability-weighted moments of the fixture series (as stored, in single
    // precision), weighted by record length.
    static double HandLcvDispersion(int members)
    {
        double sumN = 0.0, sumNT = 0.0;
        std::vector<std::pair<double, double>> rows;
        for (int index = 0; index < members; ++index)
        {
            std::vector<double> x;
            for (const double value : FixtureSeries(index))
                x.push_back(static_cast<float>(value));
            std::sort(x.begin(), x.end());
            const double n = static_cast<double>(x.size());
            double b0 = 0.0, b1 = 0.0;
            for (std::size_t j = 0; j < x.size(); ++j)
            {
                // b0 sums to the mean. With zero-based j, summing j·x_j / (n(n−1)) gives (1/n)·Σ
                // j/(n−1)·x_j, the unbiased first probability-weighted moment of the sorted
                // sample.
                b0 += x[j] / n;
                b1 += static_cast<double>(j) * x[j] / (n * (n - 1.0));
            }
            // The sample L-CV is l2 / l1 = (2·b1 − b0) / b0.
            const double t = (2.0 * b1 - b0) / b0;
            rows.emplace_back(n, t);
            sumN += n;
            sumNT += n * t;
        }
        // tR is the regional L-CV weighted by record length.
        const double tR = sumNT / sumN;
        double sum = 0.0;
        for (const auto& [n, t] : rows)
            sum += n * (t - tR) * (t - tR);
        // V = sqrt(Σ n(t − tR)² / Σ n). Take n 10 with t 0.20 and n 30 with t 0.24: tR = 9.2 / 40
        // = 0.23, the sum is 0.009 + 0.003 = 0.012, and V = sqrt(0.0003) ≈ 0.0173.
        return std::sqrt(sum / sumN);
    }
    // Runs the queued close and the deletion it leads to.
    static void RunQueuedClose()
    {
        // processEvents runs the close the view queued. Deferred deletions are not run by
        // processEvents here, so they are sent explicitly to delete the frame.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    using PooledFixture::Number;

    // Eight members make the group, and the hand-worked dispersion uses the same count.
    static constexpr int kResultMembers = 8;
    std::vector<std::uint32_t> m_numbers;
    tarnel_test::CUiHooksTestScope m_hooks;
    QMdiArea m_area;
};

TEST_F(PooledResultViewsTest, HeterogeneityView)
{
    OpenGroup();
    auto* view = Open<CFVGroupHeterogeneity>(ViewHint::kHeterogeneity);
    // Opening puts the view in the document's heterogeneity slot; the Save step at the end empties
    // it.
    EXPECT_EQ(m_document.GetGroupHeterogeneityView(), view);
    const QString observed = Text(*view, "1202");
    // The observed dispersion shows four decimals and a trailing space, so 0.0173 reads "0.0173 ".
    // Width 5 is below the printed length and adds nothing.
    EXPECT_EQ(observed.toStdString(), fmt::format("{:5.4f} ", HandLcvDispersion(kResultMembers)));
    for (const char* id : {"1202", "1203", "1204", "1205", "1206", "1207", "1208", "1209"})
        EXPECT_TRUE(Text(*view, id).endsWith(QLatin1Char(' '))) << id;
    // 500 simulations is the count shown on a first opening.
    EXPECT_EQ(Text(*view, "1197"), "500");
    // Apply stays off while the box holds the count already stored.
    EXPECT_FALSE(view->GetApplyButton().isEnabled());
    const double h1 = Number(Text(*view, "1208"));
    // Thresholds 1, 2 and 4 on H1 pick the class. H1 = 1.5 gives "Possibly heterogeneous" and H1 =
    // 4.0 gives "Strongly Heterogeneous".
    const char* expectedClass = h1 < 1 ? "Acceptably homogeneous"
                                : h1 < 2 ? "Possibly heterogeneous"
                                : h1 < 4 ? "Heterogeneous"
                                         : "Strongly Heterogeneous";
    EXPECT_EQ(Text(*view, "1138"), expectedClass);
    EXPECT_TRUE(Text(*view, "1137").startsWith("The pooling group is "));

    // Same seed, same texts; other hints or objects change nothing.
    std::vector<QString> first;
    for (const char* id : {"1202", "1203", "1204", "1205", "1206", "1207", "1208", "1209", "1137", "1138"})
        first.push_back(Text(*view, id));
    // Overwriting one label shows whether a later update recomputes the view.
    view->findChild<QLabel*>("1203")->setText("x");
    // Hint 0x400 with the group and hint 0x200 with no object both leave the view alone, so the
    // "x" stays.
    m_document.UpdateAllViewsEx(nullptr, 0x400, &m_group);
    m_document.UpdateAllViewsEx(nullptr, 0x200, nullptr);
    EXPECT_EQ(Text(*view, "1203"), "x");
    // Hint 0x200 with the group recomputes. With the same seed every text, the overwritten one
    // included, comes back as it was.
    m_document.UpdateAllViewsEx(nullptr, 0x200, &m_group);
    std::vector<QString> second;
    for (const char* id : {"1202", "1203", "1204", "1205", "1206", "1207", "1208", "1209", "1137", "1138"})
        second.push_back(Text(*view, id));
    EXPECT_EQ(first, second);

    // Copy.
    view->findChild<QPushButton*>("1671")->click();
    const QString copied = QGuiApplication::clipboard()->text();
    // The copy is tab-separated label and value lines under a heading. Each value is the control's
    // text, trailing space included.
    EXPECT_TRUE(copied.startsWith("Heterogeneity measures\n\nNumber of simulations\t500\n\nL-CV/L-skewness distance\n"
                                  "Observed average\t" + Text(*view, "1203") + "\n"));
    EXPECT_TRUE(copied.endsWith("Standardised test value H1\t" + Text(*view, "1208") + "\n" + Text(*view, "1138") +
                                "\n"));

    // Simulations: the current count keeps Apply off; a new one is stored
    // and both views recompute.
    CEditInt& simulations = view->GetSimulationsEdit();
    // Five characters allow counts up to 99999.
    EXPECT_EQ(simulations.maxLength(), 5);
    simulations.setText("200");
    EXPECT_TRUE(view->GetApplyButton().isEnabled());
    simulations.setText("500");
    EXPECT_FALSE(view->GetApplyButton().isEnabled());
    simulations.setText("200");
    // The records are emptied so HintSent sees only what Apply sends.
    m_view.hints.clear();
    m_view.objects.clear();
    view->GetApplyButton().click();
    EXPECT_EQ(m_document.GetHeterogeneitySimulations(), 200);
    // 0x600 is 0x200 | 0x400, the heterogeneity and goodness hints together, which is how both
    // views recompute from one notification.
    EXPECT_TRUE(HintSent(0x600, &m_group));
    // Once stored, the box equals the stored count again, so Apply goes off and the view shows
    // 200.
    EXPECT_FALSE(view->GetApplyButton().isEnabled());
    EXPECT_EQ(Text(*view, "1197"), "200");

    // The non-flood-year box recomputes both views.
    m_view.hints.clear();
    m_view.objects.clear();
    // Ticking the non-flood-years box sends the same combined hint with the group.
    view->findChild<QCheckBox*>("1512")->click();
    EXPECT_TRUE(view->GetNonFloodYears());
    EXPECT_TRUE(HintSent(0x600, &m_group));

    // A group without stations: no figures, and the view says why; the copy
    // is the heading only.
    CPoolingGroup empty;
    // The figures come from the group passed with the hint, not from the active group, so the
    // empty group clears them.
    m_document.UpdateAllViewsEx(nullptr, 0x200, &empty);
    for (const char* id : {"1202", "1209"})
        EXPECT_TRUE(Text(*view, id).isEmpty()) << id;
    EXPECT_EQ(Text(*view, "1138"), "Not measured: fewer than two stations");
    EXPECT_TRUE(Text(*view, "1137").startsWith("The pooling group has fewer than two stations"));
    // With no figures the copy holds only the heading and the blank line after it.
    view->OnCopy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Heterogeneity measures\n\n");
    // The fixture's group is made active again for the close below.
    m_document.SetActivePoolingGroup(&m_group);

    // Save without a change only closes; the slot is left.
    m_view.hints.clear();
    // Save with nothing changed sends no hint and only queues the close, so the subwindow goes
    // only after the queued events run.
    view->findChild<QPushButton*>("1424")->click();
    EXPECT_TRUE(m_view.hints.empty());
    RunQueuedClose();
    EXPECT_TRUE(m_area.subWindowList().isEmpty());
    EXPECT_EQ(m_document.GetGroupHeterogeneityView(), nullptr);
}

TEST_F(PooledResultViewsTest, HeterogeneityOfAGroupWithFewerThanTwoStationsIsSaidPlainly)
{
    OpenPooledProject(CDocTarnelQOV::kMethodYear2025);
    AddMembers({Number(0)});
    // Guards that the single member really leaves the group below two stations.
    ASSERT_LT(m_group.GetStationCount(), 2);
    m_group.SetUrbanStrategy(false);
    m_document.SetActivePoolingGroup(&m_group);
    m_area.resize(1200, 900);
    m_area.show();
    // The view opens straight into this state, with no earlier figures to clear.
    auto* view = Open<CFVGroupHeterogeneity>(ViewHint::kHeterogeneity);
    EXPECT_EQ(Text(*view, "1138"), "Not measured: fewer than two stations");
    EXPECT_TRUE(Text(*view, "1137").startsWith("The pooling group has fewer than two stations"))
        << Text(*view, "1137").toStdString();
}

TEST_F(PooledResultViewsTest, GoodnessView)
{
    OpenGroup();
    auto* view = Open<CFVGroupGoodness>(ViewHint::kGoodness);
    EXPECT_EQ(m_document.GetGroupGoodnessView(), view);
    // valueIds and markIds pair by index: entry r holds row r's Z value and its acceptance mark.
    const char* valueIds[] = {"1217", "1218", "1220", "1221", "1224", "1228"};
    const char* markIds[] = {"1222", "1223", "1225", "1226", "1227", "1229"};
    for (int row = 0; row < 6; ++row)
    {
        const QString value = Text(*view, valueIds[row]);
        ASSERT_FALSE(value.isEmpty()) << row;
        EXPECT_TRUE(value.endsWith(QLatin1Char(' ')));
        // The mark is "*" exactly when |Z| < 1.645, so Z = −1.2 gets "*" and Z = 2.0 gets nothing.
        EXPECT_EQ(Text(*view, markIds[row]), std::fabs(Number(value)) < 1.645 ? "*" : "") << row;
    }
    view->findChild<QPushButton*>("1671")->click();
    const QString copied = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(copied.startsWith("Goodness of fit details\n\nNumber of simulations\t500\n\nFitting\tZ value\n"
                                  "Gen. Logistic\t" + Text(*view, "1217").trimmed()));
    EXPECT_TRUE(copied.endsWith("Lowest absolute Z-value indicates best fit.\n"
                                "* Distribution gives an acceptable fit (absolute Z value < 1.645)\n"));

    // The hint's own group is tested: an empty one gives no results.
    CPoolingGroup empty;
    // Hint 0x200 is the heterogeneity hint, so the goodness figures stay. Hint 0x400 with the
    // empty group clears them.
    m_document.UpdateAllViewsEx(nullptr, 0x200, &empty);
    EXPECT_FALSE(Text(*view, "1217").isEmpty());
    m_document.UpdateAllViewsEx(nullptr, 0x400, &empty);
    for (const char* id : {"1217", "1222", "1228", "1229"})
        EXPECT_TRUE(Text(*view, id).isEmpty()) << id;
    view->OnCopy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Goodness of fit details\n\n");
    m_document.SetActivePoolingGroup(&m_group);

    // Cancel closes; leaving tells the others with the active group.
    m_view.hints.clear();
    m_view.objects.clear();
    // Cancel queues the close as Save does. Leaving empties the goodness slot and tells the other
    // views with hint 0x100000 and the active group.
    view->findChild<QPushButton*>("1429")->click();
    RunQueuedClose();
    EXPECT_TRUE(m_area.subWindowList().isEmpty());
    EXPECT_EQ(m_document.GetGroupGoodnessView(), nullptr);
    EXPECT_TRUE(HintSent(0x100000, &m_group));
}

TEST_F(PooledResultViewsTest, FittingsViews)
{
    OpenGroup();
    m_document.GetPooledFittingsRecord().SetSelection(0);
    // Codes 0, 2 and 7 become the three data columns GL, GEV and GL NFY, in code order.
    for (const int code : {0, 2, 7})
        m_document.GetPooledFittingsRecord().SetSelected(code, true);
    // Return periods 2, 10 and 100 fill rows 1 to 3 of column 0. In the other rows of the eight,
    // column 0 shows a space and the data columns show nothing.
    m_document.SetReturnPeriods({2, 10, 100});
    // A calculated QMED of 40 turns each growth factor into a flow, so 1.000 at T 2 becomes 40.
    m_group.SetQmed(40.0);
    m_group.SetQMEDCalculated(1);
    auto* growth = Open<CFVGroupFittings>(0x800);
    auto* ffc = Open<CFVGroupFFCFittings>(0x800);
    EXPECT_EQ(m_document.GetGroupFittingsView(), growth);
    EXPECT_EQ(m_document.GetGroupFFCFittingsView(), ffc);
    // Each title names the curve, the rural case and the project's method year.
    EXPECT_EQ(growth->GetParentFrame()->windowTitle(), "Growth Curve fittings - rural. Method: 2025");
    EXPECT_EQ(ffc->GetParentFrame()->windowTitle(), "Fittings for Flood Frequency Curve - rural. Method: 2025");

    const CSpreadGrid& periods = growth->GetReturnPeriodGrid();
    EXPECT_EQ(periods.GetSheet().GetRowCount(), 8);
    EXPECT_EQ(periods.GetSheet().GetColumnCount(), 3);
    EXPECT_EQ(Cell(periods, 0, 1), "2");
    EXPECT_EQ(Cell(periods, 0, 3), "100");
    EXPECT_EQ(Cell(periods, 0, 4), " ");
    EXPECT_EQ(Cell(periods, 1, 0), "GL");
    EXPECT_EQ(Cell(periods, 2, 0), "GEV");
    EXPECT_EQ(Cell(periods, 3, 0), "GL NFY");
    // At T 2 the GL growth factor is 1, the median.
    EXPECT_EQ(Cell(periods, 1, 1), "1.000");  // the median
    EXPECT_EQ(Cell(periods, 1, 4), "");
    const CSpreadGrid& parameters = growth->GetParameterGrid();
    EXPECT_EQ(Cell(parameters, 0, 2), "GEV");
    EXPECT_FALSE(Cell(parameters, 1, 2).empty());
    EXPECT_EQ(parameters.GetSheet().GetVisibleRows(), 5);
    EXPECT_TRUE(growth->findChild<QLabel*>("1238")->isVisibleTo(growth));
    EXPECT_FALSE(Text(*growth, "1236").isEmpty());

    // The flood-frequency view: QMED times each growth factor.
    const CSpreadGrid& flows = ffc->GetReturnPeriodGrid();
    for (int column = 1; column <= 3; ++column)
        for (int row = 1; row <= 3; ++row)
            EXPECT_NEAR(std::stod(Cell(flows, column, row)), 40.0 * std::stod(Cell(periods, column, row)), 0.021)
                << column << "," << row;
    // Hints outside the mask change nothing.
    m_group.SetQMEDCalculated(0);
    m_document.UpdateAllViewsEx(nullptr, 0x1, &m_group);
    EXPECT_NE(Cell(flows, 1, 3), Cell(periods, 1, 3));
    m_document.UpdateAllViewsEx(nullptr, 0x800, &m_group);
    EXPECT_EQ(Cell(flows, 1, 3), Cell(periods, 1, 3));

    // The calculator agrees with the view at T 100.
    m_group.SetQMEDCalculated(1);
    m_document.UpdateAllViewsEx(nullptr, 0x800, &m_group);
    // The callback answers the calculator that button 1616 on the flood-frequency view opens
    // modally. Its combo lists the selected fittings with GL current.
    m_hooks.ExpectDialog([&](QDialog& dialog) {
        auto* combo = dialog.findChild<QComboBox*>("1686");
        EXPECT_EQ(combo->count(), 3);
        EXPECT_EQ(combo->currentText(), "Generalised Logistic");
        EXPECT_EQ(combo->itemText(2), "Generalised Logistic - Non-flood years");
        auto* flow = dialog.findChild<QLineEdit*>("1592");
        auto* period = dialog.findChild<QLineEdit*>("1685");
        period->setText("100");
        dialog.findChild<QPushButton*>("1616")->click();
        // At T 100 the calculator's flow text equals the view's cell for the same fitting.
        EXPECT_EQ(flow->text().toStdString(), Cell(flows, 1, 3));
        // A new distribution recalculates at once.
        combo->setCurrentIndex(1);
        emit combo->activated(1);
        EXPECT_EQ(flow->text().toStdString(), Cell(flows, 2, 3));
        // Typing the flow empties the return period, then back to 100.
        flow->clear();
        flow->setText(QString::fromStdString(Cell(flows, 2, 3)));
        EXPECT_TRUE(period->text().isEmpty());
        dialog.findChild<QPushButton*>("1616")->click();
        EXPECT_NEAR(period->text().toDouble(), 100.0, 0.02);
        // A return period under one year gives no flow and shows both message labels. Editing the
        // period hides the message again.
        period->setText("0.999");
        dialog.findChild<QPushButton*>("1616")->click();
        EXPECT_TRUE(dialog.findChild<QLabel*>("1688")->isVisibleTo(&dialog));
        EXPECT_TRUE(dialog.findChild<QLabel*>("1689")->isVisibleTo(&dialog));
        EXPECT_EQ(dialog.findChild<QLabel*>("1688")->text(),
                  "This has a return period of less than one year and is not presented.");
        period->setText("5");
        EXPECT_FALSE(dialog.findChild<QLabel*>("1688")->isVisibleTo(&dialog));
        return QDialog::Rejected;
    });
    ffc->findChild<QPushButton*>("1616")->click();

    // Without QMED the flood-frequency cells are "-".
    m_group.SetQmed(-1.0);
    m_document.UpdateAllViewsEx(nullptr, 0x800, &m_group);
    EXPECT_EQ(Cell(flows, 1, 2), "-");
    EXPECT_NE(Cell(periods, 1, 2), "-");

    // Closing: slots cleared, the others told with the active group.
    m_view.hints.clear();
    m_view.objects.clear();
    // Deleting the frame directly, with no queued close, still empties the slot and sends the
    // leaving hint.
    delete ffc->GetParentFrame();
    EXPECT_EQ(m_document.GetGroupFFCFittingsView(), nullptr);
    EXPECT_TRUE(HintSent(0x100000, &m_group));
}

TEST_F(PooledResultViewsTest, NoSelectionAnd2008)
{
    OpenGroup(CDocTarnelQOV::kMethodYear2008);
    m_document.GetPooledFittingsRecord().SetSelection(0);
    auto* growth = Open<CFVGroupFittings>(0x800);
    // With nothing selected the grid has no data columns and the labels about the fittings are
    // hidden.
    EXPECT_EQ(growth->GetReturnPeriodGrid().GetSheet().GetColumnCount(), 0);
    for (const char* id : {"1238", "1239", "1145", "1173"})
        EXPECT_FALSE(growth->findChild<QLabel*>(id)->isVisibleTo(growth)) << id;
    EXPECT_EQ(growth->GetParentFrame()->windowTitle(), "Growth Curve fittings - rural. Method: 2008");

    // The calculator without code 0: nothing chosen, no flow.
    m_document.GetPooledFittingsRecord().SetSelected(2, true);
    m_hooks.ExpectDialog([&](QDialog& dialog) {
        auto* combo = dialog.findChild<QComboBox*>("1686");
        EXPECT_EQ(combo->count(), 1);
        EXPECT_EQ(combo->currentIndex(), -1);
        dialog.findChild<QLineEdit*>("1685")->setText("100");
        dialog.findChild<QPushButton*>("1616")->click();
        EXPECT_EQ(dialog.findChild<QLabel*>("1688")->text(), "Unable to calculate peak flow.");
        EXPECT_TRUE(dialog.findChild<QLineEdit*>("1592")->text().isEmpty());
        return QDialog::Rejected;
    });
    // The calculator runs modally here, which hands it to the ExpectDialog callback.
    CDlgGroupFloodStatCalc calculator(&m_area);
    calculator.RunModal();
}

// Return in either box of the calculator calculates from that box, as
// Calculate would after typing there, and leaves the calculator open.
TEST_F(PooledResultViewsTest, ReturnInACalculatorBoxCalculatesFromThatBox)
{
    OpenGroup();
    m_document.GetPooledFittingsRecord().SetSelection(0);
    m_document.GetPooledFittingsRecord().SetSelected(0, true);
    m_document.SetReturnPeriods({2, 10, 100});
    m_group.SetQmed(40.0);
    m_group.SetQMEDCalculated(1);
    auto* ffc = Open<CFVGroupFFCFittings>(0x800);
    // The GL flows at T 100 and T 10 are read first so the calculator's results can be compared as
    // text.
    const std::string flow100 = Cell(ffc->GetReturnPeriodGrid(), 1, 3);
    const std::string flow10 = Cell(ffc->GetReturnPeriodGrid(), 1, 2);
    ASSERT_FALSE(flow100.empty());

    CDlgGroupFloodStatCalc calculator(&m_area);
    // The dialog is shown without a modal run, so its setup is called by hand.
    calculator.OnInitDialog();
    calculator.show();
    auto* flow = calculator.findChild<QLineEdit*>("1592");
    auto* period = calculator.findChild<QLineEdit*>("1685");
    // Typed in the return period box: the flow.
    period->setFocus();
    QTest::keyClicks(period, QStringLiteral("100"));
    // Return computes from the box it is pressed in and does not close the dialog.
    QTest::keyClick(period, Qt::Key_Return);
    EXPECT_EQ(flow->text().toStdString(), flow100);
    EXPECT_TRUE(calculator.isVisible());
    // Typed in the flow box: the return period.
    flow->setFocus();
    // Selecting all makes the typed flow replace the old text, and typing it empties the period
    // box.
    flow->selectAll();
    QTest::keyClicks(flow, QString::fromStdString(flow10));
    EXPECT_TRUE(period->text().isEmpty());
    // Enter acts as Return does.
    QTest::keyClick(flow, Qt::Key_Enter);
    EXPECT_NEAR(period->text().toDouble(), 10.0, 0.02);
    // Return in the return period box the program filled: the flow again,
    // from that box, though the flow was the box typed last.
    period->setFocus();
    period->selectAll();
    QTest::keyClicks(period, QStringLiteral("100"));
    QTest::keyClick(period, Qt::Key_Return);
    EXPECT_EQ(flow->text().toStdString(), flow100);
    // Return in the flow box with nothing newly typed computes the period from the flow, and
    // afterwards the direction reads kFlowTyped.
    flow->setFocus();
    QTest::keyClick(flow, Qt::Key_Return);
    EXPECT_NEAR(period->text().toDouble(), 100.0, 0.02);
    EXPECT_EQ(calculator.GetDirection(), CDlgGroupFloodStatCalc::kFlowTyped);
    EXPECT_TRUE(calculator.isVisible());
}

TEST(PooledResultViewsRegistration, TemplateRowsMakeTheViews)
{
    // Registration adds a template row for each of the four views paired with CFrmNonResizing, and
    // each row carries a factory that makes the view.
    RegisterPooledResultViews();
    for (const char* view : {"CFVGroupGoodness", "CFVGroupHeterogeneity", "CFVGroupFittings", "CFVGroupFFCFittings"})
    {
        CDocTemplate* row = FindDocTemplateRow(view, "CFrmNonResizing");
        ASSERT_NE(row, nullptr) << view;
        ASSERT_TRUE(row->factory) << view;
    }
}

// Pictures of the four views and the calculator on the sample dataset's
// group, for a person to look at; only when TARNEL_SCREENSHOT_DIR names a
// folder.
TEST(PooledResultViewsScreenshots, ViewsOnTheSampleDataset)
{
    // Pictures are taken only when the variable names a folder.
    if (qEnvironmentVariableIsEmpty("TARNEL_SCREENSHOT_DIR"))
        GTEST_SKIP() << "TARNEL_SCREENSHOT_DIR is not set";
    {
        pooledui_test::CSampleSiteProject sample;
        CStation* site = sample.Site();
        ASSERT_NE(site, nullptr);
        CDocTarnelQOV& document = sample.Document();
        tarnel_test::CUiHooksTestScope hooks;
        CPoolingGroup group;
        ASSERT_TRUE(sample.BuildGroupWithDialog(group));
        document.SetActivePoolingGroup(&group);
        for (const int code : {0, 1, 2, 4, 5, 6, 7})
            document.GetPooledFittingsRecord().SetSelected(code, true);
        QMdiArea area;
        area.resize(1300, 1000);
        area.show();
        // shoot follows the steps of the fixture's Open with a caller-made view and the given
        // hint, then saves the frame's picture once the update has run.
        const auto shoot = [&](CTarnelView* view, unsigned hint, const char* name) {
            auto* frame = new CFrmNonResizing;
            frame->Create({view}, &area);
            QCoreApplication::processEvents();
            document.UpdateAllViewsEx(nullptr, hint, &group);
            QCoreApplication::processEvents();
            tarnel_test::SaveScreenshot(*frame, name);
        };
        shoot(new CFVGroupHeterogeneity, 0x200, "pooled-heterogeneity");
        shoot(new CFVGroupGoodness, 0x400, "pooled-goodness");
        shoot(new CFVGroupFittings, 0x800, "pooled-growth-fittings");
        shoot(new CFVGroupFFCFittings, 0x800, "pooled-ffc-fittings");
        {
            CDlgGroupFloodStatCalc calculator(&area);
            // The calculator is not run modally, so its setup and Calculate are called directly.
            calculator.OnInitDialog();
            calculator.findChild<QLineEdit*>("1685")->setText("100");
            calculator.OnCalculate();
            calculator.show();
            tarnel_test::SaveScreenshot(calculator, "pooled-calculator");
            // Half a year is below one year, so the second picture shows the message instead of a
            // flow.
            calculator.findChild<QLineEdit*>("1685")->setText("0.5");
            calculator.OnCalculate();
            tarnel_test::SaveScreenshot(calculator, "pooled-calculator-message");
        }
        for (QMdiSubWindow* window : area.subWindowList())
            delete window;
        document.SetActivePoolingGroup(nullptr);
    }
}

}  // namespace
