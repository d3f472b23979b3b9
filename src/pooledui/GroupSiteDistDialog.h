#pragma once

// "Select Graph Options": the reduced variate of the growth-curve axes (the
// document's own setting, changed at once so that it stays after Cancel) and
// the distribution drawn for the group's sites (the document's
// site-distribution record, stored on OK together with its selection-made
// flag).

#include <QDialog>

class CDocTarnelQOV;
class QComboBox;

class CGroupSiteDistDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CGroupSiteDistDialog(CDocTarnelQOV& document, QWidget* parent = nullptr);

    void accept() override;

private:
    void OnReducedVariateChange(int index);
    void FillDistributions();

    CDocTarnelQOV& m_document;
    QComboBox* m_reducedVariate = nullptr;  // 1290
    QComboBox* m_distribution = nullptr;    // 1289
};
