/*
 * Tests CValueList, a date-ordered list of owned CStationValue pointers whose rules depend on its
 * type. In an annual-maxima list, the default, each water year holds one value. Adding a value
 * fills every skipped year between it and its neighbours with an entry at the year start, with
 * status 1 and flow 0, and a later value of that year replaces that entry. A second value for a
 * year that already has a real value is refused. Peaks-over-threshold lists keep equal dates in
 * the order they were added. Describe flattens the list into strings, and Add checks that AddValue
 * takes ownership only when it accepts the value.
 */
#include "series/StationGap.h"
#include "series/ValueList.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

std::unique_ptr<CStationValue> Value(const CDate& date, float flow)
{
    return std::make_unique<CStationValue>(date, flow);
}

// "yyyy-mm-dd hh:mm:ss status flow" for every entry, head first.
std::vector<std::string> Describe(const CValueList& list)
{
    std::vector<std::string> out;
    for (const auto& v : list)
        out.push_back(v->GetDate().FormatIso().substr(0, 19) + " " + std::to_string(v->GetStatus()) + " " +
                      std::to_string(static_cast<int>(v->GetValue())));
    return out;
}

// Adds a value; true when the list took it.
bool Add(CValueList& list, const CDate& date, float flow)
{
    auto value = Value(date, flow);
    // AddValue takes the pointer by reference and empties it on success; on refusal it leaves the
    // pointer full and returns end().
    const auto pos = list.AddValue(value);
    EXPECT_EQ(pos == list.end(), value != nullptr);  // a refused value stays with the caller
    return pos != list.end();
}

// The fixture holds water years 2000 and 2004, so years 2001 to 2003 start as filled entries.
class AnnualMaximaListTest : public ::testing::Test
{
protected:
    // Water years 2000 and 2004 (year start 1 October 09:00:00).
    void SetUp() override
    {
        // 15 January 2001 lies after the 1 October 09:00 start of water year 2000.
        ASSERT_TRUE(Add(m_list, CDate(2001, 1, 15, 9, 0, 0), 100));
        ASSERT_TRUE(Add(m_list, CDate(2005, 2, 10, 12, 0, 0), 104));
    }
    CValueList m_list;
};

TEST_F(AnnualMaximaListTest, FillsMissingYears)
{
    EXPECT_EQ(Describe(m_list), (std::vector<std::string>{
                                    "2001-01-15 09:00:00 0 100",
                                    "2001-10-01 09:00:00 1 0",
                                    "2002-10-01 09:00:00 1 0",
                                    "2003-10-01 09:00:00 1 0",
                                    "2005-02-10 12:00:00 0 104",
                                }));
    // The filled entries are neither modified nor historic, unlike a newly built value, which is
    // marked modified.
    for (int i : {1, 2, 3}) {
        EXPECT_EQ(m_list.GetAt(i)->IsModified(), 0);
        EXPECT_EQ(m_list.GetAt(i)->IsHistoric(), 0);
    }
}

TEST_F(AnnualMaximaListTest, ReplacesMissingYearEntriesAndRefusesSecondValues)
{
    // 15 March 2002 is in water year 2001, so it takes over the filled entry at index 1, and the
    // iterator returned points at the caller's object.
    auto value = Value(CDate(2002, 3, 15, 9, 0, 0), 101);
    const CStationValue* raw = value.get();
    const auto pos = m_list.AddValue(value);
    ASSERT_NE(pos, m_list.end());
    EXPECT_EQ(pos->get(), raw);
    EXPECT_EQ(m_list.IndexOf(pos), 1);

    EXPECT_FALSE(Add(m_list, CDate(2001, 12, 1, 9, 0, 0), 50));  // second value of 2001
    EXPECT_FALSE(Add(m_list, CDate(2002, 10, 1, 8, 0, 0), 50));  // before 09:00: still 2001
    EXPECT_FALSE(Add(m_list, CDate(2001, 3, 1), 50));            // second value of 2000
    EXPECT_TRUE(Add(m_list, CDate(2002, 10, 1, 9, 0, 0), 102));  // exactly the start of 2002
    EXPECT_EQ(Describe(m_list), (std::vector<std::string>{
                                    "2001-01-15 09:00:00 0 100",
                                    "2002-03-15 09:00:00 0 101",
                                    "2002-10-01 09:00:00 0 102",
                                    "2003-10-01 09:00:00 1 0",
                                    "2005-02-10 12:00:00 0 104",
                                }));
}

