// The pooled and QMED analysis dashboard on the shared pooled fixture: the
// view in its child frame in an MDI area, told of the active pooling group
// as the main window's opening does. The site of interest is the reference
// catchment (AREA 100, SAAR 1000, FARL 1, BFIHOST19 0.5, URBEXT 0, annual
// maxima 10, 11, 12, 10, ...); expected figures are worked out here from
// those inputs.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <new>
#include <system_error>
#include <iterator>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

#include <fmt/format.h>

#include "PooledFixture.h"
#include "controls/FrmTarnelBase.h"
#include "controls/SpreadGrid.h"
#include "controls/WndUKCoastline.h"
#include "controls/gridmodel/GridSheetModel.h"
#include "pooledui/DesignFloodReportRunner.h"
#include "pooledui/DlgGroupAMTab.h"
#include "pooledui/DlgGroupCDTab.h"
#include "pooledui/DlgGroupMain.h"
#include "pooledui/DlgGroupSuitabilityTab.h"
#include "pooledui/GroupMembersTabCtrl.h"
#include "pooledui/GroupTree.h"
#include "pooledui/ViewGroupDashboard.h"
#include "pooling/PoolingGroup.h"
#include "project/DocTarnelQOV.h"
#include "project/ViewHints.h"
#include "qtsupport/UiHooksTestScope.h"
#include "shell/DocTemplates.h"
#include "stations/Suitability.h"
#include "stations/Station.h"

namespace
{

class ViewGroupDashboardTest : public pooledui_test::PooledFixture
{
protected:
    // The group of fixture members 2001 .. 2008 (or none), QMED from
    // catchment descriptors, as the active group.
    void OpenDashboardGroup(int methodYear, int siteYears = 20, bool withMembers = true)
    {
        OpenPooledProject(methodYear, 12, {}, siteYears);
        if (withMembers)
        {
            std::vector<std::uint32_t> numbers;
            for (int i = 0; i < kDashboardMembers; ++i)
                numbers.push_back(Number(i));
            AddMembers(numbers);
        }
        m_group.SetName("Test");
        m_group.SetUrbanStrategy(false);
        m_group.SetQMEDMethod(4);
        m_document.SetActivePoolingGroup(&m_group);
        m_area.resize(1200, 900);
        m_area.show();
    }
    void TearDown() override
    {
        for (QMdiSubWindow* window : m_area.subWindowList())
            delete window;
        m_document.SetActivePoolingGroup(nullptr);
    }
    CViewGroupDashboard* OpenDashboard()
    {
        auto* view = new CViewGroupDashboard;
        auto* frame = new CFrmTarnelBase;
        frame->Create({view}, &m_area);
        QCoreApplication::processEvents();
        m_document.UpdateAllViewsEx(nullptr, ViewHint::kGroupBits, &m_group);
        QCoreApplication::processEvents();
        return view;
    }
    static QString DashboardText(const QWidget& view, int id)
    {
        auto* label = view.findChild<QLabel*>(QString::number(id));
        if (label == nullptr)
        {
            ADD_FAILURE() << "no text " << id;
            return {};
        }
        return label->text();
    }
    static QCheckBox* DashboardBox(const QWidget& view, int id)
    {
        auto* box = view.findChild<QCheckBox*>(QString::number(id));
        EXPECT_NE(box, nullptr) << id;
        return box;
    }

