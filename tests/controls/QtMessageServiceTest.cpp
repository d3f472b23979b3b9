/*
 * Checks that the Qt message service, called through its core interface, hands each message to the
 * UI hook as exactly one message box. It also checks how icons, buttons, the default answer and
 * the pressed button are mapped between the core enums and QMessageBox values. Each table row runs
 * in its own hook scope, so the recorded boxes start empty for every case.
 */
#include "controls/QtMessageService.h"
#include "qtsupport/UiHooksTestScope.h"

#include <gtest/gtest.h>

using tarnel_test::CUiHooksTestScope;
using Icon = CIMessageService::Icon;
using Buttons = CIMessageService::Buttons;
using Answer = CIMessageService::Answer;

TEST(QtMessageService, ShowsTheCoreMessagesThroughTheHook)
{
    // One row holds the core-side inputs, the button the hook reports as pressed, and the Qt
    // values and answer the service must produce from them.
    struct Case
    {
        const char* name;
        // true selects the overload that takes a caption and a default answer; false uses the
        // short overload, whose box must carry the service's default caption.
        bool ownCaption;
        Icon icon;
        Buttons buttons;
        Answer defaultAnswer;
        QMessageBox::StandardButton pressed;
        QMessageBox::Icon qtIcon;
        QMessageBox::StandardButtons qtButtons;
        QMessageBox::StandardButton qtDefault;
        Answer answer;
    };
    const Case cases[] = {
        {"plain OK", false, Icon::None, Buttons::Ok, Answer::Ok, QMessageBox::Ok, QMessageBox::NoIcon,
         QMessageBox::Ok, QMessageBox::Ok, Answer::Ok},
        {"warning OK/Cancel", false, Icon::Warning, Buttons::OkCancel, Answer::Ok, QMessageBox::Cancel,
         QMessageBox::Warning, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok, Answer::Cancel},
        {"question, default Yes", false, Icon::Information, Buttons::YesNo, Answer::Yes, QMessageBox::Yes,
         QMessageBox::Information, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, Answer::Yes},
        {"question, default No", true, Icon::Warning, Buttons::YesNo, Answer::No, QMessageBox::No,
         QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No, QMessageBox::No, Answer::No},
        {"three buttons", true, Icon::None, Buttons::YesNoCancel, Answer::Cancel, QMessageBox::Cancel,
         QMessageBox::NoIcon, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel,
         Answer::Cancel},
        // A default that is not among the buttons falls back to none chosen.
        {"default not a button", true, Icon::None, Buttons::Ok, Answer::No, QMessageBox::Ok, QMessageBox::NoIcon,
         QMessageBox::Ok, QMessageBox::NoButton, Answer::Ok},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CUiHooksTestScope ui;
        // The hook answers the next box with c.pressed instead of showing a dialog, so the
        // returned Answer is that button mapped back: e.g. Cancel pressed in the second row gives
        // Answer::Cancel.
        ui.ExpectMessageBox(c.pressed);
        CQtMessageService service;
        // Calls go through the base reference so that the overrides of the core interface are what
        // gets exercised.
        CIMessageService& core = service;
        const Answer answer = c.ownCaption
                                  ? core.ShowMessage("Text é", "Dataset registry", c.icon, c.buttons, c.defaultAnswer)
                                  : core.ShowMessage("Text é", c.icon, c.buttons);
        EXPECT_EQ(answer, c.answer);
        ASSERT_EQ(ui.messageBoxes.size(), 1u);
        const CUiMessageBoxCall& call = ui.messageBoxes[0];
        // The non-ASCII character checks that the char text reaches the box decoded as UTF-8.
        EXPECT_EQ(call.text, QString::fromUtf8("Text é"));
        EXPECT_EQ(call.caption, c.ownCaption ? QStringLiteral("Dataset registry") : QStringLiteral("TARNEL 5"));
        EXPECT_EQ(call.icon, c.qtIcon);
        EXPECT_EQ(call.buttons, c.qtButtons);
        EXPECT_EQ(call.defaultButton, c.qtDefault);
    }
}
