/*
 * Keeps the AM, POT and QMED summary pages of the document's current station, shows a page's tab
 * only when the station's data supports it, and keeps the print parts in step with the tabs shown.
 * Document hints arrive in OnUpdate, which renames the frame and runs UpdatePages; selecting a tab
 * refreshes only that page, with a narrower hint. The view registers with the document after its
 * initial update. In the destructor it unregisters and tells the other views it is closing. Every
 * print step goes through m_printing, and preparing to print runs UpdatePages first.
 */
#include "siteui/ViewTabSiteSummary.h"

#include "controls/FrmTarnelBase.h"
#include "controls/TabCtrlExt.h"
#include "project/DocTarnelQOV.h"
#include "project/ViewHints.h"
#include "series/AnnualMaxima.h"
#include "series/PeakOverThreshold.h"
#include "siteui/DlgTabSiteSummary.h"
#include "stations/CatchmentDescriptors.h"
#include "stations/Station.h"

#include <fmt/format.h>

#include <algorithm>

CViewTabSiteSummary::CViewTabSiteSummary(QWidget* parent)
    : CViewTab(parent), m_am(new CDlgTabSiteAMSummary), m_pot(new CDlgTabSitePOTSummary),
      m_qmed(new CDlgTabSiteQMEDSummary)
{
    AddPage(m_am);
    AddPage(m_pot);
    AddPage(m_qmed);
    // Until the first UpdatePages that changes the tabs, every page is a print part; that call
    // then rebuilds the list from the tabs shown.
    for (CTabDialog* page : PagesInOrder())
        m_printing.AddPart(page);
}

CViewTabSiteSummary::~CViewTabSiteSummary()
{
    if (CDocTarnelQOV* document = GetDocument())
    {
        // Only a registration that still points at this view is cleared, so a summary view
        // registered since then stays registered.
        if (document->GetSiteSummaryView() == this)
            document->SetSiteSummaryView(nullptr);
        document->UpdateAllViewsEx(nullptr, ViewHint::kViewClosing, document->GetCurrentStation());
    }
}

void CViewTabSiteSummary::OnInitialUpdate()
{
    // The base initial update runs first; the document learns of the view only after it.
    CViewTab::OnInitialUpdate();
    if (CDocTarnelQOV* document = GetDocument())
        document->SetSiteSummaryView(this);
}

void CViewTabSiteSummary::OnUpdate(CIDocView* sender, unsigned hint, CObject* object)
{
    // Closing the frame is passed to the base view alone, without refreshing the pages.
    if (hint == ViewHint::kCloseFrame)
    {
        CViewTab::OnUpdate(sender, hint, object);
        return;
    }
    // Any one of these three bits is enough; other hints leave the view as it is.
    if (!(hint & (ViewHint::kStationSummary | ViewHint::kStationSaved | ViewHint::kRecordData)))
        return;
    UpdateWindowTitle();
    UpdatePages();
}

void CViewTabSiteSummary::UpdateWindowTitle()
{
    CDocTarnelQOV* document = GetDocument();
    CFrmTarnelBase* frame = GetParentFrame();
    if (!document || !frame)
        return;
    const std::string title = fmt::format("Single-site summary information - {}. {}",
                                          std::string(FormatStationLabelUnmarked(document->GetCurrentStation())),
                                          std::string(document->GetMethodText()));
    frame->setWindowTitle(QString::fromStdString(title));
}

bool CViewTabSiteSummary::UpdatePages()
{
    CDocTarnelQOV* document = GetDocument();
    CStation* station = document ? document->GetCurrentStation() : nullptr;
    CTabDialog* selected = GetCurrentPage();
    bool amApplies = true;  // without a station the AM page stays, empty
    bool potApplies = false;
    bool qmedApplies = false;
    if (station)
    {
        // A page applies when its record has at least one value counted with these arguments, so a
        // station with no AM values loses the AM tab.
        amApplies = station->GetAnnualMaxima()->GetValueCount(CBaseRecord::kCountAll, 1, 0) >= 1;
        potApplies = station->GetPeakOverThreshold()->GetValueCount(CBaseRecord::kCountAll, 1, 0) >= 1;
        const CCatchmentDescriptors* descriptors = station->GetDescriptors();
        qmedApplies = descriptors && descriptors->HasURBEXT(2000);
    }
    bool changed = false;
    // changed records whether ShowPage or HidePage reported a change for any page; only shown
    // pages get the station, with kStationBits.
    const auto apply = [&](CTabDialog* page, bool applies) {
        if (applies)
        {
            changed |= ShowPage(page);
            if (station)
                page->OnUpdate(this, ViewHint::kStationBits, station);
        }
        else
            changed |= HidePage(page);
    };
    apply(m_am, amApplies);
    apply(m_pot, potApplies);
    apply(m_qmed, qmedApplies);
    // Without a station the AM tab stays but gets no update, so its fields are cleared instead.
    if (!station)
        m_am->ClearFields();
    if (changed)
    {
        // The earlier page is reselected and the print list rebuilt only when the tab set changed;
        // the FindTab test leaves hidden pages out and keeps the AM, POT, QMED order.
        SelectPage(selected);
        // The print-out follows the tabs.
        m_printing.ClearParts();
        for (CTabDialog* page : PagesInOrder())
            if (FindTab(page) >= 0)
                m_printing.AddPart(page);
    }
    return true;
}

void CViewTabSiteSummary::OnPageSelected()
{
    CDocTarnelQOV* document = GetDocument();
    CStation* station = document ? document->GetCurrentStation() : nullptr;
    CTabDialog* page = GetCurrentPage();
    if (!station || !page)
        return;
    // The AM page gets kAmData, the POT page kPotData, and any other page (the QMED one)
    // kRecordData.
    const unsigned hint = page == m_am ? ViewHint::kAmData : page == m_pot ? ViewHint::kPotData : ViewHint::kRecordData;
    page->OnUpdate(nullptr, hint, station);
}

QSize CViewTabSiteSummary::sizeHint() const
{
    QSize size(0, 0);
    for (CTabDialog* page : GetPages())
        size = size.expandedTo(page->sizeHint());
    // Wide enough for the window title with a station label and the method.
    constexpr int kSummaryTitleWidth = 680;
    // Example: pages at most 500 wide and 400 high, with a tab strip 30 high, give 680 by 430.
    return QSize(std::max(size.width(), kSummaryTitleWidth), size.height() + GetTabCtrl()->sizeHint().height());
}

// --- Printing

std::array<CTabDialog*, 3> CViewTabSiteSummary::PagesInOrder() const
{
    return {m_am, m_pot, m_qmed};
}

void CViewTabSiteSummary::SetPrintOwnJob(int ownJob)
{
    // Any nonzero value means a job of its own; 0 means a part of a larger job.
    m_printing.SetOwnJob(ownJob != 0);
}

bool CViewTabSiteSummary::OnPreparePrinting(CPrintInfo& info)
{
    // Bringing the tabs up to date first makes the print parts those of the current station before
    // they are counted.
    UpdatePages();
    return m_printing.PreparePrinting(info);
}

void CViewTabSiteSummary::OnBeginPrinting(CPrintSurface& surface, CPrintInfo& info)
{
    m_printing.BeginPrinting(surface, info);
}

void CViewTabSiteSummary::OnPrint(CPrintSurface& surface, CPrintInfo& info)
{
    m_printing.PrintPage(surface, info);
}

void CViewTabSiteSummary::OnEndPrinting(CPrintSurface& surface, CPrintInfo& info)
{
    m_printing.EndPrinting(surface, info);
}
