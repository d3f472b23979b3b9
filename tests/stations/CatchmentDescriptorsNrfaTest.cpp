// Catchment descriptors of the gauged catchments of the UK National River
// Flow Archive ("Data from the UK National River Flow Archive"), read from the
// shared data folder; the test skips when the folder is absent.

#include "stations/CatchmentDescriptors.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace
{
// The folder comes from the TARNEL_SHARED_DATA_DIR macro, which the build must define for this
// file to compile. A missing file skips the test rather than failing it.
const std::filesystem::path kDescriptorsFile =
    std::filesystem::path(TARNEL_SHARED_DATA_DIR) / "nrfa" / "descriptors_all.csv";

// Drops a trailing carriage return, so files with Windows line endings split the same way. Quote
// characters are removed from the text, and every comma ends a field.
std::vector<std::string> SplitCsvLine(std::string line)
{
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    std::vector<std::string> fields;
    std::string field;
    // Appending one comma closes the last field like the others: "a,b" gives {"a","b"}, and an
    // empty line gives one empty field.
    for (char ch : line + ',')
    {
        if (ch == ',')
        {
            fields.push_back(field);
            field.clear();
        }
        else if (ch != '"')
        {
            field += ch;
        }
    }
    return fields;
}

// from_chars reads the whole text without a locale. A parse error or trailing characters records a
// failure naming the text. value then stays 0.0 and is returned.
double ToDouble(const std::string& text)
{
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    EXPECT_TRUE(error == std::errc() && end == text.data() + text.size()) << text;
    return value;
}

// Archive column, descriptor id, and the setter of the descriptor.
struct Column
{
    const char* name;
    int id;
    // Integer descriptors are set and compared after truncation, so a file value of 1102.7 is set
    // and checked as 1102.
    bool isInt;
    std::function<bool(CCatchmentDescriptors&, double)> set;
};

TEST(CatchmentDescriptorsNrfa, EveryGaugedCatchmentIsAcceptedAndSurvivesTheElement)
{
    std::ifstream in(kDescriptorsFile);
    if (!in)
        GTEST_SKIP() << "no archive data at " << kDescriptorsFile;

    namespace id = DescriptorId;
    using D = CCatchmentDescriptors;
    // Truncates toward zero: 213.9 becomes 213.
    const auto i = [](double v) { return static_cast<int>(v); };
    const std::vector<Column> columns = {
        {"AREA", id::kArea, false, [](D& d, double v) { return d.SetArea(v); }},
        {"ALTBAR", id::kAltbar, true, [&](D& d, double v) { return d.SetALTBAR(i(v)); }},
        {"ASPBAR", id::kAspbar, true, [&](D& d, double v) { return d.SetASPBAR(i(v)); }},
        {"ASPVAR", id::kAspvar, false, [](D& d, double v) { return d.SetASPVAR(v); }},
        {"BFIHOST19scaled", id::kBfihost19Scaled, false, [](D& d, double v) { return d.SetBFIHOST19Scaled(v); }},
        {"BFIHOST19", id::kBfihost19, false, [](D& d, double v) { return d.SetBFIHOST19(v); }},
        {"BFIHOST", id::kBfihost, false, [](D& d, double v) { return d.SetBFIHOST(v); }},
        {"DPLBAR", id::kDplbar, false, [](D& d, double v) { return d.SetDPLBAR(v); }},
        {"DPSBAR", id::kDpsbar, false, [](D& d, double v) { return d.SetDPSBAR(v); }},
        {"FARL2015", id::kFarl2015, false, [](D& d, double v) { return d.SetFARL2015(v); }},
        {"FARL", id::kFarl, false, [](D& d, double v) { return d.SetFARL(v); }},
        {"FPEXT", id::kFpext, false, [](D& d, double v) { return d.SetFPEXT(v); }},
        {"LDP", id::kLdp, false, [](D& d, double v) { return d.SetLDP(v); }},
        {"PROPWET", id::kPropwet, false, [](D& d, double v) { return d.SetPROPWET(v); }},
        {"RMED.1H", id::kRmed1h, false, [](D& d, double v) { return d.SetRMED1H(v); }},
        {"RMED.1D", id::kRmed1d, false, [](D& d, double v) { return d.SetRMED1D(v); }},
        {"RMED.2D", id::kRmed2d, false, [](D& d, double v) { return d.SetRMED2D(v); }},
        {"SAAR9120", id::kSaar9120, true, [&](D& d, double v) { return d.SetSAAR9120(i(v)); }},
        {"SAAR6190", id::kSaar6190, true, [&](D& d, double v) { return d.SetSAAR(i(v)); }},
        {"SAAR4170", id::kSaar4170, true, [&](D& d, double v) { return d.SetSAAR4170(i(v)); }},
        {"SPRHOST", id::kSprhost, false, [](D& d, double v) { return d.SetSPRHOST(v); }},
        {"URBEXT2015", id::kUrbext2015, false, [](D& d, double v) { return d.SetURBEXT(v, 2015); }},
        {"URBEXT2000", id::kUrbext2000, false, [](D& d, double v) { return d.SetURBEXT(v, 2000); }},
        {"URBEXT1990", id::kUrbext1990, false, [](D& d, double v) { return d.SetURBEXT(v, 1990); }},
    };

    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    const std::vector<std::string> header = SplitCsvLine(line);
    // Maps each header name to its column. If a name appears twice, the later column wins.
    std::map<std::string, std::size_t> index;
    for (std::size_t c = 0; c < header.size(); ++c)
        index[header[c]] = c;
    // Checking every needed name up front matters because index[...] below would otherwise insert
    // a missing name silently and return column 0.
    for (const char* needed : {"station", "CEast", "CNorth"})
        ASSERT_TRUE(index.count(needed)) << needed;
    for (const Column& column : columns)
        ASSERT_TRUE(index.count(column.name)) << column.name;

    int stations = 0;
    while (std::getline(in, line))
    {
        const std::vector<std::string> fields = SplitCsvLine(line);
        // Every row must have as many fields as the header, because the column positions come from
        // the header.
        ASSERT_EQ(fields.size(), header.size()) << line;
        const std::string& station = fields[index["station"]];
        SCOPED_TRACE("station " + station);
        // Stations numbered 2xxxxx lie in Northern Ireland, on the Irish grid.
        const bool irish = station.size() == 6 && station[0] == '2';
        // Fractions of a metre are dropped: 412345.6 becomes 412345.
        const auto east = static_cast<std::uint32_t>(ToDouble(fields[index["CEast"]]));
        const auto north = static_cast<std::uint32_t>(ToDouble(fields[index["CNorth"]]));

        CCatchmentDescriptors d;
        // Both the outlet and the centroid take the CEast and CNorth columns, since those are the
        // only coordinates read from the file.
        d.SetGridReference(east, north, irish ? "IR" : "GB");
        ASSERT_TRUE(d.SetCentroid(east, north, irish ? "IR" : "GB"));
        for (const Column& column : columns)
            EXPECT_TRUE(column.set(d, ToDouble(fields[index[column.name]]))) << column.name;

        pugi::xml_document doc;
        d.WriteXml(doc);
        CCatchmentDescriptors back;
        ASSERT_TRUE(back.ReadXml(doc.child("CatchmentDescriptors")));

        // The archive gives at most four decimals, which the element keeps.
        for (const Column& column : columns)
        {
            const double expected = ToDouble(fields[index[column.name]]);
            // Integer columns are compared after the same truncation used when they were set.
            if (column.isInt)
                EXPECT_EQ(back.GetInt(column.id), static_cast<int>(expected)) << column.name;
            else
                EXPECT_EQ(back.GetDouble(column.id), expected) << column.name;
            EXPECT_TRUE(back.IsSet(column.id)) << column.name;
        }
        const CGridReference centroid = back.GetCentroidGridRef();
        EXPECT_EQ(centroid.GetEasting(), east);
        EXPECT_EQ(centroid.GetNorthing(), north);
        EXPECT_EQ(centroid.IsIreland(), irish);
        EXPECT_EQ(back.GetOutletGridRef(), d.GetOutletGridRef());
        // A mask of 0 shows that neither the setters nor the read marked any descriptor missing.
        EXPECT_EQ(back.GetMissingMask(), 0u);
        ++stations;
    }
    // Fails a file that holds a header but no station rows.
    EXPECT_GT(stations, 0);
}

}  // namespace
