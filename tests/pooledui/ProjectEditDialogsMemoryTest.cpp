// The OK (or Finish) of every dialog that stores several choices in the
// project, run through the program's own windows on a copy of the sample
// project while memory runs out: one allocation refused at each point of the
// OK's click up to the windows' update it sends (its checks and its store).
// Each time the project is either as the OK without a failure leaves it (the
// save byte-equal to that one, the modified mark as that one's, the dialog
// ended as OK: one left open would hold the stored choices, and its Cancel
// would cancel nothing) or as it was before the dialog opened (the save
// byte-equal, not modified), and then a box has told the failure; a dialog
// the failure left open is closed by its Cancel.
// A failure that passes every guard of the program and reaches the test is
// a fault of its own: in the program it would reach the event loop's net.
//
// The roads to the dialogs are those of the dialogs' table
// (ProjectEditDialogsTest.cpp), which checks that every dialog has one.

#include "SampleProjectTest.h"

#include "controls/GroupCommentRunner.h"
#include "controls/SpreadGrid.h"
#include "controls/UiHooks.h"
#include "pooledui/DlgGroupSuitabilityTab.h"
#include "pooledui/GroupMembersTabCtrl.h"
#include "pooledui/GroupTree.h"
#include "pooledui/PSQmedRural.h"
#include "pooledui/QmedDonorsTabCtrl.h"
#include "pooledui/DlgQmedDonors.h"
#include "pooledui/DlgBaseQmedDonorTab.h"
#include "pooling/DonorGroup.h"
#include "pooling/QMEDCalc.h"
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
using namespace pooled_test;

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

