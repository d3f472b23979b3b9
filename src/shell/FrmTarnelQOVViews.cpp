// Child windows by view kind: finding, activating and opening them with the
// caption, size and hint of each view-opening command.

#include "shell/FrmTarnelQOV.h"

#include "controls/FrmTarnelBase.h"
#include "controls/MDIClientWnd.h"
#include "pooling/PoolingGroup.h"
#include "pooling/PoolingGroupSeriesTitle.h"
#include "project/DocTarnelQOV.h"
#include "project/IDocView.h"
#include "project/ViewHints.h"
#include "shell/DocTemplates.h"
#include "stations/Station.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <fmt/format.h>

#include <string>

namespace
{

// What OpenView checks before it looks for or makes a window. Every request already needs
// GetProject to return a project, so Project adds no further check.
enum class Precondition
{
    Project,        // only an open project
    Station,        // a current station
    PoolingGroup,   // an active pooling group
};

// How OpenView builds the frame's title from the request's title. Keep never calls setWindowTitle,
// so a reused frame keeps whatever title it had.
enum class Caption
{
    Keep,            // the frame's and view's own
    Plain,           // the text as it is
    Method,          // "{}" is the method text
    GroupAndMethod,  // the group's series title ("<name> - rural"), then the method text
};

// Which project object OpenView passes with the update hint; None passes null.
enum class HintObject
{
    None,
    Station,
    PoolingGroup,
};

// Starts at the widget's parent, not the widget, and returns the nearest QMdiSubWindow above it.
// Null for a null widget or one outside any subwindow.
QMdiSubWindow* ParentSubWindow(QWidget* widget)
{
    for (QWidget* parent = widget ? widget->parentWidget() : nullptr; parent; parent = parent->parentWidget())
    {
        if (auto* frame = qobject_cast<QMdiSubWindow*>(parent))
            return frame;
    }
    return nullptr;
}

// QObject::inherits needs a null-terminated name, so the view is copied into a std::string. A null
// object never matches.
bool Inherits(const QObject* object, std::string_view className)
{
    return object && object->inherits(std::string(className).c_str());
}

}  // namespace

// One view-opening command as data, read only by OpenView.
struct CFrmTarnelQOV::CViewRequest
{
    // A view counts as already open when it inherits this class. With frameClass it also selects
    // the template row that creates a new one.
    const char* viewClass;
    const char* frameClass;
    Precondition precondition;
    Caption caption;
    // Used as the text itself for Plain and as a fmt format string for Method (one argument) and
    // GroupAndMethod (two arguments). Ignored for Keep.
    const char* title;
    QSize size;  // invalid: the frame's own
    // Bits OR'ed from ViewHint; 0 sends no update at all.
    unsigned hint;
    HintObject object;
};

// Finds or creates the view with no caption, size or hint of its own, and places only a newly made
// frame.
QMdiSubWindow* CFrmTarnelQOV::ActivateView(std::string_view viewClass, std::string_view frameClass)
{
    bool isNew = false;
    QMdiSubWindow* frame = FindOrCreateView(viewClass, frameClass, isNew);
    // A new frame opens at the area's next cascade position, its form whole.
    if (isNew)
        m_mdiArea->PlaceNewFrame(*frame);
    return frame;
}

