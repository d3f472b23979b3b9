// The print-all-pages view. A job is laid out as the parts in a fixed order:
// the station details part and the summary part (collectors whose pages are
// numbered by their own page lists), then the form views: single-site
// fittings, individual fits, pooled fittings, goodness of fit,
// flood-frequency-curve fittings and heterogeneity. The collectors count
// their pages in their preparation and again on the chosen printer when the
// job begins; the form views are counted the same two ways, so that a
// printer or paper chosen in the dialog moves the later parts with it.

#include "controls/DlgPrintAllPages.h"

#include "controls/CommandGuard.h"
#include "controls/FrmTarnelBase.h"
#include "controls/PrintHelper.h"
#include "controls/PrintJobParts.h"
#include "controls/QtMessageService.h"
#include "project/DocTarnelQOV.h"
#include "project/ViewHints.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMetaObject>
#include <QPushButton>
#include <QVBoxLayout>

#include <initializer_list>

namespace
{

// Why a print-out stopped when memory ran out.
constexpr char kPrintOutOfMemoryMessage[] = "There was not enough memory to finish the print-out.";
// Told before the print dialog when the chosen pages come to none.
constexpr char kNothingToPrintMessage[] =
    "There is nothing to print. Tick the pages to print: a page can be ticked while its window is open and "
    "shows something to print.";

using ViewGetter = CIDocView* (CDocTarnelQOV::*)() const;

struct CPrintAllBoxText
{
    CDlgPrintAllPages::Box box;
    const char* id;
    const char* text;
};

constexpr CPrintAllBoxText kPrintAllStationBoxes[] = {
    {CDlgPrintAllPages::kBoxStationDetails, "1205", "Station Details"},
    {CDlgPrintAllPages::kBoxCatchment, "1208", "Catchment Details"},
    {CDlgPrintAllPages::kBoxAnnualMaxima, "1195", "Annual Maxima"},
    {CDlgPrintAllPages::kBoxPeaksOverThreshold, "1196", "Peaks Over Threshold"},
    {CDlgPrintAllPages::kBoxSummary, "1209", "Summary Information"},
    {CDlgPrintAllPages::kBoxStationFittings, "1210", "Station Fittings"},
    {CDlgPrintAllPages::kBoxSingleFitting, "1211", "Individual Distribution Fits"},
};
constexpr CPrintAllBoxText kPrintAllGroupBoxes[] = {
    {CDlgPrintAllPages::kBoxHeterogeneity, "1212", "Heterogeneity"},
    {CDlgPrintAllPages::kBoxGoodness, "1213", "Goodness of Fit"},
    {CDlgPrintAllPages::kBoxFittings, "1065", "Fittings"},
    {CDlgPrintAllPages::kBoxFFCFittings, "1066", "FFC Fittings"},
};

// A row of the update: the hint bits it answers, the registered view and
// the boxes that follow whether it is open.
struct CPrintAllRow
{
    unsigned mask;
    ViewGetter view;
    std::initializer_list<CDlgPrintAllPages::Box> boxes;
};

const CPrintAllRow kPrintAllRows[] = {
    {ViewHint::kViewClosing | ViewHint::kStationDetails,
     &CDocTarnelQOV::GetStationDetailsView,
     {CDlgPrintAllPages::kBoxStationDetails, CDlgPrintAllPages::kBoxCatchment, CDlgPrintAllPages::kBoxAnnualMaxima,
      CDlgPrintAllPages::kBoxPeaksOverThreshold}},
    {ViewHint::kViewClosing | ViewHint::kStationSummary, &CDocTarnelQOV::GetSiteSummaryView, {CDlgPrintAllPages::kBoxSummary}},
    {ViewHint::kViewClosing | ViewHint::kSiteFittings, &CDocTarnelQOV::GetStatFittingsView, {CDlgPrintAllPages::kBoxStationFittings}},
    {ViewHint::kViewClosing | ViewHint::kSingleFitting, &CDocTarnelQOV::GetStatSingleFittingView, {CDlgPrintAllPages::kBoxSingleFitting}},
    {ViewHint::kViewClosing | ViewHint::kHeterogeneity, &CDocTarnelQOV::GetGroupHeterogeneityView, {CDlgPrintAllPages::kBoxHeterogeneity}},
    {ViewHint::kViewClosing | ViewHint::kGoodness, &CDocTarnelQOV::GetGroupGoodnessView, {CDlgPrintAllPages::kBoxGoodness}},
    {ViewHint::kViewClosing | ViewHint::kPooledFittings, &CDocTarnelQOV::GetGroupFittingsView, {CDlgPrintAllPages::kBoxFittings}},
    {ViewHint::kViewClosing | ViewHint::kPooledFittings, &CDocTarnelQOV::GetGroupFFCFittingsView, {CDlgPrintAllPages::kBoxFFCFittings}},
};

// The form views of the job by print order: their box and registered view.
struct CPrintAllPagesPart
{
    CDlgPrintAllPages::Box box;
    ViewGetter view;
};

const CPrintAllPagesPart kPrintAllPagesParts[] = {
    {CDlgPrintAllPages::kBoxStationFittings, &CDocTarnelQOV::GetStatFittingsView},
    {CDlgPrintAllPages::kBoxSingleFitting, &CDocTarnelQOV::GetStatSingleFittingView},
    {CDlgPrintAllPages::kBoxFittings, &CDocTarnelQOV::GetGroupFittingsView},
    {CDlgPrintAllPages::kBoxGoodness, &CDocTarnelQOV::GetGroupGoodnessView},
    {CDlgPrintAllPages::kBoxFFCFittings, &CDocTarnelQOV::GetGroupFFCFittingsView},
    {CDlgPrintAllPages::kBoxHeterogeneity, &CDocTarnelQOV::GetGroupHeterogeneityView},
};

QGroupBox* MakePrintAllGroup(const char* title, const CPrintAllBoxText* first, const CPrintAllBoxText* last,
                             std::array<QCheckBox*, CDlgPrintAllPages::kBoxCount>& boxes)
{
    auto* group = new QGroupBox(QString::fromLatin1(title));
    auto* layout = new QVBoxLayout(group);
    for (const CPrintAllBoxText* item = first; item != last; ++item)
    {
        auto* box = new QCheckBox(QString::fromLatin1(item->text));
        box->setObjectName(QString::fromLatin1(item->id));
        layout->addWidget(box);
        boxes[static_cast<std::size_t>(item->box)] = box;
    }
    layout->addStretch(1);
    return group;
}

}  // namespace

