// Printing the station details window: the parts chosen in "Print Station
// Details", the details part's header, fields and comments (wrapped line by
// line, split over pages), the tab view's hand-over to the same collector,
// the print command in both panes, and one print-out read back from a PDF.

#include "SitePageTestSupport.h"

#include "controls/DefaultPrinter.h"
#include "controls/DlgPrintAllPages.h"
#include "controls/FrameCaption.h"
#include "controls/FrmTarnelBase.h"
#include "controls/PrintingView.h"
#include "controls/RecordingPrintSurface.h"
#include "project/ViewHints.h"
#include "qtsupport/PdfTextReader.h"
#include "qtsupport/UiHooksTestScope.h"
#include "series/Date.h"
#include "shell/CommandTable.h"
#include "shell/DocTemplates.h"
#include "shell/FrmTarnelQOV.h"
#include "siteui/DlgAMStationRecords.h"
#include "siteui/DlgCatchmentData.h"
#include "siteui/DlgPOTStationRecord.h"
#include "siteui/FrmStationDetails.h"
#include "siteui/SiteFrames.h"
#include "siteui/ViewStationDetails.h"
#include "siteui/ViewTabDetails.h"

#include <QApplication>
#include <QCheckBox>
#include <QMdiArea>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>

#include <set>

namespace
{

using site_page_test::SitePageTest;
using tarnel_test::CUiHooksTestScope;

// A 40-character title, longer than a comment tab shows.
constexpr const char* kLongCommentTitle = "Rating history and gauge peak checks 1-9";

CDateTime DetailsPrintNow()
{
    return CDateTime(2025, 12, 14, 10, 30, 0);
}

// "w0001 w0002 ..." : words that make every wrapped line unique.
QString NumberedDetailsWords(int count)
{
    QStringList words;
    for (int i = 1; i <= count; ++i)
        words << QStringLiteral("w%1").arg(i, 4, 10, QLatin1Char('0'));
    return words.join(QLatin1Char(' '));
}

// "Print Station Details" answered with the boxes given checked.
CUiHooksTestScope::DialogScript ChooseDetailsParts(std::vector<int> boxes, bool ok = true)
{
    return [boxes, ok](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Print Station Details"));
        for (QCheckBox* box : dialog.findChildren<QCheckBox*>())
            EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
        for (int id : boxes)
            dialog.findChild<QCheckBox*>(QString::number(id))->setChecked(true);
        dialog.findChild<QPushButton*>(QString::fromLatin1(ok ? "1" : "2"))->click();
        return 0;
    };
}

class StationDetailsPrintingTest : public SitePageTest
{
protected:
    void SetUp() override
    {
        SitePageTest::SetUp();
        m_previousClock = SetLocalClock(DetailsPrintNow);
        m_previousPrinter = SetDefaultPrinterSource([] { return MakeFallbackPrinter(); });
        RegisterSiteFrames();
        QApplication::setActiveWindow(&Frame());
        m_doc->SetCurrentStation(m_station);
        m_frame = qobject_cast<CFrmStationDetails*>(Frame().OnSingleSiteAnalysis());
        ASSERT_NE(m_frame, nullptr);
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        if (m_frame)
            delete m_frame.data();
        RegisterDocTemplateFactory("CViewStationDetails", "CFrmStationDetails", {});
        RegisterDocTemplateFactory("CViewTabSiteSummary", "CFrmSiteSummary", {});
        SetDefaultPrinterSource(m_previousPrinter);
        SetLocalClock(m_previousClock);
        SitePageTest::TearDown();
    }

    CViewStationDetails& View() { return *m_frame->GetView(); }
    CViewTabDetails& Tabs() { return *m_frame->GetTabView(); }

