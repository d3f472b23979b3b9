#pragma once

// The update hints: the bit mask that CDocTarnelQOV::UpdateAllViewsEx hands
// to the project tree and to every view, saying what changed. Each bit has
// one meaning and one name here; a sender ORs the bits of what it changed,
// a view refreshes only for the bits it tests. No bit is written as a
// number anywhere else.

namespace ViewHint
{

// --- Bits
inline constexpr unsigned kStationDetails = 0x1;          // a station's details and data
inline constexpr unsigned kStationSummary = 0x2;          // the station's summaries
inline constexpr unsigned kSiteFittings = 0x4;            // the single-site fittings list (its view opened)
inline constexpr unsigned kSingleFitting = 0x8;           // one single-site fitting (its view opened)
inline constexpr unsigned kAmChart = 0x10;                // the AM time-series chart
inline constexpr unsigned kPotChart = 0x20;               // the POT time-series chart
inline constexpr unsigned kSiteFrequencyChart = 0x40;     // the station's frequency chart
inline constexpr unsigned kGroupIdentity = 0x80;          // a pooling group's name
inline constexpr unsigned kStationPool = 0x100;           // the station pool (in neither mask below)
inline constexpr unsigned kHeterogeneity = 0x200;         // a group's heterogeneity measure
inline constexpr unsigned kGoodness = 0x400;              // a group's goodness of fit
inline constexpr unsigned kPooledFittings = 0x800;        // the pooled fittings grids
inline constexpr unsigned kGroupLmoments = 0x1000;        // a group's L-moment charts
inline constexpr unsigned kGroupCurves = 0x2000;          // the growth curve and flood-frequency-curve charts
inline constexpr unsigned kGroupSeasonality = 0x4000;     // a group's flood seasonality chart
// Two bits without a meaning of their own: members of the group mask.
inline constexpr unsigned kGroupSpare1 = 0x8000;
inline constexpr unsigned kGroupSpare2 = 0x10000;
inline constexpr unsigned kStationMap = 0x20000;          // the station map of a group
inline constexpr unsigned kGroupDescriptors = 0x40000;    // a group's catchment-descriptor charts
inline constexpr unsigned kSiteGrowthCurves = 0x80000;    // a group's site growth curves chart
inline constexpr unsigned kViewClosing = 0x100000;        // a registered view is closing
inline constexpr unsigned kStationSaved = 0x200000;       // a station's edits were saved (number, name, location)
inline constexpr unsigned kAmData = 0x400000;             // the station's annual maxima
inline constexpr unsigned kPotData = 0x800000;            // the station's peaks over threshold
inline constexpr unsigned kCatchmentData = 0x1000000;     // the station's catchment descriptors
inline constexpr unsigned kChartSettings = 0x2000000;     // chart settings (every chart-opening command)
inline constexpr unsigned kSiteFittingSelection = 0x4000000;   // the single-site distributions chosen
inline constexpr unsigned kPooledFittingSelection = 0x8000000; // the pooled distributions chosen
inline constexpr unsigned kSiteStandardisation = 0x10000000;   // the single-site standardisation
inline constexpr unsigned kPooledStandardisation = 0x20000000; // the pooled standardisation
inline constexpr unsigned kGroupCreated = 0x40000000;     // a pooling group was made
// Sent alone, with a pooling group (or none: every window): the windows that
// show it close. It changes neither the current objects nor the tree.
inline constexpr unsigned kCloseFrame = 0x80000000;

// --- Masks
inline constexpr unsigned kStationCharts = kAmChart | kPotChart | kSiteFrequencyChart;
// Everything about a station.
inline constexpr unsigned kStationBits =
    kStationDetails | kStationSummary | kSiteFittings | kSingleFitting | kStationCharts;
// Both record kinds (each edit of a record page).
inline constexpr unsigned kRecordData = kAmData | kPotData;
// Both regional measures.
inline constexpr unsigned kRegionalTests = kHeterogeneity | kGoodness;
// Everything about a pooling group.
inline constexpr unsigned kGroupBits = kGroupIdentity | kRegionalTests | kPooledFittings | kGroupLmoments |
                                       kGroupCurves | kGroupSeasonality | kGroupSpare1 | kGroupSpare2 | kStationMap |
                                       kGroupDescriptors | kSiteGrowthCurves;

static_assert(kStationBits == 0x7F && kGroupBits == 0xFFE80, "the station and group masks");
static_assert((kStationBits & kGroupBits) == 0 && (kStationPool & (kStationBits | kGroupBits)) == 0,
              "the masks do not overlap");

}  // namespace ViewHint
