/*
 * Builds the QMED estimation sheet for a pooling group and carries its values between the group
 * and the pages. The constructor adds the method page, and adds the donor and flow pages only when
 * a group is given that does not use at-site QMED. OnInitDialog copies the group's donors and
 * method inputs into the sheet's own copies before the base class initialises. The pages edit
 * those copies, and Apply writes them back and recomputes QMED, putting the group back if the
 * recomputation throws. The run and register functions connect the sheet to the QMED dialog runner
 * hook.
 */
#include "pooledui/PSQmedRural.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "controls/UiHooks.h"
#include "pooledui/DlgQmedDonors.h"
#include "pooledui/DlgQmedFlow.h"
#include "pooledui/DlgQmedRural.h"
#include "pooling/PoolingGroupQmedState.h"
#include "pooling/DonorGroup.h"
#include "pooling/PoolingGroup.h"
#include "pooling/StationPool.h"
#include "project/DocTarnelQOV.h"
#include "project/FrameState.h"
#include "project/QmedEstimationFigures.h"
#include "project/ViewHints.h"
#include "shell/QmedDialogRunners.h"
#include "stations/Station.h"

namespace
{

QString QmedSheetCaption(const CDocTarnelQOV* document)
{
    // A null document gives the fixed prefix followed by an empty method text.
    const std::string method = document != nullptr ? std::string(document->GetMethodText()) : std::string();
    return QStringLiteral("QMED rural estimation. %1").arg(QString::fromStdString(method));
}

// The station pool of the main window; empty without one.
const std::vector<CStationScale>& QmedSheetStationPool()
{
    // The static outlives the call, so the returned reference stays valid when there is no frame
    // or no pool.
    static const std::vector<CStationScale> kNoPool;
    CFrameState* frame = GetFrameState();
    const std::vector<CStationScale>* pool = frame != nullptr ? frame->GetStationPool().GetStationPool() : nullptr;
    return pool != nullptr ? *pool : kNoPool;
}

}  // namespace

CPSQmedRural::CPSQmedRural(CDocTarnelQOV* document, CPoolingGroup* group, QWidget* parent)
    : CPropertySheetBase(QmedSheetCaption(document), parent), m_document(document), m_group(group)
{
    setObjectName(QStringLiteral("QmedEstimationSheet"));
    // Each page gets a back pointer to the sheet, so it can reach Values and the donor list. The
    // AddPage order matches kMethodPage, kDonorPage and kFlowPage.
    m_methodPage = new CDlgQmedRural(document, group);
    m_methodPage->SetSheet(this);
    AddPage(m_methodPage);
    // A null group gets only the method page, so GetDonorPage and GetFlowPage stay null.
    if (group != nullptr && !group->GetUseAtSiteQMED())
    {
        m_donorPage = new CDlgQmedDonors(document, group);
        m_donorPage->SetSheet(this);
        AddPage(m_donorPage);
        m_flowPage = new CDlgQmedFlow(document, group);
        m_flowPage->SetSheet(this);
        AddPage(m_flowPage);
    }
}

CPSQmedRural::~CPSQmedRural() = default;

void CPSQmedRural::OnInitDialog()
{
    if (m_group != nullptr && m_group->GetSiteOfInterest() != nullptr)
    {
        // Donors are copied only when there is a site of interest and a donor group. Otherwise
        // m_donors keeps what it held.
        if (const CDonorGroup* donors = m_group->GetDonorGroup(QmedSheetStationPool()))
            m_donors = donors->GetDonorList();
    }
    LoadFromGroup();
    CPropertySheetBase::OnInitDialog();
}

void CPSQmedRural::LoadFromGroup()
{
    if (m_group == nullptr)
        return;
    // Only these five fields come from the group. The QMED results, the typed user value and the
    // donor figures keep their -1 defaults.
    m_values.method = m_group->GetQMEDMethod();
    m_values.channelWidth = static_cast<float>(m_group->GetChannelWidth());
    m_values.q5 = static_cast<float>(m_group->GetQ5());
    m_values.q10 = static_cast<float>(m_group->GetQ10());
    m_values.bfi = static_cast<float>(m_group->GetBFI());
}

void CPSQmedRural::ClearDonors()
{
    m_donors.clear();
}

