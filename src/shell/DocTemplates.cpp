/*
 * Builds the table of frame and view class pairs once, on first use, from the constant rows below,
 * numbering them from 1 in table order, and lets later code find a row by its exact pair and
 * attach a factory to it. The table lives in a function-local static vector that no code here
 * resizes, so the pointers FindDocTemplateRow hands out stay valid for the program's run.
 */
#include "shell/DocTemplates.h"

#include <utility>

namespace
{

struct Row
{
    std::string_view frameClass;
    std::string_view viewClass;
    bool used;
};

// A row's number is its position here, counted from 1. Frame classes repeat and
// CViewStationDetails appears with two frames, so only the pair of names identifies a row.
constexpr Row kRows[] = {
    {"CChildFrame", "CTarnelQOVView", false},
    {"CFrmTarnelBase", "CViewErrorLog", false},
    {"CFrmTarnelBase", "CViewTabDetails", false},
    {"CFrmTarnelBase", "CViewStationDetails", false},
    {"CFrmStationDetails", "CViewStationDetails", true},
    {"CFrmSiteSummary", "CViewTabSiteSummary", true},
    {"CFrmTarnelBase", "CViewTabSiteGraphs", true},
    {"CFrmTarnelBase", "CViewTabSiteGraphsHistoric", true},
    {"CFrmTarnelBase", "CViewTabGroupGraphs", true},
    {"CFrmTarnelBase", "CViewTabGroupRFGraphs", true},
    {"CFrmNonResizing", "CFVGroupGoodness", true},
    {"CFrmNonResizing", "CFVGroupHeterogeneity", true},
    {"CFrmTarnelBase", "CFVStatSingleFitting", true},
    {"CFrmTarnelBase", "CFVStatFittings", true},
    {"CFrmNonResizing", "CFVGroupFittings", true},
    {"CFrmNonResizing", "CFVGroupFFCFittings", true},
    {"CFrmTarnelBase", "CFVChartSiteFrequency", true},
    {"CFrmTarnelBase", "CFVChartSiteFrequencyHistoric", true},
    {"CFrmTarnelBase", "CFVChartGroupFFC", true},
    {"CFrmTarnelBase", "CFVChartGroupGrowth", true},
    {"CFrmNonResizing", "CDlgPrintAllPages", false},
    {"CFrmTarnelBase", "CMapBrowser", false},
    {"CFrmTarnelBase", "CViewTabGroupDetails", false},
    {"CFrmTarnelBase", "CViewGroupDashboard", true},
    {"CFrmStationHistoricData", "CViewStationHistoricData", true},
    {"CFrmStationManager", "CViewStationManager", true},
    {"CFrmTarnelBase", "CViewNewStation", true},
};

}  // namespace

std::vector<CDocTemplate>& GetDocTemplates()
{
    // The lambda runs once, on the first call, and every later call returns the same vector.
    static std::vector<CDocTemplate> templates = [] {
        std::vector<CDocTemplate> rows;
        int number = 0;
        for (const Row& row : kRows)
            rows.push_back({++number, row.frameClass, row.viewClass, row.used, {}});
        return rows;
    }();
    return templates;
}

CDocTemplate* FindDocTemplateRow(std::string_view viewClass, std::string_view frameClass)
{
    for (CDocTemplate& row : GetDocTemplates())
    {
        // Both names must match exactly; the first matching row in table order is returned.
        if (row.viewClass == viewClass && row.frameClass == frameClass)
            return &row;
    }
    return nullptr;
}

bool RegisterDocTemplateFactory(std::string_view viewClass, std::string_view frameClass, DocFrameFactory factory)
{
    CDocTemplate* row = FindDocTemplateRow(viewClass, frameClass);
    // An unknown pair attaches nothing and reports false.
    if (!row)
        return false;
    // Replaces any factory registered earlier for the same row.
    row->factory = std::move(factory);
    return true;
}
