/*
 * Fills a grid with the members and rejected stations of a pooling group, and adds or removes
 * members through it. PrepareGrid sizes the grid and resets texts, colours, locking and cell
 * types. FillGrids then writes one row per member from row 1, followed by a legend row, a blank
 * row and the rejected block with its caption. Adding runs the site picker and the confirmation
 * boxes, then updates the group, the optional tree and the rejected list, undoing them if anything
 * throws. Removing confirms, updates the group and tree, and refills the grid.
 */
#include "pooledui/PoolingGroupSheet.h"

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/printf.h>

#include "controls/gridmodel/GridColour.h"
#include "controls/gridmodel/GridSheetModel.h"
#include "pooledui/GroupTree.h"
#include "pooledui/SitePickerRunner.h"
#include "pooling/PoolingGroup.h"
#include "pooling/QMEDCalc.h"
#include "pooling/UrbanAdjustmentStrategy.h"
#include "project/DocTarnelQOV.h"
#include "project/FrameState.h"
#include "series/AnnualMaxima.h"
#include "stations/CatchmentDescriptors.h"
#include "stations/IMessageService.h"
#include "stations/Station.h"
#include "stations/Suitability.h"

namespace
{

// These are grid column indices counted from 1, used both by the fill and by the cell-type ranges.
constexpr int kColumnLabel = 1;
constexpr int kColumnDistance = 2;
constexpr int kColumnYears = 3;
constexpr int kColumnQmed = 4;
constexpr int kColumnLcv = 5;
constexpr int kColumnLcvDeurbanised = 6;
constexpr int kColumnLSkew = 7;
constexpr int kColumnLSkewDeurbanised = 8;

// Fewer years of data than this and the years cell is coloured.
constexpr int kShortRecordYears = 8;

constexpr const char* kErrorInStation = "Error in station!";
constexpr const char* kRejectedCaption = "Rejected Stations";

// Asks through the project's message service; without one the default
// answer stands and nothing is shown.
CIMessageService::Answer Ask(const CDocTarnelQOV* document, std::string_view text, CIMessageService::Icon icon,
                             CIMessageService::Buttons buttons, CIMessageService::Answer defaultAnswer)
{
    // Without a document or a service, the default answer comes back unseen. ConfirmAdd and
    // ConfirmRemove pass No, so they decline in that case.
    CIMessageService* messages = document != nullptr ? document->GetMessageService() : nullptr;
    if (messages == nullptr)
        return defaultAnswer;
    return messages->ShowMessage(text, CIMessageService::kCaption, icon, buttons, defaultAnswer);
}

void Tell(const CDocTarnelQOV* document, std::string_view text, CIMessageService::Icon icon)
{
    // The answer of a one-button message is discarded.
    Ask(document, text, icon, CIMessageService::Buttons::Ok, CIMessageService::Answer::Ok);
}

}  // namespace

// The main frame's colour indices, read once per fill.
struct CPoolingGroupSheet::ColourIndices
{
    // These defaults stand when there is no frame state: the fixed colour for the three markings
    // and the default missing colour.
    int shortRecord = CFrameState::kFixedColour;
    int notPooling = CFrameState::kFixedColour;
    int notQmed = CFrameState::kFixedColour;
    int missing = CFrameState::kDefaultColourMissing;

    ColourIndices()
    {
        if (const CFrameState* frame = GetFrameState())
        {
            shortRecord = frame->GetColourShortRecord();
            notPooling = frame->GetColourNotPooling();
            notQmed = frame->GetColourNotQmed();
            missing = frame->GetColourMissing();
        }
    }
};

CPoolingGroupSheet::CPoolingGroupSheet(CDocTarnelQOV* document, CPoolingGroup* group, CGridSheetModel* grid,
                                       bool reserveSummaryRow, bool updateTree, CIGroupTree* tree)
    : m_reserveSummaryRow(reserveSummaryRow),
      m_updateTree(updateTree),
      m_document(document),
      m_group(group),
      m_grid(grid),
      m_tree(tree)
{
}

