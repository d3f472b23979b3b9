/*
 * Tests the scroll helper first against a fake window and then against a real tab page holding a
 * large grid. The fake records what the helper sets on each bar and adds up every ScrollWindow
 * offset, so after any sequence of actions the content offset must equal minus the bar position.
 * Each table case attaches a fresh helper, sets a display 300 wide and the case's height, replays
 * the actions, then checks page, position, bar and content together. The widget test drives the
 * real page through a wheel event and through the bars' setValue.
 */
#include "controls/ScrollHelper.h"
#include "controls/SpreadGrid.h"
#include "controls/TabDialogSpreadSheet.h"
#include "qtsupport/UiHooksTestScope.h"

#include <fmt/format.h>

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// A window of a given client size that records what the helper does to it.
class CFakeScrollWindow : public CIScrollWindow
{
public:
    // Client size read by the helper; the height actions change height before calling OnSize.
    int width = 400;
    int height = 400;
    // Lines per wheel notch as reported to the helper; the last case shows -1 giving a whole page
    // per notch.
    int wheelLines = 3;
    // Thumb position per bar, indexed by Bar, returned while the helper handles kThumbTrack.
    int track[2] = {0, 0};
    // Last values set per bar, indexed by Bar; SetScrollPos changes only the position, not maximum
    // or page.
    struct Info
    {
        int maximum = 0;
        int page = 0;
        int position = 0;
    } bars[2];
    int contentX = 0;
    int contentY = 0;

    int GetClientWidthSB() const override { return width; }
    int GetClientHeightSB() const override { return height; }
    int GetScrollPos(Bar bar) const override { return bars[bar].position; }
    int GetTrackPos(Bar bar) const override { return track[bar]; }
    void SetScrollInfo(Bar bar, int maximum, int page, int position) override { bars[bar] = {maximum, page, position}; }
    int GetScrollMaximum(Bar bar) const override { return bars[bar].maximum; }
    void SetScrollPos(Bar bar, int position) override { bars[bar].position = position; }
    // Offsets are summed rather than a position stored, so a helper that scrolls by the wrong
    // delta shows up as contentY no longer equal to minus the position.
    void ScrollWindow(int dx, int dy) override
    {
        contentX += dx;
        contentY += dy;
    }
    int GetWheelScrollLines() const override { return wheelLines; }
};

// One table row; lastWheelHandled keeps its default of true except where the last wheel action
// must be refused.
struct ScrollCase
{
    std::string name;
    int displayHeight;
    int windowHeight;
    // Applied in order after the display size is set.
    std::vector<std::string> actions;
    int expectedPage;
    int expectedPosition;
    int expectedContentY;  // the content's offset: minus the position
    bool lastWheelHandled = true;
};

TEST(ScrollHelperTest, PagePositionsAndSteps)
{
    // With display 600 and window 400 the range is 600 - 400 = 200: a line step and a three-line
    // notch both move 60, six lines move 120, a -40 delta still moves 60, and page down from 0
    // stops at 200.
    const std::vector<ScrollCase> cases = {
        {"taller page gets a vertical bar", 600, 400, {}, 400, 0, 0},
        {"one notch with 3 lines", 600, 400, {"wheel-120"}, 400, 60, -60},
        {"one notch with 6 lines", 600, 400, {"lines6", "wheel-120"}, 400, 120, -120},
        {"a high-resolution delta still scrolls a line", 600, 400, {"wheel-40"}, 400, 60, -60},
        {"two notches with 3 lines", 900, 400, {"wheel-240"}, 400, 120, -120},
        {"line down", 600, 400, {"linedown"}, 400, 60, -60},
        {"line up at the top stays", 600, 400, {"lineup"}, 400, 0, 0},
        {"page down is clamped at the end", 600, 400, {"pagedown"}, 400, 200, -200},
        {"dragging past the end stops at display - page", 600, 400, {"track900"}, 400, 200, -200},
        {"dragging before the start stops at 0", 600, 400, {"linedown", "track-50"}, 400, 0, 0},
        {"a whole page scrolls back to the origin", 600, 400, {"linedown", "height700"}, 0, 0, 0},
        // 100 x 300 / 400 = 75 (the ratio truncated first would give 0).
        {"resize scales the position", 1000, 400, {"track100", "height300"}, 300, 75, -75},
        // 150 x 500 / 400 = 187.5 -> 187, limited to 600 - 500 - 1 = 99.
        {"resize limits the position", 600, 400, {"track150", "height500"}, 500, 99, -99},
        {"the wheel is not handled without a range", 300, 400, {"wheel-120"}, 0, 0, 0, false},
        {"a page per notch", 1000, 400, {"lines-1", "wheel-120"}, 400, 400, -400},
    };
    for (const ScrollCase& test : cases)
    {
        SCOPED_TRACE(test.name);
        CFakeScrollWindow window;
        window.height = test.windowHeight;
        CScrollHelper helper;
        helper.Attach(&window);
        helper.SetDisplaySize(300, test.displayHeight);
        bool handled = true;
        for (const std::string& action : test.actions)
        {
            // Each action is a keyword with an integer suffix where it needs one, read by stoi:
            // wheel-120 passes -120 as the delta, and track150 sets the thumb to 150 before
            // kThumbTrack.
            if (action.rfind("wheel", 0) == 0)
                handled = helper.OnMouseWheel(std::stoi(action.substr(5)));
            else if (action.rfind("lines", 0) == 0)
                window.wheelLines = std::stoi(action.substr(5));
            else if (action == "linedown")
                helper.OnVScroll(CScrollHelper::kLineDown);
            else if (action == "lineup")
                helper.OnVScroll(CScrollHelper::kLineUp);
            else if (action == "pagedown")
                helper.OnVScroll(CScrollHelper::kPageDown);
            else if (action.rfind("track", 0) == 0)
            {
                window.track[CIScrollWindow::kVertical] = std::stoi(action.substr(5));
                helper.OnVScroll(CScrollHelper::kThumbTrack);
            }
            else if (action.rfind("height", 0) == 0)
            {
                // The new height only takes effect through OnSize, which recomputes the page and
                // rescales the position.
                window.height = std::stoi(action.substr(6));
                helper.OnSize(window.width, window.height);
            }
        }
        EXPECT_EQ(helper.GetPageSize().cy, test.expectedPage);
        EXPECT_EQ(helper.GetScrollPos().cy, test.expectedPosition);
        EXPECT_EQ(window.bars[CIScrollWindow::kVertical].position, test.expectedPosition);
        EXPECT_EQ(window.contentY, test.expectedContentY);
        EXPECT_EQ(handled, test.lastWheelHandled);
        // The width fits: no horizontal bar.
        EXPECT_EQ(helper.GetPageSize().cx, 0);
        // A shown bar has maximum display - 1, e.g. 599 for a 600 display; a zero page means no
        // bar, so its maximum is not checked.
        if (test.expectedPage > 0)
            EXPECT_EQ(window.bars[CIScrollWindow::kVertical].maximum, test.displayHeight - 1);
    }
}

}  // namespace

