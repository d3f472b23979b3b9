#pragma once

// The member and rejected-station grid of the pooled-analysis "AM Data"
// pages: one row per member (label, similarity distance, years of data,
// observed QMED, observed and de-urbanised L-CV and L-skewness) coloured by
// record length and suitability, a legend row, an empty row and, when the
// group has any, the rejected stations under a caption row. It also adds a
// site chosen in the site picker and removes the member of a row, asking
// the user where the group's site of interest is concerned.
//
// The sheet fills a grid model and owns nothing; its pages show the model.

#include <array>
#include <cstdint>
#include <memory>

class CDocTarnelQOV;
class CGridSheetModel;
class CIGroupTree;
class CPoolingGroup;
class CStation;

class CPoolingGroupSheet
{
public:
    static constexpr int kColumnCount = 8;

    // Column headers of the "AM Data" page and of the non-flood-years page.
    static constexpr std::array<const char*, kColumnCount> kAmDataHeaders = {
        "Station",       "Distance (SDM)",   "Years of data",   "QMED AM",
        "L-CV Observed", "L-CV Deurbanised", "L-SKEW Observed", "L-SKEW Deurbanised"};
    static constexpr std::array<const char*, kColumnCount> kNonFloodYearsHeaders = {
        "Station",           "Distance (SDM)",       "Years of data",       "QMED AM",
        "L-CV Observed NFY", "L-CV Deurbanised NFY", "L-SKEW Observed NFY", "L-SKEW Deurbanised NFY"};

    // tree may be null: membership changes then reach no tree.
    CPoolingGroupSheet(CDocTarnelQOV* document, CPoolingGroup* group, CGridSheetModel* grid,
                       bool reserveSummaryRow, bool updateTree, CIGroupTree* tree);
    virtual ~CPoolingGroupSheet() = default;
    CPoolingGroupSheet(const CPoolingGroupSheet&) = delete;
    CPoolingGroupSheet& operator=(const CPoolingGroupSheet&) = delete;

    // Sets the row count and clears, locks and formats every cell.
    void PrepareGrid();
    // Fills every row; nonFloodYears counts the members' years and L-moments
    // over the flood years only.
    void FillGrids(bool nonFloodYears);
    // PrepareGrid, then the caption and rejected-station rows.
    void FillRejectedGrid();

    // Runs the site picker until a station can be added or the picker is
    // cancelled (false); adds it and refills. True also when the user
    // declined to add the site of interest. The page may replace this sheet
    // while the picker or a box is open: the station is added all the same,
    // and only the new sheet fills the grid.
    bool AddSite();
    // Removes the member shown in the grid row after confirmation, then
    // rebuilds the rejected list and refills. Always true.
    bool RemoveRow(int row);
    // The questions before adding or removing the group's site of interest;
    // any other station is accepted.
    bool ConfirmAdd(CStation* station);
    bool ConfirmRemove(CStation* station);
    // Removes a member, warning first when the group falls below its target
    // station-years, and tells the tree.
    void RemoveStation(CStation* station);

    // Members + rejected stations + 3, plus 1 with the summary row reserved.
    int GetRowCount() const;
    // Selects a block so that the following format calls apply to it.
    void SelectBlock(int firstRow, int lastRow, int firstColumn, int lastColumn);
    void EndBlock();

    // The members' years of data summed by the last fill.
    int GetTotalYears() const { return m_totalYears; }

private:
    enum class AddOutcome
    {
        Cancelled,
        Declined,
        Added,
    };
    // AddSite's choice and membership change; the grid is not touched.
    AddOutcome PickAndAdd();

    struct ColourIndices;
    // One station's row; rejected rows take neither emphasis nor colours
    // and are always counted over all years.
    void FillStationRow(CStation& station, int row, double distance, bool nonFloodYears, bool rejected,
                        const ColourIndices& colours);
    void FillRejectedRows(const ColourIndices& colours);
    void FillLegendRow(int row);
    bool IsSiteOfInterest(const CStation& station) const;

    bool m_reserveSummaryRow;
    bool m_updateTree;
    CDocTarnelQOV* m_document;
    CPoolingGroup* m_group;
    CGridSheetModel* m_grid;
    CIGroupTree* m_tree;
    int m_totalYears = 0;
    // Gone with the sheet: what outlives it knows it has gone.
    std::shared_ptr<const bool> m_alive = std::make_shared<const bool>(true);
};
