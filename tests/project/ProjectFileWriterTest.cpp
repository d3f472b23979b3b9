// Writing project files: the layout, the number texts, the method year's
// differences, the site's "modified" mark, a comma-decimal locale and the
// round trip through the reader.

#include "ProjectFileTestSupport.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <optional>

#include <pugixml.hpp>

#include "pooling/PoolingGroup.h"
#include "project/ProgramVersion.h"
#include "stations/Station.h"

namespace
{
using tarnel_test::kSyntheticDatasetName;

// 2024-03-05 14:07:09 UTC.
constexpr std::time_t kCreated = 1709647629;

// The program version as project files carry it: "%d.%d.%04d" of major,
// minor and the third number.
std::string ProgramVersionText()
{
    // GetFileVersionNumbers supplies the three numbers; the {:04} spec zero-pads only the third,
    // so major 5, minor 0 and third 12 give "5.0.0012".
    const CFileVersionNumbers version = GetFileVersionNumbers();
    return fmt::format("{}.{}.{:04}", version.major, version.minor, version.third);
}

// Makes a comma-decimal LC_NUMERIC the process's for the life of the object:
// a German locale when the system has one, else a one-category locale built
// with localedef in a temporary folder. The old locale (and LOCPATH) come
// back afterwards.
class CommaDecimalLocale
{
public:
    // The first installed locale that setlocale accepts wins and the constructor returns at once;
    // only when none is accepted does it build its own locale, so m_path stays empty on systems
    // that have one.
    CommaDecimalLocale()
    {
        // setlocale's returned pointer may be overwritten by the next setlocale call, so the name
        // is copied into a string before any locale is changed.
        m_previous = std::setlocale(LC_NUMERIC, nullptr);
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "nl_NL.UTF-8"})
            if (std::setlocale(LC_NUMERIC, name) != nullptr)
                return;
        const std::string source = m_folder / "comma.src";
        // The definition holds the LC_NUMERIC category only: comma as decimal point, full stop as
        // thousands separator, and groups of three.
        tarnel_test::WriteBytes(source, "LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \".\"\ngrouping 3;3\n"
                                        "END LC_NUMERIC\n");
        // -c makes localedef write its output despite warnings, and the output is silenced. The
        // compiled locale goes to the temporary folder under the name xx_XX.
        const std::string command = fmt::format("localedef -i '{}' -c -f ANSI_X3.4-1968 '{}' >/dev/null 2>&1",
                                                source, m_folder / "xx_XX");
        // Only a failure to run the shell returns here. A localedef that ran and failed leaves the
        // C locale in force, and the test then skips after IsCommaDecimal.
        if (std::system(command.c_str()) == -1)
            return;
        // LOCPATH makes setlocale look for xx_XX in the temporary folder. Being an optional
        // ScopedEnv, the variable changes only on this path.
        m_path.emplace("LOCPATH", m_folder.Path().c_str());
        std::setlocale(LC_NUMERIC, "xx_XX");
    }
    // The destructor body runs before the members are destroyed. The locale therefore goes back
    // while LOCPATH still names the folder. m_path is destroyed before m_folder, the reverse of
    // declaration order, so LOCPATH is restored before the folder is removed.
    ~CommaDecimalLocale() { std::setlocale(LC_NUMERIC, m_previous.c_str()); }
    // Whether the locale in force writes a comma.
    static bool IsCommaDecimal() { return std::to_string(1.5) == "1,500000"; }

private:
    std::string m_previous;
    tarnel_test::TempFolder m_folder;
    std::optional<tarnel_test::ScopedEnv> m_path;
};

