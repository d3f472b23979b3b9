/*
 * Tests the pooled group's small dialogs: the station and donor comment editors, the comment
 * dialog's length label and byte handling, the rename dialog, the graph-options dialog, the
 * group's fitting-selection editor, clipboard copy, and a screenshot run. Each dialog run is
 * handled by the UI hooks scope. A test queues ExpectDialog with a callback that finds widgets by
 * object name, drives them and returns the result, and ExpectMessageBox answers a box the dialog
 * raises. Results are checked on the group, on the document, and on the hints and objects recorded
 * in m_view. The fixture empties the process-wide comment runner for each test and restores the
 * earlier one afterwards, so a runner installed here does not reach other tests.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QTest>
#include <QTextCursor>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <pugixml.hpp>

#include "PooledFixture.h"
#include "controls/GroupCommentRunner.h"
#include "controls/SpreadGrid.h"
#include "controls/TabCtrlExt.h"
#include "pooledui/CopyTextToClipboard.h"
#include "pooledui/DlgGroupMain.h"
#include "pooledui/DlgGroupSuitabilityComments.h"
#include "pooledui/DlgGroupSuitabilityTab.h"
#include "pooledui/DlgRenamePoolingGroup.h"
#include "pooledui/GroupMembersTabCtrl.h"
#include "pooledui/GroupSiteDistDialog.h"
#include "pooledui/PooledDialogRunners.h"
#include "pooling/DlgUserFitting.h"
#include "pooling/PoolingGroup.h"
#include "project/DocTarnelQOV.h"
#include "project/FrameState.h"
#include "project/PeakFlowsDataset.h"
#include "project/ProjectDocumentScope.h"
#include "qtsupport/UiHooksTestScope.h"
#include "shell/SettingsEditors.h"
#include "stations/Station.h"

namespace
{

using pooledui_test::AsObject;

// Fixture shared by the comment, rename and option tests; the runner swap in its constructor and
// destructor brackets every test.
class GroupSmallDialogsTest : public pooledui_test::PooledFixture
{
protected:
    // SetGroupCommentRunner returns the runner it replaces, so keeping that value here lets the
    // destructor put it back.
    GroupSmallDialogsTest() { m_previousRunner = SetGroupCommentRunner({}); }
    ~GroupSmallDialogsTest() override { SetGroupCommentRunner(std::move(m_previousRunner)); }

    // The tests queue dialog and message-box answers through this scope and read back the boxes
    // that were shown.
    tarnel_test::CUiHooksTestScope m_hooks;
    CGroupCommentRunner m_previousRunner;
};

TEST_F(GroupSmallDialogsTest, CommentsFromTheSuitabilityPage)
{
    OpenPooledProject(CDocTarnelQOV::kMethodYear2025);
    AddMembers({Number(0), Number(1), Number(2)});
    m_group.SetStationComment(Number(1), "Old note");
    RegisterGroupCommentDialog();
    CGroupMembersTabCtrl tabs(&m_document, &m_group);
    CDlgGroupSuitabilityTab& page = *tabs.GetSuitabilityPage();
    // The grid row is one more than the member's index in the group.
    const int row = m_group.FindMember(Station(Number(1))) + 1;

    // Both passes type the same text, so only the dialog's result differs: Rejected must store
    // nothing and Accepted must store "New note".
    for (const bool ok : {false, true})
    {
        SCOPED_TRACE(ok);
        // The callback runs when the comment dialog opens and stands in for the user.
        m_hooks.ExpectDialog([this, ok](QDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Station comments - 2002 (Fixture Water 2002 @ Gauge 2002)");
            auto* edit = dialog.findChild<QPlainTextEdit*>("1592");
            EXPECT_EQ(edit->toPlainText(), "Old note");
            // Setting 3,000 characters is expected to raise one box, which is answered Ok before
            // the text is set.
            m_hooks.ExpectMessageBox(QMessageBox::Ok);
            edit->setPlainText(QString(3000, QLatin1Char('c')));
            // The stored "Old note" is shorter than 2,048 characters, so the ceiling is 2,048 and
            // the edit keeps 2,048 of the 3,000 characters.
            EXPECT_EQ(edit->toPlainText().size(), 2048);
            edit->setPlainText("New note");
            return ok ? QDialog::Accepted : QDialog::Rejected;
        });
        // Cleared so that the checks after the click see only what this pass sent.
        m_view.hints.clear();
        m_view.objects.clear();
        // Emitting the grid's Click on the comment-button column of the member's row opens the
        // dialog, just as a click on the page does.
        emit page.GetGrid().Click(CDlgGroupSuitabilityTab::kCommentButtonColumn, row);
        if (!ok)
        {
            // The edit's text changed before Cancel, yet nothing is stored and no view is told.
            EXPECT_TRUE(m_view.hints.empty());
            EXPECT_EQ(m_group.GetComment(Number(1)), "Old note");
            continue;
        }
        EXPECT_EQ(m_group.GetComment(Number(1)), "New note");
        ASSERT_FALSE(m_view.hints.empty());
        // This hint value is the one expected for a comment change, and the group is passed as its
        // object.
        EXPECT_EQ(m_view.hints[0], 0xFFE80);
        EXPECT_EQ(m_view.objects[0], AsObject(&m_group));
    }
    // The runner is cleared here so that the registered dialog does not stay installed after the
    // test body; the fixture destructor then restores the earlier runner.
    SetGroupCommentRunner({});
}

// The comment rule of the pooled pages' buttons, for members and donor
// candidates alike: Cancel and OK on the comment as it was store nothing and
// tell no view; a changed comment is stored under its own map and every view
// is told once, with the group.
TEST_F(GroupSmallDialogsTest, TheCommentButtonsStoreOnlyAChangedComment)
{
    OpenPooledProject(CDocTarnelQOV::kMethodYear2025);
    AddMembers({Number(0), Number(1)});
    m_document.SetActivePoolingGroup(&m_group);
    CStation& donor = *Station(Number(5));
    // This is what the stub runner returns. std::nullopt stands for Cancel, and an empty string
    // stands for OK with no text.
    std::optional<CExtString> answer;
    int asked = 0;
    // The stub replaces the dialog, so each case sets the answer directly and counts the calls.
    SetGroupCommentRunner([&](CStation&, const CExtString&) -> std::optional<CExtString> {
        ++asked;
        return answer;
    });
    struct Case
    {
        const char* name;
        bool donorComment;
        std::optional<CExtString> answer;
        bool stored;
    };
    const Case cases[] = {
        {"member, Cancel", false, std::nullopt, false},
        {"member, OK on no comment", false, CExtString(), false},
        {"member, OK on a new comment", false, CExtString("Weir rebuilt"), true},
        {"donor, Cancel", true, std::nullopt, false},
        {"donor, OK on no comment", true, CExtString(), false},
        {"donor, OK on a new comment", true, CExtString("Similar geology"), true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Resetting the modified flag makes IsModified report only this case's store.
        m_group.SetModified(0);
        m_view.hints.clear();
        m_view.objects.clear();
        answer = c.answer;
        asked = 0;
        if (c.donorComment)
            EditGroupDonorComment(m_group, donor);
        else
            EditGroupStationComment(m_group, *Station(Number(1)));
        // The runner is asked exactly once per edit, even when nothing ends up stored.
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(m_group.IsModified() != 0, c.stored);
        // Donor cases look up the donor station's own number, and member cases look up Number(1).
        const std::uint32_t number = c.donorComment ? donor.GetNumber() : Number(1);
        const CExtString kept = c.donorComment ? m_group.GetDonorComment(number) : m_group.GetComment(number);
        // The cases run in order, so each case's comment is still empty before its own "new
        // comment" case. For example, "member, OK on a new comment" must leave "Weir rebuilt"
        // under Number(1), and the earlier member cases must leave it empty.
        EXPECT_EQ(kept, c.stored ? *c.answer : CExtString());
        if (!c.stored)
        {
            EXPECT_TRUE(m_view.hints.empty());
            continue;
        }
        ASSERT_EQ(m_view.hints.size(), 1u);
        EXPECT_EQ(m_view.hints[0], 0xFFE80);
        EXPECT_EQ(m_view.objects[0], AsObject(&m_group));
        EXPECT_EQ(m_document.GetActivePoolingGroup(), &m_group);
        // A member's comment is not a donor's, nor the other way round.
        EXPECT_EQ(c.donorComment ? m_group.GetComment(number) : m_group.GetDonorComment(number), CExtString());
    }
    SetGroupCommentRunner({});
}

// A paragraph of words, 14,705 characters as a comment a colleague's project
// holds: "w0001 w0002 ..." (six characters a word with its space) cut there.
QString LongParagraph()
{
    // Built up word by word so that any cut can be checked against a known text.
    QString text;
    // arg pads each number to four digits, so every word with its space takes six characters. The
    // loop stops at the first length of 14,705 or more. 2,451 words give 14,706 characters, and
    // truncate drops the last word's trailing space.
    for (int word = 1; text.size() < 14705; ++word)
        text += QStringLiteral("w%1 ").arg(word, 4, 10, QLatin1Char('0'));
    text.truncate(14705);
    return text;
}

TEST_F(GroupSmallDialogsTest, ALongCommentIsKeptWholeAndWhatDoesNotFitIsTold)
{
    OpenPooledProject(CDocTarnelQOV::kMethodYear2025);
    AddMembers({Number(0), Number(1), Number(2)});
    RegisterGroupCommentDialog();
    CGroupMembersTabCtrl tabs(&m_document, &m_group);
    CDlgGroupSuitabilityTab& page = *tabs.GetSuitabilityPage();
    // This is the same member row as in the first comment test.
    const int row = m_group.FindMember(Station(Number(1))) + 1;
    const QString paragraph = LongParagraph();
    // The first 3,000 characters of the paragraph serve as both a long paste and a stored comment
    // longer than 2,048.
    const QString pasted = paragraph.left(3000);
    // Exactly at the 2,048 limit, so any further character does not fit.
    const QString full(2048, QLatin1Char('c'));
    // U+1F30A, one character outside the basic plane: two UTF-16 units.
    const QString wave = QString::fromUcs4(U"\U0001F30A");
    const auto repeated = [](const QString& text, int times) {
        QString result;
        for (int i = 0; i < times; ++i)
            result += text;
        return result;
    };
    // Pasting goes through the clipboard and paste(), as a user's paste does, rather than
    // setPlainText.
    const auto pasteAtEnd = [](const QString& text) {
        return [text](QPlainTextEdit& edit) {
            edit.moveCursor(QTextCursor::End);
            QGuiApplication::clipboard()->setText(text);
            edit.paste();
        };
    };
    // Longer than the 14,705-character paragraph, so the paragraph's own length becomes the cut.
    const QString other(20000, QLatin1Char('z'));

    struct Case
    {
        const char* name;
        QString stored;
        // What the user does in the dialog's edit before OK.
        std::function<void(QPlainTextEdit&)> act;
        // A part of the box's text; empty: no box.
        QString box;
        QString kept;
    };
    const auto typeAtEnd = [](const QString& typed) {
        return [typed](QPlainTextEdit& edit) {
            edit.moveCursor(QTextCursor::End);
            QTest::keyClicks(&edit, typed);
        };
    };
    // Each case stores a comment, acts in the edit, presses OK and checks the stored result and
    // any box. For example, "Old note" has 8 characters and leaves room for 2,048 - 8 = 2,040 of a
    // 3,000-character paste, so 960 are left out.
    const Case cases[] = {
        {"long comment, OK without a change", paragraph, [](QPlainTextEdit&) {}, {}, paragraph},
        {"long comment, its first word deleted", paragraph,
         [](QPlainTextEdit& edit) {
             edit.moveCursor(QTextCursor::Start);
             // Six Delete presses remove "w0001 ", the first word with its space. Shortening a
             // comment that is over the limit is taken without a box.
             for (int i = 0; i < 6; ++i)
                 QTest::keyClick(&edit, Qt::Key_Delete);
         },
         {}, paragraph.mid(6)},
        {"long comment, a word replaced by a shorter one", paragraph,
         [](QPlainTextEdit& edit) {
             // Selecting characters 0 to 5 covers "w0001", so typing "v" replaces them. The result
             // has 14,701 characters, still under the stored 14,705, so no box is shown.
             QTextCursor cursor = edit.textCursor();
             cursor.setPosition(0);
             cursor.setPosition(5, QTextCursor::KeepAnchor);
             edit.setTextCursor(cursor);
             QTest::keyClicks(&edit, QStringLiteral("v"));
         },
         {}, QStringLiteral("v") + paragraph.mid(5)},
        {"long comment, a letter typed", paragraph, typeAtEnd(QStringLiteral("x")),
         QStringLiteral("so the character typed or pasted was not taken"), paragraph},
        {"3,000 characters pasted after 8", QStringLiteral("Old note"),
         [&pasted](QPlainTextEdit& edit) {
             // 8 stored characters plus 2,040 pasted ones reach 2,048.
             edit.moveCursor(QTextCursor::End);
             QGuiApplication::clipboard()->setText(pasted);
             edit.paste();
         },
         QStringLiteral("of the 3,000 characters typed or pasted, the first 2,040 were taken and the last 960 left out"),
         QStringLiteral("Old note") + pasted.left(2040)},
        {"a letter typed into a full comment", full, typeAtEnd(QStringLiteral("d")),
         QStringLiteral("no longer than 2,048 characters"), full},
        {"typing below the limit", QStringLiteral("Old note"), typeAtEnd(QStringLiteral(", checked")), {},
         QStringLiteral("Old note, checked")},
        // Characters, not UTF-16 units, are counted.
        {"1,030 emoji pasted", QString(), pasteAtEnd(repeated(wave, 1030)), {}, repeated(wave, 1030)},
        {"2,100 emoji pasted", QString(), pasteAtEnd(repeated(wave, 2100)),
         QStringLiteral("of the 2,100 characters typed or pasted, the first 2,048 were taken and the last 52 left out"),
         repeated(wave, 2048)},
        // The cut falls between whole characters: after one character
        // outside the basic plane, and before a letter whose accent would
        // not fit.
        {"two emoji pasted where one fits", QString(2047, QLatin1Char('c')), pasteAtEnd(repeated(wave, 2)),
         QStringLiteral("of the 2 characters typed or pasted, the first was taken and the last left out."),
         QString(2047, QLatin1Char('c')) + wave},
        {"a letter, an emoji and another pasted where two fit", QString(2046, QLatin1Char('c')),
         pasteAtEnd(QStringLiteral("a") + repeated(wave, 2)),
         QStringLiteral("of the 3 characters typed or pasted, the first 2 were taken and the last left out."),
         QString(2046, QLatin1Char('c')) + QStringLiteral("a") + wave},
        {"an accented letter pasted where only its letter fits", QString(2047, QLatin1Char('c')),
         pasteAtEnd(QStringLiteral("e\u0301x")), QStringLiteral("so the 3 characters typed or pasted were not taken"),
         QString(2047, QLatin1Char('c'))},
        // The ceiling is the stored comment's length, not the current
        // text's: cut whole and pasted back, a long comment comes back whole.
        {"a 3,000-character comment cut and pasted back", pasted,
         [](QPlainTextEdit& edit) {
             // The cut empties the edit and the paste brings all 3,000 characters back. The
             // ceiling is the stored comment's 3,000 characters, so nothing is left out.
             edit.selectAll();
             edit.cut();
             EXPECT_TRUE(edit.toPlainText().isEmpty());
             edit.paste();
         },
         {}, pasted},
        {"a 3,000-character comment cut, a word typed and pasted back", pasted,
         [](QPlainTextEdit& edit) {
             edit.selectAll();
             edit.cut();
             // "Note: " takes 6 of the 3,000 allowed characters, so 2,994 of the pasted characters
             // fit and 6 are left out.
             QTest::keyClicks(&edit, QStringLiteral("Note: "));
             edit.paste();
         },
         QStringLiteral("not made longer than its 3,000 characters: of the 3,000 characters typed or pasted, the "
                        "first 2,994 were taken and the last 6 left out."),
         QStringLiteral("Note: ") + pasted.left(2994)},
        // Over a comment longer than the limit the box says the rule that
        // applied: it may not grow past its own length.
        {"a longer text pasted over a long comment", paragraph,
         [&other](QPlainTextEdit& edit) {
             // All 14,705 characters are selected and replaced by 20,000 'z', so 14,705 are taken
             // and 5,295 are left out.
             edit.selectAll();
             QGuiApplication::clipboard()->setText(other);
             edit.paste();
         },
         QStringLiteral("This comment is longer than the 2,048 characters that can be typed or pasted: it can be "
                        "shortened, not made longer than its 14,705 characters: of the 20,000 characters typed or "
                        "pasted, the first 14,705 were taken and the last 5,295 left out."),
         other.left(14705)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case starts from its own stored comment, independent of the cases before it.
        m_group.SetStationComment(Number(1), CExtString(c.stored.toStdString()));
        // Cleared so that the count below covers this case only.
        m_hooks.messageBoxes.clear();
        m_hooks.ExpectDialog([&](QDialog& dialog) {
            auto* edit = dialog.findChild<QPlainTextEdit*>("1592");
            EXPECT_EQ(edit->toPlainText(), c.stored);
            // A box is queued only when the case names one, and it is answered Ok.
            if (!c.box.isEmpty())
                m_hooks.ExpectMessageBox(QMessageBox::Ok);
            edit->setFocus();
            c.act(*edit);
            dialog.findChild<QPushButton*>("1")->click();
            return QDialog::Accepted;
        });
        emit page.GetGrid().Click(CDlgGroupSuitabilityTab::kCommentButtonColumn, row);
        EXPECT_EQ(QString::fromStdString(m_group.GetComment(Number(1))), c.kept);
        // ASSERT stops the case before messageBoxes[0] is read when no box was shown.
        ASSERT_EQ(m_hooks.messageBoxes.size(), c.box.isEmpty() ? 0u : 1u);
        if (!c.box.isEmpty())
            EXPECT_TRUE(m_hooks.messageBoxes[0].text.contains(c.box)) << m_hooks.messageBoxes[0].text.toStdString();
    }
    SetGroupCommentRunner({});
}

TEST_F(GroupSmallDialogsTest, TheCommentsDialogCountsTheCharacters)
{
    OpenPooledProject(CDocTarnelQOV::kMethodYear2025);
    AddMembers({Number(0)});
    // The dialog is built directly from the 14,705-character paragraph. Because the stored text is
    // over 2,048 characters, the label's ceiling is the stored length.
    CDlgGroupSuitabilityComments dialog(*Station(Number(0)), CExtString(LongParagraph().toStdString()));
    auto* length = dialog.findChild<QLabel*>("commentLength");
    ASSERT_NE(length, nullptr);
    EXPECT_TRUE(length->text().startsWith(
        QStringLiteral("14,705 of 14,705 characters: the stored comment is longer than the 2,048")))
        << length->text().toStdString();
    dialog.show();
    tarnel_test::SaveScreenshot(dialog, "comments-dialog-long");
    // Shortening the text changes the count but not the 14,705-character ceiling.
    dialog.findChild<QPlainTextEdit*>("1592")->setPlainText(QStringLiteral("Short"));
    // The ceiling stays the stored comment's.
    EXPECT_TRUE(length->text().startsWith(QStringLiteral("5 of 14,705 characters"))) << length->text().toStdString();
    // Three emoji are three characters.
    dialog.findChild<QPlainTextEdit*>("1592")->setPlainText(QString::fromUcs4(U"\U0001F30A\U0001F30A\U0001F30A"));
    // Three emoji take six UTF-16 units but count as 3 characters.
    EXPECT_TRUE(length->text().startsWith(QStringLiteral("3 of 14,705 characters"))) << length->text().toStdString();
    // A stored comment under the limit gets the plain 2,048-character ceiling.
    CDlgGroupSuitabilityComments shortOne(*Station(Number(0)), CExtString("Short"));
    EXPECT_EQ(shortOne.findChild<QLabel*>("commentLength")->text(), QStringLiteral("5 of 2,048 characters"));
}

// A stored comment that is not UTF-8 (bytes of another encoding written
// into the project file elsewhere) is shown as well as it can be and comes
// back to the byte by OK, also after an edit that was taken back.
TEST_F(GroupSmallDialogsTest, ACommentThatIsNotUtf8IsKeptToTheByteByOk)
{
    OpenPooledProject(CDocTarnelQOV::kMethodYear2025);
    AddMembers({Number(0)});
    // These bytes are not valid UTF-8, so the edit can only show an approximation of them.
    const CExtString stored("Gauge \xE9t\xE9 \xFF moved");
    // The text is either left alone or has a letter typed and erased. Both leave the shown text as
    // it was, and OK must return the original bytes.
    for (const bool typedAndErased : {false, true})
    {
        SCOPED_TRACE(typedAndErased);
        CDlgGroupSuitabilityComments dialog(*Station(Number(0)), stored);
        dialog.show();
        auto* edit = dialog.findChild<QPlainTextEdit*>("1592");
        edit->setFocus();
        if (typedAndErased)
        {
            edit->moveCursor(QTextCursor::End);
            QTest::keyClicks(edit, QStringLiteral("x"));
            QTest::keyClick(edit, Qt::Key_Backspace);
        }
        dialog.findChild<QPushButton*>("1")->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        // Both sides are compared as std::string, so the check is byte for byte.
        EXPECT_EQ(static_cast<const std::string&>(dialog.GetComment()), static_cast<const std::string&>(stored));
    }
}

TEST_F(GroupSmallDialogsTest, RenameTrimsAndKeepsTheNameForABlankText)
{
    OpenPooledProject(CDocTarnelQOV::kMethodYear2025);
    m_group.SetName("Old");
    struct Case
    {
        const char* typed;
        const char* stored;
    };
    // The first pass trims "  New  " to "New". The second pass types only blanks, which keeps the
    // name from the first pass.
    for (const Case& c : {Case{"  New  ", "New"}, Case{"   ", "New"}})
    {
        SCOPED_TRACE(c.typed);
        m_hooks.ExpectDialog([&c](QDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Rename Pooling-group");
            auto* edit = dialog.findChild<QLineEdit*>("1396");
            auto* ok = dialog.findChild<QPushButton*>("1");
            EXPECT_TRUE(ok->isEnabled());
            // An empty edit disables OK. A text of blanks enables OK again but still keeps the old
            // name.
            edit->setText("");
            EXPECT_FALSE(ok->isEnabled());
            edit->setText(QString::fromLatin1(c.typed));
            EXPECT_TRUE(ok->isEnabled());
            ok->click();
            return QDialog::Accepted;
        });
        EXPECT_TRUE(RunRenamePoolingGroupDialog(m_group, nullptr));
        EXPECT_EQ(m_group.GetName(), c.stored);
    }
    // Cancel makes the runner return false.
    m_hooks.ExpectDialog(QDialog::Rejected);
    EXPECT_FALSE(RunRenamePoolingGroupDialog(m_group, nullptr));

    // The dialog for a default-constructed group opens with OK disabled.
    CPoolingGroup unnamed;
    CDlgRenamePoolingGroup dialog(nullptr, unnamed);
    EXPECT_FALSE(dialog.findChild<QPushButton*>("1")->isEnabled());
}

// Rename takes names as the new-group dialog does: a pasted line break or
// tab becomes a blank as it lands, and the edit stops at 50 characters. A
// long name from an older project that the user leaves alone stays whole.
TEST_F(GroupSmallDialogsTest, RenameTakesNamesAsTheNewGroupDialogDoes)
{
    OpenPooledProject(CDocTarnelQOV::kMethodYear2025);
    const QString sixty(60, QLatin1Char('n'));
    struct Case
    {
        const char* name;
        QString before;
        QString pasted;  // empty: OK with the name as shown
        QString shown;
        QString stored;
    };
    // Tab, \r\n and \n become blanks as they land, with \r\n becoming a single blank. So
    // "North\tSouth\r\n" shows "North South " and is stored trimmed as "North South".
    const Case cases[] = {
        {"two lines", "Old", "North\nSouth", "North South", "North South"},
        {"a tab and a Windows line break", "Old", "North\tSouth\r\n", "North South ", "North South"},
        {"too long", "Old", sixty, sixty.left(50), sixty.left(50)},
        {"an older long name left alone", sixty, "", sixty.left(50), sixty},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The name as a project file gives it.
        pugi::xml_document file;
        // The name is loaded through the group's XML, so a 60-character name arrives whole,
        // outside the edit's 50-character cap.
        file.append_child("PoolingGroup").append_attribute("name").set_value(c.before.toStdString().c_str());
        CPoolingGroup group;
        group.LoadXml(file.first_child());
        ASSERT_EQ(group.GetName(), c.before.toStdString());
        m_hooks.ExpectDialog([&c](QDialog& dialog) {
            auto* edit = dialog.findChild<QLineEdit*>("1396");
            EXPECT_EQ(edit->maxLength(), 50);
            if (!c.pasted.isEmpty())
            {
                edit->selectAll();
                edit->insert(c.pasted);  // what a paste does
            }
            // In the last case the edit shows only 50 characters, yet OK without a change stores
            // all 60.
            EXPECT_EQ(edit->text(), c.shown);
            dialog.findChild<QPushButton*>("1")->click();
            return QDialog::Accepted;
        });
        EXPECT_TRUE(RunRenamePoolingGroupDialog(group, nullptr));
        EXPECT_EQ(group.GetName(), c.stored.toStdString());
    }
}

TEST_F(GroupSmallDialogsTest, GraphOptions)
{
    OpenPooledProject(CDocTarnelQOV::kMethodYear2025);
    RegisterPooledDialogs();
    struct Case
    {
        int reducedVariate;
        int standardisation;
        std::vector<std::string> items;
    };
    // With reduced variate 0 and standardisation 1, only one distribution is listed and none is
    // selected (-1). The other two combinations list two distributions and select index 1.
    const Case cases[] = {{0, 1, {"Generalised Logistic"}},
                          {0, 0, {"Gumbel", "Generalised Extreme Value"}},
                          {1, 1, {"Gumbel", "Generalised Extreme Value"}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.reducedVariate << " " << c.standardisation);
        m_document.SetReducedVariate(c.reducedVariate);
        m_document.SetPooledStandardiseMode(static_cast<unsigned>(c.standardisation));
        // Distribution index 1 is set before each dialog, so the current index checked below comes
        // from this record.
        m_document.GetGroupSiteDistRecord().SetDistributionIndex(1);
        CGroupSiteDistDialog dialog(m_document);
        auto* variates = dialog.findChild<QComboBox*>("1290");
        auto* distributions = dialog.findChild<QComboBox*>("1289");
        ASSERT_EQ(variates->count(), 2);
        EXPECT_EQ(variates->itemText(0), "Logistic");
        EXPECT_EQ(variates->itemText(1), "Gumbel");
        EXPECT_EQ(variates->currentIndex(), c.reducedVariate);
        std::vector<std::string> items;
        for (int i = 0; i < distributions->count(); ++i)
            items.push_back(distributions->itemText(i).toStdString());
        EXPECT_EQ(items, c.items);
        EXPECT_EQ(distributions->currentIndex(), c.items.size() == 1 ? -1 : 1);
    }

    // A variate change reaches the document at once and survives Cancel.
    m_document.SetPooledStandardiseMode(1);
    m_document.SetReducedVariate(1);
    // Switching to variate 0 with standardisation 1 gives the one-item list from the first case,
    // and the document already holds 0 before the dialog closes.
    m_hooks.ExpectDialog([this](QDialog& dialog) {
        dialog.findChild<QComboBox*>("1290")->setCurrentIndex(0);
        EXPECT_EQ(m_document.GetReducedVariate(), 0);
        EXPECT_EQ(dialog.findChild<QComboBox*>("1289")->count(), 1);
        return QDialog::Rejected;
    });
    // After Cancel the variate change stays, but the selection flag stays unset.
    EXPECT_EQ(RunRegisteredSettingsEditor(HostSettingsEditor::GroupSiteDistribution, m_document, nullptr, nullptr),
              HostDialogResult::Cancel);
    EXPECT_EQ(m_document.GetReducedVariate(), 0);
    EXPECT_FALSE(m_document.GetGroupSiteDistRecord().IsSelectionMade());

    // OK sets the flag; the document's command then tells the group's and
    // the station's views.
    AddMembers({Number(0), Number(1)});
    // The document gets a host for OnGroupSiteDistOptions, and the host is cleared again at the
    // end of the test.
    pooledui_test::CForwardingHost host;
    m_document.SetHost(&host);
    m_document.SetActivePoolingGroup(&m_group);
    m_document.SetCurrentStation(Station(Number(0)));
    m_hooks.ExpectDialog([](QDialog& dialog) {
        dialog.findChild<QComboBox*>("1290")->setCurrentIndex(1);
        dialog.findChild<QComboBox*>("1289")->setCurrentIndex(1);
        dialog.accept();
        return QDialog::Accepted;
    });
    m_view.hints.clear();
    m_view.objects.clear();
    // Two hints are expected, the first with the group as its object and the second with the
    // current station.
    m_document.OnGroupSiteDistOptions();
    EXPECT_TRUE(m_document.GetGroupSiteDistRecord().IsSelectionMade());
    EXPECT_EQ(m_document.GetGroupSiteDistRecord().GetDistributionIndex(), 1);
    ASSERT_EQ(m_view.hints.size(), 2u);
    EXPECT_EQ(m_view.hints[0], 0x82000);
    EXPECT_EQ(m_view.objects[0], AsObject(&m_group));
    EXPECT_EQ(m_view.hints[1], 64);
    EXPECT_EQ(m_view.objects[1], AsObject(Station(Number(0))));
    m_document.SetHost(nullptr);
    // The group is emptied before the fixture ends, as the screenshot test also does.
    m_group.RemoveAllStations();
}

TEST_F(GroupSmallDialogsTest, TheGroupsOwnFittingSelectionIsStoredOnlyWhenOkChangedIt)
{
    OpenPooledProject(CDocTarnelQOV::kMethodYear2025);
    RegisterPooledDialogs();
    // The group's record holds one user fitting, so removing it leaves a count of 0.
    CDlgUserFitting record;
    tag_user_parameters entry;
    entry.name = "Site GEV";
    entry.code = 2;
    entry.location = 10.0;
    entry.scale = 3.0;
    entry.shape = -0.1;
    record.SetList({entry});
    m_group.SetFittingSettings(record);
    const auto run = [this] {
        return RunRegisteredSettingsEditor(HostSettingsEditor::GroupFittingSelection, m_document, &m_group, nullptr);
    };

    // Without a group the editor returns Cancel at once; no dialog is queued for it.
    EXPECT_EQ(RunRegisteredSettingsEditor(HostSettingsEditor::GroupFittingSelection, m_document, nullptr, nullptr),
              HostDialogResult::Cancel);
    // Each pass first checks that Rejected returns Cancel. Accepted then returns Ok and marks the
    // group modified only if the button removed the entry.
    for (const bool removeFirst : {false, true})
    {
        SCOPED_TRACE(removeFirst);
        // Clearing the flag lets IsModified show only this pass's store.
        m_group.SetModified(0);
        m_hooks.ExpectDialog(QDialog::Rejected);
        EXPECT_EQ(run(), HostDialogResult::Cancel);
        m_hooks.ExpectDialog([removeFirst](QDialog& dialog) {
            EXPECT_EQ(dialog.objectName(), "241");
            if (removeFirst)
                dialog.findChild<QPushButton*>("6")->click();
            dialog.accept();
            return QDialog::Accepted;
        });
        EXPECT_EQ(run(), HostDialogResult::Ok);
        EXPECT_EQ(m_group.IsModified() != 0, removeFirst);
        EXPECT_EQ(m_group.GetFittingSettings().GetCount(), removeFirst ? 0 : 1);
    }
}

TEST_F(GroupSmallDialogsTest, CopiedTextReplacesTheClipboardAsPlainText)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("old"));
    // The text has tabs, CRLF line ends and a non-ASCII character, and it must come back
    // unchanged.
    CopyTextToClipboard("Station\tQMED (m\u00b3/s)\r\n27001\t95.3\r\n");
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "Station\tQMED (m\u00b3/s)\r\n27001\t95.3\r\n");
    // Copying an empty text clears the clipboard text rather than leaving the previous text there.
    CopyTextToClipboard("");
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
}

}  // namespace

namespace
{

// Pictures of the dialogs and pages on the sample dataset, for a person to
// look at; only when TARNEL_SCREENSHOT_DIR names a folder.
TEST(PooledScreenshots, DialogsAndMemberTabsOnTheSampleDataset)
{
    // The test is skipped unless the folder variable is set.
    if (qEnvironmentVariableIsEmpty("TARNEL_SCREENSHOT_DIR"))
        GTEST_SKIP() << "TARNEL_SCREENSHOT_DIR is not set";
    {
        pooledui_test::CSampleSiteProject sample;
        CStation* site = sample.Site();
        ASSERT_NE(site, nullptr);
        CDocTarnelQOV& document = sample.Document();
        tarnel_test::CUiHooksTestScope hooks;

        CPoolingGroup group;
        // The group is built through the new-group dialog, which also saves that dialog's picture
        // under the given name.
        ASSERT_TRUE(sample.BuildGroupWithDialog(group, "pooling-group-dialog-new"));
        // More than five members ensures that member index 2, which gets a comment and the
        // selection, exists.
        ASSERT_GT(group.GetStationCount(), 5);
        group.SetStationComment(group.GetMemberAt(2)->GetNumber(), "Rating changed in 1998; high flows uncertain.");
        group.RebuildRejectedStations();
        {
            CDlgGroupMain view(&document, &group, site, CDlgGroupMain::kModeView);
            view.show();
            tarnel_test::SaveScreenshot(view, "pooling-group-dialog-view");
        }
        {
            CGroupMembersTabCtrl tabs(&document, &group);
            tabs.resize(1200, 520);
            tabs.show();
            tabs.SetSelectedRow(2);
            // Each picture name is matched to its tab by position.
            const char* names[] = {"member-tab-am", "member-tab-am-nfy", "member-tab-suitability", "member-tab-cd"};
            for (int i = 0; i < tabs.GetTabs().count(); ++i)
            {
                tabs.SelectTab(i);
                tarnel_test::SaveScreenshot(tabs, names[i]);
            }
        }
        CStation& member = *group.GetMemberAt(2);
        CDlgGroupSuitabilityComments comments(member, group.GetComment(member.GetNumber()));
        comments.show();
        tarnel_test::SaveScreenshot(comments, "comments-dialog");
        CDlgRenamePoolingGroup rename(nullptr, group);
        rename.show();
        tarnel_test::SaveScreenshot(rename, "rename-dialog");
        CGroupSiteDistDialog options(document);
        options.show();
        tarnel_test::SaveScreenshot(options, "graph-options-dialog");
        group.RemoveAllStations();
    }
}

}  // namespace