    // The print loop as the view runs it, on the recording surface: begin,
    // every page of the job on a page of its own, end.
    static void RunDetailsJob(CTarnelView& view, CRecordingPrintSurface& surface, CPrintInfo& info)
    {
        CallBegin(view, surface, info);
        for (info.currentPage = 1; info.currentPage <= info.maxPage; ++info.currentPage)
        {
            if (info.currentPage > 1)
                surface.NewPage();
            CallPrint(view, surface, info);
        }
        CallEnd(view, surface, info);
    }
    static void CallBegin(CTarnelView& view, CRecordingPrintSurface& surface, CPrintInfo& info)
    {
        if (auto* details = dynamic_cast<CViewStationDetails*>(&view))
            details->OnBeginPrinting(surface, info);
        else
            dynamic_cast<CViewTabDetails&>(view).OnBeginPrinting(surface, info);
    }
    static void CallPrint(CTarnelView& view, CRecordingPrintSurface& surface, CPrintInfo& info)
    {
        if (auto* details = dynamic_cast<CViewStationDetails*>(&view))
            details->OnPrint(surface, info);
        else
            dynamic_cast<CViewTabDetails&>(view).OnPrint(surface, info);
    }
    static void CallEnd(CTarnelView& view, CRecordingPrintSurface& surface, CPrintInfo& info)
    {
        if (auto* details = dynamic_cast<CViewStationDetails*>(&view))
            details->OnEndPrinting(surface, info);
        else
            dynamic_cast<CViewTabDetails&>(view).OnEndPrinting(surface, info);
    }

    // The texts drawn on one recorded page, in order.
    static std::vector<QString> PageTexts(const CRecordingPrintSurface& surface, int page)
    {
        std::vector<QString> texts;
        for (const auto& record : surface.texts)
            if (record.page == page)
                texts.push_back(record.text);
        return texts;
    }

    // The details part alone, printed whole on the surface.
    void PrintDetailsPart(CRecordingPrintSurface& surface)
    {
        View().SetPrintParts(true, false, false, false);
        View().SetPrintOwnJob(false);
        CPrintInfo info;
        info.maxPage = 0;
        ASSERT_TRUE(View().PreparePrintingWithOptions(info, false));
        View().SetPrintOwnJob(true);
        RunDetailsJob(View(), surface, info);
    }

    QPointer<CFrmStationDetails> m_frame;
    LocalClockFunction m_previousClock = nullptr;
    DefaultPrinterSource m_previousPrinter = nullptr;
};

}  // namespace

TEST_F(StationDetailsPrintingTest, ChoicesDecideTheParts)
{
    // Cancel, and OK with no box: nothing printed, no print dialog.
    for (const bool ok : {false, true})
    {
        SCOPED_TRACE(ok);
        CUiHooksTestScope hooks;
        hooks.ExpectDialog(ChooseDetailsParts({}, ok));
        EXPECT_FALSE(View().OnFilePrint());
        EXPECT_EQ(hooks.dialogs.size(), 1u);
    }
    EXPECT_TRUE(View().GetPrintingView()->GetParts().empty());

    // OK with all four: details, AM, POT and catchment in that order, then
    // the print dialog.
    CUiHooksTestScope hooks;
    hooks.ExpectDialog(ChooseDetailsParts({1194, 1195, 1196, 1197}));
    hooks.ExpectDialog(QDialog::Accepted);
    CPrintInfo info;
    ASSERT_TRUE(View().PreparePrintingWithOptions(info, true));
    EXPECT_EQ(hooks.dialogs.size(), 2u);
    const std::vector<CTNPrintingDialog*> parts{&View(), m_frame->GetAMPage(), m_frame->GetPOTPage(),
                                                m_frame->GetDescriptorsPage()};
    EXPECT_EQ(View().GetPrintingView()->GetParts(), parts);
    EXPECT_EQ(m_frame->GetDescriptorsPage(), Tabs().GetCatchmentPage());

    // Each part starts on a page of its own with the page header.
    CRecordingPrintSurface surface;
    RunDetailsJob(View(), surface, info);
    EXPECT_EQ(surface.newPages + 1, info.maxPage);
    // The pages that start with the page header are the parts' first pages.
    std::vector<int> firstPages;
    for (int page = 0; page < info.maxPage; ++page)
    {
        const std::vector<QString> texts = PageTexts(surface, page);
        ASSERT_FALSE(texts.empty()) << page;
        if (texts.front() == QStringLiteral("TARNEL 5 - NRFA Peak Flow Data"))
            firstPages.push_back(page);
    }
    ASSERT_EQ(firstPages.size(), parts.size());
    EXPECT_EQ(firstPages.front(), 0);
    EXPECT_EQ(PageTexts(surface, firstPages[0])[5], QStringLiteral("Station details"));
    const std::vector<QString> amTexts = PageTexts(surface, firstPages[1]);
    EXPECT_NE(std::find(amTexts.begin(), amTexts.end(), QStringLiteral("Start month: October")), amTexts.end());
    const auto hasLineStarting = [](const std::vector<QString>& texts, const QString& start) {
        return std::any_of(texts.begin(), texts.end(), [&start](const QString& text) { return text.startsWith(start); });
    };
    const std::vector<QString> potTexts = PageTexts(surface, firstPages[2]);
    EXPECT_TRUE(hasLineStarting(potTexts, QStringLiteral("Threshold: "))) << potTexts.size();
    EXPECT_TRUE(hasLineStarting(potTexts, QStringLiteral("Period of record, Start: "))) << potTexts.size();
    const std::vector<QString> catchmentTexts = PageTexts(surface, firstPages[3]);
    EXPECT_NE(std::find(catchmentTexts.begin(), catchmentTexts.end(), QStringLiteral("DTM AREA:")), catchmentTexts.end());
    // Every part was cleared at the end.
    for (CTNPrintingDialog* part : parts)
        EXPECT_EQ(part->GetSurface(), nullptr);

    // Without asking: no dialog at all as part of a larger job, the parts'
    // pages added to the job's count.
    CUiHooksTestScope quiet;
    View().SetPrintOwnJob(false);
    CPrintInfo larger;
    larger.maxPage = 3;
    ASSERT_TRUE(View().PreparePrintingWithOptions(larger, false));
    EXPECT_EQ(larger.maxPage, 3 + info.maxPage);
    EXPECT_TRUE(quiet.dialogs.empty());
    View().SetPrintOwnJob(true);
}