TEST_F(AnnualMaximaListTest, EarlierValueGoesToTheHead)
{
    EXPECT_TRUE(Add(m_list, CDate(1999, 5, 1), 98));  // water year 1998
    const auto d = Describe(m_list);
    // Adding 1998 before the 2000 head inserts the value and a filled entry for 1999: 5 + 2 = 7
    // entries.
    ASSERT_EQ(d.size(), 7u);
    EXPECT_EQ(d[0], "1999-05-01 00:00:00 0 98");
    EXPECT_EQ(d[1], "1999-10-01 09:00:00 1 0");
    EXPECT_EQ(d[2], "2001-01-15 09:00:00 0 100");
    // 1 January 2006 is in water year 2005, right after the tail's 2004, so nothing is filled and
    // the count becomes 8.
    EXPECT_TRUE(Add(m_list, CDate(2006, 1, 1), 105));  // next year after the tail: no entry
    EXPECT_EQ(m_list.GetCount(), 8);
}

TEST_F(AnnualMaximaListTest, RemoveRejectsInnerValuesAndDeletesEnds)
{
    // This replaces the filled entry of water year 2002 at index 2, so the count stays 5.
    ASSERT_TRUE(Add(m_list, CDate(2003, 1, 1), 102));  // water year 2002, index 2
    // An inner annual maximum is not deleted but marked rejected, so the run of years keeps no
    // hole.
    EXPECT_TRUE(m_list.RemoveAt(2));
    EXPECT_EQ(m_list.GetCount(), 5);
    EXPECT_TRUE(m_list.GetAt(2)->IsRejected());
    EXPECT_TRUE(m_list.RemoveAt(4));  // the last value goes
    EXPECT_TRUE(m_list.RemoveAt(0));  // so does the first
    EXPECT_EQ(m_list.GetCount(), 3);
    // After both ends are removed, 3 entries remain, so indexes 3 and -1 are out of range and
    // return false.
    EXPECT_FALSE(m_list.RemoveAt(3));
    EXPECT_FALSE(m_list.RemoveAt(-1));
}

TEST(ValueListTest, AnnualMaximaInReverseOrderFillTheGapsInYearOrder)
{
    // Water years 2009, 2007 and 2003, added latest first: each value goes to
    // the head, and the missing years between it and the old head follow it.
    CValueList list;
    ASSERT_TRUE(Add(list, CDate(2010, 1, 5), 9));
    ASSERT_TRUE(Add(list, CDate(2008, 2, 1), 7));
    // 1 March 2004 is in water year 2003, so entries for 2004 to 2006 are filled between it and
    // 2007.
    ASSERT_TRUE(Add(list, CDate(2004, 3, 1), 3));
    EXPECT_FALSE(Add(list, CDate(2003, 12, 1), 30));  // a second value of 2003
    EXPECT_TRUE(Add(list, CDate(2006, 7, 1), 5));     // water year 2005: replaces its entry
    EXPECT_EQ(Describe(list), (std::vector<std::string>{
                                  "2004-03-01 00:00:00 0 3",
                                  "2004-10-01 09:00:00 1 0",
                                  "2006-07-01 00:00:00 0 5",
                                  "2006-10-01 09:00:00 1 0",
                                  "2008-02-01 00:00:00 0 7",
                                  "2008-10-01 09:00:00 1 0",
                                  "2010-01-05 00:00:00 0 9",
                              }));
}

TEST(ValueListTest, PeaksOverThresholdKeepsEqualDatesInInsertionOrder)
{
    CValueList list;
    // The type can be changed only while the list is empty.
    ASSERT_TRUE(list.SetType(CValueList::kPeaksOverThreshold));
    const CDate day(2004, 11, 3, 9, 0, 0);
    EXPECT_TRUE(Add(list, CDate(2004, 12, 1), 3));
    EXPECT_TRUE(Add(list, day, 1));
    EXPECT_TRUE(Add(list, day, 2));
    EXPECT_TRUE(Add(list, CDate(2000, 1, 1), 0));
    EXPECT_TRUE(Add(list, CDate(2000, 1, 1), 4));  // equal to the head: after it
    EXPECT_EQ(Describe(list), (std::vector<std::string>{
                                  "2000-01-01 00:00:00 0 0",
                                  "2000-01-01 00:00:00 0 4",
                                  "2004-11-03 09:00:00 0 1",
                                  "2004-11-03 09:00:00 0 2",
                                  "2004-12-01 00:00:00 0 3",
                              }));
    // Index 1 is the second 2000 entry; once it is deleted, the first 3 November entry moves up to
    // index 1 and goes next, leaving flow 2 at index 1.
    EXPECT_TRUE(list.RemoveAt(1));  // any POT value is deleted
    EXPECT_TRUE(list.RemoveAt(1));
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetAt(1)->GetValue(), 2.0f);
}

