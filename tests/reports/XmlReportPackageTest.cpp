// The package mode's file set: the project save asks the host for one XML
// report per pooling group, and a host that answers with the document's own
// report writes them beside the time-stamped project file.

#include "XmlReportTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "project/TestFolders.h"
#include "files/TextStream.h"

namespace
{
namespace fs = std::filesystem;
using report_test::ReportTest;

TEST_F(ReportTest, PackageModeWritesOneReportPerGroup)
{
    tarnel_test::TempFolder folder;
    CDocTarnelQOV& document = NewPackageDocument(folder.Path());
    CStation* site = AddStation(document, 1001, report_test::kFlowsA);
    CStation* b = AddStation(document, 1002, report_test::kFlowsB);
    CStation* c = AddStation(document, 1003, report_test::kFlowsC);
    const std::vector<std::vector<CStation*>> members = {{site, b}, {site, c}, {site, b, c}};
    for (const std::vector<CStation*>& list : members)
        AddGroup(document, site, list);

    ASSERT_TRUE(document.SaveProject(""));

    // The stamp of the fixed clock, 5 March 2026 14:07:09.
    const std::string stamp = "2026_03_05_1407_09";
    std::set<std::string> written;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.Path()))
        written.insert(entry.path().filename().string());
    EXPECT_EQ(written, (std::set<std::string>{stamp + ".txml", stamp + "_0.xml", stamp + "_1.xml", stamp + "_2.xml"}));

    for (std::size_t i = 0; i < members.size(); ++i)
    {
        pugi::xml_document report;
        ASSERT_TRUE(report.load_file((folder.Path() / fmt::format("{}_{}.xml", stamp, i)).c_str())) << i;
        EXPECT_EQ(Text(report, "/TARNEL/Meta/Created"), report_test::kFixedCreated);
        std::vector<std::string> names;
        for (const pugi::xpath_node name : report.select_nodes("//GrowthCurveResults/PoolingGroup/Station/Name"))
            names.emplace_back(name.node().text().get());
        std::vector<std::string> expected;
        for (const CStation* member : members[i])
            expected.push_back(document.FormatStationLabel(member));
        EXPECT_EQ(names, expected) << i;
    }
    // The project file's own time comes from the same clock.
    EXPECT_NE(tarnel_test::ReadBytes(folder.Path() / (stamp + ".txml")).find("created=\"05-03-2026 14:07:09\""),
              std::string::npos);
    EXPECT_TRUE(m_shell.messages.empty());
}

TEST_F(ReportTest, AFullDiskGivesOneMessageForTheWholeSave)
{
    // Fourteen groups and no file can be written: one box, the project file
    // first, then the reports, at most a dozen lines; nothing is left.
    tarnel_test::TempFolder folder;
    CDocTarnelQOV& document = NewPackageDocument(folder.Path());
    CStation* site = AddStation(document, 1001, report_test::kFlowsA);
    CStation* b = AddStation(document, 1002, report_test::kFlowsB);
    for (int i = 0; i < 14; ++i)
        AddGroup(document, site, {site, b});
    {
        const tarnel_test::FileSizeLimit full(1);
        ASSERT_TRUE(full.IsSet());
        EXPECT_FALSE(document.SaveProject(""));
    }

    const std::string stamp = (folder.Path() / "2026_03_05_1407_09").string();
    std::string expected = "Unable to save project file " + stamp + ".txml. File too large";
    for (int i = 0; i < 11; ++i)
        expected += fmt::format("\nUnable to save report file {}_{}.xml. File too large", stamp, i);
    expected += "\n... and 3 more files.";
    ASSERT_EQ(m_shell.messages.size(), 1u);
    EXPECT_EQ(m_shell.messages[0].text, expected);
    EXPECT_TRUE(fs::is_empty(folder.Path()));
}

TEST_F(ReportTest, AReportThatCannotBeMadeWholeFailsTheWholeSave)
{
    // The text of the second group's report stops growing half-way, as a
    // stream does that finds no more memory: the save fails with one box,
    // puts nothing in place and leaves the project modified; no cut report
    // is saved as a whole one.
    tarnel_test::TempFolder folder;
    CDocTarnelQOV& document = NewPackageDocument(folder.Path());
    CStation* site = AddStation(document, 1001, report_test::kFlowsA);
    CStation* b = AddStation(document, 1002, report_test::kFlowsB);
    CStation* c = AddStation(document, 1003, report_test::kFlowsC);
    AddGroup(document, site, {site, b});
    CPoolingGroup* large = AddGroup(document, site, {site, b, c});
    AddGroup(document, site, {site, c});
    const std::size_t whole = CXmlReportWriter().BuildReportText(*large).size();
    document.SetModifiedFlag(true);
    {
        const CTextStream::CFailureScope cut(whole - 1);
        EXPECT_FALSE(document.SaveProject(""));
    }
    EXPECT_TRUE(fs::is_empty(folder.Path()));
    ASSERT_EQ(m_shell.messages.size(), 1u);
    EXPECT_EQ(m_shell.messages[0].text, "Unable to save project file " +
                                            (folder.Path() / "2026_03_05_1407_09.txml").string() +
                                            ". There was not enough memory to finish the save.");
    EXPECT_TRUE(document.IsModified());

    // With room for the whole text the same save puts the whole set in place.
    EXPECT_TRUE(document.SaveProject(""));
    EXPECT_EQ(tarnel_test::ReadBytes(folder.Path() / "2026_03_05_1407_09_1.xml").size(), whole);
}

}  // namespace
