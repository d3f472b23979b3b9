#pragma once

// The setting of the site-page tests: the program's main window started in
// process with a temporary XDG_DATA_HOME, a new project holding one station
// with a synthetic annual-maximum record and peaks-over-threshold record,
// and the pages in a small tab view attached to the project, so that the
// document's update echo refills them as in the program.
//
// The station's annual maxima: water years (start 1 October 09:00) 1990 to
// 1999, one value on 15 December of each year, one rejected period covering
// water year 1995 (whose value lies inside it), units "Cumecs". Its peaks:
// threshold 50 over water years 1990 to 1999.

#include "shell/AppTestSupport.h"

#include "controls/ViewTab.h"
#include "project/DocTarnelQOV.h"
#include "project/IDocView.h"
#include "series/AnnualMaxima.h"
#include "series/PeakOverThreshold.h"
#include "series/StationGap.h"
#include "series/StationValue.h"
#include "stations/Station.h"

#include <array>
#include <memory>
#include <vector>

namespace site_page_test
{

inline constexpr std::uint32_t kStationNumber = 27001;
inline constexpr int kFirstWaterYear = 1990;
inline constexpr int kRejectedWaterYear = 1995;
// Flows of water years 1990 to 1999 (1995 inside the rejected period).
inline constexpr std::array<float, 10> kFlows{120.5f, 80.25f, 200.0f, 95.0f, 60.0f,
                                              300.0f, 150.0f, 40.0f, 110.0f, 90.0f};

inline CDate WaterYearStart(int year)
{
    return CDate(year, 10, 1, 9, 0, 0);
}

// The rejected period of whole water years first to last.
inline std::unique_ptr<CStationGap> WaterYearsPeriod(int first, int last)
{
    CDate end = WaterYearStart(last + 1);
    end.SubtractSecond();
    return std::make_unique<CStationGap>(WaterYearStart(first), end);
}

inline void AddAnnualMaximum(CBaseRecord& record, const CDate& date, float flow)
{
    auto value = std::make_unique<CStationValue>(date, flow);
    if (!record.AddValue(value))
        ADD_FAILURE() << "value of " << date.FormatIso() << " refused";
}

// The station of the fixture, not modified.
inline std::unique_ptr<CStation> MakeFixtureStation(std::uint32_t number = kStationNumber)
{
    auto station = std::make_unique<CStation>();
    station->SetNumber(number);
    station->SetName("Test Brook");
    station->SetLocation("Mill Bridge");
    CAnnualMaxima& am = *station->GetAnnualMaxima();
    for (std::size_t i = 0; i < kFlows.size(); ++i)
        AddAnnualMaximum(am, CDate(kFirstWaterYear + static_cast<int>(i), 12, 15, 9, 0, 0), kFlows[i]);
    auto period = WaterYearsPeriod(kRejectedWaterYear, kRejectedWaterYear);
    am.AddRejectedPeriod(period);

    CPeakOverThreshold& pot = *station->GetPeakOverThreshold();
    pot.SetThreshold(50.0f);
    pot.SetRecordPeriod(WaterYearStart(1990), WaterYearStart(2000));
    for (int year = 1990; year < 2000; ++year)
    {
        AddAnnualMaximum(pot, CDate(year, 11, 2, 6, 0, 0), 60.0f + static_cast<float>(year % 7) * 10.0f);
        AddAnnualMaximum(pot, CDate(year + 1, 2, 20, 18, 0, 0), 55.0f + static_cast<float>(year % 5) * 12.0f);
    }
    station->ClearModified();
    am.SetModified(0);
    pot.SetModified(0);
    return station;
}

// Records every hint the document sends.
class CHintRecorder : public CIDocView
{
public:
    struct Hint
    {
        unsigned hint;
        CObject* object;
    };
    void OnUpdate(CIDocView*, unsigned hint, CObject* object) override { hints.push_back({hint, object}); }
    std::vector<Hint> hints;
};

// A tab view holding the pages under test (owned).
class CSitePageTestView : public CViewTab
{
public:
    explicit CSitePageTestView(const std::vector<CTabDialog*>& pages)
    {
        for (CTabDialog* page : pages)
            AddPage(page);
    }
};

class SitePageTest : public app_test::ShellAppTest
{
protected:
    void SetUp() override
    {
        PrepareSettings();
        ASSERT_TRUE(Start());
        Frame().NewProject();
        m_doc = Frame().GetProject();
        ASSERT_NE(m_doc, nullptr);
        m_station = AddStation(MakeFixtureStation());
        m_doc->AddView(&m_hints);
    }
    void TearDown() override
    {
        m_view.reset();
        if (m_doc)
            m_doc->RemoveView(&m_hints);
    }

    CStation* AddStation(std::unique_ptr<CStation> station)
    {
        CStation* added = station.get();
        m_doc->AddStation(station, false);
        return added;
    }

    // Makes the tab view with the page (owned by the view) and shows the
    // station on it.
    template <class Page>
    Page& ShowPage(CStation* station)
    {
        auto* page = new Page;
        m_view = std::make_unique<CSitePageTestView>(std::vector<CTabDialog*>{page});
        m_view->resize(1000, 640);
        m_view->show();
        m_view->CreateView();
        if (station)
            ShowStation(station);
        m_hints.hints.clear();
        return *page;
    }

    // The details view's announcement of a station.
    void ShowStation(CStation* station) { m_doc->UpdateAllViewsEx(nullptr, 0x7F, station); }

    CDocTarnelQOV* m_doc = nullptr;
    CStation* m_station = nullptr;
    CHintRecorder m_hints;
    std::unique_ptr<CSitePageTestView> m_view;
};

}  // namespace site_page_test
