/*
 * Checks three helpers from the controls header against real Qt widgets. IsWindowTextEmpty is run
 * over six widget kinds and a null pointer. SetRichTextSubscript is checked for lowering only the
 * first case-insensitive match in a QTextEdit, and for leaving the document alone when nothing
 * matches. GetPathFileTitle is checked for reducing a path to its last component. Every test
 * builds its own widgets, so no state carries from one to the next.
 */
#include "controls/WindowHelpers.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

#include <functional>
#include <memory>

TEST(WindowHelpers, WindowTextIsEmptyOnlyWithoutAnyCharacter)
{
    struct Case
    {
        const char* name;
        // Builds a widget of this kind showing the given text, put wherever that widget keeps it:
        // its text, plain text, edit text or window title.
        std::function<std::unique_ptr<QWidget>(const QString&)> make;
    };
    const Case kinds[] = {
        {"edit", [](const QString& t) { return std::make_unique<QLineEdit>(t); }},
        {"label", [](const QString& t) { return std::make_unique<QLabel>(t); }},
        {"check box", [](const QString& t) { return std::make_unique<QCheckBox>(t); }},
        {"text box",
         [](const QString& t) {
             auto box = std::make_unique<QTextEdit>();
             box->setPlainText(t);
             return box;
         }},
        {"combo box",
         [](const QString& t) {
             auto combo = std::make_unique<QComboBox>();
             // A combo box only stores edit text when it is editable, so without this the text
             // would be lost and every case would read as empty.
             combo->setEditable(true);
             combo->setEditText(t);
             return combo;
         }},
        {"window title",
         [](const QString& t) {
             auto window = std::make_unique<QWidget>();
             window->setWindowTitle(t);
             return window;
         }},
    };
    for (const Case& kind : kinds)
    {
        SCOPED_TRACE(kind.name);
        EXPECT_TRUE(IsWindowTextEmpty(kind.make(QString()).get()));
        // Whitespace counts as text: three spaces make the window text non-empty.
        EXPECT_FALSE(IsWindowTextEmpty(kind.make(QStringLiteral("   ")).get()));
        EXPECT_FALSE(IsWindowTextEmpty(kind.make(QStringLiteral("12.5")).get()));
    }
    // A null window is reported as empty rather than failing.
    EXPECT_TRUE(IsWindowTextEmpty(nullptr));
}

namespace
{

// The vertical offset, in percent of the height, of the character at a
// position (the format of the character after it).
double BaselineOffsetAt(QTextEdit& control, int position)
{
    QTextCursor cursor(control.document());
    // For position 4 the cursor stands at 5, just after the 'o' of the first 'obs'.
    cursor.setPosition(position + 1);
    return cursor.charFormat().baselineOffset();
}

}  // namespace

TEST(WindowHelpers, SubscriptLowersTheFirstOccurrenceOnlyWithoutRegardToCase)
{
    QTextEdit control;
    control.setPlainText(QStringLiteral("QMEDobs from obs and OBS"));
    //                                  0123456789012345678901234
    ASSERT_TRUE(SetRichTextSubscript(control, QStringLiteral("OBS")));
    for (int position = 0; position < 24; ++position)
    {
        SCOPED_TRACE(position);
        // Only 4 to 6, the lowercase 'obs' inside 'QMEDobs', is lowered: it is the first match
        // ignoring case, so the later 'obs' and 'OBS' keep a baseline offset of 0, and the lowered
        // span reads -25.
        const bool lowered = position >= 4 && position < 7;
        EXPECT_DOUBLE_EQ(BaselineOffsetAt(control, position), lowered ? -25.0 : 0.0);
    }
    // The matched range is left selected, from 4 up to 7.
    EXPECT_EQ(control.textCursor().selectionStart(), 4);
    EXPECT_EQ(control.textCursor().selectionEnd(), 7);
    // Only the character format changes; the plain text is the same as before.
    EXPECT_EQ(control.toPlainText(), QStringLiteral("QMEDobs from obs and OBS"));
}

TEST(WindowHelpers, SubscriptOfAnAbsentTextChangesNothing)
{
    QTextEdit control;
    control.setPlainText(QStringLiteral("QMEDcds"));
    const QString before = control.toHtml();
    EXPECT_FALSE(SetRichTextSubscript(control, QStringLiteral("obs")));
    // An empty search text is refused like an absent one, and the HTML comparison below shows no
    // format was applied by either call.
    EXPECT_FALSE(SetRichTextSubscript(control, QString()));
    EXPECT_EQ(control.toHtml(), before);
    EXPECT_FALSE(control.textCursor().hasSelection());
}

TEST(WindowHelpers, FileTitleIsTheNameWithItsExtension)
{
    const struct
    {
        const char* path;
        const char* title;
    } cases[] = {
        {"/a/b/c.d.txml", "c.d.txml"},
        {"c.txml", "c.txml"},
        {"/data/27001", "27001"},
        {"/data/folder/", ""},
        {"", ""},
    };
    // Only the last path component is kept, with all its dots, so 'c.d.txml' stays whole; a path
    // ending in a slash, and the empty path, both give an empty title.
    for (const auto& c : cases)
        EXPECT_EQ(GetPathFileTitle(c.path), c.title) << c.path;
}
