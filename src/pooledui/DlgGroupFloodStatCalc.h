#pragma once

// The flood statistics calculator (dialog 466): between a peak flow and its
// return period on the pooled curve of the active pooling group, for one of
// the distributions selected for the pooled analysis. The box typed last
// decides the direction; refusals go to a red line under the boxes with a
// warning picture, never to a message box. The conversions are the core's
// (project/PooledFloodStatCalc.h).

#include <QDialog>

#include <string>

class CColorStatic;
class CDocTarnelQOV;
class CEditFloatNoNotify;
class CPoolingGroup;
class QComboBox;
class QLabel;

class CDlgGroupFloodStatCalc : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kDialogId = 466;
    // Directions: the flow was typed (a return period is due), or the
    // return period was typed (a flow is due).
    static constexpr int kFlowTyped = 0;
    static constexpr int kReturnPeriodTyped = 1;

    explicit CDlgGroupFloodStatCalc(QWidget* parent = nullptr);

    // Fills the controls from the open project (OnInitDialog), then runs
    // modally through the UI hooks.
    int RunModal();
    void OnInitDialog();

    // Calculate (1616): in the last direction.
    void OnCalculate();
    void CalcPeakFlow();
    void CalcReturnPeriod();
    // The red line with the warning picture.
    void ShowMessage(const std::string& text);

    // The selected distribution's code; 0 for a name not offered.
    int GetSelectedCode() const;
    int GetDirection() const { return m_direction; }

private:
    void BuildDialog();
    void HideMessage();
    void OnFlowChanged();
    void OnReturnPeriodChanged();
    // Return in the flow box (kFlowTyped) or the return period box.
    void OnReturnIn(int direction);

    QLabel* m_information = nullptr;
    CEditFloatNoNotify* m_flow = nullptr;
    CEditFloatNoNotify* m_returnPeriod = nullptr;
    QComboBox* m_distribution = nullptr;
    QLabel* m_warning = nullptr;
    CColorStatic* m_message = nullptr;
    int m_direction = kFlowTyped;
    CDocTarnelQOV* m_document = nullptr;
    CPoolingGroup* m_group = nullptr;
};
