// Tab in the pooled settings dialogs: from the dialog's first focus through
// the fields, then OK, Cancel and Apply, and round to the first focus again.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>

#include "PooledFixture.h"
#include "pooledui/DlgGroupMain.h"
#include "pooledui/DlgQmedUrban.h"
#include "pooledui/DlgQmedUrban2025.h"
#include "pooledui/PSQmedRural.h"
#include "pooling/PoolingGroup.h"
#include "project/DocTarnelQOV.h"
#include "qtsupport/UiHooksTestScope.h"

namespace
{

// The pooled fixture with a UI hooks scope that lives as long as each test, so every dialog built
// in the test runs under it.
class DialogTabOrderTest : public pooledui_test::PooledFixture
{
protected:
    tarnel_test::CUiHooksTestScope m_hooks;
};

// What takes the focus in turn from the dialog's first focus, pressing Tab
// until the focus comes back to it (at most limit presses).
std::vector<QWidget*> WalkTabOrder(QDialog& dialog, int limit = 200)
{
    // The dialog is shown and made active first: without an active window there is no focus widget
    // and the walk ends empty. A failed wait is only recorded, and the walk still runs.
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
    std::vector<QWidget*> walked;
    // Whatever the dialog focuses when shown starts the walk. A null focus gives an empty vector,
    // which the caller's size assertion then rejects.
    QWidget* first = QApplication::focusWidget();
    if (first == nullptr)
        return walked;
    walked.push_back(first);
    for (int i = 0; i < limit; ++i)
    {
        // Tab goes to the current focus widget each time, where a user's key press would land.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        // A full cycle back to the first widget or a loss of focus ends the walk, and the first
        // widget is never pushed twice. The limit bounds a cycle that never comes back to the
        // first.
        if (now == first || now == nullptr)
            break;
        walked.push_back(now);
    }
    return walked;
}

// Builds failure text with one entry per widget: class name, colon, object name, the text in
// brackets for buttons, then a space.
std::string Describe(const std::vector<QWidget*>& walked)
{
    std::string text;
    for (QWidget* widget : walked)
    {
        QString name = widget->objectName();
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            name += "[" + button->text() + "]";
        text += std::string(widget->metaObject()->className()) + ":" + name.toStdString() + " ";
    }
    return text;
}

// The dialog's own buttons of its button row, in the order Tab reaches them.
std::vector<QWidget*> DialogButtons(QDialog& dialog)
{
    std::vector<QWidget*> buttons;
    // Collects from every button box. In each box the order is always Ok, Cancel, Apply, whatever
    // the layout. Disabled buttons are skipped, since Tab passes over them.
    for (QDialogButtonBox* box : dialog.findChildren<QDialogButtonBox*>())
    {
        for (const QDialogButtonBox::StandardButton which :
             {QDialogButtonBox::Ok, QDialogButtonBox::Cancel, QDialogButtonBox::Apply})
        {
            if (QPushButton* button = box->button(which); button != nullptr && button->isEnabled())
                buttons.push_back(button);
        }
    }
    // The pooling-group dialog's own row: Create (OK), then Cancel.
    if (buttons.empty())
    {
        for (const char* id : {"1449", "1446"})
        {
            if (auto* button = dialog.findChild<QPushButton*>(QString::fromLatin1(id)); button && button->isEnabled())
                buttons.push_back(button);
        }
    }
    return buttons;
}

// The fields first (at least one), then the buttons OK, Cancel, Apply last.
void ExpectFieldsThenButtons(QDialog& dialog, const char* what)
{
    const std::vector<QWidget*> walked = WalkTabOrder(dialog);
    const std::vector<QWidget*> buttons = DialogButtons(dialog);
    ASSERT_FALSE(buttons.empty()) << what;
    // Strictly greater, so at least one field comes before the buttons.
    ASSERT_GT(walked.size(), buttons.size()) << what << ": " << Describe(walked);
    // Compares the last N widgets walked with the buttons in order. With six widgets and three
    // buttons, items 3 to 5 must be OK, Cancel and Apply.
    const std::vector<QWidget*> tail(walked.end() - static_cast<std::ptrdiff_t>(buttons.size()), walked.end());
    EXPECT_EQ(tail, buttons) << what << ": " << Describe(walked);
    // Closes the shown dialog before the next case builds another.
    dialog.reject();
}

TEST_F(DialogTabOrderTest, FieldsComeBeforeOkCancelAndApply)
{
    struct Case
    {
        const char* what;
        int methodYear;
        std::function<std::unique_ptr<QDialog>()> make;
    };
    const Case cases[] = {
        {"QMED estimation sheet", CDocTarnelQOV::kMethodYear2008,
         [this]() -> std::unique_ptr<QDialog> {
             return std::make_unique<CPSQmedRural>(&m_document, &m_group);
         }},
        {"Edit Urban Parameters 2008", CDocTarnelQOV::kMethodYear2008,
         [this]() -> std::unique_ptr<QDialog> {
             return std::make_unique<CDlgQmedUrban>(m_document, m_group);
         }},
        {"Edit Urban Parameters 2025", CDocTarnelQOV::kMethodYear2025,
         [this]() -> std::unique_ptr<QDialog> {
             return std::make_unique<CDlgQmedUrban2025>(m_document, m_group);
         }},
        {"new pooling group", CDocTarnelQOV::kMethodYear2008,
         [this]() -> std::unique_ptr<QDialog> {
             return std::make_unique<CDlgGroupMain>(&m_document, nullptr, m_site,
                                                    CDlgGroupMain::kModeNewGroup);
         }},
    };
    for (const Case& c : cases)
    {
        // Reopening the project for each case gives each dialog a fresh project at the case's
        // method year.
        OpenPooledProject(c.methodYear);
        // The group's URBEXT year follows the method year: 2015 for 2025, otherwise 2000.
        m_group.SetURBEXTYear(c.methodYear == CDocTarnelQOV::kMethodYear2025 ? 2015 : 2000);
        m_document.SetActivePoolingGroup(&m_group);
        // The dialog is built after the group is set up and made active, so it reads the prepared
        // state, and it is destroyed at the end of each iteration.
        std::unique_ptr<QDialog> dialog = c.make();
        ExpectFieldsThenButtons(*dialog, c.what);
    }
}

}  // namespace
