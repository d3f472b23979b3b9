#pragma once

// Doubles for the pooled-analysis sheet tests: a message service that
// answers from a script and records every box, a site picker that hands
// out scripted answers, and a project tree that records what it is told.

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "pooledui/GroupTree.h"
#include "pooledui/SitePickerRunner.h"
#include "stations/IMessageService.h"
#include "stations/Station.h"

namespace pooledui_test
{

struct CShownMessage
{
    std::string text;
    std::string caption;
    CIMessageService::Icon icon = CIMessageService::Icon::None;
    CIMessageService::Buttons buttons = CIMessageService::Buttons::Ok;
    CIMessageService::Answer defaultAnswer = CIMessageService::Answer::Ok;
};

// Answers Yes/No questions from the script (the default answer when it
// runs out) and OK boxes with OK; onShow runs before each answer.
class CScriptedMessages : public CIMessageService
{
public:
    Answer ShowMessage(std::string_view text, Icon icon, Buttons buttons) override
    {
        return ShowMessage(text, "", icon, buttons, Answer::Ok);
    }
    Answer ShowMessage(std::string_view text, std::string_view caption, Icon icon, Buttons buttons,
                       Answer defaultAnswer) override
    {
        shown.push_back({std::string(text), std::string(caption), icon, buttons, defaultAnswer});
        if (onShow)
            onShow();
        if (buttons == Buttons::Ok)
            return Answer::Ok;
        if (answers.empty())
            return defaultAnswer;
        const Answer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const CShownMessage& message : shown)
            texts.push_back(message.text);
        return texts;
    }

    std::deque<Answer> answers;
    std::vector<CShownMessage> shown;
    std::function<void()> onShow;
};

// Installs itself as the site picker for its lifetime; each run takes the
// next scripted answer (cancelled when the script runs out).
class CScriptedPicker
{
public:
    CScriptedPicker()
    {
        m_previous = SetSitePickerRunner([this](CPoolingGroup&) {
            ++runs;
            if (script.empty())
                return CSitePickerResult{};
            const CSitePickerResult result = script.front();
            script.pop_front();
            return result;
        });
    }
    ~CScriptedPicker() { SetSitePickerRunner(std::move(m_previous)); }
    CScriptedPicker(const CScriptedPicker&) = delete;
    CScriptedPicker& operator=(const CScriptedPicker&) = delete;

    void Choose(CStation* station) { script.push_back({true, station}); }
    void Cancel() { script.push_back({false, nullptr}); }

    std::deque<CSitePickerResult> script;
    int runs = 0;

private:
    CSitePickerRunner m_previous;
};

// Records "add <number> after <number>", "add <number> first" and
// "remove <number>".
class CRecordingTree : public CIGroupTree
{
public:
    void AddGroupStation(CPoolingGroup&, CStation& station, CStation* after, bool first) override
    {
        calls.push_back("add " + std::to_string(station.GetNumber()) +
                        (first ? std::string(" first")
                               : " after " + (after ? std::to_string(after->GetNumber()) : std::string("none"))));
    }
    void RemoveGroupStation(CPoolingGroup&, CStation& station) override
    {
        calls.push_back("remove " + std::to_string(station.GetNumber()));
    }
    std::vector<std::string> calls;
};

}  // namespace pooledui_test