// The "*" of the window's caption tells of changes not saved, and goes at
// the save; the station is named without the mark of an edited station, and
// the printed page heading (a name on paper) has neither.
TEST_F(StationDetailsPrintingTest, TheCaptionMarksChangesNotSavedAndThePrintedHeadingNoMark)
{
    m_station->SetEdited(1);
    m_station->SetModified(1);
    ASSERT_TRUE(m_station->HasUnsavedChanges());
    m_doc->UpdateAllViewsEx(nullptr, ViewHint::kStationDetails, m_station);
    // The fixture's record has a rejected period.
    const QString title = QStringLiteral("Single Site analysis dashboard - %1 (Test Brook @ Mill Bridge)")
                              .arg(m_station->GetNumber());
    const QString named = title + " {Part rejected}";
    EXPECT_EQ(m_frame->windowTitle(), title + "* {Part rejected}");
    CRecordingPrintSurface surface;
    PrintDetailsPart(surface);
    ASSERT_GT(surface.Texts().size(), 4u);
    EXPECT_EQ(surface.Texts()[4], named);

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(m_doc->SaveProject((folder.path() + "/marks.txml").toStdString()));
    ASSERT_FALSE(m_station->HasUnsavedChanges());
    ASSERT_TRUE(m_station->IsEditedInProject());
    EXPECT_EQ(m_frame->windowTitle(), named);
    CRecordingPrintSurface saved;
    PrintDetailsPart(saved);
    ASSERT_GT(saved.Texts().size(), 4u);
    EXPECT_EQ(saved.Texts()[4], named);
}

