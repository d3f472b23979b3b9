// Every dialog and command that edits a project, run through the program's
// own windows on a copy of the sample project: OK with a change marks the
// project modified and the next save differs from the one before; Cancel,
// Escape and the close box, each after the same change, leave the project
// unmodified and the next save byte-equal. The table is checked against
// what the program has: every entry of the main window's command table,
// every button and check box of the pooled dashboard and every kind of
// settings editor and QMED dialog is either in a row or named with the
// reason it edits nothing, and a dialog that opens without a row fails.

#include "SampleProjectTest.h"

#include "controls/GroupCommentRunner.h"
#include "controls/PropertySheet.h"
#include "controls/SpreadGrid.h"
#include "controls/UiHooks.h"
#include "qtsupport/QuietUiHandler.h"
#include "pooledui/DlgBaseQmedDonorTab.h"
#include "pooledui/DlgGroupSuitabilityTab.h"
#include "pooledui/GroupMembersTabCtrl.h"
#include "pooledui/GroupTree.h"
#include "pooledui/ProgramWindows.h"
#include "pooledui/SitePickerRunner.h"
#include "pooledui/ViewGroupDashboard.h"
#include "pooling/PoolingGroup.h"
#include "project/DocTarnelQOV.h"
#include "shell/DocTemplates.h"
#include "shell/ExtTreeCtrl.h"
#include "shell/GroupRenameRunner.h"
#include "shell/PoolingGroupDialogRunner.h"
#include "shell/QmedDialogRunners.h"
#include "shell/SettingsEditors.h"
#include "shell/WorkgroupDlgBar.h"
#include "stations/Station.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QWizard>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
namespace TC = TarnelCommand;
using namespace pooled_test;

// How the user leaves the dialog.
enum class Leave
{
    Ok,
    Cancel,    // the Cancel button
    Escape,    // the Escape key in the field that has the focus
    CloseBox,  // the window's close box
};

const char* LeaveName(Leave leave)
{
    switch (leave)
    {
    case Leave::Ok:
        return "OK";
    case Leave::Cancel:
        return "Cancel";
    case Leave::Escape:
        return "Escape";
    case Leave::CloseBox:
        return "close box";
    }
    return "?";
}

void Leaving(QDialog& dialog, Leave leave)
{
    switch (leave)
    {
    case Leave::Ok:
    case Leave::Cancel:
        if (QAbstractButton* button = DialogButton(dialog, leave == Leave::Ok))
            button->click();
        else
            ADD_FAILURE() << "no " << LeaveName(leave) << " button in " << dialog.metaObject()->className();
        break;
    case Leave::Escape:
    {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus != nullptr && dialog.isAncestorOf(focus) ? focus : &dialog, Qt::Key_Escape);
        break;
    }
    case Leave::CloseBox:
        dialog.close();
        break;
    }
    QCoreApplication::processEvents();
}

// Answers the program's modal interactions for the table: a dialog goes to
// the script of its class, questions get their first of Yes and OK, file
// and folder dialogs are cancelled. Every dialog's class is recorded.
class CTableUiHandler final : public tarnel_test::CQuietUiHandler
{
public:
    using Script = std::function<void(QDialog&)>;

    CTableUiHandler() : m_previous(CUiHooks::InstallHandler(this)) {}
    ~CTableUiHandler() override { CUiHooks::InstallHandler(m_previous); }
    CTableUiHandler(const CTableUiHandler&) = delete;
    CTableUiHandler& operator=(const CTableUiHandler&) = delete;

    // By the dialog's class, or its object name for a dialog without a
    // class of its own to Qt.
    std::map<QString, Script> scripts;
    QStringList opened;    // the classes of the dialogs run
    QStringList messages;  // the texts of the boxes shown

