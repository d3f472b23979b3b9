#pragma once

// Print helpers of the form views, which print straight on the print
// surface page after page by a running position rather than through the
// section pagination: the page break, a rule and a label-and-value line with
// page break, and a grid printed as text columns, straight or transposed,
// split over pages. Grids are read through their sheet models (display
// texts; row 0 the column headers, column 0 the row labels); reading moves
// no active cell.

#include "controls/FormPrintState.h"
#include "controls/PrintSurface.h"

#include <functional>

class CGridSheetModel;
class QString;
class QWidget;
struct CPrintInfo;

// When the line's bottom lies below the drawing rectangle's bottom: starts a
// new page and puts the line at the rectangle's top with the given height.
void PrintPageBreak(CPrintSurface& surface, CPrintLine& line, const CPrintInfo& info, int lineHeight);

// A rule along the line's bottom (after a page break when needed), one empty
// line after it, then the page-break check again.
void PrintRuleWithPageBreak(CPrintSurface& surface, const CPrintInfo& info, CPrintLine& line);

// "<item text>:   <value>" left-aligned, the line moved down by its height
// and the spacing, then the page-break check.
void PrintLabelValueWithPageBreak(const QWidget* dialog, int itemId, const QString& value, CPrintSurface& surface,
                                  CPrintLine& line, int spacing, const CPrintInfo& info);

// "<item text>:   <value>" centred in the line, underlined across the drawn
// text's width at the line's bottom when asked (a text wider than the line
// gets a rule starting left of it); the line then moves down by its height
// and the spacing, then the page-break check.
void PrintLabelValueCentred(const QWidget* dialog, int itemId, const QString& value, CPrintSurface& surface,
                            CPrintLine& line, int spacing, const CPrintInfo& info, bool underline);

// Prints the rows of the grid (0 to lastRow) that belong on the current
// page, advancing the running and page positions by the rows printed. True
// when the grid continues on the next page; the next page's start is then
// stored in the state at the current page. A grid wholly on earlier pages
// advances the running position by lastRow + 1 steps.
bool PrintGridRows(CFormPrintState& state, const CGridSheetModel& grid, int lastRow, int lastColumn,
                   const CPrintInfo& info, CPrintSurface& surface, int& runningPosition, int& pagePosition,
                   CPrintLine& line);

// The same for a grid printed transposed: grid columns 0 to lastColumn, one
// a line (column 0, the row labels, first), with rows 0 to lastRow side by
// side. A grid wholly on earlier pages advances the running position by
// lastColumn + 1 steps.
bool PrintGridRowsTransposed(CFormPrintState& state, const CGridSheetModel& grid, int lastRow, int lastColumn,
                             const CPrintInfo& info, CPrintSurface& surface, int& runningPosition,
                             int& pagePosition, CPrintLine& line);

// Rows firstRow to lastRow, columns 0 to lastColumn, one row a line; each
// column as wide as its widest text + two blanks over rows 0 to lastRow;
// column 0 left-aligned, the others centred.
void PrintGridPage(const CGridSheetModel& grid, int firstRow, int lastRow, int lastColumn, CPrintLine& line,
                   CPrintSurface& surface);

// The same with rows and columns exchanged: grid columns firstColumn to
// lastColumn, one a line, with rows 0 to lastRow side by side.
void PrintGridPageTransposed(const CGridSheetModel& grid, int firstColumn, int lastColumn, int lastRow,
                             CPrintLine& line, CPrintSurface& surface);

// Lays out one page of a form view's print-out (its page within the view's
// print-out, 1-based) on the surface; false when the view has no such page.
using FormPageLayout =
    std::function<bool(CFormPrintState& state, CPrintSurface& surface, const CPrintLine& rect, const CPrintInfo& info,
                       int viewPage)>;

// The number of pages the layout gives on a page of that height with that
// line height and spacing: the layout itself run on a recording surface, so
// the count always equals the pages printed. A page too short to take the
// next block or line ends the count there.
int CountFormPrintPages(int pageHeight, int lineHeight, int spacing, const FormPageLayout& layOut);

// Prints the job's current page (info.currentPage) of a view whose print-out
// starts at job page first; earlier pages of the view not printed in this
// job are laid out silently first to find where this one starts.
bool PrintFormPage(CFormPrintState& state, CPrintSurface& surface, const CPrintLine& rect, CPrintInfo& info, int first,
                   const FormPageLayout& layOut);
