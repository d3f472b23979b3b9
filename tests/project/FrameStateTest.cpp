// The program-wide state of the main window: reading and writing its
// settings, the open project it owns, the interface colours and the work
// after a station was edited.

#include "project/FrameState.h"

#include "pooling/PoolingGroup.h"
#include "pooling/StationPool.h"
#include "project/SyntheticDataset.h"
#include "project/DocTarnelQOV.h"
#include "project/ScriptedShell.h"
#include "project/SettingsStore.h"
#include "project/TestFolders.h"
#include "series/Object.h"
#include "stations/CatchmentDescriptors.h"
#include "stations/Station.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using tarnel_test::CRecordingView;
using tarnel_test::CScriptedShell;
using tarnel_test::ReadBytes;
using tarnel_test::TempFolder;
using tarnel_test::WriteBytes;

// Makes the frame state the program's one for the life of the object.
class ScopedFrameState
{
public:
    // SetFrameState returns the state it replaced, which is restored in the destructor, so a test
    // that stops midway leaves no pointer to a destroyed local installed.
    explicit ScopedFrameState(CFrameState* state) : m_before(SetFrameState(state)) {}
    ~ScopedFrameState() { SetFrameState(m_before); }

private:
    CFrameState* m_before;
};

class FrameStateTest : public ::testing::Test
{
protected:
    TempFolder m_folder;
    // Members are initialised in declaration order, so m_folder exists before the two paths are
    // built from it; the Documents folder itself is created only by a test that needs it.
    std::string m_path = m_folder / "TARNEL 5.ini";
    std::string m_documents = m_folder / "Documents";
};

// Without a settings file, Load gives the fixed defaults. The save and export folders fall back to
// the documents folder when that folder exists, and to empty text when it does not, replacing any
// earlier value. Load creates no file.
TEST_F(FrameStateTest, LoadWithoutSettingsFile)
{
    struct Case
    {
        const char* name;
        bool documentsExist;
        std::string expectedFolder;
    };
    std::filesystem::create_directories(m_documents);
    const Case cases[] = {
        {"documents folder exists", true, m_documents},
        {"no documents folder", false, ""},
    };
    for (const Case& c : cases)
    {
        CFrameState state;
        // Set before Load to show that Load overwrites the folder rather than keeping it.
        state.SetLastSaveDirectory("stale");
        CSettingsStore store(m_path);
        state.Load(store, c.documentsExist ? m_documents : m_folder / "missing");
        EXPECT_EQ(state.GetLastSaveDirectory(), c.expectedFolder) << c.name;
        EXPECT_EQ(state.GetLastExportDirectory(), c.expectedFolder) << c.name;
        EXPECT_EQ(state.GetLastPeakFlowDirectory(), "") << c.name;
        EXPECT_EQ(state.GetLastSupplementaryDirectory(), "") << c.name;
        EXPECT_EQ(state.GetMaxDonorGroupSize(), 10);
        EXPECT_EQ(state.GetColourMax(), 12);
        EXPECT_EQ(state.GetColourMin(), 11);
        EXPECT_EQ(state.GetColourMissing(), 8);
        EXPECT_EQ(state.GetColourIgnore(), 10);
        EXPECT_EQ(state.GetColourInvalid(), 7);
        EXPECT_EQ(state.GetColourDiscordant(), 16);
        EXPECT_EQ(state.GetColourShortRecord(), 16);
        EXPECT_EQ(state.GetColourNotQmed(), 16);
        EXPECT_EQ(state.GetColourNotPooling(), 16);
        EXPECT_TRUE(state.GetPeakFlowsRegistry().GetDatasets().empty());
        EXPECT_TRUE(state.GetReturnPeriods().empty());
        EXPECT_EQ(state.GetProject(), nullptr);
    }
    // Both loads only read; no settings file appears.
    EXPECT_FALSE(std::filesystem::exists(m_path));
}

