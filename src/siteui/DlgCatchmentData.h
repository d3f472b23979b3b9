#pragma once

// The "Catchment Descriptors" page of the station details: the visible
// catchment descriptors of the shown station in two columns, one row with an
// "Edit" button per descriptor, in collection order (the left column holds
// the first half, one more than the right for an odd count). With the 2008
// method year the four 2015 descriptors (SAAR9120, FARL2015, BFIHOST19scaled,
// URBEXT2015) get no row. The rows can be edited only while the project has
// no pooling groups.

#include "controls/TabDialog.h"
#include "project/ViewHints.h"

#include <vector>

class CDataValueBase;
class CDialogEntryChild;
class CStation;
class QGridLayout;
class QScrollArea;

class CDlgCatchmentData : public CTabDialog
{
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 245;
    // The hint bits the page takes a station from.
    static constexpr unsigned kRefreshBits = ViewHint::kCatchmentData | ViewHint::kStationDetails;
    // The template: a 524 x 180 page whose first row of each column lies at
    // (7, 7, 204 x 14) and (214, 7, 203 x 14) dialog units.
    static constexpr int kRowHeightUnits = 14;
    static constexpr int kLeftColumnWidthUnits = 204;
    static constexpr int kRightColumnWidthUnits = 203;

    CDlgCatchmentData();
    ~CDlgCatchmentData() override;

    CStation* GetStation() const { return m_station; }
    const std::vector<CDialogEntryChild*>& GetEntries() const { return m_entries; }
    // The column (0 left, 1 right) and row of an entry; false when it is not
    // one of the page's rows.
    bool GetEntryCell(const CDialogEntryChild* entry, int& column, int& row) const;

    // Rows per column for a count of rows: the left column takes the
    // first (count + 1) / 2.
    static int RowsPerColumn(int count) { return (count + 1) / 2; }

    void OnUpdate(CIDocView* sender, unsigned hint, CObject* object) override;

    // The rows of the station's visible descriptors (none without
    // descriptors).
    void FillEntries(CStation* station);
    // A new row for the value at the cell, enabled only while the project
    // has no pooling groups.
    CDialogEntryChild* CreateEntry(CDataValueBase* value, int column, int row);
    void DeleteEntries();
    // Enables or disables every row (and so its "Edit" button).
    void EnableEntries(bool enable);
    // Shows the station; when it has descriptors the rows are rebuilt with
    // redrawing off, which stays off with repaint false (a fill made for
    // printing on a page never shown).
    void Refresh(CStation* station, bool repaint);

    // --- Printing: one section, a line per descriptor row. A page never
    // shown is filled for the current station, its redrawing off until the
    // printing clears it.
    int SetupPage(CPrintSurface& surface) override;
    void Clear() override;
    int GetSectionHeadingLines(int section) const override;
    int GetSectionRowCount(int section) const override;
    void PrintSectionHeading(int section, CPrintLine& line) override;
    void PrintSectionRows(int section, int firstRow, int rowCount, CPrintLine& line) override;

protected:
    // The document's current station, when there is one, is shown.
    void OnInitDialog() override;

private:
    bool IsProjectEditable() const;

    QScrollArea* m_scroll;
    QWidget* m_rowsArea;
    QGridLayout* m_rowsLayout;
    CStation* m_station = nullptr;
    std::vector<CDialogEntryChild*> m_entries;
    // Printed widths of the names' and the values' columns.
    int m_printNameWidth = 0;
    int m_printValueWidth = 0;
    bool m_filledForPrinting = false;
};
