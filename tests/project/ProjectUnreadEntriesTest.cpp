// Annual maxima of the project's own stations that cannot be read, or that
// a water year holding a value refuses: the project opens with the values it
// uses, its load notes name the entries, and saving writes them back
// unchanged, however often it is saved and read.

#include "ProjectFileTestSupport.h"

#include "AnnualMaximaEntries.h"

#include "pooling/PoolingGroup.h"
#include "series/AnnualMaxima.h"
#include "series/Date.h"
#include "stations/IMessageService.h"
#include "stations/Station.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using tarnel_test::ProjectFileTest;
using tarnel_test::WithAnnualMaximaEntries;

// The clock of the written files.
const CDateTime kSaved(2026, 3, 5, 14, 7, 9);

// The synthetic stations' record: water years 1990 to 2009.
constexpr int kDatasetYears = 20;

struct UnreadCase
{
    const char* name;
    const char* entry;  // as the writer prints it
    const char* quoted;  // as the load note quotes it
};

const std::vector<UnreadCase> kCases = {
    {"thousands separator", R"(<AMValue date="2011-01-15 09:00:00Z" flow="11,639" />)",
     R"(date="2011-01-15 09:00:00Z" flow="11,639")"},
    {"letters", R"(<AMValue date="2012-01-15 09:00:00Z" flow="abc" />)", R"(date="2012-01-15 09:00:00Z" flow="abc")"},
    {"beyond float", R"(<AMValue date="2013-01-15 09:00:00Z" flow="1e39" />)",
     R"(date="2013-01-15 09:00:00Z" flow="1e39")"},
    {"beyond double", R"(<AMValue date="2014-01-15 09:00:00Z" flow="1e300" />)",
     R"(date="2014-01-15 09:00:00Z" flow="1e300")"},
    {"month 13", R"(<AMValue date="2015-13-15 09:00:00Z" flow="52.000" />)",
     R"(date="2015-13-15 09:00:00Z" flow="52.000")"},
    // A soft hyphen (U+00AD) between the first digits: the note shows it,
    // so that the value does not look like 17.753.
    {"soft hyphen", "<AMValue date=\"2016-01-15 09:00:00Z\" flow=\"1\xC2\xAD" "7.753\" />",
     R"(date="2016-01-15 09:00:00Z" flow="1<U+00AD>7.753")"},
};

class ProjectUnreadEntriesTest : public ProjectFileTest
{
protected:
    // A saved 2008 project: site 1001 of the dataset, and a group of the
    // site and 1002, 1002 edited in the project (one flow changed; so
    // stored whole in the project file, as the site is).
    std::string SavedProject()
    {
        CDocTarnelQOV& document = NewProject2008();
        CStation* site = document.SetSiteOfInterest(DatasetFolder() + "/1001.xml");
        EXPECT_NE(site, nullptr);
        CStation* member = document.AddStationFromFile(DatasetFolder() + "/1002.xml", false);
        EXPECT_NE(member, nullptr);
        EXPECT_TRUE(member->GetAnnualMaxima()->SetValue(0, 77.0f));
        member->SetEdited(1);
        auto group = std::make_unique<CPoolingGroup>();
        group->SetName("Group");
        group->SetSubjectStation(site);
        group->AddStation(site);
        group->AddStation(member);
        document.AppendPoolingGroup(group);
        return document.BuildProjectXml(kSaved);
    }

    // The start tag that begins with start.
    static std::string StartTag(const std::string& text, const std::string& start)
    {
        const std::size_t at = text.find(start);
        return at == std::string::npos ? std::string() : text.substr(at, text.find('>', at) + 1 - at);
    }

    // The project read from the text into a fresh document.
    CDocTarnelQOV& Open(const std::string& text, const char* name)
    {
        const std::string path = File(name);
        tarnel_test::WriteBytes(path, text);
        CDocTarnelQOV& document = NewDocument();
        EXPECT_EQ(document.LoadProjectXml(path), 0);
        return document;
    }
};

