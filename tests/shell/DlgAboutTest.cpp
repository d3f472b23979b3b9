/*
 * Tests the about dialog and the welcome-screen setting it shares with start-up, both backed by a
 * settings store on a temporary ini file. The fixture's members depend on each other in
 * declaration order: the folder, then the ini path inside it, then the store opened on that path.
 * The tests find widgets by object name and either show the dialog directly or run it through
 * ShowAboutDialog. With ShowAboutDialog, a UI hooks scope receives the dialog in a callback and
 * records each link opened and each dialog result. A fixed clock hook makes the ownership notice's
 * year predictable.
 */
#include "shell/DlgAbout.h"

#include "controls/Addresses.h"
#include "project/ProgramVersion.h"
#include "project/SettingsStore.h"
#include "project/TestFolders.h"
#include "qtsupport/UiHooksTestScope.h"
#include "series/Date.h"
#include "shell/WelcomeScreenSetting.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextDocument>

#include <optional>

using tarnel_test::CUiHooksTestScope;
using tarnel_test::TempFolder;
using tarnel_test::WriteBytes;

namespace
{

// Returns one fixed moment so the year in the ownership notice depends on this hook and not on the
// real clock.
CDateTime FixedClock2031()
{
    return CDateTime(2031, 2, 3, 10, 0, 0);
}

// Restores the system clock when the test ends.
struct FixedClock
{
    explicit FixedClock(LocalClockFunction clock) : previous(SetLocalClock(clock)) {}
    ~FixedClock() { SetLocalClock(previous); }
    LocalClockFunction previous;
};

// Turns the label's rich text into the plain text a user reads, so a link label can be compared
// with a bare address without its markup.
QString ShownText(const QLabel& label)
{
    QTextDocument document;
    document.setHtml(label.text());
    return document.toPlainText();
}

class AboutBoxTest : public testing::Test
{
protected:
    // Members initialise in declaration order. The ini path is built from folder, and the store
    // opens that path, so reordering these three lines would hand the store an unset path.
    TempFolder folder;
    std::string settingsPath = folder / "TARNEL 5.ini";
    CSettingsStore settings{settingsPath};

    // Looks a child up by object name through Qt's findChild, which returns null when no child of
    // that name and type exists.
    template <typename Widget>
    static Widget* Find(QDialog& dialog, const char* name)
    {
        return dialog.findChild<Widget*>(QString::fromLatin1(name));
    }
};

}  // namespace

// Only the exact value "1" under the Main Options section counts as hidden. Section and key names
// match regardless of case, spaces around "=" and CRLF line ends are accepted, and "0", "2",
// "yes", a missing key, another section or a missing file all read as shown.
TEST_F(AboutBoxTest, WelcomeScreenSettingReadsOnlyOneAsHidden)
{
    const struct
    {
        const char* file;  // null: no settings file
        bool hidden;
    } cases[] = {
        {nullptr, false},
        {"[Main Options]\nLastSaveDirectory=/x\n", false},
        {"[Main Options]\nHideWelcomeScreen=1\n", true},
        {"[main options]\r\nhidewelcomescreen = 1\r\n", true},
        {"[Main Options]\nHideWelcomeScreen=0\n", false},
        {"[Main Options]\nHideWelcomeScreen=2\n", false},
        {"[Main Options]\nHideWelcomeScreen=yes\n", false},
        {"[Other]\nHideWelcomeScreen=1\n", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file ? c.file : "no file");
        // Each case starts from a deleted file so one case's contents cannot leak into the next.
        std::filesystem::remove(settingsPath);
        if (c.file)
            WriteBytes(settingsPath, c.file);
        EXPECT_EQ(GetHideWelcomeScreen(settings), c.hidden);
    }
    std::filesystem::remove(settingsPath);
    // With no file present, setting the flag creates a file holding only that section and key.
    // Clearing it writes "0" rather than removing the key.
    ASSERT_TRUE(SetHideWelcomeScreen(settings, true));
    EXPECT_EQ(tarnel_test::ReadBytes(settingsPath), "[Main Options]\nHideWelcomeScreen=1\n");
    ASSERT_TRUE(SetHideWelcomeScreen(settings, false));
    EXPECT_EQ(tarnel_test::ReadBytes(settingsPath), "[Main Options]\nHideWelcomeScreen=0\n");
}

