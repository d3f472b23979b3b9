#include "siteui/ViewTabDetails.h"

#include "project/DocTarnelQOV.h"
#include "project/ViewHints.h"
#include "siteui/DlgAMStationRecords.h"
#include "siteui/DlgCatchmentData.h"
#include "siteui/DlgPOTStationRecord.h"
#include "siteui/FrmStationDetails.h"
#include "siteui/ViewStationDetails.h"
#include "stations/Station.h"

CViewTabDetails::CViewTabDetails(QWidget* parent)
    : CViewTab(parent), m_am(new CDlgAMStationRecords), m_pot(new CDlgPOTStationRecord),
      m_catchment(new CDlgCatchmentData)
{
    AddPage(m_am);
    AddPage(m_pot);
    AddPage(m_catchment);
}

CViewTabDetails::~CViewTabDetails()
{
    OnDestroy();
}

void CViewTabDetails::OnDestroy()
{
    if (m_destroyed)
        return;
    m_destroyed = true;
    m_pot->OnLeavePage();
    m_catchment->OnLeavePage();
    m_am->OnLeavePage();
}

void CViewTabDetails::OnInitialUpdate()
{
    CViewTab::OnInitialUpdate();
    if (auto* frame = qobject_cast<CFrmStationDetails*>(GetParentFrame()))
    {
        frame->SetPOTPage(m_pot);
        frame->SetDescriptorsPage(m_catchment);
        frame->SetAMPage(m_am);
    }
}

void CViewTabDetails::OnUpdate(CIDocView* sender, unsigned hint, CObject* object)
{
    if (hint == ViewHint::kViewClosing)
        return;
    CDocTarnelQOV* document = GetDocument();
    CStation* station = document ? document->GetCurrentStation() : nullptr;
    if (!station)
        return;
    const bool editable = document->GetPoolingGroupCount() == 0;
    const bool gauged = !station->IsUngauged();
    // The page on screen before the update: any change of the same station
    // (a record edited, a descriptor saved, another page's data refreshed)
    // leaves the user on it, so a page in the middle of an edit stays in
    // sight; another station opens at the page its hint names, else at its
    // first page.
    CTabDialog* const shown = station == m_shownStation ? GetCurrentPage() : nullptr;
    m_shownStation = station;
    // While groups exist the record pages are read-only, not disabled:
    // their grids still scroll, select and copy.
    auto showTab = [&](CDlgStationRecordPageBase* page, bool shown) {
        if (shown)
        {
            ShowPage(page);
            page->SetReadOnlyPage(!editable);
        }
        else
            HidePage(page);
    };
    showTab(m_am, gauged || station->HasAmFile());
    showTab(m_pot, gauged || station->HasPotFile());
    m_catchment->EnableEntries(editable);
    ShowPage(m_catchment);

    CTabDialog* selected = nullptr;
    if (shown != nullptr && FindTab(shown) >= 0)
        selected = shown;
    else if ((hint & ViewHint::kAmData) && FindTab(m_am) >= 0)
        selected = m_am;
    else if ((hint & ViewHint::kPotData) && FindTab(m_pot) >= 0)
        selected = m_pot;
    else if (hint & ViewHint::kCatchmentData)
        selected = m_catchment;
    else
        selected = gauged ? static_cast<CTabDialog*>(m_am) : m_catchment;
    // Only the selected page shows, also when a tab change made the view
    // forget the page it showed.
    for (CTabDialog* page : GetPages())
        if (page != selected)
            page->hide();
    SelectPage(selected);
    CViewTab::OnUpdate(sender, hint, object);
}

void CViewTabDetails::OnPageSelected()
{
    CDocTarnelQOV* document = GetDocument();
    CStation* station = document ? document->GetCurrentStation() : nullptr;
    if (!station)
        return;
    const CTabDialog* page = GetCurrentPage();
    const unsigned hint = page == m_am    ? ViewHint::kAmData
                          : page == m_pot ? ViewHint::kPotData
                          : page == m_catchment ? ViewHint::kCatchmentData
                                                : 0;
    if (hint)
        document->UpdateAllViewsEx(nullptr, hint, station);
}

CViewStationDetails* CViewTabDetails::GetDetailsView() const
{
    const auto* frame = qobject_cast<const CFrmStationDetails*>(GetParentFrame());
    return frame ? frame->GetView() : nullptr;
}

CPrintingView* CViewTabDetails::GetPrintingView() const
{
    CViewStationDetails* details = GetDetailsView();
    return details ? details->GetPrintingView() : nullptr;
}

bool CViewTabDetails::OnPreparePrinting(CPrintInfo& info)
{
    CViewStationDetails* details = GetDetailsView();
    if (!details)
        return CViewTab::OnPreparePrinting(info);
    // Until the user has chosen parts there is nothing to hand over to, and
    // a print command that silently does nothing would look broken.
    const bool ask = details->GetPrintingView()->GetParts().empty();
    return details->PreparePrintingWithOptions(info, ask);
}

void CViewTabDetails::OnBeginPrinting(CPrintSurface& surface, CPrintInfo& info)
{
    if (CPrintingView* collector = GetPrintingView())
        collector->BeginPrinting(surface, info);
    else
        CViewTab::OnBeginPrinting(surface, info);
}

void CViewTabDetails::OnPrint(CPrintSurface& surface, CPrintInfo& info)
{
    if (CPrintingView* collector = GetPrintingView())
        collector->PrintPage(surface, info);
    else
        CViewTab::OnPrint(surface, info);
}

void CViewTabDetails::OnEndPrinting(CPrintSurface& surface, CPrintInfo& info)
{
    if (CPrintingView* collector = GetPrintingView())
        collector->EndPrinting(surface, info);
    else
        CViewTab::OnEndPrinting(surface, info);
}
