#include "controls/StationPageHeader.h"

#include "controls/FormViewPrinting.h"
#include "controls/FrameCaption.h"
#include "controls/FrmTarnelBase.h"
#include "controls/PrintHelper.h"
#include "controls/TarnelView.h"

#include <QString>
#include <QStringList>

namespace
{

// The header's text block is four lines: program, date, station, empty.
constexpr int kStationHeaderBlockLines = 4;

}  // namespace

int CalcPrintHeaderHeight(int lineHeight, int spacing)
{
    return 8 * lineHeight + 3 * spacing;
}

void PrintStationPageHeader(CPrintSurface& surface, const CPrintInfo& info, CPrintLine& line,
                            const CDocTarnelQOV* document, const QString& frameTitle)
{
    const int spacing = surface.GetCharacterExtra();
    const int height = surface.GetFontHeight() + spacing;

    // The block's lines centred one under the other in a rectangle four
    // lines high; a missing line stays empty so the block keeps its height.
    line.bottom = line.top + kStationHeaderBlockLines * height;
    const QStringList blockLines = FormatPrintedPageHeader(document).split(QLatin1Char('\n'));
    for (int i = 0; i < kStationHeaderBlockLines; ++i)
    {
        const int top = line.top + i * height;
        surface.DrawText(i < blockLines.size() ? blockLines[i] : QString(), {line.left, top, line.right, top + height},
                         CPrintSurface::Align::Centre);
    }

    line.top = line.bottom + spacing;
    line.bottom = line.top + height;
    surface.DrawText(frameTitle, line, CPrintSurface::Align::Centre);

    line.top = line.bottom + spacing;
    line.bottom = line.top + height;
    PrintRuleWithPageBreak(surface, info, line);
}

void PrintStationPageHeader(const CTarnelView& view, CPrintSurface& surface, const CPrintInfo& info,
                            CPrintLine& line)
{
    const CFrmTarnelBase* frame = view.GetParentFrame();
    PrintStationPageHeader(surface, info, line, view.GetDocument(), GetPrintedFrameTitle(frame));
}
