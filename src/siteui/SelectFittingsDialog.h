#pragma once

// The "Select distributions" editor of the single-site analysis: for each
// distribution the fitting techniques to compute and, for Pearson Type III
// by moments, the skew options. The left side lists what is still offered,
// the right side what is chosen; ">>" and "<<" move the selected techniques
// (and skew options) of the selected distribution across. OK commits the
// seven method sets to the record.
//
// Techniques carry their technique bit (1 L-moments, 2 L-median, 4 moments,
// 8 maximum likelihood); skew options their bit within the skew set (1, 2,
// 4, 8, which shifted left by 2 is their bit in the method set).

#include "project/DlgSelectFittings.h"

#include <QDialog>

#include <array>

class QListWidget;
class QPushButton;

class CSelectFittingsDialog : public QDialog
{
    Q_OBJECT

public:
    using MethodSets = std::array<int, CDlgSelectFittings::kDistributionCount>;

    explicit CSelectFittingsDialog(CDlgSelectFittings& record, QWidget* parent = nullptr);

    // Every method set the distribution offers: its techniques from the
    // program's method table, moments as all four skew options (0x3c) for
    // Pearson Type III.
    static int GetOfferedSet(int code);

    const MethodSets& GetWorkingSets() const { return m_working; }

    void OnInitDialog();
    // Refills both sides, selecting distribution code in each when listed.
    void Refresh(int code);
    void OnAdd();
    void OnRemove();
    void OnSelectAll();
    void OnRemoveAll();
    void accept() override;

private:
    QListWidget* MakeList(const char* id, bool multiple);
    void FillAvailableTechniques();
    void FillAvailableSkews();
    void FillChosenTechniques();
    void FillChosenSkews();
    int SelectedCode(const QListWidget& list) const;
    // Moves the selected techniques of the side's distribution: added to its
    // set (adding) or taken away. False (with the message shown) when the
    // selection is incomplete.
    bool Move(bool adding);

    CDlgSelectFittings& m_record;
    MethodSets m_working{};
    QListWidget* m_availableDistributions = nullptr;  // 1065
    QListWidget* m_availableTechniques = nullptr;     // 1167
    QListWidget* m_availableSkews = nullptr;          // 1168
    QListWidget* m_chosenDistributions = nullptr;     // 1066
    QListWidget* m_chosenTechniques = nullptr;        // 1169
    QListWidget* m_chosenSkews = nullptr;             // 1170
    QPushButton* m_add = nullptr;                     // 1173
    QPushButton* m_remove = nullptr;                  // 1172
    QPushButton* m_selectAll = nullptr;               // 1129
    QPushButton* m_removeAll = nullptr;               // 1130
};