namespace
{

// A page whose grid is larger than the page: both bars show, the wheel and
// the bars move the content, and the content never leaves a gap.
TEST(TabDialogSpreadSheetTest, LargeContentScrollsWithBarsAndWheel)
{
    // A 700 x 500 grid inside a 320 x 220 page overflows in both directions, so both bars must
    // appear.
    QWidget host;
    auto* pagePointer = new CTabDialogSpreadSheet;
    CTabDialogSpreadSheet& page = *pagePointer;
    auto* grid = new CSpreadGrid(page.GetContent());
    grid->GetSheet().SetColumnCount(8);
    grid->GetSheet().SetRowCount(30);
    for (int row = 1; row <= 30; ++row)
        for (int column = 1; column <= 8; ++column)
            grid->GetSheet().SetText(column, row, fmt::format("R{}C{}", row, column));
    grid->setGeometry(0, 0, 700, 500);
    // The content widget is sized to the grid before the page is created from it.
    page.GetContent()->resize(700, 500);
    page.CreatePage(&host);
    host.resize(320, 220);
    page.setGeometry(0, 0, 320, 220);
    host.show();
    // Bar visibility and content position are only checked after the window is exposed and pending
    // events have run.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    QCoreApplication::processEvents();

    QScrollBar* vertical = page.GetScrollBar(CIScrollWindow::kVertical);
    QScrollBar* horizontal = page.GetScrollBar(CIScrollWindow::kHorizontal);
    ASSERT_TRUE(vertical->isVisible());
    ASSERT_TRUE(horizontal->isVisible());
    EXPECT_EQ(page.GetContent()->pos(), QPoint(0, 0));
    tarnel_test::SaveScreenshot(host, QStringLiteral("tab-page-scrolling"));

    // One notch down moves the content up by the bar's new position.
    QWheelEvent down(QPointF(50, 50), page.mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    // The event is sent to the page itself, so it is the page's wheel handling that must move the
    // content.
    QApplication::sendEvent(&page, &down);
    EXPECT_GT(vertical->value(), 0);
    EXPECT_EQ(page.GetContent()->y(), -vertical->value());

    // Dragging the bars to their ends shows the content's far corner, no
    // further.
    vertical->setValue(vertical->maximum());
    horizontal->setValue(horizontal->maximum());
    // The content position must mirror the helper's scroll position on both axes.
    EXPECT_EQ(page.GetContent()->pos(),
              QPoint(-page.GetScrollHelper().GetScrollPos().cx, -page.GetScrollHelper().GetScrollPos().cy));
    // The +1 is there because geometry's bottom and right are inclusive; the content's far edge
    // must reach at least the edge of the area beside the bars.
    EXPECT_GE(page.GetContent()->geometry().bottom() + 1, page.height() - horizontal->height());
    EXPECT_GE(page.GetContent()->geometry().right() + 1, page.width() - vertical->width());
    tarnel_test::SaveScreenshot(host, QStringLiteral("tab-page-scrolled-to-end"));
}

}  // namespace
