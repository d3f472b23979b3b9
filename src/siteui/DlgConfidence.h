#pragma once

// The "Confidence intervals" dialog: the one single-site fitting (a
// distribution, a technique and, for Pearson Type III by moments, a skew
// option) whose bootstrap confidence intervals the program computes, or
// "None". It keeps no settings: it opens on the project's and, on OK, writes
// them back and tells the views (hint 0x40 with the current station).

#include <QDialog>

class CDocTarnelQOV;
class QComboBox;

class CDlgConfidence : public QDialog
{
    Q_OBJECT

public:
    // Fitting data of the "None" entry: no confidence intervals.
    static constexpr int kNoFitting = 8;

    explicit CDlgConfidence(CDocTarnelQOV& document, QWidget* parent = nullptr);

    void OnInitDialog();
    // Refills the techniques of the selected fitting (the previous technique
    // selected again when offered), then the skew options.
    void OnSelchangeFitting();
    // Refills the skew options: only Pearson Type III by moments has them.
    void OnSelchangeTechnique();
    void accept() override;

private:
    CDocTarnelQOV& m_document;
    QComboBox* m_fitting = nullptr;    // 1065
    QComboBox* m_technique = nullptr;  // 1167
    QComboBox* m_skewness = nullptr;   // 1315
};
