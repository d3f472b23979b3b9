// The project document's update hints: the current objects, the order in
// which the tree and the views are told, the views' list and slots; and the
// question asked when a project closes.

#include "project/DocTarnelQOV.h"

#include "pooling/PoolingGroup.h"
#include "project/ScriptedShell.h"
#include "series/Object.h"
#include "stations/Station.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using tarnel_test::CRecordingView;
using tarnel_test::CScriptedShell;

// An object of a class that is neither a station nor a pooling group.
class COtherObject : public CObject
{
};

class DocTarnelQOVUpdateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The shell writes into the same log as the named views, so that tree notices and view
        // updates can be compared as one sequence; this has to be set before any update is sent.
        m_shell.sharedLog = &m_log;
        m_doc.SetHost(&m_shell);
        m_doc.SetMessageService(&m_shell);
        auto station = std::make_unique<CStation>();
        // The raw pointer is taken before ownership is handed over, since AddStation receives the
        // unique_ptr itself; the same is done for the group.
        m_station = station.get();
        // False here asks for no tree notice, as the shell test at the end of this file shows by
        // its single "tree add station".
        m_doc.AddStation(station, false);
        auto group = std::make_unique<CPoolingGroup>();
        m_group = group.get();
        m_doc.AppendPoolingGroup(group);
    }

    // The log is declared before the shell and the shell before the document, so members are
    // destroyed in reverse order and the document goes first, while the shell and the log it
    // points at still exist.
    std::vector<std::string> m_log;
    CScriptedShell m_shell;
    CDocTarnelQOV m_doc;
    CStation* m_station = nullptr;
    CPoolingGroup* m_group = nullptr;
};

// Each case starts from the same state (m_station current, m_group active), sends one hint with
// one object, and checks whether each current object stays, becomes the sent object, or is
// cleared. For example, "station bits without object" (0x7F, null) clears the station and keeps
// the group, and "both masks without object" (0x401) clears both. An object of another class
// leaves both even with every bit set. In every case the tree and the view each get the hint and
// object once, unchanged.
TEST_F(DocTarnelQOVUpdateTest, CurrentObjectsFollowTheHints)
{
    COtherObject other;
    struct Case
    {
        const char* name;
        unsigned hint;
        CObject* object;
        // When a flag is false and the matching pointer is null, the object is expected to be
        // cleared rather than replaced.
        bool stationStays;
        bool groupStays;
        CStation* station;       // when it does not stay
        CPoolingGroup* group;    // when it does not stay
    };
    // Neither of these is added to the document, yet the cases expect a hint to make them current.
    CStation secondStation;
    CPoolingGroup secondGroup;
    const Case cases[] = {
        {"goodness without object", 0x400, nullptr, true, false, nullptr, nullptr},
        {"station pool", 0x100, nullptr, true, true, nullptr, nullptr},
        {"closing view with a station", 0x100000, &secondStation, false, true, &secondStation, nullptr},
        {"station bit with a group", 0x40, &secondGroup, true, false, nullptr, &secondGroup},
        {"station bits without object", 0x7F, nullptr, false, true, nullptr, nullptr},
        {"both masks without object", 0x401, nullptr, false, false, nullptr, nullptr},
        {"another class", 0xFFFFFFFF, &other, true, true, nullptr, nullptr},
        {"extra bits without object", 0xC0000000, nullptr, true, true, nullptr, nullptr},
    };
    for (const Case& c : cases)
    {
        // Reset before each case, since earlier cases replace or clear both objects; the group is
        // made active through a hint (0x80 with the group), and the assert confirms that before
        // the case runs.
        m_doc.SetCurrentStation(m_station);
        m_doc.UpdateAllViewsEx(nullptr, 0x80, m_group);
        ASSERT_EQ(m_doc.GetActivePoolingGroup(), m_group);
        // Drops the reset hint's notice so that only the case's own hint is counted.
        m_shell.treeNotices.clear();
        // A fresh view is added after the reset, so it records only the case's hint; it is removed
        // at the end of each pass so the document holds no pointer to a destroyed local.
        CRecordingView view;
        m_doc.AddView(&view);

        m_doc.UpdateAllViewsEx(nullptr, c.hint, c.object);

        EXPECT_EQ(m_doc.GetCurrentStation(), c.stationStays ? m_station : c.station) << c.name;
        EXPECT_EQ(m_doc.GetActivePoolingGroup(), c.groupStays ? m_group : c.group) << c.name;
        ASSERT_EQ(m_shell.treeNotices.size(), 1u) << c.name;
        EXPECT_EQ(m_shell.treeNotices[0].hint, c.hint) << c.name;
        EXPECT_EQ(m_shell.treeNotices[0].object, c.object) << c.name;
        ASSERT_EQ(view.updates.size(), 1u) << c.name;
        EXPECT_EQ(view.updates[0].hint, c.hint) << c.name;
        EXPECT_EQ(view.updates[0].object, c.object) << c.name;
        m_doc.RemoveView(&view);
    }
}

