/*
 * Tests CPoolingGroupSheet, which fills a grid model with one row per pooling-group member, a
 * legend row, an empty row, a caption row and any rejected stations, and which adds and removes
 * members. The fixture opens a project whose dataset stations differ only in catchment area. It
 * installs its own frame state for the colour settings and gives the sheet a scripted message
 * service and a recording tree. Expected L-CV and L-skewness are worked here from the same sample
 * L-moment formulas, and a scripted picker supplies each AddSite choice in turn.
 */
#include "pooledui/PoolingGroupSheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "PooledUiTestSupport.h"
#include "controls/gridmodel/GridColour.h"
#include "controls/gridmodel/GridSheetModel.h"
#include "pooling/PoolingDatasetSupport.h"
#include "pooling/PoolingGroup.h"
#include "project/DocTarnelQOV.h"
#include "project/FrameState.h"
#include "stations/CatchmentDescriptors.h"
#include "stations/Station.h"
#include "stations/Suitability.h"

namespace
{

using pooledui_test::CRecordingTree;
using pooledui_test::CScriptedMessages;
using pooledui_test::CScriptedPicker;
using pooling_test::MakeDatasetStation;
using Answer = CIMessageService::Answer;

// Colours are 0xRRGGBB values as the grid model returns them.
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kSheetLightRed = 0xFF5F5F;  // (255, 95, 95)
constexpr std::uint32_t kYellow = 0xFFFF00;
constexpr std::uint32_t kSheetGrey = 0x808080;

// The fixture member's annual maxima, twelve water years.
const std::vector<double> kSeries = {12.1, 15.3, 9.8, 22.4, 18.0, 11.2, 30.5, 14.7, 16.9, 13.3, 25.1, 10.4};

// Sample L-CV and L-skewness from unbiased probability-weighted moments,
// written out here so that the grid is checked against its own arithmetic.
struct Ratios
{
    double lcv;
    double lskew;
};
// Sorts a copy, then builds b0, b1 and b2 with zero-based rank j: b1 weights x_j by j/(n−1) and b2
// by j(j−1)/((n−1)(n−2)). For {1, 2, 3}: b0 = 2, b1 = 4/3, b2 = 1, so l2 = 2/3, l3 = 0, L-CV = 1/3
// and L-skewness = 0.
Ratios SheetSampleRatios(std::vector<double> x)
{
    std::sort(x.begin(), x.end());
    const double n = static_cast<double>(x.size());
    double b0 = 0.0, b1 = 0.0, b2 = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i)
    {
        const double j = static_cast<double>(i);
        b0 += x[i];
        b1 += j / (n - 1.0) * x[i];
        b2 += j * (j - 1.0) / ((n - 1.0) * (n - 2.0)) * x[i];
    }
    b0 /= n;
    b1 /= n;
    b2 /= n;
    const double l2 = 2.0 * b1 - b0;
    const double l3 = 6.0 * b2 - 6.0 * b1 + b0;
    return {l2 / b0, l3 / l2};
}

std::string Three(double value)
{
    // Three decimals is the sheet's format for ratios and distances.
    return fmt::format("{:.3f}", value);
}

// The third argument of MakeDatasetStation is the record length, so the 0 years are replaced by
// the given series. URBEXT 0.1 in both generations is the kUrbext of the deurbanised cases.
SyntheticStation FixtureMember(std::uint32_t number, std::vector<double> series = kSeries)
{
    SyntheticStation s = MakeDatasetStation(number, 1.1, 0);
    s.annualMaxima = std::move(series);
    s.urbext2000 = 0.1;
    s.urbext2015 = 0.1;
    return s;
}

// A project of the method year whose dataset holds the site 1000, the
// fixture member 1001 and stations 1002 to 1005 that differ from the site
// only in AREA (1.2, 1.3, 1.15 and 1.25 times); the frame state's pool reads
// that dataset. The group's members are made directly.
class PoolingGroupSheetTest : public pooling_test::PoolingDatasetTest
{
protected:
    // The sheet reads its colour settings through the frame state, so the fixture installs its own
    // and puts the previous one back on destruction.
    PoolingGroupSheetTest() { m_previousFrame = SetFrameState(&m_frame); }
    ~PoolingGroupSheetTest() override { SetFrameState(m_previousFrame); }

    // Site 1000 gets siteYears of record, 20 by default, and the extra stations follow the five
    // fixed ones. With urbanStrategy false the group has no urban strategy, which leaves the
    // ratios unadjusted.
    void OpenProject(int methodYear = CDocTarnelQOV::kMethodYear2008, std::vector<SyntheticStation> extra = {},
                     int siteYears = 20, bool urbanStrategy = true)
    {
        std::vector<SyntheticStation> stations = {FixtureMember(1001), MakeDatasetStation(1002, 1.2, 20),
                                                  MakeDatasetStation(1003, 1.3, 20),
                                                  MakeDatasetStation(1004, 1.15, 20),
                                                  MakeDatasetStation(1005, 1.25, 20)};
        stations.insert(stations.end(), extra.begin(), extra.end());
        Open(std::move(stations), methodYear, siteYears);
        // Messages go to m_ask, so each box is recorded and answered from its script.
        m_document.SetMessageService(&m_ask);
        if (urbanStrategy)
            m_group.SetUrbanStrategy(true);
    }

