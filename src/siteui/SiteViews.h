#pragma once

// Attaches the frame factories of this area's result views (the station
// fittings view, the single fitting view and the two single-site frequency
// chart views) to their rows of the document template table, so that the
// main window's view activation opens them. The program calls it once at
// start.

void RegisterSiteViews();