// Checks the order of telling: the tree first, then the views in the order they were added. The
// sending view is skipped, while the others receive it as the sender.
TEST_F(DocTarnelQOVUpdateTest, TreeFirstThenViewsInOrderWithoutTheSender)
{
    CRecordingView first("first", &m_log);
    CRecordingView sender("sender", &m_log);
    CRecordingView last("last", &m_log);
    m_doc.AddView(&first);
    m_doc.AddView(&sender);
    m_doc.AddView(&last);
    // Adding a view that is already listed changes nothing; the log shows "first" only once.
    m_doc.AddView(&first);  // once only

    // The views read the settled current station while they are told.
    CStation* seen = nullptr;
    // The callback reads the current station while it is being told; seen equal to m_station shows
    // that the document settles its current objects before it tells the views.
    first.onUpdate = [&](CIDocView*, unsigned, CObject*) { seen = m_doc.GetCurrentStation(); };
    m_doc.UpdateAllViewsEx(&sender, 0x1, m_station);

    EXPECT_EQ(m_log, (std::vector<std::string>{"tree 0x1", "first 0x1", "last 0x1"}));
    EXPECT_EQ(seen, m_station);
    ASSERT_EQ(first.updates.size(), 1u);
    EXPECT_EQ(first.updates[0].sender, &sender);
    EXPECT_TRUE(sender.updates.empty());
}

// A view's update may remove another view and send a hint of its own. The nested hint is walked to
// its end before the outer walk resumes, and the removed view gets neither hint.
TEST_F(DocTarnelQOVUpdateTest, NestedHintsAndViewsClosedDuringTheWalk)
{
    CRecordingView closer("closer", &m_log);
    CRecordingView closed("closed", &m_log);
    CRecordingView later("later", &m_log);
    m_doc.AddView(&closer);
    m_doc.AddView(&closed);
    m_doc.AddView(&later);

    // The first view closes the second and sends a hint of its own, which
    // runs to its end before the outer walk goes on.
    closer.onUpdate = [&](CIDocView*, unsigned hint, CObject*) {
        if (hint != 0x2000)
            return;
        m_doc.RemoveView(&closed);
        // Closer is the sender of the nested hint, so it is not told it again.
        m_doc.UpdateAllViewsEx(&closer, 0x40, nullptr);
    };
    m_doc.UpdateAllViewsEx(nullptr, 0x2000, m_group);

    // Trace: tree and closer get 0x2000; nested, the tree and later get 0x40 (closer sent it,
    // closed is gone); then the outer walk resumes with later, skipping closed.
    EXPECT_EQ(m_log, (std::vector<std::string>{"tree 0x2000", "closer 0x2000", "tree 0x40", "later 0x40",
                                               "later 0x2000"}));
    EXPECT_TRUE(closed.updates.empty());
    EXPECT_EQ(m_doc.GetViews(), (std::vector<CIDocView*>{&closer, &later}));
}

// A document with no host still makes the sent station current and tells its views; the update
// does not fail for lack of a shell.
TEST_F(DocTarnelQOVUpdateTest, NoTreeNoticeWithoutAShell)
{
    CDocTarnelQOV doc;
    CRecordingView view;
    doc.AddView(&view);
    doc.UpdateAllViewsEx(nullptr, 0x7F, m_station);
    EXPECT_EQ(doc.GetCurrentStation(), m_station);
    EXPECT_EQ(view.updates.size(), 1u);
    EXPECT_TRUE(m_shell.treeNotices.empty());
}

