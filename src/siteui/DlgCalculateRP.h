#pragma once

// The flood statistics calculator (dialog 260): converts a peak flow into a
// return period ("Calc RP") and a return period into a peak flow ("Calc PF")
// on one fitting of the document's current station. The conversions are the
// core's (project/SingleFittingTable.h); results read "%0.3f" or "Error".

#include <QDialog>

class CDocTarnelQOV;
class CEditFloat;
class CExtendedButton;
class QLabel;

class CDlgCalculateRP : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kDialogId = 260;
    static constexpr const char* kExplanation =
        "Calculate peak flow for a given return period, or return period for a given peak flow. The Calculator "
        "should be used with caution, particularly beyond return periods of 2 * Record Length.\n\nFor some "
        "frequency curves, peak flows or return periods may not be calculable, in which case an error will be "
        "displayed. Refer to sections 15.1.2 and 7.3 of QOV volume 3 for information on bounded distributions.";

    explicit CDlgCalculateRP(QWidget* parent = nullptr);

    // Distribution taken when 0 to 8, method only 1, 2, 4 or 8, skew option
    // only 1 to 4; other values keep the previous ones.
    void SetFitting(int distribution, int method, int skew);
    void SetDocument(CDocTarnelQOV* document) { m_document = document; }

    int GetDistribution() const { return m_distribution; }
    int GetMethod() const { return m_method; }
    int GetSkew() const { return m_skew; }

    // "Calc RP": the return period of box 1318's flow into text 1458;
    // nothing without a document or current station.
    void OnCalcReturnPeriod();
    // "Calc PF": the peak flow of box 1050's return period into text 1459.
    void OnCalcPeakFlow();

protected:
    // Return in a box has calculated from it: it does not press Close.
    void keyPressEvent(QKeyEvent* event) override;

private:
    CEditFloat* m_peakFlow = nullptr;
    CEditFloat* m_returnPeriod = nullptr;
    QLabel* m_returnPeriodResult = nullptr;
    QLabel* m_peakFlowResult = nullptr;
    CExtendedButton* m_calcReturnPeriod = nullptr;
    CExtendedButton* m_calcPeakFlow = nullptr;
    CDocTarnelQOV* m_document = nullptr;
    int m_distribution = 1;
    int m_method = 4;
    int m_skew = 1;
};