TEST_F(FrameStateTest, SaveWritesTheMainOptionsRegistryAndReturnPeriods)
{
    CFrameState state;
    CSettingsStore store(m_path);
    state.Load(store, m_folder / "missing");
    // From defaults, Save writes the Main Options and Return Periods sections with LF endings and
    // a blank line between them, and no colours section.
    ASSERT_TRUE(state.Save(store));
    EXPECT_EQ(ReadBytes(m_path), "[Main Options]\n"
                                 "LastSaveDirectory=\n"
                                 "LastExportDir=\n"
                                 "LastPeakFlowDir=\n"
                                 "LastSupplementaryStationDir=\n"
                                 "MaxDonorGroupSize=10\n"
                                 "\n"
                                 "[Return Periods]\n"
                                 "ReturnPeriods=\n");

    // Colours are read but never written; written keys keep their lines.
    WriteBytes(m_path, "[Interface Colours]\r\nBWMax=3\r\nBWInvalid=4\r\n"
                       "[Main Options]\r\nMaxDonorGroupSize=6\r\nLastPeakFlowDir=/peak\r\n"
                       "[Return Periods]\r\nReturnPeriods=2,10,100\r\n");
    // Keys absent from the file keep their defaults: the minimum colour stays 11 while the maximum
    // and invalid colours come from the file.
    CFrameState reread;
    reread.Load(store, m_documents);
    EXPECT_EQ(reread.GetColourMax(), 3);
    EXPECT_EQ(reread.GetColourInvalid(), 4);
    EXPECT_EQ(reread.GetColourMin(), 11);
    EXPECT_EQ(reread.GetMaxDonorGroupSize(), 6);
    EXPECT_EQ(reread.GetLastPeakFlowDirectory(), "/peak");
    EXPECT_EQ(reread.GetReturnPeriods(), (std::vector<int>{2, 10, 100}));
    // The maximum colour changes in memory, but the file keeps BWMax=3, since colours are never
    // written.
    reread.SetColourMax(5);
    reread.SetReturnPeriods({5, 50});
    reread.SetMaxDonorGroupSize(8);
    // The getter returns a reference, so this assignment changes the stored folder; the saved file
    // shows it.
    reread.GetLastSaveDirectory() = "/projects";  // changed in place
    ASSERT_TRUE(reread.Save(store));
    // Trace: MaxDonorGroupSize is rewritten in its own line and LastPeakFlowDir is kept. The three
    // missing keys are appended after the section's existing lines, CRLF endings are kept, and the
    // return periods are joined with commas.
    EXPECT_EQ(ReadBytes(m_path), "[Interface Colours]\r\nBWMax=3\r\nBWInvalid=4\r\n"
                                 "[Main Options]\r\nMaxDonorGroupSize=8\r\nLastPeakFlowDir=/peak\r\n"
                                 "LastSaveDirectory=/projects\r\nLastExportDir=\r\n"
                                 "LastSupplementaryStationDir=\r\n"
                                 "[Return Periods]\r\nReturnPeriods=5,50\r\n");
}

// SetProject hands the document to the state, which publishes it as the program-wide project and
// gives it the donor-group size and the shell services. CloseProject releases it and clears the
// program-wide pointer.
TEST_F(FrameStateTest, OwnsTheOpenProject)
{
    CScriptedShell shell;
    CFrameState state;
    ScopedFrameState scoped(&state);
    state.SetHost(&shell);
    state.SetMessageService(&shell);
    state.SetMaxDonorGroupSize(7);
    // The program-wide document is saved and cleared here and restored at the end, so later tests
    // see the value they had before.
    CDocTarnelQOV* const before = SetProjectDocument(nullptr);

    state.SetProject(std::make_unique<CDocTarnelQOV>());
    CDocTarnelQOV* project = state.GetProject();
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(GetProjectDocument(), project);
    // A new document copies the donor-group size and the shell services.
    EXPECT_EQ(project->GetMaxDonorGroupSize(), 7);
    EXPECT_EQ(project->GetHost(), &shell);
    EXPECT_EQ(project->GetMessageService(), &shell);
    EXPECT_EQ(GetPeakFlowsRegistry(), &state.GetPeakFlowsRegistry());

    state.CloseProject();
    EXPECT_EQ(state.GetProject(), nullptr);
    EXPECT_EQ(GetProjectDocument(), nullptr);
    SetProjectDocument(before);
}

