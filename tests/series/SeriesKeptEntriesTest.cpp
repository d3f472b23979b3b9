// Entries of a values list that take part in no figure (a second value of a
// water year, an entry whose date or flow cannot be read): every writer puts
// them back as they were read, after the values, however often the series is
// saved and read; a text file leaves out, and names, those it cannot hold.

#include "SeriesTestSupport.h"

#include "series/AnnualMaxima.h"
#include "series/HistoricData.h"
#include "series/PeakOverThreshold.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

using namespace series_test;

namespace
{

std::string KeptFormattedText(const CBaseRecord& series, std::vector<std::string>* leftOut = nullptr)
{
    std::string content;
    EXPECT_TRUE(series.FormatTextFile(content, leftOut));
    return content;
}

void WriteKeptFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

std::size_t KeptOccurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

class SeriesKeptEntriesTest : public SeriesTest
{
protected:
    ScratchFolder m_folder;
};

// Water year 1975 holds 17.753 and then 99.5 (refused: the first value of a
// water year is the one used); 1976 holds 20; the 1977 entry cannot be read.
// Mean of the values used: (17.753 + 20) / 2.
constexpr float kMeanUsed = 18.8765f;
const char* const kAmXml = "<AnnualMaxima><YearType value=\"Water year\"/><StartMonth value=\"October\"/>"
                           "<AMRejected/><AMValues>"
                           "<AMValue date=\"1975-12-01 09:00:00Z\" flow=\"17.753\"/>"
                           "<AMValue date=\"1976-01-07 09:00:00Z\" flow=\"99.5\"/>"
                           "<AMValue date=\"1976-11-01 09:00:00Z\" flow=\"20\"/>"
                           "<AMValue date=\"1978-02-01 09:00:00Z\" flow=\"abc\"/>"
                           "</AMValues></AnnualMaxima>";
const char* const kAmText = "[AM VALUES]\n1975-12-01 09:00:00Z, 17.753\n1976-01-07 09:00:00Z, 99.5\n"
                            "1976-11-01 09:00:00Z, 20\n1978-02-01 09:00:00Z, abc\n[END]\n";

TEST_F(SeriesKeptEntriesTest, RefusedAndUnreadableEntriesSurviveEverySave)
{
    // Read from an element or from a text file, then saved as an element and
    // as a text file, read again and saved again.
    CAnnualMaxima fromXml;
    ASSERT_EQ(Read(fromXml, kAmXml), 0);
    CAnnualMaxima fromText;
    WriteKeptFile(m_folder.File("read.AM"), kAmText);
    ASSERT_EQ(fromText.LoadTextFile(m_folder.File("read.AM")), 0);

    for (CAnnualMaxima* series : {&fromXml, &fromText})
    {
        const std::string source = series == &fromXml ? "element" : "text file";
        EXPECT_EQ(series->GetValueCount(CBaseRecord::kCountUsed, 0, 0), 2) << source;
        EXPECT_FLOAT_EQ(series->GetMean(0), kMeanUsed) << source;
        ASSERT_EQ(series->GetRefusedEntries().size(), 1u) << source;
        EXPECT_EQ(series->GetRefusedEntries()[0].substr(0, 30), "water year 1975 keeps 17.753, ") << source;
        ASSERT_EQ(series->GetKeptEntries().size(), 2u) << source;
        EXPECT_TRUE(series->GetKeptEntries()[0].refused) << source;
        EXPECT_FALSE(series->GetKeptEntries()[1].refused) << source;

        // The element: the values, then the kept entries in reading order,
        // each as read.
        const std::string xml = Written(*series);
        EXPECT_EQ(xml, "<AnnualMaxima><YearType value=\"Water year\"/><StartMonth value=\"October\"/>"
                       "<AMRejected/><AMValues>"
                       "<AMValue date=\"1975-12-01 09:00:00Z\" flow=\"17.753\"/>"
                       "<AMValue date=\"1976-11-01 09:00:00Z\" flow=\"20.000\"/>"
                       "<AMValue date=\"1976-01-07 09:00:00Z\" flow=\"99.5\"/>"
                       "<AMValue date=\"1978-02-01 09:00:00Z\" flow=\"abc\"/>"
                       "</AMValues></AnnualMaxima>")
            << source;
        CAnnualMaxima reread;
        ASSERT_EQ(Read(reread, xml), 0);
        EXPECT_FLOAT_EQ(reread.GetMean(0), kMeanUsed) << source;
        EXPECT_EQ(Written(reread), xml) << source;

        // The text file likewise, each entry once.
        const std::string path = m_folder.File("saved.AM");
        ASSERT_EQ(series->SaveTextFile(path), 0) << source;
        std::string text;
        {
            std::ifstream in(path, std::ios::binary);
            text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        EXPECT_NE(text.find("[AM VALUES]\n1975-12-01 09:00:00Z, 17.753\n1976-11-01 09:00:00Z, 20.000\n"
                            "1976-01-07 09:00:00Z, 99.5\n1978-02-01 09:00:00Z, abc\n[END]\n"),
                  std::string::npos)
            << source << ":\n"
            << text;
        EXPECT_EQ(KeptOccurrences(text, "99.5"), 1u) << source;
        CAnnualMaxima reloaded;
        ASSERT_EQ(reloaded.LoadTextFile(path), 0);
        EXPECT_FLOAT_EQ(reloaded.GetMean(0), kMeanUsed) << source;
        EXPECT_EQ(reloaded.GetRefusedEntries().size(), 1u) << source;
        EXPECT_EQ(KeptFormattedText(reloaded), text) << source;
    }

    // A new reading of an element replaces them.
    ASSERT_EQ(Read(fromXml, "<AnnualMaxima><StartMonth value=\"October\"/><AMValues/></AnnualMaxima>"), 0);
    EXPECT_TRUE(fromXml.GetKeptEntries().empty());
}

TEST_F(SeriesKeptEntriesTest, HistoricEntriesGoIntoTheTextFileEvenWithoutValues)
{
    CHistoricData historic;
    ASSERT_EQ(Read(historic, "<HistoricData><PerceptionThreshold>100</PerceptionThreshold>"
                                "<PeriodYears>120</PeriodYears><HistoricValues>"
                                "<HistoricValue date=\"12 Feb 1853\" flow=\"abc\"/>"
                                "</HistoricValues></HistoricData>"),
              0);
    EXPECT_EQ(historic.GetValues().GetCount(), 0);
    const std::string text = KeptFormattedText(historic);
    EXPECT_NE(text.find("[HIST VALUES]\n12 Feb 1853, abc\n[END]\n"), std::string::npos) << text;
}

TEST_F(SeriesKeptEntriesTest, EntriesATextFileCannotHoldAreLeftOutAndNamed)
{
    // Peaks read from an element with ISO dates; the text file writes its
    // dates as 01 Jan 1990, which decides how every date in it is read.
    CPeakOverThreshold pot;
    ASSERT_EQ(Read(pot, "<PeaksOverThreshold><Threshold value=\"50\"/><POTValues>"
                           "<POTValue date=\"1990-01-01 12:00:00Z\" flow=\"80.000\"/>"
                           "<POTValue date=\"1990-02-01 12:00:00Z\" flow=\"abc\"/>"
                           "<POTValue date=\"1990-03-01 12:00:00Z\" flow=\"1,500\"/>"
                           "<POTValue date=\"01 Apr 1990\" flow=\"70\"/>"
                           "<POTValue date=\"1990-05-01 12:00:00Z\" flow=\"x\" ignored=\"true\"/>"
                           "<POTValue date=\" 1990-06-01 12:00:00Z\" flow=\"y\"/>"
                           "</POTValues></PeaksOverThreshold>"),
              0);
    ASSERT_EQ(pot.GetKeptEntries().size(), 5u);

    std::vector<std::string> leftOut;
    const std::string text = KeptFormattedText(pot, &leftOut);
    // A comma would split the flow (1,500 would read as 1); 01 Apr 1990, 70
    // would read as a peak; the file has no place for "ignored"; a blank
    // at the end of a field does not survive the reading.
    EXPECT_EQ(leftOut, (std::vector<std::string>{R"(date="1990-03-01 12:00:00Z" flow="1,500")",
                                                 R"(date="01 Apr 1990" flow="70")",
                                                 R"(date="1990-05-01 12:00:00Z" flow="x" ignored="true")",
                                                 R"(date=" 1990-06-01 12:00:00Z" flow="y")"}));
    EXPECT_NE(text.find("[POT VALUES]\n01 Jan 1990, 80.000\n1990-02-01 12:00:00Z, abc\n[END]\n"), std::string::npos)
        << text;

    // Read back, the file gives the same peak and the one entry it holds.
    const std::string path = m_folder.File("saved.PT");
    WriteKeptFile(path, text);
    CPeakOverThreshold reloaded;
    ASSERT_EQ(reloaded.LoadTextFile(path), 0);
    EXPECT_EQ(reloaded.GetValues().GetCount(), 1);
    EXPECT_FLOAT_EQ(reloaded.GetMean(0), 80.0f);
    ASSERT_EQ(reloaded.GetKeptEntries().size(), 1u);
    EXPECT_EQ(reloaded.GetKeptEntries()[0].line, "1990-02-01 12:00:00Z, abc");
    std::vector<std::string> none;
    EXPECT_EQ(KeptFormattedText(reloaded, &none), text);
    EXPECT_TRUE(none.empty());
}

// ---------------------------------------------------------------- edits

// Each water year of 1975 to 1977 holds a used value and then a refused one.
const char* const kAmTwoPerYear = "<AnnualMaxima><YearType value=\"Water year\"/><StartMonth value=\"October\"/>"
                                  "<AMRejected/><AMValues>"
                                  "<AMValue date=\"1975-12-01 09:00:00Z\" flow=\"17.753\"/>"
                                  "<AMValue date=\"1976-01-07 09:00:00Z\" flow=\"99.5\"/>"
                                  "<AMValue date=\"1976-11-01 09:00:00Z\" flow=\"20\"/>"
                                  "<AMValue date=\"1977-03-01 09:00:00Z\" flow=\"30\"/>"
                                  "<AMValue date=\"1977-11-01 09:00:00Z\" flow=\"25\"/>"
                                  "<AMValue date=\"1978-05-01 09:00:00Z\" flow=\"40\"/>"
                                  "</AMValues></AnnualMaxima>";

// The values a series uses, as "date flow", in date order.
std::vector<std::string> UsedValues(const CBaseRecord& series)
{
    std::vector<std::string> used;
    for (const auto& value : series.GetValues()) {
        if (!value->IsRejected())
            used.push_back(fmt::format("{} {:.3f}", Iso(value->GetDate()), static_cast<double>(value->GetValue())));
    }
    return used;
}

// The series as the project file and as its text file hold it, read back:
// each must use the values the session shows, with the same mean, and keep
// every entry the session keeps.
template <typename Series>
void ExpectReadsBackAsShown(Series& series, ScratchFolder& folder, const std::string& extension)
{
    Series fromXml;
    ASSERT_EQ(Read(fromXml, Written(series)), 0);
    EXPECT_EQ(UsedValues(fromXml), UsedValues(series)) << "project file";
    EXPECT_FLOAT_EQ(fromXml.GetMean(0), series.GetMean(0)) << "project file";
    EXPECT_EQ(fromXml.GetKeptEntries(), series.GetKeptEntries()) << "project file";

    const std::string path = folder.File("edited." + extension);
    std::vector<std::string> leftOut;
    std::string text;
    ASSERT_TRUE(series.FormatTextFile(text, &leftOut));
    WriteKeptFile(path, text);
    Series fromText;
    ASSERT_EQ(fromText.LoadTextFile(path), 0);
    EXPECT_EQ(UsedValues(fromText), UsedValues(series)) << "text file:\n" << text;
    EXPECT_FLOAT_EQ(fromText.GetMean(0), series.GetMean(0)) << "text file";
    EXPECT_EQ(fromText.GetKeptEntries().size() + leftOut.size(), series.GetKeptEntries().size()) << "text file";
}

TEST_F(SeriesKeptEntriesTest, AnEditThatEmptiesAWaterYearMakesItsRefusedValueTheYearsValue)
{
    struct Case
    {
        const char* name;
        std::function<bool(CAnnualMaxima&)> edit;
        std::vector<std::string> used;      // after the edit
        float mean;                          // by hand from the values used
        CBaseRecord::RevivedValue revived;  // the refused value now used
    };
    CDate moved;
    ASSERT_NE(moved.SetDateTime(1979, 1, 15, 9, 0, 0), 0);
    const std::vector<Case> cases = {
        {"delete the first",
         [](CAnnualMaxima& am) { return am.RemoveValue(0); },
         {"1976-01-07 09:00:00 99.500", "1976-11-01 09:00:00 20.000", "1977-11-01 09:00:00 25.000"},
         (99.5f + 20.0f + 25.0f) / 3.0f,
         {"07 Jan 1976", "99.500", 1975}},
        {"delete an inner one",
         [](CAnnualMaxima& am) { return am.RemoveValue(1); },
         {"1975-12-01 09:00:00 17.753", "1977-03-01 09:00:00 30.000", "1977-11-01 09:00:00 25.000"},
         (17.753f + 30.0f + 25.0f) / 3.0f,
         {"01 Mar 1977", "30.000", 1976}},
        {"delete the last",
         [](CAnnualMaxima& am) { return am.RemoveValue(2); },
         {"1975-12-01 09:00:00 17.753", "1976-11-01 09:00:00 20.000", "1978-05-01 09:00:00 40.000"},
         (17.753f + 20.0f + 40.0f) / 3.0f,
         {"01 May 1978", "40.000", 1977}},
        {"move a date into another water year",
         [moved](CAnnualMaxima& am) { return am.ChangeValueDate(1, moved); },
         {"1975-12-01 09:00:00 17.753", "1977-03-01 09:00:00 30.000", "1977-11-01 09:00:00 25.000",
          "1979-01-15 09:00:00 20.000"},
         (17.753f + 30.0f + 25.0f + 20.0f) / 4.0f,
         {"01 Mar 1977", "30.000", 1976}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CAnnualMaxima am;
        ASSERT_EQ(Read(am, kAmTwoPerYear), 0);
        ASSERT_EQ(am.GetRefusedEntries().size(), 3u);
        ASSERT_TRUE(c.edit(am));
        EXPECT_EQ(UsedValues(am), c.used);
        EXPECT_NEAR(am.GetMean(0), c.mean, 1e-4);
        EXPECT_EQ(am.TakeRevivedValues(), std::vector<CBaseRecord::RevivedValue>{c.revived});
        EXPECT_TRUE(am.TakeRevivedValues().empty()) << "taken once";
        EXPECT_EQ(am.GetKeptEntries().size(), 2u);
        EXPECT_EQ(am.GetRefusedEntries().size(), 2u);
        EXPECT_TRUE(am.IsModified());
        ExpectReadsBackAsShown(am, m_folder, "AM");
    }
}

// The flows a series counts, in date order.
std::vector<float> Counted(CBaseRecord& series)
{
    return series.GetValueArray(1.0f, 0);
}

TEST_F(SeriesKeptEntriesTest, AYearMarkedMissingStaysMissingAndItsRefusedValuesStayUnused)
{
    // Water year 1975 holds 17.753 and then one or two refused values; 1976
    // holds 20 and 1977 holds 25. The first and an inner year are marked
    // missing, then valid again.
    struct Case
    {
        const char* name;
        std::vector<std::string> refused;  // AMValue elements of water year 1975 after 17.753
        int row;                           // the year marked missing
        std::vector<float> countedMissing;  // by hand
        const char* writtenAsIgnored;
    };
    const std::vector<Case> cases = {
        {"one refused value, first year",
         {R"(<AMValue date="1976-01-07 09:00:00Z" flow="99999.5"/>)"},
         0,
         {20.0f, 25.0f},
         R"(<AMValue date="1975-12-01 09:00:00Z" flow="17.753" ignored="true" missing="true"/>)"},
        {"two refused values, first year",
         {R"(<AMValue date="1976-01-07 09:00:00Z" flow="99999.5"/>)",
          R"(<AMValue date="1976-03-02 09:00:00Z" flow="88.25"/>)"},
         0,
         {20.0f, 25.0f},
         R"(<AMValue date="1975-12-01 09:00:00Z" flow="17.753" ignored="true" missing="true"/>)"},
        {"two refused values, inner year",
         {R"(<AMValue date="1977-01-07 09:00:00Z" flow="99999.5"/>)",
          R"(<AMValue date="1977-03-02 09:00:00Z" flow="88.25"/>)"},
         1,
         {17.753f, 25.0f},
         R"(<AMValue date="1976-11-01 09:00:00Z" flow="20.000" ignored="true" missing="true"/>)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string xml = "<AnnualMaxima><YearType value=\"Water year\"/><StartMonth value=\"October\"/>"
                          "<AMRejected/><AMValues>"
                          "<AMValue date=\"1975-12-01 09:00:00Z\" flow=\"17.753\"/>"
                          "<AMValue date=\"1976-11-01 09:00:00Z\" flow=\"20\"/>"
                          "<AMValue date=\"1977-11-01 09:00:00Z\" flow=\"25\"/>";
        for (const std::string& entry : c.refused)
            xml += entry;
        xml += "</AMValues></AnnualMaxima>";
        CAnnualMaxima am;
        ASSERT_EQ(Read(am, xml), 0);
        const std::vector<CBaseRecord::KeptEntry> kept = am.GetKeptEntries();
        ASSERT_EQ(kept.size(), c.refused.size());
        const std::vector<float> all = {17.753f, 20.0f, 25.0f};
        ASSERT_EQ(Counted(am), all);

        // Missing: the year is out of every figure; nothing is revived.
        ASSERT_TRUE(am.SetValueStatus(c.row, CStationValue::kStatusRejected));
        EXPECT_EQ(Counted(am), c.countedMissing);
        EXPECT_FLOAT_EQ(am.GetMean(0), (c.countedMissing[0] + c.countedMissing[1]) / 2.0f);
        EXPECT_EQ(am.GetValueCount(CBaseRecord::kCountUsed, 0, 0), 2);
        EXPECT_TRUE(am.TakeRevivedValues().empty());
        EXPECT_EQ(am.GetKeptEntries(), kept);
        EXPECT_EQ(am.GetRefusedEntries().size(), c.refused.size());
        am.TrimMissingYears();
        EXPECT_EQ(am.GetValues().GetCount(), 3) << "a year the files write is no missing end";

        // The project element writes the marked value as ignored and
        // missing; read again it is marked missing, the year out of every
        // figure, and the refused values are kept unused. Marked valid, it
        // is used again.
        const std::string written = Written(am);
        EXPECT_NE(written.find(c.writtenAsIgnored), std::string::npos) << written;
        CAnnualMaxima reopened;
        ASSERT_EQ(Read(reopened, written), 0);
        EXPECT_EQ(Counted(reopened), c.countedMissing);
        EXPECT_EQ(reopened.GetKeptEntries(), kept);
        EXPECT_TRUE(reopened.GetValues().GetAt(c.row)->IsRejected());
        EXPECT_TRUE(reopened.GetValues().GetAt(c.row)->IsMarkedMissing());
        EXPECT_FALSE(reopened.IsModified());
        EXPECT_EQ(Written(reopened), written);
        ASSERT_TRUE(reopened.SetValueStatus(c.row, CStationValue::kStatusValid));
        EXPECT_EQ(Counted(reopened), all);
        EXPECT_EQ(reopened.GetKeptEntries(), kept);

        // The text file has no ignored form: it leaves the marked value out,
        // and with it the refused values of its year, which it names.
        std::vector<std::string> leftOut;
        std::string text;
        ASSERT_TRUE(am.FormatTextFile(text, &leftOut));
        EXPECT_EQ(leftOut.size(), c.refused.size()) << text;
        const std::string path = m_folder.File("missing.AM");
        WriteKeptFile(path, text);
        CAnnualMaxima fromText;
        ASSERT_EQ(fromText.LoadTextFile(path), 0);
        EXPECT_EQ(Counted(fromText), c.countedMissing) << text;
        EXPECT_TRUE(fromText.GetKeptEntries().empty()) << text;

        // Valid again: the marked value is back and used; the refused values
        // stay kept, in both files.
        ASSERT_TRUE(am.SetValueStatus(c.row, CStationValue::kStatusValid));
        EXPECT_EQ(Counted(am), all);
        EXPECT_FLOAT_EQ(am.GetMean(0), (17.753f + 20.0f + 25.0f) / 3.0f);
        EXPECT_TRUE(am.TakeRevivedValues().empty());
        EXPECT_EQ(am.GetKeptEntries(), kept);
        EXPECT_EQ(Written(am), Written(reopened));
        leftOut.clear();
        ASSERT_TRUE(am.FormatTextFile(text, &leftOut));
        EXPECT_TRUE(leftOut.empty());
        ExpectReadsBackAsShown(am, m_folder, "AM");
    }
}

TEST_F(SeriesKeptEntriesTest, AMissingMarkCountsOnlyBesideIgnoredInAYearWithARefusedValue)
{
    // Elements this program does not write: each value reads as a reader
    // that knows only "ignored" reads it; an ignored value is written back
    // as that.
    struct Case
    {
        const char* name;
        const char* first;  // the AMValue of water year 1975
        const char* refused;  // a second value of 1975, or empty
        int status;
    };
    const std::vector<Case> cases = {
        {"no refused value in its year",
         R"(<AMValue date="1975-12-01 09:00:00Z" flow="17.753" ignored="true" missing="true"/>)", "",
         CStationValue::kStatusIgnored},
        {"missing without ignored", R"(<AMValue date="1975-12-01 09:00:00Z" flow="17.753" missing="true"/>)",
         R"(<AMValue date="1976-01-07 09:00:00Z" flow="99999.5"/>)", CStationValue::kStatusValid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string xml = std::string("<AnnualMaxima><YearType value=\"Water year\"/>"
                                            "<StartMonth value=\"October\"/><AMRejected/><AMValues>") +
                                c.first + R"(<AMValue date="1976-11-01 09:00:00Z" flow="20.000"/>)" + c.refused +
                                "</AMValues></AnnualMaxima>";
        CAnnualMaxima am;
        ASSERT_EQ(Read(am, xml), 0);
        EXPECT_EQ(am.GetValues().GetAt(0)->GetStatus(), c.status);
        EXPECT_FALSE(am.GetValues().GetAt(0)->IsMarkedMissing());
        if (c.status == CStationValue::kStatusIgnored) {
            std::string asIgnored = xml;
            asIgnored.erase(asIgnored.find(" missing=\"true\""), 15);
            EXPECT_EQ(Written(am), asIgnored);
        }
    }
}

TEST_F(SeriesKeptEntriesTest, AYearEmptiedBesideAYearMarkedMissingTakesItsRefusedValue)
{
    // Water years 1975 (17.753, refused 99999.5), 1976 (20, refused 88.25)
    // and 1977 (25). 1975 marked missing, then 1976 deleted: 1976 takes its
    // refused value, as the project file read again gives it, while 1975
    // stays missing, also when read from the file saved before the delete.
    const std::string xml = "<AnnualMaxima><YearType value=\"Water year\"/><StartMonth value=\"October\"/>"
                            "<AMRejected/><AMValues>"
                            "<AMValue date=\"1975-12-01 09:00:00Z\" flow=\"17.753\"/>"
                            "<AMValue date=\"1976-11-01 09:00:00Z\" flow=\"20\"/>"
                            "<AMValue date=\"1977-11-01 09:00:00Z\" flow=\"25\"/>"
                            "<AMValue date=\"1976-01-07 09:00:00Z\" flow=\"99999.5\"/>"
                            "<AMValue date=\"1977-03-02 09:00:00Z\" flow=\"88.25\"/>"
                            "</AMValues></AnnualMaxima>";
    CAnnualMaxima session;
    ASSERT_EQ(Read(session, xml), 0);
    ASSERT_TRUE(session.SetValueStatus(0, CStationValue::kStatusRejected));
    CAnnualMaxima reopened;
    ASSERT_EQ(Read(reopened, Written(session)), 0);
    for (CAnnualMaxima* am : {&session, &reopened}) {
        SCOPED_TRACE(am == &session ? "session" : "reopened");
        ASSERT_TRUE(am->RemoveValue(1));
        EXPECT_EQ(am->TakeRevivedValues(),
                  (std::vector<CBaseRecord::RevivedValue>{{"02 Mar 1977", "88.250", 1976}}));
        EXPECT_TRUE(am->GetValues().GetAt(0)->IsMarkedMissing());
        EXPECT_EQ(UsedValues(*am),
                  (std::vector<std::string>{"1977-03-02 09:00:00 88.250", "1977-11-01 09:00:00 25.000"}));
        EXPECT_FLOAT_EQ(am->GetMean(0), (88.25f + 25.0f) / 2.0f);
        EXPECT_EQ(am->GetKeptEntries().size(), 1u);
        ExpectReadsBackAsShown(*am, m_folder, "AM");
    }
}

TEST_F(SeriesKeptEntriesTest, EditsUnderAHoldReviveOnceWhenItEnds)
{
    CAnnualMaxima am;
    ASSERT_EQ(Read(am, kAmTwoPerYear), 0);
    {
        const CBaseRecord::CRevivalHold hold(am);
        ASSERT_TRUE(am.RemoveValue(1));
        {
            const CBaseRecord::CRevivalHold inner(am);
            ASSERT_TRUE(am.RemoveValue(0));
        }
        EXPECT_TRUE(am.TakeRevivedValues().empty());
        EXPECT_EQ(am.GetKeptEntries().size(), 3u);
    }
    EXPECT_EQ(am.TakeRevivedValues(),
              (std::vector<CBaseRecord::RevivedValue>{{"07 Jan 1976", "99.500", 1975},
                                                      {"01 Mar 1977", "30.000", 1976}}));
    EXPECT_EQ(UsedValues(am), (std::vector<std::string>{"1976-01-07 09:00:00 99.500", "1977-03-01 09:00:00 30.000",
                                                        "1977-11-01 09:00:00 25.000"}));
    EXPECT_EQ(am.GetKeptEntries().size(), 1u);
    ExpectReadsBackAsShown(am, m_folder, "AM");
}

// An annual-maximum series whose revival runs out of memory while
// failRevival is set (its read-back record cannot be made).
class CRevivalFailingMaxima : public CAnnualMaxima
{
public:
    bool failRevival = false;
    mutable int revivalsTried = 0;

protected:
    std::unique_ptr<CBaseRecord> NewEmptyRecord() const override
    {
        ++revivalsTried;
        if (failRevival)
            throw std::bad_alloc();
        return CAnnualMaxima::NewEmptyRecord();
    }
};

TEST_F(SeriesKeptEntriesTest, AHoldEndedByAnExceptionLeavesTheRevivalDue)
{
    // A command under a hold stopped by lack of memory: while its exception
    // is in flight the hold's end revives nothing (a revival allocates; a
    // second exception would end the program). The revival stays due: one
    // that fails at a hold's end goes to the command, and the next hold's
    // end does it. Removing 20 (water year 1976) revives its refused 30.
    CRevivalFailingMaxima am;
    ASSERT_EQ(Read(am, kAmTwoPerYear), 0);
    am.failRevival = true;
    am.revivalsTried = 0;
    EXPECT_THROW(
        {
            const CBaseRecord::CRevivalHold hold(am);
            EXPECT_TRUE(am.RemoveValue(1));
            throw std::bad_alloc();
        },
        std::bad_alloc);
    EXPECT_EQ(am.revivalsTried, 0);
    EXPECT_TRUE(am.TakeRevivedValues().empty());
    EXPECT_EQ(am.GetKeptEntries().size(), 3u);

    EXPECT_THROW({ const CBaseRecord::CRevivalHold hold(am); }, std::bad_alloc);
    EXPECT_EQ(am.revivalsTried, 1);
    EXPECT_TRUE(am.TakeRevivedValues().empty());
    EXPECT_EQ(am.GetKeptEntries().size(), 3u);

    am.failRevival = false;
    {
        const CBaseRecord::CRevivalHold hold(am);
    }
    EXPECT_EQ(am.TakeRevivedValues(), (std::vector<CBaseRecord::RevivedValue>{{"01 Mar 1977", "30.000", 1976}}));
    EXPECT_EQ(UsedValues(am), (std::vector<std::string>{"1975-12-01 09:00:00 17.753", "1977-03-01 09:00:00 30.000",
                                                        "1977-11-01 09:00:00 25.000"}));
    EXPECT_EQ(am.GetKeptEntries().size(), 2u);
}

TEST_F(SeriesKeptEntriesTest, EditsThatLeaveEveryYearAValueReviveNothing)
{
    CAnnualMaxima am;
    ASSERT_EQ(Read(am, "<AnnualMaxima><StartMonth value=\"October\"/><AMValues>"
                       "<AMValue date=\"1975-12-01 09:00:00Z\" flow=\"17.753\"/>"
                       "<AMValue date=\"1976-01-07 09:00:00Z\" flow=\"99.5\"/>"
                       "<AMValue date=\"1976-11-01 09:00:00Z\" flow=\"20\"/>"
                       "<AMValue date=\"1977-11-01 09:00:00Z\" flow=\"25\"/>"
                       "<AMValue date=\"1978-02-01 09:00:00Z\" flow=\"abc\"/>"
                       "</AMValues></AnnualMaxima>"),
              0);
    ASSERT_TRUE(am.RemoveValue(2));
    ASSERT_TRUE(am.RemoveValue(1));
    EXPECT_EQ(UsedValues(am), std::vector<std::string>{"1975-12-01 09:00:00 17.753"});
    EXPECT_TRUE(am.TakeRevivedValues().empty());
    EXPECT_EQ(am.GetKeptEntries().size(), 2u);
    ExpectReadsBackAsShown(am, m_folder, "AM");
}

TEST_F(SeriesKeptEntriesTest, PeaksReadBackAsShownAfterEachEdit)
{
    // The third entry's date cannot be read while the first value fixes the
    // ISO form; once no value is left before it, it fixes its own form and
    // reads as a peak.
    const char* const potXml = "<PeaksOverThreshold><Threshold value=\"50\"/><POTValues>"
                               "<POTValue date=\"1990-01-01 12:00:00Z\" flow=\"80\"/>"
                               "<POTValue date=\"1990-02-01 12:00:00Z\" flow=\"90\"/>"
                               "<POTValue date=\"1990-03-01 12:00:00Z\" flow=\"85\"/>"
                               "<POTValue date=\"01 Apr 1990\" flow=\"70\"/>"
                               "</POTValues></PeaksOverThreshold>";
    CDate moved;
    ASSERT_NE(moved.SetDateTime(1990, 6, 1, 12, 0, 0), 0);
    CPeakOverThreshold pot;
    ASSERT_EQ(Read(pot, potXml), 0);
    ASSERT_EQ(pot.GetKeptEntries().size(), 1u);
    const std::vector<std::pair<const char*, std::function<bool()>>> edits = {
        {"delete an inner one", [&] { return pot.RemoveValue(1); }},
        {"move a date", [&] { return pot.ChangeValueDate(0, moved); }},
        {"delete the first", [&] { return pot.RemoveValue(0); }},
    };
    for (const auto& [name, edit] : edits) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(edit());
        EXPECT_TRUE(pot.TakeRevivedValues().empty());
        EXPECT_EQ(pot.GetKeptEntries().size(), 1u);
        ExpectReadsBackAsShown(pot, m_folder, "PT");
    }
    // The last peak goes: the entry is a peak now, as reopening reads it.
    ASSERT_TRUE(pot.RemoveValue(0));
    EXPECT_EQ(UsedValues(pot), std::vector<std::string>{"1990-04-01 12:00:00 70.000"});
    EXPECT_EQ(pot.TakeRevivedValues(), (std::vector<CBaseRecord::RevivedValue>{{"01 Apr 1990", "70.000", -1}}));
    EXPECT_TRUE(pot.GetKeptEntries().empty());
    EXPECT_TRUE(pot.GetUnreadableEntries().empty());
    ExpectReadsBackAsShown(pot, m_folder, "PT");
}

}  // namespace