    CStation* Station(std::uint32_t number)
    {
        // Looks in the document first and uses AddProjectStation only for numbers the document
        // does not hold.
        if (CStation* station = m_document.FindStation(number))
            return station;
        return AddProjectStation(number);
    }

    void AddMembers(const std::vector<std::uint32_t>& numbers)
    {
        for (const std::uint32_t number : numbers)
            ASSERT_TRUE(m_group.AddStation(Station(number)));
    }

    std::unique_ptr<CPoolingGroupSheet> Sheet(bool reserveSummaryRow = true)
    {
        // reserveSummaryRow adds one last row to the layout. m_tree receives the add and remove
        // calls the sheet makes.
        return std::make_unique<CPoolingGroupSheet>(&m_document, &m_group, &m_grid, reserveSummaryRow, true, &m_tree);
    }

    // What the pages do: the rejected part first, then every row.
    void Fill(CPoolingGroupSheet& sheet, bool nonFloodYears = false)
    {
        sheet.FillRejectedGrid();
        // nonFloodYears reaches only FillGrids, and the rejected rows keep counting every year.
        sheet.FillGrids(nonFloodYears);
    }

    // Reads the text as displayed, while RowOf compares the stored label text.
    std::string Cell(int column, int row) const { return m_grid.GetDisplayText(column, row); }

    // The grid row whose label is the station's; 0 when none.
    int RowOf(std::uint32_t number)
    {
        // Rows are 1-based and column 1 holds the label as FormatStationLabel writes it.
        const std::string label = m_document.FormatStationLabel(Station(number));
        for (int row = 1; row <= m_grid.GetRowCount(); ++row)
        {
            if (m_grid.GetText(1, row) == label)
                return row;
        }
        return 0;
    }

    std::vector<std::uint32_t> Members() const
    {
        std::vector<std::uint32_t> numbers;
        // Members come back in the group's order, which AddSite keeps by distance.
        for (const CStation* station : m_group.GetMembers())
            numbers.push_back(station->GetNumber());
        return numbers;
    }

    CFrameState m_frame;
    CFrameState* m_previousFrame = nullptr;
    CScriptedMessages m_ask;
    CRecordingTree m_tree;
    // The grid starts with the sheet's column count and no rows; PrepareGrid sets the rows.
    CGridSheetModel m_grid{CPoolingGroupSheet::kColumnCount, 0};
};

TEST_F(PoolingGroupSheetTest, RowLayout)
{
    struct Case
    {
        std::vector<std::uint32_t> rejected;
        bool reserve;
        int rows;
    };
    // Rows are the members, the legend, the empty row, the caption, the rejected stations and the
    // reserved row. Three members give 3 + 1 + 1 + 1 + 0 + 1 = 7, or 9 with two rejected, and one
    // fewer without the reserve.
    const Case cases[] = {{{}, true, 7}, {{}, false, 6}, {{1004, 1005}, true, 9}, {{1004, 1005}, false, 8}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.rejected.size() << " rejected, reserve " << c.reserve);
        m_group.RemoveAllStations();
        // The project opens once, on the first case, and later cases only reset the group.
        if (m_document.FindStation(1001) == nullptr)
            OpenProject();
        AddMembers({1001, 1002, 1003});
        for (const std::uint32_t number : c.rejected)
            m_group.AddRejectedStation(Station(number));
        auto sheet = Sheet(c.reserve);
        EXPECT_EQ(sheet->GetRowCount(), c.rows);

        // PrepareGrid leaves every cell white and locked before any filling.
        sheet->PrepareGrid();
        ASSERT_EQ(m_grid.GetRowCount(), c.rows);
        for (int row = 1; row <= c.rows; ++row)
        {
            for (int column = 1; column <= CPoolingGroupSheet::kColumnCount; ++column)
            {
                EXPECT_EQ(m_grid.GetBackColour(column, row), kWhite);
                EXPECT_TRUE(m_grid.IsLocked(column, row));
            }
        }

        Fill(*sheet);
        EXPECT_EQ(RowOf(1001), 1);
        EXPECT_EQ(RowOf(1002), 2);
        EXPECT_EQ(RowOf(1003), 3);
        // With three members, row 4 is the legend, empty here since no member is modified or
        // supplementary, and row 5 is blank in every column.
        EXPECT_EQ(Cell(1, 4), "");  // legend: nothing modified
        for (int column = 1; column <= CPoolingGroupSheet::kColumnCount; ++column)
            EXPECT_EQ(Cell(column, 5), "") << column;
        if (c.rejected.empty())
        {
            EXPECT_EQ(Cell(1, 6), "");
            continue;
        }
        EXPECT_EQ(Cell(1, 6), "Rejected Stations");
        EXPECT_EQ(RowOf(1004), 7);
        EXPECT_EQ(RowOf(1005), 8);
        // The caption row and the rejected rows below it are grey, plain and white-backed.
        for (int row = 6; row <= 8; ++row)
        {
            for (int column = 1; column <= CPoolingGroupSheet::kColumnCount; ++column)
            {
                EXPECT_EQ(m_grid.GetTextColour(column, row), kSheetGrey) << column << "," << row;
                EXPECT_FALSE(m_grid.IsBold(column, row)) << column << "," << row;
                EXPECT_EQ(m_grid.GetBackColour(column, row), kWhite) << column << "," << row;
            }
        }
        // Rejected rows still show their figures, so 1004 shows its 20 years.
        EXPECT_EQ(Cell(3, 7), "20");
        // Member rows keep the default text colour.
        EXPECT_EQ(m_grid.GetTextColour(1, 1), CGridSheetModel::kDefaultTextColour);
    }
}

