/*
 * Checks how a station is read from and written to XML. This covers the descriptor file under a
 * QOVDescriptors or exported root, its GaugingStation header with comments, usages and trends, and
 * the Station element that adds the three flow series. Most tests load or build a station, print
 * what WriteXmlBody or WriteXml produces, and compare the text with a fixture or with expected
 * text. The checksum tests tie ComputeChecksum to the CRC-32 of the compact print, and show that
 * it follows content alone, not the stored checksum or any modified mark. Failed loads are checked
 * for what they leave in the station and in GetLoadErrors.
 */
#include "stations/Station.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <functional>
#include <sstream>

#include "series/StationGap.h"
#include "stations/CatchmentDescriptors.h"
#include "stations/StationPoolingXml.h"
#include "stations/Suitability.h"
#include "StationTestSupport.h"

namespace
{
using namespace station_test;
namespace id = DescriptorId;

// Prints a node with the given indent string and flags, auto encoding and depth 0, so that tests
// can compare whole texts or search them with find.
std::string Print(const pugi::xml_node& node, const char* indent, unsigned flags)
{
    std::ostringstream out;
    node.print(out, indent, flags, pugi::encoding_auto, 0);
    return out.str();
}

// Writes only the descriptor body into an empty document. It prints with an empty indent string
// but one element per line, the form that the byte-for-byte fixture and the find checks expect.
std::string PrintBody(const CStation& station)
{
    pugi::xml_document doc;
    station.WriteXmlBody(doc);
    return Print(doc, "", pugi::format_indent);
}

// The descriptor part of a station file with the essential descriptors, as
// read by the station reader (the header is added by each test).
constexpr char kEssentialDescriptors[] = R"(<CatchmentDescriptors grid="GB" x="412345" y="456789" ngr="SE 12345 56789">
<CatchmentCentroid grid="GB" x="410250" y="455750" ngr="SE 10250 55750" />
<area>123.45</area><bfihost19>0.44</bfihost19><farl>0.968</farl><fpext>0.0612</fpext>
<saar>987</saar><urbext2000>0.0311</urbext2000><propwet>0.45</propwet>
</CatchmentDescriptors>)";

// Wraps the inside text in a UTF-8 declaration and the root element. A non-empty rootAttributes
// must begin with a space, as in ` creator="TARNEL"`, because it is joined straight after the root
// name.
std::string StationFile(const std::string& rootAttributes, const std::string& inside, const std::string& root =
                                                                                        "QOVDescriptors")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<" + root + rootAttributes + ">" +
           inside + "</" + root + ">\n";
}

TEST(StationXmlTest, StationFileRoundTripIsByteForByte)
{
    // The fixture is written in the form the writer produces: every keyed
    // descriptor, entries at their default (unset or out of range on
    // reading), notes with "&", kept DDF elements with a comment inside, a
    // comment with CDATA, both usages and a trend result.
    const std::string path = FixturePath("station-12001.xml");
    CStation station;
    ASSERT_TRUE(station.LoadDescriptorXmlFile(path));
    EXPECT_EQ(station.GetNumber(), 12001u);
    EXPECT_EQ(station.GetName(), "Mill Brook");
    EXPECT_EQ(station.GetCreator(), "TARNEL");
    EXPECT_EQ(station.GetCommentCount(), 2);
    EXPECT_EQ(station.GetCommentText(0), "Weir rebuilt 1985 & <rated> again");
    EXPECT_TRUE(station.GetSuitability()->IsSuitableForQmed());
    EXPECT_FALSE(station.GetSuitability()->IsSuitableForPooling());
    EXPECT_EQ(station.GetSuitability()->GetQmedNotes(), "Stable rating & long record");
    EXPECT_EQ(station.GetTrend()->GetType(), "Mann-Kendall");
    EXPECT_DOUBLE_EQ(station.GetTrend()->GetValue(), 1.2345);
    EXPECT_EQ(station.GetTrend()->GetSignificance(), 5);
    EXPECT_EQ(station.GetTrend()->GetComment(), "Significant at 5%");
    EXPECT_FALSE(station.GetDescriptors()->IsSet(id::kAspbar));   // -1 is outside 0..360
    EXPECT_FALSE(station.GetDescriptors()->IsSet(id::kDpsbar));   // -1 is outside 0..999
    // A station just loaded carries no mark and no unsaved change, so reading alone never counts
    // as an edit.
    EXPECT_EQ(station.GetModifiedFlag(), 0);
    EXPECT_FALSE(station.HasUnsavedChanges());

    // The printed body must equal the fixture file byte for byte. Any change to element order,
    // number formats or escaping in the writer shows up here.
    EXPECT_EQ(PrintBody(station), ReadFile(path));
}

