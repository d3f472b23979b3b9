// Printing of the single fitting view: one page with the page header, the
// fitting shown, the station details, the fitted parameters as the displays
// show them, the bound, the standardisation and the table of return periods.

#include "siteui/FVStatSingleFitting.h"

#include "controls/FormViewPrinting.h"
#include "controls/PrintHelper.h"
#include "controls/SpreadGrid.h"
#include "controls/StationPageHeader.h"
#include "controls/SymbolButton.h"
#include "controls/WindowHelpers.h"
#include "controls/gridmodel/GridSheetModel.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace
{

constexpr int kSingleDetailsCaptionId = 1157;
constexpr int kSingleParametersCaptionId = 1162;
constexpr int kSingleNumberLabelId = 1158;
constexpr int kSingleNameLabelId = 1159;
constexpr int kSingleLocationLabelId = 1160;
constexpr int kSingleYearsLabelId = 1161;
// The displays printed, in order: first, third, second; a fourth parameter
// is not printed.
constexpr int kSinglePrintedDisplays[] = {0, 2, 1};

// The caption at the left of the line, underlined over its width; then the
// next line.
void PrintSingleCaption(CPrintSurface& surface, CPrintLine& line, const QString& caption)
{
    surface.DrawText(caption, line, CPrintSurface::Align::Left);
    surface.DrawLine(line.left, line.bottom, line.left + surface.GetTextWidth(caption), line.bottom);
    const int height = line.Height();
    line.top = line.bottom + surface.GetCharacterExtra();
    line.bottom = line.top + height;
}

// The text on the line, then a rule right below it.
void PrintSingleTextAndRule(CPrintSurface& surface, const CPrintInfo& info, CPrintLine& line, const QString& text,
                            CPrintSurface::Align align)
{
    surface.DrawText(text, line, align);
    line.top += surface.GetCharacterExtra();
    line.bottom += surface.GetCharacterExtra();
    PrintRuleWithPageBreak(surface, info, line);
}

// What a parameter display shows: its symbol, " = " and its value.
QString SingleDisplayText(const CSymbolButton& display)
{
    const CSymbolButton::Symbol symbol = CSymbolButton::SymbolForKind(display.GetKind());
    if (symbol.text.isEmpty())
        return {};
    return symbol.text + (symbol.smallO ? QStringLiteral("o") : QString()) + QStringLiteral(" = ") +
           display.GetValueText();
}

}  // namespace

bool CFVStatSingleFitting::OnPreparePrinting(CPrintInfo& info)
{
    info.maxPage = 1;
    return CFVSpreadSheet::OnPreparePrinting(info);
}

void CFVStatSingleFitting::OnPrint(CPrintSurface& surface, CPrintInfo& info)
{
    if (!surface.IsPrinting())
        return;
    const CPrintLine rect = CPrintHelper::InsideMargin(info.drawRect);
    PrintPage(surface, rect, info);
}

void CFVStatSingleFitting::PrintPage(CPrintSurface& surface, const CPrintLine& rect, CPrintInfo& info)
{
    // The page-break checks of the rules look at the page's rectangle.
    CPrintInfo page = info;
    page.drawRect = rect;
    const int spacing = surface.GetCharacterExtra();
    const int lineHeight = surface.GetFontHeight() + spacing;
    CPrintLine line{rect.left, rect.top, rect.right, rect.top + lineHeight};
    const auto nextLine = [&] {
        line.top = line.bottom + spacing;
        line.bottom = line.top + lineHeight;
    };

    PrintStationPageHeader(*this, surface, page, line);

    QString fitting = m_distributions->currentText() + QStringLiteral(", ") + m_methods->currentText();
    if (m_skews->currentIndex() >= 0)
        fitting += QStringLiteral(", ") + m_skews->currentText();
    PrintSingleTextAndRule(surface, page, line, fitting, CPrintSurface::Align::Left);

    PrintSingleCaption(surface, line, GetDlgItemTextString(this, kSingleDetailsCaptionId));
    PrintLabelValueWithPageBreak(this, kSingleNumberLabelId, m_number->text(), surface, line, spacing, page);
    PrintLabelValueWithPageBreak(this, kSingleNameLabelId, m_name->text(), surface, line, spacing, page);
    PrintLabelValueWithPageBreak(this, kSingleLocationLabelId, m_location->text(), surface, line, spacing, page);
    PrintLabelValueWithPageBreak(this, kSingleYearsLabelId, m_years->text(), surface, line, spacing, page);
    PrintRuleWithPageBreak(surface, page, line);

    PrintSingleCaption(surface, line, GetDlgItemTextString(this, kSingleParametersCaptionId));
    for (const int index : kSinglePrintedDisplays)
    {
        // A display the distribution hides (Gumbel's third) is not printed.
        const CSymbolButton& display = GetDisplay(index);
        const QString text = SingleDisplayText(display);
        if (display.isHidden() || text.isEmpty())
            continue;
        surface.DrawText(text, line, CPrintSurface::Align::Left);
        nextLine();
    }
    surface.DrawText(m_bound->text(), line, CPrintSurface::Align::Left);
    nextLine();
    PrintRuleWithPageBreak(surface, page, line);

    PrintSingleTextAndRule(surface, page, line, m_standardisation->text(), CPrintSurface::Align::Centre);

    // The table's three columns without the row numbers it does not show.
    const CGridSheetModel& table = m_table->GetSheet();
    const int rows = table.GetRowCount();
    const int columns = table.GetColumnCount();
    CGridSheetModel printed(columns - 1, rows);
    for (int column = 1; column <= columns; ++column)
        for (int row = 0; row <= rows; ++row)
            printed.SetText(column - 1, row, table.GetDisplayText(column, row));
    PrintGridPage(printed, 0, rows, columns - 1, line, surface);
}
