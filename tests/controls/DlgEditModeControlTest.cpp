/*
 * Drives a CDlgEditModeControl with real mouse clicks and a recording CIEditable owner, then
 * checks which owner calls each sequence of presses produces and how the Edit text, the Cancel
 * button and the information picture follow the editing state. Every case builds a fresh Panel, so
 * no state carries over between cases. One test checks the information picture's tip and that
 * clicking it asks the UI hook scope to open one documentation address. Another puts an integer
 * field holding a refused value beside the panel and checks that Cancel acts at once while Save
 * waits behind a message box.
 */
#include "controls/Addresses.h"
#include "controls/DlgEditModeControl.h"
#include "controls/EditInt.h"
#include "controls/IEditable.h"
#include "qtsupport/UiHooksTestScope.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using tarnel_test::CUiHooksTestScope;

namespace
{

// Owner fake: each call appends its name and a space to calls, so a whole sequence compares as one
// string such as "begin save ". canBegin and canCancel are what BeginEdit and CancelEdit return.
struct RecordingEditable : CIEditable
{
    bool BeginEdit() override
    {
        calls += "begin ";
        return canBegin;
    }
    void SaveEdit() override { calls += "save "; }
    bool CancelEdit() override
    {
        calls += "cancel ";
        return canCancel;
    }
    std::string calls;
    bool canBegin = true;
    bool canCancel = true;
};

struct Panel
{
    // The members are declared editable, window, panel. So the owner and the parent exist before
    // the panel is built, and the panel is destroyed before the window that parents it.
    Panel() : panel(QStringLiteral("Edit AM"), QStringLiteral("Save within project"), &editable, &window)
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(&panel);
        layout->addStretch();
        // The children are found by object name. Any of the three is null if the panel names them
        // otherwise, which the case loop asserts against before clicking.
        edit = panel.findChild<QPushButton*>(QStringLiteral("buttonEdit"));
        cancel = panel.findChild<QPushButton*>(QStringLiteral("buttonCancelEdit"));
        info = panel.findChild<QLabel*>(QStringLiteral("pictureEditInfo"));
        // The window is shown so that isVisible reports the panel's own showing and hiding of
        // Cancel and the picture; in a hidden window every child reads as invisible.
        window.show();
    }
    RecordingEditable editable;
    QWidget window;
    CDlgEditModeControl panel;
    QPushButton* edit;
    QPushButton* cancel;
    QLabel* info;
};

}  // namespace