// SaveStationXml writes the file with tab indentation, so saving the tab fixture must give back
// exactly the bytes it was loaded from.
TEST(StationXmlTest, SavedStationFileIsTabIndented)
{
    ScratchFolder folder;
    CStation station;
    ASSERT_TRUE(station.LoadDescriptorXmlFile(FixturePath("station-12001-tabs.xml")));
    const std::string target = folder.File("12001.xml");
    ASSERT_TRUE(station.SaveStationXml(target));
    EXPECT_EQ(ReadFile(target), ReadFile(FixturePath("station-12001-tabs.xml")));
}

// Values outside their range are not kept on reading, so the writer prints the default instead.
// Here dpsbar 1200 becomes -1.0 and bfihost 1.5 becomes 0.0, while the notes attribute on bfihost
// survives.
TEST(StationXmlTest, OutOfRangeDescriptorIsWrittenAsItsDefault)
{
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(StationFile("", R"(<CatchmentDescriptors><dpsbar>1200</dpsbar>
<bfihost notes="n">1.5</bfihost></CatchmentDescriptors>)")
                                    .c_str()));
    CStation station;
    station.ReadDescriptorsXml(doc.child("QOVDescriptors"));
    const std::string body = PrintBody(station);
    EXPECT_NE(body.find("<dpsbar>-1.0</dpsbar>\n"), std::string::npos);
    EXPECT_NE(body.find("<bfihost notes=\"n\">0.0</bfihost>\n"), std::string::npos);
}

// One case per root name and root attributes, with the creator that reading must give.
struct CreatorCase
{
    const char* root;
    const char* attributes;
    const char* creator;
};

TEST(StationXmlTest, CreatorAndRootName)
{
    // The exported root without a creator reads as "QOV Web Service", and the native root without
    // one reads as empty. In every case the writer uses the root QOVDescriptors, version 5.0.0 and
    // the creator that was read.
    const CreatorCase cases[] = {
        {"QOVCDROMExportedDescriptors", "", "QOV Web Service"},
        {"QOVCDROMExportedDescriptors", R"( creator="Service 2")", "Service 2"},
        {"QOVDescriptors", "", ""},
        {"QOVDescriptors", R"( version="4.0.0" creator="TARNEL")", "TARNEL"},
    };
    for (const CreatorCase& c : cases)
    {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(StationFile(c.attributes, kEssentialDescriptors, c.root).c_str()));
        CStation station;
        EXPECT_TRUE(station.ReadDescriptorsXml(doc.child(c.root))) << c.root;
        EXPECT_EQ(station.GetCreator(), c.creator) << c.root;
        const std::string body = PrintBody(station);
        EXPECT_NE(body.find(std::string("<QOVDescriptors version=\"5.0.0\" creator=\"") + c.creator + "\">\n"),
                  std::string::npos)
            << c.root;
    }
}

