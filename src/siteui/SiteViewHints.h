#pragma once

// The update-hint bits the single-site result views test, beside the
// document's own named ones.

namespace SiteViewHint
{

inline constexpr unsigned kFittingsViewOpened = 0x4;      // the main window opened the station fittings view
inline constexpr unsigned kSingleFittingViewOpened = 0x8; // ... the single fitting view
inline constexpr unsigned kSiteFrequencyChart = 0x40;     // the station's frequency chart
inline constexpr unsigned kViewClosing = 0x100000;        // a registered view closed
inline constexpr unsigned kStationIdentity = 0x200000;    // number, name or location changed
inline constexpr unsigned kStationData = 0x400000;        // the station's series changed

}  // namespace SiteViewHint