    QMessageBox::StandardButton MessageBox(const CUiMessageBoxCall& call) override
    {
        messages << call.text;
        for (QMessageBox::StandardButton answer : {QMessageBox::Yes, QMessageBox::Ok})
            if (call.buttons & answer)
                return answer;
        return QMessageBox::Cancel;
    }
    int RunDialog(QDialog& dialog) override
    {
        const QString name = QString::fromLatin1(dialog.metaObject()->className());
        opened << name << dialog.objectName();
        dialog.setResult(0);
        dialog.show();
        QCoreApplication::processEvents();
        auto script = scripts.find(name);
        if (script == scripts.end())
            script = scripts.find(dialog.objectName());
        if (script == scripts.end())
            ADD_FAILURE() << "a dialog without a row of the table: " << name.toStdString() << " \""
                          << dialog.windowTitle().toStdString() << "\"";
        else
            script->second(dialog);
        if (dialog.isVisible())
        {
            ADD_FAILURE() << name.toStdString() << " was left open";
            dialog.done(QDialog::Rejected);
        }
        return dialog.result();
    }

private:
    CUiHandler* m_previous;
};

class ProjectEditDialogsTest : public pooled_test::SampleProjectTest
{
public:
    void SetUp() override
    {
        SampleProjectTest::SetUp();
        ASSERT_EQ(Project()->GetPoolingGroupCount(), 1);
    }
};

// One road to a dialog that edits the project.
struct CEditRow
{
    const char* name;
    const char* dialogClass;  // the dialog the road opens
    // What the user does to open it (a command, a button of a window).
    Road open;
    // The user's change inside it; empty: ClickFirstChoice.
    std::function<void(QDialog&)> change;
    // False for a dialog of the program's settings or one that only shows:
    // OK too leaves the project as it was.
    bool editsProject = true;
    // Set up before the save the row is compared with; may be empty.
    Road prepare = {};
    // A dialog the road passes through first (empty: none), and what the
    // user does in it: open the row's dialog, then leave it by Cancel.
    const char* hostClass = nullptr;
    std::function<void(QDialog&)> host = {};
};

// In the QMED sheet: the donors page, its suitability tab, the comment
// button of the first candidate; then the sheet is cancelled.
void DonorCommentButton(QDialog& sheet)
{
    auto* pages = qobject_cast<CPropertySheetBase*>(&sheet);
    ASSERT_NE(pages, nullptr);
    ASSERT_GT(pages->GetPageCount(), 1);
    ASSERT_TRUE(pages->SetActivePage(1));
    QCoreApplication::processEvents();
    auto* tab = sheet.findChild<CDlgDonorSuitabilityTab*>();
    ASSERT_NE(tab, nullptr);
    emit tab->GetGrid().Click(CDlgDonorSuitabilityTab::kCommentColumn, 2);
    QCoreApplication::processEvents();
    Leaving(sheet, Leave::Cancel);
}

