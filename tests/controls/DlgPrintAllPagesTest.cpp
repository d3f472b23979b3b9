// The print-all-pages view with fake parts registered with the document:
// the boxes at the initial update and on the hints, the job's pages walked
// part by part (collectors through the job's current page, form views with
// their first job page), the own-job flags, the Print button, the printer
// chosen in the dialog, and a PDF print-out read back.

#include "controls/DlgPrintAllPages.h"

#include "controls/DefaultPrinter.h"
#include "controls/FrmTarnelBase.h"
#include "controls/PrintJobParts.h"
#include "controls/RecordingPrintSurface.h"
#include "controls/TNPrintingDialog.h"
#include "controls/TarnelView.h"
#include "project/DocTarnelQOV.h"
#include "project/ProjectDocumentScope.h"
#include "qtsupport/PdfTextReader.h"
#include "qtsupport/UiHooksTestScope.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPrintDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>

#include <array>
#include <functional>
#include <new>
#include <string>
#include <vector>

namespace
{

using Box = CDlgPrintAllPages::Box;

// The line a fake prints on its page: at the page's top inside the margins.
void DrawPrintAllLine(CPrintSurface& surface, const QString& text)
{
    // The margin serves as both x and y. The rectangle runs from the margin to the device width
    // minus the margin, and is one font height tall.
    const int top = CPrintHelper::kPageMargin;
    surface.DrawText(text, {top, top, surface.GetDeviceWidth() - top, top + surface.GetFontHeight()},
                     CPrintSurface::Align::Left);
}

// A window whose print-out is collected: pages pages when any of its parts
// is chosen (or always, for a window without parts); records what it is
// asked.
class CFakeCollector : public CIDocView, public CIPrintJobCollector
{
public:
    // pages is the count reported when any part is chosen. With hasParts false the count is
    // reported whatever the parts are.
    CFakeCollector(std::string name, int pages, bool hasParts) : name(std::move(name)), pages(pages), hasParts(hasParts)
    {
    }
    void OnUpdate(CIDocView*, unsigned, CObject*) override {}
    // Keeps only the latest four flags and counts how often they were set.
    void SetJobParts(bool details, bool amPage, bool potPage, bool descriptorsPage) override
    {
        parts = {details, amPage, potPage, descriptorsPage};
        ++partsSet;
    }
    void SetJobOwnJob(bool own) override { ownJob = own; }
    // As its own job, maxPage becomes its count; as part of a larger job, its count is added. For
    // example, a maxPage of 0 plus 3 detail pages gives 3, and a 2-page summary then makes it 5.
    // Returns false when it has no pages.
    bool PrepareJob(CPrintInfo& info) override
    {
        ++prepared;
        const int count = Pages();
        info.maxPage = ownJob ? count : info.maxPage + count;
        return count > 0;
    }
    void BeginJob(CPrintSurface&, CPrintInfo& info) override
    {
        ++begun;
        const int count = Pages();
        // Same rule as PrepareJob, applied to the info that the page loop then runs on.
        info.maxPage = ownJob ? count : info.maxPage + count;
    }
    void PrintJob(CPrintSurface& surface, CPrintInfo& info) override
    {
        // Job pages start at 1, so the default throwOnPage of 0 never throws. std::bad_alloc
        // stands for memory running out.
        if (info.currentPage == throwOnPage)
            throw std::bad_alloc();
        printed.push_back(info.currentPage);
        // Records whether the collector was its own job at the moment each page printed.
        ownJobWhilePrinting.push_back(ownJob);
        DrawPrintAllLine(surface, QString::fromStdString(name + " page " + std::to_string(info.currentPage)));
    }
    void EndJob(CPrintSurface&, CPrintInfo&) override { ++ended; }

    // Returns 0 when the collector has parts and none of them is chosen, and pages otherwise.
    int Pages() const
    {
        if (!hasParts)
            return pages;
        for (const bool part : parts)
            if (part)
                return pages;
        return 0;
    }

