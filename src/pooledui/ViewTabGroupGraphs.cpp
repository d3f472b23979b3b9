/*
 * Builds the two tab views of a pooling group's charts and registers their templates. The shared
 * base keeps the shown group current from hints that carry a pooling group. When a tab is
 * selected, it passes that group to the page with the view's hint. The graphs view always has the
 * same five pages. The RF view has one histogram page for each descriptor of the project's method
 * year.
 */
#include "pooledui/ViewTabGroupGraphs.h"

#include "controls/FrmTarnelBase.h"
#include "controls/TabDialog.h"
#include "pooledui/DlgTabPoolChartFS.h"
#include "pooledui/DlgTabPoolChartGroupSites.h"
#include "pooledui/DlgTabPoolChartLmoment2D.h"
#include "pooledui/DlgTabPoolChartLmoment3D.h"
#include "pooledui/DlgTabPoolChartRF.h"
#include "pooledui/DlgTabPoolUKMap.h"
#include "pooling/PoolingGroup.h"
#include "project/DocTarnelQOV.h"
#include "text/ExtString.h"
#include "shell/DocTemplates.h"

void CViewTabGroupPages::OnUpdate(CIDocView* sender, unsigned hint, CObject* object)
{
    // The shown group changes only for a hint that is not ignored and that carries a
    // CPoolingGroup; the base view still gets every hint afterwards.
    if (!IgnoresHint(hint, object) && dynamic_cast<CPoolingGroup*>(object))
        ShowGroupOfHint(object);
    CViewTab::OnUpdate(sender, hint, object);
}

void CViewTabGroupPages::SendShownGroupToCurrentPage(unsigned hint)
{
    CPoolingGroup* group = ShowGroupOfHint(nullptr);
    // While no group is shown, the selected page gets no update.
    if (!group)
        return;
    // The page gets no sender, so it handles the group as if the update came from outside any
    // view.
    if (CTabDialog* page = GetCurrentPage())
        page->OnUpdate(nullptr, hint, group);
}

CViewTabGroupGraphs::CViewTabGroupGraphs(QWidget* parent) : CViewTabGroupPages(parent)
{
    AddPage(new CDlgTabPoolUKMap);
    AddPage(new CDlgTabPoolChartFS);
    AddPage(new CDlgTabPoolChartLmoment2D);
    AddPage(new CDlgTabPoolChartLmoment3D);
    AddPage(new CDlgTabPoolChartGroupSites);
}

QSize CViewTabGroupGraphs::sizeHint() const
{
    return kGroupGraphViewSize;
}

void CViewTabGroupGraphs::OnPageSelected()
{
    SendShownGroupToCurrentPage(kHintPageSelected);
}

CViewTabGroupRFGraphs::CViewTabGroupRFGraphs(QWidget* parent) : CViewTabGroupPages(parent)
{
    const CDocTarnelQOV* project = GetProjectDocument();
    // Without a project the 2008 descriptor names are used.
    const bool method2025 = project && project->IsMethodYear2025();
    // Tab order follows the array, giving seven pages either way.
    for (const char* name : method2025 ? kDescriptors2025 : kDescriptors2008)
        AddPage(new CDlgTabPoolChartRF(CExtString(name)));
}

QSize CViewTabGroupRFGraphs::sizeHint() const
{
    return kGroupGraphViewSize;
}

void CViewTabGroupRFGraphs::OnPageSelected()
{
    SendShownGroupToCurrentPage(kHintPageSelected);
}

// False turns down both printing and preview for this view.
bool CViewTabGroupRFGraphs::OnPreparePrinting(CPrintInfo&)
{
    return false;
}

void RegisterGroupGraphViews()
{
    // Each view gets its own template under its class name, opened in a CFrmTarnelBase frame.
    RegisterDocTemplateFactory("CViewTabGroupGraphs", "CFrmTarnelBase",
                               MakeFrameFactory<CFrmTarnelBase, CViewTabGroupGraphs>());
    RegisterDocTemplateFactory("CViewTabGroupRFGraphs", "CFrmTarnelBase",
                               MakeFrameFactory<CFrmTarnelBase, CViewTabGroupRFGraphs>());
}
