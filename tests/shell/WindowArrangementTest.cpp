// Child frames arranged by Tile and Cascade inside the MDI area, and the
// window title and tree captions after the project's file changes.

#include "AppTestSupport.h"

#include "controls/FrmTarnelBase.h"
#include "controls/MDIClientWnd.h"
#include "controls/ViewBaseForm.h"
#include "pooling/PoolingGroup.h"
#include "project/DocTarnelQOV.h"
#include "shell/WorkgroupDlgBar.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRegion>
#include <QScrollArea>
#include <QScrollBar>
#include <QTreeWidgetItem>

namespace
{

using namespace app_test;
namespace TC = TarnelCommand;

// The part of a title bar from its left end that shows when the bar is in
// sight: the icon and the start of the caption.
constexpr int kTitleStart = 120;

// What keeps the frames' title bars out of sight, one line each: a title bar
// whose start is not wholly inside the viewport, one whose start a frame
// above covers (when covering counts), and a frame at the place of one
// before it.
QStringList TitleBarFaults(const QMdiArea& area, const std::vector<QMdiSubWindow*>& frames, bool covering = true)
{
    QStringList faults;
    const QRect room = area.viewport()->rect();
    const QList<QMdiSubWindow*> stacking = area.subWindowList(QMdiArea::StackingOrder);
    for (std::size_t i = 0; i < frames.size(); ++i)
    {
        const QMdiSubWindow* frame = frames[i];
        const QRect bar(frame->pos(), QSize(frame->width(), frame->widget()->mapTo(frame, QPoint(0, 0)).y()));
        if (!room.contains(QRect(bar.topLeft(), QSize(std::min(bar.width(), kTitleStart), bar.height()))))
            faults << QStringLiteral("%1: title bar outside the viewport").arg(i);
        QRegion start = QRegion(QRect(bar.topLeft(), QSize(std::min(bar.width(), kTitleStart), bar.height())));
        for (qsizetype above = stacking.indexOf(frame) + 1; above < stacking.size(); ++above)
            start -= stacking.at(above)->geometry();
        if (covering && start != QRegion(QRect(bar.topLeft(), QSize(std::min(bar.width(), kTitleStart), bar.height()))))
            faults << QStringLiteral("%1: title bar covered").arg(i);
        for (std::size_t j = 0; j < i; ++j)
            if (frames[j]->pos() == frame->pos())
                faults << QStringLiteral("%1: at the place of %2").arg(i).arg(j);
    }
    return faults;
}

// A frame to open: its size, fixed or not.
struct CFrame
{
    QSize size;
    bool fixed;
};

// Opens and shows a frame of each kind in the area, in order.
std::vector<QMdiSubWindow*> OpenFrames(QMdiArea& area, const std::vector<CFrame>& kinds)
{
    std::vector<QMdiSubWindow*> frames;
    for (const CFrame& kind : kinds)
    {
        QMdiSubWindow* frame = area.addSubWindow(new QWidget);
        if (kind.fixed)
            frame->setFixedSize(kind.size);
        else
            frame->resize(kind.size);
        frame->show();
        frames.push_back(frame);
    }
    return frames;
}

// Opens a frame of the size in the area and places it as a new frame.
QMdiSubWindow* OpenNewFrame(CMDIClientWnd& area, const QSize& size)
{
    QMdiSubWindow* frame = area.addSubWindow(new QWidget);
    frame->resize(size);
    frame->show();
    QCoreApplication::processEvents();
    area.PlaceNewFrame(*frame);
    QCoreApplication::processEvents();
    return frame;
}

class WindowArrangementTest : public ShellAppTest
{
protected:
    // The settings prepared and a copy of the sample project as A.txml in a
    // folder "work" of the test's home: its path.
    fs::path PrepareWorkCopy()
    {
        PrepareSettings();
        const fs::path folder = m_home.Path() / "work";
        fs::create_directories(folder);
        const fs::path copy = folder / "A.txml";
        fs::copy_file(kSamples / "project" / "sample.txml", copy);
        return copy;
    }