// With no GaugingStation element, the number comes from the CRC-32 of the file path and is flagged
// as generated. The name is the file name without its extension, and the location is the ngr of
// the descriptors.
TEST(StationXmlTest, FileWithoutGaugingStationTakesNumberNameAndLocation)
{
    ScratchFolder folder;
    const std::string path = folder.File("54001.xml");
    WriteFile(path, StationFile("", kEssentialDescriptors));

    CStation station;
    ASSERT_TRUE(station.LoadDescriptorXmlFile(path));
    // The CRC-32 of the path's bytes (for "/data/54001.xml" it is 2666226828,
    // checked in the CRC tests).
    EXPECT_EQ(station.GetNumber(), ReferenceCrc32(path));
    EXPECT_TRUE(station.IsNumberGenerated());
    EXPECT_EQ(station.GetName(), "54001");
    EXPECT_EQ(station.GetLocation(), "SE 12345 56789");
    // One empty "User comments" entry is created, and the stored checksum equals the computed one
    // right after the load.
    ASSERT_EQ(station.GetCommentCount(), 1);
    EXPECT_EQ(station.GetCommentTitle(0), "User comments");
    EXPECT_EQ(station.GetCommentText(0), "");
    EXPECT_EQ(station.GetStoredChecksum(), station.ComputeChecksum());

    // The writer then emits the generated number with numberGenerated="true", and an empty
    // Comments element.
    const std::string body = PrintBody(station);
    EXPECT_NE(body.find("<GaugingStation number=\"" + std::to_string(ReferenceCrc32(path)) +
                        "\" numberGenerated=\"true\" name=\"54001\" location=\"SE 12345 56789\">\n<Comments />\n"),
              std::string::npos)
        << body;
}

// Comments before and after the root are kept with their surrounding blanks trimmed. A comment
// whose trimmed text starts with "//" is dropped. The writer puts every kept comment after the
// declaration and before the root, even one that came after it.
TEST(StationXmlTest, TopLevelComments)
{
    ScratchFolder folder;
    const std::string path = folder.File("1.xml");
    WriteFile(path, "<?xml version=\"1.0\"?>\n<!-- note-->\n<!--  // dropped-->\n<!--//also dropped-->\n"
                    "<QOVDescriptors><GaugingStation number=\"7\" name=\"A\" location=\"B\"/></QOVDescriptors>\n"
                    "<!--after the root-->\n");
    CStation station;
    station.LoadDescriptorXmlFile(path);
    const std::vector<CExtString> expected = {"note", "after the root"};
    EXPECT_EQ(station.GetFileComments(), expected);
    const std::string body = PrintBody(station);
    // rfind starting at position 0 only matches at the start, so this asserts that the body begins
    // with this text.
    EXPECT_EQ(body.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<!--note-->\n"
                         "<!--after the root-->\n<QOVDescriptors ",
                         0),
              0u)
        << body;
}

// A station carried in a "Station" element (project, pooling group, copy)
// keeps the file's comments, and with them the checksum it was read with.
TEST(StationXmlTest, FileCommentsTravelInTheStationElement)
{
    CStation station;
    ASSERT_TRUE(station.LoadDescriptorXmlFile(FixturePath("station-12001.xml")));
    ASSERT_EQ(station.GetFileComments().size(), 1u);
    // The checksum stored while the fixture was read; the station element written next must carry
    // it over.
    const std::uint32_t asRead = station.GetStoredChecksum();
    pugi::xml_document written;
    station.WriteXml(written);

    CStation carried;
    // Reading the Station element restores the file comments. With them in place, the computed
    // checksum again equals the checksum stored at the first read.
    ASSERT_TRUE(carried.ReadXml(written.child("Station")));
    EXPECT_EQ(carried.GetFileComments(), station.GetFileComments());
    EXPECT_EQ(carried.GetStoredChecksum(), asRead);
    EXPECT_EQ(carried.ComputeChecksum(), asRead);

    // Copied over a station with other comments: only the element's stay.
    ScratchFolder folder;
    const std::string other = folder.File("3.xml");
    WriteFile(other, "<!-- Other-->\n"
                     "<QOVDescriptors><GaugingStation number=\"9\" name=\"C\" location=\"D\"/></QOVDescriptors>\n");
    CStation copy;
    copy.LoadDescriptorXmlFile(other);
    ASSERT_EQ(copy.GetFileComments(), std::vector<CExtString>{"Other"});
    // CopyFrom replaces the target's own file comments with the source's, so the copy hashes back
    // to the original value.
    ASSERT_TRUE(copy.CopyFrom(carried));
    EXPECT_EQ(copy.GetFileComments(), station.GetFileComments());
    EXPECT_EQ(copy.ComputeChecksum(), asRead);
}

