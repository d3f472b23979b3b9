// A station read from its file works out its stored checksum when first
// something may change it. When pugixml is refused an allocation then (each
// in turn), the getters do not throw: the checksum stays pending and is
// worked out later, equal to the one of a run without faults; and a station
// changed meanwhile keeps the checksum of its file as read, never the one of
// the changed station.

#include "stations/Station.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "text/XmlMemory.h"
#include "stations/CatchmentDescriptors.h"
#include "stations/Suitability.h"
#include "stations/XmlText.h"
#include "StationTestSupport.h"

namespace
{
using namespace station_test;

// The getters that hand out a part the caller may change.
struct ChecksumGetter
{
    const char* name;
    std::function<void(CStation&)> get;
};

const std::vector<ChecksumGetter>& ChecksumGetters()
{
    static const std::vector<ChecksumGetter> getters = {
        {"annual maxima", [](CStation& s) { s.GetAnnualMaxima(); }},
        {"peaks over threshold", [](CStation& s) { s.GetPeakOverThreshold(); }},
        {"historic data", [](CStation& s) { s.GetHistoricData(); }},
        {"descriptors", [](CStation& s) { s.GetDescriptors(); }},
        {"suitability", [](CStation& s) { s.GetSuitability(); }},
        {"trend", [](CStation& s) { s.GetTrend(); }},
    };
    return getters;
}

class StationChecksumMemoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_path = m_folder.File("12001.xml");
        WriteFile(m_path, ReadFile(FixturePath("station-12001.xml")));
        WriteFile(m_folder.File("12001.AM"), ReadFile(SamplePath("99001.AM")));
        WriteFile(m_folder.File("12001.PT"), ReadFile(SamplePath("99001.PT")));
        WriteFile(m_folder.File("12001.HIST"), ReadFile(SamplePath("99001.HIST")));
        CStation station;
        ASSERT_TRUE(station.LoadDescriptorXmlFile(m_path));
        m_asRead = station.GetStoredChecksum();
    }

    // The pugixml allocations the getter makes on a station just read.
    std::uint64_t CountAllocations(const std::function<void(CStation&)>& get)
    {
        CStation station;
        EXPECT_TRUE(station.LoadDescriptorXmlFile(m_path));
        const CXmlMemory::CFailureScope counting(0);
        get(station);
        return counting.GetAllocationCount();
    }

    ScratchFolder m_folder;
    std::string m_path;
    // The stored checksum of the station as read, without faults.
    std::uint32_t m_asRead = 0;
};

TEST_F(StationChecksumMemoryTest, AGetterRefusedMemoryLeavesTheChecksumToBeWorkedOutLater)
{
    for (const ChecksumGetter& getter : ChecksumGetters())
    {
        SCOPED_TRACE(getter.name);
        const std::uint64_t allocations = CountAllocations(getter.get);
        ASSERT_GT(allocations, 0u);
        for (std::uint64_t n = 1; n <= allocations; ++n)
        {
            SCOPED_TRACE(n);
            CStation station;
            ASSERT_TRUE(station.LoadDescriptorXmlFile(m_path));
            {
                const CXmlMemory::CFailureScope refuse(n);
                EXPECT_NO_THROW(getter.get(station));
                EXPECT_TRUE(refuse.HasRefused());
            }
            // A second getter, without faults, does not take the station as
            // it is now for the station as read either.
            EXPECT_NO_THROW(getter.get(station));
            EXPECT_EQ(station.GetStoredChecksum(), m_asRead);
            EXPECT_EQ(station.ComputeChecksum(), m_asRead);
        }
    }
}

TEST_F(StationChecksumMemoryTest, AStationChangedAfterTheRefusalKeepsTheChecksumOfItsFile)
{
    const auto edit = [](CStation& s) { s.GetAnnualMaxima()->SetValue(0, 123.25f); };
    const std::uint64_t allocations = CountAllocations(edit);
    ASSERT_GT(allocations, 0u);
    // The edited station's own checksum, without faults.
    std::uint32_t edited = 0;
    {
        CStation station;
        ASSERT_TRUE(station.LoadDescriptorXmlFile(m_path));
        edit(station);
        edited = station.ComputeChecksum();
    }
    ASSERT_NE(edited, m_asRead);
    for (std::uint64_t n = 1; n <= allocations; ++n)
    {
        SCOPED_TRACE(n);
        CStation station;
        ASSERT_TRUE(station.LoadDescriptorXmlFile(m_path));
        {
            const CXmlMemory::CFailureScope refuse(n);
            EXPECT_NO_THROW(edit(station));
        }
        EXPECT_EQ(station.GetStoredChecksum(), m_asRead);
        EXPECT_EQ(station.ComputeChecksum(), edited);
    }
}

TEST(StationCopyMemory, ACopyThatRunsOutOfMemoryLeavesTheStationAsItWas)
{
    ScratchFolder folder;
    const std::string path = folder.File("12001.xml");
    WriteFile(path, ReadFile(FixturePath("station-12001.xml")));
    WriteFile(folder.File("12001.AM"), ReadFile(SamplePath("99001.AM")));
    WriteFile(folder.File("12001.PT"), ReadFile(SamplePath("99001.PT")));
    // The station copied: another, edited, supplementary one.
    CStation other;
    MakeCompleteStation(other, 34567);
    other.SetName("Other Beck");
    ASSERT_TRUE(AddAnnualMaximum(other, 1990, 12.5f));
    other.SetSupplementary(1);
    other.SetEdited(1);

    const auto loadTarget = [&path](CStation& target) {
        ASSERT_TRUE(target.LoadDescriptorXmlFile(path));
        target.SetDistance(7.5);
    };
    std::uint64_t allocations = 0;
    std::string copied;
    {
        CStation target;
        loadTarget(target);
        const CXmlMemory::CFailureScope counting(0);
        ASSERT_TRUE(target.CopyFrom(other));
        allocations = counting.GetAllocationCount();
        copied = StationText(target);
    }
    ASSERT_GT(allocations, 0u);
    int failures = 0;
    for (std::uint64_t n = 1; n <= allocations; ++n)
    {
        SCOPED_TRACE(n);
        CStation target;
        loadTarget(target);
        const std::string before = StationText(target);
        bool copiedWhole = false;
        {
            const CXmlMemory::CFailureScope refuse(n);
            try
            {
                copiedWhole = target.CopyFrom(other);
            }
            catch (const std::bad_alloc&)
            {
            }
        }
        if (copiedWhole)
        {
            EXPECT_TRUE(StationText(target) == copied);
            continue;
        }
        ++failures;
        EXPECT_TRUE(StationText(target) == before);
        EXPECT_EQ(target.GetNumber(), 12001u);
        EXPECT_EQ(target.GetFilePath(), path);
        EXPECT_EQ(target.IsSupplementary(), 0);
        EXPECT_EQ(target.IsModified(), 0);
        EXPECT_EQ(target.GetDistance(), 7.5);
    }
    EXPECT_GT(failures, 0);
}

}  // namespace