    // Starts the program with its main window shown at the size; *area is
    // then its MDI area.
    void ShowMainWindow(const QSize& size, CMDIClientWnd** area)
    {
        PrepareSettings();
        ASSERT_TRUE(Start());
        Frame().resize(size);
        Frame().show();
        QCoreApplication::processEvents();
        *area = qobject_cast<CMDIClientWnd*>(Frame().GetMdiArea());
        ASSERT_NE(*area, nullptr);
    }
};

TEST_F(WindowArrangementTest, TileAndCascadeKeepTheMainWindowAndEachFramesMinimumSize)
{
    CMDIClientWnd* area = nullptr;
    ASSERT_NO_FATAL_FAILURE(ShowMainWindow({1200, 700}, &area));
    const QSize mainSize = Frame().size();

    // Six frames whose contents cannot shrink below their minimum; together
    // they need more room than the area has.
    const QSize minimums[] = {{420, 300}, {500, 350}, {300, 200}, {600, 400}, {450, 320}, {380, 260}};
    std::vector<QMdiSubWindow*> frames;
    for (const QSize& minimum : minimums)
    {
        auto* content = new QWidget;
        content->setMinimumSize(minimum);
        QMdiSubWindow* frame = area->addSubWindow(content);
        frame->resize(minimum + QSize(40, 40));
        frame->show();
        frames.push_back(frame);
    }
    QCoreApplication::processEvents();

    struct Case
    {
        const char* name;
        int command;
    };
    for (const Case& c : {Case{"tile", TC::kTile}, Case{"cascade", TC::kCascade}, Case{"tile again", TC::kTile}})
    {
        ASSERT_TRUE(Frame().ExecuteCommand(c.command)) << c.name;
        QCoreApplication::processEvents();
        EXPECT_EQ(Frame().size(), mainSize) << c.name;
        for (QMdiSubWindow* frame : frames)
        {
            const QSize minimum = frame->widget()->minimumSize();
            EXPECT_GE(frame->widget()->width(), minimum.width()) << c.name;
            EXPECT_GE(frame->widget()->height(), minimum.height()) << c.name;
        }
    }
    // Cascade: each frame's title bar starts inside the viewport, one step
    // below and right of the one before.
    ASSERT_TRUE(Frame().ExecuteCommand(TC::kCascade));
    QCoreApplication::processEvents();
    const QRect viewport = area->viewport()->rect();
    for (std::size_t i = 0; i < frames.size(); ++i)
    {
        EXPECT_TRUE(viewport.contains(frames[i]->geometry().topLeft())) << i;
        if (i > 0 && frames[i]->y() > 0)
        {
            EXPECT_GT(frames[i]->x(), frames[i - 1]->x()) << i;
            EXPECT_GT(frames[i]->y(), frames[i - 1]->y()) << i;
        }
    }
    // A frame that fits keeps its size through Cascade.
    auto* fitting = new QWidget;
    fitting->setMinimumSize(200, 150);
    QMdiSubWindow* small = area->addSubWindow(fitting);
    small->resize(500, 400);
    small->show();
    ASSERT_TRUE(Frame().ExecuteCommand(TC::kCascade));
    QCoreApplication::processEvents();
    EXPECT_EQ(small->size(), QSize(500, 400));
    Frame().CloseAllChildren();
    QCoreApplication::processEvents();
}

// Frames as the user opens them (sizes wanted, fixed sizes), then Cascade:
// every title bar inside the area with its start in sight, no two frames at
// one place, and every frame keeps its size, those larger than the room
// from their place reaching past the area's edges, which then scrolls. More
// frames than title bars fit down the area start the cascade again at the
// top, one step further right; then later frames cover the start of earlier
// title bars, but every title bar stays inside the area.
TEST_F(WindowArrangementTest, CascadeKeepsEveryTitleBarInSightAndNoTwoFramesAtOnePlace)
{
    CMDIClientWnd* area = nullptr;
    ASSERT_NO_FATAL_FAILURE(ShowMainWindow({1366, 768}, &area));
    struct Case
    {
        const char* what;
        std::vector<CFrame> frames;
        bool uncovered;
    };
    // The dashboards, the site's time series and growth curve, both pooled
    // fittings views (fixed sizes) and both pooled graphs.
    const std::vector<CFrame> pooledAnalysis = {{{914, 708}, false}, {{954, 708}, false}, {{720, 520}, false},
                                                {{900, 600}, false}, {{628, 623}, true},  {{628, 389}, true},
                                                {{900, 600}, false}, {{900, 600}, false}};
    std::vector<CFrame> tallLast(6, CFrame{{400, 300}, false});
    tallLast.push_back({{500, 600}, true});
    const Case cases[] = {
        {"the windows of a pooled analysis", pooledAnalysis, true},
        {"a fixed frame too tall for its place in creation order", tallLast, true},
        {"forty small frames", std::vector<CFrame>(40, CFrame{{300, 200}, false}), false},
    };
    for (const Case& c : cases)
    {
        const std::vector<QMdiSubWindow*> frames = OpenFrames(*area, c.frames);
        QCoreApplication::processEvents();
        ASSERT_TRUE(Frame().ExecuteCommand(TC::kCascade)) << c.what;
        QCoreApplication::processEvents();
        const QRect room = area->viewport()->rect();
        EXPECT_EQ(TitleBarFaults(*area, frames, c.uncovered).join(QLatin1Char('\n')).toStdString(), "") << c.what;
        bool pastBottom = false;
        for (std::size_t i = 0; i < frames.size(); ++i)
        {
            EXPECT_EQ(frames[i]->size(), c.frames[i].size) << c.what << " " << i;
            pastBottom = pastBottom || frames[i]->geometry().bottom() >= room.height();
        }
        EXPECT_EQ(area->verticalScrollBar()->isVisible(), pastBottom) << c.what;
        if (c.frames.size() > 30)
            EXPECT_GT(frames.back()->x(), frames.back()->y()) << c.what << ": the last frame in a later round";
        for (QMdiSubWindow* frame : frames)
            delete frame;
        QCoreApplication::processEvents();
    }
}

// The frame the user made active (from the Window menu, say) before
// Cascade goes last, on top of the others, and stays active; the others
// keep their order, every title bar in sight.
TEST_F(WindowArrangementTest, CascadePutsTheActiveFrameOnTop)
{
    CMDIClientWnd* area = nullptr;
    ASSERT_NO_FATAL_FAILURE(ShowMainWindow({1366, 768}, &area));
    const std::vector<QMdiSubWindow*> frames =
        OpenFrames(*area, std::vector<CFrame>(4, CFrame{{500, 400}, false}));
    area->setActiveSubWindow(frames[1]);
    QCoreApplication::processEvents();
    ASSERT_TRUE(Frame().ExecuteCommand(TC::kCascade));
    QCoreApplication::processEvents();
    EXPECT_EQ(area->activeSubWindow(), frames[1]);
    EXPECT_EQ(area->subWindowList(QMdiArea::StackingOrder).constLast(), frames[1]);
    const std::vector<QMdiSubWindow*> order = {frames[0], frames[2], frames[3], frames[1]};
    for (std::size_t i = 1; i < order.size(); ++i)
        EXPECT_GT(order[i]->y(), order[i - 1]->y()) << i;
    EXPECT_EQ(TitleBarFaults(*area, order).join(QLatin1Char('\n')).toStdString(), "");
    Frame().CloseAllChildren();
    QCoreApplication::processEvents();
}

// Frames of one size larger than half the area, opened one after another as
// the chart windows open: each inside the area, none at the place of another.
TEST_F(WindowArrangementTest, NewFramesNeverOpenAtThePlaceOfAnother)
{
    CMDIClientWnd* area = nullptr;
    ASSERT_NO_FATAL_FAILURE(ShowMainWindow({1366, 768}, &area));
    std::vector<QMdiSubWindow*> frames;
    for (int i = 0; i < 16; ++i)
    {
        frames.push_back(OpenNewFrame(*area, {900, 600}));
    }
    const QRect room = area->viewport()->rect();
    ASSERT_LT(room.height(), 2 * 600);
    EXPECT_EQ(TitleBarFaults(*area, frames, false).join(QLatin1Char('\n')).toStdString(), "");
    for (QMdiSubWindow* frame : frames)
        EXPECT_TRUE(room.contains(frame->geometry()));
    Frame().CloseAllChildren();
    QCoreApplication::processEvents();
}

// A frame as wide as the area, opened over one at the top left corner (as
// the pooled dashboard over the single-site one), keeps its whole width: it
// steps down only. A narrower one still steps down and to the right.
TEST_F(WindowArrangementTest, AWideNewFrameStepsDownOnlyAndKeepsItsWidth)
{
    CMDIClientWnd* area = nullptr;
    ASSERT_NO_FATAL_FAILURE(ShowMainWindow({1366, 768}, &area));
    const QSize room = area->viewport()->size();
    const auto open = [area](const QSize& size) { return OpenNewFrame(*area, size); };
    QMdiSubWindow* first = open({room.width(), 500});
    ASSERT_EQ(first->pos(), QPoint(0, 0));
    QMdiSubWindow* wide = open({room.width(), 500});
    EXPECT_EQ(wide->x(), 0);
    EXPECT_GT(wide->y(), 0);
    EXPECT_EQ(wide->width(), room.width());
    QMdiSubWindow* narrow = open({600, 400});
    EXPECT_GT(narrow->x(), 0);
    EXPECT_EQ(narrow->size(), QSize(600, 400));
    EXPECT_EQ(TitleBarFaults(*area, {first, wide, narrow}, false).join(QLatin1Char('\n')).toStdString(), "");
    Frame().CloseAllChildren();
    QCoreApplication::processEvents();
}

// A form view in a new frame of the main window's area, its form asking for
// the size; the frame is placed as a new frame.
CTarnelFormView* OpenFormView(CMDIClientWnd& area, const QSize& form)
{
    auto* view = new CViewBaseForm(200);
    view->GetForm()->setMinimumSize(form);
    auto* frame = new CFrmTarnelBase;
    frame->setWindowTitle(QStringLiteral("Form %1 x %2").arg(form.width()).arg(form.height()));
    frame->Create({view}, &area);
    area.PlaceNewFrame(*frame);
    QCoreApplication::processEvents();
    return view;
}

// A new frame whose form needs all the area's height (as the pooled
// dashboard's), opened after one at the top left corner (the single-site
// dashboard): no cascade step from there keeps its form whole, so it takes
// the place that does, over the other frame. A frame with room to step
// still steps. A frame opened again where its form would be cut moves back
// so that its form shows whole.
TEST_F(WindowArrangementTest, ANewFrameTakesThePlaceThatShowsItsWholeFormEvenOverAnother)
{
    CMDIClientWnd* area = nullptr;
    ASSERT_NO_FATAL_FAILURE(ShowMainWindow({1366, 768}, &area));
    const QSize room = area->viewport()->size();
    CTarnelFormView* first = OpenFormView(*area, {600, 400});
    QMdiSubWindow* firstFrame = first->GetParentFrame();
    ASSERT_EQ(firstFrame->pos(), QPoint(0, 0));
    CTarnelFormView* tall = OpenFormView(*area, {room.width() - 100, 2000});
    QMdiSubWindow* tallFrame = tall->GetParentFrame();
    EXPECT_EQ(tallFrame->height(), room.height());
    EXPECT_EQ(tallFrame->y(), 0);
    EXPECT_GE(tall->GetScrollArea()->viewport()->width(), room.width() - 100);
    EXPECT_TRUE(QRect(QPoint(0, 0), room).contains(tallFrame->geometry()));

    CTarnelFormView* whole = OpenFormView(*area, {room.width() + 500, room.height() + 500});
    QMdiSubWindow* wholeFrame = whole->GetParentFrame();
    EXPECT_EQ(wholeFrame->geometry(), QRect(QPoint(0, 0), room)) << "over the first frame";

    CTarnelFormView* small = OpenFormView(*area, {300, 200});
    QMdiSubWindow* smallFrame = small->GetParentFrame();
    EXPECT_NE(smallFrame->pos(), firstFrame->pos());
    EXPECT_GE(small->GetScrollArea()->viewport()->width(), 300);
    EXPECT_GE(small->GetScrollArea()->viewport()->height(), 200);

    // Moved by the user to the bottom right corner, then opened again.
    smallFrame->move(room.width() - 150, room.height() - 100);
    QCoreApplication::processEvents();
    area->FitReopenedFrame(*smallFrame);
    QCoreApplication::processEvents();
    EXPECT_TRUE(QRect(QPoint(0, 0), area->viewport()->size()).contains(smallFrame->geometry()));
    EXPECT_GE(small->GetScrollArea()->viewport()->width(), 300);
    EXPECT_GE(small->GetScrollArea()->viewport()->height(), 200);
    Frame().CloseAllChildren();
    QCoreApplication::processEvents();
}

// Form views whose forms ask for the sizes of the dashboard's, the station
// details' and the Station Manager's, and one form wider than any screen:
// Tile makes them scroll, and Cascade gives each frame its whole form again,
// or the MDI area's size where the form needs more, reaching past the
// area's edges where the room from its place is less.
// A frame that opens larger than the area brings up the area's scroll bars
// until it is placed: it still gets the whole area, and the scroll bars go.
// Beside a frame that reaches past the area, whose scroll bars stay, it gets
// the room left beside them.
TEST_F(WindowArrangementTest, ANewFrameLargerThanTheAreaGetsTheWholeArea)
{
    CMDIClientWnd* area = nullptr;
    ASSERT_NO_FATAL_FAILURE(ShowMainWindow({1000, 700}, &area));
    const auto open = [area](const QSize& size) { return OpenNewFrame(*area, size); };
    QMdiSubWindow* large = open({3000, 3000});
    const QSize whole = area->viewport()->size();
    EXPECT_EQ(large->geometry(), QRect(QPoint(0, 0), whole));
    EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(area->verticalScrollBar()->isVisible());
    large->close();
    QCoreApplication::processEvents();

    QMdiSubWindow* past = open({200, 200});
    past->move(whole.width() - 100, 0);
    QCoreApplication::processEvents();
    ASSERT_TRUE(area->horizontalScrollBar()->isVisible());
    const QSize left = area->viewport()->size();
    QMdiSubWindow* next = open({3000, 3000});
    EXPECT_EQ(next->size(), left);
}

TEST_F(WindowArrangementTest, CascadeAfterTileGivesEachFrameTheSizeOfItsForm)
{
    CMDIClientWnd* area = nullptr;
    ASSERT_NO_FATAL_FAILURE(ShowMainWindow({1366, 768}, &area));
    const QSize forms[] = {{909, 596}, {880, 520}, {857, 490}, {2000, 300}};
    std::vector<CTarnelFormView*> views;
    for (const QSize& form : forms)
    {
        auto* view = new CViewBaseForm(200);
        view->GetForm()->setMinimumSize(form);
        auto* frame = new CFrmTarnelBase;
        frame->setWindowTitle(QStringLiteral("Form %1 x %2").arg(form.width()).arg(form.height()));
        frame->Create({view});
        area->PlaceNewFrame(*frame);
        views.push_back(view);
    }
    QCoreApplication::processEvents();
    const QSize room = area->viewport()->size();
    ASSERT_GT(room.width(), 909 + 20);
    ASSERT_GT(room.height(), 596 + 40);

    // Each form shows whole (its viewport at least the form's size), or the
    // frame is as large as the area in that direction.
    const auto expectWholeForms = [&](const char* when) {
        for (std::size_t i = 0; i < views.size(); ++i)
        {
            const QSize form = forms[i];
            const QWidget* sight = views[i]->GetScrollArea()->viewport();
            const QMdiSubWindow* frame = views[i]->GetParentFrame();
            if (frame->width() < room.width())
            {
                EXPECT_GE(sight->width(), form.width()) << when << " " << i;
            }
            else
            {
                EXPECT_EQ(frame->width(), room.width()) << when << " " << i;
            }
            if (frame->height() < room.height())
            {
                EXPECT_GE(sight->height(), form.height()) << when << " " << i;
            }
            else
            {
                EXPECT_EQ(frame->height(), room.height()) << when << " " << i;
            }
        }
    };
    expectWholeForms("opened");
    for (CTarnelFormView* view : views)
        EXPECT_TRUE(QRect(QPoint(0, 0), room).contains(view->GetParentFrame()->geometry()));

    ASSERT_TRUE(Frame().ExecuteCommand(TC::kTile));
    QCoreApplication::processEvents();
    for (std::size_t i = 0; i < views.size(); ++i)
        EXPECT_LT(views[i]->GetScrollArea()->viewport()->width(), forms[i].width()) << "tiled " << i;

    ASSERT_TRUE(Frame().ExecuteCommand(TC::kCascade));
    QCoreApplication::processEvents();
    expectWholeForms("cascaded after tile");
    // The widest frame reaches past the right edge, where the area scrolls.
    EXPECT_GT(views[3]->GetParentFrame()->geometry().right(), room.width() - 1);
    EXPECT_TRUE(area->horizontalScrollBar()->isVisible());
    Frame().CloseAllChildren();
    QCoreApplication::processEvents();
}

// Frames of a fixed size larger than their tile (as the fittings views) and
// frames that opened larger than a tile with nothing that scrolls (as the
// chart windows): Tile keeps every frame inside the area, those that fit
// their tile on top, and Cascade gives each frame the size it had before.
TEST_F(WindowArrangementTest, TileKeepsFixedFramesInsideTheAreaAndCascadeGivesBackTheSizeBeforeTile)
{
    CMDIClientWnd* area = nullptr;
    ASSERT_NO_FATAL_FAILURE(ShowMainWindow({1366, 768}, &area));
    const CFrame kinds[] = {{{900, 600}, false}, {{628, 623}, true}, {{900, 600}, false},
                            {{628, 389}, true},  {{940, 690}, false}, {{808, 608}, false}};
    const std::vector<QMdiSubWindow*> frames = OpenFrames(*area, {std::begin(kinds), std::end(kinds)});
    QCoreApplication::processEvents();
    ASSERT_TRUE(Frame().ExecuteCommand(TC::kTile));
    QCoreApplication::processEvents();
    QRect room = area->viewport()->rect();
    ASSERT_LT(room.height(), 2 * 600);
    const QList<QMdiSubWindow*> stacking = area->subWindowList(QMdiArea::StackingOrder);
    for (std::size_t i = 0; i < frames.size(); ++i)
    {
        EXPECT_TRUE(room.contains(frames[i]->geometry())) << i;
        if (kinds[i].fixed)
        {
            EXPECT_EQ(frames[i]->size(), kinds[i].size) << i;
        }
        else
        {
            EXPECT_LT(frames[i]->width(), kinds[i].size.width()) << i;
            // A frame that fits its tile lies above every fixed one.
            for (std::size_t j = 0; j < frames.size(); ++j)
            {
                if (kinds[j].fixed)
                {
                    EXPECT_GT(stacking.indexOf(frames[i]), stacking.indexOf(frames[j])) << i << " " << j;
                }
            }
        }
    }
    // Every title bar starts in sight: a fixed frame at the top left corner
    // of a tile of its own.
    EXPECT_EQ(TitleBarFaults(*area, frames).join(QLatin1Char('\n')).toStdString(), "");
    // Tiled frames that fit their tiles do not overlap.
    for (std::size_t i = 0; i < frames.size(); ++i)
    {
        for (std::size_t j = i + 1; j < frames.size(); ++j)
        {
            if (!kinds[i].fixed && !kinds[j].fixed)
            {
                EXPECT_FALSE(frames[i]->geometry().intersects(frames[j]->geometry())) << i << " " << j;
            }
        }
    }

    ASSERT_TRUE(Frame().ExecuteCommand(TC::kCascade));
    QCoreApplication::processEvents();
    for (std::size_t i = 0; i < frames.size(); ++i)
        EXPECT_EQ(frames[i]->size(), kinds[i].size) << i;
    EXPECT_EQ(TitleBarFaults(*area, frames).join(QLatin1Char('\n')).toStdString(), "");
    // A second Cascade keeps the sizes: the size from before Tile is given
    // back once.
    frames[0]->resize(500, 400);
    ASSERT_TRUE(Frame().ExecuteCommand(TC::kCascade));
    QCoreApplication::processEvents();
    EXPECT_EQ(frames[0]->size(), QSize(500, 400));
    Frame().CloseAllChildren();
    QCoreApplication::processEvents();
}

// The project menu's Window menu, as the user opens it, lists the open
// frames after its commands in the order they opened, numbered, the active
// one checked; a "&" of a title shows as such. Choosing one activates its
// frame, a minimised one restored; a closed frame leaves the list.
TEST_F(WindowArrangementTest, TheWindowMenuListsTheOpenFramesAndActivatesTheOneChosen)
{
    CMDIClientWnd* area = nullptr;
    ASSERT_NO_FATAL_FAILURE(ShowMainWindow({1366, 768}, &area));
    QMenu* window = nullptr;
    for (QAction* top : Frame().GetMenuBar(TC::kMenuProject)->actions())
    {
        if (top->text() == QLatin1String("&Window"))
            window = top->menu();
    }
    ASSERT_NE(window, nullptr);
    const QStringList titles = {QStringLiteral("Pooled & QMED analysis dashboard"), QStringLiteral("Station Manager"),
                                QStringLiteral("Station historical data")};
    std::vector<QMdiSubWindow*> frames;
    for (const QString& title : titles)
    {
        QMdiSubWindow* frame = OpenNewFrame(*area, {400, 300});
        frame->setWindowTitle(title);
        frames.push_back(frame);
    }
    area->setActiveSubWindow(frames[1]);
    QCoreApplication::processEvents();

    // The texts after the commands' items and the separator, "*" marking a
    // checked one.
    const auto listed = [window] {
        emit window->aboutToShow();
        QStringList texts;
        const QList<QAction*> actions = window->actions();
        for (qsizetype i = 4; i < actions.size(); ++i)
            texts << (actions[i]->isChecked() ? QStringLiteral("*") : QString()) + actions[i]->text();
        return std::make_pair(actions.size() > 3 && actions[3]->isSeparator(), texts.join(QLatin1Char('|')));
    };
    const auto [separated, texts] = listed();
    EXPECT_TRUE(separated);
    EXPECT_EQ(texts.toStdString(),
              "&1 Pooled && QMED analysis dashboard|*&2 Station Manager|&3 Station historical data");
    // Shown twice, the list is not repeated.
    EXPECT_EQ(listed().second, texts);

    frames[0]->showMinimized();
    QCoreApplication::processEvents();
    emit window->aboutToShow();
    window->actions().at(4)->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(area->activeSubWindow(), frames[0]);
    EXPECT_FALSE(frames[0]->isMinimized());
    EXPECT_EQ(listed().second.toStdString(),
              "*&1 Pooled && QMED analysis dashboard|&2 Station Manager|&3 Station historical data");

    frames[1]->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(listed().second.toStdString(), "*&1 Pooled && QMED analysis dashboard|&2 Station historical data");
    Frame().CloseAllChildren();
    QCoreApplication::processEvents();
    EXPECT_EQ(listed().second.toStdString(), "");
}

// The action of the project menu's File menu that runs the command.
QAction* FileMenuAction(CFrmTarnelQOV& frame, int command)
{
    QMenu* file = frame.GetMenuBar(TC::kMenuProject)->actions().front()->menu();
    for (QAction* action : file->actions())
    {
        if (action->property("tarnelCommand").toInt() == command)
            return action;
    }
    return nullptr;
}

// File > Save As, chosen in the menu as the user does, names the new file
// in the title and the tree's captions: for a new project and for one
// opened from a file.
TEST_F(WindowArrangementTest, SaveAsNamesTheNewFileInTheTitleAndTheTree)
{
    const fs::path original = PrepareWorkCopy();
    const fs::path folder = original.parent_path();
    struct Case
    {
        const char* name;
        QStringList arguments;  // the program's: none for a new project
        const char* titleBefore;
        const char* savedAs;
    };
    const Case cases[] = {
        {"new project", {}, "TARNEL 5 Project - Untitled", "New.txml"},
        {"opened project", {QString::fromStdString(original.string())}, "TARNEL 5 Project - A.txml", "B.txml"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Start(c.arguments));
        ASSERT_NE(Frame().GetProject(), nullptr);
        EXPECT_EQ(Frame().windowTitle().toStdString(), c.titleBefore);

        const fs::path renamed = folder / c.savedAs;
        m_ui.ExpectFileDialog(CUiFileDialogResult{true, {QString::fromStdString(renamed.string())}, {}});
        QAction* saveAs = FileMenuAction(Frame(), TC::kSaveAs);
        ASSERT_NE(saveAs, nullptr);
        ASSERT_TRUE(saveAs->isEnabled());
        saveAs->trigger();
        ASSERT_TRUE(fs::exists(renamed));
        EXPECT_EQ(std::string(Frame().GetProject()->GetProjectPath()), renamed.string());

        const CWorkgroupDlgBar* bar = Frame().GetWorkgroupBar();
        const QString stem = QString::fromStdString(renamed.stem().string());
        struct Caption
        {
            const char* what;
            QString text;
            QString expected;
        };
        const Caption captions[] = {
            {"title", Frame().windowTitle(),
             QStringLiteral("TARNEL 5 Project - %1").arg(QString::fromStdString(renamed.filename().string()))},
            {"bar", bar->windowTitle(), QStringLiteral("Project - ") + stem},
            {"site header", bar->GetSiteHeader()->text(0), QStringLiteral("Site of Interest - ") + stem},
            {"pooled header", bar->GetPooledHeader()->text(0), QStringLiteral("Pooled & QMED Analysis - ") + stem},
        };
        for (const Caption& caption : captions)
            EXPECT_EQ(caption.text.toStdString(), caption.expected.toStdString()) << caption.what;
        Frame().CloseAllChildren();
        QCoreApplication::processEvents();
        m_app.reset();
    }
}

// Save As into a place that cannot be written: one box, and the project
// keeps its name (title, tree captions), its file and its save target:
// Save and the exit's Yes write the file it had, and the refused name never
// reaches the recent files.
TEST_F(WindowArrangementTest, AFailedSaveAsKeepsTheNameAndTheSaveTarget)
{
    const fs::path original = PrepareWorkCopy();
    // A "folder" that is a file: nothing can be written below it.
    const fs::path blocker = original.parent_path() / "blocked";
    std::ofstream(blocker) << "a file";
    const fs::path refused = blocker / "B.txml";
    ASSERT_TRUE(Start({QString::fromStdString(original.string())}));
    CDocTarnelQOV* project = Frame().GetProject();
    ASSERT_NE(project, nullptr);
    const CWorkgroupDlgBar* bar = Frame().GetWorkgroupBar();
    const auto captions = [&] {
        return std::vector<std::string>{Frame().windowTitle().toStdString(), bar->windowTitle().toStdString(),
                                        bar->GetSiteHeader()->text(0).toStdString(),
                                        bar->GetPooledHeader()->text(0).toStdString(),
                                        std::string(project->GetTitle())};
    };
    const std::vector<std::string> before = captions();
    ASSERT_EQ(before[0], "TARNEL 5 Project - A.txml");

    project->GetPoolingGroupAt(0)->SetName("Renamed");
    m_ui.ExpectFileDialog(CUiFileDialogResult{true, {QString::fromStdString(refused.string())}, {}});
    m_ui.ExpectMessageBox(QMessageBox::Ok);
    QAction* saveAs = FileMenuAction(Frame(), TC::kSaveAs);
    ASSERT_NE(saveAs, nullptr);
    saveAs->trigger();
    ASSERT_EQ(m_ui.messageBoxes.size(), 1u);
    EXPECT_EQ(m_ui.messageBoxes[0].text.toStdString().rfind("Unable to save project file " + refused.string(), 0),
              0u)
        << m_ui.messageBoxes[0].text.toStdString();
    EXPECT_FALSE(fs::exists(refused));
    EXPECT_EQ(std::string(project->GetProjectPath()), original.string());
    EXPECT_EQ(captions(), before);
    EXPECT_TRUE(project->IsModifiedDeep());
    for (const std::string& entry : m_app->GetRecentFiles())
        EXPECT_NE(entry, refused.string());

    // Save writes the file the project had.
    QAction* save = FileMenuAction(Frame(), TC::kSave);
    ASSERT_NE(save, nullptr);
    save->trigger();
    EXPECT_EQ(m_ui.messageBoxes.size(), 1u);
    EXPECT_NE(ReadFile(original).find("name=\"Renamed\""), std::string::npos);
    EXPECT_FALSE(project->IsModifiedDeep());

    // So does the exit's Yes.
    project->GetPoolingGroupAt(0)->SetName("Renamed again");
    m_ui.ExpectMessageBox(QMessageBox::Yes);
    EXPECT_TRUE(Frame().close());
    EXPECT_NE(ReadFile(original).find("name=\"Renamed again\""), std::string::npos);
    EXPECT_FALSE(fs::exists(refused));
}

}  // namespace
