#pragma once

// Attaches the frame factories of the historical data view and of the site
// time-series tab views to their rows of the document template table. The
// program calls it once at start.

void RegisterHistoricDataViews();