    static constexpr int kDashboardMembers = 8;
    tarnel_test::CUiHooksTestScope m_hooks;
    QMdiArea m_area;
};

// The table tests: the parameter is the row of the test's table.
class ViewGroupDashboardTableTest : public ViewGroupDashboardTest, public ::testing::WithParamInterface<int>
{
};
class ViewGroupDashboardYearTest : public ViewGroupDashboardTableTest
{
};

// QMED by the catchment-descriptor equation of each method year for the
// reference catchment.
double DashboardHandQmed(int methodYear)
{
    if (methodYear == CDocTarnelQOV::kMethodYear2025)
        return 6.8247 * std::pow(100.0, 0.8499) * 0.178 * std::pow(0.0321, 0.25);
    return 8.3062 * std::pow(100.0, 0.851) * 0.1536 * std::pow(0.046, 0.25);
}

TEST_P(ViewGroupDashboardYearTest, ReadOutsOfEachMethodYear)
{
    struct Case
    {
        int methodYear;
        const char* urbextCaption;
        const char* qmed;
    };
    // The QMED texts are the equations worked by hand (see DashboardHandQmed).
    const Case cases[] = {{CDocTarnelQOV::kMethodYear2025, "URBEXT2015:", "25.759"},
                          {CDocTarnelQOV::kMethodYear2008, "URBEXT2000:", "29.750"}};
    ASSERT_LT(static_cast<std::size_t>(GetParam()), std::size(cases));
    const Case& c = cases[GetParam()];
    SCOPED_TRACE(c.methodYear);
    OpenDashboardGroup(c.methodYear);
    m_group.SetUrbextLimit(0.03f);
    CViewGroupDashboard* view = OpenDashboard();
    EXPECT_EQ(DashboardText(*view, 1581), c.qmed);
    EXPECT_EQ(DashboardText(*view, 1581).toStdString(), fmt::format("{:.3f}", DashboardHandQmed(c.methodYear)));
    EXPECT_EQ(DashboardText(*view, 1580), "Rural");
    EXPECT_EQ(DashboardText(*view, 1533), "1.000");
    EXPECT_EQ(DashboardText(*view, 1695), c.urbextCaption);
    EXPECT_EQ(DashboardText(*view, 1571), "0.0000");
    EXPECT_EQ(DashboardText(*view, 1574), "(Pool limit: 0.0300)");
    EXPECT_EQ(DashboardText(*view, 1535), "Parameters: Default");
    EXPECT_TRUE(DashboardText(*view, 1528).startsWith("Method: ")) << DashboardText(*view, 1528).toStdString();
    EXPECT_EQ(DashboardText(*view, 1569), "Yes");
    EXPECT_EQ(DashboardText(*view, 1570), "Yes");
    // 20 annual maxima and no peaks over threshold.
    EXPECT_EQ(DashboardText(*view, 1583), "AM: 20    POT: n/a");
    EXPECT_FALSE(view->findChild<QLabel*>("1583")->isHidden());
    EXPECT_TRUE(view->findChild<QLabel*>("1584")->isHidden());
    // The members' record lengths 7 + (5 i) % 24, i = 0 .. 7.
    EXPECT_EQ(DashboardText(*view, 1679), "124");
    const std::string title = fmt::format("Pooled & QMED analysis dashboard  Test - rural. Method: {}",
                                          c.methodYear);
    EXPECT_EQ(view->GetParentFrame()->windowTitle().toStdString(), title);
    // No flood frequency curve derived yet.
    for (const int id : {1542, 1496, 1494, 1495})
        EXPECT_FALSE(view->findChild<QPushButton*>(QString::number(id))->isEnabled()) << id;
    EXPECT_TRUE(view->findChild<QPushButton*>("1589")->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Rows, ViewGroupDashboardYearTest, ::testing::Range(0, 2));

// User urbanisation: a valid 2025 URBEXT of 0.1 and an invalid value of 2
// (UAF -1), each with "Show urbanised results" off and on, at-site QMED off.
TEST_P(ViewGroupDashboardTableTest, UrbanisedQmedAndTypes)
{
    // UAF = (1 + 0.3x)^1.8838 (1 + 0.3x (70 / (67.0674 - 63.82 BFIHOST19scaled) - 1))^3.52.
    const double x = 0.1;
    const double handUaf =
        std::pow(1.0 + 0.3 * x, 1.8838) * std::pow(1.0 + 0.3 * x * (70.0 / (67.0674 - 63.82 * 0.5) - 1.0), 3.52);
    const double handQmed = DashboardHandQmed(CDocTarnelQOV::kMethodYear2025);
    ASSERT_EQ(fmt::format("{:.3f}", handUaf), "1.172");
    struct Case
    {
        double userValue;
        bool urbanised;
        std::string uaf;
        std::string qmed;
        const char* type;
    };
    const Case cases[] = {
        {0.1, false, "1.172", fmt::format("{:.3f}", handQmed), "Rural"},
        {0.1, true, "1.172", fmt::format("{:.3f}", handQmed * handUaf), "Urban (descriptors)"},
        // Invalid inputs: the product would look like a negative flow.
        {2.0, false, "-", fmt::format("{:.3f}", handQmed), "Rural"},
        {2.0, true, "-", "-", "Urban (descriptors)"},
    };
    ASSERT_EQ(cases[1].qmed, "30.193");
    ASSERT_LT(static_cast<std::size_t>(GetParam()), std::size(cases));
    const Case& c = cases[GetParam()];
    SCOPED_TRACE(fmt::format("{} {}", c.userValue, c.urbanised));
    OpenDashboardGroup(CDocTarnelQOV::kMethodYear2025);
    m_group.SetUrbanUserDefined(1);
    m_group.SetUrbanValueKind(CPoolingGroup::kUserValueURBEXT);
    m_group.SetUrbanUserValue(c.userValue);
    CViewGroupDashboard* view = OpenDashboard();
    EXPECT_EQ(DashboardText(*view, 1695), "URBEXT:");
    EXPECT_EQ(DashboardText(*view, 1535), "Parameters: User Defined");
    QCheckBox* urbanised = DashboardBox(*view, 1512);
    ASSERT_NE(urbanised, nullptr);
    if (c.urbanised)
        urbanised->click();
    EXPECT_EQ(m_group.GetUrbanAdjustment(), c.urbanised);
    EXPECT_EQ(DashboardText(*view, 1533).toStdString(), c.uaf);
    EXPECT_EQ(DashboardText(*view, 1581).toStdString(), c.qmed);
    EXPECT_EQ(DashboardText(*view, 1580), c.type);
}

// With at-site QMED on, the urbanised type is the observed one.
TEST_F(ViewGroupDashboardTest, AtSiteQmedTypeIsObserved)
{
    OpenDashboardGroup(CDocTarnelQOV::kMethodYear2025);
    m_group.SetUseAtSiteQMED(true);
    m_group.SetQMEDMethod(2);
    CViewGroupDashboard* view = OpenDashboard();
    EXPECT_EQ(DashboardText(*view, 1580), "Rural");
    // The median of seven 10s, seven 11s and six 12s; rural, so UAF 1.
    EXPECT_EQ(DashboardText(*view, 1581), "11.000");
    DashboardBox(*view, 1512)->click();
    EXPECT_EQ(DashboardText(*view, 1580), "Observed");
    EXPECT_EQ(DashboardText(*view, 1581), "11.000");
    EXPECT_TRUE(DashboardBox(*view, 1576)->isChecked());
}

// Beside the rural QMED of a gauged site taken from its own annual maxima,
// the note that it is the gauged QMED divided by the UAF (user URBEXT 0.1 of
// 2025: UAF 1.172117, so 11 / 1.172117 = 9.385); nothing beside the urbanised
// (observed) figure, a figure from catchment descriptors, or at an ungauged
// site.
TEST_P(ViewGroupDashboardTableTest, GaugedRuralQmedIsSaidToBeDividedByTheUaf)
{
    const double x = 0.1;
    const double handUaf =
        std::pow(1.0 + 0.3 * x, 1.8838) * std::pow(1.0 + 0.3 * x * (70.0 / (67.0674 - 63.82 * 0.5) - 1.0), 3.52);
    struct Case
    {
        const char* name;
        int siteYears;
        bool atSite;
        bool urbanised;
        std::string qmed;
        const char* type;
        const char* note;
    };
    const Case cases[] = {
        {"gauged, at-site, rural", 20, true, false, fmt::format("{:.3f}", 11.0 / handUaf), "Rural",
         "(gauged QMED ÷ UAF)"},
        {"gauged, at-site, urbanised", 20, true, true, "11.000", "Observed", ""},
        {"gauged, descriptors", 20, false, false, "", "Rural", ""},
        {"ungauged", 0, false, false, "", "Rural", ""},
    };
    ASSERT_EQ(cases[0].qmed, "9.385");
    ASSERT_LT(static_cast<std::size_t>(GetParam()), std::size(cases));
    const Case& c = cases[GetParam()];
    SCOPED_TRACE(c.name);
    OpenDashboardGroup(CDocTarnelQOV::kMethodYear2025, c.siteYears);
    ASSERT_EQ(m_site->IsUngauged(), c.siteYears == 0);
    m_group.SetUrbanUserDefined(1);
    m_group.SetUrbanValueKind(CPoolingGroup::kUserValueURBEXT);
    m_group.SetUrbanUserValue(x);
    if (c.atSite)
    {
        m_group.SetUseAtSiteQMED(true);
        m_group.SetQMEDMethod(2);
    }
    CViewGroupDashboard* view = OpenDashboard();
    if (c.urbanised)
        DashboardBox(*view, 1512)->click();
    EXPECT_EQ(DashboardText(*view, 1580), c.type);
    if (!c.qmed.empty())
        EXPECT_EQ(DashboardText(*view, 1581).toStdString(), c.qmed);
    auto* note = view->findChild<QLabel*>(QStringLiteral("qmedNote"));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text().toStdString(), c.note);
    // The note's whole text in sight beside the figure.
    EXPECT_GE(note->width(), note->sizeHint().width());
}

INSTANTIATE_TEST_SUITE_P(Rows, ViewGroupDashboardTableTest, ::testing::Range(0, 4));

// The record notice of a gauged site whose growth curve uses its own data,
// over suitability for pooling and a record of 4 or 5 years.
TEST_P(ViewGroupDashboardTableTest, RecordNotice)
{
    struct Case
    {
        bool suitable;
        int years;
        const char* tip;  // null: hidden
    };
    const Case cases[] = {
        {true, 4, "Short record length (4yrs)."},
        {true, 5, nullptr},
        {false, 4, "Note the station is designated as 'not suitable for pooling'.\nShort record length (4yrs)."},
        {false, 5, "Note the station is designated as 'not suitable for pooling'."},
    };
    ASSERT_LT(static_cast<std::size_t>(GetParam()), std::size(cases));
    const Case& c = cases[GetParam()];
    OpenDashboardGroup(CDocTarnelQOV::kMethodYear2025, c.years);
    m_site->GetSuitability()->SetSuitableForPooling(c.suitable, true);
    m_group.SetUseAtSiteGrowthCurve(true);
    ASSERT_TRUE(m_group.AddStation(m_site));
    CViewGroupDashboard* view = OpenDashboard();
    auto* icon = view->findChild<QLabel*>("1642");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->isHidden(), c.tip == nullptr);
    if (c.tip != nullptr)
    {
        EXPECT_EQ(icon->toolTip().toStdString(), c.tip);
    }
    // The site's QMED suitability holds: no QMED notice.
    EXPECT_TRUE(view->findChild<QLabel*>("1643")->isHidden());
}

