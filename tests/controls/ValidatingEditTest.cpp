#include "controls/ClosingButton.h"
#include "controls/EditDate.h"
#include "controls/EditFloat.h"
#include "controls/EditInt.h"
#include "qtsupport/UiHooksTestScope.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <utility>

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QInputMethodEvent>
#include <QWizard>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>

using tarnel_test::CUiHooksTestScope;

namespace
{

// Shows the window, active, with the focus in the field.
void ShowWithFocusIn(QWidget& window, QWidget& field)
{
    window.show();
    QApplication::setActiveWindow(&window);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    field.setFocus(Qt::OtherFocusReason);
}

// A window with the box under test and a second box that takes the focus
// when the test leaves the first.
template <typename Edit>
struct EditWindow
{
    template <typename... Args>
    explicit EditWindow(Args&&... args)
    {
        auto* layout = new QVBoxLayout(&window);
        edit = new Edit(std::forward<Args>(args)..., &window);
        other = new QLineEdit(&window);
        layout->addWidget(edit);
        layout->addWidget(other);
        ShowWithFocusIn(window, *edit);
    }

    // Types the characters one key at a time, the caret where given.
    void Type(const QString& characters, std::optional<int> caret = std::nullopt)
    {
        if (caret)
            edit->setCursorPosition(*caret);
        for (const QChar c : characters)
            QTest::keyClick(edit, c.toLatin1());
    }

    // The focus moves from the box to the other one.
    void Leave()
    {
        edit->setFocus(Qt::OtherFocusReason);
        other->setFocus(Qt::TabFocusReason);
        EXPECT_TRUE(other->hasFocus());
    }

    QWidget window;
    Edit* edit = nullptr;
    QLineEdit* other = nullptr;
};

// The box that tells of a replaced value comes once the event loop turns
// after the focus has left: expected when a message is given, and checked.
void ExpectRefusal(CUiHooksTestScope& ui, const char* message)
{
    if (*message)
        ui.ExpectMessageBox(QMessageBox::Ok);
}

void CheckRefusal(CUiHooksTestScope& ui, const char* message)
{
    QCoreApplication::processEvents();
    if (!*message)
    {
        EXPECT_TRUE(ui.messageBoxes.empty());
        return;
    }
    ASSERT_EQ(ui.messageBoxes.size(), 1u);
    EXPECT_EQ(ui.messageBoxes[0].caption, QStringLiteral("Invalid value"));
    EXPECT_EQ(ui.messageBoxes[0].text.toStdString(), message);
}

}  // namespace