// Each test builds its project through MakeProject, so the expected texts below follow from the
// settings made there.
class ProjectFileWriterTest : public tarnel_test::ProjectFileTest
{
protected:
    // A 2008 project of the synthetic dataset without site or groups, with
    // settings set away from some defaults.
    CDocTarnelQOV& MakeProject()
    {
        CDocTarnelQOV& document = NewProject2008();
        // Return period 1 is kept and written as "1", showing that the writer does not drop the
        // smallest period.
        document.SetReturnPeriods({1, 2, 100});
        // Any nonzero seed-use-time value is written as "true", so 5 tests more than the value 1.
        document.SetSeedUseTime(5);
        document.SetRandomSeed(-7);
        // Fitting option codes follow the layout's order: GLO 0, GUM 1, GEV 2, LN3 3, PE3 4, GPA
        // 5, KAP 6. The four calls therefore give GLO 1, GEV 2, PE3 60 and KAP 2, and every other
        // code gives 0.
        document.SetSelectedFittingOption(0, 1);
        document.SetSelectedFittingOption(2, 2);
        document.SetSelectedFittingOption(4, 60);
        document.SetSelectedFittingOption(6, 2);
        // Group codes 0, 2 and 6 are GLO, GEV and KAP. Code 7 is GLNFY, which only a 2025 project
        // writes, so it shows up only after the method-year switch below.
        document.SetGroupDistributionSelected(0, true);
        document.SetGroupDistributionSelected(2, true);
        document.SetGroupDistributionSelected(6, true);
        document.SetGroupDistributionSelected(7, true);
        return document;
    }
};

TEST_F(ProjectFileWriterTest, WritesTheLayoutWithTabs)
{
    // The created attribute is local time, so fixing the zone at UTC makes kCreated format as
    // 14:07:09 on any host.
    tarnel_test::UtcZone utc;
    CDocTarnelQOV& document = MakeProject();
    // Written by hand from the file layout: declaration, root attributes in
    // order, one tab per level; seed use time 5 is "true", the seed -7 "-7",
    // return period 1 "1", the dispersion 1.38 with six decimals; no site
    // station, and no GLNFY in a 2008 project.
    const std::string expected = fmt::format(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Project version=\"6\" tarnelVersion=\"{}\" tarnelMethod=\"2008\" peakFlowsDataset=\"{}\" "
        "peakFlowsDatasetVersion=\"13.0.4.0\" created=\"05-03-2024 14:07:09\">\n"
        "\t<SupplementaryStationPath active=\"false\" />\n"
        "\t<ReturnPeriods>\n"
        "\t\t<ReturnPeriod>1</ReturnPeriod>\n"
        "\t\t<ReturnPeriod>2</ReturnPeriod>\n"
        "\t\t<ReturnPeriod>100</ReturnPeriod>\n"
        "\t</ReturnPeriods>\n"
        "\t<Options>\n"
        "\t\t<ConfidenceIntervals>\n"
        "\t\t\t<Resampling>199</Resampling>\n"
        "\t\t\t<Min>80</Min>\n"
        "\t\t\t<Max>95</Max>\n"
        "\t\t\t<Confidence>95</Confidence>\n"
        "\t\t\t<SeedUseTime>true</SeedUseTime>\n"
        "\t\t\t<Seed>-7</Seed>\n"
        "\t\t\t<Display>1</Display>\n"
        "\t\t</ConfidenceIntervals>\n"
        "\t\t<POTDispersion>1.380000</POTDispersion>\n"
        "\t\t<UseQOVRejectedPORs>false</UseQOVRejectedPORs>\n"
        "\t\t<EstimateQMEDFromPOT>true</EstimateQMEDFromPOT>\n"
        "\t</Options>\n"
        "\t<SiteOfInterest>\n"
        "\t\t<Standardise>1</Standardise>\n"
        "\t\t<Distributions>\n"
        "\t\t\t<GLO>1</GLO>\n"
        "\t\t\t<GUM>0</GUM>\n"
        "\t\t\t<GEV>2</GEV>\n"
        "\t\t\t<LN3>0</LN3>\n"
        "\t\t\t<PE3>60</PE3>\n"
        "\t\t\t<GPA>0</GPA>\n"
        "\t\t\t<KAP>2</KAP>\n"
        "\t\t</Distributions>\n"
        "\t\t<ConfidenceIntervals>\n"
        "\t\t\t<Fitting>8</Fitting>\n"
        "\t\t\t<Technique>4</Technique>\n"
        "\t\t\t<Skewness>0</Skewness>\n"
        "\t\t</ConfidenceIntervals>\n"
        "\t</SiteOfInterest>\n"
        "\t<PoolingGroups>\n"
        "\t\t<Standardise>1</Standardise>\n"
        "\t\t<Distributions>\n"
        "\t\t\t<GLO>1</GLO>\n"
        "\t\t\t<GUM>0</GUM>\n"
        "\t\t\t<GEV>1</GEV>\n"
        "\t\t\t<LN3>0</LN3>\n"
        "\t\t\t<PE3>0</PE3>\n"
        "\t\t\t<GPA>0</GPA>\n"
        "\t\t\t<KAP>1</KAP>\n"
        "\t\t</Distributions>\n"
        "\t</PoolingGroups>\n"
        "</Project>\n",
        ProgramVersionText(), kSyntheticDatasetName);
    // BuildProjectXml takes the creation time as a parameter, which is why the whole text, created
    // stamp included, can be compared byte for byte.
    EXPECT_EQ(document.BuildProjectXml(kCreated), expected);

    // The same project switched to 2025: version 7 and GLNFY.
    ASSERT_TRUE(document.SetMethodYear(2025));
    const std::string text2025 = document.BuildProjectXml(kCreated);
    EXPECT_NE(text2025.find("<Project version=\"7\" tarnelVersion=\"" + ProgramVersionText() +
                            "\" tarnelMethod=\"2025\" "),
              std::string::npos);
    EXPECT_NE(text2025.find("\t\t\t<KAP>1</KAP>\n\t\t\t<GLNFY>1</GLNFY>\n\t\t</Distributions>\n\t</PoolingGroups>"),
              std::string::npos);
}

