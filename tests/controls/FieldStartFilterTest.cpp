#include "controls/FieldStartFilter.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>

namespace
{

// A line edit that tells where it shows its cursor.
class CTestEdit : public QLineEdit
{
public:
    using QLineEdit::cursorRect;
};

// A window with a narrow read-only field (as a tiled fittings window's
// station number) and an editable field, with the filter installed on the
// application as the main window installs it.
struct FieldWindow
{
    FieldWindow()
    {
        qApp->installEventFilter(&filter);
        auto* layout = new QVBoxLayout(&window);
        narrow = new CTestEdit;
        narrow->setReadOnly(true);
        narrow->setFixedWidth(narrow->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 10);
        edit = new CTestEdit;
        layout->addWidget(narrow);
        layout->addWidget(edit);
        window.show();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    ~FieldWindow() { qApp->removeEventFilter(&filter); }

    // True when the field, as painted, shows its text from the first
    // character: a field scrolls to keep its cursor in sight, so the cursor
    // at the start and at the left edge of the text's room.
    static bool ShowsStart(CTestEdit& field)
    {
        field.grab();
        return field.cursorPosition() == 0 && field.cursorRect().left() <= 4;
    }

    CFieldStartFilter filter;
    QWidget window;
    CTestEdit* narrow = nullptr;
    CTestEdit* edit = nullptr;
};

TEST(FieldStartFilter, FieldsFilledByTheProgramShowTheStartOfTheirText)
{
    FieldWindow window;
    const char* const texts[] = {" 90001", "Synthetic Water 90001 @ Gauge 90001", "1"};
    for (const char* text : texts)
    {
        window.narrow->setText(QString::fromLatin1(text));
        EXPECT_TRUE(FieldWindow::ShowsStart(*window.narrow)) << text;
        window.edit->setText(QString::fromLatin1(text));
        EXPECT_TRUE(FieldWindow::ShowsStart(*window.edit)) << text;
        // The views set the same text again on each update.
        window.narrow->setText(QString::fromLatin1(text));
        EXPECT_TRUE(FieldWindow::ShowsStart(*window.narrow)) << text << " again";
    }
    // A selection the program makes before it gives the field the focus
    // stays.
    window.edit->selectAll();
    EXPECT_EQ(window.edit->selectedText(), window.edit->text());
}

// An editable field the program fills, then gives the focus, takes what is
// typed after its text; the cursor stays where the typing leaves it.
TEST(FieldStartFilter, TypingGoesOnAfterTheTextOfAFieldGivenTheFocus)
{
    FieldWindow window;
    window.edit->setText(QStringLiteral("27001"));
    EXPECT_TRUE(FieldWindow::ShowsStart(*window.edit));
    window.edit->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(window.edit, QStringLiteral("5"));
    QTest::keyClick(window.edit, Qt::Key_Left);
    QTest::keyClicks(window.edit, QStringLiteral("9"));
    EXPECT_EQ(window.edit->text(), QStringLiteral("2700195"));
    EXPECT_EQ(window.edit->cursorPosition(), 6);
}

// An editable field the program filled takes what is typed after its text
// however the keyboard or the program gives it the focus, and when its
// window first shows with the focus in it.
TEST(FieldStartFilter, AFieldTheProgramFilledTakesTypingAfterItsText)
{
    const Qt::FocusReason reasons[] = {Qt::TabFocusReason, Qt::BacktabFocusReason, Qt::ShortcutFocusReason,
                                       Qt::OtherFocusReason};
    for (const Qt::FocusReason reason : reasons)
    {
        SCOPED_TRACE(reason);
        FieldWindow window;
        window.edit->setText(QStringLiteral("12.5"));
        window.edit->setFocus(reason);
        EXPECT_EQ(window.edit->cursorPosition(), 4);
    }

    CFieldStartFilter filter;
    qApp->installEventFilter(&filter);
    QWidget dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* field = new QLineEdit(QStringLiteral("12.5"));
    layout->addWidget(field);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    ASSERT_TRUE(field->hasFocus());
    QTest::keyClicks(field, QStringLiteral("3"));
    EXPECT_EQ(field->text(), QStringLiteral("12.53"));
    qApp->removeEventFilter(&filter);
}

// The user's keys move the cursor of a read-only field (to read a text
// longer than the field): it stays where they leave it.
TEST(FieldStartFilter, TheUsersKeysMoveTheCursorOfAReadOnlyField)
{
    FieldWindow window;
    window.narrow->setText(QStringLiteral(" 90001"));
    window.narrow->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(window.narrow, Qt::Key_End);
    EXPECT_EQ(window.narrow->cursorPosition(), 6);
    QCoreApplication::processEvents();
    window.narrow->setText(QStringLiteral(" 90002"));
    EXPECT_TRUE(FieldWindow::ShowsStart(*window.narrow));
}

// A field filled before it is first shown shows its start too; watching a
// field again changes nothing.
TEST(FieldStartFilter, AFieldFilledBeforeItIsShownShowsItsStart)
{
    CFieldStartFilter filter;
    qApp->installEventFilter(&filter);
    CTestEdit field;
    field.setReadOnly(true);
    field.setFixedWidth(field.fontMetrics().horizontalAdvance(QStringLiteral("000")) + 10);
    field.setText(QStringLiteral(" 90001"));
    field.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&field));
    CFieldStartFilter::Watch(field);
    EXPECT_TRUE(FieldWindow::ShowsStart(field));
    field.setText(QStringLiteral(" 90002"));
    EXPECT_TRUE(FieldWindow::ShowsStart(field));
    qApp->removeEventFilter(&filter);
}

