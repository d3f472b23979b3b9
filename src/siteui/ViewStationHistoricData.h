#pragma once

// The historical data view (form 115): the historical flood events of a
// station with their import from a comma-separated file, the perception
// threshold, the length of the historical period and the fit tolerance, the
// generalised logistic fits of the systematic record and of the two
// historical methods, and the design flows of the project's historical
// method with their confidence intervals and warnings. The numbers come
// from the core (project/HistoricDataAnalysis.h).

#include "controls/ViewBaseForm.h"
#include "project/HistoricDataAnalysis.h"
#include "series/Date.h"

#include <string>
#include <vector>

class CColorStatic;
class CEditFloat;
class CEditInt;
class CSpreadGrid;
class CStation;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CViewStationHistoricData : public CViewBaseForm
{
    Q_OBJECT

public:
    static constexpr unsigned kFormId = 115;
    static constexpr const char* kHelpPage = "/Historical-Data-Tool/";
    static constexpr unsigned kWarningColour = 0x00007F;  // RGB(127, 0, 0) as 0xBBGGRR

    explicit CViewStationHistoricData(QWidget* parent = nullptr);

    void OnInitialUpdate() override;
    // Hints 0x1 and 0x10000000 with a station refresh the view for it.
    void OnUpdate(CIDocView* sender, unsigned hint, CObject* object) override;
    void UpdateFrameTitle();

    // The commands of the form.
    void OnImportData();
    // Imports the file as the import button does after its dialog.
    void ImportFile(const std::string& path);
    void OnApply();
    void OnReset();
    void OnMethodChanged(int index);
    void OnShowConfidenceIntervals();
    void OnFrequencyCurve();
    void OnTimeSeriesGraph();
    void OnStandardise();
    void OnHelp();

    // The close question: inputs typed that differ from the stored ones
    // (whether Apply can take them or not) are the view's unconfirmed work.
    // Yes applies them as Apply does (inputs Apply cannot take yet, or a
    // refused input, keep the window open with a box that says why), No puts
    // the stored values back as Reset does, Cancel keeps the window.
    bool HoldsUnconfirmedWork() const override;
    bool QueryClose() override;
    // The same question before the window shows another station (the
    // station announced with the hint); Cancel, or a refused input, keeps
    // the window on its station with the inputs typed: false.
    bool MayShowStation(CStation& station, unsigned hint);

    CStation* GetStation() const { return m_station; }
    bool IsEdited() const { return m_edited; }
    int GetGrowthStatus() const { return m_growthStatus; }
    const HistoricParameterRows& GetParameterRows() const { return m_parameters; }
    CSpreadGrid& GetValuesGrid() const { return *m_values; }
    CSpreadGrid& GetParameterGrid() const { return *m_parameterGrid; }
    CSpreadGrid& GetResultsGrid() const { return *m_results; }
    CEditInt& GetPeriodEdit() const { return *m_periodEdit; }
    CEditFloat& GetThresholdEdit() const { return *m_thresholdEdit; }
    CEditFloat& GetToleranceEdit() const { return *m_toleranceEdit; }
    QPushButton& GetApplyButton() const { return *m_apply; }
    QPushButton& GetResetButton() const { return *m_reset; }
    // The text beside Apply saying which input it waits for.
    QLabel& GetApplyNeedsText() const { return *m_applyNeeds; }
    QPushButton& GetImportButton() const { return *m_import; }
    QComboBox& GetMethodList() const { return *m_methods; }
    QCheckBox& GetConfidenceCheck() const { return *m_confidence; }
    CColorStatic& GetWarningText() const { return *m_warning; }
    // The texts of the form, by control id: 1544-1546 station, 1555 and 1558
    // gauged, 1560 and 1561 historical period, 1554 events, 1586 and 1587 the
    // stored threshold and period.
    QString GetFieldText(int id) const;

protected:
    bool OnPreparePrinting(CPrintInfo& info) override;

private:
    void BuildForm();
    void Refresh(CStation& station);
    void UpdateButtons();
    void WriteTexts();
    void ComputeHistoricPeriod();
    void FillEditsFromRecord();
    void FillValuesGrid();
    void FillParameterGrid();
    void FillResultsGrid();
    void OnEditChanged();
    // What Apply needs and the inputs lack: the events, and a period, a
    // threshold and a REQMIN above 0; empty when Apply can run.
    std::vector<std::string> MissingInputs() const;
    // "Apply needs ... ." for the label beside Apply; empty for none.
    std::string DescribeMissingInputs() const;
    enum class Settled
    {
        Applied,
        PutBack,
        Kept
    };
    // Asks about the inputs typed and not applied, before the window closes
    // (next null) or shows the station next.
    Settled AskAboutUnapplied(const CStation* next);
    // The names of the inputs whose typed value differs from the stored one
    // (as Reset shows it), joined for a sentence; empty for none.
    std::string UnappliedInputNames() const;
    void ShowPlainMessage(const std::string& text);
    // The value of an edit's text; 0 when empty or not a number.
    static double EditNumber(const QLineEdit& edit);

    CStation* m_station = nullptr;
    HistoricGaugedPeriod m_gauged;
    CDate m_historicStart;
    CDate m_historicEnd;
    bool m_historicPeriodShown = false;
    HistoricParameterRows m_parameters{};
    int m_growthStatus = 0;
    bool m_edited = false;
    bool m_showConfidence = false;

    QLabel* m_number = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_location = nullptr;
    QLabel* m_gaugedStart = nullptr;
    QLabel* m_gaugedEnd = nullptr;
    QLabel* m_historicStartText = nullptr;
    QLabel* m_historicEndText = nullptr;
    QLabel* m_eventCount = nullptr;
    QLabel* m_storedThreshold = nullptr;
    QLabel* m_storedPeriod = nullptr;
    QPushButton* m_import = nullptr;
    CSpreadGrid* m_values = nullptr;
    CEditInt* m_periodEdit = nullptr;
    CEditFloat* m_thresholdEdit = nullptr;
    CEditFloat* m_toleranceEdit = nullptr;
    QPushButton* m_apply = nullptr;
    QPushButton* m_reset = nullptr;
    QLabel* m_applyNeeds = nullptr;
    CSpreadGrid* m_parameterGrid = nullptr;
    QComboBox* m_methods = nullptr;
    CSpreadGrid* m_results = nullptr;
    QPushButton* m_frequency = nullptr;
    QPushButton* m_timeSeries = nullptr;
    QPushButton* m_standardise = nullptr;
    QCheckBox* m_confidence = nullptr;
    CColorStatic* m_warning = nullptr;
};