TEST_F(ProjectFileWriterTest, WritesTheSameBytesUnderACommaDecimalLocale)
{
    tarnel_test::UtcZone utc;
    CDocTarnelQOV& document = MakeProject();
    // 2.5 has an exact binary form, so a comma locale could change its text only in the separator,
    // "2,500000".
    document.SetPotDispersion(2.5);
    const std::string plain = document.BuildProjectXml(kCreated);
    // This baseline is built under the C locale, before the comma locale takes effect in the inner
    // scope.
    ASSERT_NE(plain.find("<POTDispersion>2.500000</POTDispersion>"), std::string::npos);
    {
        CommaDecimalLocale comma;
        // The fallback locale may not have been built. In that case to_string still writes a full
        // stop and the test is skipped.
        if (!CommaDecimalLocale::IsCommaDecimal())
            GTEST_SKIP() << "no comma-decimal locale on this system";
        // Under the comma locale the writer must produce exactly the baseline bytes.
        EXPECT_EQ(document.BuildProjectXml(kCreated), plain);
        // And the file reads back the same under it.
        const std::string path = File("comma.txml");
        tarnel_test::WriteBytes(path, plain);
        CDocTarnelQOV& again = NewDocument();
        // LoadProjectXml returns 0 on success. The read must also parse "2.500000" with a full
        // stop while the comma locale is in force.
        EXPECT_EQ(again.LoadProjectXml(path), 0);
        EXPECT_DOUBLE_EQ(again.GetPotDispersion(), 2.5);
    }
}

