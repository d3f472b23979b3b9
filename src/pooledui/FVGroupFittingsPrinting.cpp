// Printing of the pooled fittings views: a column of blocks (the page
// header; in the growth-curve view the growth-curve L-moments and the
// "Fitted parameters" grid; then the "Return periods" grid) measured in one
// running position over the whole print-out. Each page prints the blocks
// that end after its start; the grids split over pages, and a section head
// that does not fit moves whole to the next page. The page count lays the
// same pages out on a surface that draws nothing, so that it always agrees
// with the pages printed.

#include "pooledui/FVGroupFittings.h"

#include "controls/FormViewPrinting.h"
#include "controls/PrintHelper.h"
#include "controls/SpreadGrid.h"
#include "controls/StationPageHeader.h"
#include "controls/TNPrintingDialog.h"
#include "controls/WindowHelpers.h"
#include "project/DocTarnelQOV.h"

#include <QGroupBox>
#include <QLabel>

#include <algorithm>

namespace
{

// The controls whose texts are printed.
constexpr int kPooledPrintLcvLabelId = 1144;
constexpr int kPooledPrintLskewLabelId = 1172;
constexpr int kPooledPrintParametersCaptionId = 1174;
constexpr int kPooledPrintPeriodsCaptionId = 1175;
// The parameter grid's printed columns: the label to the fourth parameter,
// without the bound.
constexpr int kPooledPrintLastParameterColumn = 4;

}  // namespace

// --- CFittingsPrintCursor

void CFittingsPrintCursor::ToPagePosition()
{
    line.top = page.drawRect.top + used;
    line.bottom = line.top + lineHeight;
}

void CFittingsPrintCursor::Block(int height, bool movable, const std::function<void()>& print)
{
    if (more)
        return;
    const int start = running;
    running += height;
    if (running <= state.pageStart)
        return;
    if (movable && used + height > state.pageBottom)
    {
        more = true;
        state.SetNextPageStart(page.currentPage, start);
        return;
    }
    ToPagePosition();
    print();
    used += height;
}

// --- CFVGroupFittingsBase

bool CFVGroupFittingsBase::OnPreparePrinting(CPrintInfo& info)
{
    info.maxPage = CalcPageCount(-1, -1, -1);
    return CFVSpreadSheet::OnPreparePrinting(info);
}

void CFVGroupFittingsBase::OnBeginPrinting(CPrintSurface& surface, CPrintInfo& info)
{
    CFVSpreadSheet::OnBeginPrinting(surface, info);
    GetPrintState() = CFormPrintState();
    // The printer chosen in the dialog may have another page than the
    // default one.
    const CPrintHelper::CPageMetrics page = CPrintHelper::GetPageMetrics(surface);
    info.maxPage = CalcPageCount(page.lineHeight, page.pageHeight, page.spacing);
}

void CFVGroupFittingsBase::OnPrint(CPrintSurface& surface, CPrintInfo& info)
{
    if (!surface.IsPrinting() || !GetDocument() || GetDocument() != GetProjectDocument())
        return;
    const CPrintLine rect = CPrintHelper::InsideMargin(info.drawRect);
    PrintPage(surface, rect, info, 1);
}

int CFVGroupFittingsBase::CalcPageCount(int lineHeight, int pageHeight, int spacing) const
{
    if (lineHeight == -1 && pageHeight == -1 && spacing == -1)
    {
        CTNPrintingDialog::GetDefaultPrinterMetrics(lineHeight, pageHeight);
        spacing = 0;
    }
    spacing = std::max(0, spacing);
    if (pageHeight <= 0)
        return 0;
    if (lineHeight - spacing <= 0)
        return 1;
    return CountFormPrintPages(pageHeight, lineHeight, spacing,
                               [this](CFormPrintState& state, CPrintSurface& surface, const CPrintLine& rect,
                                      const CPrintInfo& info, int viewPage)
                               { return LayOutPrintPage(state, surface, rect, info, viewPage); });
}

bool CFVGroupFittingsBase::PrintPage(CPrintSurface& surface, const CPrintLine& rect, CPrintInfo& info, int first)
{
    return PrintFormPage(GetPrintState(), surface, rect, info, first,
                         [this](CFormPrintState& state, CPrintSurface& layout, const CPrintLine& area,
                                const CPrintInfo& page, int viewPage)
                         { return LayOutPrintPage(state, layout, area, page, viewPage); });
}