struct MemberRowCase
{
    int methodYear;
    bool strategy;
    double lcvDeurbanised;
    double lskewDeurbanised;
};

const Ratios kObserved = SheetSampleRatios(kSeries);
constexpr double kUrbext = 0.1;

class PoolingGroupSheetMemberRow : public PoolingGroupSheetTest, public testing::WithParamInterface<MemberRowCase>
{
};

INSTANTIATE_TEST_SUITE_P(
    MethodsAndStrategies, PoolingGroupSheetMemberRow,
    testing::Values(
        MemberRowCase{CDocTarnelQOV::kMethodYear2008, true, kObserved.lcv / std::pow(0.68654, 1.567 * kUrbext),
                      (kObserved.lskew + 1.0) / std::pow(1.096017, 1.567 * kUrbext) - 1.0},
        MemberRowCase{CDocTarnelQOV::kMethodYear2025, true, kObserved.lcv / std::pow(0.5269, kUrbext),
                      kObserved.lskew},
        // A group read without an urbanisation element: no adjustment.
        MemberRowCase{CDocTarnelQOV::kMethodYear2008, false, kObserved.lcv, kObserved.lskew}));

TEST_P(PoolingGroupSheetMemberRow, ShowsTheStationsFiguresAndSumsTheYears)
{
    const MemberRowCase& c = GetParam();
    // The reference values of the fixture series, worked by hand once.
    EXPECT_EQ(Three(kObserved.lcv), "0.218");
    EXPECT_EQ(Three(kObserved.lskew), "0.292");

    // Station 1006 has no years of record and gives a row without figures.
    OpenProject(c.methodYear, {MakeDatasetStation(1006, 1.4, 0)}, 20, c.strategy);
    ASSERT_EQ(m_group.GetUrbanStrategy() != nullptr, c.strategy);
    AddMembers({1000, 1001, 1002, 1006});
    auto sheet = Sheet();
    Fill(*sheet);

    const int row = RowOf(1001);
    ASSERT_GT(row, 0);
    // Column 2 is the distance to the site, 3 the years and 4 the median. Columns 5 and 7 hold the
    // observed L-CV and L-skewness, and 6 and 8 the deurbanised ones.
    EXPECT_EQ(Cell(2, row), Three(m_group.GetDistanceToSite(Station(1001))));
    EXPECT_EQ(Cell(3, row), "12");
    // The sixth and seventh sorted maxima are 14.7 and 15.3, whose mean is 15.0.
    EXPECT_EQ(Cell(4, row), "15.000");  // median of the twelve maxima
    EXPECT_EQ(Cell(5, row), Three(kObserved.lcv));
    EXPECT_EQ(Cell(6, row), Three(c.lcvDeurbanised));
    EXPECT_EQ(Cell(7, row), Three(kObserved.lskew));
    EXPECT_EQ(Cell(8, row), Three(c.lskewDeurbanised));

    EXPECT_EQ(RowOf(1000), 1);
    // The site takes row 1 with distance 0.
    EXPECT_EQ(Cell(2, 1), "0.000");
    const int empty = RowOf(1006);
    // With no years the count reads 0 and the four ratio cells stay blank.
    EXPECT_EQ(Cell(3, empty), "0");
    for (int column = 5; column <= 8; ++column)
        EXPECT_EQ(Cell(column, empty), "") << column;
    // Site 20 + 12 + 20 + 0.
    EXPECT_EQ(sheet->GetTotalYears(), 52);
}

