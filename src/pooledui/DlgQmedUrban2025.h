#pragma once

// "QMED urbanisation parameters" for a 2025 project: the default UAF of the
// site's URBEXT2015 beside a user UAF from a URBEXT, URBAN or built-up
// proportion. While "User Defined" holds a value outside 0-1 a red note
// shows, the user read-outs read "-" and OK is disabled. OK stores the
// choice in the pooling group (see CQmedUrban2025Model).

#include <memory>

#include <QDialog>

class QAbstractButton;
class CColorStatic;
class CDocTarnelQOV;
class CEditFloat;
class CPoolingGroup;
class CQmedUrban2025Model;
class QButtonGroup;
class QComboBox;
class QPushButton;

class CDlgQmedUrban2025 : public QDialog
{
    Q_OBJECT

public:
    CDlgQmedUrban2025(CDocTarnelQOV& document, CPoolingGroup& group, QWidget* parent = nullptr);
    ~CDlgQmedUrban2025() override;

    void accept() override;

private:
    void BuildControls();
    void OnInitDialog();
    void OnChoice();
    void OnValueChange();
    void FillReadouts();
    void UpdateEnabled();

    CDocTarnelQOV& m_document;
    std::unique_ptr<CQmedUrban2025Model> m_model;
    bool m_filling = false;
    QButtonGroup* m_choice = nullptr;  // 1374 Default, 1390 User Defined
    QComboBox* m_kind = nullptr;       // 1696
    CEditFloat* m_value = nullptr;     // 1592
    CColorStatic* m_warning = nullptr;  // 1702
    QPushButton* m_ok = nullptr;        // 1
    QAbstractButton* m_help = nullptr;     // 1597
};
