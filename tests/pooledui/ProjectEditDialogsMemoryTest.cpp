// The OK (or Finish) of every dialog that stores several choices in the
// project, run through the program's own windows on a copy of the sample
// project while memory runs out: one allocation refused at each point of the
// OK's click up to the windows' update it sends (its checks and its store).
// Each time the project is either as the OK without a failure leaves it (the
// save byte-equal to that one, the modified mark as that one's) or as it was
// before the dialog opened (the save byte-equal, not modified), and then a
// box has told the failure.
// A failure that passes every guard of the program and reaches the test is
// a fault of its own: in the program it would reach the event loop's net.
//
// The roads to the dialogs are those of the dialogs' table
// (ProjectEditDialogsTest.cpp), which checks that every dialog has one.

#include "shell/AppTestSupport.h"

#include "ProgramWindowsScope.h"

#include "controls/GroupCommentRunner.h"
#include "controls/SpreadGrid.h"
#include "controls/UiHooks.h"
#include "pooledui/DlgGroupSuitabilityTab.h"
#include "pooledui/GroupMembersTabCtrl.h"
#include "pooledui/GroupTree.h"
#include "pooledui/ProgramWindows.h"
#include "pooledui/SitePickerRunner.h"
#include "pooledui/ViewGroupDashboard.h"
#include "pooling/PoolingGroup.h"
#include "project/DocTarnelQOV.h"
#include "qtsupport/QuietUiHandler.h"
#include "qtsupport/UnwoundQtLeaksIgnored.h"
#include "shell/DocTemplates.h"
#include "shell/GroupRenameRunner.h"
#include "shell/PoolingGroupDialogRunner.h"
#include "shell/QmedDialogRunners.h"
#include "shell/SettingsEditors.h"
#include "shell/WorkgroupDlgBar.h"
#include "stations/AllocationCountdown.h"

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
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QWizard>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
namespace TC = TarnelCommand;

// The buttons of a dialog with buttons of its own rather than a button box.
struct CMemoryButtonNames
{
    const char* ok;
    const char* cancel;
};
const std::map<QString, CMemoryButtonNames> kMemoryButtonNames = {
    {QStringLiteral("CDlgGroupMain"), {"1449", "1446"}},
};

QAbstractButton* OkOrCancelButton(QDialog& dialog, bool ok)
{
    const auto named = kMemoryButtonNames.find(QString::fromLatin1(dialog.metaObject()->className()));
    if (named != kMemoryButtonNames.end())
    {
        for (const char* name : {ok ? named->second.ok : named->second.cancel, named->second.cancel})
        {
            auto* button = dialog.findChild<QPushButton*>(QString::fromLatin1(name));
            if (button != nullptr && button->isVisible())
                return button;
        }
    }
    if (auto* wizard = qobject_cast<QWizard*>(&dialog))
        return wizard->button(ok ? QWizard::FinishButton : QWizard::CancelButton);
    for (QDialogButtonBox* box : dialog.findChildren<QDialogButtonBox*>())
    {
        if (QAbstractButton* button = box->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel))
            return button;
    }
    return dialog.findChild<QPushButton*>(ok ? QStringLiteral("1") : QStringLiteral("2"));
}

// The first check box (or unchecked radio button) of the page shown, else
// the first item of a list of check boxes, else the next entry of the first
// drop-down list.
void ChangeFirstChoice(QDialog& dialog)
{
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
    {
        if (!button->isVisible() || !button->isEnabled())
            continue;
        if (qobject_cast<QCheckBox*>(button) || (qobject_cast<QRadioButton*>(button) && !button->isChecked()))
        {
            button->click();
            return;
        }
    }
    for (QListWidget* list : dialog.findChildren<QListWidget*>())
    {
        QListWidgetItem* item = list->count() > 0 ? list->item(0) : nullptr;
        if (list->isVisible() && list->isEnabled() && item != nullptr && (item->flags() & Qt::ItemIsUserCheckable))
        {
            item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
            return;
        }
    }
    for (QComboBox* combo : dialog.findChildren<QComboBox*>())
    {
        if (combo->isVisible() && combo->isEnabled() && combo->count() > 1)
        {
            combo->setFocus();
            QTest::keyClick(combo, combo->currentIndex() + 1 < combo->count() ? Qt::Key_Down : Qt::Key_Up);
            return;
        }
    }
    ADD_FAILURE() << "nothing to change in " << dialog.metaObject()->className();
}