int CPoolingGroupSheet::GetRowCount() const
{
    // The three extra rows are the legend row, the blank row and the rejected caption, plus one
    // more when a summary row is reserved. For example, 10 members and 2 rejected stations give 15
    // rows, or 16 with the summary row.
    return m_group->GetStationCount() + m_group->GetRejectedStationCount() + 3 + (m_reserveSummaryRow ? 1 : 0);
}

void CPoolingGroupSheet::SelectBlock(int firstRow, int lastRow, int firstColumn, int lastColumn)
{
    // CGridRange takes columns before rows: first column, first row, last column, last row.
    m_grid->SelectBlock(CGridRange{firstColumn, firstRow, lastColumn, lastRow});
}

void CPoolingGroupSheet::EndBlock()
{
    m_grid->EndBlock();
}

void CPoolingGroupSheet::PrepareGrid()
{
    // Redraw stays off for the whole reset and is turned back on at the end.
    m_grid->SetRedraw(false);
    const int rows = GetRowCount();
    m_grid->SetRowCount(rows);

    SelectBlock(-1, -1, -1, -1);
    m_grid->ClearTexts();
    m_grid->SetLocked(true);
    // Rows change their role between fills (a rejected row becomes a member
    // row): every text starts in the default colour again.
    m_grid->SetTextColour(CGridSheetModel::kDefaultTextColour);
    m_grid->SetBold(false);
    EndBlock();
    // The whole background goes back to white, clearing the short-record and suitability colours
    // of the last fill.
    m_grid->SetBackColour(CGridRange::All(), GridColour(kGridColourWhite));

    const int lastColumn = m_grid->GetColumnCount();
    constexpr double kLargest = std::numeric_limits<double>::max();
    m_grid->SetCellType(CGridRange{kColumnLabel, 1, kColumnLabel, rows}, CGridCellType::StaticText());
    // Every column from distance to the last becomes a real over the full double range. The years
    // column is then narrowed to a non-negative integer, so this call must come first.
    m_grid->SetCellType(CGridRange{kColumnDistance, 1, lastColumn, rows}, CGridCellType::Real(3, -kLargest, kLargest));
    m_grid->SetCellType(CGridRange{kColumnYears, 1, kColumnYears, rows},
                        CGridCellType::Integer(0, std::numeric_limits<int>::max()));
    m_grid->SetRedraw(true);
}

bool CPoolingGroupSheet::IsSiteOfInterest(const CStation& station) const
{
    const CStation* site = m_group->GetSiteOfInterest();
    return site != nullptr && site->GetNumber() == station.GetNumber();
}