TEST_F(ProjectFileWriterTest, SiteStationIsMarkedModifiedByItsChecksum)
{
    // A project file whose site carries the checksum of its content.
    CStation source;
    // Station 1002 is one of the synthetic dataset's files, written by SetUp into the dataset
    // folder.
    ASSERT_TRUE(source.LoadFile(DatasetFolder() + "/1002.xml", ""));
    pugi::xml_document stationDocument;
    source.WriteXml(stationDocument);
    pugi::xml_node station = stationDocument.child("Station");
    const std::uint32_t checksum = source.ComputeChecksum();
    // The station's XML may or may not carry a checksum attribute already. Either way it ends up
    // holding the checksum of the unedited content.
    if (pugi::xml_attribute attribute = station.attribute("checksum"))
        attribute.set_value(checksum);
    else
        station.append_attribute("checksum").set_value(checksum);
    pugi::xml_document project;
    ASSERT_TRUE(project.load_string(ProjectText(Attributes2008(), SettingsBody()).c_str()));
    // The station goes after the settings children, so the file's site holds Standardise, then the
    // station.
    project.child("Project").child("SiteOfInterest").append_copy(station);
    const std::string path = File("site.txml");
    ASSERT_TRUE(project.save_file(path.c_str()));

    CDocTarnelQOV& document = NewDocument();
    ASSERT_EQ(document.LoadProjectXml(path), 0);
    ASSERT_NE(document.GetSiteOfInterest(), nullptr);
    pugi::xml_document written;
    ASSERT_TRUE(written.load_string(document.BuildProjectXml(kCreated).c_str()));
    pugi::xml_node site = written.child("Project").child("SiteOfInterest");
    // The loaded content still matches the stored checksum, so the writer marks the station
    // unmodified and keeps the checksum it read.
    EXPECT_STREQ(site.child("Station").attribute("modified").value(), "false");
    EXPECT_EQ(site.child("Station").attribute("checksum").as_uint(), checksum);
    // The order of the site's children.
    std::vector<std::string> names;
    for (const pugi::xml_node child : site.children())
        names.emplace_back(child.name());
    // On writing, the station comes last, after the three settings children, whatever order the
    // file had.
    EXPECT_EQ(names, (std::vector<std::string>{"Standardise", "Distributions", "ConfidenceIntervals", "Station"}));

    // An edit makes the content differ from the checksum.
    ASSERT_TRUE(document.GetSiteOfInterest()->SetComment(0, "User comments", "Weir rebuilt in 2003"));
    ASSERT_TRUE(written.load_string(document.BuildProjectXml(kCreated).c_str()));
    EXPECT_STREQ(written.child("Project").child("SiteOfInterest").child("Station").attribute("modified").value(),
                 "true");
}

