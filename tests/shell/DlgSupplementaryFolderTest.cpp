/*
 * Drives the real CDlgSupplementaryFolder as a shown widget, finding its controls by object name
 * (useFolder, folder, browse, ok, warningText, warningPicture) and clicking them with QTest. The
 * fixture builds three paths under one temporary root: a folder with station files, a folder
 * without any, and a path never created. Each test constructs the dialog from a project folder and
 * the shared CFrameState, then shows it and waits until it is exposed before any click. Browse and
 * whole-dialog runs go through a CUiHooksTestScope, which answers folder browsers and dialogs with
 * prepared results and records each call. The last test runs the dialog from
 * CDocTarnelQOV::SelectSupplementaryFolder and checks what the document keeps after OK or Cancel.
 */
#include "shell/DlgSupplementaryFolder.h"

#include "project/DocTarnelQOV.h"
#include "shell/ShellTestSupport.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using tarnel_test::CUiHooksTestScope;
using tarnel_test::TempFolder;
using tarnel_test::WriteBytes;

namespace
{

class SupplementaryDialogTest : public testing::Test
{
protected:
    // All three folder paths below lie under this temporary root, so no test touches a real user
    // folder.
    TempFolder root;
    // Passed to every dialog; Browse reads the folder it starts in from here and writes the chosen
    // folder back.
    CFrameState frame;
    std::string withStations;   // two station files
    std::string withoutStations;  // a folder, but no station file in it
    // Never created on disk, so a checked box with this folder must be refused as an invalid path.
    std::string missing;

    void SetUp() override
    {
        withStations = (root.Path() / "stations").string();
        WriteBytes(root.Path() / "stations" / "1001.xml", "<station/>");
        // The second file has an upper-case extension; OkTakesOnlyAValidChoice accepts this folder
        // as holding stations.
        WriteBytes(root.Path() / "stations" / "1002.XML", "<station/>");
        withoutStations = (root.Path() / "other").string();
        // The folder exists but holds only a text file, so a checked box gives "No stations found"
        // rather than "Invalid path".
        WriteBytes(root.Path() / "other" / "notes.txt", "not a station");
        missing = (root.Path() / "missing").string();
    }

    template <typename Widget>
    static Widget* Find(QDialog& dialog, const char* name)
    {
        // Returns null when no child has that object name or type; the helpers below dereference
        // the result without a check.
        return dialog.findChild<Widget*>(QString::fromLatin1(name));
    }
    static void Click(QDialog& dialog, const char* name)
    {
        QTest::mouseClick(Find<QAbstractButton>(dialog, name), Qt::LeftButton);
    }
    static bool WarningShown(QDialog& dialog)
    {
        // The warning label and its picture must show and hide together: a mismatch is recorded as
        // a failure, and the text's visibility is what is returned.
        const bool text = Find<QLabel>(dialog, "warningText")->isVisible();
        EXPECT_EQ(Find<QLabel>(dialog, "warningPicture")->isVisible(), text);
        return text;
    }
    static QString WarningText(QDialog& dialog) { return Find<QLabel>(dialog, "warningText")->text(); }
};

}  // namespace

TEST_F(SupplementaryDialogTest, StartsUncheckedAndTheBoxEnablesTheFolderControls)
{
    CDlgSupplementaryFolder dialog(missing, frame);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Additional pooling data"));
    EXPECT_EQ(Find<QLineEdit>(dialog, "folder")->text(), QString::fromStdString(missing));
    EXPECT_TRUE(Find<QLineEdit>(dialog, "folder")->isReadOnly());
    EXPECT_FALSE(Find<QCheckBox>(dialog, "useFolder")->isChecked());
    EXPECT_FALSE(WarningShown(dialog));
    // The first pass clicks nothing, because the box starts unchecked; the next two check and then
    // uncheck it, so both ways of toggling are covered.
    for (const bool checked : {false, true, false})
    {
        SCOPED_TRACE(checked);
        if (checked != Find<QCheckBox>(dialog, "useFolder")->isChecked())
            Click(dialog, "useFolder");
        EXPECT_EQ(Find<QLineEdit>(dialog, "folder")->isEnabled(), checked);
        EXPECT_EQ(Find<QPushButton>(dialog, "browse")->isEnabled(), checked);
    }
    EXPECT_FALSE(dialog.GetUseFolder());
    // Before OK, with the box unchecked, no folder setting is reported even though the line edit
    // shows the missing path.
    EXPECT_TRUE(dialog.GetFolderSettings().empty());
    tarnel_test::SaveScreenshot(dialog, QStringLiteral("supplementary-start"));
}