CDlgPrintAllPages::CDlgPrintAllPages(QWidget* parent) : CTarnelFormView(kFormId, parent)
{
    BuildForm();
    // The print command prints the chosen parts as one job.
    m_commands.Add(kCommandPrint, [this] { OnPrintAll(); });
}

void CDlgPrintAllPages::BuildForm()
{
    auto* layout = new QVBoxLayout(GetForm());
    auto* groups = new QHBoxLayout;
    groups->addWidget(MakePrintAllGroup("Station Details", std::begin(kPrintAllStationBoxes),
                                        std::end(kPrintAllStationBoxes), m_boxes));
    groups->addWidget(MakePrintAllGroup("Pooling Group", std::begin(kPrintAllGroupBoxes),
                                        std::end(kPrintAllGroupBoxes), m_boxes));
    layout->addLayout(groups);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_print = new QPushButton(QStringLiteral("Print"));
    m_print->setObjectName(QString::number(kPrintButtonId));
    m_print->setDefault(true);
    buttons->addWidget(m_print);
    layout->addLayout(buttons);
    connect(m_print, &QPushButton::clicked, this, &CDlgPrintAllPages::OnPrintButton);
}

CDocTarnelQOV* CDlgPrintAllPages::JobDocument() const
{
    return m_document ? m_document : GetDocument();
}

void CDlgPrintAllPages::OnInitialUpdate()
{
    CTarnelFormView::OnInitialUpdate();
    m_document = GetProject();
    if (CFrmTarnelBase* frame = GetParentFrame(); frame && frame->windowTitle().isEmpty())
        frame->setWindowTitle(QStringLiteral("Print All Pages"));
    const CDocTarnelQOV* document = JobDocument();
    for (const CPrintAllRow& row : kPrintAllRows)
    {
        if (document && (document->*row.view)())
            continue;
        for (const Box box : row.boxes)
        {
            GetBox(box).setChecked(false);
            GetBox(box).setEnabled(false);
        }
    }
}

