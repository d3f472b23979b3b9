/*
 * Holds the three donor tabs of the QMED donor page and the working donor group they show. The
 * constructor works on a copy of the pooling group's current donor group, when there is one.
 * RefreshDonors replaces that copy when the filter settings change, and OnDonorGroupChanged then
 * hands its donor list to the sheet, rebuilds the de-urbanised set and refills every tab.
 * OnDonorsChanged is the lighter path for a change of ticked donors: it refills the tabs without
 * rebuilding the group or the set.
 */
#include "pooledui/QmedDonorsTabCtrl.h"

#include <vector>

#include "pooledui/DlgBaseQmedDonorTab.h"
#include "pooledui/DlgQmedDonors.h"
#include "pooledui/PSQmedRural.h"
#include "pooling/DonorGroup.h"
#include "pooling/PoolingGroup.h"
#include "pooling/StationPool.h"
#include "project/DocTarnelQOV.h"
#include "project/FrameState.h"
#include "stations/Station.h"

CQmedDonorsTabCtrl::CQmedDonorsTabCtrl(CDocTarnelQOV* document, CPoolingGroup* group, CDlgQmedDonors* donorPage,
                                       QWidget* parent)
    : QTabWidget(parent), m_document(document), m_group(group), m_donorPage(donorPage)
{
    if (group != nullptr)
    {
        // With no group, or a group without a current donor group, m_donorGroup stays null until
        // RefreshDonors builds one.
        if (const CDonorGroup* current = group->GetCurrentDonorGroup())
            m_donorGroup = std::make_unique<CDonorGroup>(*current);
    }
    // Built before the tabs exist; with a null donor group the set is simply left empty.
    BuildDeurbanisedSet();
    m_qmedTab = new CDlgDonorQmedTab(this, group, document);
    m_suitabilityTab = new CDlgDonorSuitabilityTab(this, group, document);
    m_cdTab = new CDlgDonorCDTab(this, group, document);
    // Each tab builds its page before it is added, and the strip uses the tab's window title as
    // its caption; this list order is the tab order.
    for (CDlgBaseQmedDonorTab* tab :
         std::vector<CDlgBaseQmedDonorTab*>{m_qmedTab, m_suitabilityTab, m_cdTab})
    {
        tab->CreatePage(this);
        addTab(tab, tab->windowTitle());
    }
    setCurrentIndex(0);
}

CQmedDonorsTabCtrl::~CQmedDonorsTabCtrl() = default;

void CQmedDonorsTabCtrl::SetSheet(CPSQmedRural* sheet)
{
    m_sheet = sheet;
    m_qmedTab->SetSheet(sheet);
    m_suitabilityTab->SetSheet(sheet);
    m_cdTab->SetSheet(sheet);
}

void CQmedDonorsTabCtrl::RefreshDonors(bool suitableOnly, float urbextLimit)
{
    // With no document the maximum is 0, and that 0 still takes part in the comparison below.
    const int maxDonors = m_document != nullptr ? m_document->GetMaxDonorGroupSize() : 0;
    // The float limit is compared exactly, so any difference in its value forces a rebuild. For
    // example, an unchanged maximum of 10, the same flag and a limit of 0.03 return here without
    // refilling the tabs.
    if (m_donorGroup != nullptr && m_donorGroup->GetMaxDonors() == maxDonors &&
        m_donorGroup->GetSuitableOnly() == suitableOnly && m_donorGroup->GetURBEXTMax() == urbextLimit)
        return;
    CStation* site = m_group != nullptr ? m_group->GetSiteOfInterest() : nullptr;
    // The last argument is true whenever the group's small-catchment setting is non-zero.
    m_donorGroup = std::make_unique<CDonorGroup>(site, maxDonors, suitableOnly, urbextLimit,
                                                 m_group != nullptr && m_group->GetSmallCatchment() != 0);
    CFrameState* frame = GetFrameState();
    const std::vector<CStationScale>* pool = frame != nullptr ? frame->GetStationPool().GetStationPool() : nullptr;
    // Without a station pool or a site of interest, donors are neither selected nor defaulted
    // here, but the tabs are still refilled below.
    if (pool != nullptr && site != nullptr)
    {
        m_donorGroup->SelectDonors(*pool);
        m_donorGroup->SelectDefaultDonors();
    }
    OnDonorGroupChanged();
}

void CQmedDonorsTabCtrl::OnDonorGroupChanged()
{
    // The sheet is only told once one has been set through SetSheet.
    if (m_sheet != nullptr && m_donorGroup != nullptr)
        m_sheet->SetDonorList(m_donorGroup->GetDonorList());
    BuildDeurbanisedSet();
    m_qmedTab->Refill();
    m_suitabilityTab->Refill();
    m_cdTab->Refill();
}

void CQmedDonorsTabCtrl::OnDonorsChanged()
{
    if (m_donorPage != nullptr)
        m_donorPage->OnDonorsChanged();
    m_qmedTab->Refill();
    m_suitabilityTab->Refill();
    m_cdTab->Refill();
}

// Holds station numbers: every donor whose de-urbanised flag is set, plus every candidate that is
// not yet a donor. A candidate ticked later therefore starts out de-urbanised.
void CQmedDonorsTabCtrl::BuildDeurbanisedSet()
{
    m_deurbanised.clear();
    if (m_donorGroup == nullptr)
        return;
    const CDonorStationList& donors = m_donorGroup->GetDonorList();
    for (const std::shared_ptr<CDonorStation>& donor : donors)
    {
        // Null entries and donors without a station are skipped.
        if (donor && donor->GetStation() != nullptr && donor->GetUseDeurbanised())
            m_deurbanised.insert(donor->GetStation()->GetNumber());
    }
    // ContainsStation keeps current donors out of this pass, so a donor whose flag is cleared is
    // not put back into the set.
    for (CStation* candidate : m_donorGroup->GetCandidateArray())
    {
        if (candidate != nullptr && !donors.ContainsStation(candidate))
            m_deurbanised.insert(candidate->GetNumber());
    }
}