// Each pass deletes one essential descriptor element from the text. The load must fail, yet
// everything read stays in the station and no load error is recorded, because the file itself
// parsed.
TEST(StationXmlTest, MissingEssentialDescriptorOrDamagedFile)
{
    ScratchFolder folder;
    for (const char* missing : {"fpext", "area", "bfihost19", "farl", "saar", "urbext2000"})
    {
        std::string descriptors = kEssentialDescriptors;
        const std::string open = std::string("<") + missing + ">";
        const std::size_t start = descriptors.find(open);
        ASSERT_NE(start, std::string::npos) << missing;
        // The closing tag is one character longer than the opening tag, so end lands just past it.
        // For "<fpext>" (7 characters), end is the index of "</" plus 8, the length of "</fpext>".
        const std::size_t end = descriptors.find("</", start) + open.size() + 1;
        descriptors.erase(start, end - start);
        const std::string path = folder.File(std::string(missing) + ".xml");
        WriteFile(path, StationFile("", R"(<GaugingStation number="27001" name="Test Beck" location="Bridge"/>)" +
                                            descriptors));
        CStation station;
        EXPECT_FALSE(station.LoadDescriptorXmlFile(path)) << missing;
        // What was read stays in the station.
        EXPECT_EQ(station.GetNumber(), 27001u) << missing;
        EXPECT_EQ(station.GetName(), "Test Beck") << missing;
        EXPECT_NEAR(station.GetDescriptors()->GetPROPWET(), 0.45, 1e-12) << missing;
        EXPECT_TRUE(station.GetLoadErrors().empty()) << missing;
    }

    // A malformed file fails with exactly one load error, pugixml's description of the parse
    // result, and the default number 999200 is kept.
    const std::string damaged = folder.File("damaged.xml");
    WriteFile(damaged, "<QOVDescriptors><GaugingStation number=\"1\"></QOVDescriptors>");
    CStation station;
    EXPECT_FALSE(station.LoadDescriptorXmlFile(damaged));
    ASSERT_EQ(station.GetLoadErrors().size(), 1u);
    pugi::xml_document doc;
    EXPECT_EQ(station.GetLoadErrors()[0], doc.load_file(damaged.c_str()).description());
    EXPECT_EQ(station.GetNumber(), 999200u);

    // A file whose root is Station is not a descriptor file. The load fails, records no error and
    // keeps the default number.
    const std::string otherRoot = folder.File("other.xml");
    WriteFile(otherRoot, "<Station number=\"3\"/>");
    CStation other;
    EXPECT_FALSE(other.LoadDescriptorXmlFile(otherRoot));
    EXPECT_TRUE(other.GetLoadErrors().empty());
    EXPECT_EQ(other.GetNumber(), 999200u);
}

// One header to read, with the expected generated flag, presence of usages and QMED suitability.
struct HeaderCase
{
    const char* name;
    const char* gauging;
    bool generated;
    bool hasUsages;
    bool qmed;
};

// numberGenerated is set by "TRUE" but not by "yes". For suitable, "yes" counts but "Yes " with a
// trailing blank does not. Any Usages element makes HasUsages true and makes the writer emit
// Usages again.
TEST(StationXmlTest, HeaderFlagsAndUsages)
{
    const HeaderCase cases[] = {
        {"TRUE sets the flag", R"(<GaugingStation numberGenerated="TRUE"/>)", true, false, false},
        {"yes does not", R"(<GaugingStation numberGenerated="yes"/>)", false, false, false},
        {"usages", R"(<GaugingStation><Usages><Usage type="qmed" suitable="yes"/></Usages></GaugingStation>)", false,
         true, true},
        {"usages, trailing blank", R"(<GaugingStation><Usages><Usage type="QMED" suitable="Yes "/></Usages></GaugingStation>)",
         false, true, false},
    };
    for (const HeaderCase& c : cases)
    {
        pugi::xml_document doc;
        // ReadXmlHeader is given the parent of GaugingStation, so each case is wrapped in a root
        // element R.
        ASSERT_TRUE(doc.load_string((std::string("<R>") + c.gauging + "</R>").c_str())) << c.name;
        CStation station;
        EXPECT_TRUE(station.ReadXmlHeader(doc.child("R"))) << c.name;
        EXPECT_EQ(station.IsNumberGenerated(), c.generated) << c.name;
        EXPECT_EQ(station.HasUsages(), c.hasUsages) << c.name;
        EXPECT_EQ(station.GetSuitability()->IsSuitableForQmed(), c.qmed) << c.name;
        EXPECT_EQ(station.GetNumber(), 999200u) << c.name;  // no number: kept
        EXPECT_EQ(PrintBody(station).find("<Usages>") != std::string::npos, c.hasUsages) << c.name;
    }
}

