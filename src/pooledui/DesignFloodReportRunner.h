#pragma once

// The one road from the dashboard's "Report" button to the design-flood
// report of a pooling group. The program installs the project's report
// command; tests install a recorder. Without a runner the button does
// nothing.

#include <functional>

class CDocTarnelQOV;
class CPoolingGroup;
class CWndUKCoastline;

// (open project, the group to report, the dashboard's map already holding
// the group's stations). None of them belongs to the runner.
using CDesignFloodReportRunner =
    std::function<void(CDocTarnelQOV& document, CPoolingGroup& group, CWndUKCoastline& map)>;

// Installs a runner (an empty one: none) and returns the one it replaces.
CDesignFloodReportRunner SetDesignFloodReportRunner(CDesignFloodReportRunner runner);

// Runs the installed runner; nothing when there is none.
void RunDesignFloodReport(CDocTarnelQOV& document, CPoolingGroup& group, CWndUKCoastline& map);