// isNew is cleared first so that every early null return reports no new frame.
QMdiSubWindow* CFrmTarnelQOV::FindOrCreateView(std::string_view viewClass, std::string_view frameClass, bool& isNew)
{
    isNew = false;
    CDocTarnelQOV* project = GetProject();
    if (!project)
        return nullptr;
    // At most one view of a kind per project: an open one is brought
    // forward, whatever it shows.
    const std::vector<CIDocView*> views = project->GetViews();
    // Matching is by view class alone, and the first match in the project's list wins. frameClass
    // plays no part in the search, and a view not inside a subwindow is passed over.
    for (CIDocView* view : views)
    {
        auto* widget = dynamic_cast<QWidget*>(view);
        if (!Inherits(widget, viewClass))
            continue;
        QMdiSubWindow* frame = ParentSubWindow(widget);
        if (!frame)
            continue;
        // A minimized frame is restored before activation so the user sees it.
        if (frame->isMinimized())
            frame->showNormal();
        m_mdiArea->setActiveSubWindow(frame);
        frame->raise();
        return frame;
    }
    // No row for the pair, or a row with no factory, opens nothing and returns null.
    CDocTemplate* row = FindDocTemplate(viewClass, frameClass);
    if (!row || !row->factory)
        return nullptr;
    QWidget* created = row->factory(*project);
    auto* frame = qobject_cast<QMdiSubWindow*>(created);
    // The factory must return the subwindow itself; any other widget is deleted and nothing opens.
    if (!frame)
    {
        delete created;
        return nullptr;
    }
    // A factory may already have put the frame in an area; adding it again is skipped.
    if (!frame->mdiArea())
        m_mdiArea->addSubWindow(frame);
    frame->show();
    m_mdiArea->setActiveSubWindow(frame);
    isNew = true;
    return frame;
}

// The name order here is frame then view, the reverse of the other methods. Subwindows are scanned
// in the area's list order. A CFrmTarnelBase frame is searched through its views; any other frame
// only through its single widget. The project is not consulted, and the first match is returned.
QWidget* CFrmTarnelQOV::FindOpenView(std::string_view frameClass, std::string_view viewClass) const
{
    for (QMdiSubWindow* child : m_mdiArea->subWindowList())
    {
        if (!Inherits(child, frameClass))
            continue;
        if (auto* frame = qobject_cast<CFrmTarnelBase*>(child))
        {
            for (CTarnelView* view : frame->GetViews())
            {
                if (Inherits(view, viewClass))
                    return view;
            }
        }
        else if (Inherits(child->widget(), viewClass))
        {
            return child->widget();
        }
    }
    return nullptr;
}

// The precondition, then find-or-create, caption, size and hint, in that order, and placement
// last. A command whose station or pooling group is missing therefore returns null without
// activating even an already open view.
QMdiSubWindow* CFrmTarnelQOV::OpenView(const CViewRequest& request)
{
    CDocTarnelQOV* project = GetProject();
    if (!project)
        return nullptr;
    if ((request.precondition == Precondition::Station && !project->GetCurrentStation()) ||
        (request.precondition == Precondition::PoolingGroup && !project->GetActivePoolingGroup()))
        return nullptr;
    // Placed once its caption, size and contents are set.
    bool opened = false;
    // opened is true only when the factory made a new frame during this call.
    QMdiSubWindow* frame = FindOrCreateView(request.viewClass, request.frameClass, opened);
    if (!frame)
        return nullptr;
    std::string caption;
    switch (request.caption)
    {
    case Caption::Keep:
        break;
    case Caption::Plain:
        caption = request.title;
        break;
    // For OnGrowthCurveGraph, "Growth Curve graph. {}" with method text M becomes "Growth Curve
    // graph. M".
    case Caption::Method:
        caption = fmt::format(fmt::runtime(request.title), project->GetMethodText());
        break;
    // The first placeholder takes the group's series title and the second the method text. With no
    // active group the first is empty; only requests with Precondition::PoolingGroup are sure to
    // have a group.
    case Caption::GroupAndMethod: {
        const CPoolingGroup* group = project->GetActivePoolingGroup();
        caption = fmt::format(fmt::runtime(request.title), group ? GetPoolingGroupSeriesTitle(*group) : std::string(),
                              project->GetMethodText());
        break;
    }
    }
    if (request.caption != Caption::Keep)
        frame->setWindowTitle(QString::fromStdString(caption));
    // Applied to reused frames as well, so a reopened frame returns to the request's size.
    if (request.size.isValid())
        frame->resize(request.size);
    // Sent for reused and new frames alike, after caption and size are set. The object is the
    // current station or active group at this moment and may be null where the precondition does
    // not demand it.
    if (request.hint != 0)
    {
        CObject* object = nullptr;
        if (request.object == HintObject::Station)
            object = project->GetCurrentStation();
        else if (request.object == HintObject::PoolingGroup)
            object = project->GetActivePoolingGroup();
        project->UpdateAllViewsEx(nullptr, request.hint, object);
    }
    // A new frame opens at the area's next cascade position, inside it.
    if (opened)
        m_mdiArea->PlaceNewFrame(*frame);
    else if (request.size.isValid())
        m_mdiArea->FitReopenedFrame(*frame);
    return frame;
}