// One fixture member and no de-urbanising: the pooled L-moments are the
// member's sample L-moment ratios (the site is rural: nothing to urbanise).
TEST_F(ViewGroupDashboardTest, PooledLMomentsOfOneMember)
{
    OpenDashboardGroup(CDocTarnelQOV::kMethodYear2025, 20, false);
    AddMembers({Number(0)});
    m_group.SetDeurbaniseGroupLMoments(false);
    CViewGroupDashboard* view = OpenDashboard();
    // Unbiased probability-weighted moments of the series as stored (single
    // precision).
    std::vector<double> values;
    for (const double value : FixtureSeries(0))
        values.push_back(static_cast<float>(value));
    std::sort(values.begin(), values.end());
    const double n = static_cast<double>(values.size());
    double b0 = 0.0, b1 = 0.0, b2 = 0.0;
    for (std::size_t j = 0; j < values.size(); ++j)
    {
        const double i = static_cast<double>(j);
        b0 += values[j] / n;
        b1 += i * values[j] / (n * (n - 1.0));
        b2 += i * (i - 1.0) * values[j] / (n * (n - 1.0) * (n - 2.0));
    }
    const double l2 = 2.0 * b1 - b0;
    const double l3 = 6.0 * b2 - 6.0 * b1 + b0;
    EXPECT_EQ(DashboardText(*view, 1640).toStdString(), fmt::format("{:.3f}", l2 / b0));
    EXPECT_EQ(DashboardText(*view, 1641).toStdString(), fmt::format("{:.3f}", l3 / l2));
    EXPECT_EQ(DashboardText(*view, 1679).toStdString(), std::to_string(values.size()));
}

