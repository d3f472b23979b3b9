#pragma once

// The common ground of the annual maxima and peaks-over-threshold record
// pages: a values grid at the page origin with the page's full height, a
// rejected-periods grid in its group box, the station key and the edit-mode
// panel at their anchors, and the handling the two pages share. Read-only
// outside edit mode; in edit mode each change is applied to the shown
// station's record at once and announced with the page's change hint, whose
// echo refills the page. "Save within project" keeps the changes, Cancel
// puts back the snapshot taken when the station was shown or last saved.

#include "controls/IEditable.h"
#include "controls/TabDialogSpreadSheet.h"
#include "controls/gridmodel/GridSheetModel.h"

#include <algorithm>
#include <functional>
#include <vector>

class CBaseRecord;
class CDlgEditModeControl;
class CDlgStationDetailsKey;
class CSpreadGrid;
class CStation;
class QAction;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QMenu;

class CDlgStationRecordPageBase : public CTabDialogSpreadSheet, public CIEditable
{
    Q_OBJECT

public:
    ~CDlgStationRecordPageBase() override;

    CStation* GetStation() const { return m_station; }
    bool IsEditing() const { return m_editing; }
    CSpreadGrid& GetValuesGrid() const { return *m_values; }
    CSpreadGrid& GetRejectedGrid() const { return *m_rejected; }
    CDlgStationDetailsKey* GetKeyPanel() const { return m_key; }
    CDlgEditModeControl* GetEditModePanel() const { return m_editPanel; }

    // The base resizing, then the values grid at the page origin with the
    // page's height, less the page's horizontal bar while it is shown.
    void OnSize(int width, int height) override;
    // The base, then the values grid placed again (the horizontal bar may
    // have come or gone).
    void SetScrollInfo(Bar bar, int maximum, int page, int position) override;

    // --- CIEditable
    // Starts only with a whole snapshot of the record to go back to (taken
    // again when the last one could not be; otherwise one box says why and
    // nothing changes), and never while the page is read-only.
    bool BeginEdit() override;
    // Leaves edit mode; a station with unsaved changes is reported to the
    // frame (and announced with the saved hint, when the page has one);
    // then a new snapshot.
    void SaveEdit() override;
    // Puts back the snapshot and its modified state, then refills. Without
    // a whole snapshot, or when memory runs out while it is put back, one
    // box says so and the record is left as it is, with the edits: editing
    // goes on (while another station is being shown, it ends keeping them).
    bool CancelEdit() override;
    // A change made since editing began or was last saved (a change made
    // and then undone by hand still counts).
    bool HoldsEdits() const override { return m_editing && m_changedInEdit; }

    // Read-only while the project holds pooling groups: the grids still
    // scroll, select and copy, and the statics and the key show, but no
    // edit can start and no key, menu or cell changes the record. An edit
    // already running may still be saved or cancelled.
    void SetReadOnlyPage(bool readOnly);
    bool IsReadOnlyPage() const { return m_readOnlyPage; }

    // A cell editor left open in a grid of the page gives its text to the
    // cell, as when the user clicks elsewhere, and closes.
    void CommitOpenEditors();

    // --- Printing: the widths of the printed grid columns are measured when
    // the page is set up and forgotten when it is cleared.
    int SetupPage(CPrintSurface& surface) override;
    void Clear() override;

    // True when a whole snapshot of the shown station's record is kept.
    virtual bool TakeSnapshot() = 0;
    virtual bool HasSnapshot() const = 0;
    // False when no whole snapshot of the shown station is kept; throws
    // std::bad_alloc, the record left as it is, when memory runs out.
    virtual bool RestoreSnapshot() = 0;
    void CreateStationKey();
    void CreateEditModePanel();

public slots:
    // Removes the selected rejected periods (the block while the grid reports
    // one, else the right-clicked period) after the question for each.
    void OnRemoveBlock();
    virtual void OnIncreaseByOneYear() = 0;

    void OnValuesBlockSelected(int firstColumn, int firstRow, int lastColumn, int lastRow);
    void OnRejectedBlockSelected(int firstColumn, int firstRow, int lastColumn, int lastRow);
    void OnRejectedRightClick(int clickType, int column, int row, int x, int y);
    void OnRejectedKeyDown(int& key, Qt::KeyboardModifiers modifiers);

    virtual void OnValuesRightClick(int clickType, int column, int row, int x, int y) = 0;
    virtual void OnValuesKeyDown(int& key, Qt::KeyboardModifiers modifiers) = 0;
    virtual void OnValuesChange(int column, int row) = 0;
    virtual void OnRejectedChange(int column, int row) = 0;

protected:
    // What tells the two pages apart at construction.
    struct CPageSetup
    {
        unsigned templateId;
        const char* title;        // the page caption (the tab text)
        const char* editCaption;  // the edit-mode panel's edit button
        int valueRowDigits;       // digits the values grid's row labels show
        unsigned changedHint;     // sent after a change of the record
        unsigned savedHint;       // sent after a save with changes; 0: none
    };