void CDlgPrintAllPages::OnUpdate(CIDocView* sender, unsigned hint, CObject* object)
{
    CTarnelFormView::OnUpdate(sender, hint, object);
    if (!m_document)
        m_document = GetProject();
    const CDocTarnelQOV* document = JobDocument();
    for (const CPrintAllRow& row : kPrintAllRows)
    {
        if (!(hint & row.mask))
            continue;
        const bool open = document && (document->*row.view)();
        for (const Box box : row.boxes)
        {
            GetBox(box).setChecked(open);
            GetBox(box).setEnabled(open);
        }
    }
}

CIPrintJobCollector* CDlgPrintAllPages::DetailsCollector() const
{
    const CDocTarnelQOV* document = JobDocument();
    return document ? dynamic_cast<CIPrintJobCollector*>(document->GetStationDetailsView()) : nullptr;
}

CIPrintJobCollector* CDlgPrintAllPages::SummaryCollector() const
{
    const CDocTarnelQOV* document = JobDocument();
    return document ? dynamic_cast<CIPrintJobCollector*>(document->GetSiteSummaryView()) : nullptr;
}

CIPrintJobPages* CDlgPrintAllPages::ChosenPages(PagesPart part) const
{
    const CPrintAllPagesPart& entry = kPrintAllPagesParts[part];
    const CDocTarnelQOV* document = JobDocument();
    if (!document || !GetBox(entry.box).isChecked())
        return nullptr;
    return dynamic_cast<CIPrintJobPages*>((document->*entry.view)());
}

int CDlgPrintAllPages::CountPagesParts(int lineHeight, int pageHeight, int spacing)
{
    int total = 0;
    for (int part = 0; part < kPartCount; ++part)
    {
        CIPrintJobPages* pages = ChosenPages(static_cast<PagesPart>(part));
        const int count = pages ? std::max(0, pages->CountJobPages(lineHeight, pageHeight, spacing)) : 0;
        m_partPages[static_cast<std::size_t>(part)] = count;
        total += count;
    }
    return total;
}

void CDlgPrintAllPages::RestoreOwnJobs()
{
    if (CIPrintJobCollector* details = DetailsCollector())
        details->SetJobOwnJob(true);
    if (CIPrintJobCollector* summary = SummaryCollector())
        summary->SetJobOwnJob(true);
}

void CDlgPrintAllPages::ClearPageNumbers()
{
    m_detailsFirst = m_detailsLast = m_summaryFirst = m_summaryLast = 0;
}

bool CDlgPrintAllPages::OnPreparePrinting(CPrintInfo& info)
{
    if (!JobDocument())
        return false;
    info.maxPage = 0;
    int count = 0;
    if (CIPrintJobCollector* details = DetailsCollector())
    {
        details->SetJobParts(GetBox(kBoxStationDetails).isChecked(), GetBox(kBoxAnnualMaxima).isChecked(),
                             GetBox(kBoxPeaksOverThreshold).isChecked(), GetBox(kBoxCatchment).isChecked());
        details->SetJobOwnJob(false);
        if (details->PrepareJob(info))
            count = info.maxPage;
        else
        {
            details->SetJobOwnJob(true);
            count = 0;
        }
    }
    if (CIPrintJobCollector* summary = SummaryCollector(); summary && GetBox(kBoxSummary).isChecked())
    {
        info.maxPage = count;
        summary->SetJobOwnJob(false);
        if (summary->PrepareJob(info))
            count = info.maxPage;
        else
            summary->SetJobOwnJob(true);
    }
    // The form views measure the default printer.
    count += CountPagesParts(-1, -1, -1);
    info.maxPage = count;
    // Nothing chosen (or nothing in the windows chosen): said at once, not
    // after a print dialog that would then write nothing.
    if (count <= 0)
    {
        RestoreOwnJobs();
        CQtMessageService(this).ShowMessage(kNothingToPrintMessage, CIMessageService::Icon::Information,
                                            CIMessageService::Buttons::Ok);
        return false;
    }
    const bool accepted = CTarnelFormView::OnPreparePrinting(info);
    // A job of no pages opens no print-out; the loop then runs no step that
    // would give the collectors their own jobs back.
    if (!accepted || info.maxPage <= 0)
    {
        RestoreOwnJobs();
        return false;
    }
    return true;
}

