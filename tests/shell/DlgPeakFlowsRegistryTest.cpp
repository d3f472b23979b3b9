/*
 * Tests the dataset registry dialog against a registry held by a frame state, using dataset
 * folders written under a temporary root. Register writes a folder and adds it to the registry
 * before Open builds and shows the dialog. ClickRow and Click drive the grid and the buttons, and
 * the UI hooks scope answers message boxes and folder browsers in the order they were queued. Rows
 * and RegistryNames turn the grid and the registry into comparable lists. These lists, the alert
 * and the button states are checked after each action. Several cases change the registry after the
 * dialog is open, so the grid shows a dataset the registry no longer has.
 */
#include "shell/DlgPeakFlowsRegistry.h"

#include "controls/Addresses.h"
#include "controls/SpreadGrid.h"
#include "project/SyntheticDataset.h"
#include "project/DocTarnelQOV.h"
#include "shell/ShellTestSupport.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <memory>

using shell_test::CNoticeWatch;
using shell_test::MessageTexts;
using shell_test::ReadDataset;
using shell_test::WriteDatasetFolder;
using tarnel_test::CUiHooksTestScope;
using tarnel_test::TempFolder;

namespace
{

// The caption every warning box in these tests is expected to carry.
const QString kCaption = QStringLiteral("TARNEL 5");
const QString kNoDatasetAlert = QStringLiteral(
    "TARNEL needs a copy of the NRFA Peak Flow Dataset, please download this using the link above and register "
    "here.\nPlease see the user guide for more information");
const QString kNoDefaultAlert = QStringLiteral("Please set the default Peak Flow Dataset to use for new projects.");

// A grid row as its four texts.
struct Row
{
    std::string releaseDate, name, path, isDefault;
    bool operator==(const Row&) const = default;
};

// Lets gtest print a Row in failure messages instead of raw bytes.
void PrintTo(const Row& row, std::ostream* out)
{
    *out << "{" << row.releaseDate << ", " << row.name << ", " << row.path << ", " << row.isDefault << "}";
}

// A main window that makes pooling groups without asking, and has no
// supplementary-folder dialog.
class CGroupMakingHost : public CIHost
{
public:
    std::vector<CExtString> PromptForFiles(const CFileDialogRequest&) override { return {}; }
    CExtString GetLastSaveDirectory() const override { return {}; }
    void SetLastSaveDirectory(const CExtString&) override {}
    // Always answers Ok, so a project asked for a new pooling group gets one without any dialog.
    HostDialogResult RunPoolingGroupDialog(CDocTarnelQOV&, CPoolingGroup*, CStation*, int, CPoolingGroup&) override
    {
        return HostDialogResult::Ok;
    }
};

class RegistryDialogTest : public testing::Test
{
protected:
    TempFolder root;
    CFrameState frame;
    // Declared after frame, so it is destroyed before the frame whose registry it refers to.
    std::unique_ptr<CDlgPeakFlowsRegistry> dialog;

    CPeakFlowsRegistry& Registry() { return frame.GetPeakFlowsRegistry(); }

    // Registers a dataset folder <name> named <name>.
    std::string Register(const std::string& name, bool isDefault, const std::string& version = "13.0.4",
                         bool damaged = false)
    {
        const std::string folder = WriteDatasetFolder(root.Path(), name, name, version, damaged);
        Registry().AddDataset(ReadDataset(folder, isDefault));
        return folder;
    }

    void Open()
    {
        dialog = std::make_unique<CDlgPeakFlowsRegistry>(frame);
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    }

    QPushButton* Button(const char* name) { return dialog->findChild<QPushButton*>(QString::fromLatin1(name)); }
    QLabel* Label(const char* name) { return dialog->findChild<QLabel*>(QString::fromLatin1(name)); }
    void Click(const char* name) { QTest::mouseClick(Button(name), Qt::LeftButton); }

    // Clicks a cell of the row, as the user picks a dataset.
    void ClickRow(int row)
    {
        CSpreadGrid& grid = dialog->GetGrid();
        const QRect cell = grid.visualRect(grid.model()->index(row - 1, 0));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
        ASSERT_EQ(grid.GetActiveRow(), row);
    }

