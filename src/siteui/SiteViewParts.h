#pragma once

// Pieces shared by the single-site result views: their read-only fields,
// the widths of their grids' columns and the way a registered view leaves
// the document.

class CDocTarnelQOV;
class CIDocView;
class CSpreadGrid;
class QGridLayout;
class QLineEdit;

// A label and a read-only field named id in the row of the layout, from the
// column on.
QLineEdit* AddReadOnlyField(QGridLayout& layout, int row, const char* label, const char* id, int column = 0);

// Makes the column as wide as its widest text (header included), measured in
// the grid's font without the blanks that pad the texts, and never narrower
// than minimumCharacters.
void FitGridColumnToTexts(CSpreadGrid& grid, int column, double minimumCharacters);

// A closing view: it leaves the document's view list and its registered slot
// (when it still holds it), then the other views are sent the closing hint
// 0x100000 with the current station.
using ViewSlotGetter = CIDocView* (CDocTarnelQOV::*)() const;
using ViewSlotSetter = void (CDocTarnelQOV::*)(CIDocView*);
void LeaveDocumentSlot(CDocTarnelQOV& document, CIDocView* view, ViewSlotGetter get, ViewSlotSetter set);
