// Every file the program writes parses as XML whatever the user typed or
// pasted: station, group and project texts holding each C0 control are
// written by the project, station, group and XML report writers, and each
// file is checked byte by byte (and by xmllint when it is installed).

#include "XmlReportTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "project/TestFolders.h"
#include "stations/XmlText.h"

namespace
{
using namespace std::string_literals;
using report_test::ReportTest;

// Why the XML bytes are not a well-formed XML 1.0 document as far as
// characters go; empty when they are. Checked without the program's own
// character code: raw bytes below 0x20 other than tab, line feed and
// carriage return, and character references to such code points.
std::string ForbiddenCharacters(const std::string& bytes)
{
    for (std::size_t i = 0; i < bytes.size(); ++i)
    {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r')
            return "raw control " + std::to_string(byte) + " at " + std::to_string(i);
    }
    static const std::regex reference("&#(x[0-9A-Fa-f]+|[0-9]+);");
    for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), reference); it != std::sregex_iterator(); ++it)
    {
        const std::string digits = (*it)[1];
        const unsigned long code =
            digits[0] == 'x' ? std::stoul(digits.substr(1), nullptr, 16) : std::stoul(digits, nullptr, 10);
        if (code < 0x20 && code != 0x9 && code != 0xA && code != 0xD)
            return "reference " + it->str();
    }
    return {};
}

class XmlWritersControlCharactersTest : public ReportTest
{
};

TEST_F(XmlWritersControlCharactersTest, EveryWrittenFileParsesWithEachC0Control)
{
    tarnel_test::TempFolder folder;
    std::vector<std::string> written;
    for (int code = 0; code < 0x20; ++code)
    {
        SCOPED_TRACE(code);
        const char control = static_cast<char>(code);
        const std::string text = "before"s + control + "after";
        CDocTarnelQOV& document = NewDocument();
        CPoolingGroup* group = MakeProject(document);
        CStation* site = document.GetSiteOfInterest();
        ASSERT_NE(site, nullptr);
        site->SetName("Site " + text);
        site->SetLocation("At " + text);
        site->SetComment(-1, "User comments", "Pasted " + text);
        group->SetName("Group " + text);
        group->SetStationComment(1002, CExtString("Member " + text));
        group->SetDonorComment(1003, CExtString("Donor " + text));

        const std::string stem = folder / ("c" + std::to_string(code));
        ASSERT_TRUE(document.WriteProjectXml(stem + ".txml"));
        ASSERT_TRUE(site->SaveStationXml(stem + "-station.xml", &m_shell));
        pugi::xml_document groupDocument;
        group->SaveXml(groupDocument);
        tarnel_test::WriteBytes(stem + "-group.xml", SaveXmlDocument(groupDocument, "\t", pugi::format_indent));
        CXmlReportWriter report;
        ASSERT_TRUE(report.Save(*group, stem + "-report.xml"));

        for (const char* suffix : {".txml", "-station.xml", "-group.xml", "-report.xml"})
        {
            const std::string path = stem + suffix;
            const std::string bytes = tarnel_test::ReadBytes(path);
            pugi::xml_document parsed;
            EXPECT_TRUE(parsed.load_string(bytes.c_str())) << path;
            EXPECT_EQ(ForbiddenCharacters(bytes), "") << path;
            // The words on both sides of the control survive.
            EXPECT_NE(bytes.find("before"), std::string::npos) << path;
            EXPECT_NE(bytes.find("after"), std::string::npos) << path;
            written.push_back(path);
        }
        const std::string project = tarnel_test::ReadBytes(stem + ".txml");
        const bool kept = code == '\t' || code == '\n' || code == '\r';
        if (!kept)
            EXPECT_NE(project.find("Pasted before after"), std::string::npos);
        m_documents.clear();
    }

    if (std::system("xmllint --version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xmllint is not installed";
    std::string command = "xmllint --noout";
    for (const std::string& path : written)
        command += " '" + path + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
}

}  // namespace
