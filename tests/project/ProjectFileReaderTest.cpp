// Reading project files: the problem bits and load messages, the version
// notes, the values and an unreadable file.

#include "ProjectFileTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <filesystem>
#include <functional>
#include <map>

#include <fmt/ranges.h>

#include <sys/stat.h>

#include "pooling/PoolingGroup.h"
#include "project/MD5.h"
#include "project/SettingsStore.h"
#include "stations/IMessageService.h"
#include "stations/Station.h"
#include "filekinds/FileKinds.h"

namespace
{
using tarnel_test::kSyntheticDatasetName;
using Icon = CIMessageService::Icon;

// Builds on tarnel_test::ProjectFileTest; its one addition, Read, fixes the file name and the 2008
// attributes so that a test states only the body of the project.
class ProjectFileReaderTest : public tarnel_test::ProjectFileTest
{
protected:
    // Reads a file of the usual 2008 attributes and the given body.
    int Read(CDocTarnelQOV& document, std::string_view body)
    {
        // Each call writes p.txml again in the fixture's folder, so successive Reads in a loop
        // replace one file; the result is LoadProjectXml's bit mask, which the tests below expect
        // to be 0 for a read with nothing refused or missing.
        return document.LoadProjectXml(WriteProject("p.txml", Attributes2008(), body));
    }
};

// Each case is a problem in the Project element's attributes that stops the read; the test checks
// the exact bit, the single load message with the path filled in, that the path and title stay as
// they were, and that settings after the stop are not applied.
TEST_F(ProjectFileReaderTest, StoppingProblemsSetTheirBitAndMessage)
{
    struct Case
    {
        // Shown with each failure so the failing case can be told apart.
        const char* name;
        // The whole attribute text of the Project element, written as is.
        std::string attributes;
        // Compared for equality, so a case that sets an extra bit fails too.
        int bits;
        // Filled in with fmt::runtime below, because the text is chosen at run time and cannot be
        // checked as a compile-time format.
        const char* message;  // "{}" stands for the path; null for no message
    };
    // Names the dataset that the registry can find (see FindByName at the end), so a case fails
    // only through the attribute it is about.
    const std::string dataset = fmt::format("peakFlowsDataset=\"{}\"", kSyntheticDatasetName);
    // The 2010 case pairs an invalid method with an unknown dataset and expects only bit 0x1,
    // which pins the method check before the dataset check; 4294967302 is 2^32 + 6, which would
    // read as version 6 if cut to 32 bits, so both long versions must give 0x100; a missing or
    // empty dataset sets 0x40 with no message.
    const Case cases[] = {
        // Nothing after the method is read: the unknown dataset gives no bit.
        {"method 2010", "version=\"6\" tarnelMethod=\"2010\" peakFlowsDataset=\"Nowhere\"", 0x1,
         "The project {} has an invalid value for TARNEL method."},
        {"version 8", "version=\"8\" tarnelMethod=\"2025\" " + dataset, 0x100,
         "The project {} was created with a newer version of TARNEL, you need to upgrade your TARNEL installation "
         "in order to open it."},
        // A version too large for 32 bits is newer, not older.
        {"version 2^32 + 6", "version=\"4294967302\" tarnelMethod=\"2008\" " + dataset, 0x100,
         "The project {} was created with a newer version of TARNEL, you need to upgrade your TARNEL installation "
         "in order to open it."},
        {"version of twenty digits", "version=\"99999999999999999999\" tarnelMethod=\"2008\" " + dataset, 0x100,
         "The project {} was created with a newer version of TARNEL, you need to upgrade your TARNEL installation "
         "in order to open it."},
        {"dataset missing", "version=\"6\" tarnelMethod=\"2008\"", 0x40, nullptr},
        {"dataset empty", "version=\"6\" tarnelMethod=\"2008\" peakFlowsDataset=\"\"", 0x40, nullptr},
        {"dataset unknown", "version=\"6\" tarnelMethod=\"2008\" peakFlowsDataset=\"NRFA 99\"", 0x80,
         "This project was created with the Peak Flow Dataset 'NRFA 99'. You need to download that dataset and "
         "register it with TARNEL to open the project."},
    };
    for (const Case& c : cases)
    {
        CDocTarnelQOV& document = NewDocument();
        // Set before the read so that the title check can show a refused file leaves it unchanged.
        document.SetTitle("Untitled");
        // SettingsBody carries a Resampling of 999 (see VersionNotes), the marker that the last
        // check of the loop looks for.
        const std::string path = WriteProject("stop.txml", c.attributes, SettingsBody());
        EXPECT_EQ(document.LoadProjectXml(path), c.bits) << c.name;
        // A refused file never becomes the project path: no later save can
        // overwrite it.
        EXPECT_EQ(document.GetProjectPath(), "") << c.name;
        EXPECT_EQ(document.GetTitle(), "Untitled") << c.name;
        // A null message means no load error at all; otherwise exactly one, with the path put in
        // place of {}.
        if (c.message)
            EXPECT_EQ(document.GetLoadErrors(), std::vector<CExtString>{fmt::format(fmt::runtime(c.message), path)})
                << c.name;
        else
            EXPECT_TRUE(document.GetLoadErrors().empty()) << c.name;
        // The settings after the stop are not read.
        EXPECT_NE(document.GetResamplingCount(), 999) << c.name;
    }
    // None of them verified the dataset.
    EXPECT_FALSE(m_frame.GetPeakFlowsRegistry().FindByName(kSyntheticDatasetName)->IsVerified());
}

// A file without a tarnelMethod attribute is read as a 2008 project with the year locked, and,
// unlike the refused files above, its path and title are taken.
TEST_F(ProjectFileReaderTest, MethodYearIs2008AndLockedWithoutAttribute)
{
    CDocTarnelQOV& document = NewDocument();
    // A new document starts at 2025, so a 2008 afterwards can only come from the read.
    ASSERT_EQ(document.GetMethodYear(), 2025);  // a new project's year
    const std::string path = WriteProject(
        "p.txml", fmt::format("version=\"6\" peakFlowsDataset=\"{}\"", kSyntheticDatasetName), SettingsBody());
    EXPECT_EQ(document.LoadProjectXml(path), 0);
    EXPECT_EQ(document.GetMethodYear(), 2008);
    EXPECT_TRUE(document.IsMethodYearLocked());
    EXPECT_EQ(document.GetProjectPath(), path);
    // The title becomes the full path of the file, not just its name.
    EXPECT_EQ(document.GetTitle(), path);
}

// Overwriting one station file of the dataset breaks its recorded checksum; the read returns 0x200
// and the load errors are a heading followed by the dataset's own problem list.
TEST_F(ProjectFileReaderTest, DatasetFailingVerificationListsItsProblems)
{
    // A station file of the dataset no longer matches its checksum.
    tarnel_test::WriteBytes(std::filesystem::path(DatasetFolder()) / "1001.AM", "changed\n");
    CDocTarnelQOV& document = NewDocument();
    EXPECT_EQ(Read(document, SettingsBody()), 0x200);
    const std::vector<CExtString>& messages = document.GetLoadErrors();
    // At least the heading and one problem, so that the indexing below stays in range.
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(messages[0], "The Peak Flow dataset failed verification");
    const CExtStringArray problems = m_frame.GetPeakFlowsRegistry().FindByName(kSyntheticDatasetName)->GetProblems();
    // Everything after the heading equals the registry's problem list, in the same order.
    EXPECT_EQ(std::vector<CExtString>(messages.begin() + 1, messages.end()), problems);
    // The first problem names the damaged station file.
    EXPECT_NE(messages[1].find("1001.AM"), std::string::npos) << messages[1];
}

// The shell's recorded "begin wait 1" call is taken as the sign that the dataset's files were
// checked; the test shows the check happens on the first read only.
TEST_F(ProjectFileReaderTest, DatasetIsVerifiedOncePerRun)
{
    CDocTarnelQOV& first = NewDocument();
    EXPECT_EQ(Read(first, SettingsBody()), 0);
    // Exactly one wait for the first read.
    EXPECT_EQ(std::count(m_shell.calls.begin(), m_shell.calls.end(), "begin wait 1"), 1);
    EXPECT_TRUE(first.GetPeakFlowsDataset().IsVerified());

    // Its files are not read again: a change made since goes unnoticed, and
    // there is no notice.
    tarnel_test::WriteBytes(std::filesystem::path(DatasetFolder()) / "1001.AM", "changed\n");
    // Cleared so that only the second read's calls are searched.
    m_shell.calls.clear();
    CDocTarnelQOV& second = NewDocument();
    // The second read returns 0 although a station file changed, so the earlier verification is
    // reused.
    EXPECT_EQ(Read(second, SettingsBody()), 0);
    EXPECT_TRUE(m_shell.calls.end() == std::find(m_shell.calls.begin(), m_shell.calls.end(), "begin wait 1"));
}

// A damaged, empty, malformed or foreign file returns 0x4 with one message; parser failures append
// the parser's status text in brackets, and a file whose root is another element gets a shorter
// message.
TEST_F(ProjectFileReaderTest, UnreadableFileIsAProblemAndNotTheProjectPath)
{
    struct Case
    {
        const char* name;
        const char* bytes;
        const char* message;  // "{}" the path
    };
    // The empty case writes a file of zero bytes; the last case is well-formed XML whose root is
    // QOVDescriptors, not Project.
    const Case cases[] = {
        {"not XML", "<Project version=\"6\"><Options>",
         "The project {} could not be read: the file is damaged or is not a TARNEL project file (XML parser: "
         "Start-end tags mismatch)"},
        {"empty", "",
         "The project {} could not be read: the file is damaged or is not a TARNEL project file (XML parser: "
         "No document element found)"},
        // The first of the parser's statuses that tell of the text itself.
        {"unrecognized tag", "<Project version=\"6\"><1/></Project>",
         "The project {} could not be read: the file is damaged or is not a TARNEL project file (XML parser: "
         "Could not determine tag type)"},
        {"other root", "<?xml version=\"1.0\"?><QOVDescriptors/>", "The file {} is not a TARNEL project."},
    };
    for (const Case& c : cases)
    {
        CDocTarnelQOV& document = NewDocument();
        document.SetTitle("Untitled");
        // Every case reuses damaged.txml, overwritten with that case's bytes.
        const std::string path = File("damaged.txml");
        tarnel_test::WriteBytes(path, c.bytes);
        EXPECT_EQ(document.LoadProjectXml(path), 0x4) << c.name;
        EXPECT_EQ(document.GetLoadErrors(), std::vector<CExtString>{fmt::format(fmt::runtime(c.message), path)})
            << c.name;
        // A later save cannot overwrite the damaged file by default.
        EXPECT_EQ(document.GetProjectPath(), "") << c.name;
        EXPECT_EQ(document.GetTitle(), "Untitled") << c.name;
    }
    // A file that does not exist, opened through OpenProject, also returns 0x4; its message ends
    // with "File was not found" and has no parser text.
    CDocTarnelQOV& document = NewDocument();
    const std::string missing = File("missing.txml");
    EXPECT_EQ(document.OpenProject(missing), 0x4);
    EXPECT_EQ(document.GetLoadErrors(),
              std::vector<CExtString>{fmt::format("The project {} could not be read: File was not found", missing)});
}

// A path that names a file the program cannot open is no "file not found":
// the note says why.
TEST_F(ProjectFileReaderTest, APathThatCannotBeOpenedSaysWhy)
{
    // Two symbolic links that point at each other, so resolving either never reaches a file and
    // the system reports a loop.
    const std::string loop = File("loop.txml");
    // loop points at loop2.txml, which does not exist yet; the next line closes the loop.
    std::filesystem::create_symlink(File("loop2.txml"), loop);
    std::filesystem::create_symlink(loop, File("loop2.txml"));
    // A 300-character file name, longer than the 255 bytes common file systems allow for one name.
    const std::string tooLong = File(std::string(300, 'a') + ".txml");
    // Treats a regular file as a folder, so opening fails with ENOTDIR rather than ENOENT, yet the
    // expected message is the one for a file that does not exist.
    const std::string underAFile = File("plain.txt") + "/project.txml";
    // Created after the path is built; it only has to exist before the open.
    tarnel_test::WriteBytes(File("plain.txt"), "x");
    struct Case
    {
        std::string path;
        const char* why;
    };
    const Case cases[] = {
        {loop, "its path leads round a loop of symbolic links"},
        {tooLong, "its path, or a name in it, is longer than the system allows"},
        // A part of the path that is a file: there is no such file.
        {underAFile, "File was not found"},
    };
    for (const Case& c : cases)
    {
        CDocTarnelQOV& document = NewDocument();
        // Each of these opens returns the unreadable bit 0x4, whatever the reason in the message.
        EXPECT_EQ(document.OpenProject(c.path), 0x4);
        EXPECT_EQ(document.GetLoadErrors(),
                  std::vector<CExtString>{fmt::format("The project {} could not be read: {}", c.path, c.why)});
    }
}

// The version and tarnelVersion attributes choose a box with Ok only: an information box for
// format version 5, a warning for tarnelVersion 4.3.0012, none for 5.0 or for version 7 with 6.0;
// version 8 stops the read instead (see the first test).
TEST_F(ProjectFileReaderTest, VersionNotes)
{
    struct Case
    {
        const char* name;
        const char* versions;
        // The expected icon; None where no box is expected.
        Icon icon;
        const char* note;  // "{}" the path; null for no box
    };
    const Case cases[] = {
        {"version 5", "version=\"5\"", Icon::Information,
         "Please note that the project {} was created with an older version of TARNEL (5.0), if you make and save "
         "any changes to the project you will no longer be able to open it with the older version of TARNEL."},
        {"older 4.3 by its second number", "version=\"6\" tarnelVersion=\"4.3.0012\"", Icon::Warning,
         "The project {} was created with a newer version of TARNEL, you may open and use the project but "
         "subsequent saving may result in the loss of data only available in the new version of TARNEL."},
        {"same minor", "version=\"6\" tarnelVersion=\"5.0.0007\"", Icon::None, nullptr},
        {"newer major", "version=\"7\" tarnelVersion=\"6.0.0001\"", Icon::None, nullptr},
    };
    for (const Case& c : cases)
    {
        // Cleared for each case, since a box from the previous case would otherwise be counted.
        m_shell.messages.clear();
        CDocTarnelQOV& document = NewDocument();
        const std::string path = WriteProject(
            "p.txml", fmt::format("{} peakFlowsDataset=\"{}\"", c.versions, kSyntheticDatasetName), SettingsBody());
        // The read goes on as normal.
        EXPECT_EQ(document.LoadProjectXml(path), 0) << c.name;
        // The 999 marker of SettingsBody shows the settings after the header were still read.
        EXPECT_EQ(document.GetResamplingCount(), 999) << c.name;
        if (!c.note)
        {
            EXPECT_TRUE(m_shell.messages.empty()) << c.name;
            continue;
        }
        // Exactly one box, so the text and icon checks below look at the note and nothing else.
        ASSERT_EQ(m_shell.messages.size(), 1u) << c.name;
        EXPECT_EQ(m_shell.messages[0].text, fmt::format(fmt::runtime(c.note), path)) << c.name;
        EXPECT_EQ(m_shell.messages[0].icon, c.icon) << c.name;
        // Ok only: the note informs and asks nothing.
        EXPECT_EQ(m_shell.messages[0].buttons, CIMessageService::Buttons::Ok) << c.name;
        // The version note goes to a box, not to the load errors.
        EXPECT_TRUE(document.GetLoadErrors().empty()) << c.name;
    }
}

// Every setting passes through the document's setters: an accepted value is kept, a refused one
// leaves the default and adds a load error naming the setting and the text; a ReturnPeriod of
// 10.5, a GUM of x and the skewness are dropped.
TEST_F(ProjectFileReaderTest, SettingsAreReadThroughTheSettersChecks)
{
    CDocTarnelQOV& document = NewDocument();
    // Read before loading, so the -5 after it can only come from the file.
    const int seedBefore = document.GetRandomSeed();
    const int bits = Read(document,
                          "<SupplementaryStationPath active=\"true\">/data/extra</SupplementaryStationPath>\n"
                          "<ReturnPeriods><ReturnPeriod>2</ReturnPeriod><ReturnPeriod>10.5</ReturnPeriod>"
                          "<ReturnPeriod>100</ReturnPeriod></ReturnPeriods>\n"
                          "<Options><ConfidenceIntervals><Resampling>500</Resampling><Min>70</Min><Max>99</Max>"
                          "<Confidence>250</Confidence><SeedUseTime>false</SeedUseTime><Seed>-5</Seed>"
                          "<Display>7</Display></ConfidenceIntervals><POTDispersion>2.25</POTDispersion>"
                          "<UseQOVRejectedPORs>true</UseQOVRejectedPORs>"
                          "<EstimateQMEDFromPOT>true</EstimateQMEDFromPOT></Options>\n"
                          "<SiteOfInterest><Standardise>0</Standardise>"
                          "<Distributions><GLO>5</GLO><GUM>x</GUM><KAP>9</KAP></Distributions>"
                          "<ConfidenceIntervals><Fitting>2</Fitting><Technique>8</Technique>"
                          "<Skewness>3</Skewness></ConfidenceIntervals></SiteOfInterest>\n"
                          "<PoolingGroups><Standardise>0</Standardise><Distributions><GLO>0</GLO><GEV>1</GEV>"
                          "<GLNFY>1</GLNFY></Distributions></PoolingGroups>\n");
    // No station in the site of interest: nothing missing that counts.
    EXPECT_EQ(bits, 0);
    EXPECT_TRUE(document.UsesSupplementaryData());
    EXPECT_EQ(document.GetSupplementaryFolder(), "/data/extra");
    EXPECT_TRUE(document.IsSupplementaryRead());
    // 10.5 is not a whole number: it is left out, not rounded, and no error names it.
    EXPECT_EQ(document.GetReturnPeriodList(), (std::vector<int>{2, 100}));
    // The setters refuse 500, 250 and 7: the defaults stay, and each refused
    // value is named.
    EXPECT_EQ(document.GetResamplingCount(), CDocTarnelQOV::kDefaultResamplingCount);
    EXPECT_EQ(document.GetConfidenceLevel(), CDocTarnelQOV::kDefaultConfidenceLevel);
    EXPECT_EQ(document.GetCIDisplay(), CDocTarnelQOV::kDefaultCIDisplay);
    // Min 70 and Max 99 are both accepted.
    int minimum = 0, maximum = 0;
    document.GetCIRange(minimum, maximum);
    EXPECT_EQ(minimum, 70);
    EXPECT_EQ(maximum, 99);
    // SeedUseTime false reads as 0.
    EXPECT_EQ(document.GetSeedUseTime(), 0);
    // The seed is signed, as the writer writes it.
    EXPECT_NE(seedBefore, -5);
    EXPECT_EQ(document.GetRandomSeed(), -5);
    // The three refused values are named in the order of their elements in the file.
    EXPECT_EQ(document.GetLoadErrors(),
              (std::vector<CExtString>{
                  "The project setting Resampling has the value '500', which is not allowed; the default is used.",
                  "The project setting Confidence has the value '250', which is not allowed; the default is used.",
                  "The project setting Display has the value '7', which is not allowed; the default is used."}));
    EXPECT_DOUBLE_EQ(document.GetPotDispersion(), 2.25);
    EXPECT_EQ(document.GetUseRejectedPeriods(), 1);
    EXPECT_EQ(document.GetUsePotQmed(), 1);
    EXPECT_EQ(document.GetSiteStandardisation(), 0);
    // Index 0 holds the GLO value 5 and index 6 the KAP value 9; GUM's x is not checked here.
    EXPECT_EQ(document.GetSelectedFittingOption(0), 5);
    EXPECT_EQ(document.GetSelectedFittingOption(6), 9);
    // Fitting 2, technique 8; the changed fitting drops skewness 3.
    int fitting = 0, technique = 0, skewness = -1;
    // skewness starts at -1 so that the 0 read back shows it was written.
    document.GetSiteCISettings(fitting, technique, skewness);
    EXPECT_EQ(fitting, 2);
    EXPECT_EQ(technique, 8);
    EXPECT_EQ(skewness, 0);
    EXPECT_EQ(document.GetPooledStandardisation(), 0);
    EXPECT_TRUE(document.IsGroupDistributionSelected(2));
    // GLNFY is read in a 2008 project too.
    EXPECT_TRUE(document.IsGroupDistributionSelected(7));
    // The dataset comes from the attributes given by Attributes2008.
    EXPECT_EQ(document.GetPeakFlowsDataset().GetName(), kSyntheticDatasetName);
    // A fresh read leaves the document unmodified, though the setters ran and some values were
    // refused.
    EXPECT_FALSE(document.IsModifiedDeep());
}

// One confidence-interval element per case: a taken value comes back exactly with no error; a
// refused one keeps the default where listed and gives one error holding both the element's name
// and its text.
TEST_F(ProjectFileReaderTest, SettingsOutOfRangeKeepTheDefaultAndAreNamed)
{
    struct Case
    {
        const char* element;
        const char* text;
        // Whether the setter accepts the text.
        bool taken;
    } cases[] = {
        {"Resampling", "2000000000", false}, {"Resampling", "4999", true}, {"Resampling", "0", false},
        {"Confidence", "100", true},         {"Confidence", "0", false},   {"Min", "101", false},
        {"Max", "0", false},                 {"Max", "90", true},          {"Display", "2", true},
        {"Display", "3", false},             {"Seed", "4294967295", false}, {"Seed", "12345", true},
        // The seed is signed: what the writer writes of any int comes back.
        {"Seed", "-5", true},                {"Seed", "-2147483648", true}, {"Seed", " -9 ", true},
        {"Seed", "2147483648", false},       {"Seed", "-2147483649", false}, {"Seed", "+5", false},
        {"Seed", "--5", false},              {"Seed", "- 5", false},
    };
    for (const Case& c : cases)
    {
        CDocTarnelQOV& document = NewDocument();
        const std::string element = fmt::format("<{0}>{1}</{0}>", c.element, c.text);
        // ReturnPeriods, Options with ConfidenceIntervals and SiteOfInterest are all present, so
        // no missing-part error joins the load errors and the only error possible is the refused
        // value.
        Read(document, "<ReturnPeriods/><Options><ConfidenceIntervals>" + element +
                           "</ConfidenceIntervals></Options><SiteOfInterest/>\n");
        int minimum = 0, maximum = 0;
        document.GetCIRange(minimum, maximum);
        // long long, so that the int values and the texts parsed by std::stoll compare without
        // overflow.
        const std::map<std::string, long long> held = {
            {"Resampling", document.GetResamplingCount()}, {"Confidence", document.GetConfidenceLevel()},
            {"Min", minimum}, {"Max", maximum}, {"Display", document.GetCIDisplay()},
            {"Seed", document.GetRandomSeed()}};
        // Seed has no default listed: a refused seed is checked only through its error.
        const std::map<std::string, long long> defaults = {
            {"Resampling", 199}, {"Confidence", 95}, {"Min", 80}, {"Max", 95}, {"Display", 1}};
        if (c.taken)
        {
            // std::stoll skips leading spaces and stops at the first other character, so " -9 "
            // gives -9 and "-2147483648" gives INT_MIN.
            EXPECT_EQ(held.at(c.element), std::stoll(c.text)) << element;
            EXPECT_TRUE(document.GetLoadErrors().empty()) << element;
            continue;
        }
        // Only elements with a listed default check the value kept.
        if (defaults.count(c.element))
        {
            EXPECT_EQ(held.at(c.element), defaults.at(c.element)) << element;
        }
        // Exactly one error, so the refused value is reported once and alone.
        ASSERT_EQ(document.GetLoadErrors().size(), 1u) << element;
        const std::string message = document.GetLoadErrors().front();
        // Both the element's name and the raw text must appear in the message.
        EXPECT_NE(message.find(c.element), std::string::npos) << message;
        EXPECT_NE(message.find(c.text), std::string::npos) << message;
    }

    // The standardisation options of the site and of the groups: 0 to 3.
    for (const char* text : {"3", "4"})
    {
        // The same value is put in both the site's and the groups' Standardise.
        CDocTarnelQOV& document = NewDocument();
        Read(document, fmt::format("<ReturnPeriods/><Options><ConfidenceIntervals/></Options>\n"
                                   "<SiteOfInterest><Standardise>{0}</Standardise></SiteOfInterest>\n"
                                   "<PoolingGroups><Standardise>{0}</Standardise></PoolingGroups>\n",
                                   text));
        const bool taken = std::string(text) == "3";
        // 3 is kept; 4 is refused and both fall back to kByMedian.
        EXPECT_EQ(document.GetSiteStandardisation(), taken ? 3 : CDlgRegStandardize::kByMedian) << text;
        EXPECT_EQ(document.GetPooledStandardisation(), taken ? 3 : CDlgRegStandardize::kByMedian) << text;
        // A refused 4 gives two errors, one for each element.
        EXPECT_EQ(document.GetLoadErrors().size(), taken ? 0u : 2u) << text;
    }
}

// Whole numbers follow StringToUInt: spaces around the digits are allowed, while a sign, an
// exponent, an empty text or a decimal point leave the value as it was; a boolean is true only for
// the exact lowercase text "true".
TEST_F(ProjectFileReaderTest, WholeNumbersAndBooleansNeedExactText)
{
    struct Case
    {
        const char* text;
        int level;  // 95: the new project's level, left as it was
    };
    // 95 means the level was left as it was.
    const Case numbers[] = {{" 12 ", 12}, {"12", 12}, {"+12", 95}, {"1e3", 95}, {"", 95}, {"12.0", 95}};
    for (const Case& c : numbers)
    {
        CDocTarnelQOV& document = NewDocument();
        Read(document, fmt::format("<Options><ConfidenceIntervals><Confidence>{}</Confidence>"
                                   "</ConfidenceIntervals></Options>",
                                   c.text));
        EXPECT_EQ(document.GetConfidenceLevel(), c.level) << '"' << c.text << '"';
    }
    struct Flag
    {
        const char* text;
        int value;
    };
    const Flag flags[] = {{"true", 1}, {"True", 0}, {"TRUE", 0}, {" true", 0}, {"1", 0}, {"false", 0}};
    for (const Flag& f : flags)
    {
        CDocTarnelQOV& document = NewDocument();
        // Starts from the opposite value, so every expected value must come from the read: the
        // texts other than "true" start at 1 and end at 0, so they are read as false, not skipped.
        document.SetUseRejectedPeriods(1 - f.value);
        Read(document, fmt::format("<Options><UseQOVRejectedPORs>{}</UseQOVRejectedPORs></Options>", f.text));
        EXPECT_EQ(document.GetUseRejectedPeriods(), f.value) << '"' << f.text << '"';
    }
}

// A part missing is collected and the read goes on; the note names every
// part missing, so that the box of a project not opened says why.
TEST_F(ProjectFileReaderTest, MissingSettingsAreCollectedAndTheReadGoesOn)
{
    // A missing part sets its bit but the read goes on; one message lists every missing part,
    // joined with commas and "and".
    struct Case
    {
        const char* name;
        const char* body;
        int bits;
        const char* parts;  // what the note says the project has no ...
    };
    // The empty body lacks all three parts, so both 0x2 and 0x8 are set, 0xA in all.
    const Case cases[] = {
        {"nothing", "", 0x2 | 0x8,
         "return periods (element ReturnPeriods), no project options (element Options) and no site of interest "
         "(element SiteOfInterest)"},
        {"options without intervals",
         "<ReturnPeriods><ReturnPeriod>5</ReturnPeriod></ReturnPeriods><Options><POTDispersion>2.5</POTDispersion>"
         "<UseQOVRejectedPORs>true</UseQOVRejectedPORs><EstimateQMEDFromPOT>false</EstimateQMEDFromPOT></Options>"
         "<SiteOfInterest/>",
         0x2, "confidence-interval options (element Options/ConfidenceIntervals)"},
        {"no return periods", "<Options><ConfidenceIntervals/></Options><SiteOfInterest/>", 0x2,
         "return periods (element ReturnPeriods)"},
        {"no options", "<ReturnPeriods><ReturnPeriod>5</ReturnPeriod></ReturnPeriods><SiteOfInterest/>", 0x2,
         "project options (element Options)"},
        {"no site", "<ReturnPeriods/><Options><ConfidenceIntervals/></Options>", 0x8,
         "site of interest (element SiteOfInterest)"},
    };
    for (const Case& c : cases)
    {
        CDocTarnelQOV& document = NewDocument();
        const std::string path = WriteProject("p.txml", Attributes2008(), c.body);
        EXPECT_EQ(document.LoadProjectXml(path), c.bits) << c.name;
        EXPECT_EQ(document.GetLoadErrors(),
                  std::vector<CExtString>{fmt::format("The project {} is incomplete: it has no {}.", path, c.parts)})
            << c.name;
    }
    // Without ConfidenceIntervals the dispersion and both booleans are read.
    CDocTarnelQOV& document = NewDocument();
    // Set to 1 so that the false in the body visibly turns it to 0.
    document.SetUsePotQmed(1);
    // cases[1] is the body of options without ConfidenceIntervals.
    EXPECT_EQ(Read(document, cases[1].body), 0x2);
    EXPECT_DOUBLE_EQ(document.GetPotDispersion(), 2.5);
    EXPECT_EQ(document.GetUseRejectedPeriods(), 1);
    EXPECT_EQ(document.GetUsePotQmed(), 0);
    // The one ReturnPeriod of that body, 5.
    EXPECT_EQ(document.GetReturnPeriodList(), std::vector<int>{5});
}

// A Station element without descriptors returns 0x8 and one message, yet a station is still made
// as the site, keeping the modified flag and the checksum.
TEST_F(ProjectFileReaderTest, StationWithoutDescriptorsIsStillTheSite)
{
    CDocTarnelQOV& document = NewDocument();
    const std::string body = SettingsBody();
    // The Station element holds only the modified and checksum attributes.
    const std::string site = "<SiteOfInterest><Standardise>3</Standardise>"
                             "<Station modified=\"true\" checksum=\"17\" /></SiteOfInterest>\n";
    // Everything of SettingsBody from its SiteOfInterest on is dropped and the new element
    // appended in its place.
    const std::string withStation = body.substr(0, body.find("<SiteOfInterest>")) + site;
    EXPECT_EQ(Read(document, withStation), 0x8);
    EXPECT_EQ(document.GetLoadErrors(),
              std::vector<CExtString>{fmt::format("The project {} is incomplete: the station of its site of interest "
                                                  "(element SiteOfInterest/Station) could not be read.",
                                                  File("p.txml"))});
    ASSERT_NE(document.GetSiteOfInterest(), nullptr);
    EXPECT_EQ(document.GetStationCount(), 1);
    // The site is also the only station in the document's list.
    EXPECT_EQ(document.GetStationAt(0), document.GetSiteOfInterest());
    EXPECT_EQ(document.GetSiteOfInterest()->IsModified(), 1);
    // The checksum attribute is kept as written, 17.
    EXPECT_EQ(document.GetSiteOfInterest()->GetStoredChecksum(), 17u);
    // The tree hears of the station when the document lists itself there.
    EXPECT_EQ(std::find(m_shell.calls.begin(), m_shell.calls.end(), "tree add station"), m_shell.calls.end());
    document.ShowInProjectTree();
    EXPECT_NE(std::find(m_shell.calls.begin(), m_shell.calls.end(), "tree add station"), m_shell.calls.end());
}

// A site of interest written by CStation::WriteXml from the dataset's first station is read back
// with a result of 0, and neither the station nor the document is modified.
TEST_F(ProjectFileReaderTest, SiteStationIsReadAndNothingIsModified)
{
    // The site of interest as the station writer gives it, with the dataset's
    // first station.
    CStation source;
    ASSERT_TRUE(source.LoadFile(DatasetFolder() + "/1001.xml", ""));
    pugi::xml_document stationDocument;
    source.WriteXml(stationDocument);
    std::string stationText;
    // pugixml may hand the printed text over in several chunks; each is appended to the string.
    struct Writer : pugi::xml_writer
    {
        std::string* text;
        void write(const void* data, size_t size) override { text->append(static_cast<const char*>(data), size); }
    } writer;
    writer.text = &stationText;
    // modified="false" is added so that the reader takes the station as unedited.
    stationDocument.child("Station").append_attribute("modified").set_value("false");
    // Only the Station node is printed, indented with tabs.
    stationDocument.child("Station").print(writer, "\t", pugi::format_indent);
    const std::string body = SettingsBody();
    // The site element is put where SettingsBody's own SiteOfInterest stood.
    const std::string withStation = body.substr(0, body.find("<SiteOfInterest>")) +
                                    "<SiteOfInterest><Standardise>3</Standardise>" + stationText +
                                    "</SiteOfInterest>\n";

    CDocTarnelQOV& document = NewDocument();
    EXPECT_EQ(Read(document, withStation), 0);
    CStation* site = document.GetSiteOfInterest();
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(site->GetNumber(), 1001u);
    // Record length 20, the 20 years of the dataset.
    EXPECT_EQ(site->GetRecordLength(1), 20);  // the 20 years of the dataset
    EXPECT_EQ(site->IsModified(), 0);
    EXPECT_FALSE(document.IsModifiedDeep());
}

// Five groups use stations 1003 and 1004; after 1003 is damaged and 1004 gets an unreadable annual
// maximum, the load still returns 0, shows no box and keeps one note per station, not one per
// group.
TEST_F(ProjectFileReaderTest, ADatasetStationThatDoesNotLoadIsToldOnceForTheOpening)
{
    // Five groups of the site and dataset stations 1003 and 1004, which the
    // dataset lists as they are (not edited in the project).
    CDocTarnelQOV& saved = NewProject2008();
    CStation* site = saved.SetSiteOfInterest(DatasetFolder() + "/1001.xml");
    ASSERT_NE(site, nullptr);
    CStation* member = saved.AddStationFromFile(DatasetFolder() + "/1003.xml", false);
    ASSERT_NE(member, nullptr);
    CStation* other = saved.AddStationFromFile(DatasetFolder() + "/1004.xml", false);
    ASSERT_NE(other, nullptr);
    // Five groups, so a note repeated per group would show as five.
    constexpr int kGroups = 5;
    for (int i = 0; i < kGroups; ++i)
    {
        auto group = std::make_unique<CPoolingGroup>();
        group->SetName(CExtString(fmt::format("Group {}", i + 1)));
        group->SetSubjectStation(site);
        // The site is also a member of each group.
        group->AddStation(site);
        group->AddStation(member);
        group->AddStation(other);
        saved.AppendPoolingGroup(group);
    }
    const std::string path = File("five groups.txml");
    // Built with a fixed date, so the file's contents do not depend on the clock.
    tarnel_test::WriteBytes(path, saved.BuildProjectXml(CDateTime(2026, 3, 5, 14, 7, 9)));

    // The dataset was verified in this run; then the station file of 1003 was
    // damaged, and an annual maximum of 1004 that cannot be read was added.
    CPeakFlowsDataset* registered = m_frame.GetPeakFlowsRegistry().FindByName(kSyntheticDatasetName);
    ASSERT_NE(registered, nullptr);
    // Verified now, so the later damage goes unnoticed by verification (as in
    // DatasetIsVerifiedOncePerRun) and the reading goes on to load the stations.
    ASSERT_TRUE(registered->Verify());
    // Cut-off XML the station reader cannot parse.
    tarnel_test::WriteBytes(DatasetFolder() + "/1003.xml", "<QOVDescriptors><Damaged");
    const std::string am = DatasetFolder() + "/1004.AM";
    std::string amText = tarnel_test::ReadBytes(am);
    // The [END] after the [AM VALUES] heading, so the new line goes inside the values block.
    const std::size_t valuesEnd = amText.find("[END]", amText.find("[AM VALUES]"));
    ASSERT_NE(valuesEnd, std::string::npos);
    // A value of abc that cannot be read as a flow.
    amText.insert(valuesEnd, "2040-01-15 09:00:00Z, abc\n");
    tarnel_test::WriteBytes(am, amText);
    m_shell.messages.clear();

    CDocTarnelQOV& document = NewDocument();
    // The load still returns 0, with five groups read.
    EXPECT_EQ(document.LoadProjectXml(path), 0);
    EXPECT_EQ(document.GetPoolingGroupCount(), kGroups);
    // No box while reading; one note for each station, naming it once.
    EXPECT_TRUE(m_shell.messages.empty()) << m_shell.messages.front().text;
    // The order of the notes is not fixed; each station is named once though five groups hold it.
    EXPECT_THAT(document.GetLoadErrors(),
                ::testing::UnorderedElementsAre(
                    "Failed to load NRFA station number 1003 from Peak Flow Dataset.",
                    fmt::format("Station 1004, file {}: 1 entry could not be read: 2040-01-15 09:00:00Z, abc, kept "
                                "but not used in any figure.",
                                am)));

    // Once the project is open, loading the station again says so at once.
    EXPECT_EQ(document.LoadDatasetStation(1003), nullptr);
    // After the opening, a failed station load shows its box at once.
    ASSERT_EQ(m_shell.messages.size(), 1u);
    EXPECT_EQ(m_shell.messages[0].text, "Failed to load NRFA station number 1003 from Peak Flow Dataset.");
}

// A member whose Station element the reader refuses is dropped from its group and named in the
// load note; the same entry among the rejected stations is dropped without a note.
TEST_F(ProjectFileReaderTest, AMemberWhoseStationElementCannotBeReadIsNamedInTheLoadNote)
{
    // A group of the site and dataset station 1003, with one more entry whose
    // station element the station reader refuses: a supplementary member in
    // the short form of a dataset station, or an edited one without its
    // descriptors. Under the rejected stations such an entry is not told.
    struct Case
    {
        const char* name;
        const char* list;  // where the entry stands
        const char* entry;
        std::vector<CExtString> notes;
    };
    const Case cases[] = {
        {"short supplementary member", "Stations/Supplementary", "<Station number=\"95002\" modified=\"false\" />",
         {"Failed to load station 95002 into pooling group 'Sample group'."}},
        {"supplementary member without a number", "Stations/Supplementary", "<Station modified=\"false\" />",
         {"Failed to load station (none) into pooling group 'Sample group'."}},
        {"edited member without descriptors", "Stations/NRFA", "<Station number=\"1004\" modified=\"true\" />",
         {"Failed to load station 1004 into pooling group 'Sample group'."}},
        {"short supplementary rejected station", "RejectedStations/Supplementary",
         "<Station number=\"95002\" modified=\"false\" />", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Gives the case's entry only for its own list and an empty text for the others, so each
        // case puts the entry in exactly one list.
        const auto at = [&](std::string_view list) { return list == c.list ? c.entry : ""; };
        const std::string body =
            SettingsBody() +
            fmt::format("<PoolingGroups><PoolingGroup name=\"Sample group\">"
                        "<SiteOfInterest number=\"1001\" includeInGroup=\"false\" />"
                        "<ReturnPeriod>800</ReturnPeriod><URBEXTYear>2000</URBEXTYear>"
                        "<Stations><NRFA><Station number=\"1003\" modified=\"false\" />{}</NRFA>"
                        "<Supplementary>{}</Supplementary></Stations>"
                        "<RejectedStations><NRFA /><Supplementary>{}</Supplementary></RejectedStations>"
                        "</PoolingGroup></PoolingGroups>\n",
                        at("Stations/NRFA"), at("Stations/Supplementary"), at("RejectedStations/Supplementary"));
        m_shell.messages.clear();
        CDocTarnelQOV& document = NewDocument();
        EXPECT_EQ(Read(document, body), 0);
        ASSERT_EQ(document.GetPoolingGroupCount(), 1);
        const CPoolingGroup* group = document.GetPoolingGroupAt(0);
        // The refused entry is dropped, leaving 1003 as the one member and no rejected station.
        ASSERT_EQ(group->GetStationCount(), 1);
        EXPECT_EQ(group->GetMemberAt(0)->GetNumber(), 1003u);
        EXPECT_EQ(group->GetRejectedStationCount(), 0);
        // Told in the load note, once the project is open; no box while reading.
        EXPECT_EQ(document.GetLoadErrors(), c.notes);
        EXPECT_TRUE(m_shell.messages.empty());
    }
}

TEST_F(ProjectFileReaderTest, DirectionControlsInTheFileDoNotTurnTheNotesAround)
{
    // Texts of the file that hold a right-to-left override (U+202E) or
    // another direction control, a line break other than the program's own
    // or a character of no width: in the notes and boxes of the reading each
    // shows as an escape where it stood, the program's own words around it
    // read in order and on their own lines, and a value that cannot be read
    // does not look whole.
    const std::string rlo = "\u202E";
    // A group whose name, QMED method and one supplementary entry are given; the rest matches the
    // group of the previous test.
    const auto groupOf = [&](std::string_view name, std::string_view method, std::string_view entry) {
        return fmt::format("<PoolingGroups><PoolingGroup name=\"{}\">"
                           "<SiteOfInterest number=\"1001\" includeInGroup=\"false\" />"
                           "<ReturnPeriod>800</ReturnPeriod><URBEXTYear>2000</URBEXTYear>"
                           "<QMED><EstimationMethod>{}</EstimationMethod></QMED>"
                           "<Stations><NRFA><Station number=\"1003\" modified=\"false\" /></NRFA>"
                           "<Supplementary>{}</Supplementary></Stations>"
                           "</PoolingGroup></PoolingGroups>\n",
                           name, method, entry);
    };
    // A right-to-left override inside the name and the method, and an isolate control inside the
    // member's number, which then cannot be read, so its note appears.
    const std::string group =
        groupOf("Mill " + rlo + "puorg", "5" + rlo + "x", "<Station number=\"9\u2067" "5002\" modified=\"false\" />");
    // Line and paragraph separators, a next-line character and a zero-width space; the name also
    // puts words that look like the program's own on their own line.
    const std::string brokenGroup = groupOf("Mill\u2028Pooled groups are fine.\u2029", "5\u0085x",
                                            "<Station number=\"9\u200B" "5002\" modified=\"false\" />");
    std::string settings = SettingsBody();
    // The first 999 of SettingsBody, the Resampling value, becomes 12 followed by a right-to-left
    // mark.
    settings.replace(settings.find("999"), 3, "12\u200F");
    std::string hiddenSettings = SettingsBody();
    // A byte-order mark and a word joiner around and within the digits, so that the value only
    // looks like 12.
    hiddenSettings.replace(hiddenSettings.find("999"), 3, "\uFEFF" "1\u2060" "2");
    struct Case
    {
        const char* name;
        std::string file;
        std::string attributes;
        std::string body;
        std::vector<CExtString> notes;  // "{}" stands for the path
        std::vector<std::string> boxes;
    };
    // In the expected texts each control appears as <U+XXXX> where it stood; the file-name case
    // puts the override in the path itself.
    const Case cases[] = {
        {"a group's name, a member's number and a QMED method", "p.txml", Attributes2008(), SettingsBody() + group,
         {"Failed to load station 9<U+2067>5002 into pooling group 'Mill <U+202E>puorg'."},
         {"Unknown QMED estimation method '5<U+202E>x' in pooling group 'Mill <U+202E>puorg'; the default method "
          "is used."}},
        {"a setting's value", "p.txml", Attributes2008(), settings,
         {"The project setting Resampling has the value '12<U+200F>', which is not allowed; the default is used."},
         {}},
        {"line breaks and characters of no width in a group", "p.txml", Attributes2008(),
         SettingsBody() + brokenGroup,
         {"Failed to load station 9<U+200B>5002 into pooling group 'Mill<U+2028>Pooled groups are fine.<U+2029>'."},
         {"Unknown QMED estimation method '5<U+0085>x' in pooling group 'Mill<U+2028>Pooled groups are "
          "fine.<U+2029>'; the default method is used."}},
        {"characters of no width in a setting's value", "p.txml", Attributes2008(), hiddenSettings,
         {"The project setting Resampling has the value '<U+FEFF>1<U+2060>2', which is not allowed; the default "
          "is used."},
         {}},
        {"a dataset's name", "p.txml", "version=\"6\" tarnelMethod=\"2008\" peakFlowsDataset=\"NRFA " + rlo + "99\"",
         SettingsBody(),
         {"This project was created with the Peak Flow Dataset 'NRFA <U+202E>99'. You need to download that "
          "dataset and register it with TARNEL to open the project."},
         {}},
        {"the file's name", "p" + rlo + "lmxt.txml", "version=\"8\" tarnelMethod=\"2025\"", SettingsBody(),
         {"The project {} was created with a newer version of TARNEL, you need to upgrade your TARNEL "
          "installation in order to open it."},
         {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_shell.messages.clear();
        CDocTarnelQOV& document = NewDocument();
        const std::string path = WriteProject(c.file, c.attributes, c.body);
        // The bits are not checked here; only the texts of notes and boxes are.
        document.LoadProjectXml(path);
        std::string shownPath = path;
        // Only the last override is replaced, the one in the file name of the last case.
        if (const std::size_t at = shownPath.rfind(rlo); at != std::string::npos)
            shownPath.replace(at, rlo.size(), "<U+202E>");
        std::vector<CExtString> notes;
        for (const CExtString& note : c.notes)
            notes.push_back(fmt::format(fmt::runtime(note), shownPath));
        EXPECT_EQ(document.GetLoadErrors(), notes);
        std::vector<std::string> boxes;
        for (const tarnel_test::CScriptedShell::Message& message : m_shell.messages)
            boxes.push_back(message.text);
        EXPECT_EQ(boxes, c.boxes);
    }
}

namespace
{

// What the readers make of a file that cannot be read, as text: a project's
// load bits and messages; a dataset's verification and problems; a
// dataset's manifest read and problems; a settings file's value, whether a
// write went through and the keys then in the file.
std::string ProjectOutcome(const std::string& path)
{
    // A plain document rather than NewDocument; the result reads "bits: messages", the messages
    // joined with "; ".
    CDocTarnelQOV document;
    const int bits = document.LoadProjectXml(path);
    return fmt::format("{}: {}", bits, fmt::join(document.GetLoadErrors(), "; "));
}

// Taken by value, so Verify runs on a copy of the dataset passed in.
std::string VerifyOutcome(CPeakFlowsDataset dataset)
{
    dataset.Verify();
    return fmt::format("{}: {}", dataset.IsVerified(), fmt::join(dataset.GetProblems(), "; "));
}

// A new dataset pointed at the folder; the result is whether its manifest was read, and its
// problems.
std::string ManifestOutcome(const std::string& folder)
{
    CPeakFlowsDataset dataset;
    dataset.SetFolder(CExtString(folder));
    const bool read = dataset.ReadManifest();
    return fmt::format("{}: {}", read, fmt::join(dataset.GetProblems(), "; "));
}

// Tries to write one key, then reads it back with "default" in case it is absent and counts the
// keys of the section in the file; "default false 0" means the write was refused and the file
// holds no such key.
std::string SettingsOutcome(const std::string& path)
{
    CSettingsStore store(path);
    const bool written = store.WriteString("Options", "Key", "1");
    return fmt::format("{} {} {}", store.ReadString("Options", "Key", "default"), written,
                       ReadIniSection(path, "Options").size());
}

}  // namespace

// Opening a named pipe for reading waits until some process opens it for writing, so each reader
// must refuse the pipe from what it is rather than open it; ReturnsPromptly checks that each read
// comes back.
TEST_F(ProjectFileReaderTest, ANamedPipeInPlaceOfAFileIsRefusedAtOnceAndSaid)
{
    // Named pipes no one writes to in place of a project file, a station file
    // of the dataset, a dataset's manifest and a settings file.
    const std::string project = File("pipe.txml");
    const std::string stationFile = DatasetFolder() + "/1003.xml";
    const std::string otherDataset = File("other");
    std::filesystem::create_directories(otherDataset);
    const std::string manifest = otherDataset + "/manifest.xml";
    const std::string settings = File("settings.ini");
    // mkfifo fails on a path that exists, so the real station file is removed first.
    std::filesystem::remove(stationFile);
    for (const std::string& pipe : {project, stationFile, manifest, settings})
        ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0) << pipe;
    const std::string why = "it is a named pipe, not a regular file";
    struct Case
    {
        const char* name;
        std::string pipe;
        std::function<std::string()> read;
        std::string expected;
    };
    // The digest case expects an empty digest and only the reason as the problem.
    const Case cases[] = {
        {"project file", project, [&] { return ProjectOutcome(project); },
         fmt::format("4: The project {} could not be read: {}", project, why)},
        {"dataset station file", stationFile, [&] { return VerifyOutcome(m_dataset); },
         fmt::format("false: File {} cannot be read: {}", stationFile, why)},
        {"station file digest", stationFile,
         [&] {
             std::string problem;
             // kDatasetFile sets the size limit; the reason is written through the problem
             // pointer.
             const std::string digest = ComputeFileMd5(stationFile, FileSizeLimits::kDatasetFile, &problem);
             return fmt::format("'{}' {}", digest, problem);
         },
         "'' " + why},
        {"manifest", manifest, [&] { return ManifestOutcome(otherDataset); },
         fmt::format("false: File {} cannot be read: {}", manifest, why)},
        {"settings file", settings, [&] { return SettingsOutcome(settings); },
         "default false 0"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string answer;
        // Runs the read with the pipe's path and reports whether it came back promptly; the answer
        // is compared after.
        EXPECT_TRUE(tarnel_test::ReturnsPromptly(c.pipe, [&] { answer = c.read(); }));
        EXPECT_EQ(answer, c.expected);
    }
    // The settings file is still the pipe it was: nothing was written over it.
    EXPECT_TRUE(std::filesystem::is_fifo(settings));
}

TEST_F(ProjectFileReaderTest, AFileFarTooLargeIsRefusedAtOnceAndSaid)
{
    // Sparse files of 2 GB (a disk image picked by mistake, taking no room
    // on the disk) in place of a project file, a station file of the
    // dataset, a dataset's manifest and a settings file: each is refused
    // from its size, before any of it is read, and said with its size.
    const std::string project = File("huge.txml");
    const std::string stationFile = DatasetFolder() + "/1003.xml";
    const std::string otherDataset = File("other");
    std::filesystem::create_directories(otherDataset);
    const std::string manifest = otherDataset + "/manifest.xml";
    const std::string settings = File("settings.ini");
    // 2 << 30 is 2147483648 bytes, the figure the messages show as "2 GB (2147483648 bytes)".
    constexpr std::uint64_t kTwoGigabytes = std::uint64_t{2} << 30;
    for (const std::string& huge : {project, stationFile, manifest, settings})
        ASSERT_TRUE(tarnel_test::WriteSparseFile(huge, kTwoGigabytes)) << huge;
    // The shared reason, given the kind of file and its limit: 512 MB for a project, 64 MB for a
    // file of a dataset.
    const auto why = [](const char* kind, const char* largest) {
        return fmt::format("it is 2 GB (2147483648 bytes), larger than {} can be (at most {})", kind, largest);
    };
    struct Case
    {
        const char* name;
        std::function<std::string()> read;
        std::string expected;
    };
    // The settings file is refused with no message: its outcome shows only the default value, a
    // failed write and no keys.
    const Case cases[] = {
        {"project file", [&] { return ProjectOutcome(project); },
         fmt::format("4: The project {} could not be read: {}", project, why("a project file", "512 MB"))},
        {"dataset station file", [&] { return VerifyOutcome(m_dataset); },
         fmt::format("false: File {} cannot be read: {}", stationFile,
                     why("a file of a peak-flow dataset", "64 MB"))},
        {"manifest", [&] { return ManifestOutcome(otherDataset); },
         fmt::format("false: File {} cannot be read: {}", manifest, why("a file of a peak-flow dataset", "64 MB"))},
        {"settings file", [&] { return SettingsOutcome(settings); },
         "default false 0"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.read(), c.expected);
    }
    // Nothing was written over the settings file.
    EXPECT_EQ(std::filesystem::file_size(settings), kTwoGigabytes);
}

TEST_F(ProjectFileReaderTest, TooLittleMemoryToReadAProjectIsSaidAndDoesNotEndTheProgram)
{
    // Skipped under sanitizers, since a sanitizer's shadow memory cannot fit under an
    // address-space limit.
    if (tarnel_test::kSanitizedBuild)
        GTEST_SKIP() << "a sanitizer's shadow memory does not fit under an address-space limit";
    // A project file of 400 MB (sparse, within a project file's limit) on a
    // machine with 256 MB to spare: the file cannot be taken into memory,
    // the reading stops and says why.
    const std::string project = File("large.txml");
    // 400 << 20 is 419430400 bytes, shown as "400 MB"; being under the 512 MB limit, it passes the
    // size check, so the failure must come from memory.
    ASSERT_TRUE(tarnel_test::WriteSparseFile(project, std::uint64_t{400} << 20));
    // Runs the read under a 256 MB limit and returns its text, so the program must survive the
    // failed allocation and report it.
    const std::string answer = tarnel_test::RunWithLittleMemory(std::uint64_t{256} << 20, [&] {
        CDocTarnelQOV document;
        const int bits = document.LoadProjectXml(project);
        return fmt::format("{}: {}", bits, fmt::join(document.GetLoadErrors(), "; "));
    });
    EXPECT_EQ(answer,
              fmt::format("4: The project {} could not be read: there was not enough memory to read it (400 MB)",
                          project));
}

TEST_F(ProjectFileReaderTest, ASocketPickedAsTheProjectIsSaidToBeOne)
{
    const std::string project = File("socket.txml");
    // Binds a socket at the path, so a socket file is there while the object lives.
    const tarnel_test::BoundSocket socket(project);
    ASSERT_TRUE(socket.IsBound());
    CDocTarnelQOV document;
    // The result is compared with the named constant kLoadUnreadable, not a literal bit.
    EXPECT_EQ(document.LoadProjectXml(project), CDocTarnelQOV::kLoadUnreadable);
    EXPECT_THAT(document.GetLoadErrors(),
                testing::ElementsAre(fmt::format("The project {} could not be read: it is a socket, not a regular file",
                                                 project)));
}

} // namespace