void CPoolingGroupSheet::FillStationRow(CStation& station, int row, double distance, bool nonFloodYears,
                                        bool rejected, const ColourIndices& colours)
{
    CGridSheetModel& grid = *m_grid;
    // The flag is passed as 1 or 0 to GetValueCount and as a bool to CalcLMoments.
    const bool useRejected = m_document->GetUseRejectedPeriods() != 0;
    // A rejected row is never the site of interest, so it always takes the group adjustment of
    // LCV.
    const bool site = !rejected && IsSiteOfInterest(station);

    grid.SetText(kColumnLabel, row, m_document->FormatStationLabel(&station));
    // Entries without a site give -1 and without descriptors NaN.
    if (std::isfinite(distance) && distance >= 0.0)
        grid.SetValue(kColumnDistance, row, distance);
    else
        grid.ClearValue(kColumnDistance, row);

    CAnnualMaxima& maxima = *station.GetAnnualMaxima();
    const int years = maxima.GetValueCount(CBaseRecord::kCountUsed, useRejected ? 1 : 0, nonFloodYears ? 1 : 0);
    grid.SetText(kColumnYears, row, fmt::sprintf("%i", years));
    // Only member rows add to m_totalYears, which FillGrids resets to 0 before the first member.
    if (!rejected)
        m_totalYears += years;

    const CQMEDCalc calc(&station, m_document->GetMethodYear());
    // QMED is written as text with three decimals rather than as a cell value.
    grid.SetText(kColumnQmed, row, fmt::sprintf("%0.3f", calc.GetObservedQMED()));

    double l1 = 0.0, l2 = 0.0, t3 = 0.0, t4 = 0.0, lcv = 0.0, t5 = 0.0;
    // L-moments are tried only with at least one year, and count only when CalcLMoments returns
    // non-zero. Otherwise all four moment cells are cleared.
    const bool hasMoments =
        years >= 1 && maxima.CalcLMoments(l1, l2, t3, t4, lcv, t5,
                                          m_document->GetStandardisationFactor(&station, nonFloodYears),
                                          useRejected, nonFloodYears) != 0;
    if (hasMoments)
    {
        // A group read without an urbanisation element has no strategy: its
        // values stay unadjusted, as in the pooled L-moments.
        double lcvDeurbanised = lcv;
        double lskewDeurbanised = t3;
        if (const CUrbanAdjustmentStrategy* strategy = m_group->GetUrbanStrategy())
        {
            const CCatchmentDescriptors* descriptors = std::as_const(station).GetDescriptors();
            const double urbext = descriptors != nullptr ? descriptors->GetURBEXT(m_group->GetURBEXTYear()) : 0.0;
            // The site of interest uses the site LCV adjustment, which takes no URBEXT. Other
            // stations pass their URBEXT, or 0 without descriptors. The L-skew adjustment is the
            // same call for both.
            lcvDeurbanised = site ? strategy->DeurbaniseSiteLCV(lcv) : strategy->DeurbaniseLCV(lcv, urbext);
            lskewDeurbanised = strategy->DeurbaniseLSkew(t3, urbext);
        }
        grid.SetValue(kColumnLcv, row, lcv);
        grid.SetValue(kColumnLcvDeurbanised, row, lcvDeurbanised);
        grid.SetValue(kColumnLSkew, row, t3);
        grid.SetValue(kColumnLSkewDeurbanised, row, lskewDeurbanised);
    }
    else
    {
        grid.ClearTexts(CGridRange{kColumnLcv, row, kColumnLSkewDeurbanised, row});
    }

    // Rejected rows get no bold in the moment cells and skip every marking below.
    if (rejected)
    {
        grid.SetBold(CGridRange{kColumnLcv, row, kColumnLSkewDeurbanised, row}, false);
        return;
    }

    // Bold marks the pair picked by the site or group deurbanise option: the plain LCV and L-skew
    // when it is off, the adjusted pair when it is on.
    const bool deurbanised = site ? m_group->GetDeurbaniseSiteLMoments() : m_group->GetDeurbaniseGroupLMoments();
    grid.SetBold(CGridRange::Cell(kColumnLcv, row), !deurbanised);
    grid.SetBold(CGridRange::Cell(kColumnLSkew, row), !deurbanised);
    grid.SetBold(CGridRange::Cell(kColumnLcvDeurbanised, row), deurbanised);
    grid.SetBold(CGridRange::Cell(kColumnLSkewDeurbanised, row), deurbanised);

    // For example, a record of 7 years colours the years cell, while 8 years does not.
    if (years < kShortRecordYears)
        grid.SetBackColour(CGridRange::Cell(kColumnYears, row), GridColour(colours.shortRecord));
    if (const CSuitability* suitability = std::as_const(station).GetSuitability())
    {
        // A station unfit for pooling gets the not-QMED colour index when it is still fit for
        // QMED, and the not-pooling index otherwise. A station without a suitability record is not
        // coloured.
        if (!suitability->IsSuitableForPooling())
        {
            const int index = suitability->IsSuitableForQmed() ? colours.notQmed : colours.notPooling;
            grid.SetBackColour(CGridRange::Cell(kColumnLabel, row), GridColour(index));
        }
    }
}

