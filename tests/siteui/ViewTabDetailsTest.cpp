// The station details tab view with the annual maxima and
// peaks-over-threshold pages, attached to a project in the real main window.

#include "SitePageTestSupport.h"

#include "controls/DlgEditModeControl.h"
#include "controls/TabCtrlExt.h"
#include "pooling/PoolingGroup.h"
#include "siteui/DlgAMStationRecords.h"
#include "siteui/DlgPOTStationRecord.h"
#include "siteui/ViewTabDetails.h"

#include <QPushButton>

namespace
{

using site_page_test::SitePageTest;

class ViewTabDetailsTest : public SitePageTest
{
protected:
    CViewTabDetails& View()
    {
        m_details = std::make_unique<CViewTabDetails>();
        m_details->show();
        m_details->CreateView();
        // Sized once the tabs exist, so that the strip gets its height.
        m_details->resize(1000, 640);
        return *m_details;
    }
    void TearDown() override
    {
        m_details.reset();
        SitePageTest::TearDown();
    }
    void Announce(unsigned hint, CStation* station)
    {
        m_doc->SetCurrentStation(station);
        m_hints.hints.clear();
        m_doc->UpdateAllViewsEx(nullptr, hint, station);
    }
    std::vector<unsigned> Hints() const
    {
        std::vector<unsigned> hints;
        for (const auto& h : m_hints.hints)
            hints.push_back(h.hint);
        return hints;
    }
    QStringList Tabs() const
    {
        QStringList tabs;
        for (int i = 0; i < m_details->GetTabCtrl()->count(); ++i)
            tabs << m_details->GetTabCtrl()->tabText(i);
        return tabs;
    }

    std::unique_ptr<CViewTabDetails> m_details;
};

TEST_F(ViewTabDetailsTest, GaugedStationAndTabClicks)
{
    CViewTabDetails& view = View();
    Announce(1, m_station);
    EXPECT_EQ(Tabs(), QStringList({"Annual Maxima", "Peaks Over Threshold"}));
    EXPECT_EQ(view.GetCurrentPage(), view.GetAmPage());
    EXPECT_EQ(view.GetAmPage()->GetStation(), m_station);

    // A user's click on the POT tab: exactly one hint, by page; the echo
    // keeps the POT page and fills it.
    m_hints.hints.clear();
    view.GetTabCtrl()->setCurrentIndex(1);
    EXPECT_EQ(Hints(), std::vector<unsigned>{0x800000});
    EXPECT_EQ(view.GetCurrentPage(), view.GetPotPage());
    EXPECT_EQ(view.GetPotPage()->GetStation(), m_station);
    tarnel_test::SaveScreenshot(view, QStringLiteral("details-tabs-pot"));
    m_hints.hints.clear();
    view.GetTabCtrl()->setCurrentIndex(0);
    EXPECT_EQ(Hints(), std::vector<unsigned>{0x400000});

    // Hint 1 while the POT page is selected selects the AM page and sends
    // 0x400000 once.
    view.GetTabCtrl()->setCurrentIndex(1);
    Announce(1, m_station);
    EXPECT_EQ(view.GetCurrentPage(), view.GetAmPage());
    EXPECT_EQ(Hints(), (std::vector<unsigned>{1, 0x400000}));
}

TEST_F(ViewTabDetailsTest, HintsThatChangeNothing)
{
    CViewTabDetails& view = View();
    Announce(1, m_station);
    view.GetTabCtrl()->setCurrentIndex(1);
    ASSERT_EQ(view.GetCurrentPage(), view.GetPotPage());
    CStation* other = AddStation(site_page_test::MakeFixtureStation(27002));
    m_doc->SetCurrentStation(other);
    m_doc->UpdateAllViewsEx(nullptr, 0x100000, other);
    EXPECT_EQ(view.GetCurrentPage(), view.GetPotPage());
    EXPECT_EQ(view.GetPotPage()->GetStation(), m_station);
    // A hint without an object leaves no current station.
    m_doc->UpdateAllViewsEx(nullptr, 1, nullptr);
    ASSERT_EQ(m_doc->GetCurrentStation(), nullptr);
    EXPECT_EQ(view.GetCurrentPage(), view.GetPotPage());
    EXPECT_EQ(view.GetPotPage()->GetStation(), m_station);
}

TEST_F(ViewTabDetailsTest, UngaugedStationHasNoRecordTabs)
{
    CViewTabDetails& view = View();
    auto ungauged = std::make_unique<CStation>();
    ungauged->SetNumber(27003);
    Announce(1, AddStation(std::move(ungauged)));
    EXPECT_TRUE(Tabs().isEmpty());
    // A gauged station brings both back, the AM page selected.
    Announce(1, m_station);
    EXPECT_EQ(Tabs().size(), 2);
    EXPECT_EQ(view.GetCurrentPage(), view.GetAmPage());
}

TEST_F(ViewTabDetailsTest, PoolingGroupsDisableEditing)
{
    CViewTabDetails& view = View();
    auto added = std::make_unique<CPoolingGroup>();
    CPoolingGroup* group = added.get();
    ASSERT_TRUE(m_doc->AppendPoolingGroup(added));
    Announce(1, m_station);
    for (CTabDialog* page : {static_cast<CTabDialog*>(view.GetAmPage()), static_cast<CTabDialog*>(view.GetPotPage())})
        EXPECT_FALSE(page->isEnabled());
    auto* edit = view.GetPotPage()->GetEditModePanel()->findChild<QPushButton*>();
    ASSERT_NE(edit, nullptr);
    EXPECT_FALSE(edit->isEnabled());

    m_doc->RemovePoolingGroup(group);
    Announce(1, m_station);
    EXPECT_TRUE(view.GetAmPage()->isEnabled());
    EXPECT_TRUE(view.GetPotPage()->isEnabled());
    EXPECT_TRUE(edit->isEnabled());
}

}  // namespace