// The user edits the value "12.5" that the program put in the editable
// field: a click gives the field the focus, the keys put the caret after
// "1".
void PutCaretAfterTheOne(FieldWindow& window)
{
    window.edit->setText(QStringLiteral("12.5"));
    QTest::mouseClick(window.edit, Qt::LeftButton);
    QTest::keyClick(window.edit, Qt::Key_Home);
    QTest::keyClick(window.edit, Qt::Key_Right);
    QCoreApplication::processEvents();
    ASSERT_TRUE(window.edit->hasFocus());
    ASSERT_EQ(window.edit->cursorPosition(), 1);
}

// The field's own context menu, opened as a right click opens it.
QMenu* OpenContextMenu(QLineEdit& field)
{
    const QPoint at = field.rect().center();
    QTest::mousePress(&field, Qt::RightButton, {}, at);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, field.mapToGlobal(at));
    QApplication::sendEvent(&field, &event);
    QTest::mouseRelease(&field, Qt::RightButton, {}, at);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu)
    {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(menu));
    }
    return menu;
}

// Right-click > Paste puts the clipboard's text in at the caret: "3" after
// the "1" of "12.5" makes "132.5".
TEST(FieldStartFilter, ContextMenuPasteGoesInAtTheCaret)
{
    FieldWindow window;
    PutCaretAfterTheOne(window);
    QGuiApplication::clipboard()->setText(QStringLiteral("3"));
    QPointer<QMenu> menu = OpenContextMenu(*window.edit);
    ASSERT_NE(menu, nullptr);
    QAction* paste = nullptr;
    for (QAction* action : menu->actions())
        if (action->text().remove(QLatin1Char('&')).startsWith(QStringLiteral("Paste")))
            paste = action;
    ASSERT_NE(paste, nullptr);
    ASSERT_TRUE(paste->isEnabled());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(paste).center());
    QCoreApplication::processEvents();
    EXPECT_TRUE(menu.isNull() || !menu->isVisible());
    EXPECT_EQ(window.edit->text(), QStringLiteral("132.5"));
    EXPECT_EQ(window.edit->cursorPosition(), 2);
}

// A field the user comes back to keeps the caret where the user left it,
// however the focus went away and came back: what is typed next goes in
// there ("3" after the "1" of "12.5" makes "132.5").
TEST(FieldStartFilter, AFieldTheUserComesBackToKeepsTheCaret)
{
    struct Case
    {
        const char* name;
        std::function<void(FieldWindow&)> awayAndBack;
    };
    const Case cases[] = {
        {"its context menu closed",
         [](FieldWindow& window) {
             QPointer<QMenu> menu = OpenContextMenu(*window.edit);
             ASSERT_NE(menu, nullptr);
             QTest::keyClick(menu, Qt::Key_Escape);
         }},
        {"another popup closed",
         [](FieldWindow& window) {
             QMenu menu(&window.window);
             menu.addAction(QStringLiteral("Summary Information..."));
             menu.popup(window.window.mapToGlobal(QPoint(10, 10)));
             ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
             ASSERT_EQ(QApplication::activePopupWidget(), &menu);
             QTest::keyClick(&menu, Qt::Key_Escape);
             ASSERT_FALSE(menu.isVisible());
         }},
        {"a switch to another window and back",
         [](FieldWindow& window) {
             QWidget other;
             other.setWindowTitle(QStringLiteral("Other window"));
             other.resize(200, 100);
             other.show();
             QApplication::setActiveWindow(&other);
             ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
             ASSERT_FALSE(window.edit->hasFocus());
             QApplication::setActiveWindow(&window.window);
             ASSERT_TRUE(QTest::qWaitForWindowActive(&window.window));
         }},
        {"the focus given back by the program",
         [](FieldWindow& window) {
             // As a frame does when it is activated again.
             window.narrow->setFocus(Qt::OtherFocusReason);
             ASSERT_FALSE(window.edit->hasFocus());
             window.edit->setFocus(Qt::OtherFocusReason);
         }},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        FieldWindow window;
        PutCaretAfterTheOne(window);
        test.awayAndBack(window);
        QCoreApplication::processEvents();
        ASSERT_TRUE(window.edit->hasFocus());
        EXPECT_EQ(window.edit->cursorPosition(), 1);
        QTest::keyClicks(window.edit, QStringLiteral("3"));
        EXPECT_EQ(window.edit->text(), QStringLiteral("132.5"));
    }
}