void CPSQmedRural::AddDonor(CStation* station, bool useDeurbanised)
{
    m_donors.push_back(std::make_shared<CDonorStation>(station, useDeurbanised));
}

void CPSQmedRural::CalculateDonorQmed(bool& sameLocation, CExtString& message)
{
    if (m_group == nullptr || m_group->GetSiteOfInterest() == nullptr)
        return;
    // The figures come from the site of interest and the sheet's current donor list, not the
    // group's stored one.
    const CDonorFigures figures =
        CalcDonorFigures(CQmedSiteFigures(m_group->GetSiteOfInterest(), m_document), m_donors);
    m_values.donorQmed = static_cast<float>(figures.donorQmed);
    m_values.donorFse = figures.factorialStandardError;
    // sameLocation and message are only ever set here, never cleared, so the caller's initial
    // values stand when no donors share a location.
    if (figures.sameLocation)
    {
        sameLocation = true;
        message = figures.message;
    }
}

void CPSQmedRural::Apply()
{
    m_stored = false;
    if (m_group == nullptr)
        return;
    // What can fail comes first, while the group is as it was: the donor
    // list of the sheet (swapped in below) and the record of what the store
    // changes.
    CDonorGroup* donors = m_values.method == 1 ? m_group->GetDonorGroup(QmedSheetStationPool()) : nullptr;
    // The list is rebuilt from the group's own candidates, matched by station number. A sheet
    // donor with no matching candidate is dropped.
    CDonorStationList donorList;
    if (donors != nullptr)
    {
        for (const std::shared_ptr<CDonorStation>& donor : m_donors)
        {
            // Empty entries and donors without a station are skipped.
            if (!donor || donor->GetStation() == nullptr)
                continue;
            // The group's own candidate of the number, as AddDonor takes it.
            const std::uint32_t number = donor->GetStation()->GetNumber();
            // This is a linear scan, and the first candidate with the number wins.
            for (int i = 0; i < donors->GetCandidateCount(); ++i)
            {
                if (donors->GetCandidateAt(i)->GetNumber() == number)
                {
                    donorList.push_back(
                        std::make_shared<CDonorStation>(donors->GetCandidateAt(i), donor->GetUseDeurbanised()));
                    break;
                }
            }
        }
    }
    // The snapshot is taken before any setter runs, so the catch can put back the method and its
    // inputs.
    const CPoolingGroupQmedState before(*m_group);
    // The store: nothing here fails but the group's QMED.
    m_group->SetQMEDMethod(m_values.method);
    // Only the chosen method's inputs are written. For example, method 7 stores Q5, Q10 and BFI
    // but leaves the channel width as it was. Any method not listed stores only the method number.
    switch (m_values.method)
    {
    case 1:
        // The swap leaves the group's old list in donorList, ready for the catch to swap it back.
        if (donors != nullptr)
            donors->GetDonorList().swap(donorList);
        break;
    case 5:
        m_group->SetUserDefinedValue(m_values.userQmed);
        break;
    case 6:
        m_group->SetChannelWidth(m_values.channelWidth);
        break;
    case 7:
        m_group->SetQ5(m_values.q5);
        m_group->SetQ10(m_values.q10);
        m_group->SetBFI(m_values.bfi);
        break;
    default:
        break;
    }
    try
    {
        m_group->RecalculateQMED();
    }
    catch (...)
    {
        // The list is swapped back first, then the snapshot is restored, so m_stored stays false
        // and the group is as it was before Apply.
        if (donors != nullptr)
            donors->GetDonorList().swap(donorList);
        before.Restore(*m_group);
        throw;
    }
    // This is set before the views are told, so a throw from the view update still reports stored
    // choices.
    m_stored = true;
    if (m_document != nullptr)
        m_document->UpdateAllViewsEx(nullptr, ViewHint::kGroupBits, m_group);
}

HostDialogResult RunQmedEstimationSheet(CDocTarnelQOV& document, CPoolingGroup& group, QWidget* parent)
{
    CPSQmedRural sheet(&document, &group, parent);
    // Only QDialog::Accepted counts as Ok; every other result is Cancel.
    return sheet.DoModal() == QDialog::Accepted ? HostDialogResult::Ok : HostDialogResult::Cancel;
}

void RegisterQmedEstimationSheet()
{
    SetQmedDialogRunner(QmedDialog::Estimation, &RunQmedEstimationSheet);
}