// A comment with empty text is left out, and a "]]>" inside a text is split across two CDATA
// sections. Usages are written in QMED then Pooling order, with notes escaped as an attribute.
TEST(StationXmlTest, CommentsUsagesAndTrendsAsWritten)
{
    CStation station;
    MakeCompleteStation(station);
    station.SetComment(-1, "User comments", "");            // left out
    station.SetComment(-1, "History", "Weir ]]> rebuilt");  // CDATA split by the writer
    station.SetComment(-1, "User comments", "kept");
    station.GetSuitability()->SetSuitableForPooling(true, true);
    station.GetSuitability()->SetPoolingNotes("Long & stable");
    const std::string body = PrintBody(station);
    EXPECT_NE(body.find("<Comments>\n<Comment type=\"History\"><![CDATA[Weir ]]]]><![CDATA[> rebuilt]]></Comment>\n"
                        "<Comment type=\"User comments\"><![CDATA[kept]]></Comment>\n</Comments>\n"
                        "<Usages>\n<Usage type=\"QMED\" suitable=\"No\" />\n"
                        "<Usage type=\"Pooling\" suitable=\"Yes\" notes=\"Long &amp; stable\" />\n</Usages>\n"
                        "</GaugingStation>\n<Trends />\n</QOVDescriptors>\n"),
              std::string::npos)
        << body;

    // Read back: the split CDATA gives the text again.
    pugi::xml_document doc;
    station.WriteXmlBody(doc);
    CStation copy;
    // Reading the written body back joins the split CDATA. The count is two because the empty
    // comment was never written.
    copy.ReadDescriptorsXml(doc.child("QOVDescriptors"));
    EXPECT_EQ(copy.GetCommentCount(), 2);
    EXPECT_EQ(copy.GetCommentText(0), "Weir ]]> rebuilt");

    // Once set, the trend is written under MannKendall with its type attribute, the value in
    // six-decimal form (-0.500000), and the significance carrying its comment.
    station.GetTrend()->SetType("MK");
    station.GetTrend()->SetValue(-0.5);
    station.GetTrend()->SetSignificance(1);
    station.GetTrend()->SetComment("weak");
    EXPECT_NE(PrintBody(station).find("<Trends>\n<MannKendall type=\"MK\">\n<value><![CDATA[-0.500000]]></value>\n"
                                      "<significance comment=\"weak\"><![CDATA[1]]></significance>\n"
                                      "</MannKendall>\n</Trends>\n"),
              std::string::npos);
}

// Station element ----------------------------------------------------------------

TEST(StationXmlTest, StationElementLayout)
{
    CStation station;
    MakeCompleteStation(station);
    ASSERT_TRUE(AddAnnualMaximum(station, 2000, 12.5f));
    pugi::xml_document doc;
    station.WriteXml(doc);

    // The Station element carries number, name and checksum in that order; a station that was
    // never loaded has checksum 0. Its children are the descriptors, then the three series.
    const pugi::xml_node element = doc.child("Station");
    ASSERT_TRUE(element);
    std::vector<std::string> attributes;
    for (const pugi::xml_attribute attribute : element.attributes())
        attributes.push_back(std::string(attribute.name()) + "=" + attribute.value());
    EXPECT_EQ(attributes, (std::vector<std::string>{"number=12345", "name=Mill Brook", "checksum=0"}));
    std::vector<std::string> children;
    for (const pugi::xml_node child : element.children())
        children.emplace_back(child.name());
    EXPECT_EQ(children,
              (std::vector<std::string>{"QOVDescriptors", "AnnualMaxima", "PeaksOverThreshold", "HistoricData"}));
    // The document starts with the XML declaration, ahead of the Station element.
    EXPECT_EQ(doc.first_child().type(), pugi::node_declaration);

    // Writing leaves the series' marks alone.
    EXPECT_TRUE(station.GetAnnualMaxima()->IsModified());
    EXPECT_TRUE(station.HasUnsavedChanges());
}

