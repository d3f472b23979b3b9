#pragma once

// The shared project of the pooled-analysis window tests: a peak-flow
// dataset written by the synthetic-dataset writer holding the site of
// interest (station 1000, the reference catchment, 20 years) and numbered
// fixture stations 2001 onwards whose annual maxima, descriptors (both
// method years), suitability flags and trend records are known here, so
// that tests compute the expected figures themselves. The main window's
// station pool reads the dataset (for builds and rejected lists), the
// project is the open project, and its messages are answered by a script.
// Groups are made by the builder or from chosen members.

#include <cstdint>

#include <gtest/gtest.h>
#include <vector>

#include "PooledUiTestSupport.h"
#include "project/DocTarnelQOV.h"
#include "project/IHost.h"
#include "project/ProjectDocumentScope.h"
#include "series/Object.h"
#include "pooling/PoolingDatasetSupport.h"
#include "project/FrameState.h"
#include "series/Date.h"

class CPoolingGroup;

namespace pooledui_test
{

class PooledFixture : public pooling_test::PoolingDatasetTest
{
protected:
    static constexpr std::uint32_t kSiteNumber = 1000;
    static constexpr std::uint32_t kFirstNumber = 2001;

    PooledFixture();
    ~PooledFixture() override;

    static std::uint32_t Number(int index) { return kFirstNumber + static_cast<std::uint32_t>(index); }
    // The annual maxima of fixture station index (0-based): 7 + (5 index) % 24
    // years (index 0: 7, index 5: 8),
    // GEV-shaped with a shape and scale that vary with the index, and for
    // every third station two values under half the median (non-flood
    // years).
    static std::vector<double> FixtureSeries(int index);
    // The whole station: AREA 100 km2 times (1 + 0.07 (index + 1)), URBEXT
    // 0.010 + 0.001 index (2000) and 0.012 + 0.001 index (2015), SAAR9120
    // and the other 2015 twins differing from the 2008 values; index % 7 == 3
    // not suitable for QMED and index % 11 == 5 not suitable for pooling.
    static SyntheticStation FixtureStation(int index);

    // Writes the dataset (site, stationCount fixture stations and extra)
    // and opens the project in the method year; trend records are set on
    // the fixture stations the project holds (see SetTrend).
    void OpenPooledProject(int methodYear, int stationCount = 12, std::vector<SyntheticStation> extra = {},
                           int siteYears = 20);

    // The project's station of the number, loaded from the dataset into the
    // project when it is not there yet; fixture stations get their trend.
    CStation* Station(std::uint32_t number);
    // Trend of fixture station index: every station with index % 4 == 1 has
    // a Mann-Kendall record, value 1.25 + 0.1 index, significance
    // (index % 3) * 5 (0 shows "None").
    static void SetTrend(CStation& station, int index);

    void AddMembers(const std::vector<std::uint32_t>& numbers);
    void AddRejected(const std::vector<std::uint32_t>& numbers);
    // Builds m_group from the main window's pool as the dialog does.
    void BuildGroup(bool onlySuitable, float urbextLimit, int targetYears);

    CFrameState m_frame;
    CFrameState* m_previousFrame = nullptr;
    CScriptedMessages m_ask;
    int m_stationCount = 0;
};

// A main window for the core: the pooling-group dialog and the settings
// editors go to the runners the program's start attaches (the pooled
// dialogs, RegisterPooledDialogs), as the real main window does; every
// pooling-group dialog run is recorded.
class CForwardingHost : public CIHost
{
public:
    std::vector<CExtString> PromptForFiles(const CFileDialogRequest&) override { return {}; }
    CExtString GetLastSaveDirectory() const override { return {}; }
    void SetLastSaveDirectory(const CExtString&) override {}
    HostDialogResult RunSettingsEditor(HostSettingsEditor editor, CDocTarnelQOV& document,
                                       CPoolingGroup* group) override;
    HostDialogResult RunPoolingGroupDialog(CDocTarnelQOV& document, CPoolingGroup* source, CStation* subject,
                                           int mode, CPoolingGroup& result) override;

    std::vector<int> modes;
    std::vector<CPoolingGroup*> sources;
    std::vector<CStation*> subjects;
};

// The object a view is told of, as the recording view keeps it.
inline const void* AsObject(CObject* object)
{
    return object;
}

// Replaces the program's clock with a fixed local time (in a UTC time zone)
// for the object's life.
class CFixedClockScope
{
public:
    explicit CFixedClockScope(const CDateTime& now);
    ~CFixedClockScope();
    CFixedClockScope(const CFixedClockScope&) = delete;
    CFixedClockScope& operator=(const CFixedClockScope&) = delete;

private:
    LocalClockFunction m_previous;
};

// A station of the sample dataset (90001 unless told) as the site of
// interest of the open project; Site() is null when the sample could not be
// read.
class CSampleSiteProject
{
public:
    explicit CSampleSiteProject(std::uint32_t number = 90001);
    CSampleSiteProject(const CSampleSiteProject&) = delete;
    CSampleSiteProject& operator=(const CSampleSiteProject&) = delete;

    CDocTarnelQOV& Document() { return m_document; }
    CStation* Site() const { return m_site; }

    // Builds a new group on the site through the pooling-group dialog's
    // default choices into group; screenshot, when given, names a picture
    // of the dialog before it is accepted.
    testing::AssertionResult BuildGroupWithDialog(CPoolingGroup& group, const char* screenshot = nullptr);

private:
    // Installed first and restored last, after the project has closed.
    struct FrameStateScope
    {
        FrameStateScope() : previous(SetFrameState(&state)) {}
        ~FrameStateScope() { SetFrameState(previous); }
        CFrameState state;
        CFrameState* previous;
    };

    FrameStateScope m_frameScope;
    CDocTarnelQOV m_document;
    CProjectDocumentScope m_scope{&m_document};
    CStation* m_site = nullptr;
};

}  // namespace pooledui_test
