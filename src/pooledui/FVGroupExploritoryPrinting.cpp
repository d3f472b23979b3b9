// Printing of the regional-test views. The goodness-of-fit view prints one
// page of centred lines under the page header: the number of simulations,
// the Z value and mark of every row as the view shows them, and the note
// that explains the mark. The heterogeneity view prints its Copy text as a
// page of the print-all job.

#include "pooledui/FVGroupExploritory.h"

#include "controls/EditInt.h"
#include "controls/FormViewPrinting.h"
#include "controls/PrintHelper.h"
#include "controls/StationPageHeader.h"
#include "controls/TarnelView.h"
#include "controls/WindowHelpers.h"
#include "project/PooledRegionalTestTexts.h"

#include <QLabel>
#include <QStringList>

#include <vector>

namespace
{

// The controls whose texts are printed.
constexpr int kGoodnessSimulationsLabelId = 1164;
constexpr int kGoodnessFittingHeadId = 1163;
constexpr int kGoodnessValueHeadId = 1165;
// The row labels, in the order of the view's rows.
constexpr int kGoodnessRowLabelIds[kGoodnessRowCount] = {1166, 1167, 1168, 1169, 1170, 1171};
// The form's note under the rows, one printed line each.
constexpr const char* kGoodnessPrintedNote[] = {
    "Lowest absolute Z-value indicates best fit",
    "* Distribution gives an acceptable fit (absolute Z value < 1.645)",
};

// The line moved down by one line (its height and the spacing), then the
// page-break check.
void SkipRegionalLine(CPrintSurface& surface, CPrintLine& line, const CPrintInfo& info, int spacing)
{
    const int height = line.Height();
    line.top = line.bottom + spacing;
    line.bottom = line.top + height;
    PrintPageBreak(surface, line, info, height);
}

}  // namespace

bool CFVGroupGoodness::OnPreparePrinting(CPrintInfo& info)
{
    info.maxPage = 1;
    return CFVGroupExploritory::OnPreparePrinting(info);
}

void CFVGroupGoodness::OnPrint(CPrintSurface& surface, CPrintInfo& info)
{
    if (!surface.IsPrinting())
        return;
    const CPrintLine rect = CPrintHelper::InsideMargin(info.drawRect);
    PrintPage(surface, rect, info);
}

void CFVGroupGoodness::PrintPage(CPrintSurface& surface, const CPrintLine& rect, CPrintInfo& info)
{
    const int spacing = surface.GetCharacterExtra();
    const int lineHeight = surface.GetFontHeight() + spacing;
    // The page-break checks look at the page's rectangle.
    CPrintInfo page = info;
    page.drawRect = rect;
    CPrintLine line{rect.left, rect.top, rect.right, rect.top + lineHeight};

    PrintStationPageHeader(*this, surface, page, line);
    PrintLabelValueCentred(this, kGoodnessSimulationsLabelId, GetSimulationsEdit().text(), surface, line, spacing,
                           page, false);
    PrintRuleWithPageBreak(surface, page, line);
    PrintLabelValueCentred(this, kGoodnessFittingHeadId, GetDlgItemTextString(this, kGoodnessValueHeadId), surface,
                           line, spacing, page, true);
    SkipRegionalLine(surface, line, page, spacing);
    for (int row = 0; row < kGoodnessRowCount; ++row)
        PrintLabelValueCentred(this, kGoodnessRowLabelIds[row],
                               m_values[row]->text() + QStringLiteral("  ") + m_marks[row]->text(), surface, line,
                               spacing, page, false);
    PrintRuleWithPageBreak(surface, page, line);
    for (const char* note : kGoodnessPrintedNote)
    {
        surface.DrawText(QString::fromLatin1(note), line, CPrintSurface::Align::Centre);
        SkipRegionalLine(surface, line, page, spacing);
    }
}

void CFVGroupHeterogeneity::PrintPage(CPrintSurface& surface, const CPrintLine& rect, CPrintInfo& info)
{
    const int spacing = surface.GetCharacterExtra();
    const int lineHeight = surface.GetFontHeight() + spacing;
    CPrintInfo page = info;
    page.drawRect = rect;
    CPrintLine line{rect.left, rect.top, rect.right, rect.top + lineHeight};

    PrintStationPageHeader(*this, surface, page, line);
    QStringList lines = QString::fromStdString(MakeHeterogeneityClipboardText(GetResult())).split(QLatin1Char('\n'));
    // The text ends in a line break (two without a result): no empty lines
    // after its last.
    while (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    for (QString& text : lines)
    {
        text.replace(QLatin1Char('\t'), QStringLiteral("   "));
        // The advice is a long sentence: wrapped when it is wider than the
        // page; the other lines keep their blanks.
        std::vector<QString> wrapped{text};
        if (surface.GetTextWidth(text) > line.Width())
            wrapped = surface.WrapLines(text, line.Width());
        for (const QString& part : wrapped)
        {
            surface.DrawText(part, line, CPrintSurface::Align::Left);
            SkipRegionalLine(surface, line, page, spacing);
        }
    }
}
