#pragma once

// Connects the design-flood reports to the program: the dashboard's
// "Report" button to the project's report command
// (CDocTarnelQOV::ExportDesignFloodReport with the group and the dashboard's
// map), and the main window's report chart writer (the images of the PDF
// report and of the package mode's save) to CReportChartWriter. Called once
// the main window exists, before it opens a project; without it the button
// does nothing and no chart image is written. A null frame (tests without a
// main window) connects the button alone.

class CFrmTarnelQOV;

void InstallDesignFloodReports(CFrmTarnelQOV* frame);
