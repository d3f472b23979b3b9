// The tab views of a pooling group's charts: their tabs under each method
// year, what a selected page is told, copying and printing.

#include "pooledui/ViewTabGroupGraphs.h"

#include "charts/ChartViewer.h"
#include "charts/PooledChartFixture.h"
#include "controls/FrmTarnelBase.h"
#include "controls/TabCtrlExt.h"
#include "controls/TabDialog.h"
#include "controls/WndUKCoastline.h"
#include "pooledui/DlgTabPoolChartBase.h"
#include "pooledui/DlgTabPoolUKMap.h"
#include "pooling/PoolingGroup.h"
#include "pooling/PoolingGroupMapPoints.h"
#include "project/DocTarnelQOV.h"
#include "qtsupport/PdfTextReader.h"
#include "qtsupport/UiHooksTestScope.h"
#include "stations/CatchmentDescriptors.h"
#include "stations/Station.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace
{

using tarnel_test::CUiHooksTestScope;

// A page that records every update it is told of.
class CSelectionRecordingPage : public CTabDialog
{
public:
    // One update as the page received it; the defaulted == compares hint and object pointer, as
    // the EXPECT_EQ checks on vectors of updates need.
    struct Update
    {
        unsigned hint;
        CObject* object;
        bool operator==(const Update&) const = default;
    };

    CSelectionRecordingPage() { setWindowTitle(QStringLiteral("Recorder")); }
    // Records each update in arrival order and draws nothing, so the tests see exactly what the
    // tab view passes to its current page.
    void OnUpdate(CIDocView*, unsigned hint, CObject* object) override { updates.push_back({hint, object}); }

    std::vector<Update> updates;
};

// Lets gtest print an Update in failure messages, the hint in hex and the object as a raw pointer.
std::ostream& operator<<(std::ostream& out, const CSelectionRecordingPage::Update& update)
{
    return out << "{0x" << std::hex << update.hint << std::dec << ", " << static_cast<const void*>(update.object)
               << "}";
}

// Each view with the recording page after its own.
template <class View>
class CRecordingTabView : public View
{
public:
    // Runs after View's constructor has added its own pages, so the recorder is always the last
    // page and last tab, which the tests reach through GetPages().back() and count() - 1.
    CRecordingTabView() { this->AddPage(recorder = new CSelectionRecordingPage); }
    CSelectionRecordingPage* recorder;
};

class PooledGraphTabViewsTest : public chart_test::PooledChartFixture
{
protected:
    void SetUp() override
    {
        // Member i gets easting 250000 + 15000 i and northing 200000 + 50000 i, e.g. member 2 at
        // (280000, 300000), spreading the members north across the map.
        PooledChartFixture::SetUp();
        // Centroids across Great Britain, so that the map shows the members.
        for (std::size_t i = 0; i < m_members.size(); ++i)
            m_members[i]->GetDescriptors()->SetCentroid(static_cast<std::uint32_t>(250000 + 15000 * i),
                                                        static_cast<std::uint32_t>(200000 + 50000 * i), "GB");
        // Larger than the 1000 x 700 frames, so a frame is not clipped by the area.
        m_area.resize(1300, 900);
        m_area.show();
    }
    void TearDown() override
    {
        // Each sub-window still open is deleted here, before the fixture's members are destroyed.
        for (QMdiSubWindow* window : m_area.subWindowList())
            delete window;
    }

    // The view in its frame, told the hint of its opening with the active
    // group, as the main window opens it.
    template <class V>
    V* Open(unsigned openingHint)
    {
        auto* view = new V;
        auto* frame = new CFrmTarnelBase;
        // Only the frame title depends on the hint; 0x2040000 is the hint the descriptor views are
        // opened with here.
        frame->setWindowTitle(openingHint == 0x2040000 ? QStringLiteral("Catchment Descriptors")
                                                       : QStringLiteral("Station Record Parameters. Method: 2008"));
        frame->Create({view}, &m_area);
        frame->resize(1000, 700);
        // Events are processed before the hint so the frame is created and laid out when the view
        // is told of the group, and again after so work the update queued has run before the test
        // looks.
        QCoreApplication::processEvents();
        // A zero hint opens the view without telling it of any group.
        if (openingHint)
            m_document.UpdateAllViewsEx(nullptr, openingHint, m_pooled);
        QCoreApplication::processEvents();
        return view;
    }

    // Tab texts in index order, for comparing with an expected list.
    static QStringList Tabs(const CViewTab& view)
    {
        QStringList tabs;
        for (int i = 0; i < view.GetTabCtrl()->count(); ++i)
            tabs << view.GetTabCtrl()->tabText(i);
        return tabs;
    }
    // As the user clicks the tab.
    static void Click(CViewTab& view, int index)
    {
        // Setting the current index emits the same change signal a click does; processing events
        // lets any handler that was queued run before the caller checks.
        view.GetTabCtrl()->setCurrentIndex(index);
        QCoreApplication::processEvents();
    }

    QMdiArea m_area;
};

TEST_F(PooledGraphTabViewsTest, TabsInOrderUnderBothMethodYears)
{
    auto* graphs = Open<CViewTabGroupGraphs>(0x20BF000);
    EXPECT_EQ(Tabs(*graphs),
              (QStringList{"UK map", "Flood seasonality", "L-moments", "L-moments (3D)", "Site growth curves"}));
    // Expected template ids of the pages in tab order, paired by index with the tab list above.
    const std::vector<unsigned> templates = {281, 449, 450, 454, 451};
    ASSERT_EQ(graphs->GetPages().size(), templates.size());
    for (std::size_t i = 0; i < templates.size(); ++i)
        EXPECT_EQ(graphs->GetPages()[i]->GetTemplateId(), templates[i]);

    struct Case
    {
        int methodYear;
        QStringList tabs;
    };
    const Case cases[] = {
        {CDocTarnelQOV::kMethodYear2008, {"Area", "SAAR", "BFIHOST19", "FARL", "PROPWET", "URBEXT", "FPEXT"}},
        {CDocTarnelQOV::kMethodYear2025,
         {"Area", "SAAR9120", "BFIHOST19SCALED", "FARL2015", "PROPWET", "URBEXT2015", "FPEXT"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.methodYear);
        // The method year is changed before the view is opened, because the descriptor tabs
        // compared below are those the view has after opening.
        ASSERT_TRUE(m_document.SetMethodYear(c.methodYear));
        auto* descriptors = Open<CViewTabGroupRFGraphs>(0x2040000);
        EXPECT_EQ(Tabs(*descriptors), c.tabs);
        // Every descriptor page uses the same template, 456.
        for (CTabDialog* page : descriptors->GetPages())
            EXPECT_EQ(page->GetTemplateId(), 456u);
    }
}

TEST_F(PooledGraphTabViewsTest, SelectedPageGetsTheActiveGroupOnce)
{
    struct Case
    {
        const char* name;
        bool descriptors;
        unsigned hint;
    };
    // The group-graphs view is opened with 0x20BF000 but its selected page is told 0x20AD000; the
    // descriptor view uses 0x2040000 for both.
    for (const Case c : {Case{"group graphs", false, 0x20AD000}, Case{"descriptors", true, 0x2040000}})
    {
        SCOPED_TRACE(c.name);
        m_document.SetActivePoolingGroup(m_pooled);
        CViewTab* view = c.descriptors
                             ? static_cast<CViewTab*>(Open<CRecordingTabView<CViewTabGroupRFGraphs>>(0x2040000))
                             : static_cast<CViewTab*>(Open<CRecordingTabView<CViewTabGroupGraphs>>(0x20BF000));
        auto* recorder = dynamic_cast<CSelectionRecordingPage*>(view->GetPages().back());
        ASSERT_NE(recorder, nullptr);
        const int last = view->GetTabCtrl()->count() - 1;
        // The recorder is not the initial tab, so the opening hint never reached it.
        EXPECT_TRUE(recorder->updates.empty());  // hidden pages are never told
        Click(*view, last);
        using Update = CSelectionRecordingPage::Update;
        // One selection gives exactly one update, with the view's group.
        EXPECT_EQ(recorder->updates, (std::vector<Update>{{c.hint, m_pooled}}));
        // Leaving and coming back gives a second, identical update, so each selection tells the
        // page again.
        Click(*view, 0);
        Click(*view, last);
        EXPECT_EQ(recorder->updates, (std::vector<Update>{{c.hint, m_pooled}, {c.hint, m_pooled}}));

        // The view keeps the group it shows: without a current group the
        // selected page still gets it.
        m_document.SetActivePoolingGroup(nullptr);
        // With no active group the reselected page still gets m_pooled, so the view uses the group
        // it was opened with, not the document's current one.
        Click(*view, 0);
        Click(*view, last);
        EXPECT_EQ(recorder->updates.size(), 3u);
        EXPECT_EQ(recorder->updates.back(), (Update{c.hint, m_pooled}));
        // Document updates reach the current page.
        m_document.UpdateAllViewsEx(nullptr, 0x1000, m_pooled);
        EXPECT_EQ(recorder->updates.size(), 4u);
        // Closes the view so that the next case starts with an empty area; the active group is set
        // again at the top of the loop.
        m_area.closeAllSubWindows();
    }
}

TEST_F(PooledGraphTabViewsTest, RealPagesDrawWhenSelected)
{
    auto* view = Open<CViewTabGroupGraphs>(0x20BF000);
    auto* map = dynamic_cast<CDlgTabPoolUKMap*>(view->GetPages()[0]);
    ASSERT_NE(map, nullptr);
    // The opening hint reached the map: the group's points and settings.
    EXPECT_EQ(map->GetLastGroup(), m_pooled);
    // The map shows the points derived from the group, one per member.
    EXPECT_EQ(map->GetMap()->GetStationPoints(), GetPoolingGroupStationPoints(*m_pooled));
    ASSERT_EQ(map->GetMap()->GetStationPoints().size(), m_members.size());

    auto* seasonality = dynamic_cast<CDlgTabChartBase*>(view->GetPages()[1]);
    ASSERT_NE(seasonality, nullptr);
    // A page not yet selected has no chart; it draws only when its tab is chosen.
    EXPECT_EQ(seasonality->GetViewer()->GetChart(), nullptr);
    Click(*view, 1);
    ASSERT_NE(seasonality->GetViewer()->GetChart(), nullptr);
    tarnel_test::SaveScreenshot(*view->GetParentFrame(), QStringLiteral("pooled-group-graphs-seasonality"));

    // Without an active group the pages keep what they show.
    m_document.SetActivePoolingGroup(nullptr);
    // Copied before reselecting, so the comparison below shows the page did not redraw to nothing
    // when the active group was cleared.
    const std::vector<CStationMapPoint> points = map->GetMap()->GetStationPoints();
    Click(*view, 0);
    EXPECT_EQ(map->GetMap()->GetStationPoints(), points);
    Click(*view, 1);
    EXPECT_NE(seasonality->GetViewer()->GetChart(), nullptr);
}

TEST_F(PooledGraphTabViewsTest, ScreenshotsOfEveryPage)
{
    // Screenshots are only wanted when a folder is given; otherwise the test is skipped, not
    // failed.
    if (qEnvironmentVariableIsEmpty("TARNEL_SCREENSHOT_DIR"))
        GTEST_SKIP() << "TARNEL_SCREENSHOT_DIR is not set";
    auto* graphs = Open<CViewTabGroupGraphs>(0x20BF000);
    for (int i = 0; i < graphs->GetTabCtrl()->count(); ++i)
    {
        Click(*graphs, i);
        // %1 is the tab index, so each page gets its own file name.
        tarnel_test::SaveScreenshot(*graphs->GetParentFrame(), QStringLiteral("pooled-group-graphs-%1").arg(i));
    }
    auto* descriptors = Open<CViewTabGroupRFGraphs>(0x2040000);
    for (int i = 0; i < descriptors->GetTabCtrl()->count(); ++i)
    {
        Click(*descriptors, i);
        tarnel_test::SaveScreenshot(*descriptors->GetParentFrame(),
                                    QStringLiteral("pooled-descriptor-graphs-%1").arg(i));
    }
}

TEST_F(PooledGraphTabViewsTest, CopyWithTheMapCurrentCopiesTheMap)
{
    auto* view = Open<CViewTabGroupGraphs>(0x20BF000);
    // Cleared first, so an image left on the clipboard by an earlier test cannot satisfy the
    // checks.
    QApplication::clipboard()->clear();
    bool ran = false;
    // Execute reports the command was found and ran reports it was run; the test needs both.
    EXPECT_TRUE(view->GetCommandMap().Execute(CViewTab::kCommandCopy, ran));
    EXPECT_TRUE(ran);
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(data->hasImage());
    // The map is copied both as a 400 x 400 raster and as SVG, which starts with an XML
    // declaration.
    EXPECT_EQ(qvariant_cast<QImage>(data->imageData()).size(), QSize(400, 400));
    EXPECT_TRUE(data->data("image/svg+xml").startsWith("<?xml"));
}

TEST_F(PooledGraphTabViewsTest, GroupGraphsPrintTheCurrentPageDescriptorsNothing)
{
    QTemporaryDir folder;
    auto* graphs = Open<CViewTabGroupGraphs>(0x20BF000);
    struct Case
    {
        int tab;
        const char* file;
        const char* expected;  // a text the print-out shows
    };
    // Each case selects a tab and looks for a text only that page prints: a station number on the
    // map, the chart title on the seasonality page.
    for (const Case c : {Case{0, "map.pdf", "3001"}, Case{1, "seasonality.pdf", "TARNEL 5 - NRFA Peak Flow Data"}})
    {
        SCOPED_TRACE(c.file);
        Click(*graphs, c.tab);
        const QString path = folder.filePath(QString::fromLatin1(c.file));
        int maxPage = 0;
        CUiHooksTestScope hooks;
        // The handler notes the dialog's page limit before printing to the PDF file at path.
        hooks.ExpectDialog([&](QDialog& dialog) {
            maxPage = dynamic_cast<QPrintDialog&>(dialog).maxPage();
            return tarnel_test::PrintToPdf(path)(dialog);
        });
        bool ran = false;
        EXPECT_TRUE(graphs->GetCommandMap().Execute(CTarnelView::kCommandPrint, ran));
        EXPECT_TRUE(ran);
        // The print-out is limited to one page, the current tab only.
        EXPECT_EQ(maxPage, 1);
        ASSERT_TRUE(QFileInfo::exists(path));
        // When the PDF text tool is absent, only the file's existence is checked.
        if (!tarnel_test::HavePdfToText())
            continue;
        const QString text = tarnel_test::ReadPdfText(path);
        EXPECT_EQ(tarnel_test::ReadPdfPageCount(path), 1);
        EXPECT_TRUE(text.contains(QLatin1String(c.expected))) << text.toStdString();
        tarnel_test::KeepPrintOut(path, QStringLiteral("pooled-group-graphs-") + QLatin1String(c.file));
    }

    auto* descriptors = Open<CViewTabGroupRFGraphs>(0x2040000);
    // The scope expects no dialog, so printing the descriptor view must open none and leave no
    // printer behind; the command's return value is not checked.
    CUiHooksTestScope hooks;  // a print dialog would fail the test
    bool ran = false;
    descriptors->GetCommandMap().Execute(CTarnelView::kCommandPrint, ran);
    EXPECT_TRUE(hooks.dialogs.empty());
    EXPECT_EQ(descriptors->GetLastPrinter(), nullptr);
}

}  // namespace