void CDlgPrintAllPages::OnBeginPrinting(CPrintSurface& surface, CPrintInfo& info)
{
    CTarnelFormView::OnBeginPrinting(surface, info);
    ClearPageNumbers();
    info.maxPage = 0;
    // A collector's pages follow those counted so far; one that adds none
    // keeps no range.
    const auto beginCollected = [&](CIPrintJobCollector& collector, int& first, int& last) {
        const int before = info.maxPage;
        collector.BeginJob(surface, info);
        if (info.maxPage > before)
        {
            first = before + 1;
            last = info.maxPage;
        }
        else
            info.maxPage = before;
    };
    if (CIPrintJobCollector* details = DetailsCollector())
        beginCollected(*details, m_detailsFirst, m_detailsLast);
    if (CIPrintJobCollector* summary = SummaryCollector(); summary && GetBox(kBoxSummary).isChecked())
    {
        beginCollected(*summary, m_summaryFirst, m_summaryLast);
        summary->SetJobOwnJob(false);
    }
    // The form views counted again on the job's printer, which the user may
    // have chosen with another page than the default printer's.
    const CPrintHelper::CPageMetrics page = CPrintHelper::GetPageMetrics(surface);
    info.maxPage += CountPagesParts(page.lineHeight, page.pageHeight, page.spacing);
}

void CDlgPrintAllPages::OnPrint(CPrintSurface& surface, CPrintInfo& info)
{
    if (!surface.IsPrinting() || !JobDocument())
        return;
    const CPrintLine rect = CPrintHelper::InsideMargin(info.drawRect);
    const int n = info.currentPage;
    int passed = 0;  // job pages of the parts walked so far

    const auto printCollected = [&](CIPrintJobCollector* collector, int first, int last) {
        if (!collector || first <= 0)
            return;
        if (n >= first && n <= last)
        {
            info.currentPage = n - first + 1;
            collector->PrintJob(surface, info);
            info.currentPage = n;
        }
        passed += last - first + 1;
    };
    printCollected(DetailsCollector(), m_detailsFirst, m_detailsLast);
    if (GetBox(kBoxSummary).isChecked())
        printCollected(SummaryCollector(), m_summaryFirst, m_summaryLast);

    for (int part = 0; part < kPartCount; ++part)
    {
        CIPrintJobPages* pages = ChosenPages(static_cast<PagesPart>(part));
        if (!pages)
            continue;
        const int first = passed + 1;
        const int count = m_partPages[static_cast<std::size_t>(part)];
        passed += count;
        if (n >= first && n <= passed)
        {
            // Whether the view's print-out goes on does not end the job:
            // its last page does.
            pages->PrintJobPage(surface, rect, info, first);
            return;
        }
    }
}

void CDlgPrintAllPages::OnEndPrinting(CPrintSurface& surface, CPrintInfo& info)
{
    if (CIPrintJobCollector* details = DetailsCollector())
    {
        details->EndJob(surface, info);
        details->SetJobOwnJob(true);
    }
    if (CIPrintJobCollector* summary = SummaryCollector())
    {
        summary->EndJob(surface, info);
        summary->SetJobOwnJob(true);
    }
    CTarnelFormView::OnEndPrinting(surface, info);
    ClearPageNumbers();
}

bool CDlgPrintAllPages::OnPrintAll()
{
    // Also when the print-out could not be begun, which skips the loop's
    // end step, and when it stopped by an exception (memory running out):
    // the chosen file is left as it was (CPrintOutFile).
    bool printed = false;
    try
    {
        printed = OnFilePrint();
    }
    catch (...)
    {
        RestoreOwnJobs();
        ClearPageNumbers();
        throw;
    }
    RestoreOwnJobs();
    return printed;
}

void CDlgPrintAllPages::OnPrintButton()
{
    // The page closes only after a print-out that was made. A print-out
    // stopped by an exception is told in one box; with nothing to print, a
    // print dialog cancelled or a print-out file refused (told), the page
    // stays open with its ticks, for the user to print again.
    bool printed = false;
    if (!CCommandGuard::Run(this, [this, &printed] { printed = OnPrintAll(); }, kPrintOutOfMemoryMessage) ||
        !printed)
        return;
    if (CFrmTarnelBase* frame = GetParentFrame())
        QMetaObject::invokeMethod(frame, &QWidget::close, Qt::QueuedConnection);
}
