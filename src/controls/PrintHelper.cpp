/*
 * Implements the line primitives over a CPrintSurface kept by SetupPage. Each Print call sets the
 * line's bottom from its top and the line height, draws only while a surface is held, then moves
 * the rectangle down with NextLine, so after Clear the lines still advance by the kept metrics.
 * The multi-line and label helpers reduce to PrintText or PrintCentred, and
 * FormatPrintedPageHeader fills the string table's header template.
 */
#include "controls/PrintHelper.h"

#include "controls/WindowHelpers.h"
#include "project/DocTarnelQOV.h"
#include "series/Date.h"
#include "text/ExtString.h"
#include "stations/StringTable.h"
#include "stations/Station.h"

#include <fmt/printf.h>

#include <QString>

namespace
{

QString FromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

CPrintHelper::CPageMetrics CPrintHelper::GetPageMetrics(const CPrintSurface& surface)
{
    const int spacing = surface.GetCharacterExtra();
    // Same arithmetic as SetupPage without keeping the surface: font height 100, spacing 10 and
    // device height 3300 give line height 110 and page height 2800.
    return {surface.GetFontHeight() + spacing, surface.GetDeviceHeight() - 2 * kPageMargin, spacing};
}

CPrintLine CPrintHelper::InsideMargin(const CPrintLine& drawRect)
{
    return {drawRect.left + kPageMargin, drawRect.top + kPageMargin, drawRect.right - kPageMargin,
            drawRect.bottom - kPageMargin};
}

int CPrintHelper::SetupPage(CPrintSurface& surface)
{
    m_surface = &surface;
    m_lineSpacing = surface.GetCharacterExtra();
    m_lineHeight = surface.GetFontHeight() + m_lineSpacing;
    m_pageRect = {kPageMargin, kPageMargin, surface.GetDeviceWidth() - kPageMargin,
                  surface.GetDeviceHeight() - kPageMargin};
    // The primitives step by the line height + the spacing, so a page never
    // holds more lines than that step allows.
    const int step = m_lineHeight + m_lineSpacing;
    // Line height 110, spacing 10 and a page 2800 high give a step of 120 and 23 lines; a zero
    // step or a negative page height gives 0.
    m_linesPerPage = step > 0 ? std::max(0, m_pageRect.Height()) / step : 0;
    return m_linesPerPage;
}

void CPrintHelper::Clear()
{
    // Only the surface is dropped; line height, spacing and the page rectangle keep their last
    // values.
    m_surface = nullptr;
}

int CPrintHelper::GetTextWidth(const QString& text) const
{
    return m_surface ? m_surface->GetTextWidth(text) : 0;
}

void CPrintHelper::NextLine(CPrintLine& line) const
{
    // The spacing falls after each bottom, so every line takes height plus spacing of the page.
    line.top = line.bottom + m_lineSpacing;
    line.bottom = line.top + m_lineHeight;
}

void CPrintHelper::PrintRule(CPrintLine& line)
{
    if (m_surface)
        m_surface->DrawLine(line.left, line.bottom, line.right, line.bottom);
    NextLine(line);
}

void CPrintHelper::PrintCentred(const QString& text, CPrintLine& line)
{
    line.bottom = line.top + m_lineHeight;
    if (m_surface)
        m_surface->DrawText(text, line, CPrintSurface::Align::Centre);
    NextLine(line);
}

void CPrintHelper::PrintText(const QString& text, CPrintLine& line, bool underline)
{
    line.bottom = line.top + m_lineHeight;
    if (m_surface)
    {
        m_surface->DrawText(text, line, CPrintSurface::Align::Left);
        // The underline runs along the line's bottom edge for the measured width of the text,
        // starting at the left.
        if (underline)
            m_surface->DrawLine(line.left, line.bottom, line.left + m_surface->GetTextWidth(text), line.bottom);
    }
    NextLine(line);
}

void CPrintHelper::PrintCentredLines(const QString& text, CPrintLine& line)
{
    CExtStringArray pieces;
    SplitLines(text.toStdString(), pieces);
    for (const CExtString& piece : pieces)
        PrintCentred(FromUtf8(piece), line);
}

void CPrintHelper::PrintTextLines(const QString& text, CPrintLine& line, bool underline)
{
    CExtStringArray pieces;
    SplitLines(text.toStdString(), pieces);
    for (const CExtString& piece : pieces)
        PrintText(FromUtf8(piece), line, underline);
}

void CPrintHelper::PrintWrapped(const QString& text, CPrintLine& line)
{
    CPrintLine block = line;
    // The block is as tall as the text measures when wrapped in the line's width; without a
    // surface it has no height, and the line moves down only by the spacing.
    block.bottom = block.top + (m_surface ? m_surface->MeasureWrapped(text, line.Width()) : 0);
    if (m_surface)
        m_surface->DrawWrapped(text, block);
    line.top = block.bottom + m_lineSpacing;
    line.bottom = line.top + m_lineHeight;
}

void CPrintHelper::PrintLabelValue(const QString& label, const QString& value, CPrintLine& line)
{
    PrintText(label + QStringLiteral(":   ") + value, line, false);
}

void CPrintHelper::PrintLabelControl(const QString& label, const QWidget* control, CPrintLine& line)
{
    PrintLabelValue(label, GetWindowTextString(control), line);
}

void CPrintHelper::PrintItemLabelValue(const QWidget* dialog, int itemId, const QString& value, CPrintLine& line)
{
    PrintLabelValue(GetDlgItemTextString(dialog, itemId), value, line);
}

void CPrintHelper::PrintItemLabelControl(const QWidget* dialog, int itemId, const QWidget* control,
                                         CPrintLine& line)
{
    PrintLabelValue(GetDlgItemTextString(dialog, itemId), GetWindowTextString(control), line);
}

void CPrintHelper::PrintRow(const std::vector<QString>& cells, const std::vector<int>& widths, CPrintLine& line)
{
    line.bottom = line.top + m_lineHeight;
    int x = line.left;
    // Cells or widths beyond the shorter vector are ignored, and cells stop once x reaches the
    // line's right edge.
    const std::size_t count = std::min(cells.size(), widths.size());
    for (std::size_t i = 0; i < count && x < line.right && m_surface; ++i)
    {
        const int width = widths[i];
        if (x + width <= line.right)
            m_surface->DrawText(cells[i], {x, line.top, x + width, line.bottom}, CPrintSurface::Align::Centre);
        else
        {
            // Centred in the whole cell, then cut at the line's right edge.
            const int start = x + std::max(0, (width - m_surface->GetTextWidth(cells[i])) / 2);
            // With x 900, width 200, a text 80 wide and the right edge at 1000, start is 960, and
            // the text is drawn left-aligned from 960 and cut at 1000.
            if (start < line.right)
                m_surface->DrawText(cells[i], {start, line.top, line.right, line.bottom}, CPrintSurface::Align::Left);
        }
        x += width;
    }
    NextLine(line);
}

QString FormatPrintedPageHeader(const CDocTarnelQOV* document)
{
    std::string station;
    if (const CStation* current = document ? document->GetCurrentStation() : nullptr)
        station = fmt::format("Station : {} ({})", current->GetNumber(), std::string(current->GetName()));
    const CExtString today = CDate().Format(CDate::kStyleDayMonthYear);
    // The template takes the date and then the station line as its two printf arguments.
    return FromUtf8(fmt::sprintf(LoadStringTableText(StringId::kPrintedPageHeader), std::string(today), station));
}
