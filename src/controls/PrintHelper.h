#pragma once

// The printer's metrics and the line primitives of printed pages. A page is
// a column of text lines of one height inside the page rectangle; each
// primitive draws on the line rectangle it is given and moves it down:
// the next line's top is the bottom + the line spacing, its bottom the top
// + the line height. Everything prints in the surface's current font.

#include "controls/PrintSurface.h"

#include <vector>

class CDocTarnelQOV;
class QString;
class QWidget;

class CPrintHelper
{
public:
    // The margin around the page rectangle, in device units.
    static constexpr int kPageMargin = 250;

    // What a dry layout run needs of a surface: the line height (font
    // height + spacing), the page's height inside the margins and the
    // line spacing.
    struct CPageMetrics
    {
        int lineHeight = 0;
        int pageHeight = 0;
        int spacing = 0;
    };

    virtual ~CPrintHelper() = default;

    static CPageMetrics GetPageMetrics(const CPrintSurface& surface);
    // A job page's rectangle shrunk by the margin on each side.
    static CPrintLine InsideMargin(const CPrintLine& drawRect);

    // Keeps the surface and measures: line spacing = its character extra,
    // line height = font height + spacing, the page rectangle = the device
    // shrunk by the margin, lines per page = its height / (line height +
    // spacing). Returns lines per page.
    virtual int SetupPage(CPrintSurface& surface);
    // Forgets the surface.
    virtual void Clear();

    CPrintSurface* GetSurface() const { return m_surface; }
    int GetLineHeight() const { return m_lineHeight; }
    int GetLineSpacing() const { return m_lineSpacing; }
    int GetLinesPerPage() const { return m_linesPerPage; }
    CPrintLine GetPageRect() const { return m_pageRect; }
    int GetTextWidth(const QString& text) const;

    void NextLine(CPrintLine& line) const;
    // A rule along the line's bottom, then the next line.
    void PrintRule(CPrintLine& line);
    void PrintCentred(const QString& text, CPrintLine& line);
    // Left-aligned; underlined from the left edge across the text's width.
    void PrintText(const QString& text, CPrintLine& line, bool underline = false);
    // Each line of the text (a closing line break adds no empty line).
    void PrintCentredLines(const QString& text, CPrintLine& line);
    void PrintTextLines(const QString& text, CPrintLine& line, bool underline = false);
    // Word-wrapped in the line's width from its top; the line moves below
    // the wrapped block.
    void PrintWrapped(const QString& text, CPrintLine& line);
    // "label:   value", left-aligned.
    void PrintLabelValue(const QString& label, const QString& value, CPrintLine& line);
    void PrintLabelControl(const QString& label, const QWidget* control, CPrintLine& line);
    // The label is the text of the dialog's item (its child named by the id).
    void PrintItemLabelValue(const QWidget* dialog, int itemId, const QString& value, CPrintLine& line);
    void PrintItemLabelControl(const QWidget* dialog, int itemId, const QWidget* control, CPrintLine& line);
    // One grid row: each text centred in a cell of its column's width, the
    // cells placed from the line's left edge and cut at its right edge;
    // then the next line.
    void PrintRow(const std::vector<QString>& cells, const std::vector<int>& widths, CPrintLine& line);

private:
    CPrintSurface* m_surface = nullptr;  // not owned; null outside printing
    int m_lineHeight = 0;
    int m_lineSpacing = 0;
    int m_linesPerPage = 0;
    CPrintLine m_pageRect;
};

// The text 20001 filled for printing today: the date in style 4 and the
// line "Station : <number> (<name>)" of the project's current station (an
// empty line without a station or document).
QString FormatPrintedPageHeader(const CDocTarnelQOV* document);