TEST_F(ViewGroupDashboardTest, AGroupOfFewerThanTwoStationsIsSaidInTheNotices)
{
    OpenDashboardGroup(CDocTarnelQOV::kMethodYear2025, 20, false);
    AddMembers({Number(0)});
    ASSERT_LT(m_group.GetStationCount(), 2);
    CViewGroupDashboard* view = OpenDashboard();
    auto* notice = view->findChild<QLabel*>(QStringLiteral("tooFewStationsNotice"));
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisibleTo(view));
    EXPECT_TRUE(notice->text().startsWith(QStringLiteral("This pooling group has fewer than two stations")));
}

TEST_F(ViewGroupDashboardTest, AGroupOfSeveralStationsHasNoTooFewNotice)
{
    OpenDashboardGroup(CDocTarnelQOV::kMethodYear2025);
    ASSERT_GE(m_group.GetStationCount(), 2);
    CViewGroupDashboard* view = OpenDashboard();
    auto* notice = view->findChild<QLabel*>(QStringLiteral("tooFewStationsNotice"));
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(notice->isVisibleTo(view));
}

// Switching at-site QMED on while QMED comes from catchment descriptors
// selects the annual-maximum method; off again returns to the descriptors.
// The at-site growth curve makes the site the first member and tells the
// tree; off removes it and turns de-urbanise-site off.
TEST_F(ViewGroupDashboardTest, OptionsMoveMethodAndMembership)
{
    OpenDashboardGroup(CDocTarnelQOV::kMethodYear2025);
    pooledui_test::CRecordingTree tree;
    CIGroupTree* previousTree = SetGroupTree(&tree);
    CViewGroupDashboard* view = OpenDashboard();
    ASSERT_EQ(m_group.GetQMEDMethod(), 4);

    DashboardBox(*view, 1576)->click();
    EXPECT_TRUE(m_group.GetUseAtSiteQMED());
    EXPECT_EQ(m_group.GetQMEDMethod(), 2);
    // The median of seven 10s, seven 11s and six 12s.
    EXPECT_EQ(DashboardText(*view, 1581), "11.000");
    DashboardBox(*view, 1576)->click();
    EXPECT_FALSE(m_group.GetUseAtSiteQMED());
    EXPECT_EQ(m_group.GetQMEDMethod(), 4);
    EXPECT_EQ(DashboardText(*view, 1581), "25.759");

    const std::size_t membersBefore = m_group.GetMembers().size();
    DashboardBox(*view, 1637)->click();
    ASSERT_EQ(m_group.GetMembers().size(), membersBefore + 1);
    EXPECT_EQ(m_group.GetMembers().front(), m_site);
    // The site's flag takes the group's (on by default).
    ASSERT_TRUE(m_group.GetDeurbaniseGroupLMoments());
    EXPECT_TRUE(m_group.GetDeurbaniseSiteLMoments());
    EXPECT_TRUE(DashboardBox(*view, 1579)->isChecked());
    DashboardBox(*view, 1637)->click();
    EXPECT_EQ(m_group.GetMembers().size(), membersBefore);
    EXPECT_FALSE(m_group.GetDeurbaniseSiteLMoments());
    EXPECT_FALSE(DashboardBox(*view, 1579)->isChecked());
    EXPECT_EQ(tree.calls, (std::vector<std::string>{"add 1000 first", "remove 1000"}));
    SetGroupTree(previousTree);
}

// A group that asks for the site's data while the site is not a member
// (an urban site leaves its group at the end of the flood-frequency-curve
// wizard): the boxes show what the growth curve uses, off, and a notice
// says why; the group's own options stay. Ticking "Use at-site data" makes
// the site a member again.
TEST_F(ViewGroupDashboardTest, SiteThatIsNotAMemberShowsItsBoxesOff)
{
    OpenDashboardGroup(CDocTarnelQOV::kMethodYear2025);
    m_group.SetUseAtSiteGrowthCurve(true);
    m_group.SetDeurbaniseSiteLMoments(true);
    ASSERT_FALSE(m_group.IsMember(m_site));
    CViewGroupDashboard* view = OpenDashboard();
    auto* notice = view->findChild<QLabel*>(QStringLiteral("siteNotMemberNotice"));
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->text(), "Site not a member of the group");
    EXPECT_EQ(notice->toolTip(),
              "The site of interest is not a member of this pooling group, so the growth curve does not use its "
              "data.");
    EXPECT_FALSE(DashboardBox(*view, 1637)->isChecked());
    EXPECT_FALSE(DashboardBox(*view, 1579)->isChecked());
    EXPECT_FALSE(DashboardBox(*view, 1579)->isEnabled());
    EXPECT_TRUE(m_group.GetUseAtSiteGrowthCurve());
    EXPECT_TRUE(m_group.GetDeurbaniseSiteLMoments());

    DashboardBox(*view, 1637)->click();
    EXPECT_TRUE(m_group.IsMember(m_site));
    EXPECT_TRUE(DashboardBox(*view, 1637)->isChecked());
    EXPECT_FALSE(notice->isVisible());
}