// A caret that the accessibility interface moves stays where it goes, in a
// read-only field with or without the focus and in an editable field
// without it.
TEST(FieldStartFilter, ACaretMovedThroughTheAccessibilityInterfaceStays)
{
    struct Case
    {
        const char* name;
        bool readOnly;
        bool focus;
        int position;
    };
    const Case cases[] = {
        {"read-only with the focus", true, true, 3},
        {"read-only with the focus, before the last character", true, true, 5},
        {"read-only without the focus", true, false, 2},
        {"editable without the focus", false, false, 4},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        FieldWindow window;
        CTestEdit& field = test.readOnly ? *window.narrow : *window.edit;
        CTestEdit& other = test.readOnly ? *window.edit : *window.narrow;
        (test.focus ? field : other).setFocus(Qt::OtherFocusReason);
        field.setText(QStringLiteral(" 90001"));
        ASSERT_EQ(field.hasFocus(), test.focus);
        ASSERT_EQ(field.cursorPosition(), test.focus && !test.readOnly ? 6 : 0);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&field);
        ASSERT_NE(accessible, nullptr);
        ASSERT_NE(accessible->textInterface(), nullptr);
        accessible->textInterface()->setCursorPosition(test.position);
        QCoreApplication::processEvents();
        EXPECT_EQ(field.cursorPosition(), test.position);
        EXPECT_EQ(accessible->textInterface()->cursorPosition(), test.position);
    }
}

// A caret that the user or the program puts at the start of a field the
// program filled, after it stood elsewhere, stays at the start when the
// field next takes the focus: what is typed goes in front ("3" before
// "12.5" makes "312.5"). Only a caret the filter itself put at the start
// goes to the end.
TEST(FieldStartFilter, ACaretPutAtTheStartStaysThere)
{
    struct Case
    {
        const char* name;
        std::function<void(FieldWindow&)> putAtStart;
    };
    const Case cases[] = {
        {"by the program",
         [](FieldWindow& window) {
             window.edit->setCursorPosition(2);
             window.edit->setCursorPosition(0);
         }},
        {"through the accessibility interface",
         [](FieldWindow& window) {
             QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(window.edit);
             ASSERT_NE(accessible, nullptr);
             ASSERT_NE(accessible->textInterface(), nullptr);
             accessible->textInterface()->setCursorPosition(3);
             accessible->textInterface()->setCursorPosition(0);
         }},
        {"by the user's keys",
         [](FieldWindow& window) {
             window.edit->setFocus(Qt::OtherFocusReason);
             QTest::keyClick(window.edit, Qt::Key_End);
             QTest::keyClick(window.edit, Qt::Key_Home);
             QCoreApplication::processEvents();
             window.narrow->setFocus(Qt::OtherFocusReason);
         }},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        FieldWindow window;
        window.narrow->setFocus(Qt::OtherFocusReason);
        window.edit->setText(QStringLiteral("12.5"));
        ASSERT_EQ(window.edit->cursorPosition(), 0);
        test.putAtStart(window);
        QCoreApplication::processEvents();
        ASSERT_FALSE(window.edit->hasFocus());
        ASSERT_EQ(window.edit->cursorPosition(), 0);
        // As a frame gives it back when it is activated (Tab would select
        // the whole text).
        window.edit->setFocus(Qt::OtherFocusReason);
        EXPECT_EQ(window.edit->cursorPosition(), 0);
        QTest::keyClicks(window.edit, QStringLiteral("3"));
        EXPECT_EQ(window.edit->text(), QStringLiteral("312.5"));
    }
}

}  // namespace
