/*
 * Registers the station manager and new-site templates and opens their windows. When the main
 * window is the program's own frame, it opens the station details view and the new-site form
 * itself. Otherwise the details view is sought among the open MDI frames and, failing that, made
 * from its template row, and the new-site form is always made from its row.
 */
#include "siteui/SiteManagerViews.h"

#include "controls/FrmTarnelBase.h"
#include "controls/MainFrameLink.h"
#include "controls/UiHooks.h"
#include "shell/DocTemplates.h"
#include "shell/FrmTarnelQOV.h"
#include "siteui/DlgGetSite.h"
#include "siteui/FrmStationManager.h"
#include "siteui/ViewNewStation.h"
#include "siteui/ViewStationManager.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace
{

constexpr const char* kDetailsView = "CViewStationDetails";
constexpr const char* kDetailsFrame = "CFrmStationDetails";

// The open frame that holds a view of the class, or null.
CFrmTarnelBase* FindFrameWithView(const char* viewClass)
{
    // No main window or MDI area means there is no open frame to find.
    CIMainFrame* main = GetMainFrameLink();
    QMdiArea* area = main ? main->GetMdiArea() : nullptr;
    if (!area)
        return nullptr;
    for (QMdiSubWindow* window : area->subWindowList())
    {
        auto* frame = qobject_cast<CFrmTarnelBase*>(window);
        if (!frame)
            continue;
        for (CTarnelView* view : frame->GetViews())
            if (view->inherits(viewClass))
                return frame;
    }
    return nullptr;
}

bool OpenFromTemplate(CDocTarnelQOV& document, const char* viewClass, const char* frameClass)
{
    CDocTemplate* row = FindDocTemplateRow(viewClass, frameClass);
    // False when the row is missing, has no factory, or the factory makes nothing.
    return row && row->factory && row->factory(document) != nullptr;
}

}  // namespace

void RegisterSiteManagerTemplates()
{
    RegisterDocTemplateFactory("CViewStationManager", "CFrmStationManager",
                               MakeFrameFactory<CFrmStationManager, CViewStationManager>());
    RegisterDocTemplateFactory("CViewNewStation", "CFrmTarnelBase", [](CDocTarnelQOV&) -> QWidget* {
        auto* frame = new CFrmTarnelBase;
        frame->setWindowTitle(QStringLiteral("New site"));
        frame->resize(CViewNewStation::kFrameWidth, CViewNewStation::kFrameHeight);
        frame->Create({new CViewNewStation});
        return frame;
    });
}

bool ActivateStationDetailsView(CDocTarnelQOV& document)
{
    // In the program the main window opens it, with its caption and size.
    if (auto* main = dynamic_cast<CFrmTarnelQOV*>(GetMainFrameLink()))
        return main->ActivateView(kDetailsView, kDetailsFrame) != nullptr;
    if (CFrmTarnelBase* frame = FindFrameWithView(kDetailsView))
    {
        if (QMdiArea* area = frame->mdiArea())
            area->setActiveSubWindow(frame);
        // An open frame counts as success even when it has no MDI area to activate it in.
        return true;
    }
    return OpenFromTemplate(document, kDetailsView, kDetailsFrame);
}

bool ShowNewSiteWindow(CDocTarnelQOV& document)
{
    if (auto* main = dynamic_cast<CFrmTarnelQOV*>(GetMainFrameLink()))
        return main->ShowNewSiteView() != nullptr;
    return OpenFromTemplate(document, "CViewNewStation", "CFrmTarnelBase");
}

CStation* RunGetSiteDialog(CPoolingGroup& group, bool& accepted)
{
    CDlgGetSite dialog(nullptr);
    dialog.SetPoolingGroup(&group);
    dialog.OnInitDialog();
    // The dialog is initialised by hand before the modal run, and the station is read only after
    // OK.
    accepted = CUiHooks::RunDialog(dialog) == QDialog::Accepted;
    return accepted ? dialog.GetStation() : nullptr;
}
