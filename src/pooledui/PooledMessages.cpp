#include "pooledui/PooledMessages.h"

#include <QMessageBox>
#include <QString>

#include "controls/UiHooks.h"
#include "project/DocTarnelQOV.h"

namespace
{
QMessageBox::Icon ToQt(CIMessageService::Icon icon)
{
    switch (icon)
    {
    case CIMessageService::Icon::Information:
        return QMessageBox::Information;
    case CIMessageService::Icon::Warning:
        return QMessageBox::Warning;
    default:
        return QMessageBox::NoIcon;
    }
}

QMessageBox::StandardButtons ToQt(CIMessageService::Buttons buttons)
{
    switch (buttons)
    {
    case CIMessageService::Buttons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case CIMessageService::Buttons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case CIMessageService::Buttons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    default:
        return QMessageBox::Ok;
    }
}

CIMessageService::Answer FromQt(QMessageBox::StandardButton button)
{
    switch (button)
    {
    case QMessageBox::Ok:
        return CIMessageService::Answer::Ok;
    case QMessageBox::Yes:
        return CIMessageService::Answer::Yes;
    case QMessageBox::No:
        return CIMessageService::Answer::No;
    default:
        return CIMessageService::Answer::Cancel;
    }
}
}  // namespace

void ShowPooledMessage(const CDocTarnelQOV* document, QWidget* parent, std::string_view text,
                       CIMessageService::Icon icon)
{
    AskPooledQuestion(document, parent, text, icon, CIMessageService::Buttons::Ok, CIMessageService::Answer::Ok);
}

CIMessageService::Answer AskPooledQuestion(const CDocTarnelQOV* document, QWidget* parent, std::string_view text,
                                           CIMessageService::Icon icon, CIMessageService::Buttons buttons,
                                           CIMessageService::Answer defaultAnswer)
{
    if (CIMessageService* messages = document != nullptr ? document->GetMessageService() : nullptr)
        return messages->ShowMessage(text, CIMessageService::kCaption, icon, buttons, defaultAnswer);
    const QMessageBox::StandardButton answer =
        CUiHooks::MessageBox(parent, QString::fromUtf8(text.data(), static_cast<int>(text.size())),
                             QString::fromUtf8(CIMessageService::kCaption), ToQt(icon), ToQt(buttons));
    return FromQt(answer);
}