void CPoolingGroupSheet::FillLegendRow(int row)
{
    // Each marking appears once if any non-null member has it. With neither marking the legend is
    // an empty string, which still overwrites the row.
    bool modified = false;
    bool supplementary = false;
    for (const CStation* member : m_group->GetMembers())
    {
        if (member == nullptr)
            continue;
        modified = modified || member->IsEditedInProject();
        supplementary = supplementary || member->IsSupplementary() != 0;
    }
    std::string legend;
    if (modified)
        legend += fmt::sprintf("%smodified station", "*");
    // The separator is added only when both parts are present.
    if (modified && supplementary)
        legend += ", ";
    if (supplementary)
        legend += fmt::sprintf("%sloaded from supplementary data folder", "+");
    m_grid->SetText(kColumnLabel, row, std::move(legend));
}

void CPoolingGroupSheet::FillRejectedRows(const ColourIndices& colours)
{
    const int rejectedCount = m_group->GetRejectedStationCount();
    // With no rejected stations nothing is written, not even the caption.
    if (rejectedCount == 0)
        return;
    const int lastColumn = m_grid->GetColumnCount();
    const std::uint32_t textColour = GridColour(colours.missing);
    // The caption follows the members, the legend and the blank row. For example, 10 members put
    // it on row 13 and the first rejected station on row 14.
    const int captionRow = m_group->GetStationCount() + 3;
    m_grid->SetText(kColumnLabel, captionRow, kRejectedCaption);
    m_grid->SetTextColour(CGridRange{1, captionRow, lastColumn, captionRow}, textColour);

    // Each rejected station is filled with nonFloodYears false and rejected true. Every rejected
    // row, including ones for null stations, takes the missing colour for its text.
    const std::vector<double> distances = m_group->GetRejectedStationDistances();
    for (int i = 0; i < rejectedCount; ++i)
    {
        const int row = captionRow + 1 + i;
        CStation* station = m_group->GetRejectedStationAt(i);
        if (station == nullptr)
            m_grid->SetText(kColumnLabel, row, kErrorInStation);
        else
            FillStationRow(*station, row, distances[static_cast<std::size_t>(i)], false, true, colours);
        m_grid->SetTextColour(CGridRange{1, row, lastColumn, row}, textColour);
    }
}

void CPoolingGroupSheet::FillRejectedGrid()
{
    // PrepareGrid turns redraw back on, so it is switched off again around the rejected rows. Only
    // the rejected block is filled, and the member rows stay empty.
    PrepareGrid();
    m_grid->SetRedraw(false);
    FillRejectedRows(ColourIndices());
    m_grid->SetRedraw(true);
}

void CPoolingGroupSheet::FillGrids(bool nonFloodYears)
{
    m_grid->SetRedraw(false);
    m_totalYears = 0;
    // The colour indices are read once and shared by the member and rejected rows.
    const ColourIndices colours;
    const std::vector<double> distances = m_group->GetMemberDistances();
    const int memberCount = m_group->GetStationCount();
    for (int i = 0; i < memberCount; ++i)
    {
        // Member i goes on row i + 1, and a null member shows the error text.
        const int row = i + 1;
        CStation* station = m_group->GetMemberAt(i);
        if (station == nullptr)
            m_grid->SetText(kColumnLabel, row, kErrorInStation);
        else
            FillStationRow(*station, row, distances[static_cast<std::size_t>(i)], nonFloodYears, false, colours);
    }
    FillLegendRow(memberCount + 1);
    // This clears the blank row between the legend and the rejected caption.
    m_grid->ClearTexts(CGridRange::Rows(memberCount + 2, memberCount + 2));
    FillRejectedRows(colours);
    m_grid->SetRedraw(true);
}