    std::string name;
    int pages;
    bool hasParts;
    std::array<bool, 4> parts{};
    int partsSet = 0;
    bool ownJob = true;
    int prepared = 0;
    int begun = 0;
    int ended = 0;
    std::vector<int> printed;
    std::vector<bool> ownJobWhilePrinting;
    int throwOnPage = 0;  // the job page whose printing runs out of memory
};

// A form view of pages pages (or as counted); records each page printed
// with the job's current page and the first job page it was given.
class CFakePages : public CIDocView, public CIPrintJobPages
{
public:
    CFakePages(std::string name, int pages) : name(std::move(name)), pages(pages) {}
    void OnUpdate(CIDocView*, unsigned, CObject*) override {}
    // A count function, when set, replaces the fixed pages and receives the line height, page
    // height and spacing given by the view.
    int CountJobPages(int lineHeight, int pageHeight, int spacing) const override
    {
        return count ? count(lineHeight, pageHeight, spacing) : pages;
    }
    // first is the job page where this view's print-out starts, so its own page number is
    // currentPage - first + 1; job page 5 with first 4 is page 2. Returns true while more pages
    // follow: with 2 pages, page 1 returns true and page 2 returns false.
    bool PrintJobPage(CPrintSurface& surface, const CPrintLine&, CPrintInfo& info, int first) override
    {
        printed.push_back({info.currentPage, first});
        DrawPrintAllLine(surface,
                         QString::fromStdString(name + " page " + std::to_string(info.currentPage - first + 1)));
        return info.currentPage - first + 1 < pages;
    }

    std::string name;
    int pages;
    std::function<int(int, int, int)> count;
    std::vector<std::pair<int, int>> printed;
};

// Points the default printer source at the fallback printer for the scope's life and restores the
// previous source on destruction. Copying is deleted so the restore happens only once.
class CPrintAllPrinterScope
{
public:
    CPrintAllPrinterScope() : m_previous(SetDefaultPrinterSource([] { return MakeFallbackPrinter(); })) {}
    ~CPrintAllPrinterScope() { SetDefaultPrinterSource(m_previous); }
    CPrintAllPrinterScope(const CPrintAllPrinterScope&) = delete;
    CPrintAllPrinterScope& operator=(const CPrintAllPrinterScope&) = delete;

private:
    DefaultPrinterSource m_previous;
};

// Fixture: a shown 900 by 700 MDI area, a document registered through the scope, UI hooks that
// answer dialogs and boxes, and two collectors shared by the tests.
class DlgPrintAllPagesTest : public ::testing::Test
{
protected:
    DlgPrintAllPagesTest()
    {
        m_area.resize(900, 700);
        m_area.show();
    }
    ~DlgPrintAllPagesTest() override
    {
        // The destructor body runs before the members are destroyed, so the frames and views go
        // while the document and the fakes they refer to still exist.
        for (QMdiSubWindow* window : m_area.subWindowList())
            delete window;
    }

    CDlgPrintAllPages* OpenView()
    {
        // Create places the frame in the area, and the fixture destructor deletes it from there.
        // processEvents lets pending events run before the test reads the view.
        auto* view = new CDlgPrintAllPages;
        auto* frame = new CFrmNonResizing;
        frame->Create({view}, &m_area);
        QCoreApplication::processEvents();
        return view;
    }

    // Prepares through the print dialog (answered OK) and prints every page
    // of the job on the surface as the print loop does; the job's last page.
    int RunJob(CDlgPrintAllPages& view, CRecordingPrintSurface& surface)
    {
        // A fresh info per run. The print dialog is answered Accepted, and -1 is returned if
        // preparing refuses.
        CPrintInfo info;
        m_ui.ExpectDialog(QDialog::Accepted);
        if (!view.OnPreparePrinting(info))
            return -1;
        view.OnBeginPrinting(surface, info);
        // NewPage comes before every page but the first, so a 5-page job counts 4 new pages.
        for (info.currentPage = 1; info.currentPage <= info.maxPage; ++info.currentPage)
        {
            if (info.currentPage > 1)
                surface.NewPage();
            // The drawing rectangle is reset to the whole device before every page.
            info.drawRect = {0, 0, surface.GetDeviceWidth(), surface.GetDeviceHeight()};
            const int page = info.currentPage;
            view.OnPrint(surface, info);
            EXPECT_EQ(info.currentPage, page);  // restored after a collector's page
        }
        const int last = info.maxPage;
        view.OnEndPrinting(surface, info);
        return last;
    }

    // Checks the boxes of the open parts as the hints do.
    void Announce(unsigned hint = 0x100000) { m_document.UpdateAllViewsEx(nullptr, hint, nullptr); }

