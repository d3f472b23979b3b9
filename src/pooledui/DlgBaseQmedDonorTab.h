#pragma once

// The three donor grids of the QMED donor adjustment page. Row 1 is the site
// of interest, row i + 2 candidate i of the working donor group; the first
// column ticks the donors. Every tab rebuilds its grid from the sheet's
// donor list at each change, so a tick in one tab shows in all three.

#include <cstdint>
#include <memory>

#include "controls/TabDialog.h"

class CDocTarnelQOV;
class CGridCheckColumn;
class CGridLinkColumn;
class CPoolingGroup;
class CPSQmedRural;
class CQmedDonorsTabCtrl;
class CSpreadDonorButtons;
class CSpreadGrid;
class CSpreadTrendsButtons;
class CStation;
struct CDonorGridRow;

class CDlgBaseQmedDonorTab : public CTabDialog
{
    Q_OBJECT

public:
    CDlgBaseQmedDonorTab(unsigned templateId, const char* caption, unsigned gridId, CQmedDonorsTabCtrl* tabs,
                         CPoolingGroup* group, CDocTarnelQOV* document);
    ~CDlgBaseQmedDonorTab() override;

    // Rebuilds the whole grid.
    void Refill();
    void SetSheet(CPSQmedRural* sheet);
    bool IsDonorTicked(const CStation* station) const;
    void ColourDonorRow(CSpreadGrid& grid, int row) const;
    void ColourSiteRow(CSpreadGrid& grid) const;
    // A click in the grid (the grid's Click).
    void OnGridClick(int column, int row);
    CSpreadGrid& GetGrid() const { return *m_grid; }

protected:
    void OnInitDialog() override;
    virtual void ClearGrid();
    // Fills the row for the station (the site or a candidate).
    virtual void FillRow(CStation* station, int row) = 0;
    virtual void HandleClick(int column, int row) = 0;
    // Replaces the column helpers for the candidate count.
    virtual void SetupColumns(int candidateCount) = 0;
    // The ticks of column 1 become the sheet's donor list.
    void ReadSelection();
    void SetColumns(const char* const* headers, const double* widths, int count);
    // Writes the row's cells (column 1 onwards), check cells excepted.
    void WriteRow(const CDonorGridRow& cells, int row);
    CStation* GetSite() const;
    bool IsSite(const CStation* station) const;
    int CandidateCount() const;
    CStation* Candidate(int row) const;

    CQmedDonorsTabCtrl* m_tabs;
    CPoolingGroup* m_group;
    CDocTarnelQOV* m_document;
    CPSQmedRural* m_sheet = nullptr;
    std::unique_ptr<CGridCheckColumn> m_donorColumn;

private:
    CSpreadGrid* m_grid = nullptr;
    bool m_filled = false;
};

class CDlgDonorQmedTab : public CDlgBaseQmedDonorTab
{
    Q_OBJECT

public:
    static constexpr unsigned kTemplate = 463;
    static constexpr int kDeurbanisedColumn = 4;

    CDlgDonorQmedTab(CQmedDonorsTabCtrl* tabs, CPoolingGroup* group, CDocTarnelQOV* document);
    ~CDlgDonorQmedTab() override;

protected:
    void FillRow(CStation* station, int row) override;
    void HandleClick(int column, int row) override;
    void SetupColumns(int candidateCount) override;

private:
    std::unique_ptr<CGridCheckColumn> m_deurbanisedColumn;
};

class CDlgDonorSuitabilityTab : public CDlgBaseQmedDonorTab
{
    Q_OBJECT

public:
    static constexpr unsigned kTemplate = 464;
    static constexpr int kCommentColumn = 11;
    static constexpr int kTrendsColumn = 12;

    CDlgDonorSuitabilityTab(CQmedDonorsTabCtrl* tabs, CPoolingGroup* group, CDocTarnelQOV* document);
    ~CDlgDonorSuitabilityTab() override;

protected:
    void FillRow(CStation* station, int row) override;
    void HandleClick(int column, int row) override;
    void SetupColumns(int candidateCount) override;

private:
    std::unique_ptr<CSpreadDonorButtons> m_commentButtons;
    std::unique_ptr<CSpreadTrendsButtons> m_trendsButtons;
};

class CDlgDonorCDTab : public CDlgBaseQmedDonorTab
{
    Q_OBJECT

public:
    static constexpr unsigned kTemplate = 465;
    static constexpr int kLinkColumn = 15;

    CDlgDonorCDTab(CQmedDonorsTabCtrl* tabs, CPoolingGroup* group, CDocTarnelQOV* document);
    ~CDlgDonorCDTab() override;

protected:
    void FillRow(CStation* station, int row) override;
    void HandleClick(int column, int row) override;
    void SetupColumns(int candidateCount) override;

private:
    std::unique_ptr<CGridLinkColumn> m_linkColumn;
};
