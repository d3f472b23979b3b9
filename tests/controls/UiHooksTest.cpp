/*
 * Tests that CUiHooks sends message boxes, modal dialogs, popup menus, file and folder choosers,
 * URL opening and beeps to a live CUiHooksTestScope. Each call takes the next answer queued by the
 * scope's Expect methods, in queue order, and is recorded in the scope's public lists for
 * checking. A call with no answer queued fails the running test, and so does a queued answer left
 * unused. The last two tests skip the scope and drive PlatformHandler with a real QMessageBox,
 * which a zero-delay timer closes from inside the box's own modal loop.
 */
#include "controls/UiHooks.h"
#include "qtsupport/UiHooksTestScope.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

using tarnel_test::CUiHooksTestScope;

namespace
{

// A dialog that completes its set-up when it is shown, as the program's
// dialogs fill their controls before the user sees them.
class CShowInitialisedDialog : public QDialog
{
    Q_OBJECT
public:
    // The label stays empty until showEvent runs, so a script that reads "filled" proves the
    // dialog was shown before the script got it.
    CShowInitialisedDialog()
    {
        setWindowTitle(QStringLiteral("Return periods"));
        auto* layout = new QVBoxLayout(this);
        m_label = new QLabel(this);
        layout->addWidget(m_label);
    }
    // Public, because the first script in ADialogReachesItsScriptInitialised reads it through a
    // static_cast from QDialog&.
    QLabel* m_label;

protected:
    // Fills the label before handing the event on, so the text is in place by the time the dialog
    // counts as shown.
    void showEvent(QShowEvent* event) override
    {
        m_label->setText(QStringLiteral("filled"));
        QDialog::showEvent(event);
    }
};

}  // namespace

