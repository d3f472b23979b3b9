#pragma once

// The "Return periods" editor of a project's return-period list: one grid
// column "Values" with one integer row per entry the record holds room for,
// kept ascending with the zeros last while the user types (0 or an emptied
// cell takes a period out; any other text that is no whole number is
// refused with a box and the cell keeps its period); "Set Default" makes
// the grid's list the program's default list and "Reset Periods" reloads
// the record from that default list, both at once. OK commits the grid's
// list to the record. OK and "Set Default" first take the text of a cell
// still in edit, or refuse it with the grid's box and do nothing.

#include <QDialog>

#include <vector>

class CDlgReturnPeriods;
class CSpreadGrid;
class QPushButton;

class CReturnPeriodsDialog : public QDialog
{
    Q_OBJECT

public:
    CReturnPeriodsDialog(CDlgReturnPeriods& record, QWidget* parent = nullptr);

    CSpreadGrid& GetGrid() const { return *m_grid; }

    // Fills the grid from the record.
    void OnInitDialog();
    // A committed edit of a cell: the column is rewritten ascending, the
    // zeros and emptied cells dropped and the rest "0".
    void OnGridChange(int column, int row);
    void OnResetPeriods();
    void OnSetDefault();
    // The grid's positive integers in row order.
    std::vector<int> ReadGrid() const;
    // "Reset Periods" is enabled while the grid's list is not the default.
    void UpdateResetButton();

    void accept() override;
    void OnOK() { accept(); }

private:
    void FillGrid(const std::vector<int>& values, int rows);
    // False when the open editor's text was refused (the box is shown).
    bool CommitOpenEditor();

    CDlgReturnPeriods& m_record;
    CSpreadGrid* m_grid = nullptr;
    QPushButton* m_setDefault = nullptr;
    QPushButton* m_reset = nullptr;
};
