// The project document's station services: supplementary folder, labels,
// the "export site" command and station loading with the open project.

#include "project/DocTarnelQOV.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "project/IHost.h"
#include "stations/CatchmentDescriptors.h"
#include "stations/IMessageService.h"
#include "stations/Station.h"

namespace
{
namespace fs = std::filesystem;

// Answers the file dialog from a script and keeps the requests.
class CScriptedHost : public CIHost
{
public:
    // Records each request and returns the scripted answer; the default empty answer is what the
    // document takes as a cancelled dialog, as ExportCancelled shows.
    std::vector<CExtString> PromptForFiles(const CFileDialogRequest& request) override
    {
        requests.push_back(request);
        return answer;
    }
    // The last save directory lives only in this field, so a test can see whether ExportSite moved
    // it or left it alone.
    CExtString GetLastSaveDirectory() const override { return lastSaveDirectory; }
    void SetLastSaveDirectory(const CExtString& folder) override { lastSaveDirectory = folder; }

    std::vector<CExtString> answer;
    std::vector<CFileDialogRequest> requests;
    CExtString lastSaveDirectory;
};

// Records every message text and icon in order and answers Ok whatever buttons are asked for, so a
// test can count exactly how many boxes one call showed.
class CRecordingMessages : public CIMessageService
{
public:
    Answer ShowMessage(std::string_view text, Icon icon, Buttons) override
    {
        texts.emplace_back(text);
        icons.push_back(icon);
        return Answer::Ok;
    }
    std::vector<std::string> texts;
    std::vector<Icon> icons;
};

class DocTarnelQOVStationsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // One folder per test name under the temp directory, wiped first so files from an earlier
        // run cannot make the is_empty check in ExportCancelled fail.
        m_folder = fs::temp_directory_path() /
                   ("tarnel-doc-stations-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        m_doc.SetHost(&m_host);
        m_doc.SetMessageService(&m_messages);
        m_station.SetNumber(12345);
        m_station.SetName("Mill Brook");
        m_station.SetLocation("Lower Weir");
        // SetProjectDocument returns the pointer it replaces; it is kept here and put back in
        // TearDown, so station loading sees no open project until a test sets one.
        m_previousDocument = SetProjectDocument(nullptr);
    }
    void TearDown() override
    {
        SetProjectDocument(m_previousDocument);
        // The error_code overload keeps a failed clean-up from throwing out of TearDown.
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }
    std::string File(const std::string& name) const { return (m_folder / name).string(); }

    fs::path m_folder;
    CScriptedHost m_host;
    CRecordingMessages m_messages;
    CDocTarnelQOV m_doc;
    CStation m_station;
    CDocTarnelQOV* m_previousDocument = nullptr;
};

TEST_F(DocTarnelQOVStationsTest, ExportCancelled)
{
    // The trailing slash is kept as given: the request's initialFolder must match it exactly.
    m_host.lastSaveDirectory = m_folder.string() + "/";
    EXPECT_FALSE(m_doc.ExportSite(&m_station));
    ASSERT_EQ(m_host.requests.size(), 1u);
    const CFileDialogRequest& request = m_host.requests[0];
    EXPECT_FALSE(request.open);
    EXPECT_EQ(request.typeMask, 544u);  // the XML filter (512) without "All Files" (32)
    EXPECT_FALSE(request.multiSelect);
    EXPECT_EQ(request.initialFolder, m_folder.string() + "/");
    // The proposed name is the station number with an upper-case ".XML" extension.
    EXPECT_EQ(request.fileName, "12345.XML");
    EXPECT_TRUE(m_messages.texts.empty());
    // Nothing was written, because the empty answer stops the export before any save.
    EXPECT_TRUE(fs::is_empty(m_folder));
}