TEST_F(ProjectUnreadEntriesTest, UnreadSiteEntriesAreToldLeftOutOfTheFiguresAndSavedUnchanged)
{
    const std::string saved = SavedProject();
    for (const UnreadCase& c : kCases)
    {
        SCOPED_TRACE(c.name);
        const std::string damaged = WithAnnualMaximaEntries(saved, 0, {c.entry});
        CDocTarnelQOV& document = Open(damaged, "damaged.txml");

        // The note names the station, the element and the entry as written.
        const std::vector<CExtString>& notes = document.GetLoadErrors();
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_EQ(notes[0], fmt::format("Station 1001, element AnnualMaxima: 1 entry could not be read: {}, kept but "
                                        "not used in any figure.",
                                        c.quoted));
        // The figures use the dataset's readable years alone.
        const CStation* site = document.GetSiteOfInterest();
        ASSERT_NE(site, nullptr);
        EXPECT_EQ(site->GetRecordLength(1), kDatasetYears);
        EXPECT_EQ(site->GetAnnualMaxima()->GetValues().GetCount(), kDatasetYears);
        EXPECT_FALSE(document.IsModifiedDeep());

        // Saved, the entry is in the file as it was read; read and saved
        // again, the file does not change. What could not be read is no
        // change of the station's data: it stays unmarked.
        const std::string first = document.BuildProjectXml(kSaved);
        EXPECT_NE(first.find(c.entry), std::string::npos);
        EXPECT_EQ(StartTag(first, "<Station number=\"1001\""),
                  R"(<Station number="1001" name="Synthetic Water 1001" checksum=")" +
                      std::to_string(document.GetSiteOfInterest()->GetStoredChecksum()) + R"(" modified="false">)");
        CDocTarnelQOV& reopened = Open(first, "first.txml");
        EXPECT_EQ(reopened.GetLoadErrors(), notes);
        EXPECT_EQ(reopened.BuildProjectXml(kSaved), first);
        EXPECT_EQ(reopened.GetSiteOfInterest()->IsModified(), 0);
        EXPECT_EQ(reopened.FormatStationLabel(reopened.GetSiteOfInterest()),
                  "1001 (Synthetic Water 1001 @ Gauge 1001)");
    }
}

TEST_F(ProjectUnreadEntriesTest, EntriesOfStationsStoredInAGroupAreToldOnceAndKept)
{
    std::vector<std::string> entries;
    for (const UnreadCase& c : kCases)
        entries.emplace_back(c.entry);
    const std::string damaged = WithAnnualMaximaEntries(WithAnnualMaximaEntries(SavedProject(), 1, entries), 0, {kCases[1].entry});
    CDocTarnelQOV& document = Open(damaged, "damaged.txml");

    const std::vector<CExtString>& notes = document.GetLoadErrors();
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_TRUE(notes[0].starts_with("Station 1001, element AnnualMaxima: 1 entry could not be read: ")) << notes[0];
    EXPECT_EQ(notes[1], fmt::format("Station 1002, element AnnualMaxima: 6 entries could not be read: {}; {}; {} and 3 "
                                    "more, kept but not used in any figure.",
                                    kCases[0].quoted, kCases[1].quoted, kCases[2].quoted));
    ASSERT_EQ(document.GetPoolingGroupCount(), 1);
    const CStation* member = document.GetPoolingGroupAt(0)->GetMemberAt(1);
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(member->GetNumber(), 1002u);
    EXPECT_EQ(member->GetRecordLength(1), kDatasetYears);
    EXPECT_FALSE(document.IsModifiedDeep());

    const std::string first = document.BuildProjectXml(kSaved);
    std::size_t from = first.find("<Station number=\"1002\"");
    ASSERT_NE(from, std::string::npos);
    for (const std::string& entry : entries)
    {
        from = first.find(entry, from);
        EXPECT_NE(from, std::string::npos) << entry;
    }
    CDocTarnelQOV& reopened = Open(first, "first.txml");
    EXPECT_EQ(reopened.GetLoadErrors(), notes);
    EXPECT_EQ(reopened.BuildProjectXml(kSaved), first);
}

// The first "AMValue" of the text: its date and flow attributes.
std::pair<std::string, std::string> FirstAnnualMaximum(const std::string& text)
{
    const std::size_t at = text.find("<AMValue date=\"");
    EXPECT_NE(at, std::string::npos);
    const std::size_t dateAt = at + 15;
    const std::size_t flowAt = text.find("flow=\"", dateAt) + 6;
    return {text.substr(dateAt, text.find('"', dateAt) - dateAt), text.substr(flowAt, text.find('"', flowAt) - flowAt)};
}

// A date in the same water year as the ISO date: another day of its month.
std::string SameWaterYear(std::string date)
{
    date.replace(8, 2, date.compare(8, 2, "28") == 0 ? "27" : "28");
    return date;
}

TEST_F(ProjectUnreadEntriesTest, ARefusedValueIsKeptUnusedThroughEverySave)
{
    const std::string saved = SavedProject();
    const auto [firstDate, firstFlow] = FirstAnnualMaximum(saved);
    // A second, larger value in the water year of the site's first value.
    const std::string entry = "<AMValue date=\"" + SameWaterYear(firstDate) + "\" flow=\"99999.5\" />";

    CDocTarnelQOV& plain = Open(saved, "plain.txml");
    const float mean = plain.GetSiteOfInterest()->GetAnnualMaxima()->GetMean(0);

    CDocTarnelQOV& document = Open(WithAnnualMaximaEntries(saved, 0, {entry}), "refused.txml");
    const std::vector<CExtString>& notes = document.GetLoadErrors();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_TRUE(notes[0].starts_with("Station 1001, element AnnualMaxima: 1 value refused: water year ")) << notes[0];
    EXPECT_NE(notes[0].find(" keeps " + firstFlow + ", refused \"date=\"" + SameWaterYear(firstDate) +
                            "\" flow=\"99999.5\"\", kept but not used in any figure: the first value of a water "
                            "year is used."),
              std::string::npos)
        << notes[0];
    EXPECT_FALSE(document.IsModifiedDeep());

    // Open, save, open, save: the entry stays in the file as read, once, and
    // the figures stay those of the project without it.
    const std::string first = document.BuildProjectXml(kSaved);
    std::size_t at = first.find(entry);
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(first.find(entry, at + 1), std::string::npos);
    CDocTarnelQOV& reopened = Open(first, "first.txml");
    EXPECT_EQ(reopened.GetLoadErrors(), notes);
    CStation* site = reopened.GetSiteOfInterest();
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(site->GetRecordLength(1), kDatasetYears);
    EXPECT_FLOAT_EQ(site->GetAnnualMaxima()->GetMean(0), mean);
    EXPECT_EQ(site->GetAnnualMaxima()->GetMean(0), document.GetSiteOfInterest()->GetAnnualMaxima()->GetMean(0));
    EXPECT_EQ(reopened.GetSiteOfInterest()->IsModified(), 0);
    EXPECT_EQ(reopened.BuildProjectXml(kSaved), first);
    // Kept entries are none of the station's data: it still matches the
    // checksum it was read with.
    EXPECT_NE(first.find(" modified=\"false\">"), std::string::npos);
}

