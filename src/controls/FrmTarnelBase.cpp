/*
 * Implements the MDI child frames and the routing of commands through them. The constructor hands
 * New, Open, Save and Save As to the main window through its link. Create installs the views, adds
 * and shows the frame, then calls the views back. Closing runs through QueryClose over the views,
 * and changes of the active flag are passed on to the main window. The fixed-size kind turns
 * resizable once and stays so. The free functions find a widget's frame and ask the current
 * child's chain of command maps in order.
 */
#include "controls/FrmTarnelBase.h"

#include "controls/MainFrameLink.h"
#include "controls/TarnelView.h"

#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QPixmap>
#include <QMdiArea>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cstddef>

CFrmTarnelBase::CFrmTarnelBase(QWidget* parent) : QMdiSubWindow(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // The program has no icon of its own yet: a blank one keeps the
    // toolkit's logo out of every child window's title bar.
    QPixmap blank(16, 16);
    blank.fill(Qt::transparent);
    setWindowIcon(QIcon(blank));
    // Context help is not offered: the frames keep their minimise box.
    setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    // Each handler forwards its id to the main window and does nothing when there is no main
    // window link.
    const auto toMain = [](int id) {
        return [id] {
            if (CIMainFrame* main = GetMainFrameLink())
                main->ExecuteOwnCommand(id);
        };
    };
    // Without a main window the command's state is set disabled; Open is added with no such rule.
    const auto mainRule = [](int id) {
        return [id](CCommandState& state) {
            CIMainFrame* main = GetMainFrameLink();
            state = main ? main->GetOwnCommandState(id) : CCommandState{false};
        };
    };
    m_commands.Add(kCommandNew, toMain(kCommandNew), mainRule(kCommandNew));
    m_commands.Add(kCommandOpen, toMain(kCommandOpen));
    m_commands.Add(kCommandSave, toMain(kCommandSave), mainRule(kCommandSave));
    m_commands.Add(kCommandSaveAs, toMain(kCommandSaveAs), mainRule(kCommandSaveAs));
    connect(this, &QMdiSubWindow::windowStateChanged, this, &CFrmTarnelBase::OnStateChanged);
}

CFrmTarnelBase::~CFrmTarnelBase()
{
    disconnect(this, &QMdiSubWindow::windowStateChanged, this, &CFrmTarnelBase::OnStateChanged);
    // Only a frame that is still active reports its going, naming itself as the deactivated frame.
    if (windowState().testFlag(Qt::WindowActive))
        if (CIMainFrame* main = GetMainFrameLink())
            main->OnChildActivate(false, nullptr, this);
}

void CFrmTarnelBase::Create(const std::vector<CTarnelView*>& views, QMdiArea* area)
{
    m_views = views;
    setWidget(MakeClient(views));
    if (!area)
        if (CIMainFrame* main = GetMainFrameLink())
            area = main->GetMdiArea();
    if (area)
        area->addSubWindow(this);
    show();
    // Every view gets OnFrameCreated before any view gets OnInitialUpdate, and both come after the
    // frame is shown.
    for (CTarnelView* view : views)
        view->OnFrameCreated();
    for (CTarnelView* view : views)
        view->OnInitialUpdate();
}

QWidget* CFrmTarnelBase::MakeClient(const std::vector<CTarnelView*>& views)
{
    // A single view becomes the client itself; several go into a margin-free holder that the frame
    // then owns.
    if (views.size() == 1)
        return views.front();
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    for (CTarnelView* view : views)
        layout->addWidget(view);
    return holder;
}

bool CFrmTarnelBase::HoldsUnconfirmedWork() const
{
    return std::any_of(m_views.begin(), m_views.end(),
                       [](const CTarnelView* view) { return view->HoldsUnconfirmedWork(); });
}

bool CFrmTarnelBase::QueryClose()
{
    // A copy: a question's answer may change what the frame holds.
    const std::vector<CTarnelView*> views = m_views;
    // Views holding no unconfirmed work are not asked; the first refusal returns at once, so later
    // views are not asked.
    for (CTarnelView* view : views)
        if (view->HoldsUnconfirmedWork() && !view->QueryClose())
            return false;
    return true;
}

