/*
 * Tests the group-member tab control: which pages and column headers each method year shows, how
 * one chosen row is shared by every page and survives refills, the values and colours of the
 * suitability and descriptor grids, and that rejecting or adding a station refills the pages and
 * notifies the views. Each test opens a pooled project through the fixture, adds members, then
 * builds a fresh control with Tabs() and reads each page's sheet model, where row 0 holds headers
 * and members fill rows from 1 in group order. Two local helpers recompute L-moment ratios and
 * discordancy independently, so the grid's discordancy column is checked against arithmetic that
 * does not go through the control.
 */
#include "pooledui/GroupMembersTabCtrl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include <QCoreApplication>
#include <QTest>

#include "PooledFixture.h"
#include "controls/SpreadGrid.h"
#include "controls/TabCtrlExt.h"
#include "controls/gridmodel/GridColour.h"
#include "controls/gridmodel/GridSheetModel.h"
#include "pooledui/DlgGroupAMTab.h"
#include "pooledui/DlgGroupCDTab.h"
#include "pooledui/DlgGroupSuitabilityTab.h"
#include "pooledui/PoolingGroupSheet.h"
#include "pooling/PoolingGroup.h"
#include "project/DocTarnelQOV.h"
#include "qtsupport/UiHooksTestScope.h"
#include "series/AnnualMaxima.h"
#include "series/StationGap.h"
#include "stations/CatchmentDescriptors.h"
#include "stations/Station.h"

namespace
{

using pooledui_test::AsObject;

using Answer = CIMessageService::Answer;
// Colours the sheets are compared against: kSelection marks the highlighted row, kLightRed a
// failed check, and kGrey the text of the empty row and of rejected stations.
constexpr std::uint32_t kSelection = 0xC2D3EE;
constexpr std::uint32_t kLightRed = 0xFF5F5F;
constexpr std::uint32_t kGrey = 0x808080;

// Sample L-CV, L-skewness and L-kurtosis from unbiased probability-weighted
// moments, written out here.
std::array<double, 3> SampleRatios(std::vector<double> x)
{
    // The rank weights below assume ascending order, so x is sorted first. It is taken by value,
    // so the caller's series is untouched.
    std::sort(x.begin(), x.end());
    const double n = static_cast<double>(x.size());
    double b[4] = {0, 0, 0, 0};
    for (std::size_t i = 0; i < x.size(); ++i)
    {
        const double j = static_cast<double>(i);
        b[0] += x[i];
        // i is the zero-based rank. With n = 4 the smallest value gets weight 0 and the largest
        // weight 1 in b[1]. The divisors (n-1)(n-2)(n-3) need at least four values.
        b[1] += j / (n - 1) * x[i];
        b[2] += j * (j - 1) / ((n - 1) * (n - 2)) * x[i];
        b[3] += j * (j - 1) * (j - 2) / ((n - 1) * (n - 2) * (n - 3)) * x[i];
    }
    // Turns the weighted sums into the means b0 to b3.
    for (double& value : b)
        value /= n;
    const double l1 = b[0];
    // l2 to l4 are linear combinations of b0 to b3. The returned ratios divide by l2, so a series
    // of equal values gives non-finite results.
    const double l2 = 2 * b[1] - b[0];
    const double l3 = 6 * b[2] - 6 * b[1] + b[0];
    const double l4 = 20 * b[3] - 30 * b[2] + 12 * b[1] - b[0];
    return {l2 / l1, l3 / l2, l4 / l2};
}

// D_i = N/3 (u_i - mean)' A^-1 (u_i - mean), A the sum of the outer products.
std::vector<double> Discordancy(const std::vector<std::array<double, 3>>& u)
{
    // mean holds the average of each of the three ratios over all rows.
    const double n = static_cast<double>(u.size());
    std::array<double, 3> mean{0, 0, 0};
    for (const auto& row : u)
        for (int k = 0; k < 3; ++k)
            mean[k] += row[k] / n;
    // a is the unscaled sum of outer products of the deviations. The N/3 factor applied later
    // makes up for the missing division.
    double a[3][3] = {};
    for (const auto& row : u)
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                a[r][c] += (row[r] - mean[r]) * (row[c] - mean[c]);
    // Determinant by cofactor expansion along row 0. It is zero when there are fewer than four
    // rows or the rows are collinear, and then every D is non-finite.
    const double det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
                       a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                       a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
    double inv[3][3];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
        {
            // Cyclic indices give each cofactor its sign without a separate (-1)^(r+c) term, and
            // swapping r and c transposes it into the adjugate. For r = c = 0 this gives (a11*a22
            // - a12*a21)/det.
            const int r1 = (c + 1) % 3, r2 = (c + 2) % 3, c1 = (r + 1) % 3, c2 = (r + 2) % 3;
            inv[r][c] = (a[r1][c1] * a[r2][c2] - a[r1][c2] * a[r2][c1]) / det;
        }
    std::vector<double> d;
    for (const auto& row : u)
    {
        // q is the quadratic form of row i's deviation with A^-1. Summed over all rows it equals
        // trace(A^-1 A) = 3, so the D values add up to exactly N. The discordancy test relies on
        // this.
        double q = 0;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                q += (row[r] - mean[r]) * inv[r][c] * (row[c] - mean[c]);
        d.push_back(n / 3.0 * q);
    }
    return d;
}

// Fixture for the tab-control tests. It adds a factory for fresh controls, sheet readers and a
// helper for an off-dataset station to the pooled project fixture.
class GroupMemberTabsTest : public pooledui_test::PooledFixture
{
protected:
    // Each call builds a new control from the document's current method year and group, so tests
    // build one after changing either. The fixed size gives the grids a real geometry, which mouse
    // clicks on cell rectangles need.
    std::unique_ptr<CGroupMembersTabCtrl> Tabs()
    {
        auto tabs = std::make_unique<CGroupMembersTabCtrl>(&m_document, &m_group);
        tabs->resize(1000, 420);
        return tabs;
    }

