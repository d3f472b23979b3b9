#pragma once

// Attaches the factories of the station details window (CFrmStationDetails
// with CViewStationDetails above CViewTabDetails) and of the site summary
// window (CFrmSiteSummary with CViewTabSiteSummary) to their rows of the
// document template table. The program calls it once at start.

void RegisterSiteFrames();