// WriteStationNumber writes only the number and the modified state of a station. Given nullptr it
// appends nothing, so the group ends up with a single child.
TEST(StationXmlTest, PoolingGroupMemberForm)
{
    CStation station;
    MakeCompleteStation(station);
    pugi::xml_document group;
    pugi::xml_node parent = group.append_child("PoolingGroup");
    CStationPoolingXml::WriteStationNumber(parent, &station);
    CStationPoolingXml::WriteStationNumber(parent, nullptr);

    EXPECT_EQ(Print(parent.first_child(), "", pugi::format_raw), "<Station number=\"12345\" modified=\"false\"/>");
    EXPECT_FALSE(parent.first_child().next_sibling());
}

TEST(StationXmlTest, ReadingAStationElement)
{
    CStation source;
    MakeCompleteStation(source);
    ASSERT_TRUE(AddAnnualMaximum(source, 1999, 11.0f));
    ASSERT_TRUE(AddAnnualMaximum(source, 2000, 12.5f));
    pugi::xml_document doc;
    source.WriteXml(doc);
    // Number and name come from "GaugingStation", not from "Station".
    doc.child("Station").attribute("number") = 1;
    doc.child("Station").attribute("name") = "Other";
    // The checksum attribute of Station, unlike its number and name, is taken over as the stored
    // checksum.
    doc.child("Station").attribute("checksum") = 1234;

    CStation station;
    ASSERT_TRUE(station.ReadXml(doc.child("Station")));
    EXPECT_EQ(station.GetNumber(), 12345u);
    EXPECT_EQ(station.GetName(), "Mill Brook");
    EXPECT_EQ(station.GetStoredChecksum(), 1234u);
    EXPECT_EQ(station.GetAnnualMaxima()->GetValues().GetCount(), 2);
    // Reading a Station element leaves the station unmarked.
    EXPECT_EQ(station.GetModifiedFlag(), 0);

    // Without "QOVDescriptors": false, name and number kept, checksum replaced.
    pugi::xml_document bare;
    bare.load_string(R"(<Station number="99" name="Bare" checksum="77"/>)");
    EXPECT_FALSE(station.ReadXml(bare.child("Station")));
    EXPECT_EQ(station.GetNumber(), 12345u);
    EXPECT_EQ(station.GetName(), "Mill Brook");
    EXPECT_EQ(station.GetStoredChecksum(), 77u);

    // With no checksum attribute at all, the stored checksum becomes 0.
    bare.child("Station").remove_attribute("checksum");
    station.ReadXml(bare.child("Station"));
    EXPECT_EQ(station.GetStoredChecksum(), 0u);
}

// Checksum -------------------------------------------------------------------------

