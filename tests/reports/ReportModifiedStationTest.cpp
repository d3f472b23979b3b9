// The "*" of a station label in the reports, the "*modified station"
// footnote of the HTML member tables and the XML report's "modified"
// attribute follow one test of the station: never edited, edited and not
// saved, edited and saved, and after the saved project is read again.

#include "HtmlReportTestSupport.h"
#include "project/ProjectFileTestSupport.h"

#include "reports/XmlReportWriter.h"

#include <string>
#include <vector>

namespace
{

using html_test::AllText;

// What the reports say of one member station.
struct StationMarks
{
    std::string xmlName;
    std::string xmlModified;
    std::string htmlLabel;
    bool operator==(const StationMarks&) const = default;
};

std::ostream& operator<<(std::ostream& out, const StationMarks& marks)
{
    return out << "{" << marks.xmlName << ", modified=" << marks.xmlModified << ", " << marks.htmlLabel << "}";
}

class ReportModifiedStationTest : public tarnel_test::ProjectFileTest
{
protected:
    // A 2008 project of the synthetic dataset: the site 1001 and a group of
    // the site and 1002 to 1004, as the group dialog leaves it.
    CPoolingGroup& MakeProject(CDocTarnelQOV& document)
    {
        CStation* site = document.SetSiteOfInterest(DatasetFolder() + "/1001.xml");
        EXPECT_NE(site, nullptr);
        auto group = std::make_unique<CPoolingGroup>();
        group->SetName("Marks");
        group->SetSubjectStation(site);
        group->AddStation(site);
        for (int number : {1002, 1003, 1004})
        {
            CStation* member = document.AddStationFromFile(fmt::format("{}/{}.xml", DatasetFolder(), number), false);
            EXPECT_NE(member, nullptr);
            group->AddStation(member);
        }
        group->SetUrbanStrategy(false);
        group->SetQmed(40.0);
        group->SetQMEDCalculated(1);
        group->SetModified(0);
        CPoolingGroup& added = *group;
        document.AppendPoolingGroup(group);
        document.SetDefaultFittings();
        document.SetReturnPeriods({2, 10});
        return added;
    }

    // The reports' marks of the group's member number.
    static StationMarks Marks(CPoolingGroup& group, std::uint32_t number)
    {
        StationMarks marks;
        CXmlReportWriter writer;
        const pugi::xml_document xml = writer.BuildReport(group);
        const std::string station = fmt::format("//GrowthCurveResults/PoolingGroup/Station[starts-with(Name,'{}')]",
                                                number);
        const pugi::xml_node element = xml.select_node(station.c_str()).node();
        marks.xmlName = element.child_value("Name");
        marks.xmlModified = element.attribute("modified").value();

        const pugi::xml_document page = html_test::BuildPage(group);
        const pugi::xml_node table = html_test::Table(page, "Pooling group AM data");
        marks.htmlLabel = AllText(html_test::RowStarting(table, std::to_string(number)).first_child());
        return marks;
    }

    // The footnotes of the HTML report's member tables (2008: the AM table
    // alone).
    static std::vector<std::string> Footnotes(CPoolingGroup& group)
    {
        const pugi::xml_document page = html_test::BuildPage(group);
        const pugi::xml_node section = page.select_node("//section[h3='Growth curve data and results']").node();
        std::vector<std::string> footnotes;
        for (const pugi::xml_node p : section.children("p"))
            footnotes.push_back(AllText(p));
        return footnotes;
    }
    static std::vector<std::string> Explained() { return {"*modified station"}; }

    static StationMarks Unmarked(std::uint32_t number)
    {
        const std::string label = fmt::format("{} (Synthetic Water {} @ Gauge {})", number, number, number);
        return {label, "false", label};
    }
    static StationMarks Marked(std::uint32_t number)
    {
        const std::string label = fmt::format("{}* (Synthetic Water {} @ Gauge {})", number, number, number);
        return {label, "true", label};
    }

    // The project written and read into a fresh document; its group.
    CPoolingGroup& Reopen(CDocTarnelQOV& document)
    {
        const std::string path = File("marks.txml");
        EXPECT_TRUE(document.SaveProject(path));
        CDocTarnelQOV& reopened = NewDocument();
        EXPECT_EQ(reopened.LoadProjectXml(path), 0);
        EXPECT_FALSE(reopened.IsModifiedDeep());
        EXPECT_EQ(reopened.GetPoolingGroupCount(), 1);
        return *reopened.GetPoolingGroupAt(0);
    }
};

TEST_F(ReportModifiedStationTest, NeverEditedStationsCarryNoStarBeforeOrAfterASave)
{
    CDocTarnelQOV& document = NewProject2008();
    CPoolingGroup& group = MakeProject(document);
    ASSERT_EQ(Marks(group, 1001), Unmarked(1001));
    EXPECT_EQ(Marks(group, 1002), Unmarked(1002));
    EXPECT_TRUE(Footnotes(group).empty());

    CPoolingGroup& reopened = Reopen(document);
    EXPECT_EQ(Marks(reopened, 1001), Unmarked(1001));
    EXPECT_EQ(Marks(reopened, 1002), Unmarked(1002));
    EXPECT_TRUE(Footnotes(reopened).empty());
}

TEST_F(ReportModifiedStationTest, EditedStationsAreStarredAndExplainedSavedOrNot)
{
    CDocTarnelQOV& document = NewProject2008();
    CPoolingGroup& group = MakeProject(document);
    CStation& site = *document.GetSiteOfInterest();
    CStation& member = *document.FindStation(1003);

    // A value changed in an open window, the edit not yet ended.
    ASSERT_TRUE(site.GetAnnualMaxima()->SetValue(0, 999.0f));
    EXPECT_EQ(Marks(group, 1001), Marked(1001));
    EXPECT_EQ(Marks(group, 1002), Unmarked(1002));
    EXPECT_EQ(Footnotes(group), Explained());
    // The edit ended: the station is marked edited in the project, as the
    // main window marks it.
    site.SetEdited(1);
    EXPECT_EQ(Marks(group, 1001), Marked(1001));

    // A member's suitability changed and its edit ended.
    member.GetSuitability()->SetSuitableForQmed(!member.GetSuitability()->IsSuitableForQmed(), false);
    member.SetEdited(1);
    EXPECT_EQ(Marks(group, 1003), Marked(1003));

    // Saved: no unsaved change is left, the edited mark stays.
    ASSERT_TRUE(document.SaveProject(File("edited.txml")));
    EXPECT_FALSE(site.HasUnsavedChanges());
    EXPECT_EQ(Marks(group, 1001), Marked(1001));
    EXPECT_EQ(Marks(group, 1003), Marked(1003));
    EXPECT_EQ(Footnotes(group), Explained());

    // Read again, the file's own mark gives the same reports.
    CPoolingGroup& reopened = Reopen(document);
    EXPECT_EQ(Marks(reopened, 1001), Marked(1001));
    EXPECT_EQ(Marks(reopened, 1003), Marked(1003));
    EXPECT_EQ(Marks(reopened, 1002), Unmarked(1002));
    EXPECT_EQ(Footnotes(reopened), Explained());
}

}  // namespace