// Answers the program's modal interactions: the dialog of the row goes to
// its script; questions get Yes or OK (No while the project is put back);
// file dialogs are cancelled. Every box's text is kept.
class CMemoryUiHandler final : public tarnel_test::CQuietUiHandler
{
public:
    CMemoryUiHandler() : m_previous(CUiHooks::InstallHandler(this)) {}
    ~CMemoryUiHandler() override { CUiHooks::InstallHandler(m_previous); }
    CMemoryUiHandler(const CMemoryUiHandler&) = delete;
    CMemoryUiHandler& operator=(const CMemoryUiHandler&) = delete;

    QString dialogClass;
    std::function<void(QDialog&)> script;
    bool opened = false;
    bool answerNo = false;
    QStringList messages;

    QMessageBox::StandardButton MessageBox(const CUiMessageBoxCall& call) override
    {
        messages << call.text;
        if (answerNo && (call.buttons & QMessageBox::No))
            return QMessageBox::No;
        for (QMessageBox::StandardButton answer : {QMessageBox::Yes, QMessageBox::Ok})
            if (call.buttons & answer)
                return answer;
        return QMessageBox::Cancel;
    }
    int RunDialog(QDialog& dialog) override
    {
        const QString name = QString::fromLatin1(dialog.metaObject()->className());
        dialog.setResult(0);
        dialog.show();
        QCoreApplication::processEvents();
        if (name == dialogClass || dialog.objectName() == dialogClass)
        {
            opened = true;
            script(dialog);
        }
        else
        {
            ADD_FAILURE() << "an unexpected dialog: " << name.toStdString();
        }
        if (dialog.isVisible())
            dialog.done(QDialog::Rejected);
        return dialog.result();
    }

private:
    CUiHandler* m_previous;
};

class ProjectEditDialogsMemoryTest : public app_test::ShellAppTest
{
public:
    void SetUp() override
    {
        PrepareSettings();
        m_project = m_home.Path() / "work" / "sample.txml";
        fs::create_directories(m_project.parent_path());
        fs::copy_file(app_test::kSamples / "project" / "sample.txml", m_project);
        ASSERT_TRUE(Start({QString::fromStdString(m_project.string())}));
        ASSERT_NE(Project(), nullptr);
        Frame().resize(1366, 768);
        Frame().show();
        SelectGroup();
    }
    void TearDown() override
    {
        Frame().CloseAllChildren();
        QCoreApplication::processEvents();
    }

