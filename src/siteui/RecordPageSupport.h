#pragma once

// What the annual maxima and peaks-over-threshold record pages share: the
// building of their statics and grids, the reading of a grid's stored block
// as record indices, and the removals and questions around rejected periods
// that both pages run on a record.

#include "text/XmlMemory.h"

#include <pugixml.hpp>

#include <initializer_list>
#include <memory>
#include <new>
#include <utility>
#include <vector>

class CBaseRecord;
class CDate;
class CDlgEditModeControl;
class CDlgStationDetailsKey;
class CIEditable;
class CSpreadGrid;
struct CGridRange;
class QString;
class QGridLayout;
class QGroupBox;
class QLabel;
class QWidget;

namespace record_page
{

// A selectable value static with the control id as object name.
QLabel* MakeValueStatic(const char* id, QWidget* parent);
// A group box of label/value rows (id may be null).
QGroupBox* MakeStaticsGroup(const char* title, const char* id,
                            std::initializer_list<std::pair<const char*, QLabel*>> rows, QWidget* parent);
// Row labels wide enough for digits.
void SetRowLabelDigits(CSpreadGrid& grid, int digits);
// The width that shows the row labels and every column beside a vertical
// scroll bar.
int FullGridWidth(const CSpreadGrid& grid);
// Puts panel where the anchor is in the layout and hides the anchor.
void ReplaceAnchor(QGridLayout& layout, QLabel& anchor, QWidget& panel);

// The key panel and the edit-mode panel ("352") put at their anchors.
CDlgStationDetailsKey* PlaceStationKey(QGridLayout& layout, QLabel& anchor, QWidget* parent);
CDlgEditModeControl* PlaceEditModePanel(const QString& editCaption, CIEditable* editable, QGridLayout& layout,
                                        QLabel& anchor, QWidget* parent);

bool IsDeleteKey(int key);
// A block of whole rows, or one reaching the last column.
bool IsRowBlock(const CGridRange& block, int lastColumn);
// Index range of the rows of a stored block (row 0 is the header): a last
// row of 0 means the last of count entries, a negative one index 0 (or
// nothing when negativeSelectsNothing). False when it names none.
bool BlockIndexRange(const CGridRange& block, int count, bool negativeSelectsNothing, int& first, int& last);

// Whether a values-grid context menu follows the clicked row: no selected
// block, or a block of one row (a last row beyond the values counts as the
// last value, a first row of -1 as all of them).
bool IsSingleRowMenu(const CSpreadGrid& grid, const CGridRange& block, int count);
// The dates of the selected values: the stored block while the grid reports
// a selected block, else the value at row index; ascending.
std::vector<CDate> SelectedValueDates(const CBaseRecord& record, const CSpreadGrid& grid, const CGridRange& block,
                                      int row, bool negativeSelectsNothing);

// The index of the value with this date, -1 when there is none.
int FindValueIndex(const CBaseRecord& record, const CDate& date);
// Removes the values with these dates from the last to the first, asking
// about those inside a rejected period. A value is found again by its date
// before each removal, so an answer that removes a period with its values
// never shifts the removal onto another value; after the first failure
// nothing more is removed. False when a removal failed.
bool DeleteValuesByDate(CBaseRecord& record, const std::vector<CDate>& dates, QWidget* parent);
// Asks about removing the rejected periods at the indices from last to first
// (indices without a period skipped when skipEmpty); false when a removal
// failed.
bool RemoveRejectedRows(CBaseRecord& record, int first, int last, bool skipEmpty, QWidget* parent);
// The adding question for the period at index (initialChoice < 0: the form
// of a typed date); false when cancelled.
bool AskAddingIntoPeriod(CBaseRecord& record, int period, int initialChoice, QWidget* parent);

// The string-table text in a warning box / a plain box.
void ShowWarning(QWidget* parent, int stringId);
// The text in a warning box.
void ShowWarningText(QWidget* parent, const char* text);
void ShowPlain(QWidget* parent, int stringId);

// A record's state kept to undo the edits made since: the record's XML
// under an element naming the station number. Writing the record clears
// its marks; its modified state is put back, so that unsaved edits are
// still reported.
//
// Only a whole tree is kept: when pugixml is refused an allocation while
// the tree is built (a node or attribute silently left out), or memory runs
// out, no snapshot is kept, as a cache left to be filled later; the page
// takes it again before an edit starts and does not start the edit without
// one. A record is never loaded from a tree that lost a part.
template <class Record>
class CRecordSnapshot
{
public:
    explicit CRecordSnapshot(const char* element) : m_element(element) {}

    // True when the whole record is kept; false when memory ran out, and no
    // snapshot is then kept at all (not even an earlier one).
    bool Take(Record& record, int stationNumber) noexcept
    {
        m_document.reset();
        m_modified = false;
        const bool modified = record.IsModified();
        try
        {
            const CXmlMemory::CCheck whole;
            auto document = std::make_unique<pugi::xml_document>();
            pugi::xml_node root = document->append_child(m_element);
            root.append_attribute("number") = stationNumber;
            record.BuildXml(root);
            if (modified)
                record.SetModified(1);
            if (!whole.IsWhole() || !root.first_child())
                return false;
            m_document = std::move(document);
            m_modified = modified;
            return true;
        }
        catch (const std::bad_alloc&)
        {
            if (modified)
                record.SetModified(1);
            return false;
        }
    }
    // Whether a whole snapshot of that station is kept.
    bool IsTakenFor(int stationNumber) const
    {
        if (!m_document)
            return false;
        const pugi::xml_node root = m_document->child(m_element);
        return root && root.attribute("number").as_int() == stationNumber;
    }
    // Puts the record back to the snapshot, whole: the tree is read into a
    // record of its own, which takes the record's place only when it was
    // read whole. False when no snapshot of that station is kept, or the
    // kept tree does not read as a record: the record is left as it is.
    // Throws std::bad_alloc when memory runs out, the record left as it is
    // too.
    bool Restore(Record& record, int stationNumber) const
    {
        if (!IsTakenFor(stationNumber))
            return false;
        return record.ReplaceFromXml(m_document->child(m_element).first_child()) == 0;
    }
    // Whether the record was modified when the snapshot was taken.
    bool WasModified() const { return m_modified; }

private:
    const char* m_element;
    std::unique_ptr<pugi::xml_document> m_document;
    bool m_modified = false;
};

}  // namespace record_page
