// A series put back from its element while memory runs out: at every
// allocation of the read that can be refused, the series is either the
// element's whole or as it was before, never a part of the element. The
// plain reader, which keeps what it read for its messages, never answers 0
// for a part.

#include "SeriesTestSupport.h"

#include "series/AnnualMaxima.h"
#include "series/PeakOverThreshold.h"
#include "stations/AllocationCountdown.h"
#include "text/XmlOutput.h"

#include <pugixml.hpp>

#include <functional>
#include <new>
#include <sstream>

namespace
{

using series_test::AddFlow;

// The series as its element holds it, each value's date, flow, status and
// missing mark, the file path and the modified mark.
std::string SeriesState(const CBaseRecord& series)
{
    pugi::xml_document document;
    {
        CXmlTreeOutput out(document);
        series.WriteXml(out, true);
    }
    std::ostringstream text;
    document.save(text, "", pugi::format_raw);
    for (const auto& value : series.GetValues())
        text << '\n'
             << value->GetDate().FormatIso() << ' ' << value->GetValue() << ' ' << value->GetStatus() << ' '
             << value->IsMarkedMissing();
    text << "\npath " << std::string(series.GetFilePath()) << " modified " << series.IsModified();
    return text.str();
}

// 180 water years 1835 to 2014, a rejected period over 1900 and 1901 and
// a year written as missing (1950).
void FillAnnualMaxima(CAnnualMaxima& am)
{
    for (int year = 1835; year <= 2014; ++year)
        ASSERT_TRUE(AddFlow(am, CDate(year + 1, 1, 15, 9, 0, 0), 20.0f + static_cast<float>(year % 37)));
    CDate end(1902, 10, 1, 9, 0, 0);
    end.SubtractSecond();
    auto rejected = series_test::Period(CDate(1900, 10, 1, 9, 0, 0), end);
    ASSERT_TRUE(am.AddRejectedPeriod(rejected));
    ASSERT_TRUE(am.SetValueStatus(1950 - 1835, CStationValue::kStatusRejected));
}

// 200 peaks over 1950 to 1953 in a record of 1950 to 1959, with a gap and a
// rejected period.
void FillPeaks(CPeakOverThreshold& pot)
{
    pot.SetThreshold(10.0f);
    pot.SetRecordPeriod(CDate(1950, 1, 1), CDate(1960, 1, 1));
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(AddFlow(pot, CDate(1950 + i / 50, 1 + (i % 50) / 5, 1 + (i % 5) * 5, 6, 0, 0),
                            11.0f + static_cast<float>(i % 97)));
    auto gap = series_test::Period(CDate(1955, 11, 1), CDate(1955, 12, 20));
    ASSERT_TRUE(pot.AddGap(gap));
    auto rejected = series_test::Period(CDate(1957, 1, 1), CDate(1957, 2, 1));
    ASSERT_TRUE(pot.AddRejectedPeriod(rejected));
}

// The sweep: the element of a filled series, then for each allocation in
// turn refused (1, 2, ... until a read needs no more), the plain read into
// an empty series and the whole read over an edited one.
template <class Series>
void SweepEveryRefusal(const std::function<void(Series&)>& fill)
{
    Series source;
    fill(source);
    if (testing::Test::HasFatalFailure())
        return;
    pugi::xml_document document;
    {
        CXmlTreeOutput out(document);
        source.WriteXml(out, true);
    }
    const pugi::xml_node element = document.first_child();
    // The whole read: the element's series, with the path and marks of the
    // series it replaces.
    Series edited;
    ASSERT_EQ(edited.LoadXml(element), 0);
    ASSERT_TRUE(edited.SetFilePath("/data/27101.AM"));
    ASSERT_TRUE(edited.RemoveValue(0));
    const std::string editedState = SeriesState(edited);
    Series whole;
    ASSERT_TRUE(whole.SetFilePath("/data/27101.AM"));
    ASSERT_EQ(whole.LoadXml(element), 0);
    const std::string wholeState = SeriesState(whole);
    ASSERT_NE(editedState, wholeState);

    int refusedReads = 0;
    int refusedReplacements = 0;
    for (std::uint64_t n = 1;; ++n)
    {
        SCOPED_TRACE(testing::Message() << "allocation " << n << " refused");
        {
            Series plain;
            ASSERT_TRUE(plain.SetFilePath("/data/27101.AM"));
            int result = 0;
            bool threw = false;
            {
                const alloc_test::CAllocationCountdown countdown(n);
                try
                {
                    result = plain.LoadXml(element);
                }
                catch (const std::bad_alloc&)
                {
                    threw = true;
                }
            }
            if (threw || result == CBaseRecord::kReadOutOfMemory)
                ++refusedReads;
            else
            {
                EXPECT_EQ(result, 0);
                EXPECT_TRUE(SeriesState(plain) == wholeState)
                    << "a read that answers 0 holds " << plain.GetValues().GetCount() << " values";
            }
        }

        bool threw = false;
        bool refused = false;
        int result = -1;
        {
            const alloc_test::CAllocationCountdown countdown(n);
            try
            {
                result = edited.ReplaceFromXml(element);
            }
            catch (const std::bad_alloc&)
            {
                threw = true;
            }
            refused = countdown.HasRefused();
        }
        if (threw)
        {
            ++refusedReplacements;
            ASSERT_TRUE(SeriesState(edited) == editedState)
                << "a failed replacement leaves the series as it was; it holds " << edited.GetValues().GetCount()
                << " values";
        }
        else
        {
            EXPECT_EQ(result, 0);
            EXPECT_TRUE(SeriesState(edited) == wholeState);
            EXPECT_FALSE(refused) << "a refused allocation that the replacement did not tell";
            break;
        }
    }
    // The sweep went through the values.
    EXPECT_GT(refusedReads, source.GetValues().GetCount());
    EXPECT_GT(refusedReplacements, source.GetValues().GetCount());
}

}  // namespace

TEST(SeriesWholeReadMemoryTest, AnnualMaximaReplacedWholeOrNotAtAllAtEveryRefusedAllocation)
{
    SweepEveryRefusal<CAnnualMaxima>(FillAnnualMaxima);
}

TEST(SeriesWholeReadMemoryTest, PeaksReplacedWholeOrNotAtAllAtEveryRefusedAllocation)
{
    SweepEveryRefusal<CPeakOverThreshold>(FillPeaks);
}

TEST(SeriesWholeReadMemoryTest, AnEmptyNodeReplacesNothing)
{
    CAnnualMaxima am;
    FillAnnualMaxima(am);
    const std::string before = SeriesState(am);
    EXPECT_EQ(am.ReplaceFromXml(pugi::xml_node()), -1);
    EXPECT_EQ(SeriesState(am), before);
}
