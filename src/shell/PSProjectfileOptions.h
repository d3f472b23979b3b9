#pragma once

// "Project options": the analysis options saved in the project file, on the
// pages "General" (rejected periods, POT dispersion) and "Confidence
// intervals" (resampling, seed, confidence level, display on graphs). Each
// page writes only what changed, through the project's setters.

#include "controls/PropertySheet.h"

#include <utility>

class CDocTarnelQOV;
class CEditFloat;
class CEditInt;
class QButtonGroup;
class QCheckBox;
class QComboBox;

// A page of the options sheets with the project document (may be null).
class CPPBasePage : public CPropertyPageBase
{
    Q_OBJECT

public:
    CPPBasePage(const QString& title, CDocTarnelQOV* document) : CPropertyPageBase(title), m_document(document) {}

protected:
    CDocTarnelQOV* m_document;
};

class CPPMainOptions : public CPPBasePage
{
    Q_OBJECT

public:
    static constexpr double kDefaultDispersion = 1.38;

    explicit CPPMainOptions(CDocTarnelQOV* document) : CPPBasePage(QStringLiteral("General"), document) {}

    void OnInitDialog() override;
    // Refuses a dispersion outside 0 < value < 5 with a message.
    bool OnKillActive() override;
    // Stores a changed dispersion or rejected-period option; the sheet then
    // tells the views (TakeChanged).
    void OnOK() override;
    // Whether an OK (or Apply) stored a change since the last call.
    bool TakeChanged() { return std::exchange(m_changed, false); }

    CEditFloat* GetDispersionEdit() const { return m_dispersion; }
    QCheckBox* GetRejectedPeriodsBox() const { return m_rejectedPeriods; }

private:
    QCheckBox* m_rejectedPeriods = nullptr;
    CEditFloat* m_dispersion = nullptr;
    bool m_changed = false;
};

class CPPConfidenceIntervals : public CPPBasePage
{
    Q_OBJECT

public:
    // Resampling buttons: "Low", "Middle", "High".
    static constexpr int kResampleCounts[] = {199, 999, 4999};

    explicit CPPConfidenceIntervals(CDocTarnelQOV* document)
        : CPPBasePage(QStringLiteral("Confidence intervals"), document)
    {
    }

    // The resampling button of a count: "Low" for 199, "Middle" for 999,
    // "High" for any other.
    static int ResamplingButtonOf(int count);
    // The display button of a display value: "Not" 0, "Percentile" 1,
    // "Resampled" any other.
    static int DisplayButtonOf(unsigned display);

    void OnInitDialog() override;
    // Stores each value that differs from the project's; no update is sent.
    void OnOK() override;

    QButtonGroup* GetResampling() const { return m_resampling; }
    QButtonGroup* GetDisplay() const { return m_display; }
    QCheckBox* GetUseTimeBox() const { return m_useTime; }
    CEditInt* GetSeedEdit() const { return m_seed; }
    QComboBox* GetConfidenceList() const { return m_confidence; }

private:
    QButtonGroup* m_resampling = nullptr;
    QButtonGroup* m_display = nullptr;
    QCheckBox* m_useTime = nullptr;
    CEditInt* m_seed = nullptr;
    QComboBox* m_confidence = nullptr;
    int m_minimum = 80;
};

class CPSProjectfileOptions : public CPropertySheetBase
{
    Q_OBJECT

public:
    explicit CPSProjectfileOptions(CDocTarnelQOV* document, QWidget* parent = nullptr);

    CPPMainOptions* GetMainPage() const { return m_main; }
    CPPConfidenceIntervals* GetConfidencePage() const { return m_confidence; }

protected:
    // Once every page has stored its values, the current station's and the
    // active group's views are told of a change of the general page (each
    // only when it exists), without a change of the current objects or of
    // the project tree's selection; a failure there leaves the sheet ending
    // as OK.
    void accept() override;
    bool HasStoredChoices() const override { return m_stored; }

private:
    void TellViews();

    CDocTarnelQOV* m_document;
    bool m_stored = false;
    CPPMainOptions* m_main = nullptr;
    CPPConfidenceIntervals* m_confidence = nullptr;
};

// Runs "Project options" on the project modally; its result code.
int RunProjectOptionsSheet(CDocTarnelQOV& document, QWidget* parent);
