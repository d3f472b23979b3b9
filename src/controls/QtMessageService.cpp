/*
 * Maps the core's icon, button-set and answer values to QMessageBox values and back, and shows the
 * box through the message-box hook. The short ShowMessage supplies the fixed caption and makes the
 * set's first button the default. The full form passes no default when the requested one is not in
 * the set. It converts both UTF-8 views to QString and maps the pressed button back to an answer.
 */
#include "controls/QtMessageService.h"

#include "controls/UiHooks.h"

namespace
{

QMessageBox::Icon ToQtIcon(CIMessageService::Icon icon)
{
    switch (icon)
    {
    case CIMessageService::Icon::Information:
        return QMessageBox::Information;
    case CIMessageService::Icon::Warning:
        return QMessageBox::Warning;
    case CIMessageService::Icon::None:
        // None, and any value not listed, gives NoIcon.
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons ToQtButtons(CIMessageService::Buttons buttons)
{
    switch (buttons)
    {
    case CIMessageService::Buttons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case CIMessageService::Buttons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case CIMessageService::Buttons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case CIMessageService::Buttons::Ok:
        // Ok, and any value not listed, gives a single OK button.
        break;
    }
    return QMessageBox::Ok;
}

QMessageBox::StandardButton ToQtButton(CIMessageService::Answer answer)
{
    switch (answer)
    {
    case CIMessageService::Answer::Cancel:
        return QMessageBox::Cancel;
    case CIMessageService::Answer::Yes:
        return QMessageBox::Yes;
    case CIMessageService::Answer::No:
        return QMessageBox::No;
    case CIMessageService::Answer::Ok:
        break;
    }
    return QMessageBox::Ok;
}

// The answer of a closed box: the button pressed, or, when the box was closed
// without one, the answer of its escape button (Cancel, else No, else OK).
CIMessageService::Answer FromQtButton(QMessageBox::StandardButton pressed, CIMessageService::Buttons buttons)
{
    switch (pressed)
    {
    case QMessageBox::Ok:
        return CIMessageService::Answer::Ok;
    case QMessageBox::Yes:
        return CIMessageService::Answer::Yes;
    case QMessageBox::No:
        return CIMessageService::Answer::No;
    case QMessageBox::Cancel:
        return CIMessageService::Answer::Cancel;
    default:
        break;
    }
    // A result that is none of the four buttons falls back on the set: an Ok box answers Ok, and a
    // YesNo box answers No because it has no Cancel.
    switch (buttons)
    {
    case CIMessageService::Buttons::Ok:
        return CIMessageService::Answer::Ok;
    case CIMessageService::Buttons::YesNo:
        return CIMessageService::Answer::No;
    case CIMessageService::Buttons::OkCancel:
    case CIMessageService::Buttons::YesNoCancel:
        break;
    }
    return CIMessageService::Answer::Cancel;
}

// The default answer must be one of the box's buttons; otherwise the first.
bool BoxHas(CIMessageService::Buttons buttons, CIMessageService::Answer answer)
{
    // The answer is turned into its button and tested against the set's flags. For example,
    // Answer::Cancel on a YesNo set is absent, so the caller passes NoButton.
    return ToQtButtons(buttons).testFlag(ToQtButton(answer));
}

}  // namespace

CIMessageService::Answer CQtMessageService::ShowMessage(std::string_view text, Icon icon, Buttons buttons)
{
    // Sets with Yes default to Yes; the others default to Ok.
    const Answer first = buttons == Buttons::YesNo || buttons == Buttons::YesNoCancel ? Answer::Yes : Answer::Ok;
    return ShowMessage(text, kCaption, icon, buttons, first);
}

CIMessageService::Answer CQtMessageService::ShowMessage(std::string_view text, std::string_view caption, Icon icon,
                                                        Buttons buttons, Answer defaultAnswer)
{
    const QMessageBox::StandardButton defaultButton =
        BoxHas(buttons, defaultAnswer) ? ToQtButton(defaultAnswer) : QMessageBox::NoButton;
    // The sizes are passed explicitly because a string_view need not end in a null character.
    const QMessageBox::StandardButton pressed = CUiHooks::MessageBox(
        m_parent, QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())),
        QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())), ToQtIcon(icon),
        ToQtButtons(buttons), defaultButton);
    return FromQtButton(pressed, buttons);
}
