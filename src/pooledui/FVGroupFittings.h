#pragma once

// The pooled fittings views of the active pooling group: the growth-curve
// view (form 235: standardisation, weighted growth-curve L-moments, a grid
// of fitted parameters and the return-period grid) and the flood-frequency
// view (form 200: the return-period grid, flows once the group's curve is
// derived, and the flood statistics calculator's button). One column per
// selected distribution and per included user-defined distribution; the
// numbers come from the core (project/PooledFittingsTable.h), and the grids
// are rebuilt whole on every matching hint.

#include "controls/PrintJobParts.h"
#include "controls/ViewBaseForm.h"
#include "project/ViewHints.h"

#include <functional>

class CSpreadGrid;
class QLabel;
struct CPooledFittingColumn;

// Where the layout of one printed page of a pooled fittings view stands.
// The print-out is one column of blocks and grid rows measured in a running
// position over all its pages; a page prints what lies between its start
// and the page's bottom.
struct CFittingsPrintCursor
{
    CFormPrintState& state;
    CPrintSurface& surface;
    CPrintInfo page;  // the job's, its drawing rectangle the page inside the margins
    CPrintLine line;  // the current text line
    int lineHeight = 0;  // font height + spacing
    int spacing = 0;
    int running = 0;  // position in the whole print-out
    int used = 0;     // position on this page
    bool more = false;  // the rest goes on a later page

    // The line at the page position.
    void ToPagePosition();
    // A block of a fixed height, printed when it ends after the page's
    // start; a movable one that does not fit below what the page has used
    // begins the next page instead.
    void Block(int height, bool movable, const std::function<void()>& print);
};

class CFVGroupFittingsBase : public CFVSpreadSheet, public CIPrintJobPages
{
    Q_OBJECT

public:
    // Every hint the views answer (group changes, settings, opening).
    static constexpr unsigned kHintMask =
        ViewHint::kPooledFittings | ViewHint::kPooledFittingSelection | ViewHint::kPooledStandardisation;
    static constexpr int kMinReturnPeriodRows = 8;

    CFVGroupFittingsBase(unsigned templateId, bool floodFrequencyCurve, QWidget* parent = nullptr);
    // Leaves the document and sends 0x100000 with the active group.
    ~CFVGroupFittingsBase() override;

    void OnUpdate(CIDocView* sender, unsigned hint, CObject* object) override;
    // Measures the grids again in the window's font and style before the
    // frame is fitted to the form.
    void OnFrameCreated() override;

    CSpreadGrid& GetReturnPeriodGrid() const { return *m_returnPeriods; }
    bool IsFloodFrequencyCurve() const { return m_floodFrequencyCurve; }

    // n rows (at least 8), no columns besides the label column, whose
    // cells are " " right-aligned.
    void SetupReturnPeriodGrid(int n);
    // c columns; data cells right-aligned.
    void AddDistributionColumn(int c);

    // The pages the print-out takes with line height L (font height +
    // spacing), printable page height H and spacing G, counted by laying
    // the pages out on a surface that draws nothing. All three -1: the
    // default printer's metrics. 0 when H is 0.
    int CalcPageCount(int lineHeight, int pageHeight, int spacing) const;
    // Prints the view's page that falls on the job's current page inside
    // the rectangle; first is the job page on which the view's print-out
    // starts (1 when the view prints alone), and its first page rebuilds
    // the page-start table. True when the print-out goes on.
    bool PrintPage(CPrintSurface& surface, const CPrintLine& rect, CPrintInfo& info, int first);
    // The same as a part of a larger job.
    int CountJobPages(int lineHeight, int pageHeight, int spacing) const override
    {
        return CalcPageCount(lineHeight, pageHeight, spacing);
    }
    bool PrintJobPage(CPrintSurface& surface, const CPrintLine& rect, CPrintInfo& info, int first) override
    {
        return PrintPage(surface, rect, info, first);
    }

    // Counts the pages on the default printer, then the print dialog.
    bool OnPreparePrinting(CPrintInfo& info) override;
    // Counts again on the chosen printer; forgets an earlier job's pages.
    void OnBeginPrinting(CPrintSurface& surface, CPrintInfo& info) override;
    // The page inside the margins, only on a printing surface and for the
    // open project.
    void OnPrint(CPrintSurface& surface, CPrintInfo& info) override;

protected:
    // Writes one column of the table; the growth-curve view adds its
    // parameter row.
    virtual void FillColumn(const CPooledFittingColumn& column);
    // The box holding the return-period grid, for the form's layout.
    QWidget* MakeReturnPeriodBox();
    void RefreshReturnPeriodGrid();
    // The growth-curve view's blocks between the page header and the return
    // periods; nothing here.
    virtual void PrintLMomentSection(CFittingsPrintCursor& cursor) const;
    virtual void PrintParameterSection(CFittingsPrintCursor& cursor) const;
    // The caption at the left of the line, underlined over its width.
    static void PrintSectionCaption(CPrintSurface& surface, const CPrintLine& line, const QString& caption);

    using SlotGetter = CIDocView* (CDocTarnelQOV::*)() const;
    using SlotSetter = void (CDocTarnelQOV::*)(CIDocView*);
    void Register(SlotGetter get, SlotSetter set);

private:
    // Lays the view's page viewPage out in the rectangle with the page
    // starts in the state; true when the print-out goes on.
    bool LayOutPrintPage(CFormPrintState& state, CPrintSurface& surface, const CPrintLine& rect,
                         const CPrintInfo& info, int viewPage) const;

    CSpreadGrid* m_returnPeriods = nullptr;
    bool m_floodFrequencyCurve;
    SlotGetter m_slotGetter = nullptr;
    SlotSetter m_slotSetter = nullptr;
};

class CFVGroupFittings : public CFVGroupFittingsBase
{
    Q_OBJECT

public:
    static constexpr unsigned kFormId = 235;
    static constexpr int kParameterColumns = 5;
    static constexpr int kMinParameterRows = 5;

    explicit CFVGroupFittings(QWidget* parent = nullptr);

    void OnInitialUpdate() override;
    void OnUpdate(CIDocView* sender, unsigned hint, CObject* object) override;
    void OnFrameCreated() override;

    CSpreadGrid& GetParameterGrid() const { return *m_parameters; }

protected:
    void FillColumn(const CPooledFittingColumn& column) override;
    // "Growth Curve L-moments": L-CV and L-skewness, then a rule.
    void PrintLMomentSection(CFittingsPrintCursor& cursor) const override;
    // "Fitted parameters" and the filled parameter rows, columns 0 to 4.
    void PrintParameterSection(CFittingsPrintCursor& cursor) const override;

private:
    void BuildForm();

    QLabel* m_standardisation = nullptr;
    QLabel* m_lcv = nullptr;
    QLabel* m_lskew = nullptr;
    QLabel* m_lcvNonFloodYears = nullptr;
    QLabel* m_lskewNonFloodYears = nullptr;
    QLabel* m_lcvNonFloodYearsCaption = nullptr;
    QLabel* m_lskewNonFloodYearsCaption = nullptr;
    CSpreadGrid* m_parameters = nullptr;
    int m_filledParameterRows = 0;
};

class CFVGroupFFCFittings : public CFVGroupFittingsBase
{
    Q_OBJECT

public:
    static constexpr unsigned kFormId = 200;

    explicit CFVGroupFFCFittings(QWidget* parent = nullptr);

    void OnInitialUpdate() override;
    void OnUpdate(CIDocView* sender, unsigned hint, CObject* object) override;
    // Button 1616: the flood statistics calculator, modal over the main
    // window.
    void OnCalculator();

private:
    void BuildForm();
};