TEST_F(ProjectFileWriterTest, RoundTripKeepsSettingsAndBytes)
{
    CDocTarnelQOV& first = MakeProject();
    first.SetSupplementaryData(true, "/data/extra");
    first.SetSeedUseTime(0);
    first.SetRandomSeed(1234);
    first.SetResamplingCount(999);
    first.SetCIRange(70, 99);
    first.SetConfidenceLevel(90);
    first.SetCIDisplay(2);
    first.SetPotDispersion(2.25);
    first.SetUseRejectedPeriods(1);
    first.SetUsePotQmed(0);
    first.SetSiteStandardisation(3);
    first.SetPooledStandardiseMode(0);
    first.SetSiteCISettings(4, 2, 3);
    // The station is made site of interest through its raw pointer before the unique_ptr is handed
    // to the document.
    auto station = std::make_unique<CStation>();
    ASSERT_TRUE(station->LoadFile(DatasetFolder() + "/1003.xml", ""));
    first.SetSiteOfInterest(station.get());
    first.AddStation(station, false);
    const std::string path = File("round.txml");
    // No UtcZone here: the two writes may differ only in the created stamp, which withoutCreated
    // removes before comparing.
    ASSERT_TRUE(first.WriteProjectXml(path));
    const std::string firstText = tarnel_test::ReadBytes(path);

    CDocTarnelQOV& second = NewDocument();
    ASSERT_EQ(second.LoadProjectXml(path), 0);
    EXPECT_EQ(second.GetMethodYear(), 2008);
    EXPECT_TRUE(second.UsesSupplementaryData());
    EXPECT_EQ(second.GetSupplementaryFolder(), "/data/extra");
    EXPECT_EQ(second.GetReturnPeriodList(), (std::vector<int>{1, 2, 100}));
    EXPECT_EQ(second.GetSeedUseTime(), 0);
    EXPECT_EQ(second.GetRandomSeed(), 1234);
    EXPECT_EQ(second.GetResamplingCount(), 999);
    int minimum = 0, maximum = 0;
    second.GetCIRange(minimum, maximum);
    EXPECT_EQ(minimum, 70);
    EXPECT_EQ(maximum, 99);
    EXPECT_EQ(second.GetConfidenceLevel(), 90);
    EXPECT_EQ(second.GetCIDisplay(), 2u);
    EXPECT_DOUBLE_EQ(second.GetPotDispersion(), 2.25);
    EXPECT_EQ(second.GetUseRejectedPeriods(), 1);
    EXPECT_EQ(second.GetUsePotQmed(), 0);
    EXPECT_EQ(second.GetSiteStandardisation(), 3);
    EXPECT_EQ(second.GetPooledStandardisation(), 0);
    // Codes 0 to 6 cover every distribution of a 2008 file, and each must read back as it was
    // written.
    for (int code = 0; code < 7; ++code)
        EXPECT_EQ(second.GetSelectedFittingOption(code), first.GetSelectedFittingOption(code)) << code;
    // Codes 0 to 6: a 2008 file has no GLNFY.
    for (int code = 0; code < 7; ++code)
        EXPECT_EQ(second.IsGroupDistributionSelected(code), first.IsGroupDistributionSelected(code)) << code;
    int fitting = 0, technique = 0, skewness = 0;
    second.GetSiteCISettings(fitting, technique, skewness);
    EXPECT_EQ(fitting, 4);
    EXPECT_EQ(technique, 2);
    EXPECT_EQ(skewness, 3);
    ASSERT_NE(second.GetSiteOfInterest(), nullptr);
    // The site is rebuilt from the file by station number, which matches the dataset file
    // 1003.xml.
    EXPECT_EQ(second.GetSiteOfInterest()->GetNumber(), 1003u);
    // A document that has just been loaded has nothing to save.
    EXPECT_FALSE(second.IsModifiedDeep());

    // Written again, the same bytes apart from the time of writing.
    ASSERT_TRUE(second.WriteProjectXml(path));
    const std::string secondText = tarnel_test::ReadBytes(path);
    const auto withoutCreated = [](std::string text) {
        // " created=\"" is ten characters, so start + 10 is the first character of the value. The
        // erase runs from the leading space through the closing quote, so created="05-03-2024
        // 14:07:09" goes along with its space.
        const std::size_t start = text.find(" created=\"");
        return text.erase(start, text.find('"', start + 10) + 1 - start);
    };
    EXPECT_EQ(withoutCreated(secondText), withoutCreated(firstText));
}

TEST_F(ProjectFileWriterTest, EverySeedComesBack)
{
    // -2147483647 - 1 is the smallest 32-bit int. The literal 2147483648 would not have type int,
    // so it is written this way. The list covers a negative seed, both ends of the range and zero.
    for (const int seed : {-7, -2147483647 - 1, 0, 2147483647})
    {
        CDocTarnelQOV& first = MakeProject();
        first.SetSeedUseTime(0);
        first.SetRandomSeed(seed);
        const std::string path = File("seed.txml");
        ASSERT_TRUE(first.WriteProjectXml(path));
        // The seed must appear in decimal, with its sign, exactly as fmt prints it.
        EXPECT_NE(tarnel_test::ReadBytes(path).find(fmt::format("<Seed>{}</Seed>", seed)), std::string::npos);
        CDocTarnelQOV& second = NewDocument();
        // 99 differs from every seed in the list, so a read that failed to set the seed would be
        // seen.
        second.SetRandomSeed(99);
        ASSERT_EQ(second.LoadProjectXml(path), 0);
        EXPECT_EQ(second.GetRandomSeed(), seed);
        EXPECT_EQ(second.GetSeedUseTime(), 0);
        // Even the extreme values must read back without any load error being recorded.
        EXPECT_TRUE(second.GetLoadErrors().empty()) << seed;
    }
}

