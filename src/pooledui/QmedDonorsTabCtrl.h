#pragma once

// The donor grids of the QMED donor adjustment page under one tab strip
// ("QMED Data", "Suitability", "Catchment Descriptors"). It owns the working
// donor group (the candidates of the site of interest under the page's
// filter) and the set of candidates whose de-urbanised observed QMED is used
// once they are ticked.

#include <cstdint>
#include <memory>
#include <set>

#include <QTabWidget>

class CDlgBaseQmedDonorTab;
class CDlgDonorCDTab;
class CDlgDonorQmedTab;
class CDlgDonorSuitabilityTab;
class CDlgQmedDonors;
class CDocTarnelQOV;
class CDonorGroup;
class CPoolingGroup;
class CPSQmedRural;

class CQmedDonorsTabCtrl : public QTabWidget
{
    Q_OBJECT

public:
    CQmedDonorsTabCtrl(CDocTarnelQOV* document, CPoolingGroup* group, CDlgQmedDonors* donorPage,
                       QWidget* parent = nullptr);
    ~CQmedDonorsTabCtrl() override;

    // Keeps the sheet and hands it to the three tabs (each refills).
    void SetSheet(CPSQmedRural* sheet);
    // Rebuilds the working donor group when the project's maximum donor
    // count, the flag or the limit differ from the group's (exactly).
    void RefreshDonors(bool suitableOnly, float urbextLimit);
    CDonorGroup* GetDonorGroup() const { return m_donorGroup.get(); }
    std::set<std::uint32_t>& GetDeurbanisedSet() { return m_deurbanised; }
    // The working group was rebuilt: its chosen donors become the sheet's,
    // the de-urbanised set is rebuilt and the tabs refill.
    void OnDonorGroupChanged();
    // The ticked donors changed: the donor page first, then the QMED,
    // suitability and descriptor tabs.
    void OnDonorsChanged();

    CDlgDonorQmedTab* GetQmedTab() const { return m_qmedTab; }
    CDlgDonorSuitabilityTab* GetSuitabilityTab() const { return m_suitabilityTab; }
    CDlgDonorCDTab* GetCDTab() const { return m_cdTab; }
    CPSQmedRural* GetSheet() const { return m_sheet; }

private:
    void BuildDeurbanisedSet();

    CDocTarnelQOV* m_document;
    CPoolingGroup* m_group;
    CDlgQmedDonors* m_donorPage;
    CPSQmedRural* m_sheet = nullptr;
    std::unique_ptr<CDonorGroup> m_donorGroup;
    std::set<std::uint32_t> m_deurbanised;
    CDlgDonorQmedTab* m_qmedTab = nullptr;
    CDlgDonorSuitabilityTab* m_suitabilityTab = nullptr;
    CDlgDonorCDTab* m_cdTab = nullptr;
};
