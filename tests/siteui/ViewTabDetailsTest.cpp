// The station details tab view with the annual maxima and
// peaks-over-threshold pages, attached to a project in the real main window.

#include "SitePageTestSupport.h"

#include "controls/DlgEditModeControl.h"
#include "controls/SpreadGrid.h"
#include "controls/TabCtrlExt.h"
#include "pooling/PoolingGroup.h"
#include "siteui/DialogEntryChild.h"
#include "siteui/DlgAMStationRecords.h"
#include "siteui/DlgCatchmentData.h"
#include "siteui/DlgPOTStationRecord.h"
#include "siteui/ViewTabDetails.h"
#include "qtsupport/UiHooksTestScope.h"
#include "stations/CatchmentDescriptors.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <fstream>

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
    EXPECT_EQ(Tabs(), QStringList({"Annual Maxima", "Peaks Over Threshold", "Catchment Descriptors"}));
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

    // Hint 1 of the same station while the POT page is selected (its
    // details edited) keeps the POT page and sends no page hint.
    view.GetTabCtrl()->setCurrentIndex(1);
    Announce(1, m_station);
    EXPECT_EQ(view.GetCurrentPage(), view.GetPotPage());
    EXPECT_EQ(Hints(), (std::vector<unsigned>{1}));

    // The catchment tab sends 0x1000000, which fills the page; hint 1 of the
    // same station keeps it.
    m_hints.hints.clear();
    view.GetTabCtrl()->setCurrentIndex(2);
    EXPECT_EQ(Hints(), std::vector<unsigned>{0x1000000});
    EXPECT_EQ(view.GetCurrentPage(), view.GetCatchmentPage());
    EXPECT_EQ(view.GetCatchmentPage()->GetStation(), m_station);
    EXPECT_FALSE(view.GetCatchmentPage()->GetEntries().empty());
    Announce(1, m_station);
    EXPECT_EQ(Hints(), (std::vector<unsigned>{1}));
    EXPECT_EQ(view.GetCurrentPage(), view.GetCatchmentPage());
    EXPECT_TRUE(view.GetCatchmentPage()->isVisible());
    EXPECT_FALSE(view.GetAmPage()->isVisible());

    // Another gauged station opens at its AM page and sends 0x400000 once.
    CStation* other = AddStation(site_page_test::MakeFixtureStation(27004));
    Announce(1, other);
    EXPECT_EQ(view.GetCurrentPage(), view.GetAmPage());
    EXPECT_EQ(Hints(), (std::vector<unsigned>{1, 0x400000}));
    EXPECT_TRUE(view.GetAmPage()->isVisible());
    EXPECT_FALSE(view.GetCatchmentPage()->isVisible());
}

// A descriptor saved through its row's Edit button leaves the window on the
// catchment page (it went back to the Annual Maxima tab).
TEST_F(ViewTabDetailsTest, ADescriptorSavedKeepsTheCatchmentPage)
{
    tarnel_test::CUiHooksTestScope ui;
    CViewTabDetails& view = View();
    Announce(1, m_station);
    view.GetTabCtrl()->setCurrentIndex(2);
    ASSERT_EQ(view.GetCurrentPage(), view.GetCatchmentPage());
    CDialogEntryChild* row = nullptr;
    for (CDialogEntryChild* entry : view.GetCatchmentPage()->GetEntries())
        if (entry->GetValue() != nullptr && entry->GetValue()->GetId() == DescriptorId::kArea)
            row = entry;
    ASSERT_NE(row, nullptr);
    ui.ExpectDialog([](QDialog& dialog) {
        dialog.findChild<QLineEdit*>("1403")->setText("12.5");
        dialog.findChild<QPushButton*>("1404")->click();
        return int(QDialog::Rejected);
    });
    row->GetEditButton()->click();
    QCoreApplication::processEvents();
    ASSERT_EQ(ui.dialogs.size(), 1u);
    EXPECT_DOUBLE_EQ(m_station->GetDescriptors()->GetArea(), 12.5);
    EXPECT_EQ(view.GetCurrentPage(), view.GetCatchmentPage());
    EXPECT_EQ(view.GetTabCtrl()->currentIndex(), 2);
    EXPECT_TRUE(view.GetCatchmentPage()->isVisible());
    EXPECT_FALSE(view.GetAmPage()->isVisible());
}