// Switching the at-site growth curve rebuilds the rejected-station list:
// the pooling-suitable rural stations of the pool nearer than the farthest
// member, nearest first, members and the site left out. In 2008 the fixture
// stations differ from the site only by AREA, which grows with the index,
// so their distances grow with it too. Members 2001, 2003 and 2006 (the
// farthest) leave 2002, 2004 and 2005, whatever the list held before.
TEST_F(ViewGroupDashboardTest, AtSiteGrowthCurveRebuildsTheRejectedStations)
{
    OpenDashboardGroup(CDocTarnelQOV::kMethodYear2008, 20, false);
    m_group.SetUrbextLimit(0.03f);
    AddMembers({Number(0), Number(2), Number(5)});
    AddRejected({Number(8)});
    CViewGroupDashboard* view = OpenDashboard();
    auto* tabs = view->findChild<CGroupMembersTabCtrl*>();
    ASSERT_NE(tabs, nullptr);
    const auto rejectedNumbers = [this] {
        std::vector<std::uint32_t> numbers;
        for (const CStation* station : m_group.GetRejectedStations())
            numbers.push_back(station->GetNumber());
        return numbers;
    };
    const std::vector<std::uint32_t> expected = {Number(1), Number(3), Number(4)};
    ASSERT_EQ(rejectedNumbers(), std::vector<std::uint32_t>{Number(8)});

    struct Step
    {
        bool siteIsMember;
    };
    for (const Step step : {Step{true}, Step{false}})
    {
        SCOPED_TRACE(step.siteIsMember);
        DashboardBox(*view, 1637)->click();
        EXPECT_EQ(m_group.IsMember(m_site), step.siteIsMember);
        EXPECT_EQ(rejectedNumbers(), expected);
        // The pages show the members, the heading and the rejected rows.
        const int members = m_group.GetStationCount();
        const CGridSheetModel& sheet = tabs->GetSuitabilityPage()->GetSheet();
        EXPECT_EQ(members, step.siteIsMember ? 4 : 3);
        EXPECT_EQ(sheet.GetRowCount(), members + static_cast<int>(expected.size()) + 3);
        EXPECT_EQ(sheet.GetText(1, members + 2), "Rejected Stations");
        // A stale entry again before the next switch.
        m_group.AddRejectedStation(Station(Number(8)));
    }
}

// "Deurbanise Pooling Group L-moments" carries the site's flag with it only
// for a rural site.
TEST_F(ViewGroupDashboardTest, DeurbaniseGroupCopiesToRuralSite)
{
    OpenDashboardGroup(CDocTarnelQOV::kMethodYear2025);
    m_group.SetUrbextLimit(0.03f);
    m_group.SetDeurbaniseGroupLMoments(true);
    m_group.SetDeurbaniseSiteLMoments(true);
    CViewGroupDashboard* view = OpenDashboard();
    // URBEXT 0 under the limit 0.03: rural, the site follows.
    DashboardBox(*view, 1636)->click();
    EXPECT_FALSE(m_group.GetDeurbaniseGroupLMoments());
    EXPECT_FALSE(m_group.GetDeurbaniseSiteLMoments());
    // A user URBEXT of 0.1 is above the limit: urban, the site keeps its flag.
    m_group.SetUrbanUserDefined(1);
    m_group.SetUrbanValueKind(CPoolingGroup::kUserValueURBEXT);
    m_group.SetUrbanUserValue(0.1);
    DashboardBox(*view, 1636)->click();
    EXPECT_TRUE(m_group.GetDeurbaniseGroupLMoments());
    EXPECT_FALSE(m_group.GetDeurbaniseSiteLMoments());
    EXPECT_EQ(DashboardText(*view, 1571), "0.1000");
    EXPECT_FALSE(view->findChild<QLabel*>("1644")->isHidden());
    EXPECT_TRUE(view->findChild<QLabel*>("1645")->isHidden());
}

// No member with L-moments: the pooled texts say so.
TEST_F(ViewGroupDashboardTest, NoPooledLMomentsShowDashes)
{
    OpenDashboardGroup(CDocTarnelQOV::kMethodYear2025, 20, false);
    CViewGroupDashboard* view = OpenDashboard();
    EXPECT_EQ(DashboardText(*view, 1640), "-");
    EXPECT_EQ(DashboardText(*view, 1641), "-");
    EXPECT_EQ(DashboardText(*view, 1679), "0");
}

// An ungauged site: no record length, the at-site boxes disabled, and a
// group read with at-site flags has them switched off by the group update.
TEST_F(ViewGroupDashboardTest, UngaugedSite)
{
    OpenDashboardGroup(CDocTarnelQOV::kMethodYear2025, 0);
    ASSERT_TRUE(m_site->IsUngauged());
    m_group.SetUseAtSiteQMED(true);
    m_group.SetUseAtSiteGrowthCurve(true);
    CViewGroupDashboard* view = OpenDashboard();
    EXPECT_FALSE(m_group.GetUseAtSiteQMED());
    EXPECT_FALSE(m_group.GetUseAtSiteGrowthCurve());
    EXPECT_TRUE(view->findChild<QLabel*>("1583")->isHidden());
    EXPECT_TRUE(view->findChild<QLabel*>("1646")->isHidden());
    EXPECT_FALSE(view->findChild<QLabel*>("1584")->isHidden());
    EXPECT_EQ(DashboardText(*view, 1584), "There is no AMAX or POT data available for this catchment.");
    for (const int id : {1576, 1637, 1579})
    {
        EXPECT_FALSE(DashboardBox(*view, id)->isEnabled()) << id;
        EXPECT_FALSE(DashboardBox(*view, id)->isChecked()) << id;
    }
    EXPECT_TRUE(DashboardBox(*view, 1636)->isEnabled());
}

