#pragma once

// The pooled fittings views of the active pooling group: the growth-curve
// view (form 235: standardisation, weighted growth-curve L-moments, a grid
// of fitted parameters and the return-period grid) and the flood-frequency
// view (form 200: the return-period grid, flows once the group's curve is
// derived, and the flood statistics calculator's button). One column per
// selected distribution and per included user-defined distribution; the
// numbers come from the core (project/PooledFittingsTable.h), and the grids
// are rebuilt whole on every matching hint.

#include "controls/ViewBaseForm.h"

class CSpreadGrid;
class QLabel;
struct CPooledFittingColumn;

class CFVGroupFittingsBase : public CFVSpreadSheet
{
    Q_OBJECT

public:
    // Every hint the views answer (group changes, settings, opening).
    static constexpr unsigned kHintMask = 0x68000800;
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

protected:
    // Writes one column of the table; the growth-curve view adds its
    // parameter row.
    virtual void FillColumn(const CPooledFittingColumn& column);
    // The box holding the return-period grid, for the form's layout.
    QWidget* MakeReturnPeriodBox();
    void RefreshReturnPeriodGrid();

    using SlotGetter = CIDocView* (CDocTarnelQOV::*)() const;
    using SlotSetter = void (CDocTarnelQOV::*)(CIDocView*);
    void Register(SlotGetter get, SlotSetter set);

private:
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
