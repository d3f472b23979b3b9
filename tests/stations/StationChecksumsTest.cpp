// Checksums taken from a station document already written, and once per
// station while one file is written.

#include "stations/StationChecksums.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <sstream>

#include "stations/Station.h"
#include "StationTestSupport.h"

namespace
{
using namespace station_test;

// Renders a document as tab-indented text, so two documents, or one document before and after a
// call, can be compared as plain strings.
std::string Print(const pugi::xml_document& document)
{
    std::ostringstream out;
    document.print(out, "\t", pugi::format_indent);
    return out.str();
}

class StationChecksumsTest : public ::testing::Test
{
protected:
    // The fixture is copied under the name 99001.xml so that loading finds the sample 99001.AM
    // beside it by the same stem.
    void SetUp() override
    {
        const std::string path = m_folder.File("99001.xml");
        WriteFile(path, ReadFile(FixturePath("station-12001.xml")));
        WriteFile(m_folder.File("99001.AM"), ReadFile(SamplePath("99001.AM")));
        ASSERT_TRUE(m_station.LoadDescriptorXmlFile(path));
    }

    ScratchFolder m_folder;
    CStation m_station;
};

TEST_F(StationChecksumsTest, ChecksumOfWrittenDocumentLeavesItAsWritten)
{
    // Renaming makes the live station differ from the loaded one. The written document's checksum
    // must then match the station's computed checksum but not the checksum stored at load time.
    m_station.SetName("Other Brook");
    pugi::xml_document written;
    m_station.WriteXml(written);
    const std::string before = Print(written);

    EXPECT_EQ(CStation::ComputeChecksum(written), m_station.ComputeChecksum());
    EXPECT_NE(CStation::ComputeChecksum(written), m_station.GetStoredChecksum());
    // The "checksum" attribute is back in its place.
    EXPECT_EQ(Print(written), before);
}

TEST_F(StationChecksumsTest, AgreeAndWriteTellWhetherTheStationChanged)
{
    CStationChecksums unchanged;
    EXPECT_TRUE(unchanged.Agree(m_station));

    // Changing the first annual maximum makes a fresh CStationChecksums disagree with the station.
    // Its WriteXml returns false for a changed station, yet still writes the same document as the
    // station's own WriteXml.
    m_station.GetAnnualMaxima()->SetValue(0, 1.0f);
    CStationChecksums edited;
    pugi::xml_document document;
    EXPECT_FALSE(edited.WriteXml(m_station, document));
    EXPECT_FALSE(edited.Agree(m_station));
    pugi::xml_document expected;
    m_station.WriteXml(expected);
    EXPECT_EQ(Print(document), Print(expected));
}

}  // namespace