// The colours go to the settings file, not to the project's: a changed
// colour leaves the open project unmodified, so that closing it asks
// nothing the save would not write.
TEST_F(FrameStateTest, ColourChangesLeaveTheOpenProjectUnmodified)
{
    // A colour set before any project is open is stored as well.
    CFrameState state;
    state.SetColourMin(3);
    EXPECT_EQ(state.GetColourMin(), 3);
    state.SetProject(std::make_unique<CDocTarnelQOV>());
    CDocTarnelQOV* project = state.GetProject();

    using Setter = void (CFrameState::*)(int);
    using Getter = int (CFrameState::*)() const;
    struct Case
    {
        Setter set;
        Getter get;
    };
    const Case cases[] = {
        {&CFrameState::SetColourMax, &CFrameState::GetColourMax},
        {&CFrameState::SetColourMin, &CFrameState::GetColourMin},
        {&CFrameState::SetColourIgnore, &CFrameState::GetColourIgnore},
        {&CFrameState::SetColourMissing, &CFrameState::GetColourMissing},
        {&CFrameState::SetColourInvalid, &CFrameState::GetColourInvalid},
        {&CFrameState::SetColourDiscordant, &CFrameState::GetColourDiscordant},
        {&CFrameState::SetColourShortRecord, &CFrameState::GetColourShortRecord},
        {&CFrameState::SetColourNotQmed, &CFrameState::GetColourNotQmed},
        {&CFrameState::SetColourNotPooling, &CFrameState::GetColourNotPooling},
    };
    for (const Case& c : cases)
    {
        // Cleared every round, so each check sees only this setter's effect; neither setting the
        // same value nor value + 1 may mark the project.
        project->SetModifiedFlag(false);
        const int value = (state.*c.get)();
        (state.*c.set)(value);
        EXPECT_FALSE(project->IsModified()) << value;
        (state.*c.set)(value + 1);
        EXPECT_EQ((state.*c.get)(), value + 1);
        EXPECT_FALSE(project->IsModified());
    }
    state.CloseProject();
}

// OnStationEdited does nothing without a project or without a station. Otherwise it marks the
// station modified, has the shell refresh the station items, then sends hint 0xffe80 once for each
// group that lists the station, with that group as the object, leaving the last of them active.
TEST_F(FrameStateTest, StationEditedUpdatesTheGroupsThatShowIt)
{
    CScriptedShell shell;
    std::vector<std::string> log;
    shell.sharedLog = &log;
    CFrameState state;
    ScopedFrameState scoped(&state);
    state.SetHost(&shell);
    state.SetMessageService(&shell);
    CDocTarnelQOV* const before = SetProjectDocument(nullptr);

    state.OnStationEdited(nullptr);  // no project
    EXPECT_TRUE(log.empty());

    state.SetProject(std::make_unique<CDocTarnelQOV>());
    CDocTarnelQOV& project = *state.GetProject();
    auto owned = std::make_unique<CStation>();
    CStation* edited = owned.get();
    edited->SetNumber(27001);
    project.AddStation(owned, false);
    auto site = std::make_unique<CStation>();
    CStation* siteOfInterest = site.get();
    siteOfInterest->SetNumber(1);
    project.AddStation(site, false);
    project.SetSiteOfInterest(siteOfInterest);

    // Three groups: two list the edited station, one does not.
    std::vector<CPoolingGroup*> groups;
    // The pattern true, false, true makes groups[0] and groups[2] hold the edited station.
    for (bool holds : {true, false, true})
    {
        auto group = std::make_unique<CPoolingGroup>();
        if (holds)
            group->AddStation(edited);
        groups.push_back(group.get());
        project.AppendPoolingGroup(group);
    }
    CRecordingView view("view", &log);
    project.AddView(&view);

    // With a project open but a null station, nothing is logged either.
    state.OnStationEdited(nullptr);  // no station
    EXPECT_TRUE(log.empty());

    state.OnStationEdited(edited);
    EXPECT_EQ(edited->IsModified(), 1);
    // Trace: one refresh, then a tree and view pair for groups[0] and one for groups[2]; groups[1]
    // gets nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"refresh station items", "tree 0xffe80", "view 0xffe80",
                                             "tree 0xffe80", "view 0xffe80"}));
    ASSERT_EQ(view.updates.size(), 2u);
    EXPECT_EQ(view.updates[0].object, groups[0]);
    EXPECT_EQ(view.updates[1].object, groups[2]);
    EXPECT_EQ(project.GetActivePoolingGroup(), groups[2]);

    // The site of interest belongs to every group.
    view.updates.clear();
    // The site of interest was never added to a group, yet all three groups are updated.
    state.OnStationEdited(siteOfInterest);
    EXPECT_EQ(view.updates.size(), 3u);

    // The view is removed before it is destroyed, and the program-wide document is restored for
    // later tests.
    project.RemoveView(&view);
    state.CloseProject();
    SetProjectDocument(before);
}