// The view slots point at listed views; removing a view clears every slot that holds it and leaves
// the other slots alone.
TEST_F(DocTarnelQOVUpdateTest, RegisteredViewsLeaveTheirSlotsWithTheList)
{
    CRecordingView details;
    CRecordingView goodness;
    m_doc.AddView(&details);
    m_doc.AddView(&goodness);
    m_doc.SetStationDetailsView(&details);
    m_doc.SetGroupGoodnessView(&goodness);
    // The same view fills a second slot, so its removal has to clear both slots.
    m_doc.SetMapBrowser(&details);
    EXPECT_EQ(m_doc.GetStationDetailsView(), &details);
    m_doc.RemoveView(&details);
    EXPECT_EQ(m_doc.GetStationDetailsView(), nullptr);
    EXPECT_EQ(m_doc.GetMapBrowser(), nullptr);
    EXPECT_EQ(m_doc.GetGroupGoodnessView(), &goodness);
}

// Here, setting 0 sends nothing, while setting 2 stores the value, marks the document modified and
// sends one hint 0x70 carrying the current station.
TEST_F(DocTarnelQOVUpdateTest, HistoricChartOptionRefreshesTheCharts)
{
    m_doc.SetCurrentStation(m_station);
    CRecordingView view;
    m_doc.AddView(&view);
    // Cleared first, so a later IsModified result can only come from the option change.
    m_doc.SetModifiedFlag(false);
    m_doc.SetHistoricChartOption(0);
    EXPECT_TRUE(view.updates.empty());
    m_doc.SetHistoricChartOption(2);
    EXPECT_EQ(m_doc.GetHistoricChartOption(), 2);
    EXPECT_TRUE(m_doc.IsModified());
    ASSERT_EQ(view.updates.size(), 1u);
    EXPECT_EQ(view.updates[0].hint, 0x70u);
    EXPECT_EQ(view.updates[0].object, m_station);
}

// Records the saves that the closing question asks for.
class CSavingDocument : public CDocTarnelQOV
{
public:
    // Records the path and reports success, so that closing writes no file and the test can count
    // the saves.
    bool SaveProject(const CExtString& path) override
    {
        saves.push_back(path);
        return true;
    }
    std::vector<CExtString> saves;
};

// Every change is run with both answers. From the table: a station alone never asks; a group asks;
// the document flag asks only when groupsOnly is false; return periods and site standardisation
// ask; pooled standardisation mode 0 does not.
TEST(DocTarnelQOVCloseTest, AsksOnlyForModifiedGroupsAndSettings)
{
    const std::string question = "This Project has been modified, would you like to save the changes?";
    struct Case
    {
        const char* name;
        void (*change)(CSavingDocument&, CStation&, CPoolingGroup&);
        bool groupsOnly;
        bool asks;
    };
    const Case cases[] = {
        {"nothing changed", [](CSavingDocument&, CStation&, CPoolingGroup&) {}, false, false},
        {"a station alone", [](CSavingDocument&, CStation& s, CPoolingGroup&) { s.SetModified(1); }, false, false},
        {"a group", [](CSavingDocument&, CStation&, CPoolingGroup& g) { g.SetModified(1); }, true, true},
        {"the document", [](CSavingDocument& d, CStation&, CPoolingGroup&) { d.SetModifiedFlag(); }, false, true},
        {"the document, groups only", [](CSavingDocument& d, CStation&, CPoolingGroup&) { d.SetModifiedFlag(); },
         true, false},
        {"return periods", [](CSavingDocument& d, CStation&, CPoolingGroup&) { d.SetReturnPeriods({5}); }, false,
         true},
        {"site standardisation",
         [](CSavingDocument& d, CStation&, CPoolingGroup&) { d.SetSiteStandardisation(0); }, false, true},
        {"pooled standardisation",
         [](CSavingDocument& d, CStation&, CPoolingGroup&) { d.SetPooledStandardiseMode(0); }, false, false},
    };
    for (const Case& c : cases)
    {
        for (const auto answer : {CIMessageService::Answer::Yes, CIMessageService::Answer::No})
        {
            CScriptedShell shell;
            // A queue of one scripted answer for the single question.
            shell.messageAnswers = {answer};
            CSavingDocument doc;
            doc.SetMessageService(&shell);
            auto station = std::make_unique<CStation>();
            CStation* s = station.get();
            doc.AddStation(station, false);
            auto group = std::make_unique<CPoolingGroup>();
            CPoolingGroup* g = group.get();
            doc.AppendPoolingGroup(group);
            // The settings, station and group marks are cleared, so that before the change nothing
            // is marked and only the case's change can bring the question.
            doc.ClearSettingsModified();
            s->ClearModified();
            g->SetModified(0);

            c.change(doc, *s, *g);
            doc.OnCloseProject(c.groupsOnly);

            // With no question there must be no save either.
            if (!c.asks)
            {
                EXPECT_TRUE(shell.messages.empty()) << c.name;
                EXPECT_TRUE(doc.saves.empty()) << c.name;
                continue;
            }
            ASSERT_EQ(shell.messages.size(), 1u) << c.name;
            EXPECT_EQ(shell.messages[0].text, question);
            EXPECT_EQ(shell.messages[0].icon, CIMessageService::Icon::None);
            EXPECT_EQ(shell.messages[0].buttons, CIMessageService::Buttons::YesNo);
            // A Yes answer saves once, with an empty path; a No answer saves nothing.
            EXPECT_EQ(doc.saves, (answer == CIMessageService::Answer::Yes ? std::vector<CExtString>{""}
                                                                          : std::vector<CExtString>{}))
                << c.name;
        }
    }
}