TEST_F(StationDetailsPrintingTest, HeaderAndDetailsSection)
{
    ASSERT_TRUE(m_station->SetComment(5, kLongCommentTitle, "Gauge moved upstream in 1994."));
    m_doc->UpdateAllViewsEx(nullptr, 1, m_station);
    // A generated number beyond the signed range prints unsigned.
    for (const std::uint32_t number : {std::uint32_t{27001}, std::uint32_t{3826002220U}})
    {
        SCOPED_TRACE(number);
        m_station->SetNumber(number);
        View().FillDetails();
        CRecordingPrintSurface surface;  // 5000 x 7000, font 100, characters 50 wide
        PrintDetailsPart(surface);
        ASSERT_EQ(surface.newPages, 0);
        const QString station = QStringLiteral("Station : %1 (Test Brook)").arg(number);
        const std::vector<QString> expected{
            QStringLiteral("TARNEL 5 - NRFA Peak Flow Data"), QStringLiteral("Printed : 14 December 2025"), station,
            QString(), GetPrintedFrameTitle(m_frame), QStringLiteral("Station details"),
            QStringLiteral("Number:   %1").arg(number), QStringLiteral("Name:   Test Brook"),
            QStringLiteral("Location:   Mill Bridge"),
            // Each comment: its title whole and its text.
            QStringLiteral("User comments"), QString::fromLatin1(kLongCommentTitle),
            QStringLiteral("Gauge moved upstream in 1994.")};
        EXPECT_EQ(surface.Texts(), expected);
        EXPECT_TRUE(m_frame->windowTitle().startsWith(QStringLiteral("Single Site analysis dashboard - ")));

        // Header lines centred from the top; "Station details" after the
        // 7 header lines, underlined; the fields right below its empty line.
        for (int i = 0; i < 5; ++i)
        {
            EXPECT_EQ(surface.texts[static_cast<std::size_t>(i)].align, CPrintSurface::Align::Centre) << i;
            EXPECT_EQ(surface.texts[static_cast<std::size_t>(i)].rect.top, 250 + 100 * i) << i;
        }
        EXPECT_EQ(surface.texts[5].rect.top, 250 + 7 * 100);
        EXPECT_EQ(surface.texts[6].rect.top, 250 + 9 * 100);
        // Rules: the header's, the heading's underline, then per comment a
        // rule and the title's underline.
        ASSERT_EQ(surface.lines.size(), 6u);
        EXPECT_EQ(surface.lines[0].y1, 250 + 6 * 100);
        EXPECT_EQ(surface.lines[1].x2 - surface.lines[1].x1, 15 * 50);
        // Rows 3 to 5 of section 0 print nothing and take no room: the
        // first comment's rule lies on the line after Location.
        EXPECT_EQ(surface.lines[2].y1, 250 + (7 + 2 + 3 + 1) * 100);
        EXPECT_EQ(surface.lines[5].x2 - surface.lines[5].x1, 40 * 50);
    }
    // Rows: the 6 of section 0; per comment its wrapped lines + 4.
    CRecordingPrintSurface surface;
    View().SetupPage(surface);
    EXPECT_EQ(View().GetPageHeaderLines(), 7);
    EXPECT_EQ(View().GetSectionHeadingLines(0), 2);
    EXPECT_EQ(View().GetSectionRowCount(0), 6);
    EXPECT_EQ(View().GetSectionHeadingLines(1), 0);
    EXPECT_EQ(View().GetSectionRowCount(1), (0 + 4) + (1 + 4));
    View().Clear();
}

TEST_F(StationDetailsPrintingTest, LongCommentSplitsOverPagesLineByLine)
{
    // 90 characters a line: 800 words of 5 characters wrap into 54 lines,
    // more than the first page leaves after the header and the fields.
    const QString text = NumberedDetailsWords(800);
    ASSERT_TRUE(m_station->SetComment(5, "Long record notes", text.toStdString()));
    m_doc->UpdateAllViewsEx(nullptr, 1, m_station);
    CRecordingPrintSurface surface;
    const std::vector<QString> wrapped = surface.WrapLines(text, 4500);
    ASSERT_EQ(wrapped.size(), 54u);
    PrintDetailsPart(surface);
    ASSERT_EQ(surface.newPages, 1);

    std::vector<QString> printed;
    std::set<int> pages;
    for (const auto& record : surface.texts)
    {
        if (record.text.startsWith(QStringLiteral("w")))
        {
            printed.push_back(record.text);
            pages.insert(record.page);
        }
        EXPECT_LE(record.rect.bottom, 6750) << record.text.toStdString();
    }
    EXPECT_EQ(printed, wrapped);  // each line once, in order
    EXPECT_EQ(pages, (std::set<int>{0, 1}));
    for (const auto& rule : surface.lines)
        EXPECT_LE(rule.y1, 6750);
    // The second page carries no header and starts at the page's top.
    const auto second = std::find_if(surface.texts.begin(), surface.texts.end(),
                                     [](const auto& record) { return record.page == 1; });
    ASSERT_NE(second, surface.texts.end());
    EXPECT_EQ(second->rect.top, 250);
    EXPECT_TRUE(second->text.startsWith(QStringLiteral("w")));

    // A split section prints only the rows it is given.
    View().SetupPage(surface);
    surface.ClearRecords();
    CPrintLine line = View().GetPageRect();
    View().PrintSectionRows(1, 4 + 4 + 10, 2, line);
    EXPECT_EQ(surface.Texts(), (std::vector<QString>{wrapped[10], wrapped[11]}));
    View().Clear();
}

