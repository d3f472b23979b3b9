#pragma once

// Test doubles of the shell services and of a view: each answers from a
// script and records what it was asked, so that no test waits on a window.
// A shared event log (optional) shows the order in which the tree and the
// views were told of changes.

#include "project/IDocView.h"
#include "project/IHost.h"
#include "project/ProjectDocumentScope.h"
#include "files/AtomicFile.h"
#include "stations/IMessageService.h"

#include <algorithm>
#include <deque>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <fmt/format.h>

namespace tarnel_test
{

// The main window's services and the message boxes in one object.
class CScriptedShell : public CIHost, public CIMessageService
{
public:
    struct Message
    {
        std::string text;
        Icon icon;
        Buttons buttons;
    };
    struct TreeNotice
    {
        unsigned hint;
        CObject* object;
    };

    // --- Message boxes: answers in order; without one, the first button.
    Answer ShowMessage(std::string_view text, Icon icon, Buttons buttons) override
    {
        messages.push_back({std::string(text), icon, buttons});
        Log(fmt::format("message {}", text));
        if (!messageAnswers.empty())
        {
            const Answer answer = messageAnswers.front();
            messageAnswers.pop_front();
            return answer;
        }
        return buttons == Buttons::YesNo || buttons == Buttons::YesNoCancel ? Answer::Yes : Answer::Ok;
    }

    // --- File and folder prompts: answers in order; without one, cancelled.
    std::vector<CExtString> PromptForFiles(const CFileDialogRequest& request) override
    {
        fileRequests.push_back(request);
        return Next(fileAnswers, std::vector<CExtString>{});
    }
    CExtString PromptForFolder(std::string_view title, const CExtString& initialFolder) override
    {
        Log(fmt::format("folder prompt {} in {}", title, initialFolder));
        return Next(folderAnswers, CExtString{});
    }
    CExtString GetLastSaveDirectory() const override { return lastSaveDirectory; }
    void SetLastSaveDirectory(const CExtString& folder) override { lastSaveDirectory = folder; }

    // --- Waits
    void BeginWait(HostWaitNotice notice) override { Log(fmt::format("begin wait {}", static_cast<int>(notice))); }
    void EndWait() override { Log("end wait"); }

    // --- Modal runs: answers in order; without one, Cancel. The callbacks
    // act as the editor or dialog would before it answers OK.
    HostDialogResult RunSettingsEditor(HostSettingsEditor editor, CDocTarnelQOV& document,
                                       CPoolingGroup* group) override
    {
        Log(fmt::format("editor {}", static_cast<int>(editor)));
        const HostDialogResult result = Next(dialogAnswers, HostDialogResult::Cancel);
        if (result == HostDialogResult::Ok && onEditor)
            onEditor(editor, document, group);
        return result;
    }
    HostDialogResult RunPoolingGroupDialog(CDocTarnelQOV&, CPoolingGroup* source, CStation* subject, int mode,
                                           CPoolingGroup& result) override
    {
        Log(fmt::format("pooling group dialog mode {}", mode));
        poolingGroupDialogRuns.push_back({source, subject});
        const HostDialogResult answer = Next(dialogAnswers, HostDialogResult::Cancel);
        if (answer == HostDialogResult::Ok && onPoolingGroupDialog)
            onPoolingGroupDialog(result);
        return answer;
    }
    HostDialogResult RunPeakFlowDatasetsDialog(CDocTarnelQOV*) override
    {
        Log("datasets dialog");
        return Next(dialogAnswers, HostDialogResult::Cancel);
    }
    bool ChooseSupplementaryFolder(bool& useFolder, CExtString& folder) override
    {
        Log("supplementary folder dialog");
        if (supplementaryAnswers.empty())
            return false;
        std::tie(useFolder, folder) = supplementaryAnswers.front();
        supplementaryAnswers.pop_front();
        return true;
    }

