#pragma once

// The zlib stream of a PNG image's scanlines, made for charts: long runs of
// one colour and rows that repeat the row above. The rows come one at a
// time, cut into spans of pixels, each a copy of the pixels above it, a run
// of the pixel to its left, or pixels of their own; a copy or a run of
// three bytes or more becomes lengths and one distance (the row's length,
// or a pixel's), anything else literals, all in deflate's fixed codes. A
// copy that reaches the end of its row goes on through the next row's
// filter byte, so a row that repeats the row above costs a few codes and
// none of its bytes are read. That is one pass over the spans, many times
// faster than a general deflater's search, and on charts the stream is
// about as small as zlib's fastest level makes it. Any deflate reader reads
// it back byte for byte.

#include <cstddef>
#include <cstdint>
#include <vector>

// What a span of a row's pixels repeats.
enum class ScanlineSpanKind : std::uint8_t
{
    Own,   // nothing: the pixels are written as they are
    Up,    // the pixels above them (never in the first row)
    Left,  // the pixel to the left of the span, again and again (never at a row's start)
};

struct ScanlineSpan
{
    std::uint32_t pixels = 0;
    ScanlineSpanKind kind = ScanlineSpanKind::Own;
};

class CScanlineDeflater
{
public:
    // A code as written: its bits in the order they go out, extra bits
    // included, and their number.
    struct Code
    {
        std::uint32_t bits = 0;
        unsigned count = 0;
    };

    // Starts the stream (RFC 1950, one fixed-code deflate block), appended
    // to out, of rows of width pixels of pixelBytes bytes, each row its
    // filter byte and its pixels. Where deflate cannot reach the row above
    // (a row longer than its 32 KB window) copies are written as literals.
    CScanlineDeflater(std::size_t width, std::size_t pixelBytes, std::vector<unsigned char>& out);
    CScanlineDeflater(const CScanlineDeflater&) = delete;
    CScanlineDeflater& operator=(const CScanlineDeflater&) = delete;

    // The next row's bytes and its spans, which add up to its width: a span
    // that says wrong about its pixels makes a stream that reads back
    // wrong, and pixels the spans leave out are written as they are.
    void AddRow(const unsigned char* row, const ScanlineSpan* spans, std::size_t spanCount);
    // The next row, the same as the one before it (not the first row):
    // its bytes, read only for a few bytes at most when deflate reaches the
    // row above.
    void RepeatRow(const unsigned char* row);
    // Ends the block and the stream (its Adler-32); nothing may follow.
    void Finish();

private:
    void Put(Code code);
    // Where the next bytes go, with room for bytes more and 8 to spare.
    unsigned char* Room(std::size_t bytes);
    void Literals(const unsigned char* bytes, std::size_t length);
    // length bytes from bytes on, repeating those distance before them.
    void Match(const unsigned char* bytes, std::size_t length, std::size_t distance);
    // Writes the match gathered.
    void Close();
    // Writes the whole lengths of a copy of the row above gathered so far,
    // each with the distance of a pixel instead where its bytes are a run
    // of one pixel in the row at hand (a shorter code).
    void WriteWholeLengths();
    // Counts the row's bytes into the Adler-32: sum the sums of a row that
    // comes before (libdeflate's Adler-32 of the row from 0).
    void AddToChecksum(std::uint32_t sums);

    std::vector<unsigned char>& m_out;
    std::size_t m_size;  // the bytes written; the vector's own size is its room
    std::uint64_t m_bits = 0;  // bits not yet written, fewer than 8
    unsigned m_count = 0;

    std::size_t m_width;
    std::size_t m_pixelBytes;
    std::size_t m_stride;
    bool m_upReachable;
    Code m_upCode;
    Code m_leftCode;
    std::size_t m_rows = 0;
    // The row at hand and where its bytes start in the stream.
    const unsigned char* m_row = nullptr;
    std::size_t m_rowAt = 0;

    // The match gathered: where it starts in the stream, its length,
    // distance and, while it is shorter than a match can be, its bytes.
    std::size_t m_at = 0;
    std::size_t m_length = 0;
    std::size_t m_distance = 0;
    unsigned char m_head[2] = {};

    // The Adler-32 so far, and the last row's own sums.
    std::uint32_t m_adlerLow = 1;
    std::uint32_t m_adlerHigh = 0;
    std::uint32_t m_lastRowSums = 0;
};