class ProjectEditDialogsMemoryTest : public SampleProjectTest
{
public:
    // The program started afresh on a new copy of the project text, as the
    // rows expect it: a failure inside Qt's own code (a widget's event, a
    // model's signal) unwinds through frames that free nothing, and what
    // they held is not the next refusal's.
    void StartAgain(CMemoryUiHandler& ui, const std::string& projectText)
    {
        ui.answerNo = true;
        Frame().CloseAllChildren();
        QCoreApplication::processEvents();
        Frame().CloseProject();
        QCoreApplication::processEvents();
        ui.answerNo = false;
        ASSERT_TRUE(StartOnCopy(projectText));
    }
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

// The project a row starts from.
enum class StartingProject
{
    Sample,
    // The sample's group with its QMED from its six donors (its at-site
    // data not used), under the 2008 or the 2025 method: every
    // recomputation of the group's QMED then allocates.
    DonorQmed2008,
    DonorQmed2025,
    // As DonorQmed2025 with the site's BFIHOST19 scaled 0.99 (0.647 in the
    // sample): an URBEXT of 0.9 then gives a UAF over the cap of 10
    // (about 670), one of 0.1 a UAF of about 4.5.
    DonorQmed2025UafCapped,
};

std::string StartingProjectText(StartingProject project)
{
    switch (project)
    {
    case StartingProject::Sample:
        break;
    case StartingProject::DonorQmed2008:
    case StartingProject::DonorQmed2025:
    case StartingProject::DonorQmed2025UafCapped:
    {
        std::vector<std::pair<std::string, std::string>> replacements = {
            {"<UseAtSiteDataQMED>true", "<UseAtSiteDataQMED>false"},
            {"<EstimationMethod>2<", "<EstimationMethod>1<"},
        };
        if (project != StartingProject::DonorQmed2008)
            replacements.push_back({"tarnelMethod=\"2008\"", "tarnelMethod=\"2025\""});
        if (project == StartingProject::DonorQmed2025UafCapped)
            replacements.push_back({"<bfihost19scaled>0.647<", "<bfihost19scaled>0.99<"});
        return SampleProjectText(replacements);
    }
    }
    return SampleProjectText();
}

// One road to a dialog whose OK stores choices.
struct COkRow
{
    const char* name;
    const char* dialogClass;
    Road open;
    // The user's change; empty: ClickFirstChoice.
    std::function<void(QDialog&)> change;
    StartingProject project = StartingProject::Sample;
    // Checks the project the OK without a failure leaves; may be empty.
    std::function<void(SampleProjectTest&)> whole = {};
    // The OK only ends the dialog, and the road stores its choice once the
    // dialog has ended: the refusals run on to the windows' update.
    bool storesAfterTheDialog = false;
};

// The group's QMED is from its donors, as the rows on such a group need.
void ExpectDonorQmed(SampleProjectTest& test)
{
    EXPECT_EQ(test.Group()->GetQMEDMethod(), QMEDDonorStations);
}

// Edit Urban Parameters under the 2008 method: "User Defined" with an urban
// area of 20 km².
void UserUrbanArea20(QDialog& dialog)
{
    auto* user = dialog.findChild<QRadioButton*>(QStringLiteral("1390"));
    auto* area = dialog.findChild<QLineEdit*>(QStringLiteral("1529"));
    ASSERT_TRUE(user != nullptr && area != nullptr);
    user->click();
    area->setText(QStringLiteral("20"));
}

// Edit Urban Parameters under the 2025 method: "User Defined" with this
// URBEXT.
std::function<void(QDialog&)> UserUrbext2025(const char* urbext)
{
    return [urbext](QDialog& dialog) {
        auto* user = dialog.findChild<QRadioButton*>(QStringLiteral("1390"));
        auto* kind = dialog.findChild<QComboBox*>(QStringLiteral("1696"));
        auto* value = dialog.findChild<QLineEdit*>(QStringLiteral("1592"));
        ASSERT_TRUE(user != nullptr && kind != nullptr && value != nullptr);
        user->click();
        kind->setCurrentIndex(0);  // URBEXT
        value->setText(QString::fromLatin1(urbext));
    };
}

// The QMED sheet's donor page: the nearest donor unticked.
void UntickNearestDonor(QDialog& dialog)
{
    auto* sheet = qobject_cast<CPSQmedRural*>(&dialog);
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(sheet->SetActivePage(CPSQmedRural::kDonorPage));
    QCoreApplication::processEvents();
    CQmedDonorsTabCtrl* tabs = sheet->GetDonorPage()->GetTabs();
    ASSERT_NE(tabs, nullptr);
    const int donors = sheet->GetDonorCount();
    emit tabs->GetCDTab()->GetGrid().Click(1, 2);
    ASSERT_EQ(sheet->GetDonorCount(), donors - 1);
}

// The Derive FFC wizard: on its first page "No", or "Yes" with a user
// URBEXT; the nearest donor's QMED; "Yes" to the urban adjustment.
std::function<void(QDialog&)> DeriveWithDonorAndUrbanAdjustment(const char* userUrbext)
{
    return [userUrbext](QDialog& dialog) {
        auto* wizard = qobject_cast<QWizard*>(&dialog);
        ASSERT_NE(wizard, nullptr);
        if (userUrbext != nullptr)
        {
            wizard->page(187)->findChild<QRadioButton*>(QStringLiteral("1236"))->click();
            QWidget* method = wizard->page(187)->findChild<QWidget*>(QStringLiteral("188"));
            method->findChild<QRadioButton*>(QStringLiteral("1237"))->click();
            method->findChild<QLineEdit*>(QStringLiteral("1242"))->setText(QString::fromLatin1(userUrbext));
        }
        wizard->next();
        QWizardPage* qmed = wizard->page(193);
        ASSERT_EQ(wizard->currentPage(), qmed);
        qmed->findChild<QRadioButton*>(QStringLiteral("1374"))->click();
        emit qmed->findChild<CSpreadGrid*>(QStringLiteral("1375"))->Click(1, 2);
        wizard->next();
        QCoreApplication::processEvents();
        ASSERT_EQ(wizard->currentId(), 195);
        wizard->page(195)->findChild<QRadioButton*>(QStringLiteral("1255"))->click();
    };
}

// The dialogs whose OK stores choices, each reached by the road the user
// takes. Qt's item views do not survive an allocation refused inside their
// own model code: making a tree item current makes a persistent index, which
// Qt files in a multi-hash whose insertion takes the slot before it
// allocates the slot's chain, and the next walk of the persistent indexes
// (a reset, the items taken away at the project's close) crashes. So no OK
// makes an item current before the windows' update: the options sheets
// tell the windows of a change of settings without choosing an object
// again, and the project tree keeps its selection. Add Station's OK only
// ends the site picker: the station is added once the picker has ended,
// whole or not at all, and the refusals run on to the windows' update.
std::vector<COkRow> OkRows()
{
    return {
        {"dashboard > Derive FFC", "CPSConstructFFC", DashboardControl(CViewGroupDashboard::kDeriveFfcButtonId),
         DeriveWithUserQmed55},
        {"Options > Return Periods", "CReturnPeriodsDialog", Command(TC::kReturnPeriods),
         [](QDialog& dialog) {
             auto* grid = dialog.findChild<CSpreadGrid*>(QStringLiteral("1250"));
             ASSERT_NE(grid, nullptr);
             grid->CommitUserText(1, 13, "150");
         }},
        {"Options > Project Options", "CPSProjectfileOptions", Command(TC::kProjectOptions), {}},
        {"Options > User Options", "CPSGeneralOptions", Command(TC::kUserOptions), {}},
        {"tree > Rename", "CDlgRenamePoolingGroup", Command(TC::kRenamePoolingGroup), TypeName},
#if !defined(__SANITIZE_ADDRESS__)
        // A refused allocation while the new group's tree item is made leaves
        // one label string that nothing frees, which the sanitizer's leak
        // check counts; the release build runs the row.
        {"Pooled & QMED Analysis (a new group)", "CDlgGroupMain", Command(TC::kPooledAnalysis), {}},
#endif
        {"dashboard > Add Station", "CDlgGetSite", DashboardControl(1447),
         [](QDialog& dialog) {
             auto* grid = dialog.findChild<CSpreadGrid*>(QStringLiteral("1442"));
             ASSERT_NE(grid, nullptr);
             emit grid->Click(2, 1);
         },
         StartingProject::Sample,
         // The sample group's site and its 20 stations, and the one added.
         [](SampleProjectTest& test) { EXPECT_EQ(test.Group()->GetStationCount(), 22); },
         true},
        {"dashboard > Edit QMED Method", "CPSQmedRural", DashboardControl(1489), UserQmed30},
        {"dashboard > Edit Urban Parameters", "CDlgQmedUrban", DashboardControl(1488), {}},
        {"dashboard > Select Distributions", "CRegSelectFittingsDialog", DashboardControl(1589), SelectAllDistributions},
        {"dashboard > pooling group settings (shown, not edited)", "CDlgGroupMain", DashboardControl(1616),
         [](QDialog&) {}},
        {"station details > Select Distributions", "CSelectFittingsDialog", StationDetailsButton(1590),
         SelectAllDistributions},
        {"station details > Standardise", "CStandardizeDialog", StationDetailsButton(1495), {}},
        {"station details > Confidence Intervals", "CDlgConfidence", StationDetailsButton(1496), {}},
        {"dashboard > Suitability > comment", "CDlgGroupSuitabilityComments", MemberCommentButton, TypeComment},
        // On a group whose QMED is from its donors.
        {"2008, QMED from donors: dashboard > Edit Urban Parameters", "CDlgQmedUrban", DashboardControl(1488),
         UserUrbanArea20, StartingProject::DonorQmed2008, ExpectDonorQmed},
        {"2025, QMED from donors: dashboard > Edit Urban Parameters", "CDlgQmedUrban2025", DashboardControl(1488),
         UserUrbext2025("0.1"), StartingProject::DonorQmed2025,
         [](SampleProjectTest& test) {
             ExpectDonorQmed(test);
             EXPECT_FALSE(test.Group()->GetDashboardFlag());
         }},
        {"2025, QMED from donors: dashboard > Edit Urban Parameters, the UAF capped", "CDlgQmedUrban2025",
         DashboardControl(1488), UserUrbext2025("0.9"), StartingProject::DonorQmed2025UafCapped,
         [](SampleProjectTest& test) {
             ExpectDonorQmed(test);
             EXPECT_TRUE(test.Group()->GetDashboardFlag());
         }},
        {"2008, QMED from donors: dashboard > Edit QMED Method > Donors", "CPSQmedRural", DashboardControl(1489),
         UntickNearestDonor, StartingProject::DonorQmed2008,
         [](SampleProjectTest& test) {
             ExpectDonorQmed(test);
             EXPECT_EQ(test.Group()->GetCurrentDonorGroup()->GetDonorList().size(), 5u);
         }},
        {"2008, QMED from donors: dashboard > Derive FFC, a donor and the urban adjustment", "CPSConstructFFC",
         DashboardControl(CViewGroupDashboard::kDeriveFfcButtonId), DeriveWithDonorAndUrbanAdjustment(nullptr),
         StartingProject::DonorQmed2008,
         [](SampleProjectTest& test) {
             ExpectDonorQmed(test);
             EXPECT_TRUE(test.Group()->GetUrbanAdjustment());
         }},
        {"2025, QMED from donors: dashboard > Derive FFC, URBEXT 0.9 (the UAF capped), a donor and the urban "
         "adjustment",
         "CPSConstructFFC", DashboardControl(CViewGroupDashboard::kDeriveFfcButtonId),
         DeriveWithDonorAndUrbanAdjustment("0.9"), StartingProject::DonorQmed2025UafCapped,
         [](SampleProjectTest& test) {
             ExpectDonorQmed(test);
             EXPECT_TRUE(test.Group()->GetUrbanAdjustment());
             EXPECT_TRUE(test.Group()->GetDashboardFlag());
         }},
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
        // Whether the OK's click ended the dialog as OK (or Finish), and
        // whether a dialog it left open was closed by Cancel.
        bool endedAsOk = false;
        bool closedByCancel = true;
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
                ClickFirstChoice(dialog);
            QAbstractButton* ok = DialogButton(dialog, true);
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
            if (!row.storesAfterTheDialog)
            {
                stopCounting();
                Project()->RemoveView(&fence);
            }
            QCoreApplication::processEvents();
            endedAsOk = !dialog.isVisible() && dialog.result() == QDialog::Accepted;
            // A dialog kept open (by its failure) is left by Cancel.
            if (dialog.isVisible())
            {
                if (QAbstractButton* cancel = DialogButton(dialog, false))
                    cancel->click();
                QCoreApplication::processEvents();
                // A close that failed part way must not leave a dialog
                // that no button closes.
                closedByCancel = !dialog.isVisible();
            }
        };
        // Runs the row with the refusal set; whether an allocation was
        // refused, and how many were counted.
        const auto runRow = [&](std::uint64_t refused, bool& escaped) {
            refusal = refused;
            escapedClick = false;
            refusedInClick = false;
            clickAllocations = 0;
            endedAsOk = false;
            closedByCancel = true;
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
            stopCounting();
            Project()->RemoveView(&fence);
            escaped = escaped || escapedClick;
            const bool wasRefused = refusedInClick;
            const std::uint64_t counted = clickAllocations;
            Frame().CloseAllChildren();
            QCoreApplication::processEvents();
            return std::pair{wasRefused, counted};
        };

        const std::string projectText = StartingProjectText(row.project);
        StartAgain(ui, projectText);
        const std::string before = Save();
        bool escaped = false;
        const std::uint64_t allocations = runRow(0, escaped).second;
        ASSERT_TRUE(ui.opened) << "the dialog did not open";
        ASSERT_FALSE(escaped);
        ASSERT_GT(allocations, 0u);
        const bool modifiedByOk = Project()->IsModifiedDeep();
        // A dialog that stores choices ends as OK; the one only shown ends
        // by its one button, as Cancel.
        const bool okEnds = endedAsOk;
        ASSERT_TRUE(okEnds || !modifiedByOk) << "the OK stored choices but the dialog did not end as OK";
        if (row.whole)
            row.whole(*this);
        const std::string whole = Save();
        StartAgain(ui, projectText);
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
            if (!closedByCancel)
                faults["the dialog stayed open and Cancel did not close it"].push_back(n);
            const bool modified = Project()->IsModifiedDeep();
            const std::string after = Save();
            const bool stored = after == whole && modified == modifiedByOk;
            if (stored && endedAsOk == okEnds)
            {
                // Whole.
            }
            else if (stored && after != before)
            {
                // Stored, but the dialog was left open and then by Cancel,
                // which cancelled nothing.
                faults["whole, but the dialog did not end as OK"].push_back(n);
            }
            else if (after == whole && after != before)
            {
                faults["whole, but marked modified otherwise: " + WhatIsModified(*Project())].push_back(n);
            }
            else if (after != before)
            {
                faults["neither whole nor as it was: " + FirstDifference(before, after)].push_back(n);
            }
            else if (modified)
            {
                faults["as it was but marked modified: " + WhatIsModified(*Project())].push_back(n);
            }
            else if (ui.messages.isEmpty())
            {
                faults["as it was, and no box told the failure"].push_back(n);
            }
            StartAgain(ui, projectText);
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