TEST_F(PoolingGroupSheetTest, EmphasisFollowsTheDeurbaniseFlags)
{
    OpenProject();
    AddMembers({1000, 1001, 1002});
    struct Case
    {
        bool group;
        bool site;
    };
    for (const Case c : {Case{true, false}, Case{false, true}, Case{true, true}, Case{false, false}})
    {
        SCOPED_TRACE(testing::Message() << "group " << c.group << ", site " << c.site);
        m_group.SetDeurbaniseGroupLMoments(c.group);
        m_group.SetDeurbaniseSiteLMoments(c.site);
        auto sheet = Sheet();
        Fill(*sheet);
        for (const std::uint32_t number : {1000u, 1001u, 1002u})
        {
            const int row = RowOf(number);
            // The site row follows the site flag and member rows the group flag. Bold marks the
            // columns in use: 5 and 7 when not deurbanised, 6 and 8 when deurbanised.
            const bool deurbanised = number == 1000 ? c.site : c.group;
            EXPECT_EQ(m_grid.IsBold(5, row), !deurbanised) << number;
            EXPECT_EQ(m_grid.IsBold(7, row), !deurbanised) << number;
            EXPECT_EQ(m_grid.IsBold(6, row), deurbanised) << number;
            EXPECT_EQ(m_grid.IsBold(8, row), deurbanised) << number;
        }
    }
}

TEST_F(PoolingGroupSheetTest, RecordLengthAndSuitabilityColours)
{
    SyntheticStation neither = MakeDatasetStation(1008, 1.35, 20);
    // 1008 is unsuitable for both pooling and QMED, while 1009 is unsuitable only for pooling.
    neither.suitableForPooling = false;
    neither.suitableForQmed = false;
    SyntheticStation qmedOnly = MakeDatasetStation(1009, 1.45, 20);
    qmedOnly.suitableForPooling = false;
    OpenProject(CDocTarnelQOV::kMethodYear2008,
                {MakeDatasetStation(1006, 1.4, 5), MakeDatasetStation(1007, 1.5, 8), neither, qmedOnly});
    AddMembers({1006, 1007, 1008, 1009});
    m_frame.SetColourNotQmed(12);  // red, to tell it from the not-pooling colour

    struct Case
    {
        std::uint32_t number;
        std::uint32_t labelColour;
        std::uint32_t yearsColour;
    };
    // Only columns 1 and 3 take colour: column 1 shows suitability and column 3 a short record.
    // Five years is short here and eight is not.
    const Case cases[] = {
        {1006, kWhite, kSheetLightRed},  // 5 years
        {1007, kWhite, kWhite},     // 8 years
        {1008, kSheetLightRed, kWhite},  // neither pooling nor QMED
        {1009, 0xFF0000, kWhite},   // QMED only
    };
    auto sheet = Sheet();
    Fill(*sheet);
    for (const Case& c : cases)
    {
        const int row = RowOf(c.number);
        EXPECT_EQ(m_grid.GetBackColour(1, row), c.labelColour) << c.number;
        EXPECT_EQ(m_grid.GetBackColour(3, row), c.yearsColour) << c.number;
        for (const int column : {2, 4, 5, 6, 7, 8})
            EXPECT_EQ(m_grid.GetBackColour(column, row), kWhite) << c.number << " column " << column;
    }

    // A new short-record colour shows only after the grid is prepared and filled again.
    m_frame.SetColourShortRecord(14);
    sheet->PrepareGrid();
    sheet->FillGrids(false);
    EXPECT_EQ(m_grid.GetBackColour(3, RowOf(1006)), kYellow);
    EXPECT_EQ(m_grid.GetBackColour(3, RowOf(1007)), kWhite);
}

TEST_F(PoolingGroupSheetTest, LegendNamesModifiedAndSupplementaryMembers)
{
    OpenProject();
    AddMembers({1001, 1002, 1003});
    struct Case
    {
        bool modified;
        bool supplementary;
        const char* legend;
    };
    const Case cases[] = {
        {false, false, ""},
        {true, false, "*modified station"},
        {false, true, "+loaded from supplementary data folder"},
        {true, true, "*modified station, +loaded from supplementary data folder"},
    };
    for (const Case& c : cases)
    {
        // Each case starts with no member modified or supplementary, so earlier cases leave
        // nothing behind.
        for (const std::uint32_t number : {1001u, 1002u, 1003u})
            Station(number)->ClearModified();
        Station(1003)->SetSupplementary(0);
        if (c.modified)
            Station(1002)->SetModified(1);
        if (c.supplementary)
            Station(1003)->SetSupplementary(1);
        // Confirms that the modified flag counts as an unsaved change before the legend is
        // checked.
        ASSERT_EQ(Station(1002)->HasUnsavedChanges(), c.modified);
        auto sheet = Sheet();
        Fill(*sheet);
        // With three members the legend sits in row 4.
        EXPECT_EQ(Cell(1, 4), c.legend);
    }
}

