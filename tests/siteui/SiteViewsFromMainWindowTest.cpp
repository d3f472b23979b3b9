// The station fittings views opened as the user opens them: through the main
// window's commands, over the program's template rows.

#include "SitePageTestSupport.h"

#include "controls/FrmTarnelBase.h"
#include "siteui/FVStatFittings.h"
#include "siteui/FVStatSingleFitting.h"
#include "siteui/SiteViews.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace
{

using namespace site_page_test;

using SiteViewsFromMainWindowTest = SitePageTest;

template <class View>
View* OnlyViewOf(QMdiSubWindow* window)
{
    auto* frame = qobject_cast<CFrmTarnelBase*>(window);
    if (!frame || frame->GetViews().size() != 1)
        return nullptr;
    return qobject_cast<View*>(frame->GetViews().front());
}

TEST_F(SiteViewsFromMainWindowTest, CommandsOpenTheFittingsViewsOfTheCurrentStation)
{
    RegisterSiteViews();
    // Without a current station the commands open nothing.
    EXPECT_EQ(Frame().OnFittings(), nullptr);
    EXPECT_EQ(Frame().OnSingleFitting(), nullptr);

    m_doc->SetCurrentStation(m_station);
    QMdiSubWindow* fittings = Frame().OnFittings();
    auto* fittingsView = OnlyViewOf<CFVStatFittings>(fittings);
    ASSERT_NE(fittingsView, nullptr);
    // The command's caption, replaced by the view's own when it shows the
    // station.
    EXPECT_EQ(fittings->windowTitle(), QStringLiteral("Station fittings - Test Brook @ Mill Bridge"));

    QMdiSubWindow* single = Frame().OnSingleFitting();
    auto* singleView = OnlyViewOf<CFVStatSingleFitting>(single);
    ASSERT_NE(singleView, nullptr);
    EXPECT_NE(single, fittings);
    EXPECT_EQ(Frame().GetMdiArea()->activeSubWindow(), single);

    // Both show the current station.
    for (QWidget* view : {static_cast<QWidget*>(fittingsView), static_cast<QWidget*>(singleView)})
    {
        bool shown = false;
        for (const QLineEdit* edit : view->findChildren<QLineEdit*>())
            shown = shown || edit->text().trimmed() == QStringLiteral("27001");
        EXPECT_TRUE(shown) << view->metaObject()->className();
    }

    // A second command activates the open window instead of opening another.
    EXPECT_EQ(Frame().OnFittings(), fittings);
    EXPECT_EQ(Frame().GetMdiArea()->subWindowList().size(), 2);
    Frame().CloseAllChildren();
    QCoreApplication::processEvents();
}

}  // namespace
