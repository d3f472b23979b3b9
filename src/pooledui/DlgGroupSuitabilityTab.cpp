/*
 * Fills the Suitability page's grid with one row per station of the pooling group, showing
 * suitability for QMED and pooling, record years, non-flood years, trend, discordancy and the
 * group's comment, with comment and trends buttons. FillGrid computes the group's discordancy once
 * per fill, then has FillStationRows call FillRow for each station, and FillRow reads those stored
 * values by the station's index. The button helpers are made lazily by FillGrid and dropped by
 * DropColumnObjects whenever a station is added or removed, so the next fill makes them again.
 * Clicks on button cells reach them through OnButtonColumns.
 */
#include "pooledui/DlgGroupSuitabilityTab.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include <fmt/printf.h>

#include "controls/SpreadButtons.h"
#include "pooledui/DlgGroupSuitabilityComments.h"
#include "controls/gridmodel/GridColour.h"
#include "controls/gridmodel/GridSheetModel.h"
#include "pooling/PoolingGroup.h"
#include "project/DocTarnelQOV.h"
#include "project/FrameState.h"
#include "series/AnnualMaxima.h"
#include "series/NonStationarity.h"
#include "stations/Station.h"
#include "stations/Suitability.h"

// Resources of a static library are registered by name from outside any
// namespace.
static void InitPooledUiResources()
{
    Q_INIT_RESOURCE(pooledui);
}

namespace
{
constexpr std::array<const char*, 12> kSuitabilityHeaders = {
    "Station", "Suitable for QMED", "Suitable for Pooling", "Years", "Non-flood years", "Percentage Non-flood years",
    "Mann Kendall (MKZ)", "MKZ Significance (%)", "Discordancy", "Comments", " ", " "};
// Column widths, one for each header above, in the same order.
constexpr std::array<double, 12> kSuitabilityWidths = {40, 17, 19, 6, 15, 25, 18, 20, 11, 36, 3, 12};
constexpr int kSuitabilityShortRecordYears = 8;
constexpr int kFewestForDiscordancy = 5;
// Critical discordancy values, indexed from a group of kFewestForDiscordancy stations upward.
constexpr std::array<double, 11> kCriticalDiscordancy = {1.333, 1.648, 1.917, 2.140, 2.329, 2.491,
                                                         2.632, 2.757, 2.869, 2.971, 3.000};
constexpr const char* kTrendsCaption = "NRFA trends";

// "No" cells get the given background colour; "Yes" cells keep the grid's own.
void SetColouredText(CGridSheetModel& sheet, int column, int row, bool yes, int colourIndex)
{
    sheet.SetText(column, row, yes ? "Yes" : "No");
    if (!yes)
        sheet.SetBackColour(CGridRange::Cell(column, row), GridColour(colourIndex));
}
}  // namespace

// Clamps the index into the table: 3 stations -> index 0 -> 1.333, 8 -> 3 -> 2.140, 20 -> 15
// clamped to 10 -> 3.000.
double CriticalDiscordancy(int count)
{
    const int index = std::clamp(count - kFewestForDiscordancy, 0, static_cast<int>(kCriticalDiscordancy.size()) - 1);
    return kCriticalDiscordancy[static_cast<std::size_t>(index)];
}

CDlgGroupSuitabilityTab::CDlgGroupSuitabilityTab(CGroupMembersTabCtrl* tabs, CPoolingGroup* group,
                                                 CDocTarnelQOV* document)
    : CGroupMemberTab(kTemplate, "Suitability", tabs, group, document)
{
    InitPooledUiResources();
    SetColumns(kSuitabilityHeaders, kSuitabilityWidths);
}

CDlgGroupSuitabilityTab::~CDlgGroupSuitabilityTab() = default;

void CDlgGroupSuitabilityTab::DropColumnObjects()
{
    // Dropped so that FillGrid makes new helpers for the changed rows.
    m_commentButtons.reset();
    m_trendsButtons.reset();
}

void CDlgGroupSuitabilityTab::RemoveStation(int)
{
    DropColumnObjects();
    FillGrid();
}

void CDlgGroupSuitabilityTab::AddStation()
{
    DropColumnObjects();
    FillGrid();
}

void CDlgGroupSuitabilityTab::SetGroup(CPoolingGroup* group)
{
    // The button helpers are kept; the comment action reads m_group when clicked, so it follows
    // the new group.
    m_group = group;
    FillGrid();
}

void CDlgGroupSuitabilityTab::SetupGrid()
{
    ClearCentredGrid();
}

void CDlgGroupSuitabilityTab::FillGrid()
{
    if (m_group == nullptr)
        return;
    CGridSheetModel& sheet = GetSheet();
    // Redraw is held off while every row is rewritten, and turned back on at the end.
    sheet.SetRedraw(false);
    m_discordancyCount = 0;
    // CalcDiscordancy sets the count through its argument; FillRow uses both the values and the
    // count.
    m_discordancy = m_group->CalcDiscordancy(m_discordancyCount);
    FillStationRows(9, &CDlgGroupSuitabilityTab::FillRow);
    if (!m_commentButtons)
    {
        m_commentButtons = std::make_unique<CSpreadGroupButtons>();
        m_commentButtons->SetColumn(kCommentButtonColumn);
        // The group is checked at click time, as it may have been cleared since the button was
        // made.
        m_commentButtons->SetAction([this](CStation& station) {
            if (m_group)
                EditGroupStationComment(*m_group, station);
        });
        m_trendsButtons = std::make_unique<CSpreadTrendsButtons>();
        m_trendsButtons->SetColumn(kTrendsButtonColumn);
    }
    HighlightRow(SelectedRow());
    sheet.SetRedraw(true);
}