bool CPoolingGroupSheet::ConfirmAdd(CStation* station)
{
    // A null station, or any station other than the site of interest, is accepted without asking.
    if (station == nullptr || !IsSiteOfInterest(*station))
        return true;
    // An ungauged site of interest is refused with a message.
    if (!m_group->IsSiteGauged())
    {
        Tell(m_document,
             "You cannot add this station, which is a site of interest,\n because you cannot peform gauged "
             "analysis for this site.",
             CIMessageService::Icon::None);
        return false;
    }
    if (Ask(m_document, "Adding this station may change the calculation method.\nDo you still want to add it?",
            CIMessageService::Icon::None, CIMessageService::Buttons::YesNo,
            CIMessageService::Answer::No) != CIMessageService::Answer::Yes)
        return false;
    // Site options are reset to their defaults only after Yes.
    m_group->SetDefaultSiteOptions();
    // The at-site QMED option means a QMED from the site's own data: the
    // group's default choice for the site when its method is another.
    if (m_group->GetUseAtSiteQMED() && !CPoolingGroup::IsObservedQMEDMethod(m_group->GetQMEDMethod()))
        m_group->SetDefaultQMED();
    return true;
}

bool CPoolingGroupSheet::ConfirmRemove(CStation* station)
{
    if (station == nullptr || !IsSiteOfInterest(*station))
        return true;
    if (Ask(m_document,
            "Removing this station will deselect the use of at-site data. Do you still want to remove it?",
            CIMessageService::Icon::None, CIMessageService::Buttons::YesNo,
            CIMessageService::Answer::No) != CIMessageService::Answer::Yes)
        return false;
    // After Yes, the at-site growth curve is turned off before the station leaves the group.
    m_group->SetUseAtSiteGrowthCurve(false);
    return true;
}

bool CPoolingGroupSheet::AddSite()
{
    // The picker and the boxes run event loops, in which the page may fill
    // itself again and so replace this sheet: the station is chosen and
    // added through a sheet of this call's own, which keeps what that needs,
    // and this sheet's grid is filled again only while this sheet lives.
    const std::weak_ptr<const bool> alive = m_alive;
    // PickAndAdd never touches the grid, so the chooser is built with a null one. It shares the
    // document, group and tree, so its changes reach them.
    CPoolingGroupSheet chooser(m_document, m_group, nullptr, m_reserveSummaryRow, m_updateTree, m_tree);
    const AddOutcome outcome = chooser.PickAndAdd();
    // Cancelled returns false. Declined returns true without refilling the grid.
    if (outcome == AddOutcome::Cancelled)
        return false;
    // The weak pointer has expired if this sheet was destroyed during the picker's or the boxes'
    // event loops.
    if (outcome == AddOutcome::Added && !alive.expired())
    {
        PrepareGrid();
        FillGrids(false);
    }
    return true;
}

