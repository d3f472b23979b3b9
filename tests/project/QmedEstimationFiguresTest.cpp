// The QMED estimation sheet's figures and texts, checked against values
// computed here from the published equations.

#include "project/QmedEstimationFigures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <fmt/format.h>

#include "pooling/DonorGroup.h"
#include "pooling/PoolingGroup.h"
#include "pooling/PoolingTestSupport.h"
#include "project/DocTarnelQOV.h"
#include "series/AnnualMaxima.h"
#include "series/StationValue.h"
#include "stations/Station.h"

namespace
{

// Descriptor QMED of the reference catchment by the published equations
// (hand calculation in the equation tests): 29.7497 (2008), 25.7590 (2025).
constexpr double kQmedFiguresCds2008 = 29.7497;
constexpr double kQmedFiguresCds2025 = 25.7590;

double QmedFiguresRho(int year, double d)
{
    return year == 2008 ? 0.4598 * std::exp(-0.02 * d) + 0.5402 * std::exp(-0.4785 * d)
                        : 0.4814 * std::exp(-0.0333 * d) + 0.5186 * std::exp(-0.461 * d);
}

// A station of the reference catchment with its centroid offset from
// (450000, 250000) by the given metres, and annual maxima.
std::unique_ptr<CStation> MakeQmedFiguresStation(std::uint32_t number, std::string_view name, int eastMetres,
                                                 int northMetres, const std::vector<float>& flows)
{
    auto station = std::make_unique<CStation>();
    station->SetNumber(number);
    station->SetName(name);
    station->SetLocation("Bridge");
    tarnel_test::StationDescriptors values;
    values.centroidEasting = static_cast<std::uint32_t>(450000 + eastMetres);
    values.centroidNorthing = static_cast<std::uint32_t>(250000 + northMetres);
    tarnel_test::SetStationDescriptors(*station, values);
    int year = 1980;
    for (const float flow : flows)
    {
        auto value = std::make_unique<CStationValue>(CDate(year + 1, 1, 15, 9, 0, 0), flow);
        station->GetAnnualMaxima()->AddValue(value);
        ++year;
    }
    station->SetDistance(std::hypot(eastMetres, northMetres) / 1000.0);
    // As read from its file: unchanged, so labelled without "*".
    station->ClearModified();
    return station;
}

std::vector<std::string> SplitQmedFiguresCsv(const std::string& line)
{
    std::vector<std::string> fields;
    std::string field;
    bool quoted = false;
    for (const char c : line)
    {
        if (c == '"')
            quoted = !quoted;
        if (c == ',' && !quoted)
        {
            fields.push_back(field);
            field.clear();
        }
        else
        {
            field += c;
        }
    }
    fields.push_back(field);
    return fields;
}

std::vector<std::string> SplitQmedFiguresLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start))
    {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    lines.push_back(text.substr(start));
    return lines;
}

}  // namespace

TEST(QmedEstimationFiguresTest, RadioOrderAndInitialChoice)
{
    // Radio index -> method code, and back.
    const std::vector<std::pair<int, int>> indexToCode = {{0, 2}, {1, 3}, {2, 5}, {3, 4}, {4, 6},
                                                          {5, 7}, {6, 1}, {7, 0}, {-1, 0}};
    for (const auto& [index, code] : indexToCode)
        EXPECT_EQ(QmedMethodFromRadio(index), code) << index;
    const std::vector<std::pair<int, int>> codeToIndex = {{1, 6}, {2, 0}, {3, 1}, {4, 3},
                                                          {5, 2}, {6, 4}, {7, 5}, {0, 4}, {8, 4}};
    for (const auto& [code, index] : codeToIndex)
        EXPECT_EQ(QmedRadioFromMethod(code, 4), index) << code;

    // Stored method, POT preferred, AM values, at-site -> radio.
    const std::vector<std::tuple<int, bool, bool, bool, int>> initial = {
        {0, true, true, false, kQmedRadioPOT}, {0, false, true, true, kQmedRadioAM},
        {0, false, true, false, kQmedRadioCDs}, {0, false, false, true, kQmedRadioCDs},
        {5, false, false, false, kQmedRadioUser}, {7, false, false, false, kQmedRadioFlowVariability},
        {1, true, true, true, kQmedRadioDonors}, {9, false, false, false, kQmedRadioDonors}};
    for (const auto& [stored, pot, am, atSite, radio] : initial)
        EXPECT_EQ(ChooseQmedRadio(stored, pot, am, atSite), radio) << stored << pot << am << atSite;
}