// The close hint closes the frame once the document has told every view;
// the Results box has "Derive FFC..." beside "Select Distributions"; the
// template is registered under the view's class name.
TEST_F(ViewGroupDashboardTest, CloseHintFreeCellAndTemplate)
{
    OpenDashboardGroup(CDocTarnelQOV::kMethodYear2025);
    CViewGroupDashboard* view = OpenDashboard();
    QGridLayout* results = view->GetResultsButtonGrid();
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(results->itemAtPosition(CViewGroupDashboard::kDeriveFfcRow, 0)->widget()->objectName(), "1589");
    QLayoutItem* derive =
        results->itemAtPosition(CViewGroupDashboard::kDeriveFfcRow, CViewGroupDashboard::kDeriveFfcColumn);
    ASSERT_NE(derive, nullptr);
    auto* deriveButton = qobject_cast<QPushButton*>(derive->widget());
    ASSERT_NE(deriveButton, nullptr);
    EXPECT_EQ(deriveButton->text(), "Derive FFC...");
    EXPECT_EQ(deriveButton->objectName(), "33010");
    EXPECT_TRUE(deriveButton->isEnabled());

    RegisterGroupDashboard();
    const CDocTemplate* row = FindDocTemplateRow("CViewGroupDashboard", "CFrmTarnelBase");
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->factory);

    ASSERT_EQ(m_area.subWindowList().size(), 1);
    m_document.UpdateAllViewsEx(nullptr, ViewHint::kCloseFrame, nullptr);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(m_area.subWindowList().isEmpty());
}

// The member pages sit in the dashboard; "Add Station" adds the picked
// station and "Reject Station" the selected row's member, each followed by
// the group update, and the total years follows the "AM Data" page.
TEST_F(ViewGroupDashboardTest, MemberPagesAddAndRejectStation)
{
    OpenDashboardGroup(CDocTarnelQOV::kMethodYear2025);
    m_group.SetTargetYears(10);
    pooledui_test::CScriptedPicker picker;
    CViewGroupDashboard* view = OpenDashboard();
    CGroupMembersTabCtrl* tabs = view->GetMemberTabs();
    ASSERT_NE(tabs, nullptr);
    EXPECT_NE(view->findChild<QWidget*>("1483"), nullptr);
    EXPECT_FALSE(tabs->isHidden());
    EXPECT_EQ(tabs->GetGroup(), &m_group);
    // Fixture station i has 7 + (5 i) % 24 annual maxima.
    const auto handYears = [](int index) { return 7 + (5 * index) % 24; };
    int total = 0;
    for (int i = 0; i < kDashboardMembers; ++i)
        total += handYears(i);
    ASSERT_EQ(total, 124);
    EXPECT_EQ(DashboardText(*view, 1679).toStdString(), std::to_string(total));

    picker.Choose(Station(Number(9)));
    view->findChild<QPushButton*>("1447")->click();
    EXPECT_EQ(picker.runs, 1);
    ASSERT_TRUE(m_group.IsMember(Station(Number(9))));
    total += handYears(9);
    EXPECT_EQ(DashboardText(*view, 1679).toStdString(), std::to_string(total));
    const int addedRow = m_group.FindMember(Station(Number(9))) + 1;
    EXPECT_EQ(tabs->GetAMPage()->GetSheet().GetText(1, addedRow),
              m_document.FormatStationLabel(Station(Number(9))));

    // Rejecting the selected row's member; the pages and the total follow.
    const int rejectedRow = m_group.FindMember(Station(Number(3))) + 1;
    tabs->SetSelectedRow(rejectedRow);
    view->findChild<QPushButton*>("1446")->click();
    EXPECT_FALSE(m_group.IsMember(Station(Number(3))));
    total -= handYears(3);
    EXPECT_EQ(DashboardText(*view, 1679).toStdString(), std::to_string(total));
    for (CGroupMemberTab* page : tabs->GetPages())
        for (int row = 1; row <= m_group.GetStationCount(); ++row)
            EXPECT_NE(page->GetSheet().GetText(1, row), m_document.FormatStationLabel(Station(Number(3))))
                << page->windowTitle().toStdString() << " row " << row;
    m_group.RemoveAllStations();
}

// The selection colour of the member pages.
constexpr std::uint32_t kDashboardSelection = 0xC2D3EE;

// The rows of the page's grid shown in the selection colour.
std::vector<int> HighlightedRows(const CGridSheetModel& sheet)
{
    std::vector<int> rows;
    for (int row = 1; row <= sheet.GetRowCount(); ++row)
    {
        bool all = sheet.GetColumnCount() > 0;
        for (int column = 1; column <= sheet.GetColumnCount(); ++column)
            all = all && sheet.GetBackColour(column, row) == kDashboardSelection;
        if (all)
            rows.push_back(row);
    }
    return rows;
}

// A double click as the window system delivers it: press, release, then
// the second press as a double click, and its release.
void DoubleClick(QWidget& widget)
{
    QTest::mouseClick(&widget, Qt::LeftButton);
    QTest::mouseDClick(&widget, Qt::LeftButton);
    QTest::mouseRelease(&widget, Qt::LeftButton);
    QCoreApplication::processEvents();
}

