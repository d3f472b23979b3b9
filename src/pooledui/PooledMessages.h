#pragma once

// Message boxes of the pooled-analysis dialogs: through the project's
// message service (the main window's, or a test's script) when the project
// has one, otherwise through the UI hooks. The caption is the program's.

#include <string_view>

#include "stations/IMessageService.h"

class CDocTarnelQOV;
class QWidget;

void ShowPooledMessage(const CDocTarnelQOV* document, QWidget* parent, std::string_view text,
                       CIMessageService::Icon icon);

CIMessageService::Answer AskPooledQuestion(const CDocTarnelQOV* document, QWidget* parent, std::string_view text,
                                           CIMessageService::Icon icon, CIMessageService::Buttons buttons,
                                           CIMessageService::Answer defaultAnswer);