TEST_F(PoolingGroupSheetTest, NonFloodYearsCountOnlyFloodYearsOfMembers)
{
    // Two maxima below half the median (7.0) are non-flood years.
    std::vector<double> withDryYears = kSeries;
    // Sorted, the fourteen maxima put 13.3 and 14.7 in the middle, a median of 14.0. Half of it is
    // 7.0, so 3.0 and 2.5 are the non-flood years.
    withDryYears.push_back(3.0);
    withDryYears.push_back(2.5);
    OpenProject(CDocTarnelQOV::kMethodYear2008, {FixtureMember(1006, withDryYears), FixtureMember(1007, withDryYears)});
    // The group has no site, so the total is 12 + 14 = 26 years, or 12 + 12 = 24 with non-flood
    // years left out.
    AddMembers({1001, 1006});
    m_group.AddRejectedStation(Station(1007));
    ASSERT_EQ(m_group.GetRejectedStationCount(), 1);
    auto sheet = Sheet();

    Fill(*sheet, false);
    const int row = RowOf(1006);
    EXPECT_EQ(Cell(3, row), "14");
    EXPECT_EQ(sheet->GetTotalYears(), 26);
    // The L-CVs are kept to show which rows change when non-flood years are dropped.
    const std::string allYearsLcv = Cell(5, row);
    const std::string rejectedLcv = Cell(5, RowOf(1007));

    Fill(*sheet, true);
    EXPECT_EQ(Cell(3, row), "12");
    EXPECT_NE(Cell(5, row), allYearsLcv);
    // The rejected row counts all years and the total only the members.
    EXPECT_EQ(Cell(5, RowOf(1007)), rejectedLcv);
    EXPECT_EQ(Cell(3, RowOf(1007)), "14");
    EXPECT_EQ(sheet->GetTotalYears(), 24);
}

// A station made here, outside the dataset, with the reference catchment and
// the URBEXT given (both generations); without descriptors when asked.
std::unique_ptr<CStation> LooseStation(std::uint32_t number, double urbext, bool descriptors = true)
{
    auto station = std::make_unique<CStation>();
    station->SetNumber(number);
    station->SetName("Loose Water");
    // Without descriptors the station cannot be pooled, and AddSite says so.
    if (descriptors)
    {
        tarnel_test::StationDescriptors values;
        values.urbext2000 = urbext;
        values.urbext2015 = urbext;
        tarnel_test::SetStationDescriptors(*station, values);
    }
    return station;
}

TEST_F(PoolingGroupSheetTest, AddSiteRefusesStationsItCannotPool)
{
    OpenProject();
    AddMembers({1001, 1002});
    const std::vector<std::uint32_t> before = Members();
    auto bare = LooseStation(54010, 0.0, false);
    auto urban = LooseStation(54011, 0.05);
    // A limit of 0.03 lies below the urban station's URBEXT of 0.05.
    m_group.SetUrbextLimit(0.03f);
    CScriptedPicker picker;
    picker.Choose(bare.get());
    picker.Choose(urban.get());
    // The picker runs until the script cancels, so two refusals and the cancel make three runs and
    // AddSite returns false.
    picker.Cancel();

    auto sheet = Sheet();
    EXPECT_FALSE(sheet->AddSite());
    EXPECT_EQ(picker.runs, 3);
    EXPECT_EQ(m_ask.Texts(), (std::vector<std::string>{
                                 "Can't add site 54010.\nIt doesn't have the required catchment descriptors.\n",
                                 "Can't add site 54011.\n It is an urbanised site.\n"}));
    // Each refusal is a warning with only an OK button, under the program's caption.
    for (const auto& shown : m_ask.shown)
    {
        EXPECT_EQ(shown.icon, CIMessageService::Icon::Warning);
        EXPECT_EQ(shown.buttons, CIMessageService::Buttons::Ok);
        EXPECT_EQ(shown.caption, "TARNEL 5");
    }
    EXPECT_EQ(Members(), before);
    EXPECT_TRUE(m_tree.calls.empty());
}

TEST_F(PoolingGroupSheetTest, WithoutAPickerNothingIsAdded)
{
    OpenProject();
    AddMembers({1001, 1002});
    // With an empty runner AddSite adds nothing and shows no message. The previous runner is put
    // back at the end.
    const CSitePickerRunner none = SetSitePickerRunner({});
    // No tree is given, so nothing is told of an addition.
    CPoolingGroupSheet sheet(&m_document, &m_group, &m_grid, true, true, nullptr);
    EXPECT_FALSE(sheet.AddSite());
    EXPECT_EQ(Members(), (std::vector<std::uint32_t>{1001, 1002}));
    EXPECT_TRUE(m_ask.shown.empty());
    SetSitePickerRunner(none);
}

