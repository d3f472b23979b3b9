/*
 * Unit tests for CStationScale, the per-station record used in pooling: its defaults, its urban
 * test, how its distance calls store their result, its name and number orderings, filling it from
 * a CStation, and loading it from a station file. The fill tests first create a CDocTarnelQOV and
 * open a CProjectDocumentScope on it, setting the method year where it matters, because the year
 * decides which descriptors a fill needs. File tests write synthetic station files into a
 * temporary folder and load them back. The last test checks that CStation's own distance methods
 * give the same example values as the record's.
 */
#include "pooling/StationScale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

TEST(StationScaleTest, DefaultRecord)
{
    // The constructor's argument becomes the supplementary flag, and the default constructor gives
    // 0 (checked at the end). A record with no series still has a fixed record start.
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

// One row of the urban table: the URBEXT2000 value, the year passed to IsUrban, and the expected
// answer.
struct UrbanCase
{
    float urbext2000;
    int year;
    bool urban;
};

TEST(StationScaleTest, UrbanTestUsesUrbext2000ForEveryYear)
{
    // Under 2015 and 2000 the boundary is 0.03 (0.03 is urban, 0.0299 is not). Under 1990 it is
    // 0.025 (0.025 is urban, 0.0249 is not). Under 1995 and 0 even 0.5 is not urban.
    const UrbanCase cases[] = {
        {0.03f, 2015, true},   {0.0299f, 2015, false}, {0.03f, 2000, true}, {0.025f, 1990, true},
        {0.0249f, 1990, false}, {0.5f, 1995, false},    {0.5f, 0, false},
    };
    for (const UrbanCase& c : cases)
    {
        CStationScale record;
        record.urbext2000 = c.urbext2000;
        // URBEXT2015 is set far above every threshold, so any row that read it would come out
        // urban and fail.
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
    // The record holds logs of AREA and SAAR as floats, which is why the checks below allow a 2e-6
    // tolerance rather than exact equality.
    record.lnArea = static_cast<float>(std::log(200.0));
    record.lnSaar = static_cast<float>(std::log(800.0));
    record.farl = 0.9f;
    record.fpext = 0.08f;
    record.saar9120 = 800.0f;
    record.farl2015 = 0.9f;
    record.bfihost19Scaled = 0.4f;
    EXPECT_NEAR(record.CalcDistance2008(std::log(100.0), std::log(1000.0), 0.95, 0.05, false), 1.154445f, 2e-6);
    // CalcDistance2008 writes its result into distance. A second identical call gives the same
    // float, so the check holds whichever side gtest evaluates first.
    EXPECT_EQ(record.distance, record.CalcDistance2008(std::log(100.0), std::log(1000.0), 0.95, 0.05, false));
    EXPECT_NEAR(record.CalcDistance2025(std::log(100.0), 1000.0, 0.95, 0.05, 0.5), 1.496661f, 2e-6);
    // CalcDistance2025 overwrites distance, so the 2008 value stored above is gone.
    EXPECT_NEAR(record.distance, 1.496661f, 2e-6);
}

TEST(StationScaleTest, Orderings)
{
    CStationScale a;
    CStationScale b;
    a.name = "Mill Brook";
    b.name = "MILL brook";
    // Names compare without regard to case, and the result is -1, 0 or 1 rather than any signed
    // difference.
    EXPECT_EQ(CompareStationScaleNames(a, b), 0);
    b.name = "Nene";
    EXPECT_EQ(CompareStationScaleNames(a, b), -1);
    EXPECT_EQ(CompareStationScaleNames(b, a), 1);

    std::vector<CStationScale> records(3);
    records[0].number = 12;
    records[1].number = 9;
    // CompareStationScaleNumbers orders numbers as signed values, so a number with its top bit set
    // sorts first: the sorted order is 0x9EEB648C, 9, 12.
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

#include "pooling/PoolingTestSupport.h"
#include "project/SyntheticDataset.h"
#include "project/TestFolders.h"
#include "stations/Suitability.h"

namespace
{

using tarnel_test::SetStationDescriptors;
using tarnel_test::StationDescriptors;

// Gives the number, name and location that make up the record's label, "12345 (Mill Brook @ Lower
// Weir)", with a "*" after the number when the station carries changes of its own.
void NameStation(CStation& station)
{
    station.SetNumber(12345);
    station.SetName("Mill Brook");
    station.SetLocation("Lower Weir");
}

TEST(StationScaleFillTest, OnlyXmlFilesLoad)
{
    CStationScale record;
    record.filePath = "kept";
    // Only an .xml path is tried. A failed load of either kind leaves filePath as it was.
    EXPECT_FALSE(record.LoadFromFile("/nowhere/27001.cd3"));
    EXPECT_FALSE(record.LoadFromFile("/nowhere/27001.xml"));  // missing
    EXPECT_EQ(record.filePath, "kept");
}

TEST(StationScaleFillTest, CompleteStationUnder2008)
{
    CDocTarnelQOV document;
    // Under 2008 the 2015 descriptors are not required, so has2015Descriptors = false still lets
    // the fill succeed.
    ASSERT_TRUE(document.SetMethodYear(2008));
    CProjectDocumentScope project(&document);
    CStation station;
    NameStation(station);
    StationDescriptors d;
    d.urbext2000 = 0.04;
    d.has2015Descriptors = false;
    SetStationDescriptors(station, d);
    station.GetSuitability()->SetSuitableForPooling(true, true);
    // The edited mark is copied to editedInProject. The label's "*" comes from the setters above
    // having changed the station, as the PROPWET test shows by clearing the changes.
    station.SetEdited(1);

    CStationScale record(1);
    EXPECT_TRUE(record.FillFromStation(station));
    EXPECT_EQ(record.number, 12345u);
    EXPECT_EQ(record.name, "Mill Brook");
    EXPECT_EQ(record.label, "12345* (Mill Brook @ Lower Weir)");
    EXPECT_EQ(record.editedInProject, 1);
    EXPECT_EQ(record.supplementary, 0);  // taken from the station
    EXPECT_EQ(record.suitableForPooling, 1);
    EXPECT_EQ(record.suitableForQmed, 0);
    EXPECT_FLOAT_EQ(record.area, 100.0f);
    EXPECT_FLOAT_EQ(record.lnArea, static_cast<float>(std::log(100.0)));
    EXPECT_FLOAT_EQ(record.lnSaar, static_cast<float>(std::log(1000.0)));
    EXPECT_FLOAT_EQ(record.saar, 1000.0f);
    EXPECT_FLOAT_EQ(record.urbext2000, 0.04f);
    EXPECT_FLOAT_EQ(record.fpext, 0.05f);
    EXPECT_FLOAT_EQ(record.propwet, 0.3f);
    EXPECT_EQ(record.centroid.GetEasting(), 450000u);
    EXPECT_EQ(record.hasArea, 1);
    EXPECT_EQ(record.hasUrbext, 1);
    EXPECT_FALSE(record.hasAll2015Descriptors);
    EXPECT_EQ(record.saar9120, 0.0f);  // 2025 values only under 2025
    EXPECT_EQ(record.recordLength, 0);
    EXPECT_EQ(record.recordStart.FormatIso(), "1997-10-01 09:00:00Z");
}

TEST(StationScaleFillTest, Under2025The2015DescriptorsAreNeeded)
{
    CDocTarnelQOV document;
    ASSERT_TRUE(document.SetMethodYear(2025));
    CProjectDocumentScope project(&document);

    CStation without2015;
    NameStation(without2015);
    StationDescriptors d;
    d.has2015Descriptors = false;
    SetStationDescriptors(without2015, d);
    CStationScale record;
    // The fill fails under 2025 without the 2015 descriptors. The number is already set by then,
    // but no descriptor value is copied, not even the 2008 ones.
    EXPECT_FALSE(record.FillFromStation(without2015));
    EXPECT_EQ(record.number, 12345u);
    EXPECT_EQ(record.area, 0.0f);  // none copied, the 2008 ones included
    EXPECT_EQ(record.saar, 0.0f);
    EXPECT_EQ(record.hasBfihost19Scaled, 0);

    CStation with2015;
    NameStation(with2015);
    d.has2015Descriptors = true;
    d.saar9120 = 1100;
    d.farl2015 = 0.97;
    d.bfihost19Scaled = 0.45;
    d.urbext2015 = 0.02;
    SetStationDescriptors(with2015, d);
    CStationScale complete;
    EXPECT_TRUE(complete.FillFromStation(with2015));
    EXPECT_TRUE(complete.hasAll2015Descriptors);
    EXPECT_FLOAT_EQ(complete.saar9120, 1100.0f);
    EXPECT_FLOAT_EQ(complete.lnSaar9120, static_cast<float>(std::log(1100.0)));
    EXPECT_FLOAT_EQ(complete.farl2015, 0.97f);
    EXPECT_FLOAT_EQ(complete.bfihost19Scaled, 0.45f);
    EXPECT_FLOAT_EQ(complete.urbext2015, 0.02f);
    EXPECT_FLOAT_EQ(complete.area, 100.0f);
    EXPECT_EQ(complete.hasSaar9120, 1);
    EXPECT_EQ(complete.hasFarl2015, 1);
}

TEST(StationScaleFillTest, MissingPropwetStopsTheTests)
{
    CDocTarnelQOV document;
    // No method year is set here; the test depends only on PROPWET being absent.
    CProjectDocumentScope project(&document);
    CStation station;
    NameStation(station);
    CCatchmentDescriptors& d = *station.GetDescriptors();
    d.SetArea(100.0);
    d.SetSAAR(1000);
    d.SetFARL(1.0);
    d.SetBFIHOST19(0.5);
    d.SetFPEXT(0.05);
    d.SetURBEXT(0.01, 2000);  // no PROPWET
    // As a station read from its file: no change of its own (no "*").
    station.ClearModified();

    CStationScale record;
    // The value 7 marks flags the fill never reached. The BFIHOST19 and SAAR flags become 1 before
    // the PROPWET check stops it, while area and URBEXT keep 7.
    record.hasArea = 7;
    record.hasUrbext = 7;
    EXPECT_FALSE(record.FillFromStation(station));
    EXPECT_EQ(record.name, "Mill Brook");
    EXPECT_EQ(record.number, 12345u);
    EXPECT_EQ(record.label, "12345 (Mill Brook @ Lower Weir)");
    EXPECT_EQ(record.hasBfihost19, 1);
    EXPECT_EQ(record.hasSaar, 1);
    EXPECT_EQ(record.hasArea, 7);    // not tested, kept
    EXPECT_EQ(record.hasUrbext, 7);
    EXPECT_EQ(record.area, 0.0f);    // no value copied
    EXPECT_EQ(record.bfihost19, 0.0f);
}

TEST(StationScaleFillTest, FromAStationFile)
{
    tarnel_test::TempFolder folder;
    SyntheticDatasetOptions options;
    options.stationCount = 1;
    options.annualMaximumYears = 25;
    const SyntheticStation s = MakeSyntheticStations(options)[0];
    std::string error;
    ASSERT_TRUE(WriteSyntheticStation(folder.Path().string(), s, true, true, "", &error)) << error;
    // A second file for the same station under the stem "noam", written without its AM and PT
    // files.
    ASSERT_TRUE(WriteSyntheticStation(folder.Path().string(), s, false, false, "noam", &error)) << error;

    CDocTarnelQOV document;
    CProjectDocumentScope project(&document);
    CStationScale record;
    const CExtString path(folder / "1001.xml");
    // Loading keeps the path it was given and takes the record length from the AM file: 25 years,
    // as written above.
    EXPECT_TRUE(record.LoadFromFile(path));
    EXPECT_EQ(record.filePath, path);
    EXPECT_EQ(record.number, 1001u);
    EXPECT_TRUE(record.HasAmFile());
    EXPECT_EQ(record.recordLength, 25);
    EXPECT_FLOAT_EQ(record.area, static_cast<float>(s.area));
    EXPECT_FLOAT_EQ(record.saar, static_cast<float>(s.saar));

    CStationScale noAm;
    EXPECT_TRUE(noAm.LoadFromFile(CExtString(folder / "noam.xml")));
    EXPECT_FALSE(noAm.HasAmFile());
    // A station file whose AM file is missing still loads, with no AM file and a record length of
    // 0.
    EXPECT_EQ(noAm.recordLength, 0);
}

}  // namespace

namespace
{

TEST(StationDistanceTest, StationsSupplyTheirOwnDescriptors)
{
    // The published example: station (AREA 200, SAAR 800, FARL 0.9, FPEXT
    // 0.08, and for 2025 SAAR9120 800, FARL2015 0.9, BFIHOST19scaled 0.4)
    // against the site (100, 1000, 0.95, 0.05, 0.5).
    CStation station;
    tarnel_test::StationDescriptors d;
    d.area = 200.0;
    d.saar = d.saar9120 = 800;
    d.farl = d.farl2015 = 0.9;
    d.fpext = 0.08;
    d.bfihost19Scaled = 0.4;
    tarnel_test::SetStationDescriptors(station, d);
    EXPECT_NEAR(station.CalcDistance2008(std::log(100.0), std::log(1000.0), 0.95, 0.05, false), 1.154445f, 2e-6);
    // With the small-catchment flag the FARL and FPEXT terms no longer count, and the distance
    // drops from 1.154445 to 0.842332.
    EXPECT_NEAR(station.CalcDistance2008(std::log(100.0), std::log(1000.0), 0.95, 0.05, true), 0.842332f, 2e-6);
    // Unlike CalcDistance2008, this takes the site SAAR as a plain value (1000) rather than its
    // log, and gives the same 2025 value as the record's CalcDistance2025.
    EXPECT_NEAR(station.GetPoolingDistance(std::log(100.0), 1000.0, 0.95, 0.05, 0.5), 1.496661f, 2e-6);
    // Against its own values: 0.
    EXPECT_EQ(station.GetPoolingDistance(std::log(200.0), 800.0, 0.9, 0.08, 0.4), 0.0f);
}

}  // namespace
