/*
 * Loads the fixture station file with sample series files copied beside it, and checks several
 * behaviours of CStation. It finds .AM, .PT and .HIST files by the station file's stem, with
 * extensions matched in any case, directly or through a CCaseInsensitiveLookup that is passed in
 * or shared by a scope. A save writes the station file and its series files all or nothing, and an
 * unsuitable target leaves the old files as they were. Unusable series lines are kept but refused,
 * and are quoted in load warnings. LoadFile filters by extension and sets the supplementary flag.
 * A named pipe or an over-large file is refused promptly, with a stated reason.
 */
#include "stations/Station.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <pugixml.hpp>

#include <sys/stat.h>

#include "series/AnnualMaxima.h"
#include "text/CaseInsensitiveLookup.h"
#include "project/TestFolders.h"
#include "stations/CatchmentDescriptors.h"
#include "stations/CoastlineShapefile.h"
#include "stations/XmlCharacters.h"
#include "StationTestSupport.h"
#include "filekinds/FileKinds.h"

namespace
{
using namespace station_test;
namespace fs = std::filesystem;

// The sample station's files (samples/README.md): 30 annual maxima, a POT
// series with one gap, three historic floods.
constexpr int kSampleAnnualMaxima = 30;
// Both counts are checked against what the loader reads from the sample files, so they must follow
// any change to those samples.
constexpr int kSampleHistoric = 3;

// Every copy holds the same 99001 sample content whatever the stem. The extension parameters let a
// test write case variants such as ".am" or ".Pt" to exercise case-insensitive lookup.
void CopySampleSeries(const ScratchFolder& folder, const std::string& stem, const char* am = ".AM",
                      const char* pt = ".PT", const char* hist = ".HIST")
{
    WriteFile(folder.File(stem + am), ReadFile(SamplePath("99001.AM")));
    WriteFile(folder.File(stem + pt), ReadFile(SamplePath("99001.PT")));
    WriteFile(folder.File(stem + hist), ReadFile(SamplePath("99001.HIST")));
}

// Only entries whose IsValid is true are counted, so the result can be less than the list's
// GetCount.
int ValidCount(const CValueList& values)
{
    int count = 0;
    for (const auto& value : values)
        count += value->IsValid() ? 1 : 0;
    return count;
}

// Whatever the file is named, its content is the 12001 fixture, so the station number read is
// always 12001.
void WriteStationFile(const std::string& path)
{
    WriteFile(path, ReadFile(FixturePath("station-12001.xml")));
}

// The cases cover a plain stem, a stem with an inner dot ("a.b", so only the last extension is
// stripped), and extensions whose case differs from the usual upper case.
TEST(StationFilesTest, LoadsTheTextFilesBesideTheStationFile)
{
    struct Case
    {
        const char* stationFile;
        const char* stem;
        const char* am;
        const char* pt;
        const char* hist;
    } cases[] = {
        {"99001.xml", "99001", ".AM", ".PT", ".HIST"},
        {"a.b.xml", "a.b", ".AM", ".PT", ".HIST"},
        {"54001.XML", "54001", ".am", ".Pt", ".hist"},  // made on a system that ignores case
    };
    for (const Case& c : cases)
    {
        ScratchFolder folder;
        const std::string path = folder.File(c.stationFile);
        WriteStationFile(path);
        CopySampleSeries(folder, c.stem, c.am, c.pt, c.hist);

        CStation station;
        ASSERT_TRUE(station.LoadDescriptorXmlFile(path)) << c.stationFile;
        EXPECT_TRUE(station.HasAmFile()) << c.stationFile;
        EXPECT_TRUE(station.HasPotFile()) << c.stationFile;
        EXPECT_EQ(ValidCount(station.GetAnnualMaxima()->GetValues()), kSampleAnnualMaxima) << c.stationFile;
        EXPECT_GT(station.GetPeakOverThreshold()->GetValues().GetCount(), 0) << c.stationFile;
        EXPECT_EQ(station.GetPeakOverThreshold()->GetGapCount(), 1) << c.stationFile;
        EXPECT_EQ(station.GetHistoricData()->GetHistoricCount(), kSampleHistoric) << c.stationFile;
        // The recorded AM path is the name actually found on disk (".am" in the third case), not
        // the stem plus ".AM".
        EXPECT_EQ(station.GetAnnualMaxima()->GetFilePath(), folder.File(c.stem + std::string(c.am)))
            << c.stationFile;
        // Reading the series files beside the station must not count as an edit: the station is
        // unchanged, and its computed checksum equals the stored one.
        EXPECT_FALSE(station.HasUnsavedChanges()) << c.stationFile;
        EXPECT_EQ(station.ComputeChecksum(), station.GetStoredChecksum()) << c.stationFile;
    }
}

// An explicitly supplied lookup is used to find the lower-case series files.
TEST(StationFilesTest, SharedLookupFindsTheFiles)
{
    ScratchFolder folder;
    const std::string path = folder.File("54001.xml");
    WriteStationFile(path);
    CopySampleSeries(folder, "54001", ".am", ".pt", ".hist");
    CCaseInsensitiveLookup lookup;
    CStation station;
    ASSERT_TRUE(station.LoadDescriptorXmlFile(path, &lookup));
    EXPECT_TRUE(station.HasAmFile());
    EXPECT_TRUE(station.HasPotFile());
}

// While a CCaseInsensitiveLookupScope lives, Current returns one shared lookup, and a nested scope
// reuses it instead of making its own. Station 54002 has only a ".Am" file during the first
// operation, so it has no POT file.
TEST(StationFilesTest, OperationScopeFindsCaseVariantsAndTheNextSeesNewFiles)
{
    ScratchFolder folder;
    const std::string first = folder.File("54001.xml");
    const std::string second = folder.File("54002.xml");
    WriteStationFile(first);
    WriteStationFile(second);
    CopySampleSeries(folder, "54001", ".am", ".pt", ".hist");
    WriteFile(folder.File("54002.Am"), ReadFile(SamplePath("99001.AM")));
    {
        // One operation loading several stations of the folder.
        const CCaseInsensitiveLookupScope operation;
        CCaseInsensitiveLookup* const shared = CCaseInsensitiveLookupScope::Current();
        ASSERT_NE(shared, nullptr);
        {
            const CCaseInsensitiveLookupScope nested;
            EXPECT_EQ(CCaseInsensitiveLookupScope::Current(), shared);
        }
        EXPECT_EQ(CCaseInsensitiveLookupScope::Current(), shared);
        CStation one;
        CStation two;
        ASSERT_TRUE(one.LoadDescriptorXmlFile(first));
        ASSERT_TRUE(two.LoadDescriptorXmlFile(second));
        EXPECT_TRUE(one.HasAmFile());
        EXPECT_EQ(one.GetHistoricData()->GetHistoricCount(), kSampleHistoric);
        EXPECT_TRUE(two.HasAmFile());
        EXPECT_FALSE(two.HasPotFile());
    }
    // Once the outermost scope ends, no shared lookup remains.
    EXPECT_EQ(CCaseInsensitiveLookupScope::Current(), nullptr);

    // A file added after the operation is found by the next one.
    WriteFile(folder.File("54002.pT"), ReadFile(SamplePath("99001.PT")));
    // A new scope builds its own view of the folder, so the ".pT" file written after the first
    // operation is found.
    const CCaseInsensitiveLookupScope next;
    CStation again;
    ASSERT_TRUE(again.LoadDescriptorXmlFile(second));
    EXPECT_TRUE(again.HasPotFile());
}

TEST(StationFilesTest, MissingTextFilesGiveEmptySeries)
{
    ScratchFolder folder;
    const std::string path = folder.File("27001.xml");
    WriteStationFile(path);
    CStation station;
    ASSERT_TRUE(station.LoadDescriptorXmlFile(path));
    EXPECT_FALSE(station.HasAmFile());
    EXPECT_FALSE(station.HasPotFile());
    // With no series files, the station counts as ungauged. LoadAmTextFile and
    // LoadHistoricTextFile with an empty path derive the file name from the station file, and
    // return nonzero when that file is missing.
    EXPECT_TRUE(station.IsUngauged());
    EXPECT_NE(station.LoadAmTextFile(""), 0);
    EXPECT_NE(station.LoadHistoricTextFile(""), 0);

    // An explicit path is read as given.
    WriteFile(folder.File("other.txt"), ReadFile(SamplePath("99001.AM")));
    // A zero return means the file was read. Only the AM series is loaded, so the station still
    // has no POT file.
    EXPECT_EQ(station.LoadAmTextFile(folder.File("other.txt")), 0);
    EXPECT_TRUE(station.HasAmFile());
    EXPECT_FALSE(station.HasPotFile());
}

TEST(StationFilesTest, SavingWritesTheStationAndItsSeriesFiles)
{
    ScratchFolder folder;
    const std::string source = folder.File("source.xml");
    WriteStationFile(source);
    WriteFile(folder.File("source.AM"), ReadFile(SamplePath("99001.AM")));
    WriteFile(folder.File("source.PT"), ReadFile(SamplePath("99001.PT")));

    CStation station;
    ASSERT_TRUE(station.LoadDescriptorXmlFile(source));
    fs::create_directories(folder.Path() / "out");
    const std::string target = folder.File("out/1.xml");
    CRecordingMessages messages;
    // The series files are named after the target's stem (1.AM, 1.PT). No 1.HIST is written
    // because the source had no historic file.
    ASSERT_TRUE(station.SaveStationXml(target, &messages));
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_TRUE(fs::exists(folder.File("out/1.xml")));
    EXPECT_FALSE(fs::exists(folder.File("out/1.HIST")));
    for (const char* name : {"out/1.AM", "out/1.PT"})
        EXPECT_EQ(ReadFile(folder.File(name)).rfind("[STATION NUMBER]\n12001\n[END]\n", 0), 0u) << name;

    // The saved station loads back with the same content.
    CStation reloaded;
    ASSERT_TRUE(reloaded.LoadDescriptorXmlFile(target));
    EXPECT_EQ(reloaded.GetAnnualMaxima()->GetValues().GetCount(), station.GetAnnualMaxima()->GetValues().GetCount());
    EXPECT_EQ(reloaded.GetPeakOverThreshold()->GetValues().GetCount(),
              station.GetPeakOverThreshold()->GetValues().GetCount());

    // With historic floods the HIST file is written too.
    WriteFile(folder.File("source.HIST"), ReadFile(SamplePath("99001.HIST")));
    // An empty path makes the loader look for source.HIST beside the station's file. Once historic
    // floods are present, saving to 2.xml also writes 2.HIST.
    ASSERT_EQ(station.LoadHistoricTextFile(""), 0);
    ASSERT_TRUE(station.SaveStationXml(folder.File("out/2.xml"), &messages));
    EXPECT_EQ(ReadFile(folder.File("out/2.HIST")).rfind("[STATION NUMBER]\n12001\n[END]\n", 0), 0u);
}

TEST(StationFilesTest, SavingWithoutAPath)
{
    ScratchFolder folder;
    CStation station;
    CRecordingMessages messages;
    // An empty path is refused before anything is written, with exactly one message.
    EXPECT_FALSE(station.SaveStationXml("", &messages));
    EXPECT_EQ(messages.texts, std::vector<std::string>{"No path supplied to SaveStationXml."});
    EXPECT_TRUE(fs::is_empty(folder.Path()));
    // No ".AM" file, made from an empty stem, may appear in the working directory.
    EXPECT_FALSE(fs::exists(".AM"));
}

// Names in the folder, temporary files included.
std::vector<std::string> FolderNames(const ScratchFolder& folder)
{
    // The names are sorted so that comparisons do not depend on directory iteration order. A
    // temporary file left behind would show up as an extra name.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.Path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Each case makes one of the four target files impossible to replace, either by setting read-only
// permissions or by placing a folder where the file would go. One historic flood is added so that
// a HIST file is part of the set being saved.
TEST(StationFilesTest, AStationIsSavedAllOrNothing)
{
    const std::string oldStation = "<?xml version=\"1.0\"?>\n<QOVDescriptors />\n";
    const std::string oldAm = "[STATION NUMBER]\n1\n[END]\n";
    struct Case
    {
        const char* name;
        const char* blocked;  // a file that cannot be replaced
        bool asFolder;        // by a folder of that name; otherwise write-protected
    } cases[] = {
        {"station file write-protected", "1.xml", false},
        {"AM file write-protected", "1.AM", false},
        {"PT target is a folder", "1.PT", true},
        {"HIST target is a folder", "1.HIST", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        CStation station;
        MakeCompleteStation(station);
        auto historic = std::make_unique<CStationValue>(CDate(1852, 2, 12), 210.0f, 1);
        ASSERT_TRUE(station.GetHistoricData()->AddValue(historic));
        WriteFile(folder.File("1.xml"), oldStation);
        WriteFile(folder.File("1.AM"), oldAm);
        if (c.asFolder)
            fs::create_directories(folder.Path() / c.blocked);
        else
            fs::permissions(folder.File(c.blocked), fs::perms::owner_read | fs::perms::group_read);
        // The snapshot is taken after blocking, so a folder made for a blocking case is already in
        // it.
        const std::vector<std::string> before = FolderNames(folder);

        CRecordingMessages messages;
        EXPECT_FALSE(station.SaveStationXml(folder.File("1.xml"), &messages));
        EXPECT_EQ(ReadFile(folder.File("1.xml")), oldStation);
        EXPECT_EQ(ReadFile(folder.File("1.AM")), oldAm);
        EXPECT_EQ(FolderNames(folder), before) << "no file added, no temporary file left";
        ASSERT_EQ(messages.texts.size(), 1u);
        // The single message names the blocked file, with the system's "Is a directory" text for a
        // folder, or "write-protected" for a read-only file.
        EXPECT_NE(messages.texts[0].find(folder.File(c.blocked)), std::string::npos) << messages.texts[0];
        EXPECT_NE(messages.texts[0].find(c.asFolder ? "Is a directory" : "write-protected"), std::string::npos)
            << messages.texts[0];
    }
}

TEST(StationFilesTest, AStationIsNotSavedUnderASeriesFileName)
{
    // A target whose extension is a series extension, in any case, is refused with one message
    // naming the path. Nothing is written to the folder.
    for (const char* name : {"x.AM", "x.am", "x.Pt", "x.HIST"})
    {
        ScratchFolder folder;
        CStation station;
        MakeCompleteStation(station);
        CRecordingMessages messages;
        EXPECT_FALSE(station.SaveStationXml(folder.File(name), &messages)) << name;
        ASSERT_EQ(messages.texts.size(), 1u) << name;
        EXPECT_NE(messages.texts[0].find(folder.File(name)), std::string::npos) << messages.texts[0];
        EXPECT_TRUE(fs::is_empty(folder.Path())) << name;
    }
}

TEST(StationFilesTest, FailedSaveLeavesTheOldFilesAlone)
{
    ScratchFolder folder;
    const std::string target = folder.File("12001.xml");
    const std::string oldStation = "<?xml version=\"1.0\"?>\n<QOVDescriptors />\n";
    const std::string oldAm = "[STATION NUMBER]\n12001\n[END]\n";
    WriteFile(target, oldStation);
    WriteFile(folder.File("12001.AM"), oldAm);

    CStation station;
    ASSERT_TRUE(station.LoadDescriptorXmlFile(FixturePath("station-12001.xml")));
    ASSERT_EQ(station.LoadAmTextFile(SamplePath("99001.AM")), 0);
    // Changing the first value marks the AM series as modified, so the save has an AM file to
    // write.
    ASSERT_TRUE(station.GetAnnualMaxima()->SetValue(0, 40.0f));
    CRecordingMessages messages;
    {
        // While this guard lives, writes beyond 64 bytes fail with the system's "File too large"
        // error, as on a full disk. The save fails, and both old files keep their content.
        const tarnel_test::FileSizeLimit diskFull(64);
        EXPECT_FALSE(station.SaveStationXml(target, &messages));
    }
    EXPECT_EQ(ReadFile(target), oldStation);
    EXPECT_EQ(ReadFile(folder.File("12001.AM")), oldAm);
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_NE(messages.texts[0].find("File too large"), std::string::npos) << messages.texts[0];
    // No temporary file is left behind.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder.Path()))
        ++files;
    // Only the old station file and the old AM file remain.
    EXPECT_EQ(files, 2);
    // The series that failed to be written is still unsaved.
    EXPECT_TRUE(station.GetAnnualMaxima()->IsModified());

    // A folder that does not exist.
    EXPECT_FALSE(station.SaveStationXml(folder.File("missing/12001.xml"), &messages));
}

TEST(StationFilesTest, UnusableSeriesEntriesCountNothingAndAreReported)
{
    // The three good lines give water years 1990 to 1992, mean 20. Each case appends one more
    // line, so refused entries number 4 minus those counted. With the extra-field case, all four
    // are used, and the mean is (10+20+30+40)/4 = 25. The 1991-03-01 line falls in water year
    // 1990, which already holds 10, so it is refused.
    const std::string kGood = "[AM VALUES]\n1990-11-01 09:00:00, 10\n1991-11-01 09:00:00, 20\n"
                              "1992-11-01 09:00:00, 30\n";
    struct Case
    {
        const char* line;
        int counted;
        float mean;
        std::vector<std::string> quoted;  // texts the warning must hold; empty: no warning
    } cases[] = {
        {"1993-02-30 09:00:00, 900", 3, 20.0f, {"1993-02-30 09:00:00, 900", "1 entry could not be read"}},
        {"1993-11-15 09:00:00, n/a", 3, 20.0f, {"1993-11-15 09:00:00, n/a"}},
        {"1993-11-15 09:00:00, 12abc", 3, 20.0f, {"1993-11-15 09:00:00, 12abc"}},
        {"1993-11-15 09:00:00, 40, B", 4, 25.0f, {}},  // a field after the flow is ignored
        // A second value in water year 1990: the first (10) stays.
        {"1991-03-01 09:00:00, 50", 3, 20.0f, {"water year 1990 keeps 10.000", "1991-03-01 09:00:00, 50"}},
    };
    for (const Case& c : cases)
    {
        ScratchFolder folder;
        const std::string path = folder.File("12001.xml");
        WriteStationFile(path);
        WriteFile(folder.File("12001.AM"), kGood + c.line + "\n[END]\n");
        CStation station;
        ASSERT_TRUE(station.LoadDescriptorXmlFile(path)) << c.line;
        CAnnualMaxima& am = *station.GetAnnualMaxima();
        EXPECT_EQ(am.GetValueCount(CBaseRecord::kCountUsed, 0, 0), c.counted) << c.line;
        // Refused lines add no placeholder entries to the value list.
        EXPECT_EQ(am.GetValues().GetCount(), c.counted) << c.line << ": no missing-year entries";
        EXPECT_FLOAT_EQ(am.GetMean(0), c.mean) << c.line;
        // A refused line in 1993 must not extend the record's last date.
        EXPECT_LT(am.GetLastDate(1).GetYear(), 1994) << c.line;
        EXPECT_EQ(am.GetRefusedValues().GetCount(), 4 - c.counted) << c.line;
        if (c.quoted.empty())
        {
            EXPECT_TRUE(station.GetLoadWarnings().empty()) << c.line;
            continue;
        }
        // Every refused line is reported in a single warning, which names the station and the AM
        // file and quotes the line.
        ASSERT_EQ(station.GetLoadWarnings().size(), 1u) << c.line;
        const std::string warning = station.GetLoadWarnings().front();
        EXPECT_NE(warning.find("Station 12001"), std::string::npos) << warning;
        EXPECT_NE(warning.find(folder.File("12001.AM")), std::string::npos) << warning;
        for (const std::string& text : c.quoted)
            EXPECT_NE(warning.find(text), std::string::npos) << warning;
        // A valid station all the same.
        CExtString message;
        // Refused entries leave the station valid.
        EXPECT_TRUE(station.Validate(message)) << message;
    }
}

TEST(StationFilesTest, TheLoadNoteCutsEachEntryItQuotes)
{
    // An entry of 100 KB, and one of 150 two-byte characters: each is quoted
    // by its first 100 characters and an ellipsis.
    const std::string kGood = "[AM VALUES]\n1990-11-01 09:00:00, 10\n";
    // The head is 21 characters, so the quote keeps 79 more. For the accented line, that is 79
    // two-byte characters, or 158 bytes: the cut counts characters, not bytes.
    const std::string head = "1993-11-15 09:00:00, ";
    std::string accented;
    for (int i = 0; i < 150; ++i)
        accented += "\xC3\xA9";
    struct Case
    {
        std::string line;
        std::string quoted;  // the first 100 characters
    } cases[] = {
        {head + std::string(100000, 'x'), head + std::string(100 - head.size(), 'x')},
        {head + accented, head + accented.substr(0, 2 * (100 - head.size()))},
    };
    for (const Case& c : cases)
    {
        ScratchFolder folder;
        const std::string path = folder.File("12001.xml");
        WriteStationFile(path);
        WriteFile(folder.File("12001.AM"), kGood + c.line + "\n[END]\n");
        CStation station;
        ASSERT_TRUE(station.LoadDescriptorXmlFile(path));
        ASSERT_EQ(station.GetLoadWarnings().size(), 1u);
        const std::string warning = station.GetLoadWarnings().front();
        EXPECT_NE(warning.find(c.quoted + "\u2026, kept but not used in any figure."), std::string::npos) << warning;
        // The warning stays short even for a 100 KB line, so the line is never copied into it
        // whole.
        EXPECT_LT(warning.size(), 400u + folder.File("12001.AM").size());
        // The entry itself is kept whole.
        ASSERT_EQ(station.GetAnnualMaxima()->GetKeptEntries().size(), 1u);
        EXPECT_EQ(station.GetAnnualMaxima()->GetKeptEntries()[0].line, c.line);
    }
}

TEST(StationFilesTest, TheNoteOfRevivedValuesNamesThem)
{
    // Water years 1990 and 1991 each hold a second value, refused; deleting
    // a year's value brings its second into use.
    const std::string kAm = "[AM VALUES]\n1990-11-01 09:00:00, 10\n1991-11-01 09:00:00, 20\n"
                            "1992-11-01 09:00:00, 30\n1991-03-01 09:00:00, 50\n1992-03-01 09:00:00, 60\n[END]\n";
    struct Case
    {
        // Removing the higher row first keeps the lower row's index pointing at the same entry.
        std::vector<int> deleted;  // rows, last first
        std::string note;
    } cases[] = {
        {{0},
         "Station 12001, annual maxima: a value the station's record held unused is now used, as the saved project "
         "will read it: 50.000 of 01 Mar 1991 (water year 1990). It takes part in every figure; delete it if it is "
         "not wanted."},
        {{1, 0},
         "Station 12001, annual maxima: 2 values the station's record held unused are now used, as the saved project "
         "will read them: 50.000 of 01 Mar 1991 (water year 1990); 60.000 of 01 Mar 1992 (water year 1991). They take "
         "part in every figure; delete any that is not wanted."},
    };
    for (const Case& c : cases)
    {
        ScratchFolder folder;
        const std::string path = folder.File("12001.xml");
        WriteStationFile(path);
        WriteFile(folder.File("12001.AM"), kAm);
        CStation station;
        ASSERT_TRUE(station.LoadDescriptorXmlFile(path));
        {
            // Deletions made while the hold lives bring refused values into use. The note
            // describing them is then fetched with TakeRevivedValuesNote.
            const CBaseRecord::CRevivalHold hold(*station.GetAnnualMaxima());
            for (const int row : c.deleted)
                ASSERT_TRUE(station.GetAnnualMaxima()->RemoveValue(row));
        }
        EXPECT_EQ(station.TakeRevivedValuesNote(), c.note);
        // Taking the note clears it, so a second call returns an empty string.
        EXPECT_EQ(station.TakeRevivedValuesNote(), "");
    }
}

TEST(StationFilesTest, LoadFileTakesXmlFilesOnly)
{
    ScratchFolder folder;
    const std::string path = folder.File("27001.Xml");
    WriteStationFile(path);

    CStation station;
    // Spaces around the path are trimmed and the ".Xml" extension is accepted in any case. The
    // number 12001 comes from the file's content, not from the name 27001.
    EXPECT_TRUE(station.LoadFile("  " + path + " ", ""));
    EXPECT_EQ(station.GetFilePath(), path);
    EXPECT_EQ(station.GetNumber(), 12001u);

    // Another extension is not read at all (the file does not even exist).
    CStation other;
    // A path that is not an XML file is refused before any read: no file path is kept and no load
    // error is recorded. A blank path, or one with no extension, is refused the same way.
    EXPECT_FALSE(other.LoadFile(folder.File("27001.cd3"), ""));
    EXPECT_EQ(other.GetFilePath(), "");
    EXPECT_TRUE(other.GetLoadErrors().empty());
    EXPECT_FALSE(other.LoadFile("   ", ""));
    EXPECT_FALSE(other.LoadFile(folder.File("27001"), ""));
}

TEST(StationFilesTest, LoadFileMarksSupplementaryStations)
{
    ScratchFolder folder;
    fs::create_directories(folder.Path() / "extra" / "sub");
    fs::create_directories(folder.Path() / "extra2");
    const std::string inside = folder.File("extra/sub/1.xml");
    const std::string beside = folder.File("extra2/1.xml");
    WriteStationFile(inside);
    WriteStationFile(beside);
    const std::string extra = folder.File("extra");

    // Membership is decided by path components after normalising trailing slashes, "." and "..".
    // The sibling "extra2" shares the string prefix "extra" but is not inside it. An empty folder
    // leaves the preset 7 untouched.
    const struct
    {
        std::string path;
        std::string supplementary;
        int expected;
    } cases[] = {
        {inside, extra, 1},
        {inside, extra + "/", 1},
        {folder.File("extra/./sub/../sub/1.xml"), extra, 1},
        {beside, extra, 0},  // "extra2" is not "extra"
        {inside, "", 7},     // no supplementary folder in use: the flag stays
    };
    for (const auto& c : cases)
    {
        CStation station;
        station.SetSupplementary(7);
        EXPECT_TRUE(station.LoadFile(c.path, c.supplementary)) << c.path;
        EXPECT_EQ(station.IsSupplementary(), c.expected) << c.path << " in " << c.supplementary;
    }

    // Also when the load fails.
    CStation station;
    // The flag is set from the path even when LoadFile refuses the file.
    EXPECT_FALSE(station.LoadFile(folder.File("extra/none.cd3"), extra));
    EXPECT_EQ(station.IsSupplementary(), 1);
}

// What the readers make of a file that cannot be read, as text: a station
// file's load result and errors; a station file's load result, whether it
// has its AM file and its warnings; a coastline shapefile's result.
std::string StationFileOutcome(const std::string& path)
{
    // Formats as "loaded: errors", with the bool as true or false and the errors joined by "; ".
    CStation read;
    const bool loaded = read.LoadFile(path, "");
    return fmt::format("{}: {}", loaded, fmt::join(read.GetLoadErrors(), "; "));
}

// Formats as "loaded hasAm: warnings", so a station that loads without its AM file reads "true
// false: ...".
std::string SeriesFilesOutcome(const std::string& stationPath)
{
    CStation read;
    const bool loaded = read.LoadFile(stationPath, "");
    return fmt::format("{} {}: {}", loaded, read.HasAmFile(), fmt::join(read.GetLoadWarnings(), "; "));
}

// Only the shapefile reader's bool result is compared.
std::string CoastlineOutcome(const std::string& path)
{
    CCoastlineShapes shapes;
    return fmt::format("{}", ReadCoastlineShapefile(path, shapes));
}

TEST(StationFilesTest, ANamedPipeInPlaceOfAFileIsRefusedAtOnceAndSaid)
{
    ScratchFolder folder;
    // A station file whose AM file is a named pipe, and a named pipe in place
    // of a station file, of a shapefile and of an XML file.
    const std::string station = folder.File("12001.xml");
    WriteStationFile(station);
    const std::string pipeAm = folder.File("12001.AM");
    const std::string pipeStation = folder.File("27001.xml");
    const std::string pipeShapefile = folder.File("coast.shp");
    // Each FIFO has no writer, so an ordinary open for reading would wait for one. Each reader
    // must instead see that the path is not a regular file and return at once.
    ASSERT_EQ(::mkfifo(pipeAm.c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(pipeStation.c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(pipeShapefile.c_str(), 0600), 0);
    const std::string why = "it is a named pipe, not a regular file";
    struct Case
    {
        const char* name;
        std::string pipe;
        std::function<std::string()> read;
        std::string expected;
    };
    const Case cases[] = {
        {"station file", pipeStation, [&] { return StationFileOutcome(pipeStation); }, "false: " + why},
        {"AM file beside a station file", pipeAm, [&] { return SeriesFilesOutcome(station); },
         "true false: Station 12001, file " + pipeAm + ": " + why + "; it was not read."},
        {"XML file", pipeStation,
         [&] {
             pugi::xml_document document;
             std::string problem;
             const pugi::xml_parse_result parsed =
                 LoadXmlFileAsXmlText(document, pipeStation, FileSizeLimits::kStation, pugi::parse_default,
                                      pugi::encoding_auto, &problem);
             // pugixml's own description of the parse result is followed by the loader's reason.
             return fmt::format("{}: {}", parsed.description(), problem);
         },
         "Error reading from file/stream: " + why},
        {"coastline shapefile", pipeShapefile, [&] { return CoastlineOutcome(pipeShapefile); }, "false"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string answer;
        // The read must finish promptly rather than hang on the pipe.
        EXPECT_TRUE(tarnel_test::ReturnsPromptly(c.pipe, [&] { answer = c.read(); }));
        EXPECT_EQ(answer, c.expected);
    }
    // The message of a station file that does not load says why.
    EXPECT_EQ(CStation::DescribeLoadFailure(pipeStation),
              "The file " + pipeStation + " cannot be loaded: " + why + ".");
    EXPECT_EQ(CStation::DescribeLoadFailure(folder.File("missing.xml")),
              "The file " + folder.File("missing.xml") + " cannot be loaded.");
}

TEST(StationFilesTest, AFileFarTooLargeIsRefusedAtOnceAndSaid)
{
    ScratchFolder folder;
    // Sparse files of 2 GB, taking no room on the disk: a station file, the
    // AM file beside another station file, and a coastline shapefile.
    const std::string station = folder.File("12001.xml");
    WriteStationFile(station);
    const std::string hugeAm = folder.File("12001.AM");
    const std::string hugeStation = folder.File("27001.xml");
    const std::string hugeShapefile = folder.File("coast.shp");
    // 2 << 30 is 2147483648 bytes, the figure the expected messages quote. The files are sparse,
    // so they take no disk space.
    constexpr std::uint64_t kTwoGigabytes = std::uint64_t{2} << 30;
    for (const std::string& huge : {hugeAm, hugeStation, hugeShapefile})
        ASSERT_TRUE(tarnel_test::WriteSparseFile(huge, kTwoGigabytes)) << huge;
    const auto why = [](const char* kind) {
        return fmt::format("it is 2 GB (2147483648 bytes), larger than {} can be (at most 64 MB)", kind);
    };
    struct Case
    {
        const char* name;
        std::function<std::string()> read;
        std::string expected;
    };
    // Each file is refused by its size before it is read. The station still loads without its AM
    // file, and the coastline reader returns false.
    const Case cases[] = {
        {"station file", [&] { return StationFileOutcome(hugeStation); }, "false: " + why("a station file")},
        {"AM file beside a station file", [&] { return SeriesFilesOutcome(station); },
         "true false: Station 12001, file " + hugeAm + ": " + why("a series file") + "; it was not read."},
        {"coastline shapefile", [&] { return CoastlineOutcome(hugeShapefile); }, "false"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.read(), c.expected);
    }
    EXPECT_EQ(CStation::DescribeLoadFailure(hugeStation),
              "The file " + hugeStation + " cannot be loaded: " + why("a station file") + ".");
}

}  // namespace