TEST_F(PoolingGroupSheetTest, AddSiteUrbanTestUsesTheLimitOrTheStationsOwnTest)
{
    OpenProject();
    struct Case
    {
        float limit;
        double urbext;
        bool added;
    };
    // A nonzero limit decides alone: 0.05 is refused under 0.03 and added under 0.1. With limit 0,
    // a station at 0.05 is refused and one at 0.02 is added.
    const Case cases[] = {{0.03f, 0.05, false}, {0.1f, 0.05, true}, {0.0f, 0.05, false}, {0.0f, 0.02, true}};
    // Candidates stay alive for the whole test, since the ones added remain members.
    std::vector<std::unique_ptr<CStation>> candidates;
    std::uint32_t number = 54020;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "limit " << c.limit << ", URBEXT " << c.urbext);
        m_ask.shown.clear();
        m_group.SetUrbextLimit(c.limit);
        candidates.push_back(LooseStation(++number, c.urbext));
        // Each case installs a fresh picker, which puts the previous runner back when the pass
        // ends.
        CScriptedPicker picker;
        picker.Choose(candidates.back().get());
        picker.Cancel();
        EXPECT_EQ(Sheet()->AddSite(), c.added);
        EXPECT_EQ(m_group.IsMember(candidates.back().get()), c.added);
        // A refusal shows exactly one message and an addition shows none.
        EXPECT_EQ(m_ask.shown.size(), c.added ? 0u : 1u);
    }
}

TEST_F(PoolingGroupSheetTest, AddSiteInsertsInDistanceOrderAndRefills)
{
    OpenProject();
    AddMembers({1001, 1002, 1003});
    ASSERT_EQ(m_group.GetRejectedStationCount(), 0);
    CScriptedPicker picker;
    picker.Choose(nullptr);  // OK without a choice: asked again
    picker.Choose(Station(1004));

    auto sheet = Sheet();
    EXPECT_TRUE(sheet->AddSite());
    EXPECT_EQ(picker.runs, 2);
    // The areas are 1.1 for 1001, 1.15 for 1004, 1.2 for 1002 and 1.3 for 1003, so 1004 goes after
    // 1001 and the tree is told that position.
    EXPECT_EQ(Members(), (std::vector<std::uint32_t>{1001, 1004, 1002, 1003}));
    EXPECT_EQ(m_tree.calls, std::vector<std::string>{"add 1004 after 1001"});
    // Rebuilt: 1005 lies inside the radius of 1003.
    ASSERT_EQ(m_group.GetRejectedStationCount(), 1);
    EXPECT_EQ(m_group.GetRejectedStationAt(0)->GetNumber(), 1005u);
    // Four members, the legend, the empty row, the caption, one rejected station and the reserved
    // row make 9 rows, with the caption in row 7 and 1005 in row 8.
    EXPECT_EQ(m_grid.GetRowCount(), 4 + 1 + 3 + 1);
    EXPECT_EQ(RowOf(1004), 2);
    EXPECT_EQ(Cell(1, 7), "Rejected Stations");
    EXPECT_EQ(RowOf(1005), 8);
    EXPECT_TRUE(m_ask.shown.empty());
}

TEST_F(PoolingGroupSheetTest, AddingTheGaugedSiteAsks)
{
    OpenProject();
    AddMembers({1001, 1002});
    for (const Answer answer : {Answer::No, Answer::Yes})
    {
        SCOPED_TRACE(answer == Answer::Yes ? "Yes" : "No");
        m_ask.shown.clear();
        // One scripted answer per pass; the question itself defaults to No.
        m_ask.answers = {answer};
        m_group.SetDeurbaniseGroupLMoments(false);
        // A rural estimate: the at-site QMED option is off with it.
        m_group.SetQMEDMethod(4);
        ASSERT_FALSE(m_group.GetUseAtSiteQMED());
        CScriptedPicker picker;
        picker.Choose(Station(1000));

        EXPECT_TRUE(Sheet()->AddSite());
        ASSERT_EQ(m_ask.shown.size(), 1u);
        EXPECT_EQ(m_ask.shown[0].text,
                  "Adding this station may change the calculation method.\nDo you still want to add it?");
        EXPECT_EQ(m_ask.shown[0].buttons, CIMessageService::Buttons::YesNo);
        EXPECT_EQ(m_ask.shown[0].defaultAnswer, Answer::No);
        EXPECT_EQ(m_ask.shown[0].caption, "TARNEL 5");
        if (answer == Answer::No)
        {
            // No leaves the members, the tree, the deurbanise flag and the QMED method as they
            // were.
            EXPECT_EQ(Members(), (std::vector<std::uint32_t>{1001, 1002}));
            EXPECT_TRUE(m_tree.calls.empty());
            EXPECT_FALSE(m_group.GetDeurbaniseGroupLMoments());
            EXPECT_EQ(m_group.GetQMEDMethod(), 4);
        }
        else
        {
            EXPECT_EQ(Members(), (std::vector<std::uint32_t>{1000, 1001, 1002}));
            // Yes puts the site first, sets the group's options back to their defaults and turns
            // to at-site QMED.
            EXPECT_EQ(m_tree.calls, std::vector<std::string>{"add 1000 first"});
            EXPECT_TRUE(m_group.GetDeurbaniseGroupLMoments());  // the default site options
            // The site is suitable for QMED: the at-site option, and with it
            // the method, turn to the site's annual maxima.
            EXPECT_TRUE(m_group.GetUseAtSiteQMED());
            EXPECT_EQ(m_group.GetQMEDMethod(), 2);
            EXPECT_EQ(Cell(2, 1), "0.000");
        }
    }
}