TEST(StationXmlTest, ChecksumIsTheCrcOfTheCompactPrint)
{
    // A station whose whole "Station" document is written out by hand below,
    // in the compact print: no "checksum", a line feed after every line, no
    // indentation, "<x />" for empty elements, no byte-order mark.
    CStation station;
    station.SetNumber(7);
    station.SetName("A & B");
    station.SetLocation("Here");
    // The record period of the POT series is the only set period here, and it is written as "01
    // Oct 1990" to "30 Sep 2000".
    station.GetPeakOverThreshold()->SetRecordPeriod(CDate(1990, 10, 1, 9, 0, 0), CDate(2000, 9, 30, 9, 0, 0));
    station.GetSuitability()->SetSuitableForQmed(true, true);

    // Unset descriptors print their defaults, -1 or -1.0 for some and 0 or 0.0 for others. The
    // unset grid reference prints with zero coordinates and an empty grid, while the centroid grid
    // prints as GB.
    const std::string expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Station number=\"7\" name=\"A &amp; B\">\n"
        "<QOVDescriptors version=\"5.0.0\" creator=\"\">\n"
        "<CatchmentDescriptors grid=\"\" x=\"0\" y=\"0\" ngr=\"\">\n"
        "<CatchmentCentroid grid=\"GB\" x=\"0\" y=\"0\" ngr=\"\" />\n"
        "<ihdtmeasting />\n<ihdtmnorthing />\n"
        "<area>0.0</area>\n<altbar>-1</altbar>\n<aspbar>-1</aspbar>\n<aspvar>-1.0</aspvar>\n"
        "<bfihost>0.0</bfihost>\n<bfihost19>0.0</bfihost19>\n<bfihost19scaled>0.0</bfihost19scaled>\n"
        "<dplbar>-1.0</dplbar>\n<dpsbar>-1.0</dpsbar>\n<farl>0.0</farl>\n<farl2015>0.0</farl2015>\n"
        "<fpext>-1.0</fpext>\n<fpdbar>-1.0</fpdbar>\n<fploc>-1.0</fploc>\n<ldp>-1.0</ldp>\n"
        "<propwet>0.0</propwet>\n<rmed_1d>-1.0</rmed_1d>\n<rmed_1h>-1.0</rmed_1h>\n<rmed_2d>-1.0</rmed_2d>\n"
        "<saar4170>-1</saar4170>\n<saar>0</saar>\n<saar9120>-1</saar9120>\n<sprhost>-1.0</sprhost>\n"
        "<urbconc1990>-1.0</urbconc1990>\n<urbext1990>0.0</urbext1990>\n<urbloc1990>-1.0</urbloc1990>\n"
        "<urbconc2000>-1.0</urbconc2000>\n<urbext2000>0.0</urbext2000>\n<urbloc2000>-1.0</urbloc2000>\n"
        "<urbext2015>0.0</urbext2015>\n"
        "</CatchmentDescriptors>\n"
        "<GaugingStation number=\"7\" numberGenerated=\"false\" name=\"A &amp; B\" location=\"Here\">\n"
        "<Comments />\n"
        "<Usages>\n<Usage type=\"QMED\" suitable=\"Yes\" />\n<Usage type=\"Pooling\" suitable=\"No\" />\n</Usages>\n"
        "</GaugingStation>\n"
        "<Trends />\n"
        "</QOVDescriptors>\n"
        "<AnnualMaxima>\n<YearType value=\"Water year\" />\n<StartMonth value=\"October\" />\n"
        "<AMRejected />\n<AMValues />\n</AnnualMaxima>\n"
        "<PeaksOverThreshold>\n<PeriodOfRecord start=\"01 Oct 1990\" end=\"30 Sep 2000\" />\n"
        "<Threshold value=\"0.000\" />\n<POTGaps />\n<POTRejected />\n<POTValues />\n</PeaksOverThreshold>\n"
        "<HistoricData>\n<PerceptionThreshold>-1.000000</PerceptionThreshold>\n<PeriodYears>-1</PeriodYears>\n"
        "<HistoricValues />\n</HistoricData>\n"
        "</Station>\n";
    // The computed checksum must equal the CRC-32 of this exact text, taken by the reference
    // implementation in the support header.
    EXPECT_EQ(station.ComputeChecksum(), ReferenceCrc32(expected));
}

// A named edit to apply to a freshly loaded station.
struct ChecksumChange
{
    const char* name;
    std::function<void(CStation&)> change;
};

TEST(StationXmlTest, ChecksumFollowsContentNotStoredValueOrMarks)
{
    ScratchFolder folder;
    const std::string path = folder.File("99001.xml");
    WriteFile(path, ReadFile(FixturePath("station-12001.xml")));
    // The sample AM file sits next to the station file under the same base name, so the load finds
    // it, as HasAmFile confirms, and flow values take part in the checksum.
    WriteFile(folder.File("99001.AM"), ReadFile(SamplePath("99001.AM")));

    const ChecksumChange changes[] = {
        {"name", [](CStation& s) { s.SetName("Other Brook"); }},
        {"comment", [](CStation& s) { s.SetComment(0, "Station history", "changed"); }},
        {"descriptor", [](CStation& s) { s.GetDescriptors()->SetFARL(0.5); }},
        {"flow value", [](CStation& s) { s.GetAnnualMaxima()->SetValue(0, 1.0f); }},
        {"suitability", [](CStation& s) { s.GetSuitability()->SetSuitableForPooling(true, false); }},
    };
    for (const ChecksumChange& c : changes)
    {
        CStation station;
        ASSERT_TRUE(station.LoadDescriptorXmlFile(path)) << c.name;
        ASSERT_TRUE(station.HasAmFile());
        // Right after the load, the computed and stored checksums agree. Each edit below must make
        // them differ.
        EXPECT_EQ(station.ComputeChecksum(), station.GetStoredChecksum()) << c.name;
        c.change(station);
        EXPECT_NE(station.ComputeChecksum(), station.GetStoredChecksum()) << c.name;
        // Taking the checksum left the edit unsaved.
        EXPECT_TRUE(station.HasUnsavedChanges()) << c.name;
    }

    // Two stations that differ only in their stored checksums.
    pugi::xml_document doc;
    CStation first;
    ASSERT_TRUE(first.LoadDescriptorXmlFile(path));
    first.WriteXml(doc);
    doc.child("Station").attribute("checksum") = 1;
    CStation one, two;
    one.ReadXml(doc.child("Station"));
    doc.child("Station").attribute("checksum") = 2;
    two.ReadXml(doc.child("Station"));
    EXPECT_NE(one.GetStoredChecksum(), two.GetStoredChecksum());
    // The compact print that is hashed carries no checksum attribute, so the stored values differ
    // while the computed ones stay equal.
    EXPECT_EQ(one.ComputeChecksum(), two.ComputeChecksum());
}