TEST(QmedEstimationFiguresTest, EnablingRules)
{
    // At-site: AM and POT by the data, user always, every descriptor method off.
    EXPECT_EQ(GetQmedRadioEnabling(true, true, false),
              (std::array<bool, 7>{false, true, true, false, false, false, false}));
    EXPECT_EQ(GetQmedRadioEnabling(true, false, true),
              (std::array<bool, 7>{true, false, true, false, false, false, false}));
    EXPECT_EQ(GetQmedRadioEnabling(false, true, true),
              (std::array<bool, 7>{false, false, true, true, true, true, true}));
    for (int index = 0; index < kQmedRadioCount; ++index)
    {
        const CQmedParameterEnabling enabling = GetQmedParameterEnabling(index);
        EXPECT_EQ(enabling.userValue, index == 2) << index;
        EXPECT_EQ(enabling.channelWidth, index == 4) << index;
        EXPECT_EQ(enabling.editDonors, index == 6) << index;
        EXPECT_EQ(enabling.editFlow, index == 5) << index;
    }
}

TEST(QmedEstimationFiguresTest, LeaveChecks)
{
    struct Case
    {
        const char* name;
        CQmedInputCheck check;
        const char* message;
        int focus;
    };
    const std::vector<Case> cases = {
        {"user empty", CheckQmedMethodInputs(kQmedRadioUser, 0.0f, false, 5.0f),
         "You must enter a value for User Defined QMED", 1254},
        {"user zero", CheckQmedMethodInputs(kQmedRadioUser, 0.0f, true, 5.0f), "User Defined QMED must be above 0",
         1254},
        {"user negative", CheckQmedMethodInputs(kQmedRadioUser, -5.0f, true, 5.0f),
         "User Defined QMED must be above 0", 1254},
        {"user set", CheckQmedMethodInputs(kQmedRadioUser, 0.5f, true, -1.0f), "", 0},
        {"width missing", CheckQmedMethodInputs(kQmedRadioChannelWidth, -1.0f, false, -9999.0f),
         "You must enter a value for Bankfull Channel Width", 1520},
        {"width set", CheckQmedMethodInputs(kQmedRadioChannelWidth, -1.0f, false, 12.0f), "", 0},
        {"other radio", CheckQmedMethodInputs(kQmedRadioCDs, -1.0f, false, -1.0f), "", 0},
        {"q5", CheckQmedFlowInputs(7, 0.0f, 1.0f, 0.5f, 10.0f), "You must enter a value for Q5", 1521},
        {"q10", CheckQmedFlowInputs(7, 2.0f, -1.0f, 0.5f, 10.0f), "You must enter a value for Q10", 1522},
        {"q10 above", CheckQmedFlowInputs(7, 2.0f, 2.5f, 0.5f, 10.0f), "Q10 value must be less than Q5", 1522},
        {"q10 equal", CheckQmedFlowInputs(7, 2.0f, 2.0f, 0.5f, 10.0f), "", 0},
        {"bfi low", CheckQmedFlowInputs(7, 2.0f, 1.0f, 0.099f, 10.0f),
         "You must enter a value for Base Flow Index between 0.1-0.99", 1523},
        {"bfi high", CheckQmedFlowInputs(7, 2.0f, 1.0f, 0.991f, 10.0f),
         "You must enter a value for Base Flow Index between 0.1-0.99", 1523},
        {"bfi lowest", CheckQmedFlowInputs(7, 2.0f, 1.0f, 0.1f, 10.0f), "", 0},
        {"bfi highest", CheckQmedFlowInputs(7, 2.0f, 1.0f, 0.99f, 10.0f), "", 0},
        {"result -99", CheckQmedFlowInputs(7, 2.0f, 1.0f, 0.5f, -99.0f),
         "Please check your flow values, the difference between Q5 and Q10 appears to be unusually large", 1522},
        {"other method", CheckQmedFlowInputs(4, -1.0f, -1.0f, -1.0f, -1.0f), "", 0},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.check.ok, c.focus == 0) << c.name;
        EXPECT_EQ(c.check.message, c.message) << c.name;
        EXPECT_EQ(c.check.focusId, c.focus) << c.name;
    }
}