    using ShellAppTest::Frame;
    CDocTarnelQOV* Project() { return Frame().GetProject(); }
    CPoolingGroup* Group() { return Project()->GetPoolingGroupAt(0); }
    void SelectGroup()
    {
        CWorkgroupDlgBar& bar = *Frame().GetWorkgroupBar();
        bar.GetTreeCtrl()->setCurrentItem(bar.FindGroupItem(Group()));
        Project()->SetActivePoolingGroup(Group());
        Project()->SetCurrentStation(Project()->GetSiteOfInterest());
    }
    CViewGroupDashboard* Dashboard()
    {
        SelectGroup();
        QMdiSubWindow* frame = Frame().OnPooledDashboard();
        QCoreApplication::processEvents();
        return frame != nullptr ? frame->findChild<CViewGroupDashboard*>() : nullptr;
    }
    // The bytes a save writes, but for the time of the save.
    std::string Save()
    {
        EXPECT_TRUE(Project()->SaveProject(CExtString()));
        std::string bytes = app_test::ReadFile(m_project);
        const std::string attribute = "created=\"";
        const std::size_t start = bytes.find(attribute);
        const std::size_t end = start == std::string::npos ? start : bytes.find('"', start + attribute.size());
        if (end != std::string::npos)
            bytes.replace(start + attribute.size(), end - start - attribute.size(), "(time of the save)");
        return bytes;
    }
    // The program started afresh on a new copy of the sample project, as the
    // rows expect it: a failure inside Qt's own code (a widget's event, a
    // model's signal) unwinds through frames that free nothing, and what
    // they held is not the next refusal's.
    void StartAgain(CMemoryUiHandler& ui)
    {
        ui.answerNo = true;
        Frame().CloseAllChildren();
        QCoreApplication::processEvents();
        Frame().CloseProject();
        QCoreApplication::processEvents();
        ui.answerNo = false;
        m_app.reset();
        QCoreApplication::processEvents();
        fs::remove(m_project);
        fs::copy_file(app_test::kSamples / "project" / "sample.txml", m_project);
        ASSERT_TRUE(Start({QString::fromStdString(m_project.string())}));
        ASSERT_NE(Project(), nullptr);
        Frame().resize(1366, 768);
        Frame().show();
        SelectGroup();
    }

    fs::path m_project;
    pooled_test::CProgramWindowsScope m_windows;
};

// Told first of every change the project sends its windows: the refusals
// end there. Qt's item views do not survive an allocation refused inside
// their own model code (a persistent index, a model reset): the program's
// guard tells the failure, but the view's model is left half changed and a
// later change or its destruction crashes. The OK's own work (its checks and
// its store) is what the table refuses in.
class CWindowsUpdateFence final : public CIDocView
{
public:
    explicit CWindowsUpdateFence(std::function<void()> reached) : m_reached(std::move(reached)) {}
    void OnUpdate(CIDocView*, unsigned, CObject*) override { m_reached(); }

    // Puts the fence before the project's other windows.
    void Place(CDocTarnelQOV& project)
    {
        std::vector<CIDocView*> views = project.GetViews();
        for (CIDocView* view : views)
            project.RemoveView(view);
        project.AddView(this);
        for (CIDocView* view : views)
            project.AddView(view);
    }

private:
    std::function<void()> m_reached;
};

// One road to a dialog whose OK stores choices.
struct COkRow
{
    const char* name;
    const char* dialogClass;
    std::function<void(ProjectEditDialogsMemoryTest&)> open;
    // The user's change; empty: ChangeFirstChoice.
    std::function<void(QDialog&)> change;
};

std::function<void(ProjectEditDialogsMemoryTest&)> AtDashboard(int id)
{
    return [id](ProjectEditDialogsMemoryTest& test) {
        CViewGroupDashboard* dashboard = test.Dashboard();
        ASSERT_NE(dashboard, nullptr);
        auto* control = dashboard->findChild<QAbstractButton*>(QString::number(id));
        ASSERT_NE(control, nullptr) << id;
        ASSERT_TRUE(control->isEnabled()) << id;
        control->click();
    };
}

std::function<void(ProjectEditDialogsMemoryTest&)> ByCommand(int id)
{
    return [id](ProjectEditDialogsMemoryTest& test) { test.Frame().ExecuteCommand(id); };
}

std::function<void(ProjectEditDialogsMemoryTest&)> OkStationDetailsButton(int id)
{
    return [id](ProjectEditDialogsMemoryTest& test) {
        test.SelectGroup();
        QMdiSubWindow* frame = test.Frame().OnSingleSiteAnalysis();
        QCoreApplication::processEvents();
        ASSERT_NE(frame, nullptr);
        auto* button = frame->findChild<QPushButton*>(QString::number(id));
        ASSERT_NE(button, nullptr) << id;
        button->click();
    };
}

