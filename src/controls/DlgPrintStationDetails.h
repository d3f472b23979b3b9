#pragma once

// "Print Station Details" (dialog 183): which parts of a station's details
// window go into a print-out. All four boxes start unchecked; the choices
// are read after OK.

#include <QDialog>

class QCheckBox;

class CDlgPrintStationDetails : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kTemplateId = 183;
    static constexpr int kIdDetails = 1194;
    static constexpr int kIdAnnualMaxima = 1195;
    static constexpr int kIdPeaksOverThreshold = 1196;
    static constexpr int kIdDescriptors = 1197;

    explicit CDlgPrintStationDetails(QWidget* parent = nullptr);

    // Runs the dialog through the UI hooks; QDialog::Accepted after OK.
    int DoModal();

    // The boxes' states as taken on OK (false before and after Cancel).
    bool GetPrintDetails() const { return m_details; }
    bool GetPrintAM() const { return m_annualMaxima; }
    bool GetPrintPOT() const { return m_peaksOverThreshold; }
    bool GetPrintDescriptors() const { return m_descriptors; }

    void accept() override;

private:
    QCheckBox* m_detailsBox;
    QCheckBox* m_annualMaximaBox;
    QCheckBox* m_peaksOverThresholdBox;
    QCheckBox* m_descriptorsBox;
    bool m_details = false;
    bool m_annualMaxima = false;
    bool m_peaksOverThreshold = false;
    bool m_descriptors = false;
};
