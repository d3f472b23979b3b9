#pragma once

// Test doubles and helpers shared by the QMED, station-summary and
// station-pool tests.

#include <string>
#include <string_view>
#include <vector>

#include "project/DocTarnelQOV.h"
#include "project/IDocView.h"
#include "project/IHost.h"
#include "project/IMessageService.h"
#include "project/IProgress.h"
#include "stations/CatchmentDescriptors.h"
#include "stations/Station.h"

namespace tarnel_test
{

// Makes a document the open project for the life of the object.
class ScopedProject
{
public:
    explicit ScopedProject(CDocTarnelQOV* document) : m_previous(SetProjectDocument(document)) {}
    ~ScopedProject() { SetProjectDocument(m_previous); }
    ScopedProject(const ScopedProject&) = delete;
    ScopedProject& operator=(const ScopedProject&) = delete;

private:
    CDocTarnelQOV* m_previous;
};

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

class CRecordingView : public CIDocView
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

// Catchment descriptors of a test station; the 2015 values only when asked.
struct StationDescriptors
{
    double area = 100.0;
    int saar = 1000;
    double farl = 1.0;
    double fpext = 0.05;
    double bfihost19 = 0.5;
    double propwet = 0.3;
    double dpsbar = 100.0;
    double urbext2000 = 0.0;
    bool with2015 = true;
    int saar9120 = 1000;
    double farl2015 = 1.0;
    double bfihost19Scaled = 0.5;
    double urbext2015 = 0.0;
};

// Sets every descriptor the pool and the QMED equations read.
inline void SetStationDescriptors(CStation& station, const StationDescriptors& v)
{
    CCatchmentDescriptors& d = *station.GetDescriptors();
    d.SetArea(v.area);
    d.SetSAAR(v.saar);
    d.SetFARL(v.farl);
    d.SetFPEXT(v.fpext);
    d.SetBFIHOST19(v.bfihost19);
    d.SetPROPWET(v.propwet);
    d.SetDPSBAR(v.dpsbar);
    d.SetURBEXT(v.urbext2000, 2000);
    d.SetCentroid(450000, 250000, "GB");
    if (v.with2015)
    {
        d.SetSAAR9120(v.saar9120);
        d.SetFARL2015(v.farl2015);
        d.SetBFIHOST19Scaled(v.bfihost19Scaled);
        d.SetURBEXT(v.urbext2015, 2015);
    }
}

}  // namespace tarnel_test