TEST_F(ProjectUnreadEntriesTest, ARefusedValueOfADatasetFileGoesIntoTheProject)
{
    // The site's station file (a copy of the dataset's) holds a second value
    // in the water year of its first value; the project stores the site
    // whole, with that entry.
    const std::string own = File("own");
    std::filesystem::create_directories(own);
    for (const char* name : {"1001.xml", "1001.AM", "1001.PT"})
        std::filesystem::copy_file(DatasetFolder() + "/" + name, own + "/" + name);
    const std::string amPath = own + "/1001.AM";
    std::string am;
    {
        std::ifstream in(amPath, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        am = text.str();
    }
    const std::size_t valuesAt = am.find("[AM VALUES]\n");
    ASSERT_NE(valuesAt, std::string::npos);
    const std::size_t lineAt = valuesAt + 12;
    const std::string firstDate = am.substr(lineAt, am.find(',', lineAt) - lineAt);
    const std::string line = SameWaterYear(firstDate) + ", 99999.5";
    am.insert(am.find("[END]", lineAt), line + "\n");
    std::ofstream(amPath, std::ios::binary) << am;

    CDocTarnelQOV& created = NewProject2008();
    CStation* site = created.SetSiteOfInterest(own + "/1001.xml");
    ASSERT_NE(site, nullptr);
    ASSERT_EQ(site->GetAnnualMaxima()->GetRefusedEntries().size(), 1u);
    const float mean = site->GetAnnualMaxima()->GetMean(0);
    const std::string entry = "<AMValue date=\"" + SameWaterYear(firstDate) + "\" flow=\"99999.5\" />";
    const std::string first = created.BuildProjectXml(kSaved);
    EXPECT_NE(first.find(entry), std::string::npos);

    CDocTarnelQOV& reopened = Open(first, "first.txml");
    ASSERT_EQ(reopened.GetLoadErrors().size(), 1u);
    EXPECT_NE(reopened.GetLoadErrors()[0].find("1 value refused"), std::string::npos) << reopened.GetLoadErrors()[0];
    EXPECT_FLOAT_EQ(reopened.GetSiteOfInterest()->GetAnnualMaxima()->GetMean(0), mean);
    EXPECT_EQ(reopened.BuildProjectXml(kSaved), first);
}

TEST_F(ProjectUnreadEntriesTest, ExportSiteListsTwelveEntriesItLeavesOutAndCountsTheRest)
{
    // Thirty unread annual maxima whose flows hold a comma, which a text file
    // cannot hold.
    std::vector<std::string> entries;
    for (int i = 0; i < 30; ++i)
        entries.push_back(fmt::format(R"(<AMValue date="{}-01-15 09:00:00Z" flow="1,{:03}" />)", 2031 + i, i));
    CDocTarnelQOV& document = Open(WithAnnualMaximaEntries(SavedProject(), 0, entries), "many.txml");
    const std::string exported = File("export/1001.xml");
    std::filesystem::create_directories(File("export"));
    m_shell.fileAnswers.push_back({CExtString(exported)});
    m_shell.messages.clear();
    ASSERT_TRUE(document.ExportSite(document.GetSiteOfInterest()));

    std::string expected = "Site exported to " + exported +
                           "\n\nThe station files cannot hold 30 of the entries the project keeps unused, so the "
                           "export leaves out:";
    for (int i = 0; i < 12; ++i)
        expected += fmt::format("\n1001.AM: date=\"{}-01-15 09:00:00Z\" flow=\"1,{:03}\"", 2031 + i, i);
    expected += "\n... and 18 more entries.";
    ASSERT_EQ(m_shell.messages.size(), 1u);
    EXPECT_EQ(m_shell.messages[0].text, expected);
    EXPECT_EQ(m_shell.messages[0].icon, CIMessageService::Icon::Warning);
}

}  // namespace
