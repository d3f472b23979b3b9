#pragma once

// Test doubles and helpers shared by the QMED, station-summary and
// station-pool tests.

#include <string>
#include <string_view>
#include <vector>

#include "project/SyntheticDataset.h"
#include "project/DocTarnelQOV.h"
#include "project/IDocView.h"
#include "project/IHost.h"
#include "stations/IProgress.h"
#include "project/ProjectDocumentScope.h"
#include "stations/CatchmentDescriptors.h"
#include "stations/IMessageService.h"
#include "stations/Station.h"

namespace tarnel_test
{

class CRecordingMessages : public CIMessageService
{
public:
    Answer ShowMessage(std::string_view text, Icon icon, Buttons) override
    {
        texts.emplace_back(text);
        icons.push_back(icon);
        return Answer::Ok;
    }
    std::vector<std::string> texts;
    std::vector<Icon> icons;
};

// Answers the supplementary-folder dialog with OK and the given choice, or
// Cancel; counts the dialogs run.
class CScriptedHost : public CIHost
{
public:
    std::vector<CExtString> PromptForFiles(const CFileDialogRequest&) override { return {}; }
    CExtString GetLastSaveDirectory() const override { return CExtString(); }
    void SetLastSaveDirectory(const CExtString&) override {}
    bool ChooseSupplementaryFolder(bool& useFolder, CExtString& folder) override
    {
        ++folderDialogs;
        if (!answerOk)
            return false;
        useFolder = chosenUse;
        folder = chosenFolder;
        return true;
    }
    bool answerOk = false;
    bool chosenUse = false;
    CExtString chosenFolder;
    int folderDialogs = 0;
};

class CRecordingProgress : public CIProgress
{
public:
    void ShowWaitNotice(std::string_view title, std::string_view text) override
    {
        calls.push_back("show " + std::string(title) + " / " + std::string(text));
    }
    void HideWaitNotice() override { calls.push_back("hide"); }
    void StartProgress(int total) override { calls.push_back("start " + std::to_string(total)); }
    void StepProgress() override { ++steps; }
    void EndProgress() override { calls.push_back("end"); }
    std::vector<std::string> calls;
    int steps = 0;
};

class CHintRecordingView : public CIDocView
{
public:
    void OnUpdate(CIDocView*, unsigned hint, CObject* object) override
    {
        hints.push_back(static_cast<int>(hint));
        objects.push_back(object);
    }
    std::vector<int> hints;
    std::vector<const void*> objects;
};

// The reference catchment of the tests: AREA 100, SAAR 1000, FARL 1, FPEXT
// 0.05, BFIHOST19 0.5, PROPWET 0.3, DPSBAR 100, URBEXT2000 0, with the same
// values in the 2015 generation (URBEXT2015 0).
struct StationDescriptors : SyntheticStation
{
    StationDescriptors()
    {
        area = 100.0;
        saar = saar9120 = 1000;
        farl = farl2015 = 1.0;
        fpext = 0.05;
        bfihost19 = bfihost19Scaled = 0.5;
        propwet = 0.3;
        dpsbar = 100.0;
        centroidEasting = 450000;
        centroidNorthing = 250000;
    }
};

// Sets every descriptor the pool and the QMED equations read.
inline void SetStationDescriptors(CStation& station, const SyntheticStation& values)
{
    SetSyntheticDescriptors(*station.GetDescriptors(), values);
}

}  // namespace tarnel_test