// The editors go through the host: without one the call returns false and the shell records
// nothing; with one, Ok returns true and keeps what the editor wrote, and Cancel returns false.
TEST(DocTarnelQOVCloseTest, EditorsRunThroughTheShell)
{
    CScriptedShell shell;
    CDocTarnelQOV doc;
    EXPECT_FALSE(doc.RunReturnPeriodsDialog());  // no shell
    doc.SetHost(&shell);
    // The answers are used in order, Ok for the first run and Cancel for the second.
    shell.dialogAnswers = {HostDialogResult::Ok, HostDialogResult::Cancel};
    // Stands in for the editor by writing into the document's own return-period record.
    shell.onEditor = [](HostSettingsEditor editor, CDocTarnelQOV& d, CPoolingGroup*) {
        if (editor == HostSettingsEditor::ReturnPeriods)
            d.GetReturnPeriodsRecord().SetReturnPeriods({10, 20});
    };
    EXPECT_TRUE(doc.RunReturnPeriodsDialog());
    EXPECT_EQ(doc.GetReturnPeriodList(), (std::vector<int>{10, 20}));
    EXPECT_FALSE(doc.RunReturnPeriodsDialog());
    doc.RunPeakFlowDatasetsDialog();
    // Only two editor calls are listed, so the host-less first call reached the shell not at all.
    EXPECT_EQ(shell.calls, (std::vector<std::string>{"editor 0", "editor 0", "datasets dialog"}));
}

// AddStation returns 1 when it adds a station and 0 for an empty pointer, and only the true flag
// sends a tree notice. A wait scope begins in its constructor and ends in its destructor; a scope
// with a null shell makes no call.
TEST(DocTarnelQOVShellTest, TreeNoticeOfAddedStationsAndWaitScopes)
{
    CScriptedShell shell;
    CDocTarnelQOV doc;
    doc.SetHost(&shell);
    auto quiet = std::make_unique<CStation>();
    auto shown = std::make_unique<CStation>();
    EXPECT_EQ(doc.AddStation(quiet, false), 1);
    EXPECT_EQ(doc.AddStation(shown, true), 1);
    std::unique_ptr<CStation> none;
    EXPECT_EQ(doc.AddStation(none, true), 0);
    EXPECT_EQ(doc.GetStationCount(), 2);
    {
        // Both scopes end at the closing brace; the log holds a single begin and end pair, both
        // from this one.
        CHostWaitScope wait(&shell, HostWaitNotice::StationLoading);
        CHostWaitScope nothing(nullptr, HostWaitNotice::None);
    }
    EXPECT_EQ(shell.calls, (std::vector<std::string>{"tree add station", "begin wait 2", "end wait"}));
}

} // namespace