TEST_F(SupplementaryDialogTest, OkTakesOnlyAValidChoice)
{
    struct Case
    {
        const char* name;
        std::string projectFolder;
        bool check;
        bool accepted;
        QString warning;  // empty: none shown
    };
    const Case cases[] = {
        {"unchecked, missing folder", missing, false, true, QString()},
        {"unchecked, no folder", "", false, true, QString()},
        {"checked, no folder", "", true, false, QStringLiteral("Invalid path")},
        {"checked, missing folder", missing, true, false, QStringLiteral("Invalid path")},
        {"checked, no station files", withoutStations, true, false, QStringLiteral("No stations found")},
        {"checked, station files", withStations, true, true, QString()},
    };
    // A fresh dialog per case, so no warning or check state carries over from the case before.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CDlgSupplementaryFolder dialog(c.projectFolder, frame);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        if (c.check)
            Click(dialog, "useFolder");
        Click(dialog, "ok");
        // An accepted dialog hides itself; a refused OK leaves it visible with the warning.
        EXPECT_EQ(dialog.isVisible(), !c.accepted);
        EXPECT_EQ(dialog.result(), c.accepted ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_EQ(WarningShown(dialog), !c.warning.isEmpty());
        if (!c.warning.isEmpty())
        {
            EXPECT_EQ(WarningText(dialog), c.warning);
            // For example, "checked, no folder" gives the screenshot name
            // "supplementary-checked-no-folder".
            tarnel_test::SaveScreenshot(dialog, QStringLiteral("supplementary-") +
                                                    QString::fromLatin1(c.name).replace(QLatin1String(", "), QLatin1String("-")).replace(' ', '-'));
        }
        // The box state and folder are reported as set, whether or not OK was accepted.
        EXPECT_EQ(dialog.GetUseFolder(), c.check);
        EXPECT_EQ(dialog.GetFolderSettings(), c.projectFolder);
    }
}

TEST_F(SupplementaryDialogTest, NoStationsFoundStaysTheWarningForTheRestOfTheRun)
{
    CDlgSupplementaryFolder dialog(withoutStations, frame);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // The hooks answer only while this scope lives; the first OK needs none, because it only
    // validates.
    CUiHooksTestScope ui;
    Click(dialog, "useFolder");
    Click(dialog, "ok");
    EXPECT_EQ(WarningText(dialog), QStringLiteral("No stations found"));
    ui.ExpectFolder(QString::fromStdString(missing));
    Click(dialog, "browse");
    // Browse answers with the missing path, yet OK still shows the earlier "No stations found"
    // text instead of switching to "Invalid path".
    Click(dialog, "ok");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(WarningShown(dialog));
    EXPECT_EQ(WarningText(dialog), QStringLiteral("No stations found"));
}

TEST_F(SupplementaryDialogTest, BrowseStartsInTheLastFolderAndRemembersTheChoice)
{
    frame.SetLastSupplementaryDir(root.Path().string());
    CDlgSupplementaryFolder dialog(missing, frame);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    CUiHooksTestScope ui;
    Click(dialog, "useFolder");
    // An empty folder from the browser stands for Cancel: neither the line edit nor the last
    // directory changes.
    ui.ExpectFolder(QString());  // cancelled: nothing changes
    Click(dialog, "browse");
    EXPECT_EQ(Find<QLineEdit>(dialog, "folder")->text(), QString::fromStdString(missing));
    EXPECT_EQ(frame.GetLastSupplementaryDirectory(), root.Path().string());
    ui.ExpectFolder(QString::fromStdString(withStations));
    Click(dialog, "browse");
    ASSERT_EQ(ui.folderBrowsers.size(), 2u);
    for (const CUiFolderCall& call : ui.folderBrowsers)
    {
        EXPECT_EQ(call.caption, QStringLiteral("Select the directory to load supplementary station data from"));
        EXPECT_EQ(call.parent, &dialog);
    }
    EXPECT_EQ(ui.folderBrowsers[0].directory, QString::fromStdString(root.Path().string()));
    // Both browsers start in the root, because the cancelled browse did not move the last
    // directory.
    EXPECT_EQ(ui.folderBrowsers[1].directory, QString::fromStdString(root.Path().string()));
    EXPECT_EQ(Find<QLineEdit>(dialog, "folder")->text(), QString::fromStdString(withStations));
    EXPECT_EQ(frame.GetLastSupplementaryDirectory(), withStations);
    EXPECT_EQ(dialog.GetFolderSettings(), withStations);
    // The chosen folder holds station files, so no warning appears.
    EXPECT_FALSE(WarningShown(dialog));
    Click(dialog, "ok");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(dialog.GetUseFolder());
}

TEST_F(SupplementaryDialogTest, TheProjectTakesTheChoiceOnOkOnly)
{
    struct Case
    {
        const char* name;
        bool check;
        const char* button;
        bool useAfter;
        bool confirmedAfter;
    };
    const Case cases[] = {
        {"OK unchecked", false, "ok", false, true},
        {"OK checked", true, "ok", true, true},
        {"Cancel", true, "cancel", true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CDocTarnelQOV document;
        shell_test::CTestHost host(frame);
        document.SetHost(&host);
        // The document starts out using withStations, and its confirmed flag is cleared, so only
        // an OK in the dialog can set that flag again.
        document.SetSupplementaryData(true, withStations);
        document.ClearSupplementaryRead();
        CUiHooksTestScope ui;
        // The hook gets the dialog as shown and returns 0 as its exec result. The dialog opens
        // unchecked even though the document uses the folder, so OK without a click turns the
        // folder off, and one click checks the box.
        ui.ExpectDialog([&c](QDialog& shown) {
            if (c.check)
                Click(shown, "useFolder");
            Click(shown, c.button);
            return 0;
        });
        document.SelectSupplementaryFolder();
        ASSERT_EQ(ui.dialogs.size(), 1u);
        EXPECT_EQ(ui.dialogs[0].className, QStringLiteral("CDlgSupplementaryFolder"));
        EXPECT_EQ(document.UsesSupplementaryData(), c.useAfter);
        // The folder itself stays the same in every case; only the use flag and the confirmed flag
        // follow the buttons.
        EXPECT_EQ(document.GetSupplementaryFolder(), withStations);
        EXPECT_EQ(document.IsSupplementaryFolderConfirmed(), c.confirmedAfter);
    }
}