bool CFVGroupFittingsBase::LayOutPrintPage(CFormPrintState& state, CPrintSurface& surface, const CPrintLine& rect,
                                           const CPrintInfo& info, int viewPage) const
{
    if (viewPage == 1)
        state.nextPageStarts.clear();
    const auto previous = static_cast<std::size_t>(info.currentPage - 1);
    state.pageStart = viewPage > 1 && previous < state.nextPageStarts.size() ? state.nextPageStarts[previous] : 0;
    state.pageBottom = rect.Height();

    const int spacing = surface.GetCharacterExtra();
    const int lineHeight = surface.GetFontHeight() + spacing;
    CFittingsPrintCursor cursor{state, surface, info, {rect.left, rect.top, rect.right, rect.top + lineHeight},
                                lineHeight, spacing};
    // The page-break checks of the rules look at the page's rectangle.
    cursor.page.drawRect = rect;

    cursor.Block(CalcPrintHeaderHeight(lineHeight, spacing), false,
                 [&] { PrintStationPageHeader(*this, surface, cursor.page, cursor.line); });
    PrintLMomentSection(cursor);
    PrintParameterSection(cursor);
    // A rule, an empty line, the caption and an empty line.
    cursor.Block(4 * lineHeight + 2 * spacing, true, [&] {
        PrintRuleWithPageBreak(surface, cursor.page, cursor.line);
        PrintSectionCaption(surface, cursor.line, GetDlgItemTextString(this, kPooledPrintPeriodsCaptionId));
    });
    if (!cursor.more)
    {
        const CGridSheetModel& periods = m_returnPeriods->GetSheet();
        cursor.ToPagePosition();
        cursor.more = PrintGridRows(state, periods, periods.GetRowCount(), periods.GetColumnCount(), cursor.page,
                                    surface, cursor.running, cursor.used, cursor.line);
    }
    return cursor.more;
}

void CFVGroupFittingsBase::PrintLMomentSection(CFittingsPrintCursor&) const
{
}

void CFVGroupFittingsBase::PrintParameterSection(CFittingsPrintCursor&) const
{
}

void CFVGroupFittingsBase::PrintSectionCaption(CPrintSurface& surface, const CPrintLine& line, const QString& caption)
{
    surface.DrawText(caption, line, CPrintSurface::Align::Left);
    surface.DrawLine(line.left, line.bottom, line.left + surface.GetTextWidth(caption), line.bottom);
}

// --- CFVGroupFittings

void CFVGroupFittings::PrintLMomentSection(CFittingsPrintCursor& cursor) const
{
    // The caption, two lines, then the rule's line and the empty line below.
    const int height = 6 * cursor.lineHeight + 4 * cursor.spacing;
    cursor.Block(height, true, [&] {
        const auto* box = qobject_cast<const QGroupBox*>(m_lcv->parentWidget());
        PrintSectionCaption(cursor.surface, cursor.line, box ? box->title() : QString());
        cursor.line.top = cursor.line.bottom + cursor.spacing;
        cursor.line.bottom = cursor.line.top + cursor.lineHeight;
        PrintLabelValueWithPageBreak(this, kPooledPrintLcvLabelId, m_lcv->text(), cursor.surface, cursor.line,
                                     cursor.spacing, cursor.page);
        PrintLabelValueWithPageBreak(this, kPooledPrintLskewLabelId, m_lskew->text(), cursor.surface, cursor.line,
                                     cursor.spacing, cursor.page);
        PrintRuleWithPageBreak(cursor.surface, cursor.page, cursor.line);
    });
}

void CFVGroupFittings::PrintParameterSection(CFittingsPrintCursor& cursor) const
{
    // The caption and an empty line.
    cursor.Block(2 * cursor.lineHeight + cursor.spacing, true, [&] {
        PrintSectionCaption(cursor.surface, cursor.line, GetDlgItemTextString(this, kPooledPrintParametersCaptionId));
    });
    if (cursor.more)
        return;
    const CGridSheetModel& parameters = m_parameters->GetSheet();
    cursor.ToPagePosition();
    cursor.more = PrintGridRows(cursor.state, parameters, m_filledParameterRows, kPooledPrintLastParameterColumn,
                                cursor.page, cursor.surface, cursor.running, cursor.used, cursor.line);
}