TEST_F(ProjectFileWriterTest, TextAfterANulReferenceSurvivesASave)
{
    // A file of another program with references to characters XML does not
    // allow: read, each is a space and nothing after it is lost; written
    // back, the file is XML that any parser reads.
    const std::string path = WriteProject(
        "nul.txml", Attributes2008(),
        SettingsBody() +
            "<PoolingGroups><PoolingGroup name=\"North&#0;Group\"><ReturnPeriod>1</ReturnPeriod>"
            "<URBEXTYear>2000</URBEXTYear><SuitabilityComments>"
            "<Comment stationNumber=\"1002\">before&#0;after&#x1F;end&#11;</Comment>"
            "</SuitabilityComments></PoolingGroup></PoolingGroups>\n");
    CDocTarnelQOV& document = NewDocument();
    ASSERT_EQ(document.LoadProjectXml(path), 0);
    ASSERT_EQ(document.GetPoolingGroupCount(), 1);
    CPoolingGroup* group = document.GetPoolingGroupAt(0);
    // "&#0;" in the attribute becomes one space, so "North&#0;Group" reads as "North Group".
    EXPECT_EQ(group->GetName(), "North Group");
    // Each of the three references (&#0;, &#x1F; and &#11;) becomes a space, and the text after
    // each is kept, giving "before after end ".
    EXPECT_EQ(group->GetComment(1002), "before after end ");

    const std::string saved = File("saved.txml");
    ASSERT_TRUE(document.WriteProjectXml(saved));
    const std::string text = tarnel_test::ReadBytes(saved);
    EXPECT_NE(text.find("before after end"), std::string::npos);
    EXPECT_EQ(text.find("&#0;"), std::string::npos);
    // Every byte below 0x20 other than tab, newline and carriage return is rejected, so no raw
    // control character reaches the saved file.
    for (const char c : text)
        EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r');
    // xmllint is used only when installed; a status of 0 means it parsed the file without error.
    if (std::system("xmllint --version >/dev/null 2>&1") == 0)
        EXPECT_EQ(std::system(("xmllint --noout '" + saved + "'").c_str()), 0);
}

TEST_F(ProjectFileWriterTest, GroupsNamedLikeTheCurrentGroupAreSelected)
{
    CDocTarnelQOV& document = MakeProject();
    std::vector<CPoolingGroup*> groups;
    // The two "North" groups are separate objects that share a name.
    for (const char* name : {"North", "South", "North"})
    {
        auto group = std::make_unique<CPoolingGroup>();
        group->SetName(name);
        groups.push_back(group.get());
        document.AppendPoolingGroup(group);
    }
    // Each call rebuilds the XML and lists every group's name and selected attribute, in file
    // order.
    const auto selectedMarks = [&document]() {
        pugi::xml_document written;
        EXPECT_TRUE(written.load_string(document.BuildProjectXml(kCreated).c_str()));
        std::vector<std::string> marks;
        for (const pugi::xml_node group : written.child("Project").child("PoolingGroups").children("PoolingGroup"))
            marks.push_back(fmt::format("{} {}", group.attribute("name").value(), group.attribute("selected").value()));
        return marks;
    };
    // No group is active yet, so every group is written as unselected.
    EXPECT_EQ(selectedMarks(), (std::vector<std::string>{"North false", "South false", "North false"}));
    document.SetActivePoolingGroup(groups[2]);
    // Only the third group is made active. Selection is written by name, so the first "North" is
    // marked too.
    EXPECT_EQ(selectedMarks(), (std::vector<std::string>{"North true", "South false", "North true"}));
    // Writing changes no group's modified flag.
    for (CPoolingGroup* group : groups)
        group->SetModified(1);
    selectedMarks();
    for (CPoolingGroup* group : groups)
        EXPECT_EQ(group->IsModified(), 1);
}