TEST_F(AboutBoxTest, ShowsVersionBuildAddressesAndTheYearOfTheClock)
{
    FixedClock clock(&FixedClock2031);
    CDlgAbout dialog(QStringLiteral("Version: 5.1.0023 (0456)"), settings);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // The version label shows the text passed to the constructor unchanged. The build label is
    // "Build: " followed by exactly twelve lowercase hex digits, taken from GetBuildIdentifier.
    EXPECT_EQ(Find<QLabel>(dialog, "version")->text(), QStringLiteral("Version: 5.1.0023 (0456)"));
    const QString build = Find<QLabel>(dialog, "build")->text();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Build: [0-9a-f]{12}$")).match(build).hasMatch()) << build.toStdString();
    EXPECT_EQ(build, QStringLiteral("Build: ") + QString::fromStdString(GetBuildIdentifier()));
    EXPECT_EQ(ShownText(*Find<QLabel>(dialog, "webSite")), QString::fromUtf8(Addresses::kMakerWebSite));
    EXPECT_EQ(ShownText(*Find<QLabel>(dialog, "support")), QString::fromUtf8(Addresses::kSupportEmail));
    EXPECT_EQ(ShownText(*Find<QLabel>(dialog, "newsletter")),
              QStringLiteral("Sign up to the mailing list for product updates"));
    const QString notice = Find<QLabel>(dialog, "ownership")->text();
    EXPECT_TRUE(notice.contains(QStringLiteral("2031"))) << notice.toStdString();
    // Together with the previous check, this shows the notice's year comes from the clock hook.
    EXPECT_FALSE(notice.contains(QString::number(QDate::currentDate().year())));
    tarnel_test::SaveScreenshot(dialog, QStringLiteral("about"));
}

TEST_F(AboutBoxTest, LinksAndTheUserGuideOpenTheirAddresses)
{
    CDlgAbout dialog(QStringLiteral("Version"), settings);
    CUiHooksTestScope ui;
    // Whatever the label's own link target, each opens its address.
    emit Find<QLabel>(dialog, "webSite")->linkActivated(QStringLiteral("#"));
    emit Find<QLabel>(dialog, "support")->linkActivated(QStringLiteral("#"));
    emit Find<QLabel>(dialog, "newsletter")->linkActivated(QStringLiteral("#"));
    QTest::mouseClick(Find<QPushButton>(dialog, "userGuide"), Qt::LeftButton);
    // Each open is recorded in the order triggered, so this order follows the three links first
    // and the user guide button last.
    EXPECT_EQ(ui.urls, QStringList({QString::fromUtf8(Addresses::kMakerWebSite),
                                    QStringLiteral("mailto:") + QString::fromUtf8(Addresses::kSupportEmail),
                                    QString::fromUtf8(Addresses::kNewsletterPage),
                                    QString::fromUtf8(Addresses::kDocumentationBase)}));
}

// The box starts checked when the welcome screen is not hidden. A click flips it and writes the
// opposite value straight away. For example, the stored value "7" reads as not hidden, so the box
// starts checked and the click writes "1".
TEST_F(AboutBoxTest, ShowOnStartupWritesTheSettingAtOnce)
{
    struct Case
    {
        const char* name;
        const char* fileBefore;  // null: no file
        bool checkedAtStart;
        const char* valueAfterClick;
    };
    const Case cases[] = {
        {"new user", nullptr, true, "1"},
        {"hidden", "[Main Options]\nHideWelcomeScreen=1\n", false, "0"},
        {"other value", "[Main Options]\nHideWelcomeScreen=7\n", true, "1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(settingsPath);
        if (c.fileBefore)
            WriteBytes(settingsPath, c.fileBefore);
        CUiHooksTestScope ui;
        // The hook runs this callback while the dialog is shown. Returning 0 does not decide the
        // result, because the close button ends the dialog and the recorded result is Accepted.
        ui.ExpectDialog([&](QDialog& shown) {
            QCheckBox* box = Find<QCheckBox>(shown, "showOnStartup");
            EXPECT_EQ(box->isChecked(), c.checkedAtStart);
            QTest::mouseClick(box, Qt::LeftButton);
            // Written before the box closes, read by a store of its own.
            EXPECT_EQ(CSettingsStore(settingsPath).ReadString("Main Options", "HideWelcomeScreen"),
                      c.valueAfterClick);
            QTest::mouseClick(Find<QPushButton>(shown, "close"), Qt::LeftButton);
            return 0;
        });
        // The parent is null, so the dialog is shown without an owner window.
        ShowAboutDialog(settings, nullptr);
        ASSERT_EQ(ui.dialogs.size(), 1u);
        EXPECT_EQ(ui.dialogs[0].className, QStringLiteral("CDlgAbout"));
        EXPECT_EQ(ui.dialogs[0].result, QDialog::Accepted);
        // The fixture's own store is expected to see the value written during the click.
        EXPECT_EQ(GetHideWelcomeScreen(settings), std::string(c.valueAfterClick) == "1");
    }
}

TEST_F(AboutBoxTest, ShowsTheProgramVersion)
{
    CUiHooksTestScope ui;
    ui.ExpectDialog([](QDialog& shown) {
        // Through ShowAboutDialog the version label carries GetVersionString rather than caller
        // text. Returning Rejected only closes the dialog; nothing else is checked.
        EXPECT_EQ(Find<QLabel>(shown, "version")->text(), QString::fromStdString(GetVersionString()));
        return QDialog::Rejected;
    });
    ShowAboutDialog(settings, nullptr);
}
