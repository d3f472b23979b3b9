/*
 * Exercises CPeakFlowsDataset end to end: SetFolder names the folder, ReadManifest parses
 * manifest.xml in it into a manifest of station entries keyed by number, and Verify then checks
 * each recorded file against its listed MD5 digest. Problems from both steps collect in one list,
 * read by GetProblems and summarised by FormatLoadErrors; ReadManifest adds to that list, while
 * Verify empties it before checking. Most tests build a manifest in a temporary folder from
 * kHeader and FileElement strings, and a few read the fixture folder in the source tree. The
 * verified flag is false after reading, true after a passing Verify and false again after a
 * failing one.
 */
#include "project/PeakFlowsDataset.h"

#include "project/MD5.h"
#include "project/TestFolders.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

using tarnel_test::TempFolder;
using tarnel_test::WriteBytes;

namespace fs = std::filesystem;

namespace
{

// Built from the source directory macro, so the fixture is found whatever the tests' working
// directory is; it holds stations 3002, 27001 and 54008 plus one nested inside a group element.
const std::string kFixture = std::string(TARNEL_SOURCE_DIR) + "/tests/data/peakflows-small";

// MD5 digest of the text "abc" (RFC 1321, appendix A.5).
constexpr const char* kAbcDigest = "900150983cd24fb0d6963f7d28e17f72";

// An opening root tag with all four attributes that ReadManifest requires. Its version 13.0.4 is
// the one IsVersionMismatch compares against, so datasets built on it report no mismatch. Callers
// append station elements and the closing tag.
const char* const kHeader = R"(<manifest name="Test" version="13.0.4" released="2024-09-30" url="https://example.org">)";

// A dataset on `folder` whose manifest holds the given station elements.
CPeakFlowsDataset DatasetWithStations(const fs::path& folder, const std::string& stations)
{
    // Writes the manifest, points a fresh dataset at the folder and reads it. EXPECT is used
    // rather than ASSERT because gtest's fatal assertions need a function returning void, so a
    // failed read is reported and the dataset is still returned.
    WriteBytes(folder / "manifest.xml", std::string(kHeader) + stations + "</manifest>");
    CPeakFlowsDataset dataset;
    dataset.SetFolder(folder.string());
    EXPECT_TRUE(dataset.ReadManifest());
    return dataset;
}

// Name and checksum go in unescaped, so callers pass only text that is already valid inside an XML
// element and attribute.
std::string FileElement(const std::string& name, const std::string& checksum)
{
    return "<file checksum=\"" + checksum + "\">" + name + "</file>";
}

TEST(PeakFlowsDataset, ReadsTheFixtureManifest)
{
    CPeakFlowsDataset dataset;
    dataset.SetFolder(kFixture);
    ASSERT_TRUE(dataset.ReadManifest());

    EXPECT_EQ(dataset.GetName(), "Test Peak Flows");
    EXPECT_EQ(dataset.GetVersionText(), "13.0.4");
    EXPECT_EQ(dataset.GetReleaseDate(), "2024-09-30");
    EXPECT_EQ(dataset.GetManifest().GetUrl(), "https://example.org/peak-flows?release=13&format=xml");
    EXPECT_EQ(dataset.GetManifest().GetVersion(), VersionNumber(13, 0, 4, 0));
    EXPECT_FALSE(dataset.IsVersionMismatch());
    EXPECT_TRUE(dataset.GetProblems().empty());
    // IsDefault stays false for a dataset read on its own; in the registry tests the flag is set
    // through the registry's SetDefault and EnsureDefault.
    EXPECT_FALSE(dataset.IsDefault());
    EXPECT_FALSE(dataset.IsVerified());

    // Stations in ascending number; the one inside <group> is not a direct
    // child of the root and is not read.
    std::vector<std::uint32_t> numbers;
    // GetEntries yields stations in ascending number whatever their order in the file, which lets
    // the collected numbers be compared as one vector.
    for (const auto& [number, entry] : dataset.GetManifest().GetEntries())
        numbers.push_back(number);
    EXPECT_EQ(numbers, (std::vector<std::uint32_t>{3002, 27001, 54008}));

    CPeakFlowsManifest& manifest = dataset.GetManifest();
    const CPeakFlowsManifestEntry station = manifest.GetEntry(27001);
    ASSERT_EQ(station.GetFiles().size(), 3u);
    EXPECT_EQ(station.GetFile(kPeakFlowsFileXml).GetFileName(), "27001.xml");
    EXPECT_EQ(station.GetFile(kPeakFlowsFileAm).GetFileName(), "suitable/27001.am");  // written with "\"
    EXPECT_EQ(station.GetFile(kPeakFlowsFilePt).GetFileName(), "suitable/27001.pt");
    EXPECT_EQ(station.GetFile(kPeakFlowsFileAm).GetChecksum(), "700fdb4786c34599c42733111c9f2c82");
    EXPECT_EQ(station.GetFile(kPeakFlowsFilePt).GetKind(), kPeakFlowsFilePt);

    // The .csv file is not recorded; a station without recognised files is.
    EXPECT_EQ(manifest.GetEntry(3002).GetFiles().size(), 2u);
    ASSERT_TRUE(manifest.HasStation(54008));
    EXPECT_TRUE(manifest.GetEntry(54008).GetFiles().empty());
    EXPECT_FALSE(manifest.HasStation(99999));
    EXPECT_FALSE(manifest.GetEntry(99999).HasFile(kPeakFlowsFileXml));  // adds an empty entry
    // GetEntry on an absent number inserts an empty entry, so HasStation is true afterwards; this
    // is why the manifest is taken by non-const reference above.
    EXPECT_TRUE(manifest.HasStation(99999));
}

TEST(PeakFlowsDataset, VerifiesTheFixtureAgainstItsChecksums)
{
    // The checksums in the fixture were written with coreutils md5sum; the
    // manifest lists 3002.XML for the file 3002.xml.
    CPeakFlowsDataset dataset;
    dataset.SetFolder(kFixture);
    ASSERT_TRUE(dataset.ReadManifest());
    // FormatLoadErrors is streamed only when the expectation fails, putting the listed problems
    // into the test output.
    EXPECT_TRUE(dataset.Verify()) << dataset.FormatLoadErrors();
    EXPECT_TRUE(dataset.IsVerified());
    EXPECT_TRUE(dataset.GetProblems().empty());

    // The flag travels with copies.
    const CPeakFlowsDataset copy = dataset;
    EXPECT_TRUE(copy.IsVerified());
}

// One row of the parametrised failure table: case name, manifest text, the single problem
// expected, and the dataset name expected after the failure.
struct ManifestFailure
{
    const char* name;
    const char* manifest;  // nullptr: no manifest file
    const char* problem;   // nullptr: the XML parser's own description
    // Empty when the read fails before or at the name attribute, and the parsed name when a later
    // attribute is the one that fails.
    const char* storedName;
};

class ManifestFailures : public testing::TestWithParam<ManifestFailure>
{
};

// Lets gtest print a failing parameter by its case name instead of dumping the struct's bytes.
void PrintTo(const ManifestFailure& c, std::ostream* out)
{
    *out << c.name;
}

// Each case must give false and exactly one problem, so a failing read stops at its first fault
// instead of listing every absent attribute.
TEST_P(ManifestFailures, OneMessageAndFalse)
{
    const ManifestFailure& c = GetParam();
    TempFolder folder;
    if (c.manifest)
        WriteBytes(folder.Path() / "manifest.xml", c.manifest);

    CPeakFlowsDataset dataset;
    dataset.SetFolder(folder.Path().string());
    EXPECT_FALSE(dataset.ReadManifest());

    std::string expected;
    if (c.problem)
        expected = c.problem;
    else
    {
        // The message is the XML library's own description of the fault.
        pugi::xml_document document;
        const pugi::xml_parse_result result = document.load_string(c.manifest);
        ASSERT_FALSE(result);
        expected = result.description();
    }
    // "@path" marks the not-found case, whose message holds the temporary folder's path and so can
    // only be built at run time.
    if (expected == "@path")
        expected = "Manifest file not found at '" + (folder.Path() / "manifest.xml").string() + "'";
    EXPECT_EQ(dataset.GetProblems(), CExtStringArray{expected});
    // Attributes read before the failing one stay.
    EXPECT_EQ(dataset.GetName(), c.storedName);
}

// Attributes are checked in the order name, version, release date, URL: no_name has every other
// attribute yet fails on the name, and empty_name_reported_first lacks all the rest but reports
// only the name.
const ManifestFailure kManifestFailures[] = {
    {"no_manifest", nullptr, "@path", ""},
    {"broken_xml", "<manifest name=\"A\" version=\"1\"><station></manifest>", nullptr, ""},
    {"empty_file", "", nullptr, ""},
    {"wrong_root", "<?xml version=\"1.0\"?><manifests name=\"A\"/>", "Invalid XML format for manifest file", ""},
    {"empty_name_reported_first", "<manifest name=\"\"/>", "Invalid manifest name", ""},
    {"no_name", "<manifest version=\"1\" released=\"2024\" url=\"u\"/>", "Invalid manifest name", ""},
    {"no_version", "<manifest name=\"A\" released=\"2024\" url=\"u\"/>", "Invalid manifest version", "A"},
    {"empty_version", "<manifest name=\"A\" version=\"\"/>", "Invalid manifest version", "A"},
    {"no_release_date", "<manifest name=\"A\" version=\"13\" url=\"u\"/>", "Invalid manifest release date", "A"},
    {"no_url", "<manifest name=\"A\" version=\"13\" released=\"2024\"/>", "Invalid manifest URL", "A"},
};

// The lambda turns each case's name into the test's suffix, so names must stay letters, digits and
// underscores as gtest requires.
INSTANTIATE_TEST_SUITE_P(PeakFlowsDataset, ManifestFailures, testing::ValuesIn(kManifestFailures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PeakFlowsDataset, FileKindsFollowTheExtension)
{
    struct Case
    {
        const char* text;
        std::optional<int> kind;  // nullopt: not recorded
        const char* stored;
    };
    // The kind comes from the extension of the last path component, compared without regard to
    // case. Surrounding whitespace, including CR and LF, is trimmed and backslashes become
    // slashes, while the stored name keeps its case. A name with no recognised extension, or with
    // one only on a folder part as in data.am/12345, is not recorded.
    const Case cases[] = {
        {"data/12345.am", kPeakFlowsFileAm, "data/12345.am"},
        {"data\\12345.am", kPeakFlowsFileAm, "data/12345.am"},
        {"12345.Xml", kPeakFlowsFileXml, "12345.Xml"},
        {"12345.PT", kPeakFlowsFilePt, "12345.PT"},
        {"\r\n    12345.xml\r\n  ", kPeakFlowsFileXml, "12345.xml"},
        {"12345.csv", std::nullopt, ""},
        {"12345", std::nullopt, ""},
        {"data.am/12345", std::nullopt, ""},
        // Names that leave the dataset folder are not the dataset's files.
        {"../elsewhere/12345.xml", std::nullopt, ""},
        {"data\\..\\..\\12345.am", std::nullopt, ""},
    };
    for (const auto& c : cases)
    {
        // A fresh folder per case keeps one case's manifest from leaking into the next.
        TempFolder folder;
        CPeakFlowsDataset dataset =
            DatasetWithStations(folder.Path(), "<station number='7'>" + FileElement(c.text, kAbcDigest) + "</station>");
        const CPeakFlowsManifestEntry entry = dataset.GetManifest().GetEntry(7);
        // An unrecorded name still leaves station 7 present, only with no files, so the case
        // checks emptiness and moves on.
        if (!c.kind)
        {
            EXPECT_TRUE(entry.GetFiles().empty()) << c.text;
            continue;
        }
        ASSERT_TRUE(entry.HasFile(*c.kind)) << c.text;
        EXPECT_EQ(entry.GetFile(*c.kind).GetFileName(), c.stored);
        EXPECT_EQ(entry.GetFile(*c.kind).GetChecksum(), kAbcDigest);
    }
}

TEST(PeakFlowsDataset, LaterDuplicatesReplaceEarlierOnes)
{
    TempFolder folder;
    // Within station 12 the second .xml file replaces the first, leaving two kinds. A second
    // station element numbered 5 replaces the whole earlier entry, so its .xml file is gone and
    // only the .pt remains.
    CPeakFlowsDataset dataset = DatasetWithStations(
        folder.Path(),
        "<station number='12'>" + FileElement("old.xml", "1") + FileElement("new.XML", "2") +
            FileElement("12.am", "3") + "</station>"
            "<station number='5'>" + FileElement("first.xml", "4") + "</station>"
            "<station number='5'>" + FileElement("second.pt", "5") + "</station>"
            "<station>" + FileElement("nameless.am", "6") + "</station>");
    CPeakFlowsManifest& manifest = dataset.GetManifest();

    const CPeakFlowsManifestEntry twelve = manifest.GetEntry(12);
    EXPECT_EQ(twelve.GetFiles().size(), 2u);
    EXPECT_EQ(twelve.GetFile(kPeakFlowsFileXml).GetFileName(), "new.XML");
    EXPECT_EQ(twelve.GetFile(kPeakFlowsFileXml).GetChecksum(), "2");

    const CPeakFlowsManifestEntry five = manifest.GetEntry(5);
    EXPECT_FALSE(five.HasFile(kPeakFlowsFileXml));
    EXPECT_EQ(five.GetFile(kPeakFlowsFilePt).GetFileName(), "second.pt");

    // A station without a number counts as number 0.
    EXPECT_TRUE(manifest.GetEntry(0).HasFile(kPeakFlowsFileAm));
}

TEST(PeakFlowsDataset, VerificationProblems)
{
    TempFolder folder;
    const fs::path& root = folder.Path();
    WriteBytes(root / "10.xml", "abc");
    WriteBytes(root / "20.xml", "abc");
    WriteBytes(root / "25.xml", "abc");
    WriteBytes(root / "26.xml", "abc");
    fs::create_directory(root / "30.xml");  // exists, but is no file to read

    // Stations in the document in descending order; the problems follow the
    // station numbers. Capitals name the same digest (20); 31 digits (25) or
    // a trailing blank (26) do not.
    CPeakFlowsDataset dataset = DatasetWithStations(
        root,
        "<station number='40'>" + FileElement("40.xml", kAbcDigest) + FileElement("40.am", kAbcDigest) + "</station>"
        "<station number='30'>" + FileElement("30.xml", kAbcDigest) + "</station>"
        "<station number='26'>" + FileElement("26.xml", std::string(kAbcDigest) + " ") + "</station>"
        "<station number='25'>" + FileElement("25.xml", "900150983CD24FB0D6963F7D28E17F7") + "</station>"
        "<station number='20'>" + FileElement("20.xml", "900150983CD24FB0D6963F7D28E17F72") + "</station>"
        "<station number='10'>" + FileElement("10.xml", kAbcDigest) + "</station>"
        "<station number='5'>" + FileElement("5.pt", kAbcDigest) + "</station>");

    // Verify checks every station rather than stopping at the first problem, in ascending station
    // order: 5, 25, 26, 30, then 40, while 10 and 20 pass.
    EXPECT_FALSE(dataset.Verify());
    EXPECT_FALSE(dataset.IsVerified());
    // Paths in messages are the folder string, a '/', and the file name as the manifest gives it.
    const std::string base = root.string() + "/";
    // The 26 message shows two blanks because the listed digest's own trailing blank is printed
    // before the separating one. The computed digest appears in lower case, and within station 40
    // the .xml problem comes before the .am one.
    const CExtStringArray expected = {
        "File " + base + "5.pt not found",
        "Invalid checksum for " + base + "25.xml, expected 900150983CD24FB0D6963F7D28E17F7 got " + kAbcDigest,
        "Invalid checksum for " + base + "26.xml, expected " + kAbcDigest + "  got " + kAbcDigest,
        "File " + base + "30.xml cannot be read: it is a folder, not a regular file",
        "File " + base + "40.xml not found",
        "File " + base + "40.am not found",
    };
    EXPECT_EQ(dataset.GetProblems(), expected);
}

TEST(PeakFlowsDataset, NoStationsFailsVerification)
{
    TempFolder folder;
    // An empty manifest leaves no entries, which Verify treats as a failure with its own message
    // rather than as nothing to check.
    CPeakFlowsDataset dataset = DatasetWithStations(folder.Path(), "");
    EXPECT_FALSE(dataset.Verify());
    EXPECT_EQ(dataset.GetProblems(), CExtStringArray{"No Peak Flow Dataset files were found"});

    // Stations without recognised files leave nothing to check: that passes.
    CPeakFlowsDataset empty = DatasetWithStations(folder.Path(), "<station number='1'/>");
    EXPECT_TRUE(empty.Verify());
}

TEST(PeakFlowsDataset, ReadAppendsProblemsAndVerifyStartsAfresh)
{
    TempFolder empty;
    CPeakFlowsDataset dataset;
    dataset.SetFolder(empty.Path().string());
    EXPECT_FALSE(dataset.ReadManifest());
    dataset.SetFolder(kFixture);
    EXPECT_TRUE(dataset.ReadManifest());
    // The first read's not-found message is still there after the second read succeeds, because
    // ReadManifest only appends.
    EXPECT_EQ(dataset.GetProblems().size(), 1u);
    EXPECT_TRUE(dataset.Verify());
    // Verify clears the list before checking, so the stale message is gone once it passes.
    EXPECT_TRUE(dataset.GetProblems().empty());
}

TEST(PeakFlowsDataset, AFailedCheckClearsTheVerifiedFlag)
{
    TempFolder folder;
    WriteBytes(folder.Path() / "1.xml", "abc");
    CPeakFlowsDataset dataset = DatasetWithStations(folder.Path(), "<station number='1'>" + FileElement("1.xml", kAbcDigest) + "</station>");
    ASSERT_TRUE(dataset.Verify());
    // One changed byte changes the digest, so the second Verify fails and must reset the flag that
    // the first one set.
    WriteBytes(folder.Path() / "1.xml", "abd");
    EXPECT_FALSE(dataset.Verify());
    EXPECT_FALSE(dataset.IsVerified());
}

TEST(PeakFlowsDataset, NamesMatchWithoutRegardToCaseWhenUnique)
{
    TempFolder folder;
    const fs::path& root = folder.Path();
    // The manifest itself is spelt Manifest.XML and is still found. Station 1 lists Data/1.XML,
    // which matches data/1.xml on disk.
    WriteBytes(root / "Manifest.XML",
               std::string(kHeader) + "<station number='1'>" + FileElement("Data/1.XML", kAbcDigest) + "</station>" +
                   "<station number='2'>" + FileElement("data/2.xml", kAbcDigest) + "</station></manifest>");
    WriteBytes(root / "data" / "1.xml", "abc");
    // Two entries match 2.xml without regard to case: neither is taken.
    WriteBytes(root / "data" / "2.XML", "abc");
    WriteBytes(root / "data" / "2.Xml", "abc");

    CPeakFlowsDataset dataset;
    dataset.SetFolder(root.string());
    ASSERT_TRUE(dataset.ReadManifest()) << dataset.FormatLoadErrors();
    // Only station 2 fails; station 1's match without regard to case counts as found, and its
    // digest matches.
    EXPECT_FALSE(dataset.Verify());
    // Messages show the path as the manifest forms it.
    EXPECT_EQ(dataset.GetProblems(), CExtStringArray{"File " + root.string() + "/data/2.xml not found"});
}

TEST(PeakFlowsDataset, LoadErrorReportShowsFiveProblems)
{
    struct Case
    {
        int missingFiles;
        bool cut;
    };
    // Seven problems show the first five plus a line of three dots; exactly five, or one, show
    // them all with no dots.
    for (const Case c : {Case{7, true}, Case{5, false}, Case{1, false}})
    {
        TempFolder folder;
        std::string stations;
        for (int i = 1; i <= c.missingFiles; ++i)
            stations += "<station number='" + std::to_string(i) + "'>" + FileElement(std::to_string(i) + ".xml", kAbcDigest) + "</station>";
        CPeakFlowsDataset dataset = DatasetWithStations(folder.Path(), stations);
        EXPECT_FALSE(dataset.Verify());

        // Heading and problems are joined with CR LF, and no line break follows the last one.
        std::string expected = "Unable to load Peak Flow Dataset\r\n";
        for (int i = 1; i <= std::min(c.missingFiles, 5); ++i)
            expected += (i > 1 ? "\r\n" : "") + ("File " + folder.Path().string() + "/" + std::to_string(i) + ".xml not found");
        if (c.cut)
            expected += "\r\n...";
        EXPECT_EQ(dataset.FormatLoadErrors(), expected) << c.missingFiles << " problems";
    }
}

TEST(PeakFlowsDataset, VersionMismatchAgainst13_0_4)
{
    struct Case
    {
        const char* version;
        bool mismatch;
    };
    const Case cases[] = {
        {"13.0.4", false}, {"13.0.4.0", false}, {"13.0.4.1", true}, {"13.0", true}, {"14.0.0", true}, {"12.1.4", true},
    };
    for (const auto& c : cases)
    {
        TempFolder folder;
        WriteBytes(folder.Path() / "manifest.xml",
                   std::string("<manifest name='A' released='2024' url='u' version='") + c.version + "'/>");
        CPeakFlowsDataset dataset;
        dataset.SetFolder(folder.Path().string());
        ASSERT_TRUE(dataset.ReadManifest());
        EXPECT_EQ(dataset.GetVersionText(), c.version);
        EXPECT_EQ(dataset.IsVersionMismatch(), c.mismatch) << c.version;
    }
}

} // namespace