TEST(DlgEditModeControl, EditSaveAndCancelDriveTheOwner)
{
    struct Case
    {
        const char* name;
        // Any character other than 'e' clicks Cancel.
        const char* presses;  // e: Edit, c: Cancel
        const char* calls;
        bool editing;
        bool canBegin = true;   // the owner lets editing start
        bool canCancel = true;  // the owner can put the data back
    };
    // A second Edit press while editing is a save, so "ee" gives "begin save " and ends editing.
    // In the refused cases the positional fields fill editing, then canBegin, then canCancel.
    const Case cases[] = {
        {"idle", "", "", false},
        {"edit", "e", "begin ", true},
        {"edit and save", "ee", "begin save ", false},
        {"edit and cancel", "ec", "begin cancel ", false},
        {"save, then edit and cancel", "eeec", "begin save begin cancel ", false},
        // An owner that refuses keeps the panel as it was.
        {"edit refused", "e", "begin ", false, false},
        {"cancel refused: editing goes on", "ec", "begin cancel ", true, true, false},
        {"cancel refused, then saved", "ece", "begin cancel save ", false, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Panel p;
        ASSERT_TRUE(p.edit && p.cancel && p.info);
        p.editable.canBegin = c.canBegin;
        p.editable.canCancel = c.canCancel;
        // Walks the press string up to its terminating null; the idle case clicks nothing.
        for (const char* key = c.presses; *key; ++key)
            QTest::mouseClick(*key == 'e' ? p.edit : p.cancel, Qt::LeftButton);
        EXPECT_EQ(p.editable.calls, c.calls);
        EXPECT_EQ(p.panel.IsEditing(), c.editing);
        // While editing, the Edit button carries the second constructor text.
        EXPECT_EQ(p.edit->text(), c.editing ? QStringLiteral("Save within project") : QStringLiteral("Edit AM"));
        EXPECT_EQ(p.cancel->isVisible(), c.editing);
        EXPECT_EQ(p.info->isVisible(), c.editing);
    }
}

TEST(DlgEditModeControl, InformationPictureTipAndLink)
{
    // The scope records URLs and message boxes instead of showing them, so ui.urls can be compared
    // below.
    CUiHooksTestScope ui;
    Panel p;
    QTest::mouseClick(p.edit, Qt::LeftButton);
    EXPECT_EQ(p.info->toolTip(), QStringLiteral("Pooled & QMED analysis regeneration\nis recommended after "
                                                "editing site data.\n[click for further info]"));
    EXPECT_FALSE(p.info->pixmap().isNull());
    tarnel_test::SaveScreenshot(p.window, QStringLiteral("edit-mode-panel-editing"));
    // A click on the picture must request exactly one address: the documentation base followed by
    // the editing-data page anchor.
    QTest::mouseClick(p.info, Qt::LeftButton);
    EXPECT_EQ(ui.urls, QStringList({QString::fromUtf8(Addresses::kDocumentationBase) +
                                    QStringLiteral("/Single-Site-Analysis/#editing-data")}));
    QTest::mouseClick(p.cancel, Qt::LeftButton);
    tarnel_test::SaveScreenshot(p.window, QStringLiteral("edit-mode-panel-idle"));
}

// The panel's Cancel only puts the data back: after a number the field
// refused, its first click cancels, and nothing is told of a value no one
// uses; the Save click is held, so that the box comes before the save.
TEST(DlgEditModeControl, CancelActsAtOnceOverARefusedNumberAndSaveIsHeld)
{
    // Runs once ending the editing with Cancel and once with the Edit button acting as Save.
    for (const bool cancel : {true, false})
    {
        SCOPED_TRACE(cancel ? "Cancel" : "Save");
        CUiHooksTestScope ui;
        Panel p;
        auto* field = new CEditInt(&p.window);
        // The range 1 to 9 makes the "77" typed below a value the field refuses.
        field->SetRange(1, 9);
        p.window.layout()->addWidget(field);
        // The owner ends the field's editing when the panel's editing ends.
        QObject::connect(p.cancel, &QPushButton::clicked, field, [field] { field->setEnabled(false); });
        // The window must be active so that the field takes focus and the typed keys reach it.
        QApplication::setActiveWindow(&p.window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&p.window));
        QTest::mouseClick(p.edit, Qt::LeftButton);
        ASSERT_TRUE(p.cancel->isVisible());
        field->setFocus(Qt::OtherFocusReason);
        field->clear();
        QTest::keyClicks(field, QStringLiteral("77"));
        // Only the Save path expects a message box, answered Ok; an unexpected box on the Cancel
        // path would show up in the count checked below.
        if (!cancel)
            ui.ExpectMessageBox(QMessageBox::Ok);
        QTest::mouseClick(cancel ? p.cancel : p.edit, Qt::LeftButton);
        QCoreApplication::processEvents();
        // Cancel reaches the owner at once. Save does not reach the owner on this click: the box
        // comes first.
        EXPECT_EQ(p.editable.calls, cancel ? "begin cancel " : "begin ");
        EXPECT_EQ(ui.messageBoxes.size(), cancel ? 0u : 1u);
        if (cancel)
            continue;
        // After the box, a further Edit click carries out the held save.
        QTest::mouseClick(p.edit, Qt::LeftButton);
        EXPECT_EQ(p.editable.calls, "begin save ");
    }
}