// The comment button of the group's second member on the dashboard's
// Suitability page.
void OkMemberCommentButton(ProjectEditDialogsMemoryTest& test)
{
    CViewGroupDashboard* dashboard = test.Dashboard();
    ASSERT_NE(dashboard, nullptr);
    ASSERT_NE(dashboard->GetMemberTabs(), nullptr);
    CDlgGroupSuitabilityTab& page = *dashboard->GetMemberTabs()->GetSuitabilityPage();
    emit page.GetGrid().Click(CDlgGroupSuitabilityTab::kCommentButtonColumn, 2);
}

void OkTypeComment(QDialog& dialog)
{
    auto* edit = dialog.findChild<QWidget*>(QStringLiteral("1592"));
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral(" Weir rebuilt in 1998."));
}

void OkTypeName(QDialog& dialog)
{
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("1396"));
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    edit->end(false);
    QTest::keyClicks(edit, QStringLiteral(" (checked)"));
}

// "User Defined Value" with 30 typed.
void OkUserQmed30(QDialog& dialog)
{
    auto* method = dialog.findChild<QRadioButton*>(QStringLiteral("1509"));
    auto* value = dialog.findChild<QLineEdit*>(QStringLiteral("1254"));
    ASSERT_TRUE(method != nullptr && value != nullptr);
    ASSERT_TRUE(method->isEnabled());
    method->click();
    value->setFocus();
    value->selectAll();
    QTest::keyClicks(value, QStringLiteral("30"));
}

// A list of distributions filled: "Select all".
void OkSelectAllDistributions(QDialog& dialog)
{
    auto* button = dialog.findChild<QPushButton*>(QStringLiteral("1129"));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled());
    button->click();
}

// The wizard's first step as it opens, Next, "User defined value" 55, Next.
void DeriveWithUserQmed55(QDialog& dialog)
{
    auto* wizard = qobject_cast<QWizard*>(&dialog);
    ASSERT_NE(wizard, nullptr);
    wizard->next();
    QWizardPage* qmed = wizard->page(193);
    ASSERT_NE(qmed, nullptr);
    qmed->findChild<QRadioButton*>(QStringLiteral("1209"))->click();
    qmed->findChild<QLineEdit*>(QStringLiteral("1254"))->setText(QStringLiteral("55"));
    wizard->next();
    QCoreApplication::processEvents();
    ASSERT_EQ(wizard->currentId(), 195);
}

