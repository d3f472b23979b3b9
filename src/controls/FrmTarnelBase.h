#pragma once

// The child frames of the program's MDI area. A frame keeps exactly the
// caption it is given, hands New Project, Open, Save and Save As to the main
// window and tells the main window when it is activated or deactivated.
// Create puts a frame with its views into the MDI area, shows it and then
// gives each view its initial update. A frame is closed only once its close
// question (QueryClose) lets it. CFrmNonResizing is the fixed-size
// kind: it can be moved and minimised, and becomes resizable and
// maximisable for good once its view prepares printing.

#include "controls/CommandMap.h"
#include "controls/KeyRouting.h"
#include "controls/TarnelView.h"

#include <QMdiSubWindow>

#include <functional>
#include <vector>

class CDocTarnelQOV;
class CTarnelView;
class QMdiArea;

class CFrmTarnelBase : public QMdiSubWindow, public CICommandTarget, public CIKeyRouting
{
    Q_OBJECT

public:
    static constexpr int kCommandNew = 57600;
    static constexpr int kCommandOpen = 57601;
    static constexpr int kCommandSave = 57603;
    static constexpr int kCommandSaveAs = 57604;

    explicit CFrmTarnelBase(QWidget* parent = nullptr);
    // Tells the main frame that an active frame goes, while this object is
    // still whole: the subwindow's own destructor changes the window state
    // after this part of the object is gone.
    ~CFrmTarnelBase() override;

    // Places the views in the frame (several are stacked top to bottom), adds
    // the frame to the area (the main window's when null), shows it and runs
    // each view's OnInitialUpdate. The frame owns the views.
    void Create(const std::vector<CTarnelView*>& views, QMdiArea* area = nullptr);

    const std::vector<CTarnelView*>& GetViews() const { return m_views; }
    // The view with the focus, else the first; null without views.
    CTarnelView* GetActiveView() const;

    const CCommandMap& GetCommandMap() const override { return m_commands; }
    // Passes the key to the active view when it routes keys.
    bool PreTranslateKey(QKeyEvent& event) override;

    // The frame's resizable state; only the fixed-size kind says no.
    virtual bool IsResizable() const { return true; }
    // Gives the frame a sizing border and the maximise box (print
    // preparation calls it); nothing for frames that have them.
    virtual void MakeResizable() {}

    // The close question of the frame, which every road that closes it
    // asks first: a plain delete skips closeEvent, so the main window asks
    // each frame that holds unconfirmed work before it closes the frames.
    // By default the frame holds what its views hold, and asks each view
    // that holds some its question in turn (CTarnelView::QueryClose); false
    // at the first that keeps the frame open.
    virtual bool HoldsUnconfirmedWork() const;
    virtual bool QueryClose();

protected:
    // Closes only once QueryClose lets it (the close box, close()).
    void closeEvent(QCloseEvent* event) override;
    // The frame's client widget holding the views: by default the one view,
    // or the views stacked top to bottom.
    virtual QWidget* MakeClient(const std::vector<CTarnelView*>& views);

    CCommandMap m_commands;

private:
    void OnStateChanged(Qt::WindowStates oldState, Qt::WindowStates newState);

    std::vector<CTarnelView*> m_views;
};

class CFrmNonResizing : public CFrmTarnelBase
{
    Q_OBJECT

public:
    explicit CFrmNonResizing(QWidget* parent = nullptr);

    bool IsResizable() const override { return m_resizable; }
    void MakeResizable() override;
    // Fixes the frame's size (while it is not resizable).
    void SetFrameSize(const QSize& size);

private:
    bool m_resizable = false;
};

// A template row's factory: a new frame of kind Frame with one view of each
// of the kinds Views, created in the main window's MDI area and given their
// initial updates.
template <class Frame, class... Views>
std::function<QWidget*(CDocTarnelQOV&)> MakeFrameFactory()
{
    return [](CDocTarnelQOV&) -> QWidget* {
        auto* frame = new Frame;
        frame->Create({static_cast<CTarnelView*>(new Views)...});
        return frame;
    };
}

// True when the frame holds a view of the kind T or derived from it.
template <class T>
bool HasViewOfKind(const CFrmTarnelBase& frame)
{
    for (CTarnelView* view : frame.GetViews())
        if (dynamic_cast<T*>(view))
            return true;
    return false;
}

// The frame of the view that holds the widget, or null.
CFrmTarnelBase* FindParentFrame(const QWidget* widget);

// The command chain of the MDI area's current child: its active view, then
// the frame. True when some window of the chain handles the command (state
// filled, or the command run when enabled with ran telling so).
bool GetRoutedCommandState(const QMdiArea* area, int id, CCommandState& state);
bool ExecuteRoutedCommand(const QMdiArea* area, int id, bool& ran);