// "Reject Station" double-clicked rejects the one member the user selected:
// after it nothing is selected, so the second click finds no target (no
// second box, no second member gone), and a later press does nothing until
// a row is chosen again. A member selected before "Add Station" stays the
// one selected wherever the new member moves its row.
TEST_F(ViewGroupDashboardTest, ARowCommandActsOnceOnTheMemberTheUserSelected)
{
    OpenDashboardGroup(CDocTarnelQOV::kMethodYear2025);
    // Every rejection falls below the group's target: each says so in a box.
    m_group.SetTargetYears(100000);
    pooledui_test::CScriptedPicker picker;
    CViewGroupDashboard* view = OpenDashboard();
    CGroupMembersTabCtrl* tabs = view->GetMemberTabs();
    ASSERT_NE(tabs, nullptr);
    auto* reject = view->findChild<QPushButton*>("1446");
    ASSERT_NE(reject, nullptr);
    const auto noPageHighlights = [&] {
        for (CGroupMemberTab* page : tabs->GetPages())
        {
            EXPECT_EQ(HighlightedRows(page->GetSheet()), std::vector<int>{}) << page->windowTitle().toStdString();
            EXPECT_FALSE(page->GetGrid().IsBlockSelected()) << page->windowTitle().toStdString();
        }
    };

    // Row 4 chosen by a click on the suitability grid.
    CStation* chosen = m_group.GetMemberAt(3);
    CStation* next = m_group.GetMemberAt(4);
    ASSERT_NE(next, nullptr);
    // The cells a click marks in the grid as well.
    tabs->GetSuitabilityPage()->GetGrid().SelectBlock(CGridRange{1, 4, -1, 4});
    emit tabs->GetSuitabilityPage()->GetGrid().Click(1, 4);
    ASSERT_EQ(tabs->GetSelectedRow(), 4);
    DoubleClick(*reject);
    EXPECT_FALSE(m_group.IsMember(chosen));
    EXPECT_TRUE(m_group.IsMember(next));
    EXPECT_EQ(m_group.GetStationCount(), kDashboardMembers - 1);
    EXPECT_EQ(m_ask.shown.size(), 1u);
    EXPECT_EQ(tabs->GetSelectedRow(), 0);
    noPageHighlights();

    // A later press with nothing selected: nothing happens, no box.
    reject->click();
    EXPECT_EQ(m_group.GetStationCount(), kDashboardMembers - 1);
    EXPECT_EQ(m_ask.shown.size(), 1u);

    // The last member chosen; a member added: the choice stays on the same
    // station, and Reject then takes that one.
    const int last = m_group.GetStationCount();
    CStation* kept = m_group.GetMemberAt(last - 1);
    emit tabs->GetAMPage()->GetGrid().Click(1, last);
    picker.Choose(Station(Number(9)));
    view->findChild<QPushButton*>("1447")->click();
    ASSERT_TRUE(m_group.IsMember(Station(Number(9))));
    EXPECT_EQ(tabs->GetSelectedRow(), m_group.FindMember(kept) + 1);
    for (CGroupMemberTab* page : tabs->GetPages())
        EXPECT_EQ(HighlightedRows(page->GetSheet()), std::vector<int>{m_group.FindMember(kept) + 1})
            << page->windowTitle().toStdString();
    DoubleClick(*reject);
    EXPECT_FALSE(m_group.IsMember(kept));
    EXPECT_TRUE(m_group.IsMember(Station(Number(9))));
    EXPECT_EQ(m_group.GetStationCount(), kDashboardMembers - 1);
    EXPECT_EQ(m_ask.shown.size(), 2u);
    noPageHighlights();
    m_group.RemoveAllStations();
}

// A member added elsewhere reaches the pages and the total with the next
// group update.
TEST_F(ViewGroupDashboardTest, GroupUpdateRefillsMemberPages)
{
    OpenDashboardGroup(CDocTarnelQOV::kMethodYear2008);
    CViewGroupDashboard* view = OpenDashboard();
    ASSERT_NE(view->GetMemberTabs(), nullptr);
    // 2008: no non-flood-years page.
    EXPECT_EQ(view->GetMemberTabs()->GetNonFloodYearsPage(), nullptr);
    AddMembers({Number(10)});
    EXPECT_EQ(DashboardText(*view, 1679), "124");
    m_document.UpdateAllViewsEx(nullptr, ViewHint::kGroupBits, &m_group);
    // 124 + 7 + 50 % 24.
    EXPECT_EQ(DashboardText(*view, 1679), "133");
    const int row = m_group.FindMember(Station(Number(10))) + 1;
    EXPECT_EQ(view->GetMemberTabs()->GetDescriptorPage()->GetSheet().GetText(1, row),
              m_document.FormatStationLabel(Station(Number(10))));
    m_group.RemoveAllStations();
}

// Whatever the report's work throws (memory running out, a thread that
// cannot start) ends the report, not the program: one warning box says why,
// and the button works again.
TEST_F(ViewGroupDashboardTest, AReportStoppedByAnExceptionIsToldInOneBox)
{
    OpenDashboardGroup(CDocTarnelQOV::kMethodYear2025);
    CViewGroupDashboard* view = OpenDashboard();
    QPushButton* report = view->findChild<QPushButton*>("1504");
    ASSERT_NE(report, nullptr);
    struct Case
    {
        const char* what;
        std::function<void()> work;
        std::string text;
    };
    const std::system_error noThread(std::make_error_code(std::errc::resource_unavailable_try_again), "thread");
    const Case cases[] = {
        {"out of memory", [] { throw std::bad_alloc(); }, "There was not enough memory to make the report."},
        {"no thread", [&noThread] { throw noThread; }, noThread.what()},
        {"not an exception", [] { throw 7; }, "The command stopped before it finished."},
    };
    int reports = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const CDesignFloodReportRunner previous =
            SetDesignFloodReportRunner([&](CDocTarnelQOV&, CPoolingGroup&, CWndUKCoastline&) { c.work(); });
        m_hooks.messageBoxes.clear();
        m_hooks.ExpectMessageBox(QMessageBox::Ok);
        report->click();
        SetDesignFloodReportRunner(previous);
        ASSERT_EQ(m_hooks.messageBoxes.size(), 1u);
        EXPECT_EQ(m_hooks.messageBoxes[0].text.toStdString(), c.text);
        EXPECT_EQ(m_hooks.messageBoxes[0].icon, QMessageBox::Warning);
        EXPECT_EQ(m_hooks.messageBoxes[0].caption, QStringLiteral("TARNEL 5"));
    }
    const CDesignFloodReportRunner previous =
        SetDesignFloodReportRunner([&reports](CDocTarnelQOV&, CPoolingGroup&, CWndUKCoastline&) { ++reports; });
    report->click();
    SetDesignFloodReportRunner(previous);
    EXPECT_EQ(reports, 1);
}

