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

#include "project/ViewHints.h"
#include "siteui/DlgStationRecordPageBase.h"

#include <memory>
#include <vector>

class CAnnualMaxima;
class CDate;
class QLabel;

namespace record_page
{
template <class Record>
class CRecordSnapshot;
}

class CDlgAMStationRecords : public CDlgStationRecordPageBase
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
    static constexpr unsigned kHintRecordChanged = ViewHint::kAmData | ViewHint::kStationDetails;
    static constexpr unsigned kHintStationSaved = ViewHint::kStationSaved | ViewHint::kStationDetails;

    CDlgAMStationRecords();
    ~CDlgAMStationRecords() override;

    void OnUpdate(CIDocView* sender, unsigned hint, CObject* object) override;

    // --- Printing: section 0 the dates, 1 the rejected periods, 2 the values.
    int GetSectionHeadingLines(int section) const override;
    int GetSectionRowCount(int section) const override;
    void PrintSectionHeading(int section, CPrintLine& line) override;
    void PrintSectionRows(int section, int firstRow, int rowCount, CPrintLine& line) override;

    void FillGrid();
    // 0 calendar year, 1 water year, 2 user-defined year.
    void SetYearType(int type);
    void SetColumnHeaders();
    bool TakeSnapshot() override;
    bool HasSnapshot() const override;
    bool RestoreSnapshot() override;

public slots:
    void OnMissing();
    void OnExcludeWithinProject();
    void OnAddValue();
    void OnDeleteValue();
    void OnIncreaseByOneYear() override;

    void OnValuesRightClick(int clickType, int column, int row, int x, int y) override;
    void OnValuesKeyDown(int& key, Qt::KeyboardModifiers modifiers) override;
    void OnValuesChange(int column, int row) override;
    void OnRejectedChange(int column, int row) override;

protected:
    CBaseRecord& GetRecord() const override;
    bool SnapshotWasModified() const override;
    void Refill() override;

private:
    CAnnualMaxima& Record() const;
    void ApplyYearType(int type, bool offerYearStart);
    // The gross period statics of a record with values.
    void ShowGrossPeriod(const CAnnualMaxima& record, const CDate& yearStart);
    void FillValues(CAnnualMaxima& record, const CDate& yearStart, int useRejected);
    void FillRejected(CAnnualMaxima& record, const CDate& yearStart);
    // The dates of the selected values (the block while one is selected,
    // else the right-clicked row), in ascending order.
    std::vector<CDate> SelectedValueDates(bool forMissing) const;
    int FindValueIndex(const CDate& date) const;
    // Removes the values with these dates from the last to the first, asking
    // about those inside a rejected period; false when a removal failed.
    bool DeleteValuesByDate(const std::vector<CDate>& dates);
    // The adding question for the period at index; false when cancelled.
    bool AskAddingIntoPeriod(int period, int initialChoice);
    void ShowWarning(int stringId);
    void ShowPlain(int stringId);

    QLabel* m_grossStart;       // 1006
    QLabel* m_grossEnd;         // 1007
    QLabel* m_startMonth;       // 1050
    QLabel* m_yearType;         // 1072
    QLabel* m_totalYears;       // 1008
    QLabel* m_nonFloodYears;    // 1009
    QLabel* m_nonFloodPercent;  // 1010

    std::unique_ptr<record_page::CRecordSnapshot<CAnnualMaxima>> m_snapshot;
};