std::vector<CEditRow> EditRows()
{
    return {
        {"Options > Return Periods", "CReturnPeriodsDialog", Command(TC::kReturnPeriods),
         [](QDialog& dialog) {
             // 150 years typed into the first empty row.
             auto* grid = dialog.findChild<CSpreadGrid*>(QStringLiteral("1250"));
             ASSERT_NE(grid, nullptr);
             grid->CommitUserText(1, 13, "150");
         }},
        {"Options > Project Options", "CPSProjectfileOptions", Command(TC::kProjectOptions), {}},
        {"Options > User Options", "CPSGeneralOptions", Command(TC::kUserOptions), {}, false},
        {"tree > Rename", "CDlgRenamePoolingGroup", Command(TC::kRenamePoolingGroup), TypeName},
        {"Pooled & QMED Analysis (a new group)", "CDlgGroupMain", Command(TC::kPooledAnalysis), {}},
        {"dashboard > Edit QMED Method", "CPSQmedRural", DashboardControl(1489), UserQmed30},
        {"dashboard > Edit Urban Parameters", "CDlgQmedUrban", DashboardControl(1488), {}},
        {"dashboard > Select Distributions", "CRegSelectFittingsDialog", DashboardControl(1589),
         SelectAllDistributions},
        {"dashboard > pooling group settings (shown, not edited)", "CDlgGroupMain", DashboardControl(1616),
         [](QDialog&) {}, false},
        // The wizard is a QWizard to Qt; its object name is its class's.
        {"dashboard > Derive FFC", "CPSConstructFFC", DashboardControl(CViewGroupDashboard::kDeriveFfcButtonId),
         DeriveWithUserQmed55},
        {"station details > Select Distributions", "CSelectFittingsDialog", StationDetailsButton(1590),
         SelectAllDistributions},
        {"station details > Standardise", "CStandardizeDialog", StationDetailsButton(1495), {}},
        {"station details > Confidence Intervals", "CDlgConfidence", StationDetailsButton(1496), {}},
        {"dashboard > Add Station", "CDlgGetSite", DashboardControl(1447),
         [](QDialog& dialog) {
             auto* grid = dialog.findChild<CSpreadGrid*>(QStringLiteral("1442"));
             ASSERT_NE(grid, nullptr);
             emit grid->Click(2, 1);
         }},
        {"dashboard > Suitability > comment", "CDlgGroupSuitabilityComments", MemberCommentButton, TypeComment},
        {"dashboard > Edit QMED Method > Donors > comment", "CDlgGroupSuitabilityComments", DashboardControl(1489),
         TypeComment, true, QmedFromDonors, "CPSQmedRural", DonorCommentButton},
    };
}

// The main window's commands that edit nothing of the project through a
// dialog of their own, each with its reason.
const std::map<int, const char*> kCommandsWithoutEdits = {
    {TC::kNewProject, "closes the project (after the save question)"},
    {TC::kOpen, "opens another project"},
    {TC::kOpenProject, "opens another project"},
    {TC::kSave, "saves"},
    {TC::kSaveAs, "saves"},
    {TC::kExit, "closes the program"},
    {TC::kViewHelp, "help"},
    {TC::kAbout, "about box"},
    {TC::kTermsAndConditions, "a page in the browser"},
    {TC::kStatusBar, "window layout"},
    {TC::kCascade, "window layout"},
    {TC::kTile, "window layout"},
    {TC::kArrangeIcons, "window layout"},
    {TC::kViewProject, "window layout"},
    {TC::kImportSite, "a file dialog; disabled while the project has a site of interest"},
    {TC::kPeakFlowDatasets, "the program's dataset registry, not the project"},
    {TC::kStationManager, "opens a window"},
    {TC::kSingleSiteAnalysis, "opens a window"},
    {TC::kHistoricalData, "opens a window"},
    {TC::kSummaryInformation, "opens a window"},
    {TC::kPooledDashboard, "opens a window"},
    {TC::kPrintAllPages, "opens a window"},
    {TC::kSiteTimeSeriesGraphs, "opens a window"},
    {TC::kFittings, "opens a window"},
    {TC::kSingleFitting, "opens a window"},
    {TC::kFrequencyGraph, "opens a window"},
    {TC::kStationRecordParameters, "opens a window"},
    {TC::kGroupCatchmentDescriptors, "opens a window"},
    {TC::kGoodnessOfFit, "opens a window"},
    {TC::kHeterogeneity, "opens a window"},
    {TC::kGrowthCurveGraph, "opens a window"},
    {TC::kGroupFittings, "opens a window"},
    {TC::kGroupFFCGraph, "opens a window"},
    {TC::kGroupFFCFittings, "opens a window"},
    {TC::kRemoveSiteOfInterest, "a question, then the project closes"},
    {TC::kRemoveSelectedItem, "a question; removing a group is a change the save shows"},
};

