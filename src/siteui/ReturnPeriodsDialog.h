#pragma once

// The "Return periods" editor of a project's return-period list: one grid
// column "Values" with one integer row per entry the record holds room for,
// kept ascending with the zeros last while the user types; "Set Default"
// makes the grid's list the program's default list and "Reset Periods"
// reloads the record from that default list, both at once. OK commits the
// grid's list to the record.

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
    // values that are not positive integers dropped and the rest "0".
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
    void CommitOpenEditor();

    CDlgReturnPeriods& m_record;
    CSpreadGrid* m_grid = nullptr;
    QPushButton* m_setDefault = nullptr;
    QPushButton* m_reset = nullptr;
};