// --- The view-opening commands

namespace
{
using P = Precondition;
using C = Caption;
using H = HintObject;
// The tabbed graph windows open large enough for their tabs and a chart.
const QSize kGraphFrameSize(720, 520);
// The chart views open large enough for their legend and return-period labels.
const QSize kChartFrameSize(900, 600);
}  // namespace

// Keep-caption commands leave title and size to the frame's own class.
QMdiSubWindow* CFrmTarnelQOV::OnSingleSiteAnalysis()
{
    return OpenView({"CViewStationDetails", "CFrmStationDetails", P::Project, C::Keep, "", {}, ViewHint::kStationDetails, H::Station});
}

QMdiSubWindow* CFrmTarnelQOV::OnHistoricalData()
{
    return OpenView(
        {"CViewStationHistoricData", "CFrmStationHistoricData", P::Project, C::Keep, "", {}, ViewHint::kStationDetails, H::Station});
}

QMdiSubWindow* CFrmTarnelQOV::OnSummaryInformation()
{
    return OpenView({"CViewTabSiteSummary", "CFrmSiteSummary", P::Project, C::Keep, "", {}, ViewHint::kStationSummary, H::Station});
}

QMdiSubWindow* CFrmTarnelQOV::OnStationManager()
{
    // The station manager needs no refresh on opening: its hint is 0.
    return OpenView({"CViewStationManager", "CFrmStationManager", P::Project, C::Keep, "", {}, 0, H::None});
}

QMdiSubWindow* CFrmTarnelQOV::OnPooledDashboard()
{
    // The title has two placeholders for GroupAndMethod: two spaces, the group's series title, a
    // full stop, then the method text.
    return OpenView({"CViewGroupDashboard", "CFrmTarnelBase", P::PoolingGroup, C::GroupAndMethod,
                     "Pooled & QMED analysis dashboard  {}. {}", QSize(940, 710), 0, H::None});
}

QMdiSubWindow* CFrmTarnelQOV::OnSiteTimeSeriesGraphs()
{
    return OpenView({"CViewTabSiteGraphs", "CFrmTarnelBase", P::Project, C::Plain, "Single Site time series graphs",
                     kGraphFrameSize, ViewHint::kChartSettings | ViewHint::kStationCharts, H::Station});
}

QMdiSubWindow* CFrmTarnelQOV::OnFittings()
{
    return OpenView(
        {"CFVStatFittings", "CFrmTarnelBase", P::Station, C::Plain, "Individual fittings", {}, ViewHint::kSiteFittings, H::Station});
}

// Shares its caption with OnFittings; only the view class and hint differ.
QMdiSubWindow* CFrmTarnelQOV::OnSingleFitting()
{
    return OpenView(
        {"CFVStatSingleFitting", "CFrmTarnelBase", P::Station, C::Plain, "Individual fittings", {}, ViewHint::kSingleFitting, H::Station});
}

QMdiSubWindow* CFrmTarnelQOV::OnFrequencyGraph()
{
    return OpenView({"CFVChartSiteFrequency", "CFrmTarnelBase", P::Station, C::Plain, "Frequency graph", kChartFrameSize,
                     ViewHint::kChartSettings | ViewHint::kSiteFrequencyChart, H::Station});
}