    explicit CDlgStationRecordPageBase(const CPageSetup& setup);

    // The panels, the grid widths in the page's font, then the base start;
    // read-only, not editing.
    void OnInitDialog() override;
    // The three statics groups of the left column; the rejected periods with
    // the key on the right, the edit-mode panel below the left column.
    void PlacePanels(QWidget* first, QWidget* second, QWidget* third);

    // The shown station's record (the station must be set).
    virtual CBaseRecord& GetRecord() const = 0;
    virtual bool SnapshotWasModified() const = 0;
    // Shows the shown station again.
    virtual void Refill() = 0;
    virtual void SetGridsReadOnly(bool readOnly);
    // The grids of the page (the values and rejected periods; the peaks
    // page adds its gaps).
    virtual std::vector<CSpreadGrid*> GetGrids() const { return {m_values, m_rejected}; }

    // Whether commands, menus, keys and cell edits act.
    bool IsActive() const { return m_editing && !m_readOnlyPage && m_station != nullptr; }
    // The empty rows after the last entry of a grid: the spare row that a
    // new entry is typed into, only while the grids can be edited (a
    // read-only grid ends at its last entry), and at least minimumRows rows
    // in all then.
    int GridRowCount(int entries, int minimumRows = 0) const
    {
        return IsActive() ? std::max(entries + 1, minimumRows) : entries;
    }
    // The values grid's spare row after count values, when it has one:
    // columns 1 to lastColumn unlocked, not bold, black on white.
    void FormatSpareValueRow(int count, int lastColumn);
    void SendHint(unsigned hint);
    // Before another station is shown: in the station window, the window's
    // running edits are settled by its question first (false: the user
    // kept the window on its station, the page shows it still); an edit in
    // progress that is left is then put back.
    bool SettleEditForOtherStation(CStation* station, unsigned hint);
    // The index range of a grid's rows: its stored block while the grid
    // reports a selected block, else the right-clicked row alone.
    bool SelectedPeriodRange(const CSpreadGrid& grid, const CGridRange& block, int count, int& first,
                             int& last) const;

    // A control's caption as printed before a value: without its closing
    // colon.
    QString GetPrintCaption(int itemId) const;
    // The heading of a printed grid: a rule, an empty line, the caption
    // underlined and an empty line.
    void PrintGridHeading(const QString& caption, CPrintLine& line);

    // A context-menu entry running a handler of the page.
    template <class Page>
    QAction* AddMenuCommand(QMenu& menu, const char* text, void (Page::*handler)())
    {
        Page* page = static_cast<Page*>(this);
        return AddMenuAction(menu, text, [page, handler] { (page->*handler)(); });
    }
    QAction* AddMenuAction(QMenu& menu, const char* text, std::function<void()> run);
    // Runs a command, key or cell edit of the page (the grids' signals and
    // the menu entries come through here). Whatever it throws (memory
    // running out) ends it with one warning box, never the program; the
    // views are then told of the record as the edit left it.
    void RunEdit(const std::function<void()>& edit);

    CSpreadGrid* m_values;    // 1029
    CSpreadGrid* m_rejected;  // 1059
    QLabel* m_keyAnchor;      // 1433
    QLabel* m_editAnchor;     // 1455
    QWidget* m_rejectedBox;   // 1114
    QGridLayout* m_panelLayout = nullptr;
    QHBoxLayout* m_contentLayout = nullptr;

    CStation* m_station = nullptr;
    int m_valueRow = -1;
    // The last right-clicked row - 1 of a periods grid.
    int m_periodRow = -1;
    CGridRange m_valuesBlock;
    CGridRange m_rejectedBlock;
    bool m_editing = false;
    CDlgStationDetailsKey* m_key = nullptr;
    CDlgEditModeControl* m_editPanel = nullptr;
    // Printed column widths of the values and rejected-periods grids.
    std::vector<int> m_printValueWidths;
    std::vector<int> m_printRejectedWidths;

private:
    void PlaceValuesGrid();
    // Grids read-only, not editing, the edit-mode panel as the page allows.
    void LeaveEditMode();
    void ShowEditPanelState();

    const char* m_editCaption;
    int m_valueRowDigits;
    unsigned m_changedHint;
    unsigned m_savedHint;
    // A running edit is being cancelled because another station is shown.
    bool m_switchingStation = false;
    bool m_readOnlyPage = false;
    // The record was changed since editing began or was last saved.
    bool m_changedInEdit = false;
};