TEST_F(StationDetailsPrintingTest, TabViewHandsOverToTheDetailsCollector)
{
    EXPECT_EQ(Tabs().GetPrintingView(), View().GetPrintingView());

    // While no part has been chosen, the tab view asks as the details view does.
    CRecordingPrintSurface fromTabs;
    {
        CUiHooksTestScope hooks;
        hooks.ExpectDialog(ChooseDetailsParts({1194, 1195}));
        hooks.ExpectDialog(QDialog::Accepted);
        CPrintInfo info;
        ASSERT_TRUE(Tabs().OnPreparePrinting(info));
        EXPECT_EQ(hooks.dialogs.size(), 2u);
        RunDetailsJob(Tabs(), fromTabs, info);
    }
    // Then it prints the parts chosen, with only the print dialog.
    CRecordingPrintSurface again;
    {
        CUiHooksTestScope hooks;
        hooks.ExpectDialog(QDialog::Accepted);
        CPrintInfo info;
        ASSERT_TRUE(Tabs().OnPreparePrinting(info));
        ASSERT_EQ(hooks.dialogs.size(), 1u);
        EXPECT_EQ(hooks.dialogs[0].className, QStringLiteral("QPrintDialog"));
        RunDetailsJob(Tabs(), again, info);
    }
    // The same pages as the details view prints with the same choice.
    CRecordingPrintSurface fromDetails;
    {
        CUiHooksTestScope hooks;
        hooks.ExpectDialog(ChooseDetailsParts({1194, 1195}));
        hooks.ExpectDialog(QDialog::Accepted);
        CPrintInfo info;
        ASSERT_TRUE(View().OnPreparePrinting(info));
        RunDetailsJob(View(), fromDetails, info);
    }
    EXPECT_EQ(fromTabs.Texts(), fromDetails.Texts());
    EXPECT_EQ(again.Texts(), fromDetails.Texts());
    EXPECT_EQ(fromTabs.newPages, fromDetails.newPages);
    EXPECT_EQ(View().GetPrintingView()->GetParts(),
              (std::vector<CTNPrintingDialog*>{&View(), m_frame->GetAMPage()}));
}

TEST_F(StationDetailsPrintingTest, PrintCommandEnabledInBothPanes)
{
    QMdiArea* area = m_frame->mdiArea();
    ASSERT_NE(area, nullptr);
    for (CTarnelView* pane : std::vector<CTarnelView*>{&View(), &Tabs()})
    {
        pane->setFocus();
        QCoreApplication::processEvents();
        ASSERT_EQ(m_frame->GetActiveView(), pane);
        CCommandState state;
        ASSERT_TRUE(GetRoutedCommandState(area, TarnelCommand::kPrint, state));
        EXPECT_TRUE(state.enabled);
        EXPECT_TRUE(Frame().GetCommands().GetState(TarnelCommand::kPrint).enabled);
    }
    // The main window's command runs the active pane's printing: the parts
    // are asked for.
    CUiHooksTestScope hooks;
    hooks.ExpectDialog(ChooseDetailsParts({}, false));
    EXPECT_TRUE(Frame().ExecuteCommand(TarnelCommand::kPrint));
    ASSERT_EQ(hooks.dialogs.size(), 1u);
    EXPECT_EQ(hooks.dialogs[0].title, QStringLiteral("Print Station Details"));
}

