/*
 * Supplies the pooled-analysis test fixture and its helpers: synthetic fixture stations whose
 * annual maxima, descriptors, suitability flags and trend records follow fixed formulas of their
 * index, a host that passes dialog requests to the registered runners and records each
 * pooling-group run, a scope that pins the program's clock, and a project opened on a
 * sample-dataset site. PooledFixture installs its own frame state for its lifetime.
 * OpenPooledProject must run before Station, AddMembers or BuildGroup, because they use the open
 * document and m_stationCount. Trends go only to fixture stations, found by their number's offset
 * from kFirstNumber.
 */
#include "PooledFixture.h"

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include <QPushButton>

#include "qtsupport/UiHooksTestScope.h"
#include "pooledui/DlgGroupMain.h"
#include "pooling/PoolingGroupBuilder.h"
#include "project/PeakFlowsDataset.h"
#include "shell/PoolingGroupDialogRunner.h"
#include "shell/SettingsEditors.h"
#include "series/NonStationarity.h"
#include "stations/Station.h"

namespace pooledui_test
{

namespace
{
// FixedNow is passed as a plain function pointer, so the time lives here; every scope writes this
// one value, and the destructor restores the clock function but not this value.
CDateTime g_fixedNow;

CDateTime FixedNow()
{
    return g_fixedNow;
}
}  // namespace

CFixedClockScope::CFixedClockScope(const CDateTime& now)
{
    // The zone is set to UTC before the clock is swapped so that local-time conversions of the
    // fixed time do not depend on the machine's zone; the variable stays set after the scope ends.
    setenv("TZ", "UTC", 1);
    tzset();
    g_fixedNow = now;
    m_previous = SetLocalClock(&FixedNow);
}

CFixedClockScope::~CFixedClockScope()
{
    SetLocalClock(m_previous);
}

HostDialogResult CForwardingHost::RunSettingsEditor(HostSettingsEditor editor, CDocTarnelQOV& document,
                                                   CPoolingGroup* group)
{
    return RunRegisteredSettingsEditor(editor, document, group, nullptr);
}

HostDialogResult CForwardingHost::RunPoolingGroupDialog(CDocTarnelQOV& document, CPoolingGroup* source,
                                                        CStation* subject, int mode, CPoolingGroup& result)
{
    // The three vectors grow together, one entry per run in call order, so index i of each
    // describes the same run; they are filled before the dialog runs.
    modes.push_back(mode);
    sources.push_back(source);
    subjects.push_back(subject);
    return RunRegisteredPoolingGroupDialog(document, source, subject, mode, result, nullptr);
}

PooledFixture::PooledFixture()
{
    // The previous frame state is kept so that the destructor can put it back.
    m_previousFrame = SetFrameState(&m_frame);
}

PooledFixture::~PooledFixture()
{
    SetFrameState(m_previousFrame);
}

std::vector<double> PooledFixture::FixtureSeries(int index)
{
    // Index 0 gives 7 years, index 4 gives 27 and index 5 gives 7 + 25 % 24 = 8, so lengths run
    // from 7 to 30.
    const int years = 7 + (index * 5) % 24;
    // The shape cycles through -0.2 to 0.16 in steps of 0.04; index 5 (and 15, 25, ...) lands on
    // zero up to rounding.
    const double shape = -0.2 + 0.04 * (index % 10);
    const double scale = 8.0 + 0.5 * index;
    const double location = 60.0 + 2.0 * index;
    std::vector<double> series;
    for (int i = 0; i < years; ++i)
    {
        // Plotting positions visited out of order, so that the years are
        // not sorted by flow.
        double p = std::fmod(0.618034 * (i + 1) + 0.1 * index, 1.0);
        // Squeezes p into [0.02, 0.98] so that the logarithms below never see 0 or 1.
        p = 0.02 + 0.96 * p;
        const double y = -std::log(p);
        // GEV quantile with y = -ln p; at shape 0 the general form divides by zero, so the limit
        // location - scale ln y (Gumbel) is used instead.
        const double x = std::fabs(shape) < 1e-9 ? location - scale * std::log(y)
                                                 : location + scale * (1.0 - std::pow(y, shape)) / shape;
        series.push_back(std::round(x * 1000.0) / 1000.0);
    }
    // Stations 0, 3, 6, ... get two low values at positions 1 and 3; every series has at least 7
    // years, so both positions exist.
    if (index % 3 == 0)
    {
        series[1] = std::round(0.3 * location * 1000.0) / 1000.0;
        series[3] = std::round(0.35 * location * 1000.0) / 1000.0;
    }
    return series;
}

SyntheticStation PooledFixture::FixtureStation(int index)
{
    // Index 0 gives an area factor of 1.07, index 9 gives 1.70.
    SyntheticStation s = pooling_test::MakeDatasetStation(Number(index), 1.0 + 0.07 * (index + 1), 0);
    s.name = "Fixture Water " + std::to_string(Number(index));
    s.annualMaxima = FixtureSeries(index);
    s.urbext2000 = 0.010 + 0.001 * index;
    s.urbext2015 = 0.012 + 0.001 * index;
    s.saar9120 = s.saar + 40 + index;
    s.farl2015 = 0.98 - 0.001 * index;
    s.bfihost19Scaled = 0.52 + 0.002 * index;
    // Indices 3, 10, 17, ... are unsuitable for QMED; below, 5, 16, 27, ... are unsuitable for
    // pooling.
    s.suitableForQmed = index % 7 != 3;
    s.suitableForPooling = index % 11 != 5;
    return s;
}

void PooledFixture::SetTrend(CStation& station, int index)
{
    // Only indices 1, 5, 9, ... get a trend; the others are left as they are.
    if (index % 4 != 1)
        return;
    CNonStationarity* trend = station.GetTrend();
    trend->SetType("MK");
    trend->SetValue(1.25 + 0.1 * index);
    // Index 1 gives value 1.35 and significance 5, index 5 gives 1.75 and 10, index 9 gives 2.15
    // and 0.
    trend->SetSignificance((index % 3) * 5);
}

void PooledFixture::OpenPooledProject(int methodYear, int stationCount, std::vector<SyntheticStation> extra,
                                      int siteYears)
{
    // Kept so that Station and BuildGroup can tell fixture stations from the site and the extra
    // stations.
    m_stationCount = stationCount;
    std::vector<SyntheticStation> stations;
    for (int i = 0; i < stationCount; ++i)
        stations.push_back(FixtureStation(i));
    // The extra stations come after the fixture ones, so fixture indices and numbers do not shift.
    stations.insert(stations.end(), extra.begin(), extra.end());
    Open(std::move(stations), methodYear, siteYears);
    m_document.SetMessageService(&m_ask);
}

CStation* PooledFixture::Station(std::uint32_t number)
{
    // A station already in the project is returned as it is; only a newly added one gets its trend
    // here.
    if (CStation* station = m_document.FindStation(number))
        return station;
    CStation* station = AddProjectStation(number);
    // Signed subtraction, so the site (1000) and any number below kFirstNumber give a negative
    // index and no trend.
    const int index = static_cast<int>(number) - static_cast<int>(kFirstNumber);
    if (index >= 0 && index < m_stationCount)
        SetTrend(*station, index);
    return station;
}

void PooledFixture::AddMembers(const std::vector<std::uint32_t>& numbers)
{
    // ASSERT_TRUE in a void helper stops this helper at the first failed add; the number is shown
    // in the failure.
    for (const std::uint32_t number : numbers)
        ASSERT_TRUE(m_group.AddStation(Station(number))) << number;
}

void PooledFixture::AddRejected(const std::vector<std::uint32_t>& numbers)
{
    for (const std::uint32_t number : numbers)
        ASSERT_TRUE(m_group.AddRejectedStation(Station(number))) << number;
}

void PooledFixture::BuildGroup(bool onlySuitable, float urbextLimit, int targetYears)
{
    m_group.SetTargetYears(targetYears);
    m_group.SetUrbextLimit(urbextLimit);
    m_group.SetDonorURBEXTMax(urbextLimit);
    // The URBEXT year follows the method year: 2015 under the 2025 method, 2000 otherwise.
    m_group.SetURBEXTYear(m_document.IsMethodYear2025() ? 2015 : 2000);
    std::vector<std::unique_ptr<CStation>> loaded;
    CPoolingGroupBuilder builder(m_group, loaded, m_document.GetStationList());
    builder.BuildEx(onlySuitable, false, urbextLimit);
    // Stations the builder loaded into loaded are handed to the document with the group's
    // stations.
    m_document.AdoptGroupStations(m_group, loaded);
    // Built members loaded from the dataset carry no trend, so fixture members get theirs after
    // adoption.
    for (CStation* member : m_group.GetMembers())
    {
        const int index = static_cast<int>(member->GetNumber()) - static_cast<int>(kFirstNumber);
        if (index >= 0 && index < m_stationCount)
            SetTrend(*member, index);
    }
}

CSampleSiteProject::CSampleSiteProject(std::uint32_t number)
{
    const std::string folder = std::string(TARNEL_SOURCE_DIR) + "/samples/dataset";
    CPeakFlowsDataset dataset;
    dataset.SetFolder(CExtString(folder));
    // On an unreadable manifest m_site stays null, which BuildGroupWithDialog reports as a
    // failure.
    if (!dataset.ReadManifest())
        return;
    m_document.SetPeakFlowsDataset(dataset);
    // As the program opens a site: the dataset's version chooses the method
    // year (2008 for the sample dataset).
    m_site = m_document.SetSiteOfInterest(folder + "/" + std::to_string(number) + ".xml");
}

testing::AssertionResult CSampleSiteProject::BuildGroupWithDialog(CPoolingGroup& group, const char* screenshot)
{
    if (m_site == nullptr)
        return testing::AssertionFailure() << "the sample site was not loaded";
    CDlgGroupMain dialog(&m_document, nullptr, m_site, CDlgGroupMain::kModeNewGroup);
    dialog.show();
    if (screenshot != nullptr)
        tarnel_test::SaveScreenshot(dialog, screenshot);
    // Clicks the dialog's button with object name "1449" and then reads the result; on any result
    // but Accepted, group is left untouched.
    dialog.findChild<QPushButton*>("1449")->click();
    if (dialog.result() != QDialog::Accepted)
        return testing::AssertionFailure() << "the pooling-group dialog was not accepted";
    dialog.GetPoolingGroup(group);
    return testing::AssertionSuccess();
}

}  // namespace pooledui_test