// The dashboard's controls that open no dialog of the project, with why.
const std::map<int, const char*> kDashboardControlsWithoutDialogs = {
    {1597, "help"},
    {1504, "writes a report file"},
    {1542, "opens a window"},
    {1496, "opens a window"},
    {1494, "opens a window"},
    {1495, "opens a window"},
    {1498, "opens a window"},
    {1500, "opens a window"},
    {1499, "opens a window"},
    {1501, "opens a window"},
    {1446, "a question: rejecting a member is a change the save shows"},
    {1512, "check box, an edit at once (kDashboardCheckBoxes)"},
    {1576, "check box, an edit at once (kDashboardCheckBoxes)"},
    {1637, "check box, an edit at once (kDashboardCheckBoxes)"},
    {1579, "check box, an edit at once (kDashboardCheckBoxes)"},
    {1636, "check box, an edit at once (kDashboardCheckBoxes)"},
};

// The commands of the dialog rows.
const std::set<int> kCommandsOfRows = {TC::kReturnPeriods, TC::kProjectOptions, TC::kUserOptions,
                                       TC::kRenamePoolingGroup, TC::kPooledAnalysis, TC::kDeriveFFC};
const std::set<int> kDashboardControlsOfRows = {1489, 1488, 1589, 1616, 1447, CViewGroupDashboard::kDeriveFfcButtonId};
// The dashboard's check boxes: each click is an edit of its own.
const int kDashboardCheckBoxes[] = {1512, 1576, 1637, 1579, 1636};

// Settings editors that no window of the program opens.
const std::set<HostSettingsEditor> kEditorsWithoutRoad = {
    HostSettingsEditor::UserFittings, HostSettingsEditor::PooledStandardisation,
    HostSettingsEditor::GroupSiteDistribution, HostSettingsEditor::GroupFittingSelection};
// Settings editors whose window the sample project does not open: the
// historical-data window needs historic floods at the site.
const std::set<HostSettingsEditor> kEditorsNotInTheSample = {HostSettingsEditor::HistoricStandardisation};

}  // namespace

// The table is the program's: a command, a dashboard control or a kind of
// dialog added without a row (or a reason to have none) fails here.
TEST_F(ProjectEditDialogsTest, TheTableCoversEveryCommandAndDashboardControl)
{
    for (int id : Frame().GetCommands().GetIds())
    {
        if (id >= TC::kRecentFileFirst && id < TC::kRecentFileFirst + CTarnelQOVApp::kRecentFileCount)
            continue;  // opens another project
        EXPECT_TRUE(kCommandsOfRows.count(id) + kCommandsWithoutEdits.count(id) == 1)
            << "command " << id << " is in no row of the table and has no reason to be left out";
    }
    CViewGroupDashboard* dashboard = Dashboard();
    ASSERT_NE(dashboard, nullptr);
    for (QAbstractButton* control : dashboard->findChildren<QAbstractButton*>())
    {
        bool numbered = false;
        const int id = control->objectName().toInt(&numbered);
        if (!numbered || control->window() != dashboard->window() || dashboard->GetMemberTabs()->isAncestorOf(control))
            continue;
        EXPECT_TRUE(kDashboardControlsOfRows.count(id) + kDashboardControlsWithoutDialogs.count(id) == 1)
            << "dashboard control " << id << " \"" << control->text().toStdString()
            << "\" is in no row of the table and has no reason to be left out";
    }
}

