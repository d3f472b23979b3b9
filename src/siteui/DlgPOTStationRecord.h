#pragma once

// The "Peaks Over Threshold" page of the station details: the station's peaks
// in one grid (date, flow), the gaps in the record and its rejected periods
// in two more grids, the threshold and the period of record, a colour key
// and the edit-mode panel.
//
// It works as the annual maxima page does: read-only outside edit mode; in
// edit mode every typed cell, Delete key and context-menu command is applied
// at once to the station's record and announced with the update hints, whose
// echo refills the page; "Save within project" keeps the changes and Cancel
// puts the record back to the snapshot taken when the station was shown or
// last saved.

#include "controls/IEditable.h"
#include "controls/TabDialogSpreadSheet.h"
#include "controls/gridmodel/GridSheetModel.h"

#include <memory>
#include <vector>

class CDate;
class CDlgEditModeControl;
class CDlgStationDetailsKey;
class CPeakOverThreshold;
class CSpreadGrid;
class CStation;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QMenu;

namespace record_page
{
template <class Record>
class CRecordSnapshot;
}

class CDlgPOTStationRecord : public CTabDialogSpreadSheet, public CIEditable
{
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 165;
    static constexpr const char* kSnapshotElement = "PotSnapshot";

    // Commands of the context menus.
    static constexpr int kCommandExclude = 32971;
    static constexpr int kCommandInsertValue = 32782;
    static constexpr int kCommandDeleteValue = 32997;
    static constexpr int kCommandInsertGap = 32783;
    static constexpr int kCommandDeleteGap = 32784;
    static constexpr int kCommandIncreaseByOneYear = 32790;
    static constexpr int kCommandRemoveBlock = 32791;

    // Hints the page sends with the station; it refills on any of the bits
    // kRefillBits.
    static constexpr unsigned kHintRecordChanged = 0x800001;
    static constexpr unsigned kHintRecordExcluded = 0x800000;
    static constexpr unsigned kRefillBits = 0x80007F;

    CDlgPOTStationRecord();
    ~CDlgPOTStationRecord() override;

    CStation* GetStation() const { return m_station; }
    bool IsEditing() const { return m_editing; }
    CSpreadGrid& GetValuesGrid() const { return *m_values; }
    CSpreadGrid& GetGapsGrid() const { return *m_gaps; }
    CSpreadGrid& GetRejectedGrid() const { return *m_rejected; }
    QLabel& GetMergedStatic() const { return *m_merged; }
    CDlgStationDetailsKey* GetKeyPanel() const { return m_key; }
    CDlgEditModeControl* GetEditModePanel() const { return m_editPanel; }

    void OnUpdate(CIDocView* sender, unsigned hint, CObject* object) override;
    void OnSize(int width, int height) override;

    // --- CIEditable
    void BeginEdit() override;
    void SaveEdit() override;
    void CancelEdit() override;

    // Shows the station; with repaint false the page's redrawing stays off
    // (a fill made for printing).
    void FillGrid(CStation* station, bool repaint);
    void TakeSnapshot();
    bool RestoreSnapshot();
    void CreateStationKey();
    void CreateEditModePanel();

public slots:
    void OnExcludeWithinProject();
    void OnInsertValue();
    void OnDeleteValue();
    void OnInsertGap();
    void OnDeleteGap();
    void OnIncreaseByOneYear();
    void OnRemoveBlock();

    void OnValuesRightClick(int clickType, int column, int row, int x, int y);
    void OnValuesBlockSelected(int firstColumn, int firstRow, int lastColumn, int lastRow);
    void OnValuesChange(int column, int row);
    void OnValuesKeyDown(int& key, Qt::KeyboardModifiers modifiers);
    void OnGapsRightClick(int clickType, int column, int row, int x, int y);
    void OnGapsBlockSelected(int firstColumn, int firstRow, int lastColumn, int lastRow);
    void OnGapsChange(int column, int row);
    void OnGapsKeyDown(int& key, Qt::KeyboardModifiers modifiers);
    void OnRejectedRightClick(int clickType, int column, int row, int x, int y);
    void OnRejectedBlockSelected(int firstColumn, int firstRow, int lastColumn, int lastRow);
    void OnRejectedChange(int column, int row);
    void OnRejectedKeyDown(int& key, Qt::KeyboardModifiers modifiers);

protected:
    void OnInitDialog() override;

private:
    // Whether commands, menus, keys and cell edits act.
    bool IsActive() const { return m_editing && m_station != nullptr; }
    CPeakOverThreshold& Record() const;
    void FillValues(CPeakOverThreshold& record, int useRejected);
    void FillGaps(CPeakOverThreshold& record);
    void FillRejected(CPeakOverThreshold& record);
    void SetGridsReadOnly(bool readOnly);
    void SendHint(unsigned hint);
    void ShowMergedStatic();
    // The dates of the selected values (the block while one is selected,
    // else the right-clicked row), in ascending order.
    std::vector<CDate> SelectedValueDates() const;
    // The index range of a grid's rows: its stored block while the grid
    // reports a selected block, else the right-clicked row alone.
    bool SelectedPeriodRange(const CSpreadGrid& grid, const CGridRange& block, int count, int& first,
                             int& last) const;
    // A typed date of a gaps or rejected grid cell: false when the text is
    // not a date.
    bool ReadTypedDate(const CSpreadGrid& grid, int column, int row, CDate& date) const;
    // A date typed into a gaps (gap true) or rejected grid cell: the start or
    // end of the period at the row changed, or on a spare row a new period of
    // that day; a refusal in a plain box.
    void ApplyTypedPeriodDate(const CSpreadGrid& grid, int column, int row, bool gap);
    QAction* AddMenuCommand(QMenu& menu, const char* text, void (CDlgPOTStationRecord::*handler)());

    QLabel* m_recordStart;   // 1006
    QLabel* m_recordEnd;     // 1007
    QLabel* m_threshold;     // 1058
    CSpreadGrid* m_values;   // 1029
    CSpreadGrid* m_gaps;     // 1057
    CSpreadGrid* m_rejected; // 1059
    QLabel* m_merged;        // 1304
    QLabel* m_keyAnchor;     // 1433
    QLabel* m_editAnchor;    // 1455
    QGridLayout* m_panelLayout = nullptr;
    QHBoxLayout* m_contentLayout = nullptr;

    CStation* m_station = nullptr;
    int m_valueRow = -1;
    // The last right-clicked row - 1 of the gaps or the rejected grid.
    int m_periodRow = -1;
    CGridRange m_valuesBlock;
    CGridRange m_gapsBlock;
    CGridRange m_rejectedBlock;
    std::unique_ptr<record_page::CRecordSnapshot<CPeakOverThreshold>> m_snapshot;
    bool m_editing = false;
    CDlgStationDetailsKey* m_key = nullptr;
    CDlgEditModeControl* m_editPanel = nullptr;
};
