// The project document's commands: Save and Save As, and the settings
// editors with the hints they send.

#include "project/DocTarnelQOV.h"

#include "pooling/PoolingGroup.h"
#include "project/IHost.h"
#include "project/ScriptedShell.h"
#include "stations/Station.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using tarnel_test::CRecordingView;
using tarnel_test::CScriptedShell;

// Records the paths it is asked to save to instead of writing.
class CSaveRecordingDocument : public CDocTarnelQOV
{
public:
    // Appends each requested path and returns saveResult, so the tests see every save the commands
    // ask for and decide its outcome without writing anything to disk.
    bool SaveProject(const CExtString& path) override
    {
        savedPaths.push_back(path);
        return saveResult;
    }
    // Paths in call order; an empty string is what Save passes when it saves to the project's own
    // path.
    std::vector<std::string> savedPaths;
    // True by default so Save succeeds; set to false to show that Save As passes the save's result
    // on as its own.
    bool saveResult = true;
};

// Each test gets a document with the scripted shell as its host and message service, one recording
// view, one station and one pooling group. The raw pointers to the station and group are kept so
// they can be compared with the objects carried by view updates.
class DocTarnelQOVCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_doc.SetHost(&m_shell);
        m_doc.SetMessageService(&m_shell);
        m_doc.AddView(&m_view);
        // The raw pointer is taken before the unique_ptr is handed over, because the document may
        // empty it (AppendPoolingGroup does, as ListsAndTexts checks).
        auto station = std::make_unique<CStation>();
        m_station = station.get();
        m_doc.AddStation(station, false);
        auto group = std::make_unique<CPoolingGroup>();
        m_group = group.get();
        m_doc.AppendPoolingGroup(group);
    }
    // Detaches the view so the document holds no pointer to it once the fixture is torn down.
    void TearDown() override { m_doc.RemoveView(&m_view); }

    // The shell and view are declared before m_doc, so C++ destroys them after it and the document
    // never outlives them.
    CScriptedShell m_shell;
    CRecordingView m_view;
    CSaveRecordingDocument m_doc;
    CStation* m_station = nullptr;
    CPoolingGroup* m_group = nullptr;
};

TEST_F(DocTarnelQOVCommandsTest, SaveAndSaveAs)
{
    // Save goes to the project path (SaveProject with an empty path).
    EXPECT_TRUE(m_doc.OnFileSave());
    // With no project path set, Save passes the empty string to SaveProject.
    EXPECT_EQ(m_doc.savedPaths, std::vector<std::string>{""});
    // Save opens no file dialog; only Save As adds to fileRequests.
    EXPECT_TRUE(m_shell.fileRequests.empty());

    // Save As of /p/a.txml proposes "a", project files only, in the last
    // save folder; cancelling saves nothing.
    m_doc.savedPaths.clear();
    m_doc.SetProjectPath("/p/a.txml");
    m_shell.lastSaveDirectory = "/saves/";
    // No file answer is queued yet, so the dialog yields no path and Save As returns false.
    EXPECT_FALSE(m_doc.OnFileSaveAs());
    ASSERT_EQ(m_shell.fileRequests.size(), 1u);
    const CFileDialogRequest& request = m_shell.fileRequests[0];
    EXPECT_FALSE(request.open);
    EXPECT_EQ(request.typeMask, 33u);  // the project filter (1) without "All Files" (32)
    EXPECT_FALSE(request.multiSelect);
    EXPECT_EQ(request.initialFolder, "/saves/");
    // The proposed name is the project path's stem, without folder or extension.
    EXPECT_EQ(request.fileName, "a");
    EXPECT_TRUE(m_doc.savedPaths.empty());

    // The chosen path is saved; its result is the command's.
    m_shell.fileAnswers = {{CExtString("/q/b.txml")}};
    m_doc.saveResult = false;
    // False here only because saveResult is false; the path was still passed to SaveProject.
    EXPECT_FALSE(m_doc.OnFileSaveAs());
    EXPECT_EQ(m_doc.savedPaths, std::vector<std::string>{"/q/b.txml"});

    // A project without a file offers no name.
    CSaveRecordingDocument untitled;
    untitled.SetHost(&m_shell);
    untitled.OnFileSaveAs();
    ASSERT_EQ(m_shell.fileRequests.size(), 3u);
    EXPECT_EQ(m_shell.fileRequests[2].fileName, "");
}