// Editing a station refills the pool record with the same number: the new name, editedInProject
// set, and one hint 0x100 with the pool as object. A station that cannot fill a record brings one
// warning, leaves the record as it was and sends no hint.
TEST_F(FrameStateTest, StationEditedRefillsItsPoolRecords)
{
    // Three synthetic stations, so that the pool is expected to hold three records, with 1002 as
    // the second.
    SyntheticDatasetOptions options;
    options.stationCount = 3;
    options.annualMaximumYears = 20;
    options.potPeakCount = 30;
    CPeakFlowsDataset dataset;
    std::string error;
    const std::string datasetFolder = m_folder / "dataset";
    ASSERT_TRUE(WriteSyntheticDataset(datasetFolder, options, &dataset, &error)) << error;

    CScriptedShell shell;
    CFrameState state;
    ScopedFrameState scoped(&state);
    state.SetHost(&shell);
    state.SetMessageService(&shell);
    CDocTarnelQOV* const before = SetProjectDocument(nullptr);
    state.SetProject(std::make_unique<CDocTarnelQOV>());
    CDocTarnelQOV& project = *state.GetProject();
    // The pool is read only after the dataset and method year are set; the asserts below check
    // that it then holds one record per station.
    project.SetPeakFlowsDataset(dataset);
    ASSERT_TRUE(project.SetMethodYear(2008));

    CStationPool& pool = state.GetStationPool();
    const std::vector<CStationScale>* records = pool.GetStationPool();
    ASSERT_NE(records, nullptr);
    ASSERT_EQ(records->size(), 3u);
    // A reference to the vector element, so later checks see the record changed in place.
    const CStationScale& record = (*records)[1];
    ASSERT_EQ(record.number, 1002u);
    ASSERT_EQ(record.editedInProject, 0);

    auto owned = std::make_unique<CStation>();
    CStation* station = owned.get();
    // Loaded from its own file in the dataset so it carries what a record needs, then renamed so
    // the refill can be seen.
    ASSERT_TRUE(station->LoadFile(datasetFolder + "/1002.xml"));
    project.AddStation(owned, false);
    station->SetName("Renamed Brook");
    CRecordingView view;
    project.AddView(&view);

    state.OnStationEdited(station);
    EXPECT_EQ(record.name, "Renamed Brook");
    EXPECT_EQ(record.editedInProject, 1);
    ASSERT_EQ(view.updates.size(), 1u);
    EXPECT_EQ(view.updates[0].hint, 0x100u);
    EXPECT_EQ(view.updates[0].object, static_cast<CObject*>(&pool));
    EXPECT_TRUE(shell.messages.empty());

    // A station that cannot fill a record: one warning, the record kept, no
    // pool hint.
    CStation incomplete;
    // Same number as the record, but nothing was loaded, so the refill fails; the warning names an
    // empty file.
    incomplete.SetNumber(1002);
    incomplete.SetName("No Descriptors");
    view.updates.clear();
    state.OnStationEdited(&incomplete);
    EXPECT_EQ(record.name, "Renamed Brook");
    EXPECT_TRUE(view.updates.empty());
    ASSERT_EQ(shell.messages.size(), 1u);
    EXPECT_EQ(shell.messages[0].text, "Unable to create pooling group, failed to load ''.");
    EXPECT_EQ(shell.messages[0].icon, CIMessageService::Icon::Warning);

    project.RemoveView(&view);
    state.CloseProject();
    SetProjectDocument(before);
}

} // namespace