// A POT page in Edit stays in sight through every update of its station:
// a record changed, the details edited, all the station's data refreshed.
TEST_F(ViewTabDetailsTest, AnUpdateOfTheSameStationKeepsThePotPageInEdit)
{
    CViewTabDetails& view = View();
    Announce(1, m_station);
    view.GetTabCtrl()->setCurrentIndex(1);
    CDlgPOTStationRecord& pot = *view.GetPotPage();
    ASSERT_EQ(view.GetCurrentPage(), &pot);
    auto* edit = pot.GetEditModePanel()->findChild<QPushButton*>(QStringLiteral("buttonEdit"));
    ASSERT_NE(edit, nullptr);
    edit->click();
    ASSERT_TRUE(pot.IsEditing());
    for (const unsigned hint : {0x400000u, 0xC00000u, 0x1400000u, 0x1C00001u, 1u})
    {
        SCOPED_TRACE(hint);
        Announce(hint, m_station);
        EXPECT_EQ(view.GetCurrentPage(), &pot);
        EXPECT_EQ(view.GetTabCtrl()->currentIndex(), 1);
        EXPECT_TRUE(pot.isVisible());
        EXPECT_FALSE(view.GetAmPage()->isVisible());
        EXPECT_TRUE(pot.IsEditing());
    }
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

TEST_F(ViewTabDetailsTest, TabsOfUngaugedStations)
{
    // An ungauged station has a record tab only for a series file it came
    // with; the catchment page is selected.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string emptyAm = (folder.path() + "/27003.AM").toStdString();
    const std::string emptyPot = (folder.path() + "/27003.PT").toStdString();
    std::ofstream(emptyAm) << "[AM VALUES]\n[END]\n";
    std::ofstream(emptyPot) << "[POT VALUES]\n[END]\n";
    struct Case
    {
        bool amFile;
        bool potFile;
        QStringList tabs;
    };
    const Case cases[] = {
        {false, false, {"Catchment Descriptors"}},
        {true, false, {"Annual Maxima", "Catchment Descriptors"}},
        {false, true, {"Peaks Over Threshold", "Catchment Descriptors"}},
        {true, true, {"Annual Maxima", "Peaks Over Threshold", "Catchment Descriptors"}},
    };
    CViewTabDetails& view = View();
    std::uint32_t number = 27003;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.tabs.join(", ").toStdString());
        auto ungauged = std::make_unique<CStation>();
        ungauged->SetNumber(number++);
        if (c.amFile)
        {
            ASSERT_EQ(ungauged->LoadAmTextFile(emptyAm), 0);
        }
        if (c.potFile)
        {
            ASSERT_EQ(ungauged->LoadPotTextFile(emptyPot), 0);
        }
        ASSERT_TRUE(ungauged->IsUngauged());
        CStation* station = AddStation(std::move(ungauged));
        Announce(1, station);
        EXPECT_EQ(Tabs(), c.tabs);
        EXPECT_EQ(view.GetCurrentPage(), view.GetCatchmentPage());
        EXPECT_EQ(view.GetCatchmentPage()->GetStation(), station);
        for (CTabDialog* page : view.GetPages())
            EXPECT_EQ(page->isVisible(), page == view.GetCatchmentPage());
    }

    // A gauged station brings every tab back, the AM page selected.
    Announce(1, m_station);
    EXPECT_EQ(Tabs().size(), 3);
    EXPECT_EQ(view.GetCurrentPage(), view.GetAmPage());
    EXPECT_FALSE(view.GetCatchmentPage()->isVisible());

    // A station with POT values only is gauged: all three tabs.
    auto potOnly = std::make_unique<CStation>();
    potOnly->SetNumber(27020);
    potOnly->GetPeakOverThreshold()->SetThreshold(50.0f);
    site_page_test::AddAnnualMaximum(*potOnly->GetPeakOverThreshold(), CDate(1995, 3, 2, 6, 0, 0), 70.0f);
    ASSERT_FALSE(potOnly->IsUngauged());
    Announce(1, AddStation(std::move(potOnly)));
    EXPECT_EQ(Tabs().size(), 3);
    EXPECT_EQ(view.GetCurrentPage(), view.GetAmPage());
}