    // Reads sheet rows 1 to the row count, columns 1 to 4, and drops rows whose four texts are all
    // empty. Blank rows the grid shows beyond the datasets therefore do not count.
    std::vector<Row> Rows()
    {
        const CGridSheetModel& sheet = dialog->GetGrid().GetSheet();
        std::vector<Row> rows;
        for (int row = 1; row <= sheet.GetRowCount(); ++row)
        {
            Row texts{sheet.GetText(1, row), sheet.GetText(2, row), sheet.GetText(3, row), sheet.GetText(4, row)};
            if (texts != Row{})
                rows.push_back(texts);
        }
        return rows;
    }

    // Registry order with "*" marking the default. For example, A registered plain and B as
    // default gives {"A", "B*"}.
    std::vector<std::string> RegistryNames()
    {
        std::vector<std::string> names;
        for (const CPeakFlowsDataset& dataset : Registry().GetDatasets())
            names.push_back(dataset.GetName() + (dataset.IsDefault() ? "*" : ""));
        return names;
    }

    // The alert text and its sign are both visible exactly when an alert is expected. An empty
    // alert means only the two button states are checked.
    void ExpectStatus(const QString& alert, bool doneEnabled, bool removeEnabled)
    {
        EXPECT_EQ(Label("alertText")->isVisible(), !alert.isEmpty());
        EXPECT_EQ(Label("alertSign")->isVisible(), !alert.isEmpty());
        if (!alert.isEmpty())
            EXPECT_EQ(Label("alertText")->text(), alert);
        EXPECT_EQ(Button("done")->isEnabled(), doneEnabled);
        EXPECT_EQ(Button("remove")->isEnabled(), removeEnabled);
    }
};

}  // namespace