TEST_F(PoolingGroupSheetTest, TheUngaugedSiteCannotBeAdded)
{
    // siteYears 0 leaves the site without a record, so the group's site is not gauged.
    OpenProject(CDocTarnelQOV::kMethodYear2008, {}, 0);
    AddMembers({1001, 1002});
    ASSERT_FALSE(m_group.IsSiteGauged());
    CScriptedPicker picker;
    picker.Choose(Station(1000));
    // AddSite still returns true after the refusal, though the members are unchanged.
    EXPECT_TRUE(Sheet()->AddSite());
    EXPECT_EQ(m_ask.Texts(), std::vector<std::string>{"You cannot add this station, which is a site of interest,\n "
                                                      "because you cannot peform gauged analysis for this site."});
    EXPECT_EQ(m_ask.shown[0].buttons, CIMessageService::Buttons::Ok);
    EXPECT_EQ(Members(), (std::vector<std::uint32_t>{1001, 1002}));
    EXPECT_TRUE(m_tree.calls.empty());
}

TEST_F(PoolingGroupSheetTest, RemovingTheSiteAsksAndTurnsAtSiteDataOffFirst)
{
    OpenProject();
    for (const Answer answer : {Answer::No, Answer::Yes})
    {
        SCOPED_TRACE(answer == Answer::Yes ? "Yes" : "No");
        m_group.RemoveAllStations();
        AddMembers({1000, 1001, 1002});
        m_group.SetUseAtSiteGrowthCurve(true);
        // A target of 500 years is above what remains, so removing the site also brings the target
        // warning.
        m_group.SetTargetYears(500);
        m_ask.shown.clear();
        m_tree.calls.clear();
        m_ask.answers = {answer};
        // The state of the group whenever a box shows.
        std::vector<std::string> states;
        // At each box, onShow notes whether at-site data is on and whether the site is still a
        // member.
        m_ask.onShow = [&] {
            states.push_back(std::string(m_group.GetUseAtSiteGrowthCurve() ? "at-site" : "no at-site") +
                             (m_group.IsMemberNumber(1000) ? ", site member" : ", site gone"));
        };
        auto sheet = Sheet();
        Fill(*sheet);
        // The texts are wiped so the checks below show that the sheet refilled the grid.
        m_grid.ClearTexts(CGridRange::All());

        // Row 1 is the site. RemoveRow returns true for either answer.
        EXPECT_TRUE(sheet->RemoveRow(1));
        ASSERT_GE(m_ask.shown.size(), 1u);
        EXPECT_EQ(m_ask.shown[0].text,
                  "Removing this station will deselect the use of at-site data. Do you still want to remove it?");
        EXPECT_EQ(m_ask.shown[0].buttons, CIMessageService::Buttons::YesNo);
        EXPECT_EQ(m_ask.shown[0].defaultAnswer, Answer::No);
        if (answer == Answer::No)
        {
            EXPECT_EQ(m_ask.shown.size(), 1u);
            EXPECT_EQ(Members(), (std::vector<std::uint32_t>{1000, 1001, 1002}));
            EXPECT_TRUE(m_group.GetUseAtSiteGrowthCurve());
            EXPECT_TRUE(m_tree.calls.empty());
            EXPECT_EQ(RowOf(1000), 1);  // refilled all the same
        }
        else
        {
            // The target warning shows between the two steps.
            EXPECT_EQ(states, (std::vector<std::string>{"at-site, site member", "no at-site, site member"}));
            // The first box came with at-site data on. By the target warning it was off while the
            // site was still a member, so at-site use goes before the site does.
            EXPECT_EQ(Members(), (std::vector<std::uint32_t>{1001, 1002}));
            EXPECT_EQ(m_tree.calls, std::vector<std::string>{"remove 1000"});
            EXPECT_EQ(RowOf(1001), 1);
        }
        // onShow is cleared so the next pass records nothing through the old capture.
        m_ask.onShow = nullptr;
    }
}

