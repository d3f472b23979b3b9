#pragma once

// The single fitting view (form 202): one fitting of the document's current
// station at a time, chosen in the distribution, method and (for Pearson
// Type III by moments) skew lists among the single-site selection; its
// parameters with their symbols, its bound, and the table of return
// periods, magnitudes and, for the project's confidence-interval fitting,
// the bootstrap intervals. Its buttons compute the intervals for the shown
// fitting and open the flood statistics calculator. Numbers and texts come
// from the core (project/SingleFittingTable.h).

#include "controls/PrintJobParts.h"
#include "controls/ViewBaseForm.h"

#include <array>
#include <string>
#include <vector>

class CPrintSurface;
class CSpreadGrid;
class CSymbolButton;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
struct CPrintInfo;
struct CPrintLine;

class CFVStatSingleFitting : public CFVSpreadSheet, public CIPrintJobPages
{
    Q_OBJECT

public:
    static constexpr unsigned kFormId = 202;
    static constexpr int kFrameSize = 450;
    static constexpr int kTableVisibleRows = 8;

    explicit CFVStatSingleFitting(QWidget* parent = nullptr);
    // Leaves the document's slot and tells the other views it closed.
    ~CFVStatSingleFitting() override;

    void OnInitialUpdate() override;
    // Acts only for a station: 0x200000 or 8 the identity, caption and frame
    // size; 0x400000, 0x10000000 or 8 the years and standardisation; 0x4000000
    // or 8 the lists; the results last when the years were refreshed.
    void OnUpdate(CIDocView* sender, unsigned hint, CObject* object) override;

    void OnDistributionChanged();
    void OnMethodChanged();
    void OnSkewChanged();
    // Fits and fills the results (with the bootstrap intervals when they
    // apply). Inside a change that touches several lists it runs once, when
    // the change is complete.
    void FillResults();
    // How many times the results have been computed, for tests and the
    // benchmark of a change of distribution.
    int GetResultComputations() const { return m_resultComputations; }
    // Stores the shown fitting as the confidence-interval settings and sends
    // 0x4000040 with the current station.
    void OnCalculateConfidenceIntervals();
    // The calculator, or the message that standardisation disables it.
    void OnFloodStatisticsCalculator();

    // Prints the view's one page inside the rectangle: the page header, the
    // fitting, the station details, the shown parameters (first, third,
    // second) with the bound, the standardisation and the table.
    void PrintPage(CPrintSurface& surface, const CPrintLine& rect, CPrintInfo& info);
    // One page as a part of a larger job.
    int CountJobPages(int, int, int) const override { return 1; }
    bool PrintJobPage(CPrintSurface& surface, const CPrintLine& rect, CPrintInfo& info, int) override
    {
        PrintPage(surface, rect, info);
        return false;
    }

    int GetDistribution() const;
    int GetMethod() const;
    int GetSkew() const;
    int GetStandardisationMode() const { return m_standardisationMode; }
    CSpreadGrid& GetTable() const { return *m_table; }
    // The displays of parameters 1 to 4.
    CSymbolButton& GetDisplay(int index) const { return *m_displays[static_cast<std::size_t>(index)]; }
    QLabel& GetBoundText() const { return *m_bound; }
    // The row of the parameter box's layout the bound text stands in.
    int GetBoundRow() const;

protected:
    // One page, then the print dialog.
    bool OnPreparePrinting(CPrintInfo& info) override;
    // The page inside the margins.
    void OnPrint(CPrintSurface& surface, CPrintInfo& info) override;

    void SetTableRowCount(int n);

private:
    void BuildForm();
    // Fixes the form's minimum size at what its contents need now.
    void KeepFormMinimum();
    void RebuildDistributionList();
    void PlaceBoundText(bool fourthShown);
    void SetColumnTexts(int column, const std::vector<std::string>& texts);

    QComboBox* m_distributions = nullptr;
    QComboBox* m_methods = nullptr;
    QComboBox* m_skews = nullptr;
    QLineEdit* m_number = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_location = nullptr;
    QLineEdit* m_years = nullptr;
    QLineEdit* m_standardisation = nullptr;
    std::array<CSymbolButton*, 4> m_displays{};
    QLabel* m_bound = nullptr;
    QGridLayout* m_parameterLayout = nullptr;
    CSpreadGrid* m_table = nullptr;
    QPushButton* m_confidence = nullptr;
    QPushButton* m_calculator = nullptr;
    int m_standardisationMode = 3;
    bool m_registered = false;
    // Nested changes in progress, and whether one of them asked for results.
    int m_changeDepth = 0;
    bool m_resultsPending = false;
    int m_resultComputations = 0;

    // Holds result computations back until the outermost change ends.
    class CChangeScope
    {
    public:
        explicit CChangeScope(CFVStatSingleFitting& view);
        ~CChangeScope();
        CChangeScope(const CChangeScope&) = delete;
        CChangeScope& operator=(const CChangeScope&) = delete;

    private:
        CFVStatSingleFitting& m_view;
    };
    void ComputeResults();
};
