#pragma once

// The cursor read-out of the frequency-curve views: on a mouse move over the
// plot area it marks the return period nearest the mouse and lists the value
// of every curve there, on the chart's dynamic layer.
//
// The chart is built with a curves layer and, added after it, a marker layer
// (z 0) whose one data set has a point per return period in the order of the
// labels.

#include <QString>
#include <QStringList>

#include <vector>

class CChartViewer;
class XYChart;

// One line of the read-out: a curve's short name and its values, one per
// return period (a line without a value at the index is left out).
struct ChartReadoutLine
{
    QString name;
    const std::vector<double>* values = nullptr;
};

// The read-out's text for the label and the lines' values at index.
QString FormatCursorReadout(const QString& label, const std::vector<ChartReadoutLine>& lines, int index);

// Draws the read-out for the mouse at chart pixel mouseX, refreshes the
// viewer's display and asks it to clear the drawing when the mouse leaves
// the plot area. Nothing is drawn on a chart without a marker layer.
void DrawCursorReadout(XYChart& chart, CChartViewer& viewer, int mouseX, const QStringList& labels,
                       const std::vector<ChartReadoutLine>& lines);