TEST(ValueListTest, HistoricalInnerValueIsDeleted)
{
    CValueList list;
    ASSERT_TRUE(list.SetType(CValueList::kHistorical));
    for (int year : {1850, 1875, 1900})
        ASSERT_TRUE(Add(list, CDate(year, 1, 1), static_cast<float>(year)));
    // Unlike in annual maxima, an inner historical value is removed rather than rejected.
    EXPECT_TRUE(list.RemoveAt(1));
    EXPECT_EQ(Describe(list),
              (std::vector<std::string>{"1850-01-01 00:00:00 0 1850", "1900-01-01 00:00:00 0 1900"}));
}

TEST(ValueListTest, TypeAndYearStartOnlyWhileEmpty)
{
    CValueList list;
    EXPECT_EQ(list.GetYearStart().FormatIso(), "1997-10-01 09:00:00Z");
    EXPECT_TRUE(list.IsAnnualMaxima());
    // 3 is not an accepted type code.
    EXPECT_FALSE(list.SetType(3));
    EXPECT_TRUE(list.SetYearStart(CDate(2000, 1, 1, 0, 0, 0)));
    ASSERT_TRUE(Add(list, CDate(2001, 6, 1), 1));
    // Once the list holds a value, neither the type nor the year start can change.
    EXPECT_FALSE(list.SetType(CValueList::kPeaksOverThreshold));
    EXPECT_FALSE(list.SetYearStart(CDate(2000, 10, 1)));
    EXPECT_EQ(list.GetType(), CValueList::kAnnualMaxima);
    // Calendar-year water years: 2003 is two years on, one entry between.
    ASSERT_TRUE(Add(list, CDate(2003, 12, 31), 3));
    // With a 1 January 00:00 start, these dates fall in water years 2001 and 2003, so one entry
    // for 2002 is filled between them.
    EXPECT_EQ(Describe(list)[1], "2002-01-01 00:00:00 1 0");
    list.DeleteAll();
    EXPECT_TRUE(list.IsEmpty());
    // DeleteAll empties the list, so the type can be changed again.
    EXPECT_TRUE(list.SetType(CValueList::kPeaksOverThreshold));
}

TEST(ValueListTest, LeapDayYearStartFillsEveryYear)
{
    CValueList list;
    ASSERT_TRUE(list.SetYearStart(CDate(2000, 2, 29, 9, 0, 0)));
    ASSERT_TRUE(Add(list, CDate(2000, 6, 1), 0));   // water year 2000
    // Both dates fall after their year's start, so the years 2001 to 2003 are filled between them.
    ASSERT_TRUE(Add(list, CDate(2004, 6, 1), 4));   // water year 2004
    // Common years begin on 1 March.
    EXPECT_EQ(Describe(list), (std::vector<std::string>{
                                  "2000-06-01 00:00:00 0 0",
                                  "2001-03-01 09:00:00 1 0",
                                  "2002-03-01 09:00:00 1 0",
                                  "2003-03-01 09:00:00 1 0",
                                  "2004-06-01 00:00:00 0 4",
                              }));
}

TEST(ValueListTest, HasValueInPeriodAndRawAppend)
{
    CValueList list;
    ASSERT_TRUE(Add(list, CDate(2001, 1, 15, 9, 0, 0), 1));
    // A period that starts exactly at the value's date includes it; one second later it does not.
    EXPECT_TRUE(list.HasValueInPeriod(CStationGap(CDate(2001, 1, 15, 9, 0, 0), CDate(2001, 2, 1))));
    EXPECT_FALSE(list.HasValueInPeriod(CStationGap(CDate(2001, 1, 15, 9, 0, 1), CDate(2001, 2, 1))));

    // Refused values are kept in a list of their own without ordering rules.
    CValueList refused;
    // AddTail appends the value as it is, so the later date stays first and no entry is filled or
    // refused.
    refused.AddTail(Value(CDate(2001, 2, 1), 2));
    refused.AddTail(Value(CDate(2001, 1, 1), 1));
    EXPECT_EQ(refused.GetCount(), 2);
    EXPECT_EQ(refused.GetHead()->GetValue(), 2.0f);
    EXPECT_EQ(refused.GetTail()->GetValue(), 1.0f);
}

}  // namespace
