#pragma once

// "Estimate QMED", the second step of the derive-FFC wizard: the site's QMED
// from annual maxima, peaks over threshold, catchment descriptors, a typed
// value or one donor station chosen in the grid of the group's donor
// candidates. The grid lists all candidates or only those suitable for QMED
// ("Show"); a click on a row refills the grid and makes that row's
// candidate the donor. Rules, figures and row texts come from the core
// (CDeriveFfcModel, CEstimateQmedGridRows).

#include <map>
#include <memory>
#include <vector>

#include "pooledui/PSConstructFFC.h"

class CEditFloat;
class CGridLinkColumn;
class CSpreadGrid;
class CStation;
class QButtonGroup;
class QLayout;
class QGroupBox;
class QLabel;

class CPPEstimateQMED : public CPPDeriveFFCBase
{
public:
    static constexpr int kGridId = 1375;

    explicit CPPEstimateQMED(CPSConstructFFC& sheet);
    ~CPPEstimateQMED() override;

    void PrepareStep() override;
    bool validatePage() override;

    // The grid's click (column, row): refill, the donor of the row, the
    // read-outs, then the station button of the row.
    void OnGridClick(int column, int row);
    // "All sites" / "Only sites suitable for QMED".
    void OnFilterClicked();

    // The chosen donor (null: none) and its single-donor QMED (-1: none).
    CStation* GetDonor() const { return m_donor; }
    double GetDonorQMED() const { return m_donorQmed; }
    // The candidates the grid lists, row i + 2 for entry i.
    const std::vector<CStation*>& GetListedCandidates() const { return m_listed; }

private:
    void OnMethodClicked();
    // Lists the candidates by the filter and rewrites every row, all white
    // but the site's.
    void FillDonorGrid();
    // The chosen donor's row, while it is listed, in the donor colour.
    void ColourChosenDonor();
    void ClearGrid();
    void FillRow(CStation& station, int row);
    void ColourSiteRow();
    void ColourDonorRow(int row);
    // The donor of a clicked row and its estimate.
    void CalcDonorQMED(int row);
    void CalcAll();
    void FillTexts();
    // What kind of QMED each figure is (observed, rural, urbanised).
    void FillKinds();
    void ShowDonorOptions(bool show);
    // The wizard grown to hold the step shown: every choice and kind whole,
    // the donor grid with all its rows, within the screen.
    void FitWizard();
    // What Finish does to the group's donors with the chosen donor; shown
    // with the donor grid when it replaces any.
    void FillDonorReplaced();
    bool IsSuitableOnly() const;

    QButtonGroup* m_choice = nullptr;  // by CDeriveFfcModel::QmedChoice
    QLayout* m_top = nullptr;          // the methods beside the donor options
    std::map<int, QLabel*> m_kinds;    // by CDeriveFfcModel::QmedChoice
    CEditFloat* m_user = nullptr;      // 1254
    QButtonGroup* m_filter = nullptr;  // 0 all sites (1474), 1 suitable for QMED (1295)
    QGroupBox* m_show = nullptr;       // 1476
    QLabel* m_note = nullptr;          // 1477
    QLabel* m_groupQmed = nullptr;     // the group's QMED when the wizard opened
    QLabel* m_donorReplaced = nullptr; // the group's donors a donor choice replaces
    CSpreadGrid* m_grid = nullptr;     // 1375
    std::unique_ptr<CGridLinkColumn> m_linkColumn;
    std::vector<CStation*> m_listed;
    CStation* m_donor = nullptr;
    double m_donorQmed = -1.0;
    double m_am = -1.0;
    double m_pot = -1.0;
    double m_descriptors = -1.0;
    bool m_initialised = false;
};