TEST_F(ViewTabDetailsTest, TwoTabStationReachesTheCatchmentPage)
{
    // Tabs AM and catchment: the catchment tab at position 1 still sends
    // the catchment hint, and its echo keeps the page.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string emptyAm = (folder.path() + "/27030.AM").toStdString();
    std::ofstream(emptyAm) << "[AM VALUES]\n[END]\n";
    auto ungauged = std::make_unique<CStation>();
    ungauged->SetNumber(27030);
    ASSERT_EQ(ungauged->LoadAmTextFile(emptyAm), 0);
    CStation* station = AddStation(std::move(ungauged));
    CViewTabDetails& view = View();
    Announce(1, station);
    ASSERT_EQ(Tabs(), QStringList({"Annual Maxima", "Catchment Descriptors"}));

    m_hints.hints.clear();
    view.GetTabCtrl()->setCurrentIndex(0);
    EXPECT_EQ(Hints(), std::vector<unsigned>{0x400000});
    EXPECT_EQ(view.GetCurrentPage(), view.GetAmPage());
    m_hints.hints.clear();
    view.GetTabCtrl()->setCurrentIndex(1);
    EXPECT_EQ(Hints(), std::vector<unsigned>{0x1000000});
    EXPECT_EQ(view.GetCurrentPage(), view.GetCatchmentPage());
    EXPECT_TRUE(view.GetCatchmentPage()->isVisible());
    EXPECT_FALSE(view.GetAmPage()->isVisible());
    tarnel_test::SaveScreenshot(view, QStringLiteral("details-tabs-catchment"));
}

TEST_F(ViewTabDetailsTest, PoolingGroupsMakeTheRecordPagesReadOnly)
{
    CViewTabDetails& view = View();
    auto added = std::make_unique<CPoolingGroup>();
    CPoolingGroup* group = added.get();
    ASSERT_TRUE(m_doc->AppendPoolingGroup(added));
    Announce(1, m_station);
    // Read-only, not disabled: the grids still scroll and select.
    const std::vector<CDlgStationRecordPageBase*> pages{view.GetAmPage(), view.GetPotPage()};
    for (CDlgStationRecordPageBase* page : pages)
    {
        EXPECT_TRUE(page->isEnabled());
        EXPECT_TRUE(page->IsReadOnlyPage());
        EXPECT_TRUE(page->GetValuesGrid().IsReadOnly());
    }
    auto* edit = view.GetPotPage()->GetEditModePanel()->findChild<QPushButton*>();
    ASSERT_NE(edit, nullptr);
    EXPECT_FALSE(edit->isEnabled());
    // The descriptor rows, built while the group exists, and rebuilt.
    view.GetTabCtrl()->setCurrentIndex(2);
    CDlgCatchmentData& catchment = *view.GetCatchmentPage();
    ASSERT_FALSE(catchment.GetEntries().empty());
    auto editButtonsEnabled = [&catchment](bool enabled) {
        for (const CDialogEntryChild* entry : catchment.GetEntries())
            if (entry->GetEditButton()->isEnabled() != enabled)
                return false;
        return true;
    };
    EXPECT_TRUE(editButtonsEnabled(false));
    Announce(0x1000000, AddStation(site_page_test::MakeFixtureStation(27040)));
    ASSERT_FALSE(catchment.GetEntries().empty());
    EXPECT_TRUE(editButtonsEnabled(false));

    m_doc->RemovePoolingGroup(group);
    Announce(1, m_station);
    for (CDlgStationRecordPageBase* page : pages)
        EXPECT_FALSE(page->IsReadOnlyPage());
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_TRUE(editButtonsEnabled(true));
}

}  // namespace
