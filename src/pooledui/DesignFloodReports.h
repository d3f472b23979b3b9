#pragma once

// Connects the dashboard's "Report" button to the project's report command
// (CDocTarnelQOV::ExportDesignFloodReport with the group and the dashboard's
// map). Called once the main window exists; without it the button does
// nothing. The frame (none in tests without a main window) is where the
// report chart writer goes.

class CFrmTarnelQOV;

void InstallDesignFloodReports(CFrmTarnelQOV* frame);
