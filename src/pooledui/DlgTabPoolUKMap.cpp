/*
 * Shows a pooling group's stations on a coastline map below a row holding the save button, and
 * re-places both whenever the page resizes. OnUpdate copies the document's display settings to the
 * map on the settings or station-map hint, and takes a pooling group on the station-map hint, then
 * repaints once if either changed. The group pointer is borrowed, so printing first checks that
 * the project still lists it. Saving asks for a path and shows a warning box with the writer's
 * reason when the write fails.
 */
#include "pooledui/DlgTabPoolUKMap.h"

#include "controls/FileDialogEnh.h"
#include "controls/PrintHelper.h"
#include "controls/PrintSurface.h"
#include "controls/QtMessageService.h"
#include "controls/UiHooks.h"
#include "controls/WndUKCoastline.h"
#include "pooling/PoolingGroup.h"
#include "project/DocTarnelQOV.h"
#include "project/ViewHints.h"
#include "shell/TarnelQOVApp.h"
#include "stations/Station.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPaintDevice>
#include <QPainter>
#include <QResizeEvent>

#include <fmt/format.h>

#include <algorithm>
#include <memory>

namespace
{
// The save dialog's flags: ask before overwriting, hide "read only".
constexpr std::uint32_t kSaveMapDialogFlags = 6;
// The failure box, with the writer's reason after it as the project's save
// gives it.
constexpr char kMapNotSavedMessage[] = "Unable to save map image {}. {}";
// The save button's distance from the page's right edge.
constexpr int kSaveMapButtonMargin = 8;
}  // namespace

CDlgTabPoolUKMap::CDlgTabPoolUKMap(unsigned templateId)
    : CTabDialog(templateId), m_map(new CWndUKCoastline(this)), m_save(new CSaveChartButton(this))
{
    setWindowTitle(QStringLiteral("UK map"));
    // The window and base colours are both set white so that the automatically filled background
    // is white.
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::Base, Qt::white);
    setPalette(white);
    m_map->setObjectName(QString::number(kMapId));
    m_save->setObjectName(QString::number(kSaveId));
    m_save->setText(QStringLiteral(" Save map"));
    connect(m_save, &QPushButton::clicked, this, &CDlgTabPoolUKMap::OnSaveMap);
    // Placing the children now gives them a geometry before the first resize event arrives.
    PlaceChildren();
}

CDlgTabPoolUKMap::~CDlgTabPoolUKMap() = default;

void CDlgTabPoolUKMap::OnInitDialog()
{
    CTabDialog::OnInitDialog();
    // The coastline is read from the startup folder only after the base has initialised the
    // dialog, and the children are then placed again.
    m_map->LoadCoastline(CWndUKCoastline::FindCoastlinePath(GetStartupFolder()));
    PlaceChildren();
}

void CDlgTabPoolUKMap::PlaceChildren()
{
    // The map fills the page below the button row, with its height clamped at zero, so a page 30
    // high gives a map 0 high rather than a negative one.
    m_map->setGeometry(0, kButtonRowHeight, width(), std::max(0, height() - kButtonRowHeight));
    const QSize button = m_save->sizeHint();
    // The button keeps its preferred size, 8 pixels from the right edge and centred in the
    // 40-pixel row; a 100 x 24 button on a 600-wide page goes to x 492, y 8.
    m_save->setGeometry(std::max(0, width() - button.width() - kSaveMapButtonMargin),
                        std::max(0, (kButtonRowHeight - button.height()) / 2), button.width(), button.height());
}

void CDlgTabPoolUKMap::resizeEvent(QResizeEvent* event)
{
    PlaceChildren();
    CTabDialog::resizeEvent(event);
}

