// A station file read or written while pugixml is refused one allocation
// (each in turn): the station is read whole or refused with a load error
// that says why, and a save writes the whole file set or changes none of it.
// The same with operator new refusing (std::bad_alloc) while a station is
// read with its series text files (.AM, .PT) or copied: whole, or failed
// for want of memory; never a station without the series its files hold.

#include "stations/Station.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "text/XmlMemory.h"
#include "stations/XmlText.h"
#include "AllocationCountdown.h"
#include "StationTestSupport.h"

namespace
{
using namespace station_test;
using alloc_test::CAllocationCountdown;

// The station's descriptor document as a station file holds it.
std::string DescriptorText(const CStation& station)
{
    pugi::xml_document document;
    station.WriteXmlBody(document);
    return SaveXmlDocument(document, "\t", pugi::format_indent);
}

// The hand-made station file (every descriptor kind, the kept DDF elements,
// character references to clean) with the sample series beside it.
std::string WriteSource(const ScratchFolder& folder)
{
    const std::string source = folder.File("source.xml");
    WriteFile(source, ReadFile(FixturePath("station-12001.xml")));
    WriteFile(folder.File("source.AM"), ReadFile(SamplePath("99001.AM")));
    WriteFile(folder.File("source.PT"), ReadFile(SamplePath("99001.PT")));
    return source;
}

TEST(StationFileMemory, AStationIsReadWholeOrRefusedForWantOfMemory)
{
    ScratchFolder folder;
    const std::string source = WriteSource(folder);
    std::uint64_t allocations = 0;
    std::string whole;
    {
        CStation station;
        const CXmlMemory::CFailureScope counting(0);
        ASSERT_TRUE(station.LoadDescriptorXmlFile(source));
        allocations = counting.GetAllocationCount();
        whole = DescriptorText(station);
    }
    ASSERT_NE(whole.find("<CatchmentAverageDDFValues"), std::string::npos);
    ASSERT_GT(allocations, 0u);
    for (std::uint64_t n = 1; n <= allocations; ++n)
    {
        SCOPED_TRACE(n);
        CStation station;
        bool read = false;
        {
            const CXmlMemory::CFailureScope refuse(n);
            read = station.LoadDescriptorXmlFile(source);
        }
        if (read)
        {
            EXPECT_TRUE(DescriptorText(station) == whole);
            continue;
        }
        ASSERT_FALSE(station.GetLoadErrors().empty());
        const std::string error = station.GetLoadErrors().back();
        EXPECT_TRUE(error.find("not enough memory") != std::string::npos) << error;
    }
}

TEST(StationFileMemory, AStationSaveWritesTheWholeSetOrNothing)
{
    ScratchFolder folder;
    const std::string source = WriteSource(folder);
    CStation station;
    ASSERT_TRUE(station.LoadDescriptorXmlFile(source));
    const std::string target = folder.File("saved.xml");
    std::uint64_t allocations = 0;
    {
        CRecordingMessages messages;
        const CXmlMemory::CFailureScope counting(0);
        ASSERT_TRUE(station.SaveStationXml(target, &messages));
        allocations = counting.GetAllocationCount();
    }
    const std::vector<std::string> names = {"saved.xml", "saved.AM", "saved.PT"};
    std::vector<std::string> whole;
    for (const std::string& name : names)
        whole.push_back(ReadFile(folder.File(name)));
    ASSERT_GT(allocations, 0u);
    for (std::uint64_t n = 1; n <= allocations; ++n)
    {
        SCOPED_TRACE(n);
        for (const std::string& name : names)
            WriteFile(folder.File(name), "old " + name);
        CRecordingMessages messages;
        bool saved = false;
        {
            const CXmlMemory::CFailureScope refuse(n);
            saved = station.SaveStationXml(target, &messages);
        }
        for (std::size_t i = 0; i < names.size(); ++i)
            EXPECT_TRUE(ReadFile(folder.File(names[i])) == (saved ? whole[i] : "old " + names[i])) << names[i];
        if (saved)
        {
            EXPECT_TRUE(messages.texts.empty());
            continue;
        }
        EXPECT_EQ(messages.texts, std::vector<std::string>{"The station was not saved, and none of its files was "
                                                           "changed. There was not enough memory to write the "
                                                           "station file."});
    }
}

// What came of a station's reading or copying with one allocation refused.
enum class Outcome
{
    Whole,        // done, and the station is the fault-free one
    Threw,        // std::bad_alloc reached the caller
    OutOfMemory,  // false, with the station's "out of memory" mark
};

TEST(StationFileMemory, AStationIsReadWithItsSeriesFilesOrFailsForWantOfMemory)
{
    ScratchFolder folder;
    const std::string source = WriteSource(folder);
    std::uint64_t allocations = 0;
    std::string whole;
    {
        CStation station;
        {
            const CAllocationCountdown counting(0);
            ASSERT_TRUE(station.LoadDescriptorXmlFile(source));
            allocations = counting.GetAllocationCount();
        }
        ASSERT_GT(station.GetAnnualMaxima()->GetValues().GetCount(), 0);
        ASSERT_GT(station.GetPeakOverThreshold()->GetValues().GetCount(), 0);
        whole = StationText(station);
    }
    ASSERT_GT(allocations, 0u);
    int failed = 0;
    for (std::uint64_t n = 1; n <= allocations; ++n)
    {
        SCOPED_TRACE(n);
        Outcome outcome = Outcome::Whole;
        CStation station;
        {
            const CAllocationCountdown refuse(n);
            try
            {
                if (!station.LoadDescriptorXmlFile(source))
                    outcome = station.IsLoadOutOfMemory() ? Outcome::OutOfMemory : Outcome::Threw;
            }
            catch (const std::bad_alloc&)
            {
                outcome = Outcome::Threw;
            }
        }
        if (outcome != Outcome::Whole)
        {
            ++failed;
            if (outcome == Outcome::OutOfMemory)
                EXPECT_FALSE(station.GetLoadErrors().empty());
            continue;
        }
        EXPECT_TRUE(StationText(station) == whole);
    }
    EXPECT_GT(failed, 0);
}

TEST(StationFileMemory, ACopyIsWholeOrFailsAndLeavesTheStation)
{
    ScratchFolder folder;
    CStation source;
    ASSERT_TRUE(source.LoadDescriptorXmlFile(WriteSource(folder)));
    const std::string whole = StationText(source);
    CStation other;
    MakeCompleteStation(other, 777);
    ASSERT_TRUE(AddAnnualMaximum(other, 1990, 12.5f));
    const std::string before = StationText(other);
    std::uint64_t allocations = 0;
    {
        CStation copy;
        ASSERT_TRUE(copy.CopyFrom(other));
        const CAllocationCountdown counting(0);
        ASSERT_TRUE(copy.CopyFrom(source));
        allocations = counting.GetAllocationCount();
    }
    ASSERT_GT(allocations, 0u);
    int threw = 0;
    for (std::uint64_t n = 1; n <= allocations; ++n)
    {
        SCOPED_TRACE(n);
        CStation copy;
        ASSERT_TRUE(copy.CopyFrom(other));
        bool copied = false;
        bool thrown = false;
        {
            const CAllocationCountdown refuse(n);
            try
            {
                copied = copy.CopyFrom(source);
            }
            catch (const std::bad_alloc&)
            {
                thrown = true;
            }
        }
        // A copy that fails for want of memory says so by throwing: a false
        // would be taken for a station that is not worth copying.
        EXPECT_TRUE(copied || thrown);
        if (thrown)
            ++threw;
        EXPECT_TRUE(StationText(copy) == (copied ? whole : before));
    }
    EXPECT_GT(threw, 0);
}

}  // namespace
