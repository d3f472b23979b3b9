#include "pooling/StationScale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

TEST(StationScaleTest, DefaultRecord)
{
    const CStationScale record(1);
    EXPECT_EQ(record.supplementary, 1);
    EXPECT_EQ(record.number, 0u);
    EXPECT_TRUE(record.name.empty());
    EXPECT_EQ(record.distance, 0.0f);
    EXPECT_EQ(record.recordStart.FormatIso(), "1997-10-01 09:00:00Z");
    EXPECT_EQ(record.centroid.GetKind(), CGridReference::kKindShort);
    EXPECT_FALSE(record.HasAmFile());
    EXPECT_EQ(CStationScale().supplementary, 0);
}

struct UrbanCase
{
    float urbext2000;
    int year;
    bool urban;
};

TEST(StationScaleTest, UrbanTestUsesUrbext2000ForEveryYear)
{
    const UrbanCase cases[] = {
        {0.03f, 2015, true},   {0.0299f, 2015, false}, {0.03f, 2000, true}, {0.025f, 1990, true},
        {0.0249f, 1990, false}, {0.5f, 1995, false},    {0.5f, 0, false},
    };
    for (const UrbanCase& c : cases)
    {
        CStationScale record;
        record.urbext2000 = c.urbext2000;
        record.urbext2015 = 0.9f;  // never looked at
        EXPECT_EQ(record.IsUrban(c.year), c.urban) << c.urbext2000 << " " << c.year;
    }
}

TEST(StationScaleTest, DistancesAreStored)
{
    // The record of the published example station (AREA 200, SAAR 800, FARL
    // 0.9, FPEXT 0.08, SAAR9120 800, FARL2015 0.9, BFIHOST19scaled 0.4) against
    // the site (100, 1000, 0.95, 0.05, 0.5): 1.154445 and 1.496661.
    CStationScale record;
    record.lnArea = static_cast<float>(std::log(200.0));
    record.lnSaar = static_cast<float>(std::log(800.0));
    record.farl = 0.9f;
    record.fpext = 0.08f;
    record.saar9120 = 800.0f;
    record.farl2015 = 0.9f;
    record.bfihost19Scaled = 0.4f;
    EXPECT_NEAR(record.CalcDistance2008(std::log(100.0), std::log(1000.0), 0.95, 0.05, false), 1.154445f, 2e-6);
    EXPECT_EQ(record.distance, record.CalcDistance2008(std::log(100.0), std::log(1000.0), 0.95, 0.05, false));
    EXPECT_NEAR(record.CalcDistance2025(std::log(100.0), 1000.0, 0.95, 0.05, 0.5), 1.496661f, 2e-6);
    EXPECT_NEAR(record.distance, 1.496661f, 2e-6);
}

TEST(StationScaleTest, Orderings)
{
    CStationScale a;
    CStationScale b;
    a.name = "Mill Brook";
    b.name = "MILL brook";
    EXPECT_EQ(CompareStationScaleNames(a, b), 0);
    b.name = "Nene";
    EXPECT_EQ(CompareStationScaleNames(a, b), -1);
    EXPECT_EQ(CompareStationScaleNames(b, a), 1);

    std::vector<CStationScale> records(3);
    records[0].number = 12;
    records[1].number = 9;
    records[2].number = 0x9EEB648Cu;  // a generated number: negative as signed
    std::sort(records.begin(), records.end(), [](const CStationScale& x, const CStationScale& y) {
        return CompareStationScaleNumbers(x, y) < 0;
    });
    EXPECT_EQ(records[0].number, 0x9EEB648Cu);
    EXPECT_EQ(records[1].number, 9u);
    EXPECT_EQ(records[2].number, 12u);
    EXPECT_EQ(CompareStationScaleNumbers(records[1], records[1]), 0);
}

}  // namespace
