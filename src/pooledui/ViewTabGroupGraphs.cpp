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
#include "series/ExtString.h"
#include "shell/DocTemplates.h"

void SendActiveGroupToCurrentPage(CViewTab& view, unsigned hint)
{
    CDocTarnelQOV* document = view.GetDocument();
    CPoolingGroup* group = document ? document->GetActivePoolingGroup() : nullptr;
    if (!group)
        return;
    if (CTabDialog* page = view.GetCurrentPage())
        page->OnUpdate(nullptr, hint, group);
}

CViewTabGroupGraphs::CViewTabGroupGraphs(QWidget* parent) : CViewTab(parent)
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
    SendActiveGroupToCurrentPage(*this, kHintPageSelected);
}

CViewTabGroupRFGraphs::CViewTabGroupRFGraphs(QWidget* parent) : CViewTab(parent)
{
    const CDocTarnelQOV* project = GetProjectDocument();
    const bool method2025 = project && project->IsMethodYear2025();
    for (const char* name : method2025 ? kDescriptors2025 : kDescriptors2008)
        AddPage(new CDlgTabPoolChartRF(CExtString(name)));
}

QSize CViewTabGroupRFGraphs::sizeHint() const
{
    return kGroupGraphViewSize;
}

void CViewTabGroupRFGraphs::OnPageSelected()
{
    SendActiveGroupToCurrentPage(*this, kHintPageSelected);
}

bool CViewTabGroupRFGraphs::OnPreparePrinting(CPrintInfo&)
{
    return false;
}

void RegisterGroupGraphViews()
{
    RegisterDocTemplateFactory("CViewTabGroupGraphs", "CFrmTarnelBase",
                               MakeFrameFactory<CFrmTarnelBase, CViewTabGroupGraphs>());
    RegisterDocTemplateFactory("CViewTabGroupRFGraphs", "CFrmTarnelBase",
                               MakeFrameFactory<CFrmTarnelBase, CViewTabGroupRFGraphs>());
}