TEST(StationXmlTest, ChecksumAndCopyKeepEveryMark)
{
    CStation station;
    MakeCompleteStation(station);
    ASSERT_TRUE(AddAnnualMaximum(station, 1999, 11.0f));
    ASSERT_TRUE(AddAnnualMaximum(station, 2000, 12.5f));
    auto gap = std::make_unique<CStationGap>(CDate(1991, 1, 1, 9, 0, 0), CDate(1992, 1, 1, 8, 59, 59));
    ASSERT_TRUE(station.GetPeakOverThreshold()->AddGap(gap));
    // Marks are cleared first, so the single SetValue leaves exactly one value marked, plus the
    // own flag of its series.
    station.ClearModified();
    station.GetAnnualMaxima()->SetValue(1, 13.0f);  // marks one value
    ASSERT_TRUE(station.GetAnnualMaxima()->IsModified());

    // Collects, in a fixed order, the mark of each AM value, each POT gap and the record-period
    // gap, then the own flags of both series. Any change to any mark changes the vector.
    auto marks = [](const CStation& s) {
        std::vector<int> out;
        for (const auto& value : s.GetAnnualMaxima()->GetValues())
            out.push_back(value->IsModified());
        for (const auto& g : s.GetPeakOverThreshold()->GetGaps())
            out.push_back(g->IsModified());
        out.push_back(s.GetPeakOverThreshold()->GetRecordPeriodGap().IsModified());
        out.push_back(s.GetAnnualMaxima()->IsModified());
        out.push_back(s.GetPeakOverThreshold()->IsModified());
        return out;
    };
    const std::vector<int> before = marks(station);

    // Taking the checksum must leave every mark exactly as it was.
    station.ComputeChecksum();
    EXPECT_EQ(marks(station), before);

    CStation copy;
    // The edited and supplementary flags are set on the source so that the copy can be checked for
    // them. The copy then reports IsModified 1 and IsSupplementary 1.
    station.SetEdited(1);
    station.SetSupplementary(1);
    ASSERT_TRUE(copy.CopyFrom(station));
    EXPECT_EQ(marks(station), before);
    EXPECT_TRUE(station.HasUnsavedChanges());

    EXPECT_EQ(copy.GetNumber(), 12345u);
    EXPECT_EQ(copy.IsModified(), 1);
    EXPECT_EQ(copy.IsSupplementary(), 1);
    EXPECT_EQ(copy.GetAnnualMaxima()->GetValues().GetCount(), 2);
    // The copy hashes to the same value as its source.
    EXPECT_EQ(copy.ComputeChecksum(), station.ComputeChecksum());

    // The own flag of a series alone (no value marked) is kept as well.
    CStation flagged;
    MakeCompleteStation(flagged);
    flagged.GetPeakOverThreshold()->SetModified(1);
    // Taking the checksum must not clear the flag, even with no value marked.
    flagged.ComputeChecksum();
    EXPECT_TRUE(flagged.GetPeakOverThreshold()->IsModified());
}

}  // namespace