TEST_F(DocTarnelQOVStationsTest, ExportSucceeds)
{
    fs::create_directories(m_folder / "out");
    const std::string path = File("out/12345.XML");
    m_host.answer = {path};
    m_host.lastSaveDirectory = "/elsewhere/";
    EXPECT_TRUE(m_doc.ExportSite(&m_station));
    EXPECT_TRUE(fs::is_regular_file(path));
    // Saving the XML also writes the AM and PT files beside it, under the same stem.
    EXPECT_TRUE(fs::is_regular_file(File("out/12345.AM")));
    EXPECT_TRUE(fs::is_regular_file(File("out/12345.PT")));
    // After a save, the last save directory becomes the chosen file's folder, with a trailing
    // slash.
    EXPECT_EQ(m_host.lastSaveDirectory, File("out/"));
    ASSERT_EQ(m_messages.texts.size(), 1u);
    EXPECT_EQ(m_messages.texts[0], "Site exported to " + path);
    EXPECT_EQ(m_messages.icons[0], CIMessageService::Icon::Information);
}

TEST_F(DocTarnelQOVStationsTest, ExportFails)
{
    // The "missing" folder is never created, so the save must fail.
    const std::string path = File("missing/12345.XML");
    m_host.answer = {path};
    m_host.lastSaveDirectory = "/elsewhere/";
    EXPECT_FALSE(m_doc.ExportSite(&m_station));
    // A failed export leaves the last save directory unchanged.
    EXPECT_EQ(m_host.lastSaveDirectory, "/elsewhere/");
    // One failure, one box: the export's words and the save's reason.
    ASSERT_EQ(m_messages.texts.size(), 1u);
    EXPECT_EQ(m_messages.texts[0], "Unable to export site to " + path +
                                       "\n\nThe station was not saved, and none of its files was changed. The folder '" +
                                       File("missing") + "' does not exist");
    EXPECT_EQ(m_messages.icons[0], CIMessageService::Icon::Warning);

    // A document with no host or message service set refuses the export, and so does a null
    // station.
    CDocTarnelQOV withoutShell;
    EXPECT_FALSE(withoutShell.ExportSite(&m_station));
    EXPECT_FALSE(m_doc.ExportSite(nullptr));
}

TEST_F(DocTarnelQOVStationsTest, LabelAndSupplementaryFolder)
{
    m_station.SetEdited(1);
    // The label is the number, an asterisk while edited, then "name @ location" in parentheses.
    EXPECT_EQ(m_doc.FormatStationLabel(&m_station), "12345* (Mill Brook @ Lower Weir)");
    EXPECT_EQ(m_doc.FormatStationLabel(nullptr), "");

    EXPECT_FALSE(m_doc.UsesSupplementaryData());
    m_doc.SetSupplementaryData(true, "/data/extra");
    EXPECT_TRUE(m_doc.UsesSupplementaryData());
    EXPECT_EQ(m_doc.GetSupplementaryFolder(), "/data/extra");
}

TEST_F(DocTarnelQOVStationsTest, LoadFileFollowsTheOpenProjectsSupplementaryFolder)
{
    fs::create_directories(m_folder / "extra");
    const std::string inside = File("extra/1.xml");
    const std::string outside = File("1.xml");
    for (const std::string& path : {inside, outside})
    {
        std::ofstream out(path);
        // Both files hold the same station; only their folder differs.
        out << R"(<QOVDescriptors><GaugingStation number="1" name="A" location="B"/></QOVDescriptors>)";
    }

    // No open project: the flag stays.
    CStation first;
    first.SetSupplementary(5);
    // With no open project, LoadFile leaves the supplementary flag at whatever value it had
    // before.
    first.LoadFile(inside);
    EXPECT_EQ(first.IsSupplementary(), 5);

    SetProjectDocument(&m_doc);
    m_doc.SetSupplementaryData(true, File("extra"));
    CStation second, third;
    // The second station starts unflagged and is set to 1 by lying inside the folder; the third
    // starts at 1 and is cleared to 0 by lying outside it.
    second.LoadFile(inside);
    third.SetSupplementary(1);
    third.LoadFile(outside);
    EXPECT_EQ(second.IsSupplementary(), 1);
    EXPECT_EQ(third.IsSupplementary(), 0);

    // Not in use: the flag stays.
    m_doc.SetSupplementaryData(false, File("extra"));
    CStation fourth;
    fourth.SetSupplementary(3);
    fourth.LoadFile(outside);
    EXPECT_EQ(fourth.IsSupplementary(), 3);
}

}  // namespace
