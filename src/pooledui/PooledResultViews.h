#pragma once

// Attaches the template factories of the pooled result views (the
// heterogeneity, goodness-of-fit and pooled fittings views, each in a
// non-resizing frame), so that the main window's commands open them.
void RegisterPooledResultViews();