    // Reads row 0 from column 1 to the column count, so returned index k is sheet column k + 1.
    static std::vector<std::string> Headers(const CGridSheetModel& sheet)
    {
        std::vector<std::string> headers;
        for (int column = 1; column <= sheet.GetColumnCount(); ++column)
            headers.push_back(sheet.GetText(column, 0));
        return headers;
    }

    // A row counts as highlighted only if every column has the selection back colour, so a single
    // uncoloured cell makes it false.
    static bool RowHighlighted(const CGridSheetModel& sheet, int row)
    {
        for (int column = 1; column <= sheet.GetColumnCount(); ++column)
        {
            if (sheet.GetBackColour(column, row) != kSelection)
                return false;
        }
        return true;
    }

    // A station the project holds but its dataset does not list.
    CStation* OutsideStation(std::uint32_t number)
    {
        // Reloads fixture station 2's file under a new number, so its data is real but its number
        // is not in the dataset list.
        auto station = LoadStation(StationPath(Number(2)));
        station->SetNumber(number);
        return AddToProject(std::move(station));
    }

    // Collects the UI hook calls made during each test. The descriptor test reads and clears the
    // URLs it records.
    tarnel_test::CUiHooksTestScope m_hooks;
};

TEST_F(GroupMemberTabsTest, TabsAndHeadersFollowTheMethodYear)
{
    OpenPooledProject(CDocTarnelQOV::kMethodYear2025);
    AddMembers({Number(0), Number(1)});
    // Both years run on the same project. A new control is built after each SetMethodYear, because
    // the tabs are read from a fresh instance.
    for (const int year : {CDocTarnelQOV::kMethodYear2025, CDocTarnelQOV::kMethodYear2008})
    {
        SCOPED_TRACE(year);
        ASSERT_TRUE(m_document.SetMethodYear(year));
        auto tabs = Tabs();
        std::vector<std::string> labels;
        for (int i = 0; i < tabs->GetTabs().count(); ++i)
            labels.push_back(tabs->GetTabs().tabText(i).toStdString());
        // Only 2025 adds the non-flood-years page, whose headers carry an NFY suffix. The 2008
        // control returns a null pointer for that page.
        if (year == CDocTarnelQOV::kMethodYear2025)
        {
            EXPECT_EQ(labels, (std::vector<std::string>{"AM Data", "AM Data - Non-flood years", "Suitability",
                                                        "Catchment Descriptors"}));
            EXPECT_EQ(Headers(tabs->GetNonFloodYearsPage()->GetSheet()),
                      (std::vector<std::string>{"Station", "Distance (SDM)", "Years of data", "QMED AM",
                                                "L-CV Observed NFY", "L-CV Deurbanised NFY", "L-SKEW Observed NFY",
                                                "L-SKEW Deurbanised NFY"}));
        }
        else
        {
            EXPECT_EQ(labels, (std::vector<std::string>{"AM Data", "Suitability", "Catchment Descriptors"}));
            EXPECT_EQ(tabs->GetNonFloodYearsPage(), nullptr);
        }
        EXPECT_EQ(Headers(tabs->GetAMPage()->GetSheet()),
                  (std::vector<std::string>{"Station", "Distance (SDM)", "Years of data", "QMED AM", "L-CV Observed",
                                            "L-CV Deurbanised", "L-SKEW Observed", "L-SKEW Deurbanised"}));
        // The two trailing " " headers sit over columns 11 and 12, which the suitability test
        // shows to be button cells.
        EXPECT_EQ(Headers(tabs->GetSuitabilityPage()->GetSheet()),
                  (std::vector<std::string>{"Station", "Suitable for QMED", "Suitable for Pooling", "Years",
                                            "Non-flood years", "Percentage Non-flood years", "Mann Kendall (MKZ)",
                                            "MKZ Significance (%)", "Discordancy", "Comments", " ", " "}));
        EXPECT_EQ(Headers(tabs->GetDescriptorPage()->GetSheet()),
                  (std::vector<std::string>{"Station", "Distance (SDM)", "AREA", "SAAR6190", "SAAR9120", "FPEXT",
                                            "FARL", "FARL2015", "URBEXT2000", "URBEXT2015", "BFIHOST19",
                                            "BFIHOST19scaled", "NRFA Station"}));
    }
}

TEST_F(GroupMemberTabsTest, TheSelectedRowIsHighlightedOnEveryPageAndSurvivesRefills)
{
    OpenPooledProject(CDocTarnelQOV::kMethodYear2025);
    AddMembers({Number(0), Number(1), Number(2), Number(4)});
    auto tabs = Tabs();
    // A new control selects row 1, the first member.
    EXPECT_EQ(tabs->GetSelectedRow(), 1);
    for (CGroupMemberTab* page : tabs->GetPages())
        EXPECT_TRUE(RowHighlighted(page->GetSheet(), 1)) << page->windowTitle().toStdString();

    // Emitting the grid's Click signal directly, with column 1 and row 3, selects row 3 without
    // any real input.
    emit tabs->GetSuitabilityPage()->GetGrid().Click(1, 3);
    EXPECT_EQ(tabs->GetSelectedRow(), 3);
    // Row 0 is the header row, so selecting it is ignored and row 3 stays chosen.
    tabs->SetSelectedRow(0);
    EXPECT_EQ(tabs->GetSelectedRow(), 3);
    // Re-setting the group refills every page, and the highlight must be applied again to row 3
    // only.
    tabs->SetGroup(&m_group);
    for (CGroupMemberTab* page : tabs->GetPages())
    {
        SCOPED_TRACE(page->windowTitle().toStdString());
        EXPECT_TRUE(RowHighlighted(page->GetSheet(), 3));
        EXPECT_FALSE(RowHighlighted(page->GetSheet(), 1));
    }

    // A null group leaves the AM grids as they are.
    const std::string before = tabs->GetAMPage()->GetSheet().GetCopyText(CGridRange::All());
    tabs->SetGroup(nullptr);
    EXPECT_EQ(tabs->GetAMPage()->GetSheet().GetCopyText(CGridRange::All()), before);
    // The non-flood-years page has members + 4 rows, one more than the +3 layout of the
    // suitability and descriptor pages.
    EXPECT_EQ(tabs->GetNonFloodYearsPage()->GetSheet().GetRowCount(), m_group.GetStationCount() + 4);
}

// The row moved to by keys is the chosen row, as a clicked one is, on every
// page; "Reject Station" then rejects that member.
TEST_F(GroupMemberTabsTest, KeysChooseTheRowThatRejectStationActsOn)
{
    OpenPooledProject(CDocTarnelQOV::kMethodYear2025);
    AddMembers({Number(0), Number(1), Number(2), Number(4), Number(6)});
    auto tabs = Tabs();
    tabs->show();
    CSpreadGrid& grid = tabs->GetAMPage()->GetGrid();
    // Clicks the centre of the cell at model index (1, 0) through the viewport; the assertion
    // below expects this to choose sheet row 2.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(grid.model()->index(1, 0)).center());
    QCoreApplication::processEvents();
    ASSERT_EQ(tabs->GetSelectedRow(), 2);
    // Two Down keys move the choice from row 2 to row 4. processEvents lets queued selection
    // changes reach the control before the checks.
    QTest::keyClick(&grid, Qt::Key_Down);
    QTest::keyClick(&grid, Qt::Key_Down);
    QCoreApplication::processEvents();
    EXPECT_EQ(tabs->GetSelectedRow(), 4);
    for (CGroupMemberTab* page : tabs->GetPages())
    {
        SCOPED_TRACE(page->windowTitle().toStdString());
        EXPECT_TRUE(RowHighlighted(page->GetSheet(), 4));
        EXPECT_FALSE(RowHighlighted(page->GetSheet(), 2));
    }
    // Up leaves row 3 chosen, so member index 2 is the one to reject and member index 1, the
    // clicked row, must stay.
    QTest::keyClick(&grid, Qt::Key_Up);
    QCoreApplication::processEvents();
    ASSERT_EQ(tabs->GetSelectedRow(), 3);

    const CStation* chosen = m_group.GetMemberAt(2);
    const CStation* clicked = m_group.GetMemberAt(1);
    tabs->RemoveSelectedStation();
    EXPECT_FALSE(m_group.IsMember(chosen));
    EXPECT_TRUE(m_group.IsMember(clicked));
    // Empties the group before the fixture tears down.
    m_group.RemoveAllStations();
}

// The parameter m is the number of rejected stations: 0 or 2.
class GroupSuitabilityGrid : public GroupMemberTabsTest, public testing::WithParamInterface<int>
{
};

INSTANTIATE_TEST_SUITE_P(Rejected, GroupSuitabilityGrid, testing::Values(0, 2));

TEST_P(GroupSuitabilityGrid, RowsTextsAndColours)
{
    const int m = GetParam();
    OpenPooledProject(CDocTarnelQOV::kMethodYear2025, 12);
    // Members are added one at a time. The loop below maps rows back to fixture indices through
    // the station numbers rather than by position.
    const std::vector<int> members = {0, 1, 3, 5, 9};
    for (const int index : members)
        AddMembers({Number(index)});
    if (m > 0)
        AddRejected({Number(4), Number(6)});
    m_group.SetStationComment(Number(1), "Check the weir");
    auto tabs = Tabs();
    const int n = static_cast<int>(members.size());
    // The highlight on the empty row, so that every member row shows its
    // own colours.
    tabs->SetSelectedRow(n + 1);
    const CGridSheetModel& sheet = tabs->GetSuitabilityPage()->GetSheet();
    // Layout: header at 0, members at 1..n, an empty row at n+1, a label row at n+2, and rejected
    // stations from n+3. For n = 5 and m = 2 that is 10 rows, with rejected stations at 8 and 9.
    // With m = 0 the label row is present but blank.
    ASSERT_EQ(sheet.GetRowCount(), n + m + 3);
    EXPECT_EQ(sheet.GetText(1, n + 2), m > 0 ? "Rejected Stations" : "");
    // With rejected stations the grey text runs from the empty row through the last rejected row;
    // without them it covers only the empty row. Columns 1 to 9 are checked.
    for (int row = n + 1; row <= (m > 0 ? n + m + 2 : n + 1); ++row)
        for (int column = 1; column <= 9; ++column)
            EXPECT_EQ(sheet.GetTextColour(column, row), kGrey) << column << "," << row;
    if (m > 0)
    {
        EXPECT_EQ(sheet.GetText(1, n + 3), m_document.FormatStationLabel(Station(Number(4))));
        EXPECT_EQ(sheet.GetText(1, n + 4), m_document.FormatStationLabel(Station(Number(6))));
        // A rejected station gets no discordancy value.
        EXPECT_EQ(sheet.GetDisplayText(9, n + 3), "");
    }

    bool shortRecordSeen = false;
    for (int i = 0; i < n; ++i)
    {
        // Station numbers start at kFirstNumber, so subtracting it gives the fixture index for
        // this row.
        const int index = static_cast<int>(m_group.GetMemberAt(i)->GetNumber() - kFirstNumber);
        const int row = i + 1;
        SCOPED_TRACE(index);
        const SyntheticStation s = FixtureStation(index);
        EXPECT_EQ(sheet.GetText(2, row), s.suitableForQmed ? "Yes" : "No");
        EXPECT_EQ(sheet.GetBackColour(2, row) == kLightRed, !s.suitableForQmed);
        EXPECT_EQ(sheet.GetText(3, row), s.suitableForPooling ? "Yes" : "No");
        EXPECT_EQ(sheet.GetBackColour(3, row) == kLightRed, !s.suitableForPooling);
        const int years = static_cast<int>(s.annualMaxima.size());
        EXPECT_EQ(sheet.GetText(4, row), std::to_string(years));
        // Fewer than 8 years turns the cell red. shortRecordSeen confirms that a 7-year record,
        // just below the limit, was among the members.
        EXPECT_EQ(sheet.GetBackColour(4, row) == kLightRed, years < 8);
        shortRecordSeen = shortRecordSeen || years == 7;
        // Non-flood years: below half the median.
        std::vector<double> sorted = s.annualMaxima;
        std::sort(sorted.begin(), sorted.end());
        const std::size_t k = sorted.size();
        // An even count averages the two middle values. For {1,2,3,4} the median is 2.5, the
        // threshold is 1.25, and one year counts as non-flood.
        const double median = k % 2 ? sorted[k / 2] : (sorted[k / 2 - 1] + sorted[k / 2]) / 2;
        const int nonFlood = static_cast<int>(
            std::count_if(sorted.begin(), sorted.end(), [&](double v) { return v < median / 2; }));
        EXPECT_EQ(sheet.GetText(5, row), std::to_string(nonFlood));
        // Two decimals: 1 non-flood year out of 4 shows "25.00".
        EXPECT_EQ(sheet.GetText(6, row), fmt::format("{:.2f}", 100.0 * nonFlood / years));
        // Only members with index % 4 == 1 (1, 5 and 9 here) have trend values. Index 5 expects
        // MKZ "1.75" and significance 10. Index 9 has significance 0, which shows as "None".
        if (index % 4 == 1)
        {
            EXPECT_EQ(sheet.GetText(7, row), fmt::format("{:.2f}", 1.25 + 0.1 * index));
            const int significance = (index % 3) * 5;
            EXPECT_EQ(sheet.GetText(8, row), significance == 0 ? "None" : std::to_string(significance));
        }
        else
        {
            EXPECT_EQ(sheet.GetText(7, row), "");
            EXPECT_EQ(sheet.GetText(8, row), "");
        }
        EXPECT_EQ(sheet.GetText(10, row), index == 1 ? "Check the weir" : "");
        // Column 10 holds the comment, left-aligned. Column 11 is a picture button and column 12 a
        // button captioned "NRFA trends".
        EXPECT_EQ(sheet.GetAlignment(10, row), EGridAlign::Left);
        EXPECT_EQ(sheet.GetCellType(11, row).GetKind(), EGridCellKind::Button);
        EXPECT_FALSE(sheet.GetCellType(11, row).GetPicture().empty());
        EXPECT_EQ(sheet.GetCellType(12, row).GetCaption(), "NRFA trends");
    }
    EXPECT_TRUE(shortRecordSeen);
}

TEST_F(GroupMemberTabsTest, SuitabilityLeavesThePercentageEmptyWithoutCountedYears)
{
    OpenPooledProject(CDocTarnelQOV::kMethodYear2025);
    AddMembers({Number(0), Number(1)});
    CStation* station = Station(Number(1));
    // Every value in a rejected period and the option off: 0 counted years.
    auto period = std::make_unique<CStationGap>(CDate(1900, 1, 1), CDate(2100, 1, 1));
    ASSERT_TRUE(station->GetAnnualMaxima()->AddRejectedPeriod(period));
    m_document.SetUseRejectedPeriods(0);
    auto tabs = Tabs();
    const CGridSheetModel& sheet = tabs->GetSuitabilityPage()->GetSheet();
    // Row 2 is the second member. With 0 years the percentage stays blank instead of dividing by
    // zero.
    EXPECT_EQ(sheet.GetText(4, 2), "0");
    EXPECT_EQ(sheet.GetText(6, 2), "");
}

TEST_F(GroupMemberTabsTest, DiscordancyAgreesWithAnIndependentComputation)
{
    OpenPooledProject(CDocTarnelQOV::kMethodYear2025, 20);
    // A count of 4 is below the smallest size with a critical value, so the column must be blank.
    // The counts 5, 6 and 20 are checked numerically.
    for (const int count : {4, 5, 6, 20})
    {
        SCOPED_TRACE(count);
        // Each pass starts from an empty group and then adds the first count stations.
        m_group.RemoveAllStations();
        std::vector<std::array<double, 3>> u;
        for (int i = 0; i < count; ++i)
        {
            AddMembers({Number(i)});
            u.push_back(SampleRatios(FixtureSeries(i)));
        }
        auto tabs = Tabs();
        // Moves the highlight to the empty row so that no member's red discordancy colour is
        // hidden.
        tabs->SetSelectedRow(count + 1);
        const CGridSheetModel& sheet = tabs->GetSuitabilityPage()->GetSheet();
        if (count < 5)
        {
            for (int row = 1; row <= count; ++row)
                EXPECT_EQ(sheet.GetDisplayText(9, row), "");
            continue;
        }
        // The members in the group's order.
        std::vector<std::array<double, 3>> ordered;
        // u is indexed by fixture index, so it is reordered to the group's member order to line up
        // with the grid rows.
        for (const CStation* member : m_group.GetMembers())
            ordered.push_back(u[member->GetNumber() - kFirstNumber]);
        const std::vector<double> d = Discordancy(ordered);
        const double critical = CriticalDiscordancy(count);
        EXPECT_EQ(critical, count == 5 ? 1.333 : count == 6 ? 1.648 : 3.000);
        double sum = 0;
        for (int row = 1; row <= count; ++row)
        {
            const std::string shown = sheet.GetDisplayText(9, row);
            ASSERT_FALSE(shown.empty()) << row;
            const double value = std::stod(shown);
            sum += value;
            // The tolerance allows for rounding of the shown text.
            EXPECT_NEAR(value, d[static_cast<std::size_t>(row - 1)], 0.0015) << row;
            // The colour is only checked when |D| is more than 0.002 from the critical value,
            // because a rounded value near the boundary could fall on either side.
            if (std::fabs(std::fabs(d[row - 1]) - critical) > 0.002)
                EXPECT_EQ(sheet.GetBackColour(9, row) == kLightRed, std::fabs(d[row - 1]) >= critical) << row;
        }
        // The D values must add up to the member count, as the helper's trace argument shows. The
        // allowance grows with count to absorb rounding in each row.
        EXPECT_NEAR(sum, count, 0.0005 * count + 1e-9);
    }
    // Critical values for 5 to 15 members. From 15 upward the value stays at 3.000, which is
    // checked again at 20.
    const double table[] = {1.333, 1.648, 1.917, 2.140, 2.329, 2.491, 2.632, 2.757, 2.869, 2.971, 3.000};
    for (int n = 5; n <= 15; ++n)
        EXPECT_EQ(CriticalDiscordancy(n), table[n - 5]) << n;
    EXPECT_EQ(CriticalDiscordancy(20), 3.000);
}

TEST_F(GroupMemberTabsTest, DescriptorGridShowsTheMethodYearsTwins)
{
    OpenPooledProject(CDocTarnelQOV::kMethodYear2025);
    // The subject site is a member too, so its distance and descriptors appear in the grid.
    AddMembers({m_site->GetNumber(), Number(1), Number(2)});
    // Added directly with AddStation, so this member has no dataset entry and no link button.
    CStation* outside = OutsideStation(4444);
    ASSERT_TRUE(m_group.AddStation(outside));
    AddRejected({Number(3)});
    for (const int year : {CDocTarnelQOV::kMethodYear2025, CDocTarnelQOV::kMethodYear2008})
    {
        SCOPED_TRACE(year);
        ASSERT_TRUE(m_document.SetMethodYear(year));
        auto tabs = Tabs();
        const CGridSheetModel& sheet = tabs->GetDescriptorPage()->GetSheet();
        const bool is2025 = year == CDocTarnelQOV::kMethodYear2025;
        // Paired columns for the two years: SAAR6190/SAAR9120, FARL/FARL2015,
        // URBEXT2000/URBEXT2015 and BFIHOST19/BFIHOST19scaled. 2025 hides the first of each pair
        // and 2008 hides the second.
        for (const int column : {4, 7, 9, 11})
        {
            EXPECT_EQ(sheet.IsColumnHidden(column), is2025) << column;
            EXPECT_EQ(sheet.IsColumnHidden(column + 1), !is2025) << column;
        }
        const std::vector<double> distances = m_group.GetMemberDistances();
        for (int i = 0; i < m_group.GetStationCount(); ++i)
        {
            const int row = i + 1;
            const CStation* station = m_group.GetMemberAt(i);
            const CCatchmentDescriptors* d = station->GetDescriptors();
            // Distances and most descriptors show three decimals, and URBEXT shows four.
            EXPECT_EQ(sheet.GetText(2, row), fmt::format("{:.3f}", distances[i]));
            EXPECT_EQ(sheet.GetText(3, row), fmt::format("{:.3f}", d->GetArea()));
            EXPECT_EQ(sheet.GetText(6, row), fmt::format("{:.3f}", d->GetFPEXT()));
            if (is2025)
            {
                EXPECT_EQ(sheet.GetText(5, row), std::to_string(d->GetSAAR9120()));
                EXPECT_EQ(sheet.GetText(8, row), fmt::format("{:.3f}", d->GetFARL2015()));
                EXPECT_EQ(sheet.GetText(10, row), fmt::format("{:.4f}", d->GetURBEXT(2015)));
                EXPECT_EQ(sheet.GetText(12, row), fmt::format("{:.3f}", d->GetBFIHOST19Scaled()));
                // The hidden 2008 SAAR column is also left empty in 2025.
                EXPECT_EQ(sheet.GetText(4, row), "");
            }
            else
            {
                EXPECT_EQ(sheet.GetText(4, row), std::to_string(d->GetSAAR()));
                EXPECT_EQ(sheet.GetText(7, row), fmt::format("{:.3f}", d->GetFARL()));
                EXPECT_EQ(sheet.GetText(9, row), fmt::format("{:.4f}", d->GetURBEXT(2000)));
                EXPECT_EQ(sheet.GetText(11, row), fmt::format("{:.3f}", d->GetBFIHOST19()));
                for (const int column : {5, 8, 10, 12})
                    EXPECT_EQ(sheet.GetText(column, row), "") << column;
            }
            const bool listed = station != outside;
            EXPECT_EQ(sheet.GetCellType(13, row).GetKind() == EGridCellKind::Button, listed) << row;
            if (listed)
                EXPECT_EQ(sheet.GetCellType(13, row).GetCaption(), "NRFA station");
        }
        // First rejected station's row: members, then the empty row and the label row.
        const int rejectedRow = m_group.GetStationCount() + 3;
        EXPECT_EQ(sheet.GetText(2, rejectedRow), fmt::format("{:.3f}", m_group.GetRejectedStationDistances()[0]));
        EXPECT_EQ(sheet.GetTextColour(8, rejectedRow), kGrey);

        // A member's button opens its archive page.
        const int memberRow = m_group.FindMember(Station(Number(2))) + 1;
        // A click in the link column records one URL carrying the station number, and it also
        // makes that row the chosen one.
        emit tabs->GetDescriptorPage()->GetGrid().Click(CDlgGroupCDTab::kLinkColumn, memberRow);
        ASSERT_EQ(m_hooks.urls.size(), 1);
        EXPECT_TRUE(m_hooks.urls[0].contains(QString::number(Number(2)))) << m_hooks.urls[0].toStdString();
        m_hooks.urls.clear();
        EXPECT_EQ(tabs->GetSelectedRow(), memberRow);
    }
    m_group.RemoveAllStations();
}

TEST_F(GroupMemberTabsTest, RejectAndAddStationRefillEveryPageAndTellTheViews)
{
    OpenPooledProject(CDocTarnelQOV::kMethodYear2025, 12);
    AddMembers({m_site->GetNumber(), Number(0), Number(1), Number(2)});
    // The group gets a target of 10 years before the control is built.
    m_group.SetTargetYears(10);
    // Supplies the station that AddStation below will pick.
    pooledui_test::CScriptedPicker picker;
    auto tabs = Tabs();
    // Total years is the sum of each member's GetRecordLength(0).
    auto yearsOf = [this] {
        int years = 0;
        for (const CStation* member : m_group.GetMembers())
            years += member->GetRecordLength(0);
        return years;
    };
    EXPECT_EQ(tabs->GetTotalYears(), yearsOf());

    // The pages build the station pool first (its own notice); then a
    // declined removal of the site leaves the group.
    EnsureStationPool();
    // The scripted No answers the confirmation for removing row 1, the site added first. The group
    // keeps 4 members, yet the views still get exactly one update for the group.
    m_ask.answers = {Answer::No};
    tabs->SetSelectedRow(1);
    m_view.hints.clear();
    m_view.objects.clear();
    tabs->RemoveSelectedStation();
    EXPECT_EQ(m_group.GetStationCount(), 4);
    ASSERT_EQ(m_view.hints.size(), 1u);
    EXPECT_EQ(m_view.hints[0], 0xFFE80);
    EXPECT_EQ(m_view.objects[0], AsObject(&m_group));

    // Row 3 holds member index 2, which is removed without any question being answered.
    tabs->SetSelectedRow(3);
    const CStation* removed = m_group.GetMemberAt(2);
    tabs->RemoveSelectedStation();
    EXPECT_FALSE(m_group.IsMember(removed));
    EXPECT_EQ(tabs->GetTotalYears(), yearsOf());
    for (CGroupMemberTab* page : tabs->GetPages())
        EXPECT_EQ(page->GetSheet().GetRowCount() - (page == tabs->GetAMPage() ||
                                                    page == tabs->GetNonFloodYearsPage()
                                                        ? 1
                                                        : 0),
                  m_group.GetStationCount() + m_group.GetRejectedStationCount() + 3)
            << page->windowTitle().toStdString();

    // The picker returns Number(6). Adding it refills the pages and sends one update naming the
    // group.
    picker.Choose(Station(Number(6)));
    m_view.hints.clear();
    m_view.objects.clear();
    tabs->AddStation();
    EXPECT_TRUE(m_group.IsMember(Station(Number(6))));
    EXPECT_EQ(tabs->GetTotalYears(), yearsOf());
    ASSERT_EQ(m_view.hints.size(), 1u);
    EXPECT_EQ(m_view.objects[0], AsObject(&m_group));
    const std::string label = m_document.FormatStationLabel(Station(Number(6)));
    // The new member's row comes from FindMember, so the check does not depend on where in the
    // group it was placed.
    const int row = m_group.FindMember(Station(Number(6))) + 1;
    EXPECT_EQ(tabs->GetSuitabilityPage()->GetSheet().GetText(1, row), label);
    EXPECT_EQ(tabs->GetDescriptorPage()->GetSheet().GetText(1, row), label);
    EXPECT_EQ(tabs->GetNonFloodYearsPage()->GetSheet().GetText(1, row), label);
    m_group.RemoveAllStations();
}

}  // namespace