QMdiSubWindow* CFrmTarnelQOV::OnHistoricFrequencyGraph()
{
    return OpenView({"CFVChartSiteFrequencyHistoric", "CFrmTarnelBase", P::Station, C::Plain,
                     "Frequency graph historical data", kChartFrameSize, ViewHint::kChartSettings | ViewHint::kSiteFrequencyChart, H::Station});
}

QMdiSubWindow* CFrmTarnelQOV::OnHistoricTimeSeriesGraph()
{
    return OpenView({"CViewTabSiteGraphsHistoric", "CFrmTarnelBase", P::Project, C::Plain,
                     "Single Site time series graph - historical data", kGraphFrameSize, ViewHint::kChartSettings | ViewHint::kStationCharts, H::Station});
}

QMdiSubWindow* CFrmTarnelQOV::ShowNewSiteView()
{
    return OpenView(
        {"CViewNewStation", "CFrmTarnelBase", P::Project, C::Plain, "New site", QSize(600, 810), 0, H::None});
}

QMdiSubWindow* CFrmTarnelQOV::OnStationRecordParameters()
{
    // Needs only a project, yet passes the active pooling group with the hint, which is null when
    // no group is active.
    return OpenView({"CViewTabGroupGraphs", "CFrmTarnelBase", P::Project, C::Method, "Station Record Parameters. {}",
                     {}, ViewHint::kChartSettings | ViewHint::kSiteGrowthCurves | ViewHint::kStationMap | ViewHint::kGroupSpare1 | ViewHint::kGroupSpare2 |
                         ViewHint::kGroupSeasonality | ViewHint::kGroupCurves | ViewHint::kGroupLmoments, H::PoolingGroup});
}

QMdiSubWindow* CFrmTarnelQOV::OnGroupCatchmentDescriptors()
{
    return OpenView({"CViewTabGroupRFGraphs", "CFrmTarnelBase", P::PoolingGroup, C::Plain, "Catchment Descriptors",
                     {}, ViewHint::kChartSettings | ViewHint::kGroupDescriptors, H::PoolingGroup});
}

QMdiSubWindow* CFrmTarnelQOV::OnGoodnessOfFit()
{
    // Non-resizing frames get no request size, so FitReopenedFrame is never called for them.
    return OpenView({"CFVGroupGoodness", "CFrmNonResizing", P::PoolingGroup, C::Plain, "Goodness of fit details", {},
                     ViewHint::kGoodness, H::PoolingGroup});
}

QMdiSubWindow* CFrmTarnelQOV::OnHeterogeneity()
{
    return OpenView({"CFVGroupHeterogeneity", "CFrmNonResizing", P::PoolingGroup, C::Plain, "Heterogeneity measures",
                     {}, ViewHint::kHeterogeneity, H::PoolingGroup});
}

QMdiSubWindow* CFrmTarnelQOV::OnGrowthCurveGraph()
{
    return OpenView({"CFVChartGroupGrowth", "CFrmTarnelBase", P::PoolingGroup, C::Method, "Growth Curve graph. {}",
                     kChartFrameSize, ViewHint::kChartSettings | ViewHint::kGroupCurves, H::PoolingGroup});
}

QMdiSubWindow* CFrmTarnelQOV::OnGroupFittings()
{
    return OpenView(
        {"CFVGroupFittings", "CFrmNonResizing", P::PoolingGroup, C::Keep, "", {}, ViewHint::kPooledFittings, H::PoolingGroup});
}

QMdiSubWindow* CFrmTarnelQOV::OnGroupFFCGraph()
{
    return OpenView({"CFVChartGroupFFC", "CFrmTarnelBase", P::PoolingGroup, C::Method,
                     "Flood Frequency Curve graph. {}", kChartFrameSize, ViewHint::kChartSettings | ViewHint::kGroupCurves, H::PoolingGroup});
}

