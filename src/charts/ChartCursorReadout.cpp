/*
 * Draws the frequency-curve cursor read-out on an XYChart's dynamic layer and builds its CDML
 * text. On each mouse move the old drawing is cleared. The mouse is then snapped to the nearest
 * return period of the marker layer. A dotted vertical line, a dot on the marker and a text box
 * with every curve's value are drawn there, and the viewer is refreshed. The same index picks the
 * marker point, the label and each line's value, so all three must share the return-period order.
 */
#include "charts/ChartCursorReadout.h"

#include "charts/ChartViewer.h"
#include "charts/XYChart.h"

#include <fmt/format.h>

#include <cmath>

namespace
{
constexpr int kReadoutTextOffset = 5;
constexpr double kReadoutMarkerRadius = 4;
}  // namespace

QString FormatCursorReadout(const QString& label, const std::vector<ChartReadoutLine>& lines, int index)
{
    // The read-out is a blue block with a margin of 5 that holds the label and then one line per
    // curve.
    QString text = QStringLiteral("<*block,bgColor=3366ff,edgeColor=3366ff,margin=5*><*font*>") + label +
                   QStringLiteral("<*/font*>");
    for (const ChartReadoutLine& line : lines)
    {
        if (!line.values || index < 0 || index >= static_cast<int>(line.values->size()))
            continue;
        text += QStringLiteral("<*br*>") + line.name +
                QString::fromStdString(fmt::format(" {:.3f}", (*line.values)[static_cast<std::size_t>(index)]));
    }
    return text + QStringLiteral("<*/*>");
}

void DrawCursorReadout(XYChart& chart, CChartViewer& viewer, int mouseX, const QStringList& labels,
                       const std::vector<ChartReadoutLine>& lines)
{
    ChartDrawArea& drawing = chart.DynamicLayer();
    // Clearing first and refreshing even when nothing is drawn keeps the read-out of the previous
    // position from staying on screen.
    drawing.Clear();
    const ChartPlotArea* plot = chart.PlotArea();
    const ChartLayer* markers = chart.LayerAtZ(0);
    if (markers && markers->DataSetCount() > 0)
    {
        const double markerX = markers->NearestXValue(mouseX);
        // The snapped x value gives the index shared by the marker's data set, the labels and the
        // read-out lines.
        const int index = markers->XIndexOf(markerX);
        if (!Chart::IsNoValue(markerX) && index >= 0)
        {
            const double pixelX = chart.XPixel(markerX);
            // A black dotted line across the plot area's full height.
            drawing.Line(pixelX, plot->Top(), pixelX, plot->Bottom(), chart.DashColour(0x000000, Chart::DotPattern));

            const ChartDataSet* marker = markers->GetDataSet(0);
            const double markerY = chart.YPixel(marker->Value(index));
            // The text's height: the first curve at the grid point nearest
            // the mouse, else the marker's.
            double textY = markerY;
            if (const ChartLayer* curves = chart.LayerAtZ(1); curves && curves->DataSetCount() > 0)
            {
                const int curveIndex = curves->XIndexOf(curves->NearestXValue(mouseX));
                const double value = curves->GetDataSet(0)->Value(curveIndex);
                // The index and the pixel are checked before the curve's height replaces the
                // marker's, so a missing or off-scale value keeps the text at the marker.
                if (curveIndex >= 0 && !Chart::IsNoValue(value) && std::isfinite(chart.YPixel(value)))
                    textY = chart.YPixel(value);
            }
            // The dot and text are left out when the marker point lies outside the plot area
            // vertically, or when the marker data set is transparent or unnamed.
            if (std::isfinite(markerY) && markerY >= plot->Top() && markerY <= plot->Bottom() &&
                marker->DataColour() != Chart::Transparent && !marker->DataName().isEmpty())
            {
                drawing.Circle(pixelX, markerY, kReadoutMarkerRadius, marker->DataColour(), marker->DataColour());
                const QString label = index < labels.size() ? labels[index] : QString();
                // In the plot's right half the text goes left of the line, otherwise right of it,
                // so that it stays on the plot side.
                const bool rightHalf = pixelX > (plot->Left() + plot->Right()) / 2.0;
                drawing.Text(rightHalf ? pixelX - kReadoutTextOffset : pixelX + kReadoutTextOffset, textY,
                             FormatCursorReadout(label, lines, index), QStringLiteral("Arial Bold"), 8, 0xFFFFFF,
                             rightHalf ? 6 : 4);
            }
        }
    }
    viewer.UpdateDisplay();
    // The viewer drops the dynamic layer when the mouse leaves.
    viewer.RemoveDynamicLayer(CChartViewer::kMouseLeaveClear);
}