// The dialogs whose OK holds: each refusal leaves the project whole or as
// it was, with a box. The other dialogs of the table do not hold yet, for
// the reason given (the sweep run on them with this test's rows):
// - Project Options, User Options, the new pooling group, Add Station: a
//   refusal inside the project tree's update leaves the tree's model
//   broken. Making an item current makes a persistent index, and Qt's model
//   files it in a multi-hash whose insertion takes the slot before it
//   allocates the slot's chain: a refusal there leaves a slot of garbage,
//   and the next walk of the model's persistent indexes (taking the items
//   away at the project's close, a reset) crashes. No clearing of the tree
//   repairs it (the walk is the crash), and holding the indexes ourselves
//   only moves the refusal into the same insertion. Project Options and
//   User Options fail so at the second allocation of their OK (the station's
//   item made current by the update). Add Station fails first elsewhere,
//   at its third allocation: the failure's refresh of the views rebuilds
//   the members page, whose group sheet is replaced while that sheet's
//   AddSite still runs (a read of freed memory). The new pooling group
//   holds at each refusal point tried, but leaves one tree item's label
//   unfreed (seen in the sanitizer build).
std::vector<COkRow> OkRows()
{
    return {
        {"dashboard > Derive FFC", "CPSConstructFFC", AtDashboard(CViewGroupDashboard::kDeriveFfcButtonId),
         DeriveWithUserQmed55},
        {"Options > Return Periods", "CReturnPeriodsDialog", ByCommand(TC::kReturnPeriods),
         [](QDialog& dialog) {
             auto* grid = dialog.findChild<CSpreadGrid*>(QStringLiteral("1250"));
             ASSERT_NE(grid, nullptr);
             grid->CommitUserText(1, 13, "150");
         }},
        {"tree > Rename", "CDlgRenamePoolingGroup", ByCommand(TC::kRenamePoolingGroup), OkTypeName},
        {"dashboard > Edit QMED Method", "CPSQmedRural", AtDashboard(1489), OkUserQmed30},
        {"dashboard > Edit Urban Parameters", "CDlgQmedUrban", AtDashboard(1488), {}},
        {"dashboard > Select Distributions", "CRegSelectFittingsDialog", AtDashboard(1589), OkSelectAllDistributions},
        {"dashboard > pooling group settings (shown, not edited)", "CDlgGroupMain", AtDashboard(1616),
         [](QDialog&) {}},
        {"station details > Select Distributions", "CSelectFittingsDialog", OkStationDetailsButton(1590),
         OkSelectAllDistributions},
        {"station details > Standardise", "CStandardizeDialog", OkStationDetailsButton(1495), {}},
        {"station details > Confidence Intervals", "CDlgConfidence", OkStationDetailsButton(1496), {}},
        {"dashboard > Suitability > comment", "CDlgGroupSuitabilityComments", OkMemberCommentButton, OkTypeComment},
    };
}

// The refusals tried in an OK of n allocations: each of the first ones, then
// points spread over the rest, so that the table keeps to a minute or two.
std::vector<std::uint64_t> RefusalPoints(std::uint64_t allocations)
{
    constexpr std::uint64_t kEach = 10;
    constexpr std::uint64_t kSpread = 20;
    std::vector<std::uint64_t> points;
    for (std::uint64_t n = 1; n <= std::min(allocations, kEach); ++n)
        points.push_back(n);
    if (allocations > kEach)
    {
        for (std::uint64_t i = 1; i <= kSpread; ++i)
            points.push_back(kEach + (allocations - kEach) * i / kSpread);
    }
    points.erase(std::unique(points.begin(), points.end()), points.end());
    return points;
}

// What of the project counts as modified, for a failure's message.
std::string ModifiedParts(CDocTarnelQOV& project)
{
    std::string parts;
    for (int i = 0; i < project.GetPoolingGroupCount(); ++i)
        if (project.GetPoolingGroupAt(i)->IsModified() != 0)
            parts += " group " + project.GetPoolingGroupAt(i)->GetName();
    for (const auto& station : project.GetStationList())
        if (station->HasUnsavedChanges())
            parts += " station " + std::to_string(station->GetNumber());
    if (project.IsModified())
        parts += " the document's flag";
    return parts.empty() ? " nothing" : parts;
}

std::string FirstLineThatDiffers(const std::string& a, const std::string& b)
{
    std::size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    const std::size_t start = a.rfind('\n', at);
    const std::size_t line = start == std::string::npos ? 0 : start + 1;
    return a.substr(line, a.find('\n', at) - line) + "\n  against " + b.substr(line, b.find('\n', at) - line);
}

}  // namespace

