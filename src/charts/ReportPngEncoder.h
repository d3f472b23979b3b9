#pragma once

// The PNG encoding of the report's chart images: lossless 8-bit RGB (an
// opaque image; any alpha is dropped), or 8-bit palette indices when the
// image has at most 256 colours, each row unfiltered and the whole
// deflated at libdeflate's fastest level, with the image's resolution. A
// chart is mostly flat colour, so the rows compress well without filters:
// the files come out smaller than the chart layer's own PNG files at a
// fraction of its encoding time (libpng's adaptive row filters and zlib are
// most of that time).

#include <QByteArray>

class QImage;

// The image's PNG file; empty when the image is null or cannot be encoded.
// Any thread may call it.
QByteArray EncodeReportPng(const QImage& image);