TEST_F(ProjectFileWriterTest, RoundTripKeepsGroups)
{
    CDocTarnelQOV& first = MakeProject();
    first.SetRandomSeed(321);
    auto station = std::make_unique<CStation>();
    ASSERT_TRUE(station->LoadFile(DatasetFolder() + "/1001.xml", ""));
    first.SetSiteOfInterest(station.get());
    // The site, 1001, is added as a document station like the members.
    first.AddStation(station, false);
    // Two members of the dataset, which the file names by number only.
    std::vector<CStation*> members;
    for (const char* file : {"/1002.xml", "/1003.xml"})
    {
        auto member = std::make_unique<CStation>();
        ASSERT_TRUE(member->LoadFile(DatasetFolder() + file, ""));
        members.push_back(member.get());
        first.AddStation(member, false);
    }
    for (const char* name : {"North", "South"})
    {
        auto group = std::make_unique<CPoolingGroup>();
        group->SetSubjectStation(first.GetSiteOfInterest());
        group->SetName(name);
        for (CStation* member : members)
            ASSERT_TRUE(group->AddStation(member));
        first.AppendPoolingGroup(group);
    }
    const std::string path = File("groups.txml");
    ASSERT_TRUE(first.WriteProjectXml(path));
    const std::string firstText = tarnel_test::ReadBytes(path);

    // The calls are cleared so that the counts below see only what this load and ShowInProjectTree
    // do.
    m_shell.calls.clear();
    CDocTarnelQOV& second = NewDocument();
    // Read while another project is the open one: the file's stations go to
    // the document being read, and the open project stays as it was.
    SetProjectDocument(&first);
    ASSERT_EQ(second.LoadProjectXml(path), 0);
    EXPECT_EQ(GetProjectDocument(), &first);
    // first keeps its three stations (1001, 1002 and 1003); the load added none to it.
    EXPECT_EQ(first.GetStationCount(), 3);
    ASSERT_EQ(second.GetPoolingGroupCount(), 2);
    EXPECT_EQ(second.GetPoolingGroupAt(0)->GetName(), "North");
    EXPECT_EQ(second.GetPoolingGroupAt(1)->GetName(), "South");
    // The members came from the dataset, once each.
    EXPECT_EQ(second.GetPoolingGroupAt(0)->GetStationCount(), 2);
    // Three stations in all: the site plus the two members, each added once even though both
    // groups list them.
    EXPECT_EQ(second.GetStationCount(), 3);
    EXPECT_TRUE(second.HasStation(1002));
    EXPECT_TRUE(second.HasStation(1003));
    // The read tells the tree nothing (the open project's tree is not the
    // file's); the document lists its site and groups when asked.
    EXPECT_EQ(std::count(m_shell.calls.begin(), m_shell.calls.end(), "tree add group"), 0);
    second.ShowInProjectTree();
    // ShowInProjectTree adds one tree entry per group, so there are two.
    EXPECT_EQ(std::count(m_shell.calls.begin(), m_shell.calls.end(), "tree add group"), 2);
    EXPECT_FALSE(second.IsModifiedDeep());
    ASSERT_TRUE(second.WriteProjectXml(path));
    const auto withoutCreated = [](std::string text) {
        const std::size_t start = text.find(" created=\"");
        return text.erase(start, text.find('"', start + 10) + 1 - start);
    };
    // The rewrite matches the first write apart from the created stamp, so groups and members keep
    // their order and content through the round trip.
    EXPECT_EQ(withoutCreated(tarnel_test::ReadBytes(path)), withoutCreated(firstText));
}

} // namespace