TEST(QmedEstimationFiguresTest, Texts)
{
    EXPECT_EQ(FormatQmedFigure(12.3456, "-"), "12.346");
    EXPECT_EQ(FormatQmedFigure(0.0, "-"), "0.000");
    EXPECT_EQ(FormatQmedFigure(-1.0, "-"), "-");
    EXPECT_EQ(FormatQmedFigure(-9999.0, "NA"), "NA");
    EXPECT_EQ(FormatAtSiteQmedFigure(3.0, true), "3.000");
    EXPECT_EQ(FormatAtSiteQmedFigure(3.0, false), "NA");
    EXPECT_EQ(FormatAtSiteQmedFigure(-9999.99, true), "NA");
    EXPECT_EQ(FormatDonorRatio(33.0, 30.0), "1.100");
    EXPECT_EQ(FormatDonorRatio(-9999.0, 30.0), "-");
    EXPECT_EQ(FormatDonorRatio(33.0, 0.0), "-");
    EXPECT_EQ(FormatDonorCountText(6), "(6)");
    EXPECT_EQ(FormatDonorLimitCaption(2025), "URBEXT2015 <");
    EXPECT_EQ(FormatDonorLimitCaption(2008), "URBEXT2000 <");
    EXPECT_EQ(FormatDonorLimitMessage(2025), "URBEXT2015 value must be between 0.0001 and 1.0000.");
    EXPECT_EQ(FormatDonorLimitMessage(2008), "URBEXT2000 value must be between 0.0001 and 1.0000.");

    const std::vector<std::tuple<std::string, double, bool>> limits = {
        {"", 0.03, false},       {"0.03", 0.03, false},   {"0.03009", 0.03, false}, {"0.0302", 0.03, true},
        {" 0.5 ", 0.03, true},   {"abc", 0.03, false},    {"0.5x", 0.03, false}};
    for (const auto& [text, limit, change] : limits)
        EXPECT_EQ(IsDonorLimitChange(text, limit), change) << text;
    EXPECT_TRUE(IsDonorLimitInRange(0.0001));
    EXPECT_TRUE(IsDonorLimitInRange(1.0));
    EXPECT_FALSE(IsDonorLimitInRange(0.00009));
    EXPECT_FALSE(IsDonorLimitInRange(1.0001));
}

class QmedDonorFiguresTest : public ::testing::TestWithParam<int>
{
protected:
    QmedDonorFiguresTest()
    {
        m_site = MakeQmedFiguresStation(1000, "Site Beck", 0, 0, {});
        m_donorA = MakeQmedFiguresStation(2001, "Mill \"Upper\" Weir", 10000, 0, {30.0f, 40.0f, 50.0f});
        m_donorB = MakeQmedFiguresStation(2002, "Lower Water", 0, 20000, {30.0f, 40.0f, 50.0f, 45.0f, 35.0f});
    }
    int Year() const { return GetParam(); }
    double Cds() const { return Year() == 2008 ? kQmedFiguresCds2008 : kQmedFiguresCds2025; }

    std::unique_ptr<CStation> m_site;
    std::unique_ptr<CStation> m_donorA;
    std::unique_ptr<CStation> m_donorB;
};

TEST_P(QmedDonorFiguresTest, DonorQmedFseAndWeightsAgainstTheEquations)
{
    const CQmedSiteFigures site(m_site.get(), false, Year());
    const double v = Year() == 2008 ? 0.1286 : 0.12825161;
    EXPECT_EQ(FormatQmedFigure(site.GetCDQmed(), "NA"), Year() == 2008 ? "29.750" : "25.759");

    // No donors: the descriptor QMED, FSE exp(sqrt(v)) = 1.431 both years.
    CDonorStationList none;
    const CDonorFigures empty = CalcDonorFigures(site, none);
    EXPECT_NEAR(empty.donorQmed, Cds(), 1e-3);
    EXPECT_EQ(FormatDonorRatio(empty.donorQmed, empty.cdQmed), "1.000");
    EXPECT_EQ(FormatQmedFigure(empty.factorialStandardError, "-"), fmt::format("{:.3f}", std::exp(std::sqrt(v))));
    EXPECT_EQ(FormatQmedFigure(empty.factorialStandardError, "-"), "1.431");

    // One donor 10 km away, AM median 40, descriptors as the site:
    // QMED = cds (40 / cds)^rho(10), FSE = exp(sqrt(v (1 - rho^2))).
    CDonorStationList one;
    one.push_back(std::make_shared<CDonorStation>(m_donorA.get(), false));
    const CDonorFigures single = CalcDonorFigures(site, one);
    const double rho = QmedFiguresRho(Year(), 10.0);
    EXPECT_NEAR(single.donorQmed, Cds() * std::pow(40.0 / Cds(), rho), 2e-3);
    EXPECT_NEAR(single.factorialStandardError, std::exp(std::sqrt(v * (1.0 - rho * rho))), 1e-4);
    EXPECT_EQ(FormatQmedFigure(single.factorialStandardError, "-"), Year() == 2008 ? "1.393" : "1.399");
    ASSERT_EQ(single.weights.size(), 1u);
    EXPECT_EQ(fmt::format("{:.3f}", single.weights[0]), Year() == 2008 ? "0.381" : "0.350");

    // Two donors: weights a = A^-1 b solved here (2 x 2 by hand).
    CDonorStationList two = one;
    two.push_back(std::make_shared<CDonorStation>(m_donorB.get(), false));
    const CDonorFigures pair = CalcDonorFigures(site, two);
    const double c = QmedFiguresRho(Year(), std::hypot(10.0, 20.0));
    const double b1 = QmedFiguresRho(Year(), 10.0);
    const double b2 = QmedFiguresRho(Year(), 20.0);
    const double a1 = (b1 - c * b2) / (1.0 - c * c);
    const double a2 = (b2 - c * b1) / (1.0 - c * c);
    ASSERT_EQ(pair.weights.size(), 2u);
    EXPECT_NEAR(pair.weights[0], a1, 1e-5);
    EXPECT_NEAR(pair.weights[1], a2, 1e-5);
    EXPECT_EQ(fmt::format("{:.3f}|{:.3f}", pair.weights[0], pair.weights[1]),
              Year() == 2008 ? "0.318|0.215" : "0.310|0.177");
}