// Every editor command is run twice, Cancel first and then OK, and on OK exactly one update with
// the table's hint is expected.
TEST_F(DocTarnelQOVCommandsTest, SettingsEditorsSendOneHintOnOk)
{
    // Exactly one of runWithResult and run is set: the four site commands return the dialog
    // result, while the two pooled ones return nothing. withGroup chooses whether the update
    // should carry the group or the station.
    struct Case
    {
        const char* name;
        HostSettingsEditor editor;
        unsigned hint;
        bool withGroup;
        HostDialogResult (*runWithResult)(CDocTarnelQOV&);
        void (*run)(CDocTarnelQOV&);
    };
    const Case cases[] = {
        {"site fitting selection", HostSettingsEditor::SiteFittingSelection, 0x4000000, false,
         [](CDocTarnelQOV& d) { return d.OnSiteFittingSelection(); }, nullptr},
        {"user fittings", HostSettingsEditor::UserFittings, 0x4000000, false,
         [](CDocTarnelQOV& d) { return d.OnUserFittings(); }, nullptr},
        {"site standardisation", HostSettingsEditor::SiteStandardisation, 0x10000000, false,
         [](CDocTarnelQOV& d) { return d.OnSiteStandardise(); }, nullptr},
        {"historic standardisation", HostSettingsEditor::HistoricStandardisation, 0x10000000, false,
         [](CDocTarnelQOV& d) { return d.OnHistoricStandardise(); }, nullptr},
        {"pooled fitting selection", HostSettingsEditor::PooledFittingSelection, 0x8000000, true, nullptr,
         [](CDocTarnelQOV& d) { d.OnPooledFittingSelection(); }},
        {"pooled standardisation", HostSettingsEditor::PooledStandardisation, 0x20000000, true, nullptr,
         [](CDocTarnelQOV& d) { d.OnPooledStandardise(); }},
    };
    for (const Case& c : cases)
    {
        for (const HostDialogResult answer : {HostDialogResult::Cancel, HostDialogResult::Ok})
        {
            SCOPED_TRACE(std::string(c.name) + (answer == HostDialogResult::Ok ? " OK" : " Cancel"));
            // Current objects and all recordings are reset on each pass, so counts and calls
            // belong to this run only.
            m_doc.SetCurrentStation(m_station);
            m_doc.SetActivePoolingGroup(m_group);
            m_view.updates.clear();
            m_shell.calls.clear();
            // A single scripted answer for the editor dialog the command opens.
            m_shell.dialogAnswers = {answer};
            if (c.runWithResult)
                EXPECT_EQ(c.runWithResult(m_doc), answer);
            else
                c.run(m_doc);
            // The shell records the editor by its enum's integer value, so the first call proves
            // which editor was opened.
            EXPECT_EQ(m_shell.calls.front(), "editor " + std::to_string(static_cast<int>(c.editor)));
            if (answer == HostDialogResult::Cancel)
            {
                EXPECT_TRUE(m_view.updates.empty());
                continue;
            }
            // On OK the update object is the group for the pooled editors and the station for the
            // others.
            ASSERT_EQ(m_view.updates.size(), 1u);
            EXPECT_EQ(m_view.updates[0].hint, c.hint);
            EXPECT_EQ(m_view.updates[0].object,
                      c.withGroup ? static_cast<CObject*>(m_group) : static_cast<CObject*>(m_station));
        }
    }

    // Without a shell the first four answer Cancel.
    CDocTarnelQOV alone;
    // Only the first of the four is checked; without a shell it returns Cancel.
    EXPECT_EQ(alone.OnSiteFittingSelection(), HostDialogResult::Cancel);
}

// OnSiteStandardise sets the site standardisation record's flag to 0 before the editor runs; the
// onEditor hook reads the record while the editor is open.
TEST_F(DocTarnelQOVCommandsTest, SiteStandardisationClearsTheFlagFirst)
{
    m_doc.GetSiteStandardiseRecord().SetFlag(1);
    // -1 stays if the hook never runs, which the final check would catch.
    int flagSeen = -1;
    m_shell.onEditor = [&flagSeen](HostSettingsEditor, CDocTarnelQOV& document, CPoolingGroup*) {
        flagSeen = document.GetSiteStandardiseRecord().GetFlag();
    };
    m_shell.dialogAnswers = {HostDialogResult::Ok};
    m_doc.OnSiteStandardise();
    EXPECT_EQ(flagSeen, 0);
}