    // --- Notices
    void AddStationToTree(CStation*) override { Log("tree add station"); }
    void RemoveStationFromTree(CStation*) override { Log("tree remove station"); }
    void AddPoolingGroupToTree(CPoolingGroup*) override { Log("tree add group"); }
    void RemovePoolingGroupFromTree(CPoolingGroup*) override { Log("tree remove group"); }
    void UpdateProjectTree(unsigned hint, CObject* object) override
    {
        treeNotices.push_back({hint, object});
        Log(fmt::format("tree {:#x}", hint));
    }
    void RefreshStationItems() override { Log("refresh station items"); }
    void CloseDashboards() override { Log("close dashboards"); }
    void OnPooledDashboard(CPoolingGroup*) override { Log("pooled dashboard"); }
    void AddRecentFile(const CExtString& path) override { Log(fmt::format("recent file {}", path)); }
    // The report hook: with reportText the file is created (exclusively)
    // with that text; without reportsSucceed it fails as on a full disk.
    bool CreateXmlReport(CPoolingGroup& group, const CExtString& path, std::string& reason) override
    {
        Log(fmt::format("xml report {}", path));
        if (!reportsSucceed)
        {
            reason = "Cannot write '" + path + "': No space left on device";
            return false;
        }
        return !reportText || WriteNewFile(path, reportText(group), &reason);
    }
    bool WriteReportCharts(CPoolingGroup&, const CExtString& folder, const CExtString& prefix) override
    {
        Log(fmt::format("report charts {} {}", folder, prefix));
        return reportsSucceed;
    }
    // A package save's images: each group's call logged, and the images
    // named in packageImages created (exclusively) as "<prefix><name>.png"
    // holding the name, but those in failingImages, which fail as on a full
    // disk.
    class CPackageCharts : public CIPackageCharts
    {
    public:
        CPackageCharts(CScriptedShell& shell, const CExtString& folder) : m_shell(shell), m_folder(folder) {}
        void AddGroup(CPoolingGroup&, const CExtString& prefix) override
        {
            m_shell.Log(fmt::format("report charts {} {}", m_folder, prefix));
            for (const std::string& name : m_shell.packageImages)
            {
                CPackageChartFile file{prefix + name + ".png", false, {}};
                if (std::find(m_shell.failingImages.begin(), m_shell.failingImages.end(), name) !=
                    m_shell.failingImages.end())
                    file.reason = "Cannot write '" + m_folder + "/" + file.fileName + "': No space left on device";
                else
                    file.written = WriteNewFile(m_folder + "/" + file.fileName, name, &file.reason);
                m_files.push_back(file);
            }
        }
        std::vector<CPackageChartFile> Finish() override { return std::exchange(m_files, {}); }

    private:
        CScriptedShell& m_shell;
        std::string m_folder;
        std::vector<CPackageChartFile> m_files;
    };
    std::unique_ptr<CIPackageCharts> BeginPackageCharts(const CExtString& folder, int groupCount) override
    {
        Log(fmt::format("package charts {} of {} groups", folder, groupCount));
        return std::make_unique<CPackageCharts>(*this, folder);
    }
    std::vector<std::string> packageImages;
    std::vector<std::string> failingImages;

    // Every call above, in order, as text (also written to the shared log).
    std::vector<std::string> calls;
    std::vector<std::string>* sharedLog = nullptr;

    std::vector<Message> messages;
    std::deque<Answer> messageAnswers;
    std::vector<CFileDialogRequest> fileRequests;
    std::deque<std::vector<CExtString>> fileAnswers;
    std::deque<CExtString> folderAnswers;
    std::deque<HostDialogResult> dialogAnswers;
    std::deque<std::pair<bool, CExtString>> supplementaryAnswers;
    std::function<void(HostSettingsEditor, CDocTarnelQOV&, CPoolingGroup*)> onEditor;
    std::function<void(CPoolingGroup&)> onPoolingGroupDialog;
    // The source group and subject station of each pooling-group dialog run.
    std::vector<std::pair<CPoolingGroup*, CStation*>> poolingGroupDialogRuns;
    std::vector<TreeNotice> treeNotices;
    CExtString lastSaveDirectory;
    bool reportsSucceed = true;
    // When set, the XML report hook writes this text of the group to the path.
    std::function<std::string(CPoolingGroup&)> reportText;

private:
    template <typename T>
    static T Next(std::deque<T>& answers, T fallback)
    {
        if (answers.empty())
            return fallback;
        T answer = std::move(answers.front());
        answers.pop_front();
        return answer;
    }
    void Log(std::string entry)
    {
        if (sharedLog)
            sharedLog->push_back(entry);
        calls.push_back(std::move(entry));
    }
};

// A view that records its updates; onUpdate runs after the record.
class CRecordingView : public CIDocView
{
public:
    struct Update
    {
        CIDocView* sender;
        unsigned hint;
        CObject* object;
    };

    explicit CRecordingView(std::string name = "view", std::vector<std::string>* log = nullptr)
        : m_name(std::move(name)), m_log(log)
    {
    }

    void OnUpdate(CIDocView* sender, unsigned hint, CObject* object) override
    {
        updates.push_back({sender, hint, object});
        if (m_log)
            m_log->push_back(fmt::format("{} {:#x}", m_name, hint));
        if (onUpdate)
            onUpdate(sender, hint, object);
    }

    std::vector<Update> updates;
    std::function<void(CIDocView*, unsigned, CObject*)> onUpdate;

private:
    std::string m_name;
    std::vector<std::string>* m_log;
};

} // namespace tarnel_test