// Keys a number cannot take are dropped without a sound, except those whose
// loss would change what the rest means: a decimal comma dropped would make
// 22,5 into 225, a second point dropped 1.5.2 into 1.52. Those are told at
// once, and the text stays as it was.
TEST(EditFloat, KeystrokesAreFiltered)
{
    constexpr int kAll = -1;  // the whole text selected, as Tab into the box leaves it
    struct Case
    {
        const char* name;
        const char* before;
        int caret;
        const char* typed;
        const char* after;
        const char* message;  // empty: dropped without a word
    };
    const Case cases[] = {
        {"digits", "", 0, "123", "123", ""},
        {"second point told", "1.5", 3, ".", "1.5",
         "\".\" is not accepted here: the number has its decimal point already. Enter a number."},
        {"first point accepted", "15", 1, ".", "1.5", ""},
        {"a point replacing the selected number", "0.0000", kAll, ".3", ".3", ""},
        {"minus after the first character told", "15", 1, "-", "15",
         "\"-\" is accepted only at the start of the number. Enter a number."},
        {"minus at the start accepted", "15", 0, "-", "-15", ""},
        {"minus replacing the selected number", "15", kAll, "-2", "-2", ""},
        {"minus in front of a minus accepted", "-15", 0, "-", "--15", ""},
        {"plus refused", "1", 1, "+", "1", ""},
        {"exponent refused", "1", 1, "e", "1", ""},
        {"decimal comma told", "22", 2, ",", "22",
         "\",\" is not accepted here: type a point \".\" before the decimals, and no thousands separators. "
         "Enter a number."},
        {"blank refused", "1", 1, " ", "1", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CUiHooksTestScope ui;
        EditWindow<CEditFloat> w;
        w.edit->setText(QString::fromLatin1(c.before));
        ExpectRefusal(ui, c.message);
        if (c.caret == kAll)
        {
            w.edit->selectAll();
            w.Type(QString::fromLatin1(c.typed));
        }
        else
            w.Type(QString::fromLatin1(c.typed), c.caret);
        // Told before the key's handling ends: no later key lands first.
        EXPECT_EQ(ui.messageBoxes.size(), *c.message ? 1u : 0u);
        EXPECT_EQ(w.edit->text(), QString::fromLatin1(c.after));
        EXPECT_EQ(ui.beeps, *c.message ? 1 : 0);
        CheckRefusal(ui, c.message);
    }
}

// A comma pasted in is kept in the text and refused with the text as
// pasted; the box keeps the value it held before, never a number the user
// did not give.
template <typename Edit, typename Value>
void PasteAndLeave(Value before, const char* pasted, const char* shown, const char* message)
{
    CUiHooksTestScope ui;
    EditWindow<Edit> w;
    w.edit->SetValue(before);
    w.edit->selectAll();
    w.edit->insert(QString::fromLatin1(pasted));  // what a paste does
    EXPECT_EQ(w.edit->text(), QString::fromLatin1(pasted));
    ExpectRefusal(ui, message);
    w.Leave();
    EXPECT_EQ(w.edit->text(), QString::fromLatin1(shown));
    EXPECT_EQ(w.edit->GetValue(), before);
    CheckRefusal(ui, message);
}

TEST(EditValidating, APastedCommaIsRefusedWithTheTextAsPasted)
{
    {
        SCOPED_TRACE("number");
        PasteAndLeave<CEditFloat>(22.5, "22,5", "22.500000",
                                  "\"22,5\" is not accepted here. Enter a number. The field now holds 22.500000.");
    }
    {
        SCOPED_TRACE("whole number");
        PasteAndLeave<CEditInt>(500, "1,000", "500",
                                "\"1,000\" is not accepted here. Enter a whole number from -2147483648 to "
                                "2147483647. The field now holds 500.");
    }
}

// A text that is no number, put into an empty box by a paste or an input
// method (neither passes the key filter), leaves the box empty: no value
// the user never saw ("0.000000") takes its place, and the box says a
// number is needed.
TEST(EditFloat, NoNumberPutIntoAnEmptyBoxLeavesItEmpty)
{
    const std::pair<const char*, std::function<void(CEditFloat&)>> ways[] = {
        {"paste", [](CEditFloat& edit) { edit.insert(QStringLiteral("22,5")); }},
        {"input method",
         [](CEditFloat& edit) {
             QInputMethodEvent event;
             event.setCommitString(QStringLiteral("22,5"));
             QCoreApplication::sendEvent(&edit, &event);
         }},
    };
    for (const auto& [name, put] : ways)
    {
        SCOPED_TRACE(name);
        CUiHooksTestScope ui;
        EditWindow<CEditFloat> w;
        w.edit->SetRange(0.001, 1e6);
        w.edit->clear();
        put(*w.edit);
        ASSERT_EQ(w.edit->text(), QStringLiteral("22,5"));
        w.edit->setModified(true);  // as the user's own input leaves it
        ui.ExpectMessageBox(QMessageBox::Ok);
        w.Leave();
        EXPECT_EQ(w.edit->text(), QString());
        EXPECT_EQ(w.edit->GetValue(), 0.0);
        CheckRefusal(ui, "\"22,5\" is not accepted here. Enter a number from 0.001 to 1000000. The field is left "
                         "empty.");
    }
}

TEST(EditFloat, LeavingTheBoxReadsAndHoldsTheValue)
{
    // A refused text is replaced by the value the box holds, and the user is
    // told what was refused and what is held now.
    struct Case
    {
        const char* name;
        double rangeA, rangeB;  // equal: no range
        const char* typed;
        int beeps;
        const char* shown;
        double value;
        const char* message;  // empty: none
    };
    const Case cases[] = {
        {"above the range", 1, 10, "12", 1, "10.00", 10,
         "\"12\" is not accepted here. Enter a number from 1 to 10. The field now holds 10.00."},
        {"below the range", 10, 1, "0.5", 1, "1.00", 1,
         "\"0.5\" is not accepted here. Enter a number from 1 to 10. The field now holds 1.00."},
        {"a fraction above its range", 0, 1, "5", 1, "1.00", 1,
         "\"5\" is not accepted here. Enter a number from 0 to 1. The field now holds 1.00."},
        {"at the limit, as typed", 1, 10, "10", 0, "10", 10, ""},
        {"inside the range", 1, 10, "2.5", 0, "2.5", 2.5, ""},
        {"equal limits check nothing", 5, 5, "12", 0, "12", 12, ""},
        {"empty box", 1, 10, "", 0, "", 0, ""},
        // Typed into the empty box: it stays empty, never showing a value
        // the user did not see.
        {"a lone minus", 0, 0, "-", 1, "", 0,
         "\"-\" is not accepted here. Enter a number. The field is left empty."},
        {"a lone point", 0, 0, ".", 1, "", 0,
         "\".\" is not accepted here. Enter a number. The field is left empty."},
        {"negative", -5, 5, "-2.25", 0, "-2.25", -2.25, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CUiHooksTestScope ui;
        EditWindow<CEditFloat> w;
        w.edit->SetFormat("%.2f");
        w.edit->SetRange(c.rangeA, c.rangeB);
        w.edit->setText(QString());
        w.Type(QString::fromLatin1(c.typed));
        ExpectRefusal(ui, c.message);
        w.Leave();
        EXPECT_EQ(ui.beeps, c.beeps);
        EXPECT_EQ(w.edit->text(), QString::fromLatin1(c.shown));
        // Reading the value checks the text again: nothing more to tell.
        EXPECT_DOUBLE_EQ(w.edit->GetValue(), c.value);
        EXPECT_EQ(ui.beeps, c.beeps);
        CheckRefusal(ui, c.message);
    }
}

// A text the program put in the box is not the user's: corrected with a
// beep, but no box.
TEST(EditFloat, AProgramTextOutOfRangeIsCorrectedWithoutABox)
{
    CUiHooksTestScope ui;
    EditWindow<CEditFloat> w;
    w.edit->SetRange(0, 1);
    w.edit->SetValue(5, "%.4f");
    EXPECT_DOUBLE_EQ(w.edit->GetValue(), 1.0);
    EXPECT_EQ(w.edit->text(), QStringLiteral("1.000000"));
    EXPECT_EQ(ui.beeps, 1);
    CheckRefusal(ui, "");
}

// The owner reads a corrected value and closes the dialog (OK): the value
// is in use, and the box still says what was refused. A box closed without
// its value read (Cancel) tells nothing.
TEST(EditFloat, AValueTheOwnerReadIsToldAfterItsWindowCloses)
{
    for (const bool ownerReads : {true, false})
    {
        SCOPED_TRACE(ownerReads ? "read by the owner" : "closed unread");
        CUiHooksTestScope ui;
        {
            EditWindow<CEditFloat> w;
            w.edit->SetRange(0, 1);
            w.edit->SetFormat("%.4f");
            w.edit->setText(QString());
            w.Type(QStringLiteral("5"));
            if (ownerReads)
            {
                ui.ExpectMessageBox(QMessageBox::Ok);
                EXPECT_DOUBLE_EQ(w.edit->GetValue(), 1.0);
            }
        }
        CheckRefusal(ui, ownerReads ? "\"5\" is not accepted here. Enter a number from 0 to 1. The field now holds 1.0000."
                                    : "");
    }
}

TEST(EditFloat, FormatsModifyFlagAndNotifications)
{
    CUiHooksTestScope ui;
    CEditFloat edit;
    int changes = 0;
    QObject::connect(&edit, &CEditFloat::changed, [&changes] { ++changes; });
    edit.SetValue(2.5);
    EXPECT_EQ(edit.text(), QStringLiteral("2.500000"));  // "%lf"
    edit.SetFormat("%.1f");
    edit.SetValue(2.25);
    EXPECT_EQ(edit.text(), QStringLiteral("2.2"));  // round half to even of the binary value 2.25
    edit.SetValueFloat(0.5f, "%.3f");
    EXPECT_EQ(edit.text(), QStringLiteral("0.500"));
    edit.UpdateText();
    EXPECT_EQ(edit.text(), QStringLiteral("0.5"));
    EXPECT_EQ(changes, 4);  // programmatic changes are announced

    // The same value leaves the modify flag alone; a new one sets it.
    EXPECT_DOUBLE_EQ(edit.GetValue(), 0.5);
    EXPECT_FALSE(edit.isModified());
    edit.setText(QStringLiteral("7"));
    EXPECT_FALSE(edit.isModified());
    EXPECT_DOUBLE_EQ(edit.GetValue(), 7.0);
    EXPECT_TRUE(edit.isModified());
    EXPECT_EQ(ui.beeps, 0);
}

TEST(EditFloatNoNotify, OnlyTypingReachesTheOwner)
{
    CUiHooksTestScope ui;
    EditWindow<CEditFloatNoNotify> w;
    int changes = 0;
    QObject::connect(w.edit, &CEditFloat::changed, [&changes] { ++changes; });
    w.edit->SetValue(1.5, "%.1f");
    EXPECT_EQ(w.edit->text(), QStringLiteral("1.5"));
    w.edit->SetText(QStringLiteral("1.5"));
    w.edit->SetText(QStringLiteral("3"));
    EXPECT_EQ(w.edit->text(), QStringLiteral("3"));
    EXPECT_EQ(changes, 0);
    w.Type(QStringLiteral("4"));
    EXPECT_EQ(w.edit->text(), QStringLiteral("34"));
    EXPECT_EQ(changes, 1);
    // The range correction is the box's own change, too.
    w.edit->SetRange(0, 10);
    ExpectRefusal(ui, "x");
    w.Leave();
    CheckRefusal(ui, "\"34\" is not accepted here. Enter a number from 0 to 10. The field now holds 10.000000.");
    EXPECT_EQ(w.edit->text(), QStringLiteral("10.000000"));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(ui.beeps, 1);
}

TEST(EditInt, KeysChangesAndLeaving)
{
    struct Case
    {
        const char* name;
        int rangeA, rangeB;
        int start;
        const char* typed;  // replaces the text
        int valueWhileTyped;
        int beeps;
        const char* shown;
        int value;
        const char* message;  // empty: none
    };
    const Case cases[] = {
        {"zero below the range", 1, 99999, 5, "0", 0, 1, "1", 1,
         "\"0\" is not accepted here. Enter a whole number from 1 to 99999. The field now holds 1."},
        {"a year below the range", 2000, 2100, 2010, "7", 7, 1, "2000", 2000,
         "\"7\" is not accepted here. Enter a whole number from 2000 to 2100. The field now holds 2000."},
        {"a lone minus restores the value", 0, 0, 25, "-", 25, 1, "25", 25,
         "\"-\" is not accepted here. Enter a whole number from -2147483648 to 2147483647. "
         "The field now holds 25."},
        // The typed value follows the text while it is a whole number the
        // box can hold; the last digit is one too many, and the field keeps
        // the value it held before the edit.
        {"beyond the whole numbers a box holds", 0, 0, 5, "2147483648", 214748364, 1, "5", 5,
         "\"2147483648\" is not accepted here. Enter a whole number from -2147483648 to 2147483647. "
         "The field now holds 5."},
        {"above the range", 1, 99, 5, "120", 120, 1, "99", 99,
         "\"120\" is not accepted here. Enter a whole number from 1 to 99. The field now holds 99."},
        {"negative", -10, 10, 5, "-7", -7, 0, "-7", -7, ""},
        {"an empty box is left alone", 1, 9, 5, "", 5, 0, "", 5, ""},
        {"letters are dropped", 0, 0, 5, "4a2", 42, 0, "42", 42, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CUiHooksTestScope ui;
        EditWindow<CEditInt> w;
        w.edit->SetRange(c.rangeA, c.rangeB);
        w.edit->SetValue(c.start);
        w.edit->clear();
        w.Type(QString::fromLatin1(c.typed));
        EXPECT_EQ(w.edit->GetTypedValue(), c.valueWhileTyped);
        ExpectRefusal(ui, c.message);
        w.Leave();
        EXPECT_EQ(ui.beeps, c.beeps);
        EXPECT_EQ(w.edit->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(w.edit->GetValue(), c.value);
        CheckRefusal(ui, c.message);
    }
}

// A comma or a point in a whole number is told, never dropped: "1,5" must
// not become 15, nor "2.5" 25.
TEST(EditInt, SeparatorsAreTold)
{
    // Each key, dropped, would join the digits on either side of it.
    const std::pair<const char*, const char*> cases[] = {
        {",", "\",\" is not accepted here: type the whole number in digits alone. Enter a whole number from 1 to 99."},
        {".", "\".\" is not accepted here: type the whole number in digits alone. Enter a whole number from 1 to 99."},
        {"-", "\"-\" is accepted only at the start of the number. Enter a whole number from 1 to 99."},
    };
    for (const auto& [separator, message] : cases)
    {
        SCOPED_TRACE(separator);
        CUiHooksTestScope ui;
        EditWindow<CEditInt> w;
        w.edit->SetRange(1, 99);
        w.edit->clear();
        ui.ExpectMessageBox(QMessageBox::Ok);
        w.Type(QStringLiteral("1") + QLatin1String(separator));
        EXPECT_EQ(w.edit->text(), QStringLiteral("1"));
        ASSERT_EQ(ui.messageBoxes.size(), 1u);
        EXPECT_EQ(ui.messageBoxes[0].text, QString::fromUtf8(message));
        EXPECT_EQ(ui.beeps, 1);
    }
}

TEST(EditInt, FormatAndNotifications)
{
    CEditInt edit;
    int changes = 0;
    QObject::connect(&edit, &CEditInt::changed, [&changes] { ++changes; });
    edit.SetValue(7, "%03d");
    EXPECT_EQ(edit.text(), QStringLiteral("007"));
    edit.SetValue(-12);
    EXPECT_EQ(edit.text(), QStringLiteral("-12"));
    edit.setText(QStringLiteral("99999999999"));  // beyond int: the value stays
    EXPECT_EQ(edit.GetTypedValue(), -12);
    EXPECT_EQ(changes, 3);
}

TEST(EditDate, KeysByStyle)
{
    struct Case
    {
        const char* name;
        int style;
        const char* typed;
        const char* after;
    };
    const Case cases[] = {
        {"year style takes digits", CDate::kStyleYear, "2", "2"},
        {"year style refuses a separator", CDate::kStyleYear, "/", ""},
        {"year style refuses letters", CDate::kStyleYear, "a", ""},
        {"day-month-year style takes any key", CDate::kStyleDayMonthYear, "3/x ", "3/x "},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EditWindow<CEditDate> w;
        w.edit->SetFormat(c.style);
        w.edit->clear();
        w.Type(QString::fromLatin1(c.typed));
        EXPECT_EQ(w.edit->text(), QString::fromLatin1(c.after));
    }
}

TEST(EditDate, LeavingShowsTheDateInTheStyleWithinItsLimits)
{
    struct Case
    {
        const char* name;
        const char* typed;
        int beeps;
        const char* shown;
        int date;             // yyyymmdd
        const char* message;  // empty: none
    };
    const Case cases[] = {
        {"a date", "3/10/2005", 0, "3 October 2005", 20051003, ""},
        {"after the maximum", "31/12/2100", 1, "1 January 2099", 20990101,
         "\"31/12/2100\" is not accepted here. Enter a date from 1 January 1000 to 1 January 2099. "
         "The field now holds 1 January 2099."},
        {"the maximum itself", "1/1/2099", 0, "1 January 2099", 20990101, ""},
        {"before the minimum", "31/12/999", 1, "1 January 1000", 10000101,
         "\"31/12/999\" is not accepted here. Enter a date from 1 January 1000 to 1 January 2099. "
         "The field now holds 1 January 1000."},
        {"the minimum itself", "1/1/1000", 0, "1 January 1000", 10000101, ""},
        {"no date keeps the previous value", "32/13/2005", 1, "15 June 1990", 19900615,
         "\"32/13/2005\" is not accepted here. Enter a date from 1 January 1000 to 1 January 2099. "
         "The field now holds 15 June 1990."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CUiHooksTestScope ui;
        EditWindow<CEditDate> w;
        ASSERT_EQ(w.edit->SetDate(19900615), 1);
        EXPECT_EQ(w.edit->text(), QStringLiteral("15 June 1990"));
        w.edit->clear();
        w.Type(QString::fromLatin1(c.typed));
        ExpectRefusal(ui, c.message);
        w.Leave();
        EXPECT_EQ(ui.beeps, c.beeps);
        EXPECT_EQ(w.edit->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(w.edit->GetDate().GetPackedDate(), c.date);
        CheckRefusal(ui, c.message);
    }
}

TEST(EditDate, SettersKeepValueAndTextOnRefusal)
{
    CEditDate edit;
    EXPECT_EQ(edit.SetDate(CDate(2001, 2, 3), CDate::kStyleDayMonYear), 1);
    EXPECT_EQ(edit.text(), QStringLiteral("3 Feb 2001"));
    EXPECT_EQ(edit.SetDate(20011345), 0);
    EXPECT_EQ(edit.SetDate(2001, 2, 30, 0), 0);
    EXPECT_EQ(edit.SetDateText("32/13/2005"), 0);
    EXPECT_EQ(edit.text(), QStringLiteral("3 Feb 2001"));
    EXPECT_EQ(edit.GetDate().GetPackedDate(), 20010203);
    EXPECT_EQ(edit.SetDate(2004, 2, 29, CDate::kStyleYear), 1);
    EXPECT_EQ(edit.text(), QStringLiteral("2004"));
    edit.SetFormat(0);  // keeps the year style
    EXPECT_EQ(edit.SetDateText("5 March 1999"), 1);
    EXPECT_EQ(edit.text(), QStringLiteral("1999"));
    EXPECT_EQ(edit.GetDate().GetPackedDate(), 19990305);
}

namespace
{

// A dialog whose OK, the default button, reads the field as its owner does.
struct FieldDialog
{
    FieldDialog(const std::function<CValidatingEdit*(QWidget&)>& make,
                const std::function<std::string(CValidatingEdit&)>& readField)
    {
        auto* layout = new QVBoxLayout(&dialog);
        field = make(dialog);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
        ok = buttons->button(QDialogButtonBox::Ok);
        cancel = buttons->button(QDialogButtonBox::Cancel);
        ok->setDefault(true);
        QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [this, readField] {
            read = readField(*field);
            dialog.accept();
        });
        layout->addWidget(field);
        layout->addWidget(buttons);
        ShowWithFocusIn(dialog, *field);
    }

    QDialog dialog;
    CValidatingEdit* field = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    std::optional<std::string> read;
};

}  // namespace

// Return presses the dialog's default button without the focus leaving the
// field; a click on OK takes the focus first. Either way OK reads the value
// typed, and a text the field refuses gives its box and keeps the dialog
// open on the corrected value, which the next Return or click takes.
TEST(EditValidating, ReturnOrAClickOnOkReadsTheValueTyped)
{
    struct Case
    {
        const char* name;
        std::function<CValidatingEdit*(QWidget&)> make;
        std::function<std::string(CValidatingEdit&)> read;
        const char* typed;    // replaces the text
        const char* message;  // the refusal at the first Return; empty: the dialog closes at once
        const char* shown;    // after the refusal
        const char* value;    // what OK reads
    };
    const auto number = [](double value, double low, double high) {
        return [=](QWidget& parent) {
            auto* edit = new CEditFloat(&parent);
            edit->SetFormat("%.4f");
            edit->SetRange(low, high);
            edit->SetValue(value);
            return edit;
        };
    };
    const auto readNumber = [](CValidatingEdit& edit) {
        return fmt::format("{}", static_cast<CEditFloat&>(edit).GetValue());
    };
    const auto wholeNumber = [](QWidget& parent) {
        auto* edit = new CEditInt(&parent);
        edit->SetRange(2000, 2100);
        edit->SetValue(2000);
        return edit;
    };
    const auto readWholeNumber = [](CValidatingEdit& edit) {
        return std::to_string(static_cast<CEditInt&>(edit).GetValue());
    };
    const auto year = [](QWidget& parent) {
        auto* edit = new CEditDate(&parent);
        edit->SetDate(2000, 1, 1, CDate::kStyleYear);
        return edit;
    };
    const auto readYear = [](CValidatingEdit& edit) {
        return std::to_string(static_cast<CEditDate&>(edit).GetDate().GetYear());
    };
    const Case cases[] = {
        {"number", number(22.747, 0, 0), readNumber, "22.5", "", "", "22.5"},
        {"number above its range", number(0.1, 0, 1), readNumber, "5",
         "\"5\" is not accepted here. Enter a number from 0 to 1. The field now holds 1.0000.", "1.0000", "1"},
        {"whole number", wholeNumber, readWholeNumber, "2005", "", "", "2005"},
        {"whole number below its range", wholeNumber, readWholeNumber, "7",
         "\"7\" is not accepted here. Enter a whole number from 2000 to 2100. The field now holds 2000.", "2000",
         "2000"},
        {"year", year, readYear, "2005", "", "", "2005"},
        {"a year that reads as no date", year, readYear, "7",
         "\"7\" is not accepted here. Enter a year from 1000 to 2099. The field now holds 2000.", "2000", "2000"},
    };
    for (const bool click : {false, true})
    {
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(click ? "a click on OK" : "Return");
            CUiHooksTestScope ui;
            FieldDialog d(c.make, c.read);
            const auto press = [&d, click] {
                if (click)
                    QTest::mouseClick(d.ok, Qt::LeftButton);
                else
                    QTest::keyClick(d.field, Qt::Key_Return);
            };
            d.field->clear();
            for (const QChar key : QString::fromLatin1(c.typed))
                QTest::keyClick(d.field, key.toLatin1());
            press();
            if (*c.message)
            {
                EXPECT_TRUE(d.dialog.isVisible());
                EXPECT_FALSE(d.read.has_value());
                EXPECT_EQ(d.field->text(), QString::fromLatin1(c.shown));
                ui.ExpectMessageBox(QMessageBox::Ok);
                CheckRefusal(ui, c.message);
                press();
            }
            EXPECT_FALSE(d.dialog.isVisible());
            EXPECT_EQ(d.read.value_or("(not read)"), c.value);
            QCoreApplication::processEvents();
            EXPECT_EQ(ui.messageBoxes.size(), *c.message ? 1u : 0u);
        }
    }
}

// A refused text falls back to the value the field held before the edit,
// never to one met on the way: typed key by key, "99999999999" reads as
// 999999999 one key before its end, and a number cleared with Backspace is
// empty for a moment. Whether the focus leaves, Return is pressed or OK is
// clicked, the box quotes the text and the field holds the value from
// before, which OK then reads.
TEST(EditValidating, ARefusedTextFallsBackToTheValueHeldBeforeTheEdit)
{
    struct Case
    {
        const char* name;
        std::function<CValidatingEdit*(QWidget&)> make;
        std::function<std::string(CValidatingEdit&)> read;
        const char* typed;  // after select-all; "\b" is Backspace
        const char* message;
        const char* shown;
        const char* value;
    };
    const Case cases[] = {
        {"whole number too long",
         [](QWidget& parent) {
             auto* edit = new CEditInt(&parent);
             edit->SetValue(1797487069);
             return edit;
         },
         [](CValidatingEdit& edit) { return std::to_string(static_cast<CEditInt&>(edit).GetValue()); },
         "99999999999",
         "\"99999999999\" is not accepted here. Enter a whole number from -2147483648 to 2147483647. "
         "The field now holds 1797487069.",
         "1797487069", "1797487069"},
        {"whole number in range, then too long",
         [](QWidget& parent) {
             auto* edit = new CEditInt(&parent);
             edit->SetRange(1, 50000);
             edit->SetValue(1000);
             return edit;
         },
         [](CValidatingEdit& edit) { return std::to_string(static_cast<CEditInt&>(edit).GetValue()); },
         "12345678901",
         "\"12345678901\" is not accepted here. Enter a whole number from 1 to 50000. The field now holds 1000.",
         "1000", "1000"},
        {"number cleared, then a lone minus",
         [](QWidget& parent) {
             auto* edit = new CEditFloat(&parent);
             edit->SetFormat("%.4f");
             edit->SetRange(-100, 100);
             edit->SetValue(5.25);
             return edit;
         },
         [](CValidatingEdit& edit) { return fmt::format("{}", static_cast<CEditFloat&>(edit).GetValue()); },
         "3\b-",
         "\"-\" is not accepted here. Enter a number from -100 to 100. The field now holds 5.2500.", "5.2500",
         "5.25"},
        {"year too long",
         [](QWidget& parent) {
             auto* edit = new CEditDate(&parent);
             edit->SetDate(1990, 1, 1, CDate::kStyleYear);
             return edit;
         },
         [](CValidatingEdit& edit) { return std::to_string(static_cast<CEditDate&>(edit).GetDate().GetYear()); },
         "19999",
         "\"19999\" is not accepted here. Enter a year from 1000 to 2099. The field now holds 1990.", "1990",
         "1990"},
    };
    enum class EEnd
    {
        FocusOut,
        Return,
        ClickOk
    };
    for (const EEnd end : {EEnd::FocusOut, EEnd::Return, EEnd::ClickOk})
    {
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(static_cast<int>(end));
            CUiHooksTestScope ui;
            FieldDialog d(c.make, c.read);
            QTest::keyClick(d.field, Qt::Key_A, Qt::ControlModifier);
            for (const QChar key : QString::fromLatin1(c.typed))
            {
                if (key == QLatin1Char('\b'))
                    QTest::keyClick(d.field, Qt::Key_Backspace);
                else
                    QTest::keyClick(d.field, key.toLatin1());
            }
            ui.ExpectMessageBox(QMessageBox::Ok);
            if (end == EEnd::FocusOut)
                d.cancel->setFocus(Qt::TabFocusReason);
            else if (end == EEnd::Return)
                QTest::keyClick(d.field, Qt::Key_Return);
            else
                QTest::mouseClick(d.ok, Qt::LeftButton);
            EXPECT_TRUE(d.dialog.isVisible());
            EXPECT_EQ(d.field->text(), QString::fromLatin1(c.shown));
            CheckRefusal(ui, c.message);
            if (end == EEnd::FocusOut)
            {
                EXPECT_EQ(c.read(*d.field), c.value);
                continue;
            }
            if (end == EEnd::Return)
                QTest::keyClick(d.field, Qt::Key_Return);
            else
                QTest::mouseClick(d.ok, Qt::LeftButton);
            EXPECT_FALSE(d.dialog.isVisible());
            EXPECT_EQ(d.read.value_or("(not read)"), c.value);
        }
    }
}

// Cancel closes the dialog at the first click even over a refused text, and
// nothing is told of a value no one uses.
TEST(EditValidating, CancelIsNeverHeld)
{
    CUiHooksTestScope ui;
    FieldDialog d(
        [](QWidget& parent) {
            auto* edit = new CEditInt(&parent);
            edit->SetRange(1, 9);
            return edit;
        },
        [](CValidatingEdit&) { return std::string(); });
    d.field->clear();
    QTest::keyClick(d.field, '7');
    QTest::keyClick(d.field, '7');
    QTest::mouseClick(d.cancel, Qt::LeftButton);
    EXPECT_FALSE(d.dialog.isVisible());
    EXPECT_EQ(d.dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(d.read.has_value());
    QCoreApplication::processEvents();
    EXPECT_TRUE(ui.messageBoxes.empty());
}

// The window tells its fields which buttons only close it: a click on one
// acts at once over a refused text, and nothing is told; any other button
// of the window is held, the box says what the field holds, and the next
// click acts.
TEST(EditValidating, OnlyTheButtonsTheWindowMarksAsClosingActOverARefusedText)
{
    struct Case
    {
        const char* name;
        // Makes the button in the window (laid out under the field).
        std::function<QPushButton*(QWidget&, QVBoxLayout&)> make;
        bool closes;
    };
    const auto plain = [](bool marked) {
        return [marked](QWidget& window, QVBoxLayout& layout) {
            auto* button = new QPushButton(QStringLiteral("Cancel"), &window);
            button->setObjectName(QStringLiteral("1446"));
            if (marked)
                MarkClosingButton(*button);
            layout.addWidget(button);
            return button;
        };
    };
    const auto inBox = [](QDialogButtonBox::StandardButton which) {
        return [which](QWidget& window, QVBoxLayout& layout) {
            auto* box = new QDialogButtonBox(which, &window);
            layout.addWidget(box);
            return box->button(which);
        };
    };
    const Case cases[] = {
        {"a plain Cancel the window marks", plain(true), true},
        {"a button box's Cancel", inBox(QDialogButtonBox::Cancel), true},
        {"a button box's Close", inBox(QDialogButtonBox::Close), true},
        {"a plain button not marked", plain(false), false},
        {"a button box's Apply", inBox(QDialogButtonBox::Apply), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CUiHooksTestScope ui;
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* field = new CEditInt(&window);
        field->SetRange(1, 9);
        layout->addWidget(field);
        QPushButton* button = c.make(window, *layout);
        // A closing button closes the window, as its owner's handler does.
        int clicks = 0;
        QObject::connect(button, &QPushButton::clicked, &window, [&clicks, &window, &c] {
            ++clicks;
            if (c.closes)
                window.close();
        });
        ShowWithFocusIn(window, *field);
        QTest::keyClicks(field, QStringLiteral("77"));
        if (!c.closes)
            ui.ExpectMessageBox(QMessageBox::Ok);
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(clicks, c.closes ? 1 : 0);
        EXPECT_EQ(window.isVisible(), !c.closes);
        CheckRefusal(ui, c.closes ? "" : "\"77\" is not accepted here. Enter a whole number from 1 to 9. The field "
                                         "now holds 9.");
        if (c.closes)
            continue;
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(clicks, 1);
    }
}

// A wizard's own Cancel only closes it.
TEST(EditValidating, AWizardsCancelIsNeverHeld)
{
    CUiHooksTestScope ui;
    QWizard wizard;
    auto* page = new QWizardPage;
    auto* layout = new QVBoxLayout(page);
    auto* field = new CEditInt(page);
    field->SetRange(1, 9);
    layout->addWidget(field);
    wizard.addPage(page);
    ShowWithFocusIn(wizard, *field);
    QTest::keyClicks(field, QStringLiteral("77"));
    QTest::mouseClick(wizard.button(QWizard::CancelButton), Qt::LeftButton);
    EXPECT_FALSE(wizard.isVisible());
    EXPECT_EQ(wizard.result(), QDialog::Rejected);
    QCoreApplication::processEvents();
    EXPECT_TRUE(ui.messageBoxes.empty());
}