TEST_P(QmedDonorFiguresTest, DonorTableCsv)
{
    CPoolingGroup group;
    group.SetURBEXTYear(Year() == 2008 ? 2000 : 2015);
    group.SetDonorQmedSuitableOnly(true);
    group.SetDonorURBEXTMax(0.05f);
    const CQmedSiteFigures site(m_site.get(), false, Year());
    CDonorStationList donors;
    donors.push_back(std::make_shared<CDonorStation>(m_donorA.get(), false));
    donors.push_back(std::make_shared<CDonorStation>(m_donorB.get(), true));
    const CDonorFigures figures = CalcDonorFigures(site, donors);
    const std::vector<std::string> lines =
        SplitQmedFiguresLines(FormatDonorTableCsv(nullptr, group, site, figures, donors));
    const std::string urbext = Year() == 2008 ? "URBEXT2000" : "URBEXT2015";
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], "QMED Catchment Descriptors,QMED Donor Adjusted,Donor Adjusted FSE,No. of Donors,Only site "
                        "suitable for QMED," + urbext);
    EXPECT_EQ(lines[1], fmt::format("{:.3f},{:.3f},{:.3f},2,Yes,<0.0500", figures.cdQmed, figures.donorQmed,
                                    figures.factorialStandardError));
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], "");
    const std::vector<std::string> header = SplitQmedFiguresCsv(lines[4]);
    ASSERT_EQ(header.size(), 19u);
    EXPECT_EQ(header[2], urbext);
    EXPECT_EQ(header[11], Year() == 2008 ? "SAAR" : "SAAR9120");
    EXPECT_EQ(header[18], "Weight");

    const std::vector<std::string> siteRow = SplitQmedFiguresCsv(lines[5]);
    ASSERT_EQ(siteRow.size(), 18u);
    EXPECT_EQ(siteRow[0], "\"1000 (Site Beck @ Bridge)\"");
    EXPECT_EQ(siteRow[1], "");
    EXPECT_EQ(siteRow[2], "0.0000");  // URBEXT, as every window shows it
    EXPECT_EQ(std::vector<std::string>(siteRow.begin() + 3, siteRow.begin() + 8), std::vector<std::string>(5));
    EXPECT_EQ(std::vector<std::string>(siteRow.begin() + 8, siteRow.begin() + 14),
              (std::vector<std::string>{"450000", "250000", "100.000", "1000.000", "0.500", "1.000"}));

    // Donor A: quotes doubled, 10 km, observed QMED 40 used.
    const std::vector<std::string> rowA = SplitQmedFiguresCsv(lines[6]);
    ASSERT_EQ(rowA.size(), 19u);
    EXPECT_EQ(rowA[0], "\"2001 (Mill \"\"Upper\"\" Weir @ Bridge)\"");
    EXPECT_EQ(rowA[1], "10.00");
    EXPECT_EQ(rowA[3], "No");
    EXPECT_EQ(rowA[4], "40.000");
    EXPECT_EQ(rowA[8], "460000");
    EXPECT_EQ(rowA[14], "3");
    EXPECT_EQ(rowA[17], fmt::format("{:.3f}", 40.0 / Cds()));
    EXPECT_EQ(rowA[18], fmt::format("{:.3f}", figures.weights[0]));
    // Donor B: de-urbanised (URBEXT 0: the observed QMED), 20 km, last line
    // without a line break.
    const std::vector<std::string> rowB = SplitQmedFiguresCsv(lines[7]);
    ASSERT_EQ(rowB.size(), 19u);
    EXPECT_EQ(rowB[1], "20.00");
    EXPECT_EQ(rowB[3], "Yes");
    EXPECT_EQ(rowB[14], "5");
    EXPECT_EQ(rowB[18], Year() == 2008 ? "0.215" : "0.177");

    // No donors: header lines and the site row only.
    CDonorStationList none;
    const std::string emptyTable = FormatDonorTableCsv(nullptr, group, site, CalcDonorFigures(site, none), none);
    EXPECT_EQ(SplitQmedFiguresLines(emptyTable).size(), 7u);
    EXPECT_EQ(emptyTable.substr(emptyTable.size() - 4), ",,,\n");
}

