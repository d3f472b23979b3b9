#pragma once

// The QMED estimation sheet of a pooling group: the method page, and for a
// group that does not take QMED from the site's own data, the donor
// adjustment and flow-variability pages. It keeps its own copy of the QMED
// choice and of the chosen donors; OK and Apply write them into the group,
// which recomputes its QMED and tells every view.

#include "controls/PropertySheet.h"
#include "pooling/DonorGroup.h"
#include "project/IHost.h"
#include "text/ExtString.h"

class CDlgQmedDonors;
class CDlgQmedFlow;
class CDlgQmedRural;
class CDocTarnelQOV;
class CPoolingGroup;
class CStation;

// The sheet's working values (negative: not available).
struct CQmedSheetValues
{
    float amQmed = -1.0f;
    float potQmed = -1.0f;
    double userQmed = -1.0;  // as typed: a float would change it
    float cdQmed = -1.0f;
    float donorQmed = -1.0f;
    double donorFse = -1.0;
    float channelWidthQmed = -1.0f;
    float flowQmed = -1.0f;
    float channelWidth = 0.0f;
    float q5 = -1.0f;
    float q10 = -1.0f;
    float bfi = -1.0f;
    int method = 0;
};

class CPSQmedRural : public CPropertySheetBase
{
    Q_OBJECT

public:
    static constexpr int kMethodPage = 0;
    static constexpr int kDonorPage = 1;
    static constexpr int kFlowPage = 2;

    CPSQmedRural(CDocTarnelQOV* document, CPoolingGroup* group, QWidget* parent = nullptr);
    ~CPSQmedRural() override;

    // Writes the sheet's method and its inputs into the group, recomputes
    // the group's QMED and tells the views. Whole or not at all: a failure
    // of the QMED puts the group back and throws on; one of the views'
    // update leaves the choices stored (HasStoredChoices) and throws on.
    void Apply();
    // Method, channel width, Q5, Q10 and BFI from the group.
    void LoadFromGroup();
    void ClearDonors();
    void AddDonor(CStation* station, bool useDeurbanised);
    CDonorStationList& GetDonorList() { return m_donors; }
    const CDonorStationList& GetDonorList() const { return m_donors; }
    int GetDonorCount() const { return m_donors.GetCount(); }
    void SetDonorList(const CDonorStationList& donors) { m_donors = donors; }
    // The donor QMED and FSE of the donor list into the values; sameLocation
    // and message tell of two donors at one centroid (left as they are
    // otherwise). Nothing without a site of interest.
    void CalculateDonorQmed(bool& sameLocation, CExtString& message);

    CQmedSheetValues& Values() { return m_values; }
    CDocTarnelQOV* GetDocumentOfSheet() const { return m_document; }
    CPoolingGroup* GetGroup() const { return m_group; }
    CDlgQmedRural* GetMethodPage() const { return m_methodPage; }
    // Null for a group that uses the site's own data.
    CDlgQmedDonors* GetDonorPage() const { return m_donorPage; }
    CDlgQmedFlow* GetFlowPage() const { return m_flowPage; }

protected:
    void OnInitDialog() override;
    bool HasStoredChoices() const override { return m_stored; }

private:
    CQmedSheetValues m_values;
    bool m_stored = false;  // by the last Apply
    CDlgQmedRural* m_methodPage = nullptr;
    CDlgQmedDonors* m_donorPage = nullptr;
    CDlgQmedFlow* m_flowPage = nullptr;
    CDocTarnelQOV* m_document;
    CPoolingGroup* m_group;
    CDonorStationList m_donors;
};

// Runs the sheet for the group through the modal hook.
HostDialogResult RunQmedEstimationSheet(CDocTarnelQOV& document, CPoolingGroup& group, QWidget* parent);
// Attaches the sheet to the dashboard's "Edit QMED Method" (program start).
void RegisterQmedEstimationSheet();
