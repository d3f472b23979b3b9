#include "controls/FormViewPrinting.h"

#include "controls/RecordingPrintSurface.h"
#include "controls/TarnelView.h"
#include "controls/WindowHelpers.h"
#include "controls/gridmodel/GridSheetModel.h"

#include <QString>

#include <algorithm>
#include <vector>

namespace
{

QString CellText(const CGridSheetModel& grid, int column, int row)
{
    return QString::fromStdString(grid.GetDisplayText(column, row));
}

// The width of the widest text + two blanks among the cells.
template <typename Cells>
int WidestCell(CPrintSurface& surface, int count, Cells cellText)
{
    int widest = 0;
    for (int i = 0; i < count; ++i)
        widest = std::max(widest, surface.GetTextWidth(cellText(i) + QStringLiteral("  ")));
    return widest;
}

// Fields side by side from the line's left edge, the first left-aligned and
// the rest centred, each as wide as its width (none drawn for width 0), cut at the line's right edge
// (a field placed as in its whole width, drawn only up to the edge); then
// the next line.
template <typename Fields>
void PrintFieldLine(CPrintSurface& surface, const std::vector<int>& widths, Fields fieldText, CPrintLine& line,
                    int lineHeight)
{
    int x = line.left;
    for (std::size_t i = 0; i < widths.size() && x < line.right; ++i)
    {
        const int width = widths[i];
        if (width == 0)
            continue;
        const QString text = fieldText(static_cast<int>(i));
        if (x + width <= line.right)
        {
            const auto align = i == 0 ? CPrintSurface::Align::Left : CPrintSurface::Align::Centre;
            surface.DrawText(text, {x, line.top, x + width, line.bottom}, align);
        }
        else
        {
            const int start = i == 0 ? x : x + std::max(0, (width - surface.GetTextWidth(text)) / 2);
            if (start < line.right)
                surface.DrawText(text, {start, line.top, line.right, line.bottom}, CPrintSurface::Align::Left);
        }
        x += width;
    }
    line.top = line.bottom + surface.GetCharacterExtra();
    line.bottom = line.top + lineHeight;
}

// The page's share of a grid printed one line after the other: lines 0 to
// lastLine, skipping those of earlier pages, as many as fit below the page
// position; printLines(first, last) draws them. True when lines are left for
// the next page, whose start is then stored at the current page.
template <typename PrintLines>
bool PrintGridLines(CFormPrintState& state, int lastLine, const CPrintInfo& info, CPrintSurface& surface,
                    int& runningPosition, int& pagePosition, PrintLines printLines)
{
    const int spacing = surface.GetCharacterExtra();
    const int step = surface.GetFontHeight() + 2 * spacing;
    if (step <= 0)
        return false;
    const int skip = state.pageStart >= runningPosition ? (state.pageStart - runningPosition) / step : 0;
    if (lastLine < skip)
    {
        // Printing the grid advanced the position by every line, header included.
        runningPosition += (lastLine + 1) * step;
        return false;
    }
    // A page position already below the page bottom leaves no room, never a
    // negative one.
    const int fit = std::max(0, (state.pageBottom - pagePosition) / step);
    const bool overflow = fit < lastLine - skip + 1;
    const int last = std::min(skip + fit - 1, lastLine);
    printLines(skip, last);
    // The lines of earlier pages count in the running position too, so that
    // the next page begins after the lines printed here.
    runningPosition += (last + 1) * step;
    pagePosition += (last - skip + 1) * step;
    if (overflow)
        state.SetNextPageStart(info.currentPage, runningPosition);
    return overflow;
}

}  // namespace

void CFormPrintState::SetNextPageStart(int page, int position)
{
    if (page < 0)
        return;
    const auto index = static_cast<std::size_t>(page);
    if (nextPageStarts.size() <= index)
        nextPageStarts.resize(index + 1, 0);
    nextPageStarts[index] = position;
}

void PrintPageBreak(CPrintSurface& surface, CPrintLine& line, const CPrintInfo& info, int lineHeight)
{
    if (line.bottom <= info.drawRect.bottom)
        return;
    surface.NewPage();
    line.top = info.drawRect.top;
    line.bottom = line.top + lineHeight;
}

void PrintRuleWithPageBreak(CPrintSurface& surface, const CPrintInfo& info, CPrintLine& line)
{
    const int height = line.Height();
    const int spacing = surface.GetCharacterExtra();
    PrintPageBreak(surface, line, info, height);
    surface.DrawLine(line.left, line.bottom, line.right, line.bottom);
    line.top = line.bottom + height + spacing;
    line.bottom = line.top + height;
    PrintPageBreak(surface, line, info, height);
}

void PrintLabelValueWithPageBreak(const QWidget* dialog, int itemId, const QString& value, CPrintSurface& surface,
                                  CPrintLine& line, int spacing, const CPrintInfo& info)
{
    surface.DrawText(GetDlgItemTextString(dialog, itemId) + QStringLiteral(":   ") + value, line,
                     CPrintSurface::Align::Left);
    const int height = line.Height();
    line.top = line.bottom + spacing;
    line.bottom = line.top + height;
    PrintPageBreak(surface, line, info, height);
}