    // The document is declared before its scope, so it is registered first and outlives the
    // registration.
    CDocTarnelQOV m_document;
    CProjectDocumentScope m_scope{&m_document};
    tarnel_test::CUiHooksTestScope m_ui;
    QMdiArea m_area;
    // A 3-page collector with parts and a 2-page collector without parts, so any chosen detail
    // part makes a 5-page job.
    CFakeCollector m_details{"details", 3, true};
    CFakeCollector m_summary{"summary", 2, false};
};

// Pairs each box with the object name of its check box, in the same order as the texts in
// FormAndInitialUpdate.
const std::array<std::pair<Box, const char*>, CDlgPrintAllPages::kBoxCount> kPrintAllBoxIds{{
    {CDlgPrintAllPages::kBoxStationDetails, "1205"},
    {CDlgPrintAllPages::kBoxCatchment, "1208"},
    {CDlgPrintAllPages::kBoxAnnualMaxima, "1195"},
    {CDlgPrintAllPages::kBoxPeaksOverThreshold, "1196"},
    {CDlgPrintAllPages::kBoxSummary, "1209"},
    {CDlgPrintAllPages::kBoxStationFittings, "1210"},
    {CDlgPrintAllPages::kBoxSingleFitting, "1211"},
    {CDlgPrintAllPages::kBoxHeterogeneity, "1212"},
    {CDlgPrintAllPages::kBoxGoodness, "1213"},
    {CDlgPrintAllPages::kBoxFittings, "1065"},
    {CDlgPrintAllPages::kBoxFFCFittings, "1066"},
}};

// Only the station details and goodness views are registered, so only their boxes are expected to
// be enabled, and none is checked before a hint.
TEST_F(DlgPrintAllPagesTest, FormAndInitialUpdate)
{
    CFakePages goodness("goodness", 1);
    m_document.SetStationDetailsView(&m_details);
    m_document.SetGroupGoodnessView(&goodness);
    CDlgPrintAllPages* view = OpenView();
    ASSERT_NE(view->findChild<QPushButton*>("1216"), nullptr);
    EXPECT_EQ(view->findChild<QPushButton*>("1216")->text(), "Print");
    const QStringList texts{"Station Details", "Catchment Details", "Annual Maxima", "Peaks Over Threshold",
                            "Summary Information", "Station Fittings", "Individual Distribution Fits",
                            "Heterogeneity", "Goodness of Fit", "Fittings", "FFC Fittings"};
    for (std::size_t i = 0; i < kPrintAllBoxIds.size(); ++i)
    {
        const auto [box, id] = kPrintAllBoxIds[i];
        SCOPED_TRACE(id);
        auto* found = view->findChild<QCheckBox*>(id);
        ASSERT_EQ(found, &view->GetBox(box));
        EXPECT_EQ(found->text(), texts[static_cast<qsizetype>(i)]);
        // box <= kBoxPeaksOverThreshold relies on the four station-detail boxes coming first in
        // the Box order.
        const bool open = box == CDlgPrintAllPages::kBoxGoodness || box <= CDlgPrintAllPages::kBoxPeaksOverThreshold;
        EXPECT_EQ(found->isEnabled(), open);
        EXPECT_FALSE(found->isChecked());
    }
    EXPECT_EQ(view->GetParentFrame()->windowTitle(), "Print All Pages");
    // Every text fits its box, and the form its frame.
    for (QCheckBox* box : view->findChildren<QCheckBox*>())
        EXPECT_GE(box->width(), box->sizeHint().width()) << box->text().toStdString();
    // The viewport holds at least the form's minimum size, so nothing needs scrolling.
    EXPECT_GE(view->GetScrollArea()->viewport()->width(), view->GetForm()->minimumSizeHint().width());
    EXPECT_GE(view->GetScrollArea()->viewport()->height(), view->GetForm()->minimumSizeHint().height());
    tarnel_test::SaveScreenshot(*view->GetParentFrame(), QStringLiteral("print-all-pages"));
}

// Each case gives a hint mask, the document setter, the fake registered through it and the boxes
// that hint governs. Both fittings rows share 0x800.
TEST_F(DlgPrintAllPagesTest, HintsFollowTheOpenViews)
{
    CDlgPrintAllPages* view = OpenView();
    CFakeCollector details("details", 1, true);
    CFakeCollector summary("summary", 1, false);
    CFakePages pages("pages", 1);
    using Setter = void (CDocTarnelQOV::*)(CIDocView*);
    struct Case
    {
        unsigned mask;
        Setter set;
        CIDocView* fake;
        std::vector<Box> boxes;
    };
    const std::vector<Case> cases{
        {0x1,
         &CDocTarnelQOV::SetStationDetailsView,
         &details,
         {CDlgPrintAllPages::kBoxStationDetails, CDlgPrintAllPages::kBoxCatchment, CDlgPrintAllPages::kBoxAnnualMaxima,
          CDlgPrintAllPages::kBoxPeaksOverThreshold}},
        {0x2, &CDocTarnelQOV::SetSiteSummaryView, &summary, {CDlgPrintAllPages::kBoxSummary}},
        {0x4, &CDocTarnelQOV::SetStatFittingsView, &pages, {CDlgPrintAllPages::kBoxStationFittings}},
        {0x8, &CDocTarnelQOV::SetStatSingleFittingView, &pages, {CDlgPrintAllPages::kBoxSingleFitting}},
        {0x200, &CDocTarnelQOV::SetGroupHeterogeneityView, &pages, {CDlgPrintAllPages::kBoxHeterogeneity}},
        {0x400, &CDocTarnelQOV::SetGroupGoodnessView, &pages, {CDlgPrintAllPages::kBoxGoodness}},
        {0x800, &CDocTarnelQOV::SetGroupFittingsView, &pages, {CDlgPrintAllPages::kBoxFittings}},
        {0x800, &CDocTarnelQOV::SetGroupFFCFittingsView, &pages, {CDlgPrintAllPages::kBoxFFCFittings}},
    };
    // The state is (enabled, checked): (false, false) for a closed view and (true, true) after a
    // matching hint.
    const auto state = [&](Box box) {
        return std::make_pair(view->GetBox(box).isEnabled(), view->GetBox(box).isChecked());
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << std::hex << c.mask);
        (m_document.*c.set)(c.fake);
        // A hint without the row's bits leaves it as it was.
        Announce(0x10);
        for (const Box box : c.boxes)
            EXPECT_EQ(state(box), std::make_pair(false, false));
        // An extra bit (0x40) beside the row's own still updates it: the view is open, so its
        // boxes become enabled and checked.
        Announce(c.mask | 0x40);
        for (const Box box : c.boxes)
            EXPECT_EQ(state(box), std::make_pair(true, true));
        // Unchecked by the user; the view closes.
        for (const Box box : c.boxes)
            view->GetBox(box).setChecked(false);
        (m_document.*c.set)(nullptr);
        // With the view cleared, the row's own hint disables and unchecks its boxes, even though
        // the user had already unchecked them.
        Announce(c.mask);
        for (const Box box : c.boxes)
            EXPECT_EQ(state(box), std::make_pair(false, false));
        // 0x100000 (a view closed) updates every row.
        (m_document.*c.set)(c.fake);
        // 0x100000 alone brings the boxes back with the view registered again.
        Announce(0x100000);
        for (const Box box : c.boxes)
            EXPECT_EQ(state(box), std::make_pair(true, true));
        (m_document.*c.set)(nullptr);
        // The view is closed and announced again, so the next case starts from all rows closed.
        Announce(0x100000);
    }
}

