#pragma once

// The "Annual Maxima" page of the station details: the station's annual
// maximum series in one grid (water year, date, flow), its rejected periods
// in a second grid, the year type and start month, the gross period of
// record and the non-flood years, a colour key and the edit-mode panel.
//
// Outside edit mode the page is read-only. In edit mode every typed cell,
// Delete key and context-menu command is applied at once to the station's
// record and announced with the document's update hints, whose echo refills
// the page. "Save within project" keeps the changes; Cancel puts the record
// back to the snapshot taken when the station was shown or last saved.

#include "controls/IEditable.h"
#include "controls/TabDialogSpreadSheet.h"
#include "controls/gridmodel/GridSheetModel.h"

#include <memory>
#include <vector>

class CAnnualMaxima;
class CDate;
class CDlgEditModeControl;
class CDlgStationDetailsKey;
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

class CDlgAMStationRecords : public CTabDialogSpreadSheet, public CIEditable
{
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 164;
    static constexpr const char* kSnapshotElement = "AmSnapshot";

    // Commands of the context menus.
    static constexpr int kCommandMissing = 32882;
    static constexpr int kCommandExclude = 32971;
    static constexpr int kCommandAddValue = 32884;
    static constexpr int kCommandDeleteValue = 32997;
    static constexpr int kCommandIncreaseByOneYear = 32790;
    static constexpr int kCommandRemoveBlock = 32791;

    // Hints the page sends with the station.
    static constexpr unsigned kHintRecordChanged = 0x400001;
    static constexpr unsigned kHintRecordExcluded = 0x400000;
    static constexpr unsigned kHintStationSaved = 0x200001;

    CDlgAMStationRecords();
    ~CDlgAMStationRecords() override;

    CStation* GetStation() const { return m_station; }
    bool IsEditing() const { return m_editing; }
    CSpreadGrid& GetValuesGrid() const { return *m_values; }
    CSpreadGrid& GetRejectedGrid() const { return *m_rejected; }
    CDlgStationDetailsKey* GetKeyPanel() const { return m_key; }
    CDlgEditModeControl* GetEditModePanel() const { return m_editPanel; }

    void OnUpdate(CIDocView* sender, unsigned hint, CObject* object) override;
    void OnSize(int width, int height) override;

    // --- Printing: section 0 the dates, 1 the rejected periods, 2 the values.
    int SetupPage(CPrintSurface& surface) override;
    void Clear() override;
    int GetSectionHeadingLines(int section) const override;
    int GetSectionRowCount(int section) const override;
    void PrintSectionHeading(int section, CPrintLine& line) override;
    void PrintSectionRows(int section, int firstRow, int rowCount, CPrintLine& line) override;

    // --- CIEditable
    void BeginEdit() override;
    void SaveEdit() override;
    void CancelEdit() override;

    void FillGrid();
    // 0 calendar year, 1 water year, 2 user-defined year.
    void SetYearType(int type);
    void SetColumnHeaders();
    void TakeSnapshot();
    bool RestoreSnapshot();
    void CreateStationKey();
    void CreateEditModePanel();

public slots:
    void OnMissing();
    void OnExcludeWithinProject();
    void OnAddValue();
    void OnDeleteValue();
    void OnIncreaseByOneYear();
    void OnRemoveBlock();

    void OnValuesRightClick(int clickType, int column, int row, int x, int y);
    void OnValuesBlockSelected(int firstColumn, int firstRow, int lastColumn, int lastRow);
    void OnValuesKeyDown(int& key, Qt::KeyboardModifiers modifiers);
    void OnValuesChange(int column, int row);
    void OnRejectedBlockSelected(int firstColumn, int firstRow, int lastColumn, int lastRow);
    void OnRejectedChange(int column, int row);
    void OnRejectedKeyDown(int& key, Qt::KeyboardModifiers modifiers);
    void OnRejectedRightClick(int clickType, int column, int row, int x, int y);

protected:
    void OnInitDialog() override;

private:
    // Printed column widths of the rejected-period and values grids, made by
    // SetupPage and freed by Clear.
    std::vector<int> m_printRejectedWidths;
    std::vector<int> m_printValueWidths;

    // Whether commands, menus, keys and cell edits act.
    bool IsActive() const { return m_editing && m_station != nullptr; }
    CAnnualMaxima& Record() const;
    void ApplyYearType(int type, bool offerYearStart);
    void FillValues(CAnnualMaxima& record, const CDate& yearStart, int useRejected);
    void FillRejected(CAnnualMaxima& record, const CDate& yearStart);
    void SetGridsReadOnly(bool readOnly);
    void SendHint(unsigned hint);
    // The dates of the selected values (the block while one is selected,
    // else the right-clicked row), in ascending order.
    std::vector<CDate> SelectedValueDates(bool forMissing) const;
    // Index range of rows in a stored block: false when it names none.
    static bool BlockIndexRange(const CGridRange& block, int count, bool negativeSelectsNothing, int& first,
                                int& last);
    int FindValueIndex(const CDate& date) const;
    // Removes the values with these dates from the last to the first, asking
    // about those inside a rejected period; false when a removal failed.
    bool DeleteValuesByDate(const std::vector<CDate>& dates);
    // Asks about removing the rejected periods at the rows from the last to
    // the first (rows without a period skipped when skipEmpty); false when a
    // removal failed.
    bool RemoveRejectedRows(int first, int last, bool skipEmpty);
    // The adding question for the period at index; false when cancelled.
    bool AskAddingIntoPeriod(int period, int initialChoice);
    QAction* AddMenuCommand(QMenu& menu, const char* text, void (CDlgAMStationRecords::*handler)());
    void ShowWarning(int stringId);
    void ShowPlain(int stringId);

    QLabel* m_grossStart;       // 1006
    QLabel* m_grossEnd;         // 1007
    QLabel* m_startMonth;       // 1050
    QLabel* m_yearType;         // 1072
    QLabel* m_totalYears;       // 1008
    QLabel* m_nonFloodYears;    // 1009
    QLabel* m_nonFloodPercent;  // 1010
    CSpreadGrid* m_values;      // 1029
    CSpreadGrid* m_rejected;    // 1059
    QLabel* m_keyAnchor;        // 1433
    QLabel* m_editAnchor;       // 1455
    QGridLayout* m_panelLayout = nullptr;
    QHBoxLayout* m_contentLayout = nullptr;

    CStation* m_station = nullptr;
    int m_valueRow = -1;
    int m_rejectedRow = -1;
    CGridRange m_valuesBlock;
    CGridRange m_rejectedBlock;
    std::unique_ptr<record_page::CRecordSnapshot<CAnnualMaxima>> m_snapshot;
    bool m_editing = false;
    CDlgStationDetailsKey* m_key = nullptr;
    CDlgEditModeControl* m_editPanel = nullptr;
};
