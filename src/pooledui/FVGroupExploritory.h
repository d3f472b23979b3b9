#pragma once

// The regional-test views of the active pooling group: the heterogeneity
// measures (form 229) and the goodness-of-fit Z values (form 231), each with
// the number of simulations the tests run with (Apply stores a changed
// count and makes both views recompute), Save and Cancel, and a copy button
// that puts the read-outs on the clipboard as text. The texts come from the
// core (project/PooledRegionalTestTexts.h).

#include "controls/PrintJobParts.h"
#include "controls/ViewBaseForm.h"

#include <array>
#include <memory>

class CEditInt;
class CGoodnessOfFitResult;
class CHeterogeneityResult;
class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class CPrintSurface;
struct CPrintInfo;
struct CPrintLine;

// The common part: the simulations row and the Save and Cancel buttons.
class CFVGroupExploritory : public CFVNonResizing
{
    Q_OBJECT

public:

    explicit CFVGroupExploritory(unsigned templateId, QWidget* parent = nullptr);

    CEditInt& GetSimulationsEdit() const { return *m_simulations; }
    QPushButton& GetApplyButton() const { return *m_apply; }

    // Apply: stores a changed count and sends 0x600 with the active group.
    void OnApply();
    // Apply, then closes the frame (queued).
    void OnSave();
    // Closes the frame (queued).
    void OnCancel();
    // The view's read-outs as text on the clipboard.
    virtual void OnCopy() = 0;

protected:
    // The simulations row (label, edit, Apply, copy button) for the form's
    // grid layout, in row 0; the buttons of Save and Cancel with their ids.
    void AddSimulationsRow(QGridLayout& layout, const char* labelId, int columns);
    QWidget* MakeClosingButtons(const char* saveId, const char* cancelId);
    // Range, length, the document's count, Apply disabled.
    void InitialiseSimulations();
    void ShowSimulations(long long count);

private:
    void OnSimulationsChanged();
    void PostClose();

    CEditInt* m_simulations = nullptr;
    QPushButton* m_apply = nullptr;
};

class CFVGroupHeterogeneity : public CFVGroupExploritory, public CIPrintJobPages
{
    Q_OBJECT

public:
    static constexpr unsigned kFormId = 229;

    explicit CFVGroupHeterogeneity(QWidget* parent = nullptr);
    ~CFVGroupHeterogeneity() override;

    void OnInitialUpdate() override;
    // Only 0x200 with a pooling group: tests the document's active group.
    void OnUpdate(CIDocView* sender, unsigned hint, CObject* object) override;
    void OnCopy() override;
    // The box's flag into the member, then 0x600 with the active group.
    void OnNonFloodYears();

    // The read-out's page in the print-all job: the page header, then the
    // lines of the Copy text (a tab printed as three blanks).
    void PrintPage(CPrintSurface& surface, const CPrintLine& rect, CPrintInfo& info);
    int CountJobPages(int, int, int) const override { return 1; }
    bool PrintJobPage(CPrintSurface& surface, const CPrintLine& rect, CPrintInfo& info, int) override
    {
        PrintPage(surface, rect, info);
        return false;
    }

    bool GetNonFloodYears() const { return m_nonFloodYears; }
    const CHeterogeneityResult* GetResult() const { return m_result.get(); }

private:
    void BuildForm();
    void ShowResult();

    QCheckBox* m_nonFloodYearsBox = nullptr;
    // Measure 1 (1202, 1204, 1206, 1208) and measure 2 (1203, 1205, 1207,
    // 1209).
    std::array<QLabel*, 4> m_lcvSpread{};
    std::array<QLabel*, 4> m_distance{};
    QPlainTextEdit* m_advice = nullptr;
    QLineEdit* m_classification = nullptr;
    bool m_nonFloodYears = false;
    bool m_registered = false;
    std::unique_ptr<CHeterogeneityResult> m_result;
    // The group has fewer than two stations: nothing to measure.
    bool m_tooFewStations = false;
};

class CFVGroupGoodness : public CFVGroupExploritory, public CIPrintJobPages
{
    Q_OBJECT

public:
    static constexpr unsigned kFormId = 231;

    explicit CFVGroupGoodness(QWidget* parent = nullptr);
    // Leaves the document and sends 0x100000 with the active group.
    ~CFVGroupGoodness() override;

    void OnInitialUpdate() override;
    // Only 0x400 with a pooling group: tests that group.
    void OnUpdate(CIDocView* sender, unsigned hint, CObject* object) override;
    void OnCopy() override;

    // One page: the page header, the number of simulations, the Z value
    // of every row with its mark, and the note that explains the mark.
    bool OnPreparePrinting(CPrintInfo& info) override;
    // The page inside the margins; nothing on a surface that does not print.
    void OnPrint(CPrintSurface& surface, CPrintInfo& info) override;
    // Prints the page in the rectangle from its top.
    void PrintPage(CPrintSurface& surface, const CPrintLine& rect, CPrintInfo& info);
    int CountJobPages(int, int, int) const override { return 1; }
    bool PrintJobPage(CPrintSurface& surface, const CPrintLine& rect, CPrintInfo& info, int) override
    {
        PrintPage(surface, rect, info);
        return false;
    }

    const CGoodnessOfFitResult* GetResult() const { return m_result.get(); }
    const CGoodnessOfFitResult* GetNonFloodYearsResult() const { return m_nonFloodYearsResult.get(); }

private:
    void BuildForm();

    // Z value and mark of the rows GL, GEV, P3, GP, KAP3, GL NFY.
    std::array<QLabel*, 6> m_values{};
    std::array<QLabel*, 6> m_marks{};
    bool m_registered = false;
    std::unique_ptr<CGoodnessOfFitResult> m_result;
    std::unique_ptr<CGoodnessOfFitResult> m_nonFloodYearsResult;
};