void PrintLabelValueCentred(const QWidget* dialog, int itemId, const QString& value, CPrintSurface& surface,
                            CPrintLine& line, int spacing, const CPrintInfo& info, bool underline)
{
    const QString text = GetDlgItemTextString(dialog, itemId) + QStringLiteral(":   ") + value;
    surface.DrawText(text, line, CPrintSurface::Align::Centre);
    if (underline)
    {
        const int width = surface.GetTextWidth(text);
        const int left = line.left + (line.Width() - width) / 2;
        surface.DrawLine(left, line.bottom, left + width, line.bottom);
    }
    const int height = line.Height();
    line.top = line.bottom + spacing;
    line.bottom = line.top + height;
    PrintPageBreak(surface, line, info, height);
}

bool PrintGridRows(CFormPrintState& state, const CGridSheetModel& grid, int lastRow, int lastColumn,
                   const CPrintInfo& info, CPrintSurface& surface, int& runningPosition, int& pagePosition,
                   CPrintLine& line)
{
    return PrintGridLines(state, lastRow, info, surface, runningPosition, pagePosition, [&](int first, int last) {
        PrintGridPage(grid, first, last, lastColumn, line, surface);
    });
}

bool PrintGridRowsTransposed(CFormPrintState& state, const CGridSheetModel& grid, int lastRow, int lastColumn,
                             const CPrintInfo& info, CPrintSurface& surface, int& runningPosition,
                             int& pagePosition, CPrintLine& line)
{
    return PrintGridLines(state, lastColumn, info, surface, runningPosition, pagePosition, [&](int first, int last) {
        PrintGridPageTransposed(grid, first, last, lastRow, line, surface);
    });
}

void PrintGridPage(const CGridSheetModel& grid, int firstRow, int lastRow, int lastColumn, CPrintLine& line,
                   CPrintSurface& surface)
{
    const int lineHeight = surface.GetFontHeight() + surface.GetCharacterExtra();
    std::vector<int> widths;
    // A column hidden on screen is not printed.
    for (int column = 0; column <= lastColumn; ++column)
        widths.push_back(grid.IsColumnHidden(column)
                             ? 0
                             : WidestCell(surface, lastRow + 1, [&](int row) { return CellText(grid, column, row); }));
    for (int row = firstRow; row <= lastRow; ++row)
        PrintFieldLine(surface, widths, [&](int column) { return CellText(grid, column, row); }, line, lineHeight);
}

void PrintGridPageTransposed(const CGridSheetModel& grid, int firstColumn, int lastColumn, int lastRow,
                             CPrintLine& line, CPrintSurface& surface)
{
    const int lineHeight = surface.GetFontHeight() + surface.GetCharacterExtra();
    std::vector<int> widths;
    for (int row = 0; row <= lastRow; ++row)
        widths.push_back(WidestCell(surface, lastColumn + 1, [&](int column) { return CellText(grid, column, row); }));
    for (int column = firstColumn; column <= lastColumn; ++column)
        PrintFieldLine(surface, widths, [&](int row) { return CellText(grid, column, row); }, line, lineHeight);
}

namespace
{
// The layout's own page width for a dry run, and a bound on the pages a
// dry run counts.
constexpr int kFormCountPageWidth = 5000;
constexpr int kFormMostPages = 10000;

CRecordingPrintSurface MakeFormLayoutSurface(int width, int height, int fontHeight, int spacing)
{
    return CRecordingPrintSurface(CRecordingPrintSurface::Metrics{width, height, fontHeight, spacing, 50});
}
}  // namespace

int CountFormPrintPages(int pageHeight, int lineHeight, int spacing, const FormPageLayout& layOut)
{
    CRecordingPrintSurface surface =
        MakeFormLayoutSurface(kFormCountPageWidth, pageHeight, lineHeight - spacing, spacing);
    const CPrintLine rect{0, 0, kFormCountPageWidth, pageHeight};
    CFormPrintState state;
    CPrintInfo info;
    info.drawRect = rect;
    for (info.currentPage = 1; info.currentPage < kFormMostPages; ++info.currentPage)
    {
        if (!layOut(state, surface, rect, info, info.currentPage))
            break;
        // A page too short to take the next block or line leaves the rest
        // unprintable: the pages so far are all there is.
        if (state.nextPageStarts[static_cast<std::size_t>(info.currentPage)] <= state.pageStart)
            break;
        surface.ClearRecords();
    }
    return info.currentPage;
}

bool PrintFormPage(CFormPrintState& state, CPrintSurface& surface, const CPrintLine& rect, CPrintInfo& info, int first,
                   const FormPageLayout& layOut)
{
    const int viewPage = info.currentPage - first + 1;
    if (viewPage < 1)
        return false;
    const auto previous = static_cast<std::size_t>(info.currentPage - 1);
    if (viewPage > 1 && state.nextPageStarts.size() <= previous)
    {
        // The earlier pages were not printed in this job: lay them out to
        // find where this one starts.
        CRecordingPrintSurface layout = MakeFormLayoutSurface(surface.GetDeviceWidth(), surface.GetDeviceHeight(),
                                                              surface.GetFontHeight(), surface.GetCharacterExtra());
        CPrintInfo earlier = info;
        for (int page = 1; page < viewPage; ++page)
        {
            earlier.currentPage = first + page - 1;
            if (!layOut(state, layout, rect, earlier, page))
                return false;
        }
    }
    return layOut(state, surface, rect, info, viewPage);
}