TEST_F(PoolingGroupSheetTest, RemovalBelowTheTargetWarnsAndStillRemoves)
{
    OpenProject();
    struct Case
    {
        int target;
        bool warned;
    };
    // Members 1000 to 1003 hold 20 + 12 + 20 + 20 = 72 years, and dropping 1003 leaves 52. Targets
    // 500 and 53 therefore warn, while 52, equal to what remains, does not.
    for (const Case c : {Case{500, true}, Case{53, true}, Case{52, false}})
    {
        SCOPED_TRACE(c.target);
        m_group.RemoveAllStations();
        AddMembers({1000, 1001, 1002, 1003});
        m_group.SetTargetYears(c.target);
        m_ask.shown.clear();
        auto sheet = Sheet();
        Fill(*sheet);
        // Left: site 20 + 12 + 20 = 52 station-years.
        EXPECT_TRUE(sheet->RemoveRow(RowOf(1003)));
        EXPECT_EQ(Members(), (std::vector<std::uint32_t>{1000, 1001, 1002}));
        // The warning only informs; the station is removed either way.
        if (c.warned)
            EXPECT_EQ(m_ask.Texts(), std::vector<std::string>{fmt::format(
                                         "Removing this station will cause the pooling group\n to have less years "
                                         "than the threshold you set \n previously at {} years. \n\n You may wish "
                                         "to add additional stations.",
                                         c.target)});
        else
            EXPECT_TRUE(m_ask.shown.empty());
    }
}

TEST_F(PoolingGroupSheetTest, RemovalRebuildsRejectedStationsAndPrunesComments)
{
    OpenProject();
    AddMembers({1001, 1002, 1003});
    // With 1003 (area 1.3) the farthest member, 1004 (1.15) and 1005 (1.25) fall inside its radius
    // and are rejected.
    m_group.RebuildRejectedStations();
    ASSERT_EQ(m_group.GetRejectedStationCount(), 2);  // 1004 and 1005
    m_group.SetStationComment(1003, "farthest member");
    m_group.SetStationComment(1004, "rejected");
    auto sheet = Sheet();
    Fill(*sheet);

    EXPECT_TRUE(sheet->RemoveRow(3));
    EXPECT_EQ(Members(), (std::vector<std::uint32_t>{1001, 1002}));
    EXPECT_EQ(m_tree.calls, std::vector<std::string>{"remove 1003"});
    // The radius is now 1002's: 1005 and 1003 lie beyond it.
    ASSERT_EQ(m_group.GetRejectedStationCount(), 1);
    EXPECT_EQ(m_group.GetRejectedStationAt(0)->GetNumber(), 1004u);
    // Comments of stations in neither list are dropped, while 1004 keeps its comment because it is
    // still rejected.
    EXPECT_EQ(m_group.GetStationComments().count(1003), 0u);
    EXPECT_EQ(m_group.GetStationComments().count(1004), 1u);
    // Two members, the legend, the empty row, the caption, one rejected station and the reserved
    // row make 7 rows, with 1004 in row 6.
    EXPECT_EQ(m_grid.GetRowCount(), 2 + 1 + 3 + 1);
    EXPECT_EQ(RowOf(1004), 6);
}

TEST_F(PoolingGroupSheetTest, RowsWithoutAMemberRemoveNothing)
{
    std::vector<double> withDryYears = kSeries;
    withDryYears.push_back(3.0);
    withDryYears.push_back(2.5);
    OpenProject(CDocTarnelQOV::kMethodYear2008, {FixtureMember(1006, withDryYears)});
    AddMembers({1006, 1002, 1003});
    m_group.RebuildRejectedStations();
    ASSERT_EQ(m_group.GetRejectedStationCount(), 2);
    // Legend, empty row, caption and a rejected row.
    for (const int row : {4, 5, 6, 7})
    {
        SCOPED_TRACE(row);
        // Each pass fills a new sheet with non-flood years, so the 12-year count shows before each
        // removal.
        auto sheet = Sheet();
        Fill(*sheet, true);
        ASSERT_EQ(Cell(3, RowOf(1006)), "12");
        // A row that holds no member still returns true and changes neither list.
        EXPECT_TRUE(sheet->RemoveRow(row));
        EXPECT_EQ(Members(), (std::vector<std::uint32_t>{1006, 1002, 1003}));
        EXPECT_EQ(m_group.GetRejectedStationCount(), 2);
        // Refilled without the non-flood-years option.
        EXPECT_EQ(Cell(3, RowOf(1006)), "14");
    }
    // No row removed anything, so the tree was told nothing and no box was shown.
    EXPECT_TRUE(m_tree.calls.empty());
    EXPECT_TRUE(m_ask.shown.empty());
}

}  // namespace