// With no active pooling group, OK still sends the pooled standardisation hint, but with a null
// object.
TEST_F(DocTarnelQOVCommandsTest, PooledStandardisationWithoutCurrentGroup)
{
    m_doc.SetCurrentStation(m_station);
    m_doc.SetActivePoolingGroup(nullptr);
    m_shell.dialogAnswers = {HostDialogResult::Ok};
    m_doc.OnPooledStandardise();
    ASSERT_EQ(m_view.updates.size(), 1u);
    EXPECT_EQ(m_view.updates[0].hint, 0x20000000u);
    EXPECT_EQ(m_view.updates[0].object, nullptr);
    // The bit lies in neither mask: no current object changes.
    EXPECT_EQ(m_doc.GetCurrentStation(), m_station);
    EXPECT_EQ(m_doc.GetActivePoolingGroup(), nullptr);
}

// The options command sends updates only on OK and only if the editor marked a selection. The
// group gets 0x82000 and then the station gets 0x40, and the hint for a missing current object is
// dropped.
TEST_F(DocTarnelQOVCommandsTest, GroupGraphOptions)
{
    struct Case
    {
        const char* name;
        HostDialogResult answer;
        bool selectionMade;
        bool withGroup;
        bool withStation;
        std::vector<unsigned> hints;
    };
    const Case cases[] = {
        {"cancelled", HostDialogResult::Cancel, true, true, true, {}},
        {"OK without a selection", HostDialogResult::Ok, false, true, true, {}},
        {"both current objects", HostDialogResult::Ok, true, true, true, {0x82000, 0x40}},
        {"station only", HostDialogResult::Ok, true, false, true, {0x40}},
        {"group only", HostDialogResult::Ok, true, true, false, {0x82000}},
        {"neither", HostDialogResult::Ok, true, false, false, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The selection-made flag is never cleared, so each case has its own
        // document.
        CDocTarnelQOV doc;
        CRecordingView view;
        doc.SetHost(&m_shell);
        doc.AddView(&view);
        doc.SetCurrentStation(c.withStation ? m_station : nullptr);
        doc.SetActivePoolingGroup(c.withGroup ? m_group : nullptr);
        m_shell.dialogAnswers = {c.answer};
        // The hook captures the case by reference; the case outlives the OnGroupSiteDistOptions
        // call that uses it.
        m_shell.onEditor = [&c](HostSettingsEditor editor, CDocTarnelQOV& document, CPoolingGroup*) {
            EXPECT_EQ(editor, HostSettingsEditor::GroupSiteDistribution);
            // Stands in for the user making a selection in the editor.
            if (c.selectionMade)
                document.GetGroupSiteDistRecord().SetSelectionMade();
        };
        doc.OnGroupSiteDistOptions();
        std::vector<unsigned> hints;
        for (const CRecordingView::Update& update : view.updates)
            hints.push_back(update.hint);
        EXPECT_EQ(hints, c.hints);
        // With both current objects, the order is checked as well: group first, then station.
        if (hints.size() == 2)
        {
            EXPECT_EQ(view.updates[0].object, m_group);
            EXPECT_EQ(view.updates[1].object, m_station);
        }
        // The view is declared after doc, so C++ destroys it first; detaching it here keeps doc
        // from holding a dangling pointer while it is destroyed.
        doc.RemoveView(&view);
    }
}

// OnGroupSettings opens the group fitting selection editor for the active group and passes that
// group to the host.
TEST_F(DocTarnelQOVCommandsTest, GroupSettingsRunTheCurrentGroupsOwnSelection)
{
    CProjectDocumentScope project(&m_doc);
    // Without a current group nothing runs.
    m_doc.SetActivePoolingGroup(nullptr);
    m_doc.OnGroupSettings();
    // No active group means the shell is never called.
    EXPECT_TRUE(m_shell.calls.empty());

    CPoolingGroup* edited = nullptr;
    // The hook records which group the editor was given and checks the editor kind.
    m_shell.onEditor = [&edited](HostSettingsEditor editor, CDocTarnelQOV&, CPoolingGroup* group) {
        EXPECT_EQ(editor, HostSettingsEditor::GroupFittingSelection);
        edited = group;
    };
    for (const HostDialogResult answer : {HostDialogResult::Cancel, HostDialogResult::Ok})
    {
        m_view.updates.clear();
        m_doc.SetActivePoolingGroup(m_group);
        m_shell.dialogAnswers = {answer};
        m_doc.OnGroupSettings();
        if (answer == HostDialogResult::Cancel)
        {
            EXPECT_TRUE(m_view.updates.empty());
            continue;
        }
        // The editor was given the active group itself.
        EXPECT_EQ(edited, m_group);
        ASSERT_EQ(m_view.updates.size(), 1u);
        EXPECT_EQ(m_view.updates[0].hint, 0x8000000u);
        EXPECT_EQ(m_view.updates[0].object, m_group);
    }
}

}  // namespace
