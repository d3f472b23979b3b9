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

#include "project/ViewHints.h"
#include "siteui/DlgStationRecordPageBase.h"

#include <memory>
#include <vector>

class CDate;
class CPeakOverThreshold;
class QLabel;

namespace record_page
{
template <class Record>
class CRecordSnapshot;
}

class CDlgPOTStationRecord : public CDlgStationRecordPageBase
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
    static constexpr unsigned kHintRecordChanged = ViewHint::kPotData | ViewHint::kStationDetails;
    static constexpr unsigned kRefillBits = ViewHint::kPotData | ViewHint::kStationBits;

    CDlgPOTStationRecord();
    ~CDlgPOTStationRecord() override;

    CSpreadGrid& GetGapsGrid() const { return *m_gaps; }
    QLabel& GetMergedStatic() const { return *m_merged; }

    void OnUpdate(CIDocView* sender, unsigned hint, CObject* object) override;

    // --- Printing: section 0 the threshold and the period of record, 1 the
    // gaps, 2 the rejected periods, 3 the values; without a POT series the
    // grids are left out. A page never shown is filled for the current
    // station, its redrawing off until the printing clears it.
    int SetupPage(CPrintSurface& surface) override;
    void Clear() override;
    int GetSectionHeadingLines(int section) const override;
    int GetSectionRowCount(int section) const override;
    void PrintSectionHeading(int section, CPrintLine& line) override;
    void PrintSectionRows(int section, int firstRow, int rowCount, CPrintLine& line) override;

    // Shows the station; with repaint false the page's redrawing stays off
    // (a fill made for printing).
    void FillGrid(CStation* station, bool repaint);
    bool TakeSnapshot() override;
    bool HasSnapshot() const override;
    bool RestoreSnapshot() override;

public slots:
    void OnExcludeWithinProject();
    void OnInsertValue();
    void OnDeleteValue();
    void OnInsertGap();
    void OnDeleteGap();
    void OnIncreaseByOneYear() override;

    void OnValuesRightClick(int clickType, int column, int row, int x, int y) override;
    void OnValuesChange(int column, int row) override;
    void OnValuesKeyDown(int& key, Qt::KeyboardModifiers modifiers) override;
    void OnGapsRightClick(int clickType, int column, int row, int x, int y);
    void OnGapsBlockSelected(int firstColumn, int firstRow, int lastColumn, int lastRow);
    void OnGapsChange(int column, int row);
    void OnGapsKeyDown(int& key, Qt::KeyboardModifiers modifiers);
    void OnRejectedChange(int column, int row) override;

protected:
    // The gaps grid's widths in the page's font, then the common start.
    void OnInitDialog() override;
    CBaseRecord& GetRecord() const override;
    bool SnapshotWasModified() const override;
    void Refill() override;
    void SetGridsReadOnly(bool readOnly) override;
    std::vector<CSpreadGrid*> GetGrids() const override { return {m_values, m_gaps, m_rejected}; }

private:
    CPeakOverThreshold& Record() const;
    void FillValues(CPeakOverThreshold& record, int useRejected);
    void FillGaps(CPeakOverThreshold& record);
    void FillRejected(CPeakOverThreshold& record);
    void ShowMergedStatic();
    // Whether the shown station's POT series holds anything to print.
    bool HasPrintedSeries() const;
    // The dates of the selected values (the block while one is selected,
    // else the right-clicked row), in ascending order.
    std::vector<CDate> SelectedValueDates() const;
    // A typed date of a gaps or rejected grid cell: false when the text is
    // not a date.
    bool ReadTypedDate(const CSpreadGrid& grid, int column, int row, CDate& date) const;
    // A date typed into a gaps (gap true) or rejected grid cell: the start or
    // end of the period at the row changed, or on a spare row a new period of
    // that day; a refusal in a plain box.
    void ApplyTypedPeriodDate(const CSpreadGrid& grid, int column, int row, bool gap);

    QLabel* m_recordStart;   // 1006
    QLabel* m_recordEnd;     // 1007
    QLabel* m_threshold;     // 1058
    CSpreadGrid* m_gaps;     // 1057
    QLabel* m_merged;        // 1304

    CGridRange m_gapsBlock;
    std::vector<int> m_printGapWidths;
    bool m_filledForPrinting = false;
    std::unique_ptr<record_page::CRecordSnapshot<CPeakOverThreshold>> m_snapshot;
};