TEST_P(QmedDonorFiguresTest, GridRows)
{
    const CQmedSiteFigures site(m_site.get(), false, Year());
    CPoolingGroup group;
    group.SetDonorComment(2001, "Gauge moved");
    const CDonorGridRows rows(nullptr, &group, site);

    const CDonorGridRow siteRow = rows.QmedRow(*m_site, true, false, false);
    EXPECT_EQ(siteRow.cells, (std::vector<std::string>{"", "1000 (Site Beck @ Bridge)", "", "", "", "", "", "", ""}));
    const CDonorGridRow observed = rows.QmedRow(*m_donorA, false, true, false);
    EXPECT_EQ(observed.cells[0], "1");
    EXPECT_EQ(observed.cells[2], "10.00");
    EXPECT_EQ(observed.cells[3], "0");
    EXPECT_EQ(observed.cells[4], "40.000");
    EXPECT_EQ(observed.cells[8], fmt::format("{:.3f}", 40.0 / Cds()));
    EXPECT_TRUE(observed.boldObserved);
    EXPECT_FALSE(observed.boldDeurbanised);
    const CDonorGridRow deurbanised = rows.QmedRow(*m_donorA, false, false, true);
    EXPECT_EQ(deurbanised.cells[0], "0");
    EXPECT_EQ(deurbanised.cells[3], "1");
    EXPECT_TRUE(deurbanised.boldDeurbanised);
    EXPECT_FALSE(deurbanised.boldObserved);

    const CDonorGridRow suitability = rows.SuitabilityRow(*m_donorA, false, true);
    EXPECT_EQ(suitability.cells[4], "3");
    EXPECT_EQ(suitability.cells[5], "0");
    EXPECT_EQ(suitability.cells[6], "0.00");
    EXPECT_EQ(suitability.cells[9], "Gauge moved");
    // A station without annual maxima: no percentage (not "nan").
    const CDonorGridRow noYears = rows.SuitabilityRow(*m_site, false, false);
    EXPECT_EQ(noYears.cells[4], "0");
    EXPECT_EQ(noYears.cells[6], "");
    // Its QMED ratio stays empty too (no observed QMED).
    EXPECT_EQ(rows.QmedRow(*m_site, false, false, false).cells[8], "");

    // Descriptors: the method year's member of each pair, the other hidden.
    const CDonorGridRow descriptors = rows.DescriptorRow(*m_site, true, false);
    EXPECT_EQ(descriptors.cells[0], "");
    EXPECT_EQ(descriptors.cells[2], "");
    EXPECT_EQ(descriptors.cells[3], "450000");
    EXPECT_EQ(descriptors.cells[5], "100.000");
    const std::array<bool, 15> hidden = rows.HiddenDescriptorColumns();
    for (int column = 7; column <= 14; ++column)
    {
        const bool member2025 = column % 2 == 0;
        EXPECT_EQ(hidden[static_cast<std::size_t>(column - 1)], member2025 != (Year() == 2025)) << column;
        EXPECT_EQ(descriptors.cells[static_cast<std::size_t>(column - 1)].empty(),
                  member2025 != (Year() == 2025))
            << column;
    }
    EXPECT_EQ(descriptors.cells[Year() == 2025 ? 7 : 6], "1000");
}

INSTANTIATE_TEST_SUITE_P(MethodYears, QmedDonorFiguresTest, ::testing::Values(2008, 2025));