CPoolingGroupSheet::AddOutcome CPoolingGroupSheet::PickAndAdd()
{
    const int urbextYear = m_group->GetURBEXTYear();
    // A station of the dataset that the project does not hold yet is loaded
    // into the project by the pick: appended to its list.
    const std::size_t projectStations = m_document ? m_document->GetStationList().size() : 0;
    const bool projectModified = m_document && m_document->IsModified();
    CStation* station = nullptr;
    // This loops until a station passes both checks or the picker is cancelled. An accepted pick
    // with no station reopens the picker.
    for (;;)
    {
        const CSitePickerResult picked = RunSitePicker(*m_group);
        if (!picked.accepted)
            return AddOutcome::Cancelled;
        if (picked.station == nullptr)
            continue;
        const CStation& candidate = *picked.station;
        const int number = static_cast<int>(candidate.GetNumber());
        if (!candidate.HasRequiredDescriptors(urbextYear))
        {
            Tell(m_document,
                 fmt::sprintf("Can't add site %d.\nIt doesn't have the required catchment descriptors.\n", number),
                 CIMessageService::Icon::Warning);
            continue;
        }
        const float limit = m_group->GetUrbextLimit();
        const CCatchmentDescriptors* descriptors = candidate.GetDescriptors();
        // With a positive limit, the station needs descriptors and an URBEXT strictly below the
        // limit; for example, with a limit of 0.03, an URBEXT of 0.03 is refused. Without a limit,
        // the station's own IsUrban test decides.
        const bool rural = limit > 0.0f
                               ? descriptors != nullptr && descriptors->GetURBEXT(urbextYear) < limit
                               : !candidate.IsUrban(urbextYear);
        if (!rural)
        {
            Tell(m_document, fmt::sprintf("Can't add site %d.\n It is an urbanised site.\n", number),
                 CIMessageService::Icon::Warning);
            continue;
        }
        station = picked.station;
        break;
    }

    if (!ConfirmAdd(station))
        return AddOutcome::Declined;

    // Whole or not at all: a failure while the station is added (memory
    // running out) takes it out of the group and its tree again, puts the
    // rejected list back, drops the station the pick loaded into the
    // project, and throws on. The copy of the rejected list is made before
    // anything changes; putting it back refills the list's own storage.
    const bool wasMember = m_group->IsMember(station);
    // wasMember keeps a station that was already a member from being removed by the rollback.
    const int groupModified = m_group->IsModified();
    const std::vector<CStation*> rejected = m_group->GetRejectedStations();
    try
    {
        // The tree is updated only when AddStation reports a change and the sheet was built to
        // keep a tree.
        if (m_group->AddStation(station) && m_updateTree && m_tree != nullptr)
        {
            // The new item goes after the member before it, or first.
            const int position = m_group->FindMember(station);
            CStation* before = position > 0 ? m_group->GetMemberAt(position - 1) : nullptr;
            m_tree->AddGroupStation(*m_group, *station, before, before == nullptr);
        }
        // The rejected list before any fill, so that the grid is sized for
        // what it shows.
        m_group->RebuildRejectedStations();
    }
    catch (...)
    {
        // Only a station this call made a member is taken out again.
        if (!wasMember && m_group->IsMember(station))
        {
            if (m_updateTree && m_tree != nullptr)
                m_tree->RemoveGroupStation(*m_group, *station);
            m_group->RemoveStation(station);
        }
        // The rejected list is emptied from the front and refilled from the copy in its earlier
        // order.
        while (m_group->GetRejectedStationCount() > 0)
            m_group->RemoveRejectedStation(m_group->GetRejectedStationAt(0));
        for (CStation* kept : rejected)
            m_group->AddRejectedStation(kept);
        // The group's modified flag returns to its earlier value.
        m_group->SetModified(groupModified);
        // The station is dropped from the project only if the list grew and its last entry is this
        // station, meaning the pick loaded it. The project's modified flag is then restored.
        if (m_document && m_document->GetStationList().size() > projectStations &&
            m_document->GetStationList().back().get() == station)
        {
            m_document->RemoveStation(station);
            m_document->SetModifiedFlag(projectModified);
        }
        throw;
    }
    return AddOutcome::Added;
}

void CPoolingGroupSheet::RemoveStation(CStation* station)
{
    if (station == nullptr)
        return;
    // The warning only informs: removal goes ahead after it.
    if (m_group->IsBelowTargetYears(station, false))
    {
        Tell(m_document,
             fmt::sprintf("Removing this station will cause the pooling group\n to have less years than the "
                          "threshold you set \n previously at %i years. \n\n You may wish to add additional "
                          "stations.",
                          m_group->GetTargetYears()),
             CIMessageService::Icon::None);
    }
    // The tree item is removed only when the group reports that it removed the station and a tree
    // is kept.
    if (m_group->RemoveStation(station) && m_updateTree && m_tree != nullptr)
        m_tree->RemoveGroupStation(*m_group, *station);
}

bool CPoolingGroupSheet::RemoveRow(int row)
{
    // Row r shows member r - 1, matching FillGrids.
    CStation* station = m_group->GetMemberAt(row - 1);
    // A null station or a declined confirmation removes nothing, yet the lists and the grid are
    // still rebuilt, and the result is always true.
    if (ConfirmRemove(station) && station != nullptr)
        RemoveStation(station);
    // The rejected list is rebuilt before PrepareGrid, since GetRowCount depends on its size.
    m_group->RebuildRejectedStations();
    m_group->PruneStationComments();
    PrepareGrid();
    FillGrids(false);
    return true;
}
