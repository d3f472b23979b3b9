// Printing of the station fittings view: a column of blocks (the page
// header, the standardisation, the "Fitted parameters" grid, the "Return
// periods" grid printed one line per fitting, the footnote) measured in one
// running position over the whole print-out. Each page prints the blocks
// that end after its start; the grids split over pages, and the return
// periods' caption and the footnote move whole to the next page. The page
// count lays the same pages out on a surface that draws nothing.

#include "siteui/FVStatFittings.h"

#include "controls/FormViewPrinting.h"
#include "controls/PrintHelper.h"
#include "controls/SpreadGrid.h"
#include "controls/StationPageHeader.h"
#include "controls/TNPrintingDialog.h"
#include "controls/WindowHelpers.h"

#include <QLineEdit>

#include <algorithm>

namespace
{

// The controls whose texts are printed.
constexpr int kFittingsFittedCaptionId = 1150;
constexpr int kFittingsPeriodsCaptionId = 1203;
constexpr int kFittingsFootnoteId = 1204;

// The caption at the left of the line, underlined over its width.
void PrintFittingsCaption(CPrintSurface& surface, const CPrintLine& line, const QString& caption)
{
    surface.DrawText(caption, line, CPrintSurface::Align::Left);
    surface.DrawLine(line.left, line.bottom, line.left + surface.GetTextWidth(caption), line.bottom);
}

}  // namespace

bool CFVStatFittings::OnPreparePrinting(CPrintInfo& info)
{
    info.maxPage = GetPrintPageCount(-1, -1, -1);
    return CFVSpreadSheet::OnPreparePrinting(info);
}

void CFVStatFittings::OnBeginPrinting(CPrintSurface& surface, CPrintInfo& info)
{
    CFVSpreadSheet::OnBeginPrinting(surface, info);
    GetPrintState() = CFormPrintState();
    // The chosen printer may have another page size than the default one.
    const CPrintHelper::CPageMetrics page = CPrintHelper::GetPageMetrics(surface);
    info.maxPage = GetPrintPageCount(page.lineHeight, page.pageHeight, page.spacing);
}

void CFVStatFittings::OnPrint(CPrintSurface& surface, CPrintInfo& info)
{
    if (!surface.IsPrinting())
        return;
    const CPrintLine rect = CPrintHelper::InsideMargin(info.drawRect);
    info.continuePrinting = PrintPage(surface, rect, info, 1);
}

int CFVStatFittings::GetPrintPageCount(int lineHeight, int pageHeight, int lineGap) const
{
    if (lineHeight == -1 && pageHeight == -1)
    {
        CTNPrintingDialog::GetDefaultPrinterMetrics(lineHeight, pageHeight);
        lineGap = 0;
    }
    lineGap = std::max(0, lineGap);
    if (pageHeight <= 0 || lineHeight - lineGap <= 0)
        return 1;
    return CountFormPrintPages(pageHeight, lineHeight, lineGap,
                               [this](CFormPrintState& state, CPrintSurface& surface, const CPrintLine& rect,
                                      const CPrintInfo& info, int viewPage)
                               { return LayOutPrintPage(state, surface, rect, info, viewPage); });
}

bool CFVStatFittings::PrintPage(CPrintSurface& surface, const CPrintLine& rect, CPrintInfo& info, int firstJobPage)
{
    return PrintFormPage(GetPrintState(), surface, rect, info, firstJobPage,
                         [this](CFormPrintState& state, CPrintSurface& layout, const CPrintLine& area,
                                const CPrintInfo& page, int viewPage)
                         { return LayOutPrintPage(state, layout, area, page, viewPage); });
}

bool CFVStatFittings::LayOutPrintPage(CFormPrintState& state, CPrintSurface& surface, const CPrintLine& rect,
                                      const CPrintInfo& info, int viewPage) const
{
    const int spacing = surface.GetCharacterExtra();
    const int lineHeight = surface.GetFontHeight() + spacing;
    if (viewPage == 1)
        state.nextPageStarts.clear();
    const auto previous = static_cast<std::size_t>(info.currentPage - 1);
    state.pageStart = viewPage > 1 && previous < state.nextPageStarts.size() ? state.nextPageStarts[previous] : 0;
    state.pageBottom = rect.Height();
    // The page-break checks of the rules look at the page's rectangle.
    CPrintInfo page = info;
    page.drawRect = rect;

    CPrintLine line{rect.left, rect.top, rect.right, rect.top + lineHeight};
    int running = 0;  // position in the whole print-out
    int used = 0;     // position on this page
    bool more = false;
    const auto toPagePosition = [&] {
        line.top = rect.top + used;
        line.bottom = line.top + lineHeight;
    };
    // A block of a fixed height, printed when it ends after the page start;
    // a movable one that does not fit below what the page has used starts
    // the next page instead.
    const auto block = [&](int height, bool movable, const auto& print) {
        if (more)
            return;
        const int start = running;
        running += height;
        if (running <= state.pageStart)
            return;
        if (movable && used + height > state.pageBottom)
        {
            more = true;
            state.SetNextPageStart(info.currentPage, start);
            return;
        }
        toPagePosition();
        print();
        used += height;
    };

    block(CalcPrintHeaderHeight(lineHeight, spacing), false,
          [&] { PrintStationPageHeader(*this, surface, page, line); });
    block(3 * lineHeight + 2 * spacing, false, [&] {
        surface.DrawText(m_standardisation->text(), line, CPrintSurface::Align::Centre);
        line.top += spacing;
        line.bottom = line.top + lineHeight;
        PrintRuleWithPageBreak(surface, page, line);
    });
    block(2 * lineHeight + spacing, false, [&] {
        PrintFittingsCaption(surface, line, GetDlgItemTextString(this, kFittingsFittedCaptionId));
    });
    if (!more)
    {
        const CGridSheetModel& parameters = m_parameters->GetSheet();
        toPagePosition();
        more = PrintGridRows(state, parameters, parameters.GetRowCount(), parameters.GetColumnCount(), page, surface,
                             running, used, line);
    }
    block(4 * lineHeight + 2 * spacing, true, [&] {
        PrintRuleWithPageBreak(surface, page, line);
        PrintFittingsCaption(surface, line, GetDlgItemTextString(this, kFittingsPeriodsCaptionId));
    });
    if (!more)
    {
        // One line per fitting column, after the line of return periods.
        const CGridSheetModel& periods = m_returnPeriods->GetSheet();
        toPagePosition();
        more = PrintGridRowsTransposed(state, periods, periods.GetRowCount(), periods.GetColumnCount(), page,
                                       surface, running, used, line);
    }
    block(4 * lineHeight + 2 * spacing, true, [&] {
        line.top += lineHeight + spacing;
        line.bottom = line.top + lineHeight;
        surface.DrawText(GetDlgItemTextString(this, kFittingsFootnoteId), line, CPrintSurface::Align::Left);
        PrintRuleWithPageBreak(surface, page, line);
    });
    return more;
}
