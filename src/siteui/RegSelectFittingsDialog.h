#pragma once

// The "Select distributions" editor of the pooled analysis: the offered
// distributions on the left ("Fittings"), the chosen ones on the right
// ("Selected fittings"). A distribution is offered when the program's method
// table gives it L-moments, or it is Kappa 3; "Generalised Logistic -
// Non-flood years" only in a project of the 2025 methods, which alone can
// store it. OK stores the codes of "Selected fittings" in the record.

#include <QDialog>

class CDlgRegSelectFittings;
class QListWidget;
class QPushButton;

class CRegSelectFittingsDialog : public QDialog
{
    Q_OBJECT

public:
    CRegSelectFittingsDialog(CDlgRegSelectFittings& record, bool methodYear2025, QWidget* parent = nullptr);

    // Whether the editor offers the distribution code.
    bool IsOffered(int code) const;

    void OnInitDialog();
    // ">>": the selected fittings, the last selected first, to the end of
    // "Selected fittings"; every entry selected acts as "Select all".
    void OnAdd();
    // "<<": the mirror image.
    void OnRemove();
    void OnSelectAll();
    void OnRemoveAll();
    void accept() override;

private:
    // Every offered code into the list, the other list emptied.
    void FillAll(QListWidget& target, QListWidget& other);
    void Move(QListWidget& from, QListWidget& to);
    void UpdateButtons();

    CDlgRegSelectFittings& m_record;
    bool m_methodYear2025;
    QListWidget* m_fittings = nullptr;  // 1065
    QListWidget* m_selected = nullptr;  // 1066
    QPushButton* m_add = nullptr;       // 1177
    QPushButton* m_remove = nullptr;    // 1176
    QPushButton* m_selectAll = nullptr; // 1129
    QPushButton* m_removeAll = nullptr; // 1130
};