TEST_F(ProjectEditDialogsTest, OkMarksTheProjectAndChangesTheSaveWhileCancelEscapeAndCloseBoxLeaveItByteEqual)
{
    CTableUiHandler ui;
    // Which kinds of settings editor and QMED dialog the roads reached.
    std::set<int> editorsReached;
    std::set<int> qmedReached;
    for (int kind = 0; kind < CProgramWindowsScope::kSettingsKinds; ++kind)
    {
        const auto editor = static_cast<HostSettingsEditor>(kind);
        SettingsEditorRunner runner = SetSettingsEditorRunner(editor, {});
        SetSettingsEditorRunner(editor, [&editorsReached, kind, runner](CDocTarnelQOV& document, CPoolingGroup* group,
                                                                        QWidget* parent) {
            editorsReached.insert(kind);
            return runner ? runner(document, group, parent) : HostDialogResult::Cancel;
        });
    }
    for (int kind = 0; kind < CProgramWindowsScope::kQmedKinds; ++kind)
    {
        const auto dialog = static_cast<QmedDialog>(kind);
        QmedDialogRunner runner = SetQmedDialogRunner(dialog, {});
        SetQmedDialogRunner(dialog, [&qmedReached, kind, runner](CDocTarnelQOV& document, CPoolingGroup& group,
                                                                 QWidget* parent) {
            qmedReached.insert(kind);
            return runner ? runner(document, group, parent) : HostDialogResult::Cancel;
        });
    }

    for (const CEditRow& row : EditRows())
    {
        for (const Leave leave : {Leave::Cancel, Leave::Escape, Leave::CloseBox, Leave::Ok})
        {
            SCOPED_TRACE(std::string(row.name) + ", " + LeaveName(leave));
            if (row.prepare)
                row.prepare(*this);
            // The group the rows work on is the selected one (the save
            // names it) before the save the row is compared with.
            SelectGroup();
            const std::string before = Save();
            ASSERT_FALSE(Project()->IsModifiedDeep());
            ui.opened.clear();
            ui.messages.clear();
            ui.scripts.clear();
            ui.scripts[QString::fromLatin1(row.dialogClass)] = [&row, leave](QDialog& dialog) {
                if (row.change)
                    row.change(dialog);
                else
                    ClickFirstChoice(dialog);
                Leaving(dialog, leave);
            };
            if (row.hostClass != nullptr)
                ui.scripts[QString::fromLatin1(row.hostClass)] = row.host;
            row.open(*this);
            QCoreApplication::processEvents();
            EXPECT_TRUE(ui.opened.contains(QString::fromLatin1(row.dialogClass)))
                << ui.opened.join(", ").toStdString();
            const bool edited = leave == Leave::Ok && row.editsProject;
            EXPECT_EQ(Project()->IsModifiedDeep(), edited)
                << "modified: " << WhatIsModified(*Project()) << "\n" << ui.messages.join("\n").toStdString();
            const std::string after = Save();
            if (edited)
            {
                EXPECT_TRUE(after != before) << "OK changed nothing the save writes";
            }
            else
            {
                EXPECT_TRUE(after == before) << "the save differs:\n" << FirstDifference(before, after);
            }
            Frame().CloseAllChildren();
            QCoreApplication::processEvents();
        }
    }

    for (int kind = 0; kind < CProgramWindowsScope::kQmedKinds; ++kind)
    {
        const bool otherMethod = static_cast<QmedDialog>(kind) ==
                                 (Project()->IsMethodYear2025() ? QmedDialog::Urbanisation2008 : QmedDialog::Urbanisation2025);
        EXPECT_EQ(qmedReached.count(kind) == 1, !otherMethod) << "QMED dialog kind " << kind;
    }
    for (int kind = 0; kind < CProgramWindowsScope::kSettingsKinds; ++kind)
    {
        const auto editor = static_cast<HostSettingsEditor>(kind);
        if (kEditorsWithoutRoad.count(editor))
        {
            EXPECT_EQ(editorsReached.count(kind), 0u) << "settings editor kind " << kind << " has a road now";
        }
        else if (!kEditorsNotInTheSample.count(editor))
        {
            EXPECT_EQ(editorsReached.count(kind), 1u) << "settings editor kind " << kind << " is in no row";
        }
    }
}

