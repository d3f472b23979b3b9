// The load notes of a project that opened: the main window says once, after
// the project is open, what of its file it could not read; a project read
// in full opens without a word.

#include "AppTestSupport.h"

#include "project/AnnualMaximaEntries.h"
#include "project/DocTarnelQOV.h"
#include "stations/Station.h"

#include <QCoreApplication>

#include <fmt/format.h>

#include <utility>

namespace
{

using namespace app_test;

class ProjectLoadNotesTest : public ShellAppTest
{
protected:
    void SetUp() override
    {
        PrepareSettings();
        ASSERT_TRUE(Start());
        // The new project the program starts with gives way.
        Frame().CloseProject();
    }
    void TearDown() override
    {
        Frame().CloseAllChildren();
        QCoreApplication::processEvents();
    }

    std::string Write(const char* name, const std::string& text)
    {
        const fs::path path = m_home.Path() / name;
        tarnel_test::WriteBytes(path, text);
        return path.string();
    }

    // The number and record length of the sample's site, as the sample has
    // them.
    std::pair<std::uint32_t, int> SampleSite()
    {
        CDocTarnelQOV sample;
        EXPECT_EQ(sample.OpenProject((kSamples / "project" / "sample.txml").string()), 0);
        const CStation* site = sample.GetSiteOfInterest();
        return site ? std::make_pair(site->GetNumber(), site->GetRecordLength(1)) : std::make_pair(0u, -1);
    }
};

TEST_F(ProjectLoadNotesTest, UnreadSiteEntriesAreToldOnceTheProjectIsOpen)
{
    const auto [number, years] = SampleSite();
    ASSERT_GT(years, 0);
    const std::string path =
        Write("damaged.txml", tarnel_test::WithAnnualMaximaEntries(
                                  ReadFile(kSamples / "project" / "sample.txml"), 0,
                                  {R"(<AMValue date="2031-01-15 09:00:00Z" flow="11,639" />)",
                                   R"(<AMValue date="2032-13-15 09:00:00Z" flow="52.000" />)"}));

    m_ui.ExpectMessageBox(QMessageBox::Ok);
    Frame().OpenProject(path);

    ASSERT_EQ(m_ui.messageBoxes.size(), 1u);
    const CUiMessageBoxCall& note = m_ui.messageBoxes[0];
    EXPECT_EQ(note.text.toStdString(),
              fmt::format("Station {}, element AnnualMaxima: 2 entries could not be read: "
                          "date=\"2031-01-15 09:00:00Z\" flow=\"11,639\"; date=\"2032-13-15 09:00:00Z\" "
                          "flow=\"52.000\", kept but not used in any figure.",
                          number));
    EXPECT_EQ(note.icon, QMessageBox::Warning);
    EXPECT_EQ(note.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));

    // The project is open, with the readable years, and unchanged.
    CDocTarnelQOV* project = Frame().GetProject();
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(project->GetProjectPath(), path);
    ASSERT_NE(project->GetSiteOfInterest(), nullptr);
    EXPECT_EQ(project->GetSiteOfInterest()->GetRecordLength(1), years);
    EXPECT_FALSE(project->IsModifiedDeep());
}

TEST_F(ProjectLoadNotesTest, ProjectReadInFullOpensWithoutAWord)
{
    const std::string path = Write("sample.txml", ReadFile(kSamples / "project" / "sample.txml"));
    Frame().OpenProject(path);
    EXPECT_TRUE(m_ui.messageBoxes.empty());
    ASSERT_NE(Frame().GetProject(), nullptr);
    EXPECT_FALSE(Frame().GetProject()->IsModifiedDeep());
}

}  // namespace
