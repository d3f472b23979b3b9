#pragma once

// A drawing as an SVG file in memory: the chart layer's Save chart and the
// report's print copies, and the map's own SVG files and clipboard copy.

#include <functional>

#include <QByteArray>

class QPainter;

// An SVG picture of width x height pixels drawn by draw, on a white ground
// when whiteGround is set (else on none), at resolution dots per inch (0:
// the generator's own); empty when the painter cannot start.
QByteArray DrawSvg(int width, int height, const std::function<void(QPainter&)>& draw, bool whiteGround,
                   int resolution = 0);
