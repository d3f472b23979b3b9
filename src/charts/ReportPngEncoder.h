#pragma once

// The PNG encoding of the report's chart images: lossless 8-bit RGB (an
// opaque image; any alpha is dropped), or 8-bit palette indices when the
// image has at most 256 colours, each row unfiltered and the whole
// deflated by matching each pixel against its left and upper neighbours
// (DeflateScanlines), with the image's resolution. A chart is mostly flat
// colour and repeated rows, so that match is all it needs: the files come
// out about as small as zlib's fastest level makes them, at a small part of
// a general deflater's time.

#include <QByteArray>

class QImage;

// The image's PNG file; empty when the image is null or cannot be encoded.
// Any thread may call it.
QByteArray EncodeReportPng(const QImage& image);
