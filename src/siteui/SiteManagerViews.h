#pragma once

// How the station manager, the new-site form and the site picker reach the
// program: their template factories, the opening of the station details
// view and of the new-site form through the template table, and the modal
// run of the site picker for a pooling group.

class CDocTarnelQOV;
class CPoolingGroup;
class CStation;

// Attaches the factories of (CViewStationManager, CFrmStationManager) and
// (CViewNewStation, CFrmTarnelBase) to the program's template table.
void RegisterSiteManagerTemplates();

// Activates the station details window (CViewStationDetails in
// CFrmStationDetails): the open one, else a new one from its template row.
// False when there is none and none can be made.
bool ActivateStationDetailsView(CDocTarnelQOV& document);

// Opens a new "New site" window from its template row; false when the row
// has no factory.
bool ShowNewSiteWindow(CDocTarnelQOV& document);

// Runs the "Add Station" dialog for the group through the modal hook.
// accepted tells whether the user pressed OK; the station is the one chosen
// (null when none), owned by the project.
CStation* RunGetSiteDialog(CPoolingGroup& group, bool& accepted);