TEST(UiHooks, MessageBoxesAnswerFromTheScriptAndAreRecorded)
{
    CUiHooksTestScope ui;
    // Answers are consumed in call order: No answers the first box and Ok the second, whatever
    // buttons each box offers.
    ui.ExpectMessageBox(QMessageBox::No);
    ui.ExpectMessageBox(QMessageBox::Ok);
    EXPECT_EQ(CUiHooks::MessageBox(nullptr, QStringLiteral("Save changes?"), QStringLiteral("TARNEL 5"),
                                   QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No, QMessageBox::No),
              QMessageBox::No);
    // This call passes no default button, and only its caption is checked afterwards.
    EXPECT_EQ(CUiHooks::MessageBox(nullptr, QStringLiteral("Done"), QStringLiteral("Other"),
                                   QMessageBox::Information, QMessageBox::Ok),
              QMessageBox::Ok);
    ASSERT_EQ(ui.messageBoxes.size(), 2u);
    EXPECT_EQ(ui.messageBoxes[0].text, QStringLiteral("Save changes?"));
    EXPECT_EQ(ui.messageBoxes[0].caption, QStringLiteral("TARNEL 5"));
    EXPECT_EQ(ui.messageBoxes[0].icon, QMessageBox::Warning);
    EXPECT_EQ(ui.messageBoxes[0].buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(ui.messageBoxes[0].defaultButton, QMessageBox::No);
    EXPECT_EQ(ui.messageBoxes[1].caption, QStringLiteral("Other"));
}

// Each block builds its own scope, so the failure raised for one kind of modal cannot satisfy
// another block's check. The unscripted calls also come back with a refusal: Rejected, nullptr,
// not accepted, or an empty path.
TEST(UiHooks, AnUnscriptedModalCallFailsTheTest)
{
    // Each modal kind, called with no script, must fail the running test.
    EXPECT_NONFATAL_FAILURE(
        {
            CUiHooksTestScope ui;
            CUiHooks::MessageBox(nullptr, QStringLiteral("Unexpected"), QStringLiteral("TARNEL 5"),
                                 QMessageBox::NoIcon, QMessageBox::Ok);
        },
        "unexpected message box");
    EXPECT_NONFATAL_FAILURE(
        {
            CUiHooksTestScope ui;
            QDialog dialog;
            EXPECT_EQ(CUiHooks::RunDialog(dialog), QDialog::Rejected);
        },
        "unexpected modal dialog");
    EXPECT_NONFATAL_FAILURE(
        {
            CUiHooksTestScope ui;
            QMenu menu;
            menu.addAction(QStringLiteral("Copy"));
            EXPECT_EQ(CUiHooks::RunPopupMenu(menu, QPoint(1, 2)), nullptr);
        },
        "unexpected popup menu");
    EXPECT_NONFATAL_FAILURE(
        {
            CUiHooksTestScope ui;
            EXPECT_FALSE(CUiHooks::RunFileDialog({}).accepted);
        },
        "unexpected file dialog");
    EXPECT_NONFATAL_FAILURE(
        {
            CUiHooksTestScope ui;
            EXPECT_TRUE(CUiHooks::BrowseFolder({}).isEmpty());
        },
        "unexpected folder browser");
    // A script never used fails too.
    EXPECT_NONFATAL_FAILURE(
        {
            CUiHooksTestScope ui;
            ui.ExpectMessageBox(QMessageBox::Ok);
        },
        "never shown");
}

// RunDialog shows the dialog before it invokes the script, since the first script sees it visible
// and filled. The dialog is hidden again afterwards.
TEST(UiHooks, ADialogReachesItsScriptInitialised)
{
    CUiHooksTestScope ui;
    QString seen;
    ui.ExpectDialog([&seen](QDialog& dialog) {
        seen = static_cast<CShowInitialisedDialog&>(dialog).m_label->text();
        EXPECT_TRUE(dialog.isVisible());
        return static_cast<int>(QDialog::Accepted);
    });
    // A script that closes the dialog itself decides the result.
    ui.ExpectDialog([](QDialog& dialog) {
        dialog.reject();
        return static_cast<int>(QDialog::Accepted);
    });
    // The same object is run twice: the first run must leave it hidden so the second can show it
    // again.
    CShowInitialisedDialog dialog;
    EXPECT_EQ(CUiHooks::RunDialog(dialog), QDialog::Accepted);
    EXPECT_EQ(seen, QStringLiteral("filled"));
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(CUiHooks::RunDialog(dialog), QDialog::Rejected);
    ASSERT_EQ(ui.dialogs.size(), 2u);
    EXPECT_EQ(ui.dialogs[0].className, QStringLiteral("CShowInitialisedDialog"));
    EXPECT_EQ(ui.dialogs[0].title, QStringLiteral("Return periods"));
    EXPECT_EQ(ui.dialogs[1].result, QDialog::Rejected);
}

// The menu is prepared through aboutToShow as a real popup would be. Scripts name actions by their
// text without the mnemonic ampersand. An empty script closes the menu with no choice.
TEST(UiHooks, PopupMenuTriggersTheChosenAction)
{
    CUiHooksTestScope ui;
    QMenu menu;
    int copies = 0;
    bool prepared = false;
    QObject::connect(&menu, &QMenu::aboutToShow, [&prepared] { prepared = true; });
    QAction* copy = menu.addAction(QStringLiteral("&Copy"));
    menu.addSeparator();
    QObject::connect(copy, &QAction::triggered, [&copies] { ++copies; });
    ui.ExpectPopupMenu(QStringLiteral("Copy"));
    ui.ExpectPopupMenu(QString());
    // The chosen action is returned and also triggered, so the copies counter shows one trigger
    // for the two runs.
    EXPECT_EQ(CUiHooks::RunPopupMenu(menu, QPoint(10, 20)), copy);
    EXPECT_EQ(CUiHooks::RunPopupMenu(menu, QPoint(10, 20)), nullptr);
    EXPECT_TRUE(prepared);
    EXPECT_EQ(copies, 1);
    ASSERT_EQ(ui.menus.size(), 2u);
    // The separator is recorded as an empty entry, keeping the positions in line with
    // menu.actions().
    EXPECT_EQ(ui.menus[0].actions, QStringList({QStringLiteral("Copy"), QString()}));
    EXPECT_EQ(ui.menus[0].position, QPoint(10, 20));
    EXPECT_EQ(ui.menus[0].chosen, QStringLiteral("Copy"));
    EXPECT_TRUE(ui.menus[1].chosen.isEmpty());
}

// OpenUrl answers true until SetOpenUrlResult(false), and every URL is recorded whether or not
// opening it succeeds.
TEST(UiHooks, FileDialogsFoldersAddressesAndBeepsAreRecorded)
{
    CUiHooksTestScope ui;
    CUiFileDialogResult chosen;
    chosen.accepted = true;
    chosen.files = {QStringLiteral("/data/a.txml")};
    ui.ExpectFileDialog(chosen);
    ui.ExpectFolder(QStringLiteral("/data/out"));
    CUiFileDialogCall call;
    call.caption = QStringLiteral("Open");
    call.nameFilters = {QStringLiteral("TARNEL project (*.txml)")};
    EXPECT_EQ(CUiHooks::RunFileDialog(call).files, chosen.files);
    // The third member of the brace-initialised call is the start directory, which is read back
    // from folderBrowsers below.
    EXPECT_EQ(CUiHooks::BrowseFolder({nullptr, QStringLiteral("Pick"), QStringLiteral("/data")}),
              QStringLiteral("/data/out"));
    EXPECT_TRUE(CUiHooks::OpenUrl(QStringLiteral("https://example.org/a")));
    ui.SetOpenUrlResult(false);
    EXPECT_FALSE(CUiHooks::OpenUrl(QStringLiteral("https://example.org/b")));
    CUiHooks::Beep();
    CUiHooks::Beep();
    ASSERT_EQ(ui.fileDialogs.size(), 1u);
    EXPECT_EQ(ui.fileDialogs[0].nameFilters, call.nameFilters);
    ASSERT_EQ(ui.folderBrowsers.size(), 1u);
    EXPECT_EQ(ui.folderBrowsers[0].directory, QStringLiteral("/data"));
    EXPECT_EQ(ui.urls, QStringList({QStringLiteral("https://example.org/a"), QStringLiteral("https://example.org/b")}));
    EXPECT_EQ(ui.beeps, 2);
}

TEST(UiHooks, ThePlatformMessageBoxAnswersWithThePressedButton)
{
    // The program's own road, with a real box answered by a timer: Escape
    // gives the escape answer, Enter the default button.
    struct Case
    {
        const char* name;
        Qt::Key key;
        QMessageBox::StandardButton defaultButton;
        QMessageBox::StandardButton answer;
    };
    const Case cases[] = {
        {"Enter on default No", Qt::Key_Return, QMessageBox::No, QMessageBox::No},
        {"Enter on default Yes", Qt::Key_Return, QMessageBox::Yes, QMessageBox::Yes},
        {"Escape", Qt::Key_Escape, QMessageBox::Yes, QMessageBox::Cancel},
    };
    // singleShot(0) fires only once MessageBox has entered the box's modal loop, so the lambda
    // finds the box visible among the top-level widgets.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        QString shownText;
        QTimer::singleShot(0, [&shownText, key = c.key] {
            QMessageBox* box = nullptr;
            for (QWidget* window : QApplication::topLevelWidgets())
                if (window->isVisible() && qobject_cast<QMessageBox*>(window))
                    box = static_cast<QMessageBox*>(window);
            ASSERT_NE(box, nullptr);
            shownText = box->text();
            // Return presses the default button. With Yes|No|Cancel, Escape presses Cancel, which
            // is the answer even though Yes is the default.
            QTest::keyClick(box, key);
        });
        CUiMessageBoxCall call;
        call.text = QStringLiteral("Save the changes?");
        call.caption = QStringLiteral("TARNEL 5");
        call.icon = QMessageBox::Warning;
        call.buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        call.defaultButton = c.defaultButton;
        // PlatformHandler is called directly, so no scope takes the call and a real box appears.
        EXPECT_EQ(CUiHooks::PlatformHandler().MessageBox(call), c.answer);
        EXPECT_EQ(shownText, call.text);
    }
}