// Details 3 pages plus fittings 2 pages: a 5-page job in which the fittings get first page 4 on
// both of their pages.
TEST_F(DlgPrintAllPagesTest, DetailsThenFittingsAndDetailsThenSummary)
{
    CFakePages fittings("fittings", 2);
    m_document.SetStationDetailsView(&m_details);
    m_document.SetStatFittingsView(&fittings);
    CDlgPrintAllPages* view = OpenView();
    Announce();
    CRecordingPrintSurface surface;
    ASSERT_EQ(RunJob(*view, surface), 5);
    EXPECT_EQ(m_details.printed, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(fittings.printed, (std::vector<std::pair<int, int>>{{4, 4}, {5, 4}}));
    EXPECT_EQ(surface.newPages, 4);

    // The summary instead: its pages follow the details' without being
    // counted twice.
    m_document.SetStatFittingsView(nullptr);
    m_document.SetSiteSummaryView(&m_summary);
    Announce();
    m_details.printed.clear();
    CRecordingPrintSurface second;
    int summaryFirst = 0;
    ASSERT_EQ(RunJob(*view, second), 5);
    EXPECT_EQ(m_details.printed, (std::vector<int>{1, 2, 3}));
    // The summary sees its own numbers 1 and 2 while the job is on pages 4 and 5; the page check
    // in RunJob shows the view puts the job page back afterwards.
    EXPECT_EQ(m_summary.printed, (std::vector<int>{1, 2}));
    EXPECT_EQ(second.Texts(), (std::vector<QString>{"details page 1", "details page 2", "details page 3",
                                                    "summary page 1", "summary page 2"}));
    // Kept only during the job.
    summaryFirst = view->GetSummaryFirstPage();
    EXPECT_EQ(summaryFirst, 0);
}

// Six form views; in each case only the listed views are registered, and printed gives the
// expected line of each job page in order.
TEST_F(DlgPrintAllPagesTest, PartsAndTheirOrder)
{
    CFakePages stationFittings("station fittings", 2);
    CFakePages single("single", 1);
    CFakePages fittings("fittings", 2);
    CFakePages goodness("goodness", 1);
    CFakePages ffc("ffc", 3);
    CFakePages heterogeneity("heterogeneity", 1);
    struct Case
    {
        const char* what;
        std::vector<CFakePages*> open;
        QStringList printed;  // by job page
    };
    const std::vector<Case> cases{
        {"flood-frequency fittings without the pooled fittings", {&ffc}, {"ffc page 1", "ffc page 2", "ffc page 3"}},
        {"individual fits open", {&single}, {"single page 1"}},
        {"individual fits closed", {}, {}},
        {"goodness open", {&goodness}, {"goodness page 1"}},
        {"heterogeneity last", {&heterogeneity, &goodness}, {"goodness page 1", "heterogeneity page 1"}},
        // Counted individual fits, goodness, heterogeneity, fittings; walked
        // in the print order.
        {"every form view",
         {&stationFittings, &single, &fittings, &goodness, &ffc, &heterogeneity},
         {"station fittings page 1", "station fittings page 2", "single page 1", "fittings page 1",
          "fittings page 2", "goodness page 1", "ffc page 1", "ffc page 2", "ffc page 3", "heterogeneity page 1"}},
    };
    CDlgPrintAllPages* view = OpenView();
    const std::vector<std::pair<CFakePages*, void (CDocTarnelQOV::*)(CIDocView*)>> setters{
        {&stationFittings, &CDocTarnelQOV::SetStatFittingsView},
        {&single, &CDocTarnelQOV::SetStatSingleFittingView},
        {&fittings, &CDocTarnelQOV::SetGroupFittingsView},
        {&goodness, &CDocTarnelQOV::SetGroupGoodnessView},
        {&ffc, &CDocTarnelQOV::SetGroupFFCFittingsView},
        {&heterogeneity, &CDocTarnelQOV::SetGroupHeterogeneityView},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        for (const auto& [fake, set] : setters)
        {
            // Each setter receives its fake when the case opens it and nullptr otherwise, so
            // nothing is left over from the previous case.
            const bool open = std::find(c.open.begin(), c.open.end(), fake) != c.open.end();
            (m_document.*set)(open ? fake : nullptr);
        }
        Announce();
        // With nothing open, preparing fails with maxPage 0, one "nothing to print" box and no
        // print dialog.
        if (c.printed.isEmpty())
        {
            // No pages: one box says so, and no print dialog runs.
            CPrintInfo info;
            m_ui.messageBoxes.clear();
            m_ui.dialogs.clear();
            m_ui.ExpectMessageBox(QMessageBox::Ok);
            EXPECT_FALSE(view->OnPreparePrinting(info));
            EXPECT_EQ(info.maxPage, 0);
            EXPECT_TRUE(m_ui.dialogs.empty());
            ASSERT_EQ(m_ui.messageBoxes.size(), 1u);
            EXPECT_TRUE(m_ui.messageBoxes[0].text.startsWith("There is nothing to print."));
            continue;
        }
        CRecordingPrintSurface surface;
        // The job's last page must equal the number of expected lines.
        ASSERT_EQ(RunJob(*view, surface), c.printed.size());
        QStringList byPage;
        for (const auto& record : surface.texts)
        {
            // Each record's page equals its index, so every page carries exactly one line, pages
            // counting from 0.
            EXPECT_EQ(record.page, byPage.size()) << record.text.toStdString();
            byPage << record.text;
        }
        EXPECT_EQ(byPage, c.printed);
    }
}

// The four station-detail boxes set the collector's parts in a different order: Catchment sets the
// descriptors part, Annual Maxima the AM part, Peaks Over Threshold the POT part.
TEST_F(DlgPrintAllPagesTest, StationDetailsBoxesAndOwnJobs)
{
    m_document.SetStationDetailsView(&m_details);
    m_document.SetSiteSummaryView(&m_summary);
    CDlgPrintAllPages* view = OpenView();
    Announce();
    struct Case
    {
        std::array<bool, 4> boxes;  // 1205, 1208, 1195, 1196
        std::array<bool, 4> parts;  // details, AM, POT, descriptors
    };
    const Case cases[] = {
        {{true, false, false, false}, {true, false, false, false}},
        {{false, true, false, false}, {false, false, false, true}},
        {{false, false, true, false}, {false, true, false, false}},
        {{false, false, false, true}, {false, false, true, false}},
        {{true, true, true, true}, {true, true, true, true}},
    };
    const Box boxes[] = {CDlgPrintAllPages::kBoxStationDetails, CDlgPrintAllPages::kBoxCatchment,
                         CDlgPrintAllPages::kBoxAnnualMaxima, CDlgPrintAllPages::kBoxPeaksOverThreshold};
    for (const Case& c : cases)
    {
        for (int i = 0; i < 4; ++i)
            view->GetBox(boxes[i]).setChecked(c.boxes[static_cast<std::size_t>(i)]);
        m_details.printed.clear();
        m_summary.printed.clear();
        CRecordingPrintSurface surface;
        // Any chosen detail part gives the details all 3 pages, plus the summary's 2.
        ASSERT_EQ(RunJob(*view, surface), 5);
        EXPECT_EQ(m_details.parts, c.parts);
        // Part of the job while it printed, their own jobs again after it.
        EXPECT_EQ(m_details.ownJobWhilePrinting, (std::vector<bool>(3, false)));
        EXPECT_EQ(m_summary.ownJobWhilePrinting, (std::vector<bool>(2, false)));
        m_details.ownJobWhilePrinting.clear();
        m_summary.ownJobWhilePrinting.clear();
        EXPECT_TRUE(m_details.ownJob);
        EXPECT_TRUE(m_summary.ownJob);
    }

    // None of the four: the details are left out, their own job back.
    for (const Box box : boxes)
        view->GetBox(box).setChecked(false);
    m_details.printed.clear();
    m_summary.printed.clear();
    CRecordingPrintSurface surface;
    // With no detail box ticked, only the summary's 2 pages are in the job.
    ASSERT_EQ(RunJob(*view, surface), 2);
    EXPECT_TRUE(m_details.printed.empty());
    EXPECT_EQ(m_summary.printed, (std::vector<int>{1, 2}));
    EXPECT_TRUE(m_details.ownJob);

    // Cancelled in the print dialog: both back at their own jobs, nothing
    // begun.
    view->GetBox(CDlgPrintAllPages::kBoxStationDetails).setChecked(true);
    const int begun = m_details.begun;
    CPrintInfo info;
    // With the print dialog rejected, preparing fails, yet maxPage is already 5 because the pages
    // were counted before the dialog. BeginJob never runs.
    m_ui.ExpectDialog(QDialog::Rejected);
    EXPECT_FALSE(view->OnPreparePrinting(info));
    EXPECT_EQ(info.maxPage, 5);
    EXPECT_TRUE(m_details.ownJob);
    EXPECT_TRUE(m_summary.ownJob);
    EXPECT_EQ(m_details.begun, begun);
}

TEST_F(DlgPrintAllPagesTest, PrintButtonClosesOnlyAfterAPrintOut)
{
    CPrintAllPrinterScope printer;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // No part chosen: one box says there is nothing to print, before any
    // print dialog; the page stays open for the user to tick a page.
    CDlgPrintAllPages* view = OpenView();
    // With no view open, the Print button gives one box and no print dialog.
    m_ui.ExpectMessageBox(QMessageBox::Ok);
    view->GetPrintButton().click();
    EXPECT_TRUE(m_ui.dialogs.empty());
    ASSERT_EQ(m_ui.messageBoxes.size(), 1u);
    EXPECT_EQ(m_ui.messageBoxes[0].text,
              "There is nothing to print. Tick the pages to print: a page can be ticked while its window is open "
              "and shows something to print.");
    QCoreApplication::processEvents();
    // Deleting what deleteLater posted makes any closing of the frame visible; the frame must
    // still be there.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(m_area.subWindowList().size(), 1);
    // Removes the frame so that front() below finds the next test view's frame.
    delete m_area.subWindowList().front();

    // With a page to print, the print dialog offers it. The frame closes
    // once the print-out is made; a cancelled print dialog, or a print-out
    // file refused (told in a box), leaves it open with the user's ticks.
    CFakePages goodness("goodness", 1);
    CFakePages fittings("fittings", 1);
    m_document.SetGroupGoodnessView(&goodness);
    m_document.SetGroupFittingsView(&fittings);
    // The file is created and then made read-only, so a print-out to it is refused.
    const QString refused = folder.filePath("refused.pdf");
    {
        QFile old(refused);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QFile::setPermissions(refused, QFileDevice::ReadOwner));
    struct CAnswer
    {
        const char* name;
        std::function<int(QDialog&)> dialog;
        std::size_t boxes;
        bool closes;
    };
    // Cancelled: no box, frame kept. Refused file: one box, frame kept. Printed: frame closed.
    const CAnswer answers[] = {
        {"cancelled", [](QDialog&) { return int(QDialog::Rejected); }, 0, false},
        {"a refused file", tarnel_test::PrintToPdf(refused), 1, false},
        {"printed", tarnel_test::PrintToPdf(folder.filePath("printed.pdf")), 0, true},
    };
    for (const CAnswer& answer : answers)
    {
        SCOPED_TRACE(answer.name);
        m_ui.messageBoxes.clear();
        m_ui.dialogs.clear();
        CDlgPrintAllPages* page = OpenView();
        Announce();
        // The hint ticks fittings; unticking it leaves goodness alone, so the dialog should offer
        // 1 page.
        ASSERT_TRUE(page->GetBox(CDlgPrintAllPages::kBoxFittings).isChecked());
        page->GetBox(CDlgPrintAllPages::kBoxFittings).setChecked(false);
        int offered = -1;
        // The handler records the page count the dialog offers before giving the case's answer.
        m_ui.ExpectDialog([&](QDialog& dialog) {
            offered = dynamic_cast<QPrintDialog&>(dialog).maxPage();
            return answer.dialog(dialog);
        });
        if (answer.boxes > 0)
            m_ui.ExpectMessageBox(QMessageBox::Ok);
        // QPointer becomes null when the view is deleted, which shows whether the frame closed
        // with it.
        QPointer<CDlgPrintAllPages> alive(page);
        m_area.subWindowList().front()->findChild<QPushButton*>("1216")->click();
        EXPECT_EQ(offered, 1);
        ASSERT_EQ(m_ui.dialogs.size(), 1u);
        EXPECT_EQ(m_ui.dialogs[0].className, "QPrintDialog");
        EXPECT_EQ(m_ui.messageBoxes.size(), answer.boxes);
        QCoreApplication::processEvents();
        // Runs deferred deletions so that a closed frame has gone from the area before the checks.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(m_area.subWindowList().isEmpty(), answer.closes);
        EXPECT_EQ(alive.isNull(), answer.closes);
        if (!alive.isNull())
        {
            EXPECT_TRUE(alive->GetBox(CDlgPrintAllPages::kBoxGoodness).isChecked());
            EXPECT_FALSE(alive->GetBox(CDlgPrintAllPages::kBoxFittings).isChecked());
            EXPECT_TRUE(alive->GetBox(CDlgPrintAllPages::kBoxFittings).isEnabled());
        }
        // Removes any frame still open so the next answer starts with an empty area.
        for (QMdiSubWindow* window : m_area.subWindowList())
            delete window;
    }
    m_ui.messageBoxes.clear();
    m_ui.dialogs.clear();
    m_document.SetGroupFittingsView(nullptr);

    // The print command reaches the view through the window routing.
    CDlgPrintAllPages* third = OpenView();
    Announce();
    m_area.setActiveSubWindow(third->GetParentFrame());
    CCommandState state;
    ASSERT_TRUE(GetRoutedCommandState(&m_area, CTarnelView::kCommandPrint, state));
    EXPECT_TRUE(state.enabled);
    m_ui.ExpectDialog(QDialog::Rejected);
    bool ran = false;
    EXPECT_TRUE(ExecuteRoutedCommand(&m_area, CTarnelView::kCommandPrint, ran));
    EXPECT_TRUE(ran);
    EXPECT_EQ(m_ui.dialogs.size(), 1u);
    EXPECT_TRUE(m_ui.messageBoxes.empty());
    m_document.SetGroupGoodnessView(nullptr);
}

TEST_F(DlgPrintAllPagesTest, PdfRoundTripAndTheChosenPrinter)
{
    // The PDF is read back with pdftotext, so the test is skipped without it.
    if (!tarnel_test::HavePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    CPrintAllPrinterScope printer;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    CFakeCollector details("Station part", 2, true);
    CFakePages goodness("Goodness part", 1);
    m_document.SetStationDetailsView(&details);
    m_document.SetGroupGoodnessView(&goodness);
    CDlgPrintAllPages* view = OpenView();
    Announce();
    // The dialog is answered by writing the print-out to all.pdf; 2 detail pages plus 1 goodness
    // page.
    m_ui.ExpectDialog(tarnel_test::PrintToPdf(folder.filePath("all.pdf")));
    ASSERT_TRUE(view->OnFilePrint());
    const QString path = folder.filePath("all.pdf");
    EXPECT_EQ(tarnel_test::ReadPdfPageCount(path), 3);
    // pdftotext separates pages with form feeds; SkipEmptyParts drops the empty piece after the
    // last one.
    const QStringList pages = tarnel_test::ReadPdfText(path).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 3);
    EXPECT_TRUE(pages[0].contains("Station part page 1"));
    EXPECT_TRUE(pages[1].contains("Station part page 2"));
    EXPECT_TRUE(pages[2].contains("Goodness part page 1"));
    tarnel_test::KeepPrintOut(path, QStringLiteral("print-all-pages.pdf"));
    EXPECT_TRUE(details.ownJob);

    // Station fittings of 2 pages on the default printer (A4) and 3 on the
    // A5 paper chosen in the dialog: all 3 print, the goodness page moves
    // to page 4.
    m_document.SetStationDetailsView(nullptr);
    CFakePages fittings("Fittings part", 2);
    // Both heights at -1 ask for the default printer's metrics. A page taller than 6000 holds the
    // fittings in 2 pages, a shorter one needs 3.
    fittings.count = [](int lineHeight, int pageHeight, int) {
        if (lineHeight == -1 && pageHeight == -1)
            CTNPrintingDialog::GetDefaultPrinterMetrics(lineHeight, pageHeight);
        return pageHeight > 6000 ? 2 : 3;
    };
    // pages is 3, so PrintJobPage keeps returning true until the third page.
    fittings.pages = 3;
    m_document.SetStatFittingsView(&fittings);
    Announce();
    int offered = 0;
    m_ui.ExpectDialog([&](QDialog& dialog) {
        offered = dynamic_cast<QPrintDialog&>(dialog).maxPage();
        return tarnel_test::PrintToPdf(folder.filePath("a5.pdf"), QPageSize::A5)(dialog);
    });
    ASSERT_TRUE(view->OnFilePrint());
    // The dialog offers 2 + 1 = 3 pages counted on the default printer. After A5 is chosen the job
    // prints 3 + 1 = 4.
    EXPECT_EQ(offered, 3);
    const QStringList a5 =
        tarnel_test::ReadPdfText(folder.filePath("a5.pdf")).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(a5.size(), 4);
    EXPECT_TRUE(a5[2].contains("Fittings part page 3"));
    EXPECT_TRUE(a5[3].contains("Goodness part page 1"));
    // All three fittings pages start from job page 1.
    EXPECT_EQ(fittings.printed, (std::vector<std::pair<int, int>>{{1, 1}, {2, 1}, {3, 1}}));
}

// A write-protected print-out file is refused as the saves refuse it; the
// collectors print as jobs of their own again.
TEST_F(DlgPrintAllPagesTest, WriteProtectedPrintOutIsRefused)
{
    CPrintAllPrinterScope printer;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("all.pdf");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // Known contents, so the check below can prove the file was not touched.
        old.write("old print-out");
    }
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner));
    CFakeCollector details("Station part", 2, true);
    m_document.SetStationDetailsView(&details);
    CDlgPrintAllPages* view = OpenView();
    Announce();
    m_ui.ExpectDialog(tarnel_test::PrintToPdf(path));
    m_ui.ExpectMessageBox(QMessageBox::Ok);
    view->OnPrintAll();
    ASSERT_EQ(m_ui.messageBoxes.size(), 1u);
    EXPECT_EQ(m_ui.messageBoxes[0].text,
              QStringLiteral("Unable to print to file %1. Cannot replace '%1': the file is write-protected").arg(path));
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "old print-out");
    // No other file, hidden ones included, is left beside the protected print-out.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("all.pdf")});
    EXPECT_TRUE(details.ownJob);
}

