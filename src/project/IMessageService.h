#pragma once

// Message boxes, as the core asks for them. The program shows them with the
// caption "TARNEL 5"; test doubles answer from a script and record the texts.

#include <string_view>

class CIMessageService
{
public:
    // The caption of every message box of the program.
    static constexpr const char* kCaption = "TARNEL 5";

    enum class Icon
    {
        None,
        Information,
        Warning,  // also the platform's exclamation icon
    };

    enum class Buttons
    {
        Ok,
        OkCancel,
        YesNo,
        YesNoCancel,
    };

    enum class Answer
    {
        Ok,
        Cancel,
        Yes,
        No,
    };

    virtual ~CIMessageService() = default;

    // Shows text with the icon and buttons and returns the button chosen.
    virtual Answer ShowMessage(std::string_view text, Icon icon, Buttons buttons) = 0;

    // The same with its own caption and the answer of the default button
    // (for example a question whose default is No). A service that shows
    // no boxes of its own answers through the plain form.
    virtual Answer ShowMessage(std::string_view text, std::string_view caption, Icon icon, Buttons buttons,
                               Answer defaultAnswer)
    {
        (void)caption;
        (void)defaultAnswer;
        return ShowMessage(text, icon, buttons);
    }
};