// Each check box of the dashboard edits the group at its click: the project
// is modified and the save shows it.
TEST_F(ProjectEditDialogsTest, EachDashboardCheckBoxIsAnEditTheSaveShows)
{
    CTableUiHandler ui;
    for (const int id : kDashboardCheckBoxes)
    {
        SCOPED_TRACE(id);
        const std::string before = Save();
        CViewGroupDashboard* dashboard = Dashboard();
        ASSERT_NE(dashboard, nullptr);
        auto* box = dashboard->findChild<QCheckBox*>(QString::number(id));
        ASSERT_NE(box, nullptr);
        if (!box->isEnabled())
            continue;  // not offered for the sample group's site
        box->click();
        QCoreApplication::processEvents();
        EXPECT_TRUE(Project()->IsModifiedDeep()) << ui.messages.join("\n").toStdString();
        EXPECT_TRUE(Save() != before);
    }
    EXPECT_TRUE(ui.opened.isEmpty()) << ui.opened.join(", ").toStdString();
}

// A member's comment typed on the dashboard's Suitability page and
// confirmed with OK is an unsaved change: File > Exit asks to save it, and
// Yes writes it into the project file.
TEST_F(ProjectEditDialogsTest, ACommentConfirmedOnTheSuitabilityPageIsAskedAboutAtExitAndSaved)
{
    CTableUiHandler ui;
    ui.scripts[QStringLiteral("CDlgGroupSuitabilityComments")] = [](QDialog& dialog) {
        TypeComment(dialog);
        Leaving(dialog, Leave::Ok);
    };
    const std::uint32_t number = Group()->GetMemberAt(1)->GetNumber();
    const std::string held = Group()->GetComment(number);
    ASSERT_FALSE(Project()->IsModifiedDeep());
    MemberCommentButton(*this);
    ASSERT_EQ(Group()->GetComment(number), held + " Weir rebuilt in 1998.");
    EXPECT_TRUE(Project()->IsModifiedDeep());

    EXPECT_TRUE(Frame().ExecuteCommand(TC::kExit));
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0], QStringLiteral("Your Project has been modified, would you like to save the changes?"));
    EXPECT_NE(app_test::ReadFile(m_project).find("Weir rebuilt in 1998."), std::string::npos);
}

// OK on the comment dialog of a member that has no comment, nothing typed:
// nothing is stored, the project stays unmodified and a save writes the
// same bytes (an empty entry stored would mark the project and nothing on
// screen would show why).
TEST_F(ProjectEditDialogsTest, OkOnTheCommentOfAMemberWithoutOneNothingTypedChangesNothing)
{
    CTableUiHandler ui;
    int shown = 0;
    ui.scripts[QStringLiteral("CDlgGroupSuitabilityComments")] = [&shown](QDialog& dialog) {
        ++shown;
        auto* edit = dialog.findChild<QPlainTextEdit*>(QStringLiteral("1592"));
        ASSERT_NE(edit, nullptr);
        EXPECT_TRUE(edit->toPlainText().isEmpty());
        Leaving(dialog, Leave::Ok);
    };
    CPoolingGroup& group = *Group();
    int row = 0;
    for (int i = 0; i < group.GetStationCount() && row == 0; ++i)
        if (group.GetComment(group.GetMemberAt(i)->GetNumber()).empty())
            row = i + 1;
    ASSERT_GT(row, 0) << "the sample's group has a member without a comment";
    const std::string before = Save();
    ASSERT_FALSE(Project()->IsModifiedDeep());
    CViewGroupDashboard* dashboard = Dashboard();
    ASSERT_NE(dashboard, nullptr);
    ASSERT_NE(dashboard->GetMemberTabs(), nullptr);
    CDlgGroupSuitabilityTab& page = *dashboard->GetMemberTabs()->GetSuitabilityPage();
    emit page.GetGrid().Click(CDlgGroupSuitabilityTab::kCommentButtonColumn, row);
    QCoreApplication::processEvents();
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join("\n").toStdString();
    EXPECT_FALSE(Project()->IsModifiedDeep());
    EXPECT_EQ(Save(), before);
}