TEST_F(ProjectEditDialogsMemoryTest, OneRefusedAllocationInAnOkLeavesTheProjectWholeOrAsItWasWithABox)
{
    CMemoryUiHandler ui;
    for (const COkRow& row : OkRows())
    {
        SCOPED_TRACE(row.name);
        ui.dialogClass = QString::fromLatin1(row.dialogClass);
        std::optional<alloc_test::CAllocationCountdown> countdown;
        std::uint64_t refusal = 0;
        bool escapedClick = false;
        bool refusedInClick = false;
        std::uint64_t clickAllocations = 0;
        const auto stopCounting = [&] {
            if (!countdown)
                return;
            refusedInClick = countdown->HasRefused();
            clickAllocations = countdown->GetAllocationCount();
            countdown.reset();
        };
        CWindowsUpdateFence fence(stopCounting);
        ui.script = [&](QDialog& dialog) {
            if (row.change)
                row.change(dialog);
            else
                ChangeFirstChoice(dialog);
            QAbstractButton* ok = OkOrCancelButton(dialog, true);
            ASSERT_NE(ok, nullptr);
            fence.Place(*Project());
            countdown.emplace(refusal);
            try
            {
                const tarnel_test::CUnwoundQtLeaksIgnored unwoundQt;
                ok->click();
            }
            catch (...)
            {
                escapedClick = true;
            }
            // The refusal is within the OK's own handling; what the windows
            // do after it (their painting, Qt's destruction of their widgets)
            // is the event loop's.
            stopCounting();
            Project()->RemoveView(&fence);
            QCoreApplication::processEvents();
            // A dialog kept open (by its failure) is left by Cancel.
            if (dialog.isVisible())
            {
                if (QAbstractButton* cancel = OkOrCancelButton(dialog, false))
                    cancel->click();
                QCoreApplication::processEvents();
            }
        };
        // Runs the row with the refusal set; whether an allocation was
        // refused, and how many were counted.
        const auto runRow = [&](std::uint64_t refused, bool& escaped) {
            refusal = refused;
            escapedClick = false;
            refusedInClick = false;
            clickAllocations = 0;
            escaped = false;
            ui.opened = false;
            ui.messages.clear();
            try
            {
                const tarnel_test::CUnwoundQtLeaksIgnored unwoundQt;
                row.open(*this);
                QCoreApplication::processEvents();
            }
            catch (...)
            {
                escaped = true;
            }
            escaped = escaped || escapedClick;
            const bool wasRefused = refusedInClick;
            const std::uint64_t counted = clickAllocations;
            Frame().CloseAllChildren();
            QCoreApplication::processEvents();
            return std::pair{wasRefused, counted};
        };

        StartAgain(ui);
        const std::string before = Save();
        bool escaped = false;
        const std::uint64_t allocations = runRow(0, escaped).second;
        ASSERT_TRUE(ui.opened) << "the dialog did not open";
        ASSERT_FALSE(escaped);
        ASSERT_GT(allocations, 0u);
        const bool modifiedByOk = Project()->IsModifiedDeep();
        const std::string whole = Save();
        StartAgain(ui);
        ASSERT_TRUE(Save() == before);

        int failures = 0;
        // The refusals that show each fault, told once per row.
        std::map<std::string, std::vector<std::uint64_t>> faults;
        for (const std::uint64_t n : RefusalPoints(allocations))
        {
            const auto [refused, counted] = runRow(n, escaped);
            (void)counted;
            if (!refused)
                continue;
            ++failures;
            if (escaped)
                faults["the failure passed every guard of the program"].push_back(n);
            const bool modified = Project()->IsModifiedDeep();
            const std::string after = Save();
            if (after == whole && modified == modifiedByOk)
            {
                // Whole.
            }
            else if (after != before)
            {
                faults["neither whole nor as it was: " + FirstLineThatDiffers(after, before)].push_back(n);
            }
            else if (modified)
            {
                faults["as it was but marked modified:" + ModifiedParts(*Project())].push_back(n);
            }
            else if (ui.messages.isEmpty())
            {
                faults["as it was, and no box told the failure"].push_back(n);
            }
            StartAgain(ui);
        }
        for (const auto& [fault, points] : faults)
        {
            std::string list;
            for (const std::uint64_t n : points)
                list += " " + std::to_string(n);
            ADD_FAILURE() << row.name << ": " << fault << " (allocation" << list << " of " << allocations << ")";
        }
        EXPECT_GT(failures, 0);
    }
}