TEST_F(RegistryDialogTest, StatusGridAndLastFolderFollowTheRegistry)
{
    struct Case
    {
        const char* name;
        int datasets;     // registered as "A", "B", ...
        int defaultIndex; // -1 for none
        QString alert;
        bool doneEnabled;
        bool removeEnabled;
    };
    const Case cases[] = {
        {"empty", 0, -1, kNoDatasetAlert, false, false},
        {"datasets without default", 2, -1, kNoDefaultAlert, false, true},
        {"second is the default", 2, 1, QString(), true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The registry is replaced with an empty one, so each case sees only the datasets it
        // registers.
        Registry() = CPeakFlowsRegistry();
        std::vector<Row> expected;
        for (int i = 0; i < c.datasets; ++i)
        {
            // Dataset i is named by a single letter counting from 'A', so i = 1 gives "B".
            const std::string name(1, static_cast<char>('A' + i));
            const std::string folder = Register(name, i == c.defaultIndex);
            expected.push_back({"2024-09-30", name, folder, i == c.defaultIndex ? "Yes" : ""});
        }
        Open();
        ExpectStatus(c.alert, c.doneEnabled, c.removeEnabled);
        EXPECT_EQ(Rows(), expected);
        const CGridSheetModel& sheet = dialog->GetGrid().GetSheet();
        // Sheet row 0 holds the column titles.
        EXPECT_EQ(sheet.GetText(1, 0), "Release date");
        EXPECT_EQ(sheet.GetText(4, 0), "Default");
        // Every data cell is expected to be locked and to keep the same fixed background and text
        // colours whether or not its row is the default.
        for (int row = 1; row <= sheet.GetRowCount(); ++row)
            for (int column = 1; column <= 4; ++column)
            {
                EXPECT_TRUE(sheet.IsLocked(column, row));
                EXPECT_EQ(sheet.GetBackColour(column, row), 0xFFFFFFu);
                EXPECT_EQ(sheet.GetTextColour(column, row), 0x000000u);
            }
        // The last folder is the default dataset's folder, or empty when there is no default.
        EXPECT_EQ(dialog->GetLastFolder(), c.defaultIndex < 0 ? "" : expected[c.defaultIndex].path);
        tarnel_test::SaveScreenshot(*dialog, QStringLiteral("registry-") + QString::fromLatin1(c.name).replace(' ', '-'));
    }
}

TEST_F(RegistryDialogTest, DoneAcceptsAndEscapeCancels)
{
    Register("A", true);
    CUiHooksTestScope ui;
    // Queued callbacks are used in order: the first dialog is closed with Done and gives Ok, the
    // second with Escape and gives Cancel.
    ui.ExpectDialog([](QDialog& shown) {
        QTest::mouseClick(shown.findChild<QPushButton*>(QStringLiteral("done")), Qt::LeftButton);
        return 0;
    });
    ui.ExpectDialog([](QDialog& shown) {
        QTest::keyClick(&shown, Qt::Key_Escape);
        return 0;
    });
    EXPECT_EQ(RunPeakFlowsRegistryDialog(frame, nullptr), HostDialogResult::Ok);
    EXPECT_EQ(RunPeakFlowsRegistryDialog(frame, nullptr), HostDialogResult::Cancel);
    ASSERT_EQ(ui.dialogs.size(), 2u);
    EXPECT_EQ(ui.dialogs[0].title, QStringLiteral("Peak Flow Dataset registry"));
}

TEST_F(RegistryDialogTest, DownloadLinkOpensTheArchivePage)
{
    Open();
    CUiHooksTestScope ui;
    QLabel* link = Label("downloadLink");
    EXPECT_TRUE(link->text().contains(QStringLiteral(">Download the latest NRFA Peak Flow Dataset</a>")));
    // The argument is ignored; the link always opens the dataset page's address.
    emit link->linkActivated(QStringLiteral("ignored"));
    EXPECT_EQ(ui.urls, QStringList{QString::fromUtf8(Addresses::kPeakFlowDatasetPage)});
    EXPECT_TRUE(ui.urls.front().endsWith(QStringLiteral("/peak-flow-dataset")));
}

TEST_F(RegistryDialogTest, AddVerifiesTheChosenFolderBehindTheNotice)
{
    const std::string noManifest = (root.Path() / "empty").string();
    std::filesystem::create_directories(noManifest);
    const std::string damaged = WriteDatasetFolder(root.Path(), "damaged", "D", "13.0.4", true);
    const std::string copyOfA = WriteDatasetFolder(root.Path(), "copy-of-A", "A");
    const std::string damagedCopyOfA = WriteDatasetFolder(root.Path(), "damaged-copy-of-A", "A", "13.0.4", true);
    const std::string fresh = WriteDatasetFolder(root.Path(), "fresh", "N");
    // A damaged folder is reported with the failing station file and both checksums, with CRLF
    // after the first line.
    const QString damagedReport =
        QStringLiteral("Unable to load Peak Flow Dataset\r\nInvalid checksum for %1/1001.xml, expected %2 got %3")
            .arg(QString::fromStdString(damaged), QString::fromLatin1(shell_test::kStationFileMd5),
                 QString::fromLatin1(shell_test::kDamagedFileMd5));
    const QString damagedCopyReport =
        QStringLiteral("Unable to load Peak Flow Dataset\r\nInvalid checksum for %1/1001.xml, expected %2 got %3")
            .arg(QString::fromStdString(damagedCopyOfA), QString::fromLatin1(shell_test::kStationFileMd5),
                 QString::fromLatin1(shell_test::kDamagedFileMd5));

    struct Case
    {
        const char* name;
        bool registryHasA;  // "A", the default
        std::string chosen;
        QStringList messages;
        std::vector<std::string> registryAfter;
        QString alertAfter;
    };
    // An empty chosen folder stands for a cancelled browser. A name already registered is refused
    // even with intact files. When a copy of A is damaged, only the checksum report appears. A
    // folder added to an empty registry becomes the default, and otherwise it is appended.
    const Case cases[] = {
        {"cancelled", false, "", {}, {}, kNoDatasetAlert},
        {"no manifest", false, noManifest,
         {QStringLiteral("Manifest file not found at '%1/manifest.xml'").arg(QString::fromStdString(noManifest))},
         {},
         kNoDatasetAlert},
        {"damaged files", false, damaged, {damagedReport}, {}, kNoDatasetAlert},
        {"name already registered", true, copyOfA,
         {QStringLiteral("Peak Flow Dataset 'A' already present in the registry")},
         {"A*"},
         QString()},
        {"name already registered, files damaged", true, damagedCopyOfA, {damagedCopyReport}, {"A*"}, QString()},
        {"first dataset becomes the default", false, fresh, {}, {"N*"}, QString()},
        {"next dataset is appended", true, fresh, {}, {"A*", "N"}, QString()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Registry() = CPeakFlowsRegistry();
        std::string folderOfA;
        if (c.registryHasA)
            folderOfA = Register("A", true);
        Open();
        CUiHooksTestScope ui;
        CNoticeWatch watch(ui);
        // Queues the browser's answer and then one Ok for each expected warning, so any box beyond
        // those has no queued answer.
        ui.ExpectFolder(QString::fromStdString(c.chosen));
        for (int i = 0; i < c.messages.size(); ++i)
            ui.ExpectMessageBox(QMessageBox::Ok);
        Click("add");

        ASSERT_EQ(ui.folderBrowsers.size(), 1u);
        EXPECT_EQ(ui.folderBrowsers[0].caption,
                  QStringLiteral("Select the directory where the Peak Flow Dataset is located.\nThis is the folder "
                                 "that contains the manifest.xml file."));
        // The browser opens at A's folder when A is registered and at an empty directory
        // otherwise, with the dialog as its parent.
        EXPECT_EQ(ui.folderBrowsers[0].directory, QString::fromStdString(folderOfA));
        EXPECT_EQ(ui.folderBrowsers[0].parent, dialog.get());
        EXPECT_EQ(MessageTexts(ui), c.messages);
        for (const CUiMessageBoxCall& call : ui.messageBoxes)
        {
            EXPECT_EQ(call.caption, kCaption);
            EXPECT_EQ(call.icon, QMessageBox::Warning);
        }
        // Every warning during Add is expected while the watch reports waiting. Afterwards no
        // verification notice or override cursor may remain.
        EXPECT_EQ(watch.waitingAtMessage, std::vector<bool>(c.messages.size(), true));
        EXPECT_FALSE(shell_test::VerificationNoticeShown());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(RegistryNames(), c.registryAfter);
        // The chosen folder becomes the last folder even when adding it fails. A cancel keeps the
        // previous one.
        EXPECT_EQ(dialog->GetLastFolder(), c.chosen.empty() ? folderOfA : c.chosen);
        ExpectStatus(c.alertAfter, c.alertAfter.isEmpty(), !c.registryAfter.empty());
        EXPECT_EQ(Rows().size(), c.registryAfter.size());
        // When N was added, its row is last and reads as the default only when it is the sole
        // dataset. Its dataset is also marked verified.
        if (c.registryAfter.size() > 1 || (c.registryAfter.size() == 1 && c.registryAfter[0] == "N*"))
        {
            EXPECT_EQ(Rows().back(), (Row{"2024-09-30", "N", fresh, c.registryAfter.size() == 1 ? "Yes" : ""}));
            EXPECT_TRUE(Registry().FindByName("N")->IsVerified());
        }
    }
}

TEST_F(RegistryDialogTest, RemoveAsksAndKeepsADefault)
{
    struct Case
    {
        // In these cases A is registered plain and B as default before the dialog opens. Row 3 is
        // the blank row under them.
        const char* name;
        int row;                  // clicked before Remove
        bool removedBehindGrid;   // "B" leaves the registry while the dialog shows it
        QMessageBox::StandardButton answer;  // NoButton: no question expected
        QStringList messages;
        std::vector<std::string> registryAfter;
    };
    const QString question = QStringLiteral("Are you sure you want to remove 'B' from the registry?");
    const Case cases[] = {
        {"empty row", 3, false, QMessageBox::NoButton, {}, {"A", "B*"}},
        {"answered No", 2, false, QMessageBox::No, {question}, {"A", "B*"}},
        {"the default of two", 2, false, QMessageBox::Yes, {question}, {"A*"}},
        {"nothing removed", 2, true, QMessageBox::Yes,
         {question, QStringLiteral("Failed to remove Peak Flow Dataset 'B'")},
         {"A*"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Registry() = CPeakFlowsRegistry();
        Register("A", false);
        Register("B", true);
        Open();
        // B leaves the registry after the grid has been filled, so the grid still offers it.
        // Removing it is then confirmed and fails with a second warning.
        if (c.removedBehindGrid)
            Registry().RemoveDataset("B");
        CUiHooksTestScope ui;
        if (c.answer != QMessageBox::NoButton)
            ui.ExpectMessageBox(c.answer);
        // The only two-message case needs an Ok for the failure warning after its Yes.
        if (c.messages.size() > 1)
            ui.ExpectMessageBox(QMessageBox::Ok);
        ClickRow(c.row);
        Click("remove");
        EXPECT_EQ(MessageTexts(ui), c.messages);
        if (!ui.messageBoxes.empty())
        {
            // The first box is always the Yes/No warning question.
            EXPECT_EQ(ui.messageBoxes[0].caption, QStringLiteral("Remove Dataset"));
            EXPECT_EQ(ui.messageBoxes[0].buttons, QMessageBox::Yes | QMessageBox::No);
            EXPECT_EQ(ui.messageBoxes[0].icon, QMessageBox::Warning);
        }
        // Removing the default of two leaves A as the default, so the status afterwards shows no
        // alert and both buttons enabled in every case.
        EXPECT_EQ(RegistryNames(), c.registryAfter);
        ExpectStatus(QString(), true, true);
        EXPECT_EQ(Rows().size(), c.registryAfter.size());
    }
}

TEST_F(RegistryDialogTest, MakeDefaultVerifiesAndHandsTheDatasetToTheProject)
{
    // The open project runs on a synthetic dataset from which the station
    // pool is built.
    const std::string projectFolder = (root.Path() / "project-dataset").string();
    SyntheticDatasetOptions options;
    options.stationCount = 3;
    options.annualMaximumYears = 12;
    options.potPeakCount = 10;
    CPeakFlowsDataset projectDataset;
    ASSERT_TRUE(WriteSyntheticDataset(projectFolder, options, &projectDataset));
    const std::string projectDatasetName = projectDataset.GetName();

    struct Case
    {
        const char* name;
        bool withProject;
        bool withGroup;
        int row;
        std::string versionOfB;
        bool bDamaged;
        QStringList messages;
        std::vector<std::string> registryAfter;
        bool poolCleared;
        std::string projectDatasetAfter;  // with a project
        int methodYearBefore;             // with a project
        int methodYearAfter;
        bool bRemovedBehindGrid = false;  // "B" leaves the registry while the dialog shows it
    };
    const QString groupNotice = QStringLiteral(
        "The current project already has a pooling group, changes to the default Peak Flow Dataset will only "
        "take effect for new projects.");
    // Each case registers A as default and B plainly, with B's version and damage set per case.
    // Row 3 is blank. Picking B changes the project only when it has no pooling group. The
    // project's method year follows B's version: "13.0.4" gives one year and "13.1.0" the other. A
    // damaged B first shows its checksum report and then the failure, and A stays default.
    const Case cases[] = {
        {"empty row", true, false, 3, "13.0.4", false, {}, {"A*", "B"}, false, projectDatasetName, 2025, 2025},
        {"without groups, 2008 release", true, false, 2, "13.0.4", false, {}, {"A", "B*"}, true, "B", 2025, 2008},
        {"without groups, later release", true, false, 2, "13.1.0", false, {}, {"A", "B*"}, true, "B", 2008, 2025},
        {"without a project", false, false, 2, "13.1.0", false, {}, {"A", "B*"}, true, "", 0, 0},
        {"project with a pooling group", true, true, 2, "13.1.0", false, {groupNotice}, {"A", "B*"}, false,
         projectDatasetName, 2008, 2008},
        {"damaged files", true, false, 2, "13.1.0", true,
         {QString(), QStringLiteral("Failed set default Peak Flow Dataset 'B'")}, {"A*", "B"}, false,
         projectDatasetName, 2008, 2008},
        {"damaged files, project with a pooling group", true, true, 2, "13.1.0", true,
         {QString(), QStringLiteral("Failed set default Peak Flow Dataset 'B'")}, {"A*", "B"}, false,
         projectDatasetName, 2008, 2008},
        {"name no longer registered", true, false, 2, "13.0.4", false,
         {QStringLiteral("Failed set default Peak Flow Dataset 'B'")}, {"A*"}, false, projectDatasetName, 2025, 2025,
         true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Registry() = CPeakFlowsRegistry();
        Register("A", true);
        const std::string folderOfB = Register("B", false, c.versionOfB, c.bDamaged);
        CGroupMakingHost host;
        if (c.withProject)
        {
            // The project gets the group-making host, so NewPoolingGroup can make a group without
            // user input.
            auto project = std::make_unique<CDocTarnelQOV>();
            project->SetHost(&host);
            project->SetPeakFlowsDataset(projectDataset);
            project->SetMethodYear(c.methodYearBefore);
            if (c.withGroup)
                ASSERT_NE(project->NewPoolingGroup(), nullptr);
            frame.SetProject(std::move(project));
        }
        else
            frame.CloseProject();
        // The pool is emptied and rebuilt only with a project, so HasStationPool afterwards shows
        // whether MakeDefault cleared it.
        frame.GetStationPool().ClearStationPool();
        if (c.withProject)
            ASSERT_TRUE(frame.GetStationPool().BuildStationPool());
        Open();
        // B leaves the registry after the grid has been filled, so picking its row gives only the
        // failure warning.
        if (c.bRemovedBehindGrid)
            Registry().RemoveDataset("B");
        CUiHooksTestScope ui;
        CNoticeWatch watch(ui);
        for (int i = 0; i < c.messages.size(); ++i)
            ui.ExpectMessageBox(QMessageBox::Ok);
        ClickRow(c.row);
        Click("makeDefault");

        // Expected lists for damaged folders leave the first text empty, and it is filled here
        // because B's folder path is known only after Register.
        QStringList expected = c.messages;
        if (c.bDamaged)
            expected[0] = QStringLiteral("Unable to load Peak Flow Dataset\r\nInvalid checksum for %1/1001.xml, "
                                         "expected %2 got %3")
                              .arg(QString::fromStdString(folderOfB), QString::fromLatin1(shell_test::kStationFileMd5),
                                   QString::fromLatin1(shell_test::kDamagedFileMd5));
        EXPECT_EQ(MessageTexts(ui), expected);
        // Only the report appears while the dataset is being verified.
        for (std::size_t i = 0; i < watch.waitingAtMessage.size(); ++i)
            EXPECT_EQ(watch.waitingAtMessage[i], false) << i;
        EXPECT_FALSE(shell_test::VerificationNoticeShown());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(RegistryNames(), c.registryAfter);
        // B is verified only when its row was picked and its files are intact. A blank row or a
        // failed check leaves it unverified.
        if (!c.bRemovedBehindGrid)
            EXPECT_EQ(Registry().FindByName("B")->IsVerified(), c.row == 2 && !c.bDamaged);
        if (c.withProject)
        {
            EXPECT_EQ(frame.GetStationPool().HasStationPool(), !c.poolCleared);
            EXPECT_EQ(frame.GetProject()->GetPeakFlowsDataset().GetName(), c.projectDatasetAfter);
            EXPECT_EQ(frame.GetProject()->GetMethodYear(), c.methodYearAfter);
        }
        ExpectStatus(QString(), true, true);
        const std::vector<Row> rows = Rows();
        ASSERT_EQ(rows.size(), c.registryAfter.size());
        // Each grid row maps to the registry name format, with "Yes" in the Default column
        // becoming "*", so grid and registry must agree row by row.
        for (std::size_t i = 0; i < rows.size(); ++i)
            EXPECT_EQ(rows[i].name + (rows[i].isDefault == "Yes" ? "*" : ""), c.registryAfter[i]);
        // The dialog is destroyed before the project is closed, so the next case starts with
        // neither.
        dialog.reset();
        frame.CloseProject();
    }
}
