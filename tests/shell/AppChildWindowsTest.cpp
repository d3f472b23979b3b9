// Child windows in the main window: key routing to a tab view, command
// routing through the active child and the MDI area.

#include "AppTestSupport.h"

#include "controls/FrmTarnelBase.h"
#include "controls/MDIClientWnd.h"
#include "controls/TabCtrlExt.h"
#include "controls/TabDialog.h"
#include "controls/ViewBaseForm.h"
#include "controls/ViewTab.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QTest>
#include <QVBoxLayout>

namespace
{

using namespace app_test;
namespace TC = TarnelCommand;

// A tab page with a label that names its title and a line edit, so the page can hold keyboard
// focus for the key-routing checks.
class CLabelPage : public CTabDialog
{
public:
    explicit CLabelPage(const QString& title) { setWindowTitle(title); }

protected:
    void OnInitDialog() override
    {
        CTabDialog::OnInitDialog();
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(QStringLiteral("Page ") + windowTitle(), this));
        layout->addWidget(new QLineEdit(this));
        layout->addStretch();
    }
};

// A tab view with three pages, numbered 0 to 2 in the order they are added.
class CThreeTabs : public CViewTab
{
public:
    CThreeTabs()
    {
        for (const char* title : {"Summary", "Annual maxima", "Peaks over threshold"})
            AddPage(new CLabelPage(QString::fromLatin1(title)));
    }
};

using AppChildWindowsTest = ShellAppTest;

TEST_F(AppChildWindowsTest, TabViewTakesCtrlTabAndCommandsFollowTheActiveChild)
{
    PrepareSettings();
    ASSERT_TRUE(Start());
    Frame().show();
    Frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
    QMdiArea* area = Frame().GetMdiArea();
    // The main window's MDI area must be the application's own client window class.
    ASSERT_NE(qobject_cast<CMDIClientWnd*>(area), nullptr);

    // Nobody handles Copy or Print without a child: both are disabled.
    EXPECT_FALSE(Frame().GetCommands().GetState(CViewTab::kCommandCopy).enabled);
    // With no child window, Print is refused.
    EXPECT_FALSE(Frame().ExecuteCommand(TC::kPrint));

    auto* form = new CViewBaseForm(200);
    auto* formFrame = new CFrmTarnelBase;
    formFrame->setWindowTitle(QStringLiteral("New site"));
    formFrame->Create({form});
    auto* tabs = new CThreeTabs;
    auto* tabFrame = new CFrmTarnelBase;
    tabFrame->setWindowTitle(QStringLiteral("Station details"));
    tabFrame->Create({tabs});
    tabFrame->resize(520, 360);
    // The tab frame is made active so that Copy and the key presses are routed to it.
    area->setActiveSubWindow(tabFrame);
    QCoreApplication::processEvents();
    ASSERT_EQ(area->activeSubWindow(), tabFrame);
    tarnel_test::SaveScreenshot(Frame(), QStringLiteral("child-windows-tab-view"));

    EXPECT_TRUE(Frame().GetCommands().GetState(CViewTab::kCommandCopy).enabled);
    // Ctrl+Tab steps forward and wraps from 2 to 0, and Ctrl+Shift+Tab steps back from 0 to 2.
    const struct
    {
        Qt::KeyboardModifiers modifiers;
        int tab;
    } steps[] = {{Qt::ControlModifier, 1}, {Qt::ControlModifier, 2}, {Qt::ControlModifier, 0},
                 {Qt::ControlModifier | Qt::ShiftModifier, 2}};
    for (const auto& step : steps)
    {
        // The key goes to whichever widget has focus, so the tab view must pick it up from inside
        // its page.
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, Qt::Key_Tab, step.modifiers);
        EXPECT_EQ(tabs->GetTabCtrl()->currentIndex(), step.tab);
        // Switching tabs must not change which MDI child is active.
        EXPECT_EQ(area->activeSubWindow(), tabFrame);
    }

    // The form view's frame: Save goes to its document, Copy is nobody's.
    area->setActiveSubWindow(formFrame);
    QCoreApplication::processEvents();
    EXPECT_FALSE(Frame().GetCommands().GetState(CViewTab::kCommandCopy).enabled);
    EXPECT_TRUE(Frame().GetCommands().GetState(TC::kSave).enabled);
    EXPECT_EQ(formFrame->windowTitle(), "New site");

    Frame().CloseAllChildren();
    QCoreApplication::processEvents();
    Frame().close();
}

}  // namespace