void CDlgGroupSuitabilityTab::FillRow(CGroupMemberTab& base, CStation& station, int index, int row, bool rejected)
{
    // Called as a plain function for each row, so the page is recovered from the base reference.
    auto& page = static_cast<CDlgGroupSuitabilityTab&>(base);
    CGridSheetModel& sheet = page.GetSheet();
    const CDocTarnelQOV* document = page.m_document;
    const CFrameState* frame = GetFrameState();
    // Without frame state, every warning colour falls back to the fixed colour.
    const int notQmed = frame != nullptr ? frame->GetColourNotQmed() : CFrameState::kFixedColour;
    const int notPooling = frame != nullptr ? frame->GetColourNotPooling() : CFrameState::kFixedColour;
    const int shortRecord = frame != nullptr ? frame->GetColourShortRecord() : CFrameState::kFixedColour;
    const int discordant = frame != nullptr ? frame->GetColourDiscordant() : CFrameState::kFixedColour;

    sheet.SetText(1, row, document != nullptr ? std::string(document->FormatStationLabel(&station)) : std::string());
    const CSuitability* suitability = std::as_const(station).GetSuitability();
    SetColouredText(sheet, 2, row, suitability != nullptr && suitability->IsSuitableForQmed(), notQmed);
    SetColouredText(sheet, 3, row, suitability != nullptr && suitability->IsSuitableForPooling(), notPooling);

    const int useRejected = document != nullptr && document->GetUseRejectedPeriods() != 0 ? 1 : 0;
    const CAnnualMaxima& maxima = *std::as_const(station).GetAnnualMaxima();
    const int years = maxima.GetValueCount(CBaseRecord::kCountUsed, useRejected, 0);
    sheet.SetText(4, row, fmt::sprintf("%i", years));
    // Records shorter than kSuitabilityShortRecordYears years, for example 7, are coloured.
    if (years < kSuitabilityShortRecordYears)
        sheet.SetBackColour(CGridRange::Cell(4, row), GridColour(shortRecord));
    const int nonFloodYears = maxima.GetValueCount(CBaseRecord::kCountNonFloodYears, useRejected, 1);
    sheet.SetText(5, row, fmt::sprintf("%i", nonFloodYears));
    // A station without counted years has no percentage.
    if (years > 0)
        sheet.SetText(6, row, fmt::sprintf("%0.2f", 100.0 * nonFloodYears / years));

    const CNonStationarity* trend = std::as_const(station).GetTrend();
    sheet.SetCellType(CGridRange::Cell(8, row), CGridCellType::StaticText());
    // A trend without a type leaves the MKZ and significance cells empty.
    if (trend != nullptr && !trend->GetType().empty())
    {
        sheet.SetText(7, row, fmt::sprintf("%.2f", trend->GetValue()));
        const unsigned significance = static_cast<unsigned>(trend->GetSignificance());
        // A significance of 0 is shown as "None", not "0".
        sheet.SetText(8, row, significance == 0 ? std::string("None") : fmt::sprintf("%u", significance));
    }

    constexpr double kLargest = std::numeric_limits<double>::max();
    // Three decimals with no bounds, so any discordancy value fits the cell.
    sheet.SetCellType(CGridRange::Cell(9, row), CGridCellType::Real(3, -kLargest, kLargest));
    // Discordancy is shown only for stations not rejected, when at least five stations were
    // counted, the index has a value, and that value is finite.
    if (!rejected && page.m_discordancyCount >= kFewestForDiscordancy &&
        index < static_cast<int>(page.m_discordancy.size()) && std::isfinite(page.m_discordancy[index]))
    {
        const double d = page.m_discordancy[static_cast<std::size_t>(index)];
        sheet.SetValue(9, row, d);
        // With 10 stations counted the critical value is 2.491, so d = 2.6 or -2.6 is coloured.
        if (std::fabs(d) >= CriticalDiscordancy(page.m_discordancyCount))
            sheet.SetBackColour(CGridRange::Cell(9, row), GridColour(discordant));
    }

    if (const CPoolingGroup* group = page.GetGroup())
        sheet.SetText(10, row, group->GetComment(station.GetNumber()));
    sheet.SetAlignment(CGridRange::Cell(10, row), EGridAlign::Left);
    sheet.SetCellType(CGridRange::Cell(kCommentButtonColumn, row), CGridCellType::ButtonWithPicture(kCommentPicture));
    // Only dataset stations get a trends button; other rows keep the cell as it was.
    if (document != nullptr && document->IsDatasetStation(station.GetNumber()))
        sheet.SetCellType(CGridRange::Cell(kTrendsButtonColumn, row),
                          CGridCellType::ButtonWithCaption(kTrendsCaption));
}

void CDlgGroupSuitabilityTab::OnButtonColumns(int column, int row)
{
    // Both helpers are given every click with the current group, whatever its column.
    if (m_commentButtons)
        m_commentButtons->OnClick(column, row, m_group);
    if (m_trendsButtons)
        m_trendsButtons->OnGroupClick(column, row, m_group);
}