QMdiSubWindow* CFrmTarnelQOV::OnGroupFFCFittings()
{
    return OpenView(
        {"CFVGroupFFCFittings", "CFrmNonResizing", P::PoolingGroup, C::Keep, "", {}, ViewHint::kPooledFittings, H::PoolingGroup});
}

// Maps a template row to its command, so opening from a row gets the same caption, size,
// precondition and hint. Both class names must match exactly.
QMdiSubWindow* CFrmTarnelQOV::OpenTemplateView(std::string_view viewClass, std::string_view frameClass)
{
    using Opener = QMdiSubWindow* (CFrmTarnelQOV::*)();
    // Built once; each row repeats the view and frame classes of its command's request.
    static const struct
    {
        std::string_view viewClass;
        std::string_view frameClass;
        Opener open;
    } openers[] = {
        {"CViewStationDetails", "CFrmStationDetails", &CFrmTarnelQOV::OnSingleSiteAnalysis},
        {"CViewStationHistoricData", "CFrmStationHistoricData", &CFrmTarnelQOV::OnHistoricalData},
        {"CViewTabSiteSummary", "CFrmSiteSummary", &CFrmTarnelQOV::OnSummaryInformation},
        {"CViewStationManager", "CFrmStationManager", &CFrmTarnelQOV::OnStationManager},
        {"CViewGroupDashboard", "CFrmTarnelBase", &CFrmTarnelQOV::OnPooledDashboard},
        {"CViewTabSiteGraphs", "CFrmTarnelBase", &CFrmTarnelQOV::OnSiteTimeSeriesGraphs},
        {"CFVStatFittings", "CFrmTarnelBase", &CFrmTarnelQOV::OnFittings},
        {"CFVStatSingleFitting", "CFrmTarnelBase", &CFrmTarnelQOV::OnSingleFitting},
        {"CFVChartSiteFrequency", "CFrmTarnelBase", &CFrmTarnelQOV::OnFrequencyGraph},
        {"CFVChartSiteFrequencyHistoric", "CFrmTarnelBase", &CFrmTarnelQOV::OnHistoricFrequencyGraph},
        {"CViewTabSiteGraphsHistoric", "CFrmTarnelBase", &CFrmTarnelQOV::OnHistoricTimeSeriesGraph},
        {"CViewNewStation", "CFrmTarnelBase", &CFrmTarnelQOV::ShowNewSiteView},
        {"CViewTabGroupGraphs", "CFrmTarnelBase", &CFrmTarnelQOV::OnStationRecordParameters},
        {"CViewTabGroupRFGraphs", "CFrmTarnelBase", &CFrmTarnelQOV::OnGroupCatchmentDescriptors},
        {"CFVGroupGoodness", "CFrmNonResizing", &CFrmTarnelQOV::OnGoodnessOfFit},
        {"CFVGroupHeterogeneity", "CFrmNonResizing", &CFrmTarnelQOV::OnHeterogeneity},
        {"CFVChartGroupGrowth", "CFrmTarnelBase", &CFrmTarnelQOV::OnGrowthCurveGraph},
        {"CFVGroupFittings", "CFrmNonResizing", &CFrmTarnelQOV::OnGroupFittings},
        {"CFVChartGroupFFC", "CFrmTarnelBase", &CFrmTarnelQOV::OnGroupFFCGraph},
        {"CFVGroupFFCFittings", "CFrmNonResizing", &CFrmTarnelQOV::OnGroupFFCFittings},
    };
    for (const auto& opener : openers)
    {
        if (opener.viewClass == viewClass && opener.frameClass == frameClass)
            return (this->*opener.open)();
    }
    // Unlisted pairs, such as the map browser's row, only find or create the view and place it.
    return ActivateView(viewClass, frameClass);
}