TEST(UiHooks, ThePlatformMessageBoxShowsItsTextAsWritten)
{
    // Entries of a user's file quoted in a note: markup characters, an XML
    // comment start that as rich text would hide the rest, a line break.
    const QString text = QStringLiteral("Station 1001, file a.am: 2 entries could not be read: <b>&x\"'; "
                                        "]]><!-- and 6 more, kept but not used in any figure.\n"
                                        "Second line &amp; <i>not italic</i>");
    QString shown;
    Qt::TextFormat format = Qt::AutoText;
    // The lambda runs inside the box's modal loop, where the box is the active modal widget.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        // The text label is found under the object name Qt gives it inside QMessageBox.
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        format = label->textFormat();
        // What the label displays: its whole text selected and read back.
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        label->setSelection(0, static_cast<int>(text.size()));
        shown = label->selectedText();
        // With no buttons given the box offers only Ok, which Escape presses; this is why the call
        // below expects Ok.
        QTest::keyClick(box, Qt::Key_Escape);
    });
    CUiMessageBoxCall call;
    call.text = text;
    call.caption = QStringLiteral("TARNEL 5");
    call.icon = QMessageBox::Warning;
    EXPECT_EQ(CUiHooks::PlatformHandler().MessageBox(call), QMessageBox::Ok);
    EXPECT_EQ(format, Qt::PlainText);
    // Qt reports a selected line break as the paragraph separator.
    EXPECT_EQ(shown, QString(text).replace(QLatin1Char('\n'), QChar::ParagraphSeparator));
}

#include "UiHooksTest.moc"
