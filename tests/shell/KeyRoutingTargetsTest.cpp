// The key routing hands a key to the active child window's view only when
// the key goes to a widget inside that child window: with a view active
// that swallows Enter and Escape (as the tab views do, so that their pages
// do not close), a popup menu is still chosen and dismissed by keys.

#include "AppTestSupport.h"
#include "controls/KeyRouting.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <vector>

namespace
{

using namespace app_test;

// A view with a page (an edit box) that swallows Enter and Escape.
class CSwallowingView : public QWidget, public CIKeyRouting
{
public:
    CSwallowingView()
    {
        auto* layout = new QVBoxLayout(this);
        page = new QLineEdit(this);
        layout->addWidget(page);
    }
    bool PreTranslateKey(QKeyEvent& event) override
    {
        const int key = event.key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Escape)
            return false;
        ++swallowed;
        return true;
    }
    QLineEdit* page = nullptr;
    int swallowed = 0;
};

TEST_F(ShellAppTest, PopupMenuKeysAreNotTakenByTheActiveTabView)
{
    PrepareSettings();
    ASSERT_TRUE(Start());
    QMdiArea* area = Frame().GetMdiArea();
    auto* view = new CSwallowingView;
    QMdiSubWindow* child = area->addSubWindow(view);
    child->show();
    area->setActiveSubWindow(child);
    view->page->setFocus();
    ASSERT_EQ(area->activeSubWindow(), child);

    struct Case
    {
        const char* name;
        std::vector<Qt::Key> keys;
        int chosen;  // index of the action chosen; -1: dismissed
    };
    const Case cases[] = {
        {"Enter on the first item", {Qt::Key_Down, Qt::Key_Return}, 0},
        {"keypad Enter on the second item", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Enter}, 1},
        {"Escape", {Qt::Key_Down, Qt::Key_Escape}, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        QMenu menu(view);
        std::vector<QAction*> actions = {menu.addAction(QStringLiteral("First")),
                                         menu.addAction(QStringLiteral("Second"))};
        bool timedOut = false;
        // The keys as the window system delivers them, once the menu shows.
        QTimer::singleShot(50, &menu, [&menu, &c] {
            for (const Qt::Key key : c.keys)
                QTest::keyClick(menu.windowHandle(), key);
        });
        // A menu that keeps its keys from the user would never close.
        QTimer::singleShot(3000, &menu, [&menu, &timedOut] {
            timedOut = true;
            menu.close();
        });
        QAction* chosen = menu.exec(view->mapToGlobal(QPoint(10, 10)));
        EXPECT_FALSE(timedOut);
        EXPECT_EQ(chosen, c.chosen < 0 ? nullptr : actions[static_cast<std::size_t>(c.chosen)]);
        EXPECT_FALSE(menu.isVisible());
    }
    EXPECT_EQ(view->swallowed, 0);

    // Keys to the view's own page still go to the view first.
    view->page->setFocus();
    QTest::keyClick(view->page, Qt::Key_Return);
    QTest::keyClick(view->page->window()->windowHandle(), Qt::Key_Escape);
    EXPECT_EQ(view->swallowed, 2);
}

}  // namespace
