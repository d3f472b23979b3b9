#pragma once

// The standardisation editor of the historical-data analysis: "Not
// standardised" (3) or "Standardised by median" (1); other options from a
// project file show neither and are kept by OK.

#include <QDialog>

class CDlgStandardiseHist;
class QButtonGroup;
class QRadioButton;

class CStandardiseHistDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CStandardiseHistDialog(CDlgStandardiseHist& record, QWidget* parent = nullptr);

    void SetOption(int option);
    int GetWorkingOption() const { return m_working; }

    void accept() override;

private:
    CDlgStandardiseHist& m_record;
    int m_working;
    QButtonGroup* m_buttons = nullptr;
    QRadioButton* m_notStandardised = nullptr;  // 1039
    QRadioButton* m_median = nullptr;           // 1041
};