// The details window as a part of the print-all job, then printing alone
// again: the options and print dialogs come back, and its pages are
// numbered from 1.
TEST_F(StationDetailsPrintingTest, PartOfThePrintAllJobThenAloneAgain)
{
    CRecordingPrintSurface aloneSurface;
    PrintDetailsPart(aloneSurface);
    const int detailsPages = aloneSurface.newPages + 1;

    auto* all = new CDlgPrintAllPages;
    auto* allFrame = new CFrmNonResizing;
    allFrame->Create({all}, Frame().GetMdiArea());
    QCoreApplication::processEvents();
    m_doc->UpdateAllViewsEx(nullptr, 0x100000, nullptr);
    ASSERT_TRUE(all->GetBox(CDlgPrintAllPages::kBoxStationDetails).isChecked());
    for (const auto box : {CDlgPrintAllPages::kBoxCatchment, CDlgPrintAllPages::kBoxAnnualMaxima,
                           CDlgPrintAllPages::kBoxPeaksOverThreshold})
        all->GetBox(box).setChecked(false);

    CUiHooksTestScope hooks;
    hooks.ExpectDialog(QDialog::Accepted);
    CPrintInfo info;
    ASSERT_TRUE(all->OnPreparePrinting(info));
    EXPECT_EQ(info.maxPage, detailsPages);
    EXPECT_FALSE(View().GetPrintingView()->IsOwnJob());
    CRecordingPrintSurface jobSurface;
    all->OnBeginPrinting(jobSurface, info);
    ASSERT_EQ(info.maxPage, detailsPages);
    for (info.currentPage = 1; info.currentPage <= info.maxPage; ++info.currentPage)
    {
        if (info.currentPage > 1)
            jobSurface.NewPage();
        info.drawRect = {0, 0, jobSurface.GetDeviceWidth(), jobSurface.GetDeviceHeight()};
        all->OnPrint(jobSurface, info);
    }
    all->OnEndPrinting(jobSurface, info);
    for (int page = 0; page < detailsPages; ++page)
        EXPECT_EQ(PageTexts(jobSurface, page), PageTexts(aloneSurface, page)) << page;
    EXPECT_TRUE(View().GetPrintingView()->IsOwnJob());
    ASSERT_EQ(hooks.dialogs.size(), 1u);
    EXPECT_EQ(hooks.dialogs[0].className, "QPrintDialog");

    // Alone again: the options, then the print dialog with the part's own
    // pages only.
    int offered = 0;
    hooks.ExpectDialog(ChooseDetailsParts({1194}));
    hooks.ExpectDialog([&](QDialog& dialog) {
        offered = dynamic_cast<QPrintDialog&>(dialog).maxPage();
        return static_cast<int>(QDialog::Rejected);
    });
    EXPECT_FALSE(View().OnFilePrint());
    EXPECT_EQ(offered, detailsPages);
    ASSERT_EQ(hooks.dialogs.size(), 3u);
    EXPECT_EQ(hooks.dialogs[2].className, "QPrintDialog");
    delete allFrame;
}

TEST_F(StationDetailsPrintingTest, DetailsPartInAPdf)
{
    if (!tarnel_test::HavePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("details.pdf"));
    ASSERT_TRUE(m_station->SetComment(5, kLongCommentTitle, NumberedDetailsWords(1500).toStdString()));
    m_doc->UpdateAllViewsEx(nullptr, 1, m_station);

    CUiHooksTestScope hooks;
    hooks.ExpectDialog(ChooseDetailsParts({1194}));
    hooks.ExpectDialog(tarnel_test::PrintToPdf(path));
    ASSERT_TRUE(View().OnFilePrint());
    ASSERT_EQ(View().GetLastPrinter()->resolution(), 600);
    tarnel_test::KeepPrintOut(path, QStringLiteral("station-details.pdf"));

    const QString text = tarnel_test::ReadPdfText(path);
    const QStringList expected{QStringLiteral("TARNEL 5 - NRFA Peak Flow Data"),
                               QStringLiteral("Printed : 14 December 2025"),
                               QStringLiteral("Station : 27001 (Test Brook)"),
                               GetPrintedFrameTitle(m_frame),
                               QStringLiteral("Station details"),
                               QStringLiteral("Number:"),
                               QStringLiteral("Mill Bridge"),
                               QStringLiteral("User comments"),
                               QString::fromLatin1(kLongCommentTitle),
                               QStringLiteral("w0001"),
                               QStringLiteral("w1500")};
    qsizetype at = 0;
    for (const QString& piece : expected)
    {
        const qsizetype found = text.indexOf(piece, at);
        EXPECT_GE(found, at) << piece.toStdString() << " in\n" << text.toStdString();
        at = std::max(at, found);
    }
    // 1500 words wrap onto more than one A4 page; every word printed once.
    EXPECT_GE(text.count(QLatin1Char('\f')), 2);
    for (const char* word : {"w0001", "w0750", "w1200", "w1500"})
        EXPECT_EQ(text.count(QString::fromLatin1(word)), 1) << word;
}
