#pragma once

// The donor grid of the derive-FFC wizard's QMED step: which candidates of
// the group's donor group it lists, the sixteen texts of each row (the site
// of interest on row 1, then one row per listed candidate, each with the
// site's single-donor QMED by that candidate) and which donor a grid row
// chooses. The window only shows what these give.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "project/QmedEstimationFigures.h"

class CDocTarnelQOV;
class CDonorGroup;
class CStation;

inline constexpr int kEstimateQmedColumns = 16;
// Column of the archive's station buttons.
inline constexpr int kEstimateQmedLinkColumn = 16;
// Columns left empty on the site's row: the single-donor QMED, the distance,
// the years of data and the two QMEDs.
inline constexpr std::array<int, 5> kEstimateQmedSiteBlankColumns = {2, 5, 11, 12, 13};

struct CEstimateQmedRow
{
    // Column 1 first.
    std::array<std::string, kEstimateQmedColumns> cells;
    // The peak-flow dataset lists the station: its link column gets a button.
    bool datasetStation = false;
};

// What a click on a grid row does to the chosen donor.
struct CEstimateQmedDonorChoice
{
    enum Kind
    {
        kNone,     // the site's row, the headers or below the list: no donor
        kKeep,     // a listed candidate that is the site itself: as before
        kChoose,   // the candidate of the row becomes the donor
    };
    Kind kind = kNone;
    CStation* donor = nullptr;
};

class CEstimateQmedGridRows
{
public:
    // Figures with the project's rejected-periods option and method year.
    CEstimateQmedGridRows(const CDocTarnelQOV* document, CStation* site);

    // The candidates of the donor group in its order; with suitableOnly those
    // not suitable for QMED are left out. None without a donor group.
    static std::vector<CStation*> ListCandidates(const CDonorGroup* donors, bool suitableOnly);
    // Row r (from 1) of a grid listing these candidates: rows below 2 and past
    // the list choose no donor; a candidate with the site's number keeps the
    // previous choice.
    static CEstimateQmedDonorChoice ChooseDonorRow(int row, const std::vector<CStation*>& listed,
                                                   const CStation* site);
    // The row of candidate index (0-based) in the grid: index + 2.
    static int RowOfCandidate(int index) { return index + 2; }

    bool IsSite(const CStation& station) const;
    // The sixteen texts of a station's row; the site (by number) gets the
    // site row with its blank columns.
    CEstimateQmedRow Row(CStation& station) const;

private:
    const CDocTarnelQOV* m_document;
    CQmedSiteFigures m_site;
};
