#pragma once

// The PNG encoding of the report's chart images: lossless 8-bit RGB (an
// opaque image; any alpha is dropped), or 8-bit palette indices when the
// image has at most 256 colours, each row unfiltered, with the image's
// resolution. One pass over the 32-bit pixels cuts each row into copies of
// the row above, runs of one pixel and pixels of their own, and the
// deflater (CScanlineDeflater) writes those as matches and literals. A
// chart is mostly flat colour and repeated rows, so that is all it needs:
// the files come out about as small as zlib's fastest level makes them, at
// a small part of a general deflater's time.

#include <memory>

#include <QByteArray>

class QImage;

// The buffers the encoder keeps from one image to the next, as large as
// the largest image encoded with them; one thread at a time uses them.
class CReportPngBuffers
{
public:
    CReportPngBuffers();
    ~CReportPngBuffers();
    CReportPngBuffers(const CReportPngBuffers&) = delete;
    CReportPngBuffers& operator=(const CReportPngBuffers&) = delete;

private:
    friend QByteArray EncodeReportPng(const QImage& image, CReportPngBuffers* buffers);
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

// The image's PNG file; empty when the image is null or cannot be encoded.
// Any thread may call it, with buffers of its own or none (then the call
// makes its own).
QByteArray EncodeReportPng(const QImage& image, CReportPngBuffers* buffers = nullptr);
