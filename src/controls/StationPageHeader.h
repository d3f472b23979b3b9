#pragma once

// The header block that the result form views print at the top of every
// page: the program line, the print date, the current station and an empty
// line, then the title of the view's frame and a rule with an empty line
// below it. Page-count estimates reserve CalcPrintHeaderHeight for it.

class CDocTarnelQOV;
class CTarnelView;
class CPrintSurface;
class QString;
struct CPrintInfo;
struct CPrintLine;

// The height the header takes: 8 line heights and 3 line spacings.
int CalcPrintHeaderHeight(int lineHeight, int spacing);

// Prints the header from the line's top, with the line height of the
// surface's font + its character extra, and leaves the line on the first
// free line below it (after the page-break check of the rule). The station
// line names the document's current station (empty without one).
void PrintStationPageHeader(CPrintSurface& surface, const CPrintInfo& info, CPrintLine& line,
                            const CDocTarnelQOV* document, const QString& frameTitle);

// The same for a view: its document and its parent frame's title (empty
// without a frame).
void PrintStationPageHeader(const CTarnelView& view, CPrintSurface& surface, const CPrintInfo& info,
                            CPrintLine& line);
