#include "controls/FieldStartFilter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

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

}  // namespace
