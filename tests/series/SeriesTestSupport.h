#pragma once

// Helpers shared by the flow-series tests: a fixed clock, the process-wide date
// settings restored after each test, short descriptions of values and periods,
// a series' XML element written and read, and a scratch folder.

#include "series/BaseRecord.h"
#include "series/Date.h"
#include "series/StationGap.h"
#include "series/StationValue.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace series_test
{

// The "current" date-time of the series tests: 15 June 2026 14:23:45.
inline CDateTime FixedNow()
{
    return CDateTime(2026, 6, 15, 14, 23, 45);
}

// Fixes the clock and restores the clock, the date separator and the default
// style afterwards.
class SeriesTest : public ::testing::Test
{
protected:
    void SetUp() override { m_previousClock = SetLocalClock(&FixedNow); }
    void TearDown() override
    {
        SetLocalClock(m_previousClock);
        CDate::SetSeparator(' ');
        CDate::SetDefaultStyle(2);
    }

private:
    LocalClockFunction m_previousClock = nullptr;
};

inline std::unique_ptr<CStationValue> Value(const CDate& date, float flow)
{
    return std::make_unique<CStationValue>(date, flow);
}

inline std::unique_ptr<CStationGap> Period(const CDate& a, const CDate& b)
{
    return std::make_unique<CStationGap>(a, b);
}

// Adds a new value; true when the series took it.
inline bool AddFlow(CBaseRecord& series, const CDate& date, float flow)
{
    auto value = Value(date, flow);
    return series.AddValue(value);
}

// Threshold 30, record 1 Oct 1978 to 30 Sep 2010, one gap 1 Oct 1980 09:00:00
// to 1 Oct 1981 08:59:59, one rejected period 5 Mar 1985 09:00:00 to
// 8 Mar 1985 08:59:59.
template <typename Peaks>
void DefinePeaksRecord(Peaks& series)
{
    series.SetThreshold(30.0f);
    series.SetRecordPeriod(CDate(1978, 10, 1, 9, 0, 0), CDate(2010, 9, 30, 9, 0, 0));
    auto gap = Period(CDate(1980, 10, 1, 9, 0, 0), CDate(1981, 10, 1, 8, 59, 59));
    ASSERT_TRUE(series.AddGap(gap));
    auto rejected = Period(CDate(1985, 3, 5, 9, 0, 0), CDate(1985, 3, 8, 8, 59, 59));
    ASSERT_TRUE(series.AddRejectedPeriod(rejected));
}

// "yyyy-mm-dd hh:mm:ss" of a date-time.
inline std::string Iso(const CDate& date)
{
    return date.FormatIso().substr(0, 19);
}

// "yyyy-mm-dd hh:mm:ss status flow" per value, head first (flow to 3 decimals).
inline std::vector<std::string> DescribeValues(const CValueList& list)
{
    std::vector<std::string> out;
    for (const auto& v : list) {
        out.push_back(fmt::format("{} {} {:.3f}", Iso(v->GetDate()), v->GetStatus(), static_cast<double>(v->GetValue())));
    }
    return out;
}

// "start - end" per period, head first.
inline std::vector<std::string> DescribePeriods(const CGapList& list)
{
    std::vector<std::string> out;
    for (const auto& p : list)
        out.push_back(Iso(p->GetStart()) + " - " + Iso(p->GetEnd()));
    return out;
}

// The element that BuildXml appends, printed without indentation.
template <typename Series>
std::string Written(Series& series)
{
    pugi::xml_document doc;
    pugi::xml_node parent = doc.append_child("Station");
    series.BuildXml(parent);
    EXPECT_EQ(parent.first_child(), parent.last_child()) << "one element, appended last";
    std::ostringstream out;
    parent.first_child().print(out, "", pugi::format_raw);
    return out.str();
}

// Reads the root element of the text into the series.
template <typename Series>
int Read(Series& series, const std::string& xml)
{
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(xml.c_str())) << xml;
    return series.LoadXml(doc.first_child());
}

// A fresh, empty folder for one test, removed with the object.
class ScratchFolder
{
public:
    ScratchFolder()
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "tarnel-series-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
                           std::to_string(::getpid());
        for (char& c : name) {
            if (c == '/')
                c = '_';
        }
        m_path = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    std::string File(const std::string& name) const { return (m_path / name).string(); }
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

}  // namespace series_test
