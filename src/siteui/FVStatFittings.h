#pragma once

// The station fittings view (form 212): for the document's current station,
// one line per chosen fitting and included user-defined distribution in the
// "Fitted parameters" grid (label, Location, Scale, Shape, H, Bound) and one
// column per fitting in the "Return periods" grid. The numbers come from the
// core (project/SiteFittingsTable.h); the grids are rebuilt whole on every
// refresh. The "Fitted parameters" box takes the view's extra width and
// height, the "Return periods" box the extra width only.

#include "controls/PrintJobParts.h"
#include "controls/ViewBaseForm.h"

#include <string>
#include <vector>

class CPrintSurface;
class CSpreadGrid;
class CStation;
class QLabel;
class QLineEdit;
struct CFormPrintState;
struct CPrintInfo;
struct CPrintLine;
struct CSiteFittingRow;

class CFVStatFittings : public CFVSpreadSheet, public CIPrintJobPages
{
    Q_OBJECT

public:
    static constexpr unsigned kFormId = 212;
    // Columns of the parameters grid.
    static constexpr int kColumnLocation = 1;
    static constexpr int kColumnH = 4;
    static constexpr int kColumnBound = 5;
    static constexpr int kParameterColumns = 5;
    static constexpr int kMinParameterRows = 5;

    explicit CFVStatFittings(QWidget* parent = nullptr);
    // Leaves the document's slot and tells the other views it closed.
    ~CFVStatFittings() override;

    void OnFrameCreated() override;
    void OnInitialUpdate() override;
    // Acts only for a station: 0x200000 or 4 the identity fields and the
    // caption, 0x10000000, 4 or 0x400000 the years and standardisation, and
    // 0x400000, 0x4000000, 4 or a standardisation refresh both grids.
    void OnUpdate(CIDocView* sender, unsigned hint, CObject* object) override;

    // 1 plus the chosen fittings (P3 by moments once per skew option); 0
    // without a document.
    int CountSelectedFittings() const;

    // The pages the print-out takes with line height L, printable page
    // height H and line spacing G (device units), counted by laying the
    // pages out without drawing. L and H both -1 measure the default
    // printer (spacing 0); 1 when H is 0.
    int GetPrintPageCount(int lineHeight, int pageHeight, int lineGap) const;
    // Prints the view's page that falls on the job's current page inside the
    // rectangle. firstJobPage is the job page on which the view's print-out
    // starts (1 when the view prints alone); its first page rebuilds the
    // page-start table. True when the print-out goes on to a later page.
    bool PrintPage(CPrintSurface& surface, const CPrintLine& rect, CPrintInfo& info, int firstJobPage);
    // The same as a part of a larger job.
    int CountJobPages(int lineHeight, int pageHeight, int spacing) const override
    {
        return GetPrintPageCount(lineHeight, pageHeight, spacing);
    }
    bool PrintJobPage(CPrintSurface& surface, const CPrintLine& rect, CPrintInfo& info, int first) override
    {
        return PrintPage(surface, rect, info, first);
    }

    CSpreadGrid& GetParameterGrid() const { return *m_parameters; }
    CSpreadGrid& GetReturnPeriodGrid() const { return *m_returnPeriods; }
    int GetStandardisationMode() const { return m_standardisationMode; }
    float GetStandardisationFactor() const { return m_standardisationFactor; }

protected:
    // Counts the pages on the default printer, then runs the print dialog.
    bool OnPreparePrinting(CPrintInfo& info) override;
    // Counts again on the job's printer; forgets the page starts of an
    // earlier job.
    void OnBeginPrinting(CPrintSurface& surface, CPrintInfo& info) override;
    // The page inside the margins.
    void OnPrint(CPrintSurface& surface, CPrintInfo& info) override;

    // Writes the fitting's label and results into row r; r + 1.
    int AddFittingRow(const CSiteFittingRow& fitting, int r);
    // The Pearson Type III rows by moments, one per chosen skew option, from
    // the table's row index; the next free grid row.
    int AddSkewOptionRows(const std::vector<CSiteFittingRow>& rows, std::size_t& index, int r);
    void WriteFittingLabel(const std::string& label, int r);
    void WriteFittingResults(const CSiteFittingRow& fitting, int r);
    void SetParameterRowCount(int n);
    void SetFittingColumnCount(int n);
    void SetReturnPeriodRowCount(int n);

private:
    void BuildForm();
    void ApplyGridHeights();
    void RebuildGrids(CStation& station);
    // Lays the view's page viewPage out in the rectangle, drawing on the
    // surface, with the page starts in the state; true when the print-out
    // goes on.
    bool LayOutPrintPage(CFormPrintState& state, CPrintSurface& surface, const CPrintLine& rect,
                         const CPrintInfo& info, int viewPage) const;

    QLineEdit* m_number = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_years = nullptr;
    QLineEdit* m_standardisation = nullptr;
    CSpreadGrid* m_parameters = nullptr;
    CSpreadGrid* m_returnPeriods = nullptr;
    QLabel* m_footnote = nullptr;
    int m_standardisationMode = 3;
    float m_standardisationFactor = 1.0f;
    bool m_registered = false;
};
