/*
 * Routes pooled-analysis messages to the project's message service when there is one, and
 * otherwise to a Qt message box parented on the given widget. Both paths use the shared caption.
 */
#include "pooledui/PooledMessages.h"

#include "controls/QtMessageService.h"
#include "project/DocTarnelQOV.h"

void ShowPooledMessage(const CDocTarnelQOV* document, QWidget* parent, std::string_view text,
                       CIMessageService::Icon icon)
{
    // A plain message is a question with only an OK button, and its answer is dropped.
    AskPooledQuestion(document, parent, text, icon, CIMessageService::Buttons::Ok, CIMessageService::Answer::Ok);
}

CIMessageService::Answer AskPooledQuestion(const CDocTarnelQOV* document, QWidget* parent, std::string_view text,
                                           CIMessageService::Icon icon, CIMessageService::Buttons buttons,
                                           CIMessageService::Answer defaultAnswer)
{
    if (CIMessageService* messages = document != nullptr ? document->GetMessageService() : nullptr)
        return messages->ShowMessage(text, CIMessageService::kCaption, icon, buttons, defaultAnswer);
    // This path is also taken when the document is null.
    return CQtMessageService(parent).ShowMessage(text, CIMessageService::kCaption, icon, buttons, defaultAnswer);
}
