#pragma once

// "Save chart": asks for a file name and writes the viewer's chart to it in
// the format of the chosen extension.

#include <QString>

class CChartViewer;

// The file dialog's filter: the six formats a chart is written in.
inline constexpr const char* kChartImageFilter =
    "PNG (*.png)|*.png|JPG (*.jpg)|*.jpg|GIF (*.gif)|*.gif|BMP (*.bmp)|*.bmp|SVG (*.svg)|*.svg|PDF (*.pdf)|*.pdf||";

// Offers initialName (without extension) in a save dialog and writes the
// viewer's chart; a failed write is reported. Nothing happens on cancel or
// when the viewer has no chart.
void SaveChartAsImage(CChartViewer* viewer, const QString& initialName);
