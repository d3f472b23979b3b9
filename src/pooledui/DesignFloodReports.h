#pragma once

// Connects the design-flood reports to the program: the dashboard's
// "Report" button to the project's report command
// (CDocTarnelQOV::ExportDesignFloodReport with the group and the dashboard's
// map), and the main window's chart writers: the PDF report's images
// (CReportChartWriter, drawn for print) and the package mode's save
// (CPackageChartWriter: PNG files drawn and written in parallel behind a
// notice of the save's progress). Called once the main window exists,
// before it opens a project; without it the button does nothing and no
// chart image is written. A null frame (tests without a
// main window) connects the button alone.

class CFrmTarnelQOV;

void InstallDesignFloodReports(CFrmTarnelQOV* frame);