void CDlgTabPoolUKMap::OnUpdate(CIDocView* sender, unsigned hint, CObject* object)
{
    CTabDialog::OnUpdate(sender, hint, object);
    bool changed = false;
    CDocTarnelQOV* document = GetDocument();
    // Either hint bit copies all five settings, but only when a document exists.
    if ((hint & (ViewHint::kChartSettings | ViewHint::kStationMap)) && document)
    {
        m_map->SetMarkerSize(document->GetMarkerSize());
        m_map->SetStationColour(document->GetMemberColour());
        m_map->SetCoastlineWidth(document->GetCoastlinePenWidth());
        m_map->SetCoastlineColour(document->GetCoastlineColour());
        m_map->SetBackgroundColour(document->GetMapColour(kBackgroundColourEntry));
        changed = true;
    }
    // Only a pooling group is taken: the group hint also comes with a station.
    if (auto* group = dynamic_cast<CPoolingGroup*>(object); group && (hint & ViewHint::kStationMap))
    {
        // The pointer is kept without ownership; GetHeldGroup later checks it against the
        // project's list.
        m_group = group;
        m_map->SetPoolingGroup(group);
        changed = true;
    }
    // One repaint of page and map serves both kinds of change, and an update with neither leaves
    // them untouched.
    if (changed)
    {
        update();
        m_map->update();
    }
}

void CDlgTabPoolUKMap::OnCopyGrid()
{
    CTabDialog::OnCopyGrid();
    m_map->CopyToClipboard();
}

void CDlgTabPoolUKMap::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    // The event is accepted whether or not the menu opens, and clicks outside the page get no
    // menu.
    if (!rect().contains(event->pos()))
        return;
    QMenu menu(this);
    QAction* copy = menu.addAction(QStringLiteral("Copy chart"));
    copy->setData(kCommandCopyChart);
    // Only choosing the copy action copies; a dismissed menu does nothing.
    if (CUiHooks::RunPopupMenu(menu, event->globalPos()) == copy)
        OnCopyGrid();
}

void CDlgTabPoolUKMap::OnSaveMap()
{
    CFileDialogEnh dialog(false, CExtString("png"), CExtString(kSaveFileName), kSaveMapDialogFlags,
                          CExtString(kSaveFilter), this, 0);
    // Nothing is written when the dialog returns anything but 1 or gives no path, and only the
    // first path is used.
    if (dialog.DoModal() != 1 || dialog.GetPaths().empty())
        return;
    const std::string path = dialog.GetPaths().front();
    std::string reason;
    // On failure the map fills the reason, which the message places after the path.
    if (!m_map->SaveImage(path, &reason))
    {
        CQtMessageService messages(this);
        messages.ShowMessage(fmt::format(kMapNotSavedMessage, path, reason), CIMessageService::Icon::Warning,
                             CIMessageService::Buttons::Ok);
    }
}

const CPoolingGroup* CDlgTabPoolUKMap::GetHeldGroup() const
{
    const CDocTarnelQOV* document = GetDocument();
    if (!m_group || !document)
        return nullptr;
    // The search compares addresses, so a group removed since it was shown gives null and its site
    // number is not printed.
    for (const std::unique_ptr<CPoolingGroup>& group : document->GetPoolingGroupList())
        if (group.get() == m_group)
            return m_group;
    return nullptr;
}

void CDlgTabPoolUKMap::PrintPage(QPainter& painter)
{
    // Screen painters draw nothing here; only a printer device leads on to the map page.
    if (painter.device() && painter.device()->devType() == QInternal::Printer)
        PrintMapPage(painter);
}

void CDlgTabPoolUKMap::PrintMapPage(QPainter& painter)
{
    CPainterPrintSurface surface(painter);
    const int lineHeight = CPrintHelper::GetPageMetrics(surface).lineHeight;
    const CPrintLine page = CPrintHelper::InsideMargin({0, 0, surface.GetDeviceWidth(), surface.GetDeviceHeight()});
    // The number line is the first line-height strip inside the page margins.
    const CPrintLine numberLine{page.left, page.top, page.right, page.top + lineHeight};
    if (const CPoolingGroup* group = GetHeldGroup(); group && group->GetSiteOfInterest())
        surface.DrawText(QString::fromStdString(fmt::format("{}", group->GetSiteOfInterest()->GetNumber())),
                         numberLine, CPrintSurface::Align::Centre);
    // The painter's state is saved around the coastline drawing, so the map's pens and transforms
    // do not reach the caller.
    painter.save();
    // The map spans the full page width and starts one page margin below the number line.
    m_map->DrawCoastline(painter, page.left, numberLine.bottom + CPrintHelper::kPageMargin, page.right, page.bottom);
    painter.restore();
}