void CFrmTarnelBase::closeEvent(QCloseEvent* event)
{
    if (!QueryClose())
    {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}

CTarnelView* CFrmTarnelBase::GetActiveView() const
{
    // Walks up from the focus widget to the first ancestor that is one of this frame's views;
    // focus elsewhere falls back to the first view.
    for (const QWidget* focus = QApplication::focusWidget(); focus; focus = focus->parentWidget())
        if (auto* view = qobject_cast<CTarnelView*>(const_cast<QWidget*>(focus)))
            if (std::find(m_views.begin(), m_views.end(), view) != m_views.end())
                return view;
    return m_views.empty() ? nullptr : m_views.front();
}

bool CFrmTarnelBase::PreTranslateKey(QKeyEvent& event)
{
    auto* routing = dynamic_cast<CIKeyRouting*>(GetActiveView());
    return routing && routing->PreTranslateKey(event);
}

void CFrmTarnelBase::OnStateChanged(Qt::WindowStates oldState, Qt::WindowStates newState)
{
    const bool wasActive = oldState.testFlag(Qt::WindowActive);
    const bool isActive = newState.testFlag(Qt::WindowActive);
    // The signal also fires on minimise, maximise and restore; only a change of the active flag is
    // reported.
    if (wasActive == isActive)
        return;
    CIMainFrame* main = GetMainFrameLink();
    if (!main)
        return;
    if (isActive)
        main->OnChildActivate(true, this, nullptr);
    else
        main->OnChildActivate(false, nullptr, this);
}

CFrmNonResizing::CFrmNonResizing(QWidget* parent) : CFrmTarnelBase(parent)
{
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
}

void CFrmNonResizing::SetFrameSize(const QSize& size)
{
    // setFixedSize pins the minimum and maximum to the size, which is why MakeResizable clears
    // both limits.
    if (m_resizable)
        resize(size);
    else
        setFixedSize(size);
}

void CFrmNonResizing::MakeResizable()
{
    if (m_resizable)
        return;
    m_resizable = true;
    // The size is taken before the limits go; changing a window flag hides the widget, so a
    // visible frame is shown again.
    const QSize size = this->size();
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    resize(size);
    if (visible)
        show();
}

CFrmTarnelBase* FindParentFrame(const QWidget* widget)
{
    // The search starts at the parent, so a frame passed in is not returned, only a frame that
    // encloses it.
    for (QWidget* parent = widget ? widget->parentWidget() : nullptr; parent; parent = parent->parentWidget())
        if (auto* frame = qobject_cast<CFrmTarnelBase*>(parent))
            return frame;
    return nullptr;
}

namespace
{
// The maps of the chain, view first; empty without a current child. Held
// in place: asking for a command's state, which the event loop does
// whenever it is about to wait, allocates nothing here.
struct CCommandChain
{
    // Two slots are enough: at most the view's map and then the frame's map are added.
    std::array<const CCommandMap*, 2> maps{};
    std::size_t count = 0;

    void Add(const CCommandMap& map) { maps[count++] = &map; }
    const CCommandMap* const* begin() const { return maps.data(); }
    const CCommandMap* const* end() const { return maps.data() + count; }
};

CCommandChain CommandChain(const QMdiArea* area)
{
    CCommandChain chain;
    QMdiSubWindow* child = area ? area->currentSubWindow() : nullptr;
    if (!child)
        return chain;
    if (auto* frame = qobject_cast<CFrmTarnelBase*>(child))
    {
        if (CTarnelView* view = frame->GetActiveView())
            chain.Add(view->GetCommandMap());
        chain.Add(frame->GetCommandMap());
    }
    else if (auto* target = dynamic_cast<CICommandTarget*>(child->widget()))
        chain.Add(target->GetCommandMap());
    return chain;
}
}  // namespace

bool GetRoutedCommandState(const QMdiArea* area, int id, CCommandState& state)
{
    // The first map that knows the id decides the result; maps after it are not consulted.
    for (const CCommandMap* map : CommandChain(area))
        if (map->GetState(id, state))
            return true;
    return false;
}

bool ExecuteRoutedCommand(const QMdiArea* area, int id, bool& ran)
{
    // Cleared first, so ran stays false when no map handles the command.
    ran = false;
    for (const CCommandMap* map : CommandChain(area))
        if (map->Execute(id, ran))
            return true;
    return false;
}