// A print-out stopped by memory running out on a collector's page: one box,
// the chosen file left as it was, the page stays open, and the collectors
// print as jobs of their own again with no page range kept from the job.
TEST_F(DlgPrintAllPagesTest, APrintOutStoppedByAnExceptionResetsTheJob)
{
    CPrintAllPrinterScope printer;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("all.pdf");
    // The details print job page 1 and then throw on job page 2.
    m_details.throwOnPage = 2;
    m_document.SetStationDetailsView(&m_details);
    m_document.SetSiteSummaryView(&m_summary);
    CDlgPrintAllPages* view = OpenView();
    Announce();
    view->GetBox(CDlgPrintAllPages::kBoxStationDetails).setChecked(true);
    view->GetBox(CDlgPrintAllPages::kBoxSummary).setChecked(true);
    m_ui.ExpectDialog(tarnel_test::PrintToPdf(path));
    m_ui.ExpectMessageBox(QMessageBox::Ok);
    view->GetPrintButton().click();
    ASSERT_EQ(m_ui.messageBoxes.size(), 1u);
    EXPECT_EQ(m_ui.messageBoxes[0].text, QStringLiteral("There was not enough memory to finish the print-out."));
    EXPECT_EQ(m_details.printed, std::vector<int>{1});
    EXPECT_TRUE(m_details.ownJob);
    EXPECT_TRUE(m_summary.ownJob);
    // No page range is kept from the stopped job: every first and last page reads 0.
    EXPECT_EQ(view->GetDetailsFirstPage(), 0);
    EXPECT_EQ(view->GetDetailsLastPage(), 0);
    EXPECT_EQ(view->GetSummaryFirstPage(), 0);
    EXPECT_EQ(view->GetSummaryLastPage(), 0);
    // The chosen file was never created.
    EXPECT_FALSE(QFile::exists(path));
    QCoreApplication::processEvents();
    EXPECT_EQ(m_area.subWindowList().size(), 1);

    // The next print-out is whole.
    m_details.throwOnPage = 0;
    m_details.printed.clear();
    m_ui.ExpectDialog(tarnel_test::PrintToPdf(path));
    ASSERT_TRUE(view->OnFilePrint());
    EXPECT_EQ(m_details.printed, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_TRUE(m_details.ownJob);
}

}  // namespace