// "Report" sets the hidden map to the group's stations at that moment and
// hands the project, the group and the map to the report runner; without a
// runner or without a project it does nothing.
TEST_F(ViewGroupDashboardTest, ReportHandsGroupAndMapToRunner)
{
    struct ReportCall
    {
        CDocTarnelQOV* document;
        CPoolingGroup* group;
        CWndUKCoastline* map;
        std::vector<CStationMapPoint> points;
    };
    std::vector<ReportCall> calls;
    const auto record = [&calls](CDocTarnelQOV& document, CPoolingGroup& group, CWndUKCoastline& map) {
        calls.push_back({&document, &group, &map, map.GetStationPoints()});
    };
    // The fixture's centroids: the reference's (450 000, 250 000) moved the
    // station number % 100 km east; the site first, then the other members.
    const auto handPoints = [this] {
        std::vector<CStationMapPoint> points = {{450000, 250000}};
        for (const CStation* member : m_group.GetMembers())
            if (member != m_site)
                points.push_back({450000 + static_cast<int>(member->GetNumber() % 100) * 1000, 250000});
        return points;
    };

    {
        // No project: nothing runs.
        const CDesignFloodReportRunner previous = SetDesignFloodReportRunner(record);
        const CProjectDocumentScope noProject(nullptr);
        CViewGroupDashboard bare;
        ASSERT_EQ(bare.GetDocument(), nullptr);
        bare.findChild<QPushButton*>("1504")->click();
        bare.findChild<QPushButton*>("1447")->click();
        bare.findChild<QPushButton*>("1446")->click();
        EXPECT_TRUE(calls.empty());
        SetDesignFloodReportRunner(previous);
    }

    OpenDashboardGroup(CDocTarnelQOV::kMethodYear2025);
    CViewGroupDashboard* view = OpenDashboard();
    CWndUKCoastline* map = view->GetCoastlineMap();
    ASSERT_NE(map, nullptr);
    // No runner installed: the button does nothing.
    view->findChild<QPushButton*>("1504")->click();

    const CDesignFloodReportRunner previous = SetDesignFloodReportRunner(record);
    view->findChild<QPushButton*>("1504")->click();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].document, &m_document);
    EXPECT_EQ(calls[0].group, &m_group);
    EXPECT_EQ(calls[0].map, map);
    EXPECT_TRUE(map->isHidden());
    EXPECT_EQ(calls[0].points.size(), static_cast<std::size_t>(kDashboardMembers) + 1);
    EXPECT_EQ(calls[0].points, handPoints());

    // A member added without any update is on the next report's map.
    AddMembers({Number(11)});
    view->findChild<QPushButton*>("1504")->click();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].points.size(), static_cast<std::size_t>(kDashboardMembers) + 2);
    EXPECT_EQ(calls[1].points, handPoints());
    SetDesignFloodReportRunner(previous);
    m_group.RemoveAllStations();
}

// A picture of the dashboard at the main window's size, for a person to look
// at; only when TARNEL_SCREENSHOT_DIR names a folder.
TEST_F(ViewGroupDashboardTest, Screenshot)
{
    if (qEnvironmentVariableIsEmpty("TARNEL_SCREENSHOT_DIR"))
        GTEST_SKIP() << "TARNEL_SCREENSHOT_DIR is not set";
    OpenDashboardGroup(CDocTarnelQOV::kMethodYear2025);
    CViewGroupDashboard* view = OpenDashboard();
    CFrmTarnelBase* frame = view->GetParentFrame();
    frame->resize(940, 710);
    QCoreApplication::processEvents();
    tarnel_test::SaveScreenshot(*frame, "pooled-dashboard");
}

// The dashboard of a group built by the pooling-group dialog on the sample
// dataset, with the member pages, for a person to look at.
TEST(PooledDashboardScreenshots, DashboardOnTheSampleDataset)
{
    if (qEnvironmentVariableIsEmpty("TARNEL_SCREENSHOT_DIR"))
        GTEST_SKIP() << "TARNEL_SCREENSHOT_DIR is not set";
    pooledui_test::CSampleSiteProject sample;
    CStation* site = sample.Site();
    ASSERT_NE(site, nullptr);
    CDocTarnelQOV& document = sample.Document();
    tarnel_test::CUiHooksTestScope hooks;
    CPoolingGroup group;
    ASSERT_TRUE(sample.BuildGroupWithDialog(group));
    group.SetName("Sample");
    group.RebuildRejectedStations();
    document.SetActivePoolingGroup(&group);
    {
        QMdiArea area;
        area.resize(1000, 760);
        area.show();
        auto* view = new CViewGroupDashboard;
        auto* frame = new CFrmTarnelBase;
        frame->Create({view}, &area);
        QCoreApplication::processEvents();
        document.UpdateAllViewsEx(nullptr, ViewHint::kGroupBits, &group);
        frame->resize(940, 710);
        QCoreApplication::processEvents();
        tarnel_test::SaveScreenshot(*frame, "pooled-dashboard-sample");
        delete frame;
    }
    document.SetActivePoolingGroup(nullptr);
    group.RemoveAllStations();
}

}  // namespace
