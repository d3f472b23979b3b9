/*
 * Tests reading coastline shapefiles. Each fixture test uses shapelib to write records into a
 * temporary folder that is unique to the test, reads the file back with ReadCoastlineShapefile
 * into a CCoastlineShapes, and checks the integer grid bounds and the point list kept for each
 * record. Other tests cover files that cannot be read and allocation failure midway through a
 * read. Separate tests check the outline shipped with the program and the British Grid projection.
 */
#include "stations/CoastlineShapefile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include <shapefil.h>

#include "../../scripts/coastline/BritishGrid.h"
#include "AllocationCountdown.h"

namespace
{

// The x and y coordinates of one part, kept as parallel lists that must have equal lengths.
struct CoastlineTestPart
{
    std::vector<double> xs;
    std::vector<double> ys;
};

// A record to write: its type and its parts (none for a null record).
struct CoastlineTestRecord
{
    // Defaults to a polygon; a record of type SHPT_NULL is given no parts.
    int type = SHPT_POLYGON;
    std::vector<CoastlineTestPart> parts;
};

class CoastlineShapefileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The folder name combines the random seed and the test name, so separate tests never
        // share files; removing the folder first clears anything left over by an earlier run that
        // crashed.
        m_folder = std::filesystem::temp_directory_path() /
                   ("tarnel-coastline-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    // Flattens each record's parts into one coordinate array plus a list of part start indices.
    // For example, two parts of 3 vertices each give starts {0, 3} over 6 vertices. Returns the
    // path of the written .shp file.
    std::string WriteCoastlineFile(const std::string& name, int fileType, const std::vector<CoastlineTestRecord>& records)
    {
        const std::string base = (m_folder / name).string();
        SHPHandle handle = SHPCreate(base.c_str(), fileType);
        EXPECT_NE(handle, nullptr);
        for (const CoastlineTestRecord& record : records)
        {
            std::vector<double> xs;
            std::vector<double> ys;
            std::vector<int> starts;
            for (const CoastlineTestPart& part : record.parts)
            {
                starts.push_back(static_cast<int>(xs.size()));
                xs.insert(xs.end(), part.xs.begin(), part.xs.end());
                ys.insert(ys.end(), part.ys.begin(), part.ys.end());
            }
            // A record with no parts, such as a null record, passes zero counts and null pointers
            // instead of data() from empty vectors. The shape id of -1 leaves numbering to the
            // write.
            SHPObject* shape = SHPCreateObject(record.type, -1, static_cast<int>(starts.size()),
                                               starts.empty() ? nullptr : starts.data(), nullptr,
                                               static_cast<int>(xs.size()), xs.empty() ? nullptr : xs.data(),
                                               ys.empty() ? nullptr : ys.data(), nullptr, nullptr);
            // A record number of -1 appends the shape; a negative result means the write failed.
            EXPECT_GE(SHPWriteObject(handle, -1, shape), 0);
            SHPDestroyObject(shape);
        }
        // The handle must be closed before the file is read back.
        SHPClose(handle);
        return base + ".shp";
    }

    std::filesystem::path m_folder;
};

// A closed ring of 700000 by 1300000 whose first vertex is repeated at the end.
const CoastlineTestPart kCoastlineBox{{0, 700000, 700000, 0, 0}, {0, 0, 1300000, 1300000, 0}};

TEST_F(CoastlineShapefileTest, ReadsBoundsAndOnePointListPerRecord)
{
    struct Case
    {
        const char* name;
        int fileType;
        std::vector<CoastlineTestRecord> records;
        int eastingMin, eastingMax, northingMin, northingMax;
        std::vector<std::vector<CCoastlinePoint>> shapes;
    };
    // In "fractions", -3.9 truncates to -3 and 10.7 to 10, so the lower bound is -3 and not -4.
    const std::vector<Case> cases = {
        {"box", SHPT_POLYGON, {{SHPT_POLYGON, {kCoastlineBox}}}, 0, 700000, 0, 1300000,
         {{{0, 0}, {700000, 0}, {700000, 1300000}, {0, 1300000}, {0, 0}}}},
        // Bounds and vertices are truncated towards zero.
        {"fractions", SHPT_POLYGON, {{SHPT_POLYGON, {{{-3.9, 10.7, 10.7, -3.9}, {-3.9, -3.9, 10.7, -3.9}}}}}, -3, 10, -3,
         10, {{{-3, -3}, {10, -3}, {10, 10}, {-3, -3}}}},
        // Both parts of a record make one list, in file order.
        {"twoparts", SHPT_POLYGON,
         {{SHPT_POLYGON, {{{0, 10, 0}, {0, 0, 10}}, {{100, 110, 100}, {100, 100, 110}}}}}, 0, 110, 0, 110,
         {{{0, 0}, {10, 0}, {0, 10}, {100, 100}, {110, 100}, {100, 110}}}},
        // A null record keeps its place as an empty list.
        {"nullrecord", SHPT_POLYGON,
         {{SHPT_POLYGON, {{{0, 10, 0}, {0, 0, 10}}}}, {SHPT_NULL, {}}, {SHPT_POLYGON, {{{5, 6, 5}, {5, 5, 6}}}}}, 0, 10,
         0, 10, {{{0, 0}, {10, 0}, {0, 10}}, {}, {{5, 5}, {6, 5}, {5, 6}}}},
        // Lines are not drawn: one empty list per record.
        {"arcs", SHPT_ARC, {{SHPT_ARC, {{{0, 10}, {0, 10}}}}, {SHPT_ARC, {{{1, 2}, {1, 2}}}}}, 0, 10, 0, 10, {{}, {}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = WriteCoastlineFile(c.name, c.fileType, c.records);
        CCoastlineShapes read;
        ASSERT_TRUE(ReadCoastlineShapefile(path, read));
        EXPECT_EQ(read.eastingMin, c.eastingMin);
        EXPECT_EQ(read.eastingMax, c.eastingMax);
        EXPECT_EQ(read.northingMin, c.northingMin);
        EXPECT_EQ(read.northingMax, c.northingMax);
        EXPECT_EQ(read.shapes, c.shapes);
    }
}

TEST_F(CoastlineShapefileTest, UnreadableFilesGiveFalseAndNoShapes)
{
    const std::string truncated = WriteCoastlineFile("truncated", SHPT_POLYGON, {{SHPT_POLYGON, {kCoastlineBox}}});
    // Cutting 20 bytes from the end leaves the last record shorter than the file's header and
    // index say it is.
    std::filesystem::resize_file(truncated, std::filesystem::file_size(truncated) - 20);
    const std::string noIndex = WriteCoastlineFile("noindex", SHPT_POLYGON, {{SHPT_POLYGON, {kCoastlineBox}}});
    // The .shp stays whole, but with its .shx index gone the read must fail.
    std::filesystem::remove(m_folder / "noindex.shx");
    // A path to no file and an empty path must also fail.
    for (const std::string& path : {truncated, noIndex, (m_folder / "missing.shp").string(), std::string()})
    {
        SCOPED_TRACE(path);
        CCoastlineShapes read;
        // Filling the output with three lists in advance shows that a failed read clears it
        // instead of leaving it untouched.
        read.shapes.resize(3);
        EXPECT_FALSE(ReadCoastlineShapefile(path, read));
        EXPECT_TRUE(read.shapes.empty());
    }
}

// Memory running out while the coastline is read (operator new refused at
// each allocation in turn): the reading ends in std::bad_alloc with nothing
// read left behind, or reads the whole coastline; never a coastline with a
// part missing, nor a file taken for missing.
TEST_F(CoastlineShapefileTest, ReadingShortOfMemoryThrowsOrReadsItWhole)
{
    const std::string path =
        WriteCoastlineFile("memory", SHPT_POLYGON,
                           {{SHPT_POLYGON, {kCoastlineBox}}, {SHPT_NULL, {}},
                            {SHPT_POLYGON, {{{0, 10, 0}, {0, 0, 10}}, {{100, 110, 100}, {100, 100, 110}}}}});
    std::uint64_t allocations = 0;
    CCoastlineShapes whole;
    {
        // With a countdown of 0 the read is expected to succeed, and the allocation count it
        // records sets how many refusal points the loop tries.
        const alloc_test::CAllocationCountdown counting(0);
        ASSERT_TRUE(ReadCoastlineShapefile(path, whole));
        allocations = counting.GetAllocationCount();
    }
    ASSERT_EQ(whole.shapes.size(), 3u);
    ASSERT_GT(allocations, 0u);
    int threw = 0;
    // Each pass refuses the n-th allocation, so every allocation made by a full read is refused
    // once.
    for (std::uint64_t n = 1; n <= allocations; ++n)
    {
        SCOPED_TRACE(n);
        CCoastlineShapes read;
        // The two preset lists would show through if a throw left the output unchanged instead of
        // emptying it.
        read.shapes.resize(2);
        bool result = false;
        bool thrown = false;
        {
            const alloc_test::CAllocationCountdown refuse(n);
            try
            {
                result = ReadCoastlineShapefile(path, read);
            }
            catch (const std::bad_alloc&)
            {
                thrown = true;
            }
        }
        // A false result without a throw would mean the lack of memory was taken for an unreadable
        // file.
        EXPECT_TRUE(result || thrown);
        if (thrown)
        {
            ++threw;
            EXPECT_TRUE(read.shapes.empty());
            continue;
        }
        EXPECT_EQ(read.eastingMax, whole.eastingMax);
        EXPECT_EQ(read.northingMax, whole.northingMax);
        EXPECT_EQ(read.shapes, whole.shapes);
    }
    // At least one refusal must come out as std::bad_alloc, otherwise the loop never tested the
    // throwing path.
    EXPECT_GT(threw, 0);
}

// The outline shipped with the program: Great Britain and Ireland only, every
// record a closed ring without chords across the sea.
TEST(ShippedCoastlineTest, CoversTheIslandsAndNothingOfTheContinent)
{
    CCoastlineShapes coast;
    // TARNEL_SHIPPED_COASTLINE names the shipped file; the bounds below are windows in grid
    // metres.
    ASSERT_TRUE(ReadCoastlineShapefile(TARNEL_SHIPPED_COASTLINE, coast));
    EXPECT_GT(coast.eastingMin, -200000);
    EXPECT_LT(coast.eastingMin, -150000);
    EXPECT_GT(coast.eastingMax, 640000);
    EXPECT_LT(coast.eastingMax, 670000);
    EXPECT_GE(coast.northingMin, 0);
    EXPECT_LT(coast.northingMin, 20000);
    EXPECT_GT(coast.northingMax, 1200000);
    EXPECT_LT(coast.northingMax, 1240000);
    std::size_t vertices = 0;
    double longestStep = 0.0;
    int continental = 0;
    int unclosed = 0;
    for (const std::vector<CCoastlinePoint>& shape : coast.shapes)
    {
        // A shape with fewer than two vertices has no front and back to compare and no step to
        // measure.
        ASSERT_GE(shape.size(), 2u);
        vertices += shape.size();
        // A record counts as a closed ring only when its last vertex equals its first.
        if (!(shape.front() == shape.back()))
            ++unclosed;
        for (std::size_t i = 0; i < shape.size(); ++i)
        {
            const CCoastlinePoint& p = shape[i];
            // A vertex is flagged if it lies east of 670000, south of northing 0, or in either
            // south-eastern box. Any such vertex counts against the outline.
            if (p.x > 670000 || p.y < 0 || (p.x > 570000 && p.y < 100000) || (p.x > 645000 && p.y < 140000))
                ++continental;
            if (i > 0)
                longestStep = std::max(longestStep, std::hypot(double(p.x - shape[i - 1].x), double(p.y - shape[i - 1].y)));
        }
    }
    EXPECT_GT(vertices, 5000u);
    EXPECT_EQ(unclosed, 0);
    EXPECT_EQ(continental, 0);
    EXPECT_LE(longestStep, 50000.0);
}

TEST(BritishGridTest, ReproducesTheWorkedExampleAndTheTrueOrigin)
{
    // Latitude and longitude are given in degrees, minutes and seconds and converted to decimal
    // degrees, for example 52 + 39/60 + 27.2531/3600.
    const BritishGrid::GridPoint example =
        BritishGrid::ProjectToBritishGrid(52.0 + 39.0 / 60.0 + 27.2531 / 3600.0, 1.0 + 43.0 / 60.0 + 4.5177 / 3600.0);
    EXPECT_NEAR(example.easting, 651409.903, 0.001);
    EXPECT_NEAR(example.northing, 313177.270, 0.001);
    // At latitude 49 and longitude -2 the projection must give exactly 400000 and -100000, within
    // a millimetre.
    const BritishGrid::GridPoint origin = BritishGrid::ProjectToBritishGrid(49.0, -2.0);
    EXPECT_NEAR(origin.easting, 400000.0, 0.001);
    EXPECT_NEAR(origin.northing, -100000.0, 0.001);
}

}  // namespace
