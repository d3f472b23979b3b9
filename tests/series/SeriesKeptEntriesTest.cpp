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

}  // namespace
