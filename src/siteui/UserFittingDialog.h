#pragma once

// The "User defined distributions" editor: one locked grid row per
// user-defined distribution (name, distribution, location, scale, shape;
// excluded rows green), with "New ...", "Edit ..." (or a double click),
// "Remove" and "Exclude"/"Include". It edits a working list; OK stores it in
// the record, which counts as modified when the stored list changed.
//
// Each row keeps, as its row data, an identity of its record that stays with
// the record when rows above it are removed.

#include "series/UserParameters.h"

#include <QDialog>

#include <vector>

class CDlgUserFitting;
class CSpreadGrid;
class QPushButton;

class CUserFittingDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CUserFittingDialog(CDlgUserFitting& record, QWidget* parent = nullptr);

    CSpreadGrid& GetGrid() const { return *m_grid; }
    std::vector<tag_user_parameters> GetWorkingList() const;

    // Whether two lists hold the same records in the same order: names,
    // codes, parameters 1 to 3 and excluded flags.
    static bool SameList(const std::vector<tag_user_parameters>& a, const std::vector<tag_user_parameters>& b);

    void OnInitDialog();
    void OnNew();
    // Edits the record of the grid's active row.
    void OnEdit();
    void OnRemove();
    void OnExclude();
    void OnGridDblClick(int column, int row);
    void OnGridLeaveCell(int column, int row, int newColumn, int newRow);
    void accept() override;

private:
    struct Entry
    {
        long id = 0;
        tag_user_parameters parameters;
    };

    // The entry a grid row keeps; null for none.
    Entry* EntryOfRow(int row);
    void EditRow(int row);
    void WriteRow(int row);
    void WriteAllRows();
    void UpdateButtons();
    void UpdateExcludeCaption(int row);

    CDlgUserFitting& m_record;
    std::vector<Entry> m_working;
    long m_nextId = 1;
    CSpreadGrid* m_grid = nullptr;        // 1065
    QPushButton* m_new = nullptr;         // 1252
    QPushButton* m_edit = nullptr;        // 7
    QPushButton* m_remove = nullptr;      // 6
    QPushButton* m_exclude = nullptr;     // 8
};
