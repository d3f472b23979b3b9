// The report images' deflater: libdeflate's reader, an independent one,
// gives back every byte, whatever the rows hold, and a chart's rows shrink
// as a general deflater shrinks them.

#include <gtest/gtest.h>

#include <libdeflate.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "charts/ScanlineDeflater.h"

namespace
{

struct DecompressorDeleter
{
    void operator()(libdeflate_decompressor* decompressor) const { libdeflate_free_decompressor(decompressor); }
};

// The zlib stream read back; false when it is not a whole, valid stream of
// exactly size bytes (its checksum included).
bool Inflate(const std::vector<unsigned char>& stream, std::size_t size, std::vector<unsigned char>& out)
{
    std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> decompressor(libdeflate_alloc_decompressor());
    out.assign(size + 1, 0);
    std::size_t read = 0;
    const libdeflate_result result =
        libdeflate_zlib_decompress(decompressor.get(), stream.data(), stream.size(), out.data(), out.size(), &read);
    out.resize(read);
    return result == LIBDEFLATE_SUCCESS && read == size;
}

// The stream of rows given whole (size bytes, each row stride bytes: its
// filter byte and its pixels), appended to out, as the encoder hands rows
// to the deflater: the spans found by comparing each pixel with the one
// above it and the one to its left, a repeated row as a repeat.
void DeflateScanlines(const unsigned char* rows, std::size_t size, std::size_t pixelBytes, std::size_t stride,
                      std::vector<unsigned char>& out)
{
    const std::size_t width = pixelBytes > 0 && stride > 0 ? (stride - 1) / pixelBytes : 0;
    const std::size_t height = stride > 0 ? size / stride : 0;
    CScanlineDeflater deflater(width, pixelBytes, out);
    std::vector<ScanlineSpan> spans;
    const auto same = [pixelBytes](const unsigned char* a, const unsigned char* b) {
        return std::memcmp(a, b, pixelBytes) == 0;
    };
    for (std::size_t y = 0; y < height; ++y)
    {
        const unsigned char* row = rows + y * stride;
        const unsigned char* pixels = row + 1;
        const unsigned char* above = y > 0 ? pixels - stride : nullptr;
        if (above != nullptr && std::memcmp(row, row - stride, stride) == 0)
        {
            deflater.RepeatRow(row);
            continue;
        }
        spans.clear();
        const auto add = [&spans](ScanlineSpanKind kind, std::size_t count) {
            if (!spans.empty() && spans.back().kind == kind)
                spans.back().pixels += static_cast<std::uint32_t>(count);
            else
                spans.push_back({static_cast<std::uint32_t>(count), kind});
        };
        std::size_t ownFrom = 0;
        for (std::size_t x = 0; x < width;)
        {
            std::size_t upEnd = x;
            if (above != nullptr)
                while (upEnd < width && same(pixels + upEnd * pixelBytes, above + upEnd * pixelBytes))
                    ++upEnd;
            std::size_t leftEnd = x;
            if (x > 0)
                while (leftEnd < width && same(pixels + leftEnd * pixelBytes, pixels + (x - 1) * pixelBytes))
                    ++leftEnd;
            if (upEnd == x && leftEnd == x)
            {
                ++x;
                continue;
            }
            if (ownFrom < x)
                add(ScanlineSpanKind::Own, x - ownFrom);
            if (upEnd >= leftEnd)
                add(ScanlineSpanKind::Up, upEnd - x);
            else
                add(ScanlineSpanKind::Left, leftEnd - x);
            x = std::max(upEnd, leftEnd);
            ownFrom = x;
        }
        if (ownFrom < width)
            add(ScanlineSpanKind::Own, width - ownFrom);
        deflater.AddRow(row, spans.data(), spans.size());
    }
    deflater.Finish();
}

// Rows of the given shape filled by fill(row, column).
template <class Fill>
std::vector<unsigned char> Rows(std::size_t rows, std::size_t stride, Fill fill)
{
    std::vector<unsigned char> bytes(rows * stride);
    for (std::size_t y = 0; y < rows; ++y)
        for (std::size_t x = 0; x < stride; ++x)
            bytes[y * stride + x] = x == 0 ? 0 : static_cast<unsigned char>(fill(y, x));
    return bytes;
}

TEST(ScanlineDeflaterTest, EveryByteComesBack)
{
    std::mt19937 random(7);
    struct Case
    {
        std::string name;
        std::vector<unsigned char> rows;
        std::size_t pixelBytes;
        std::size_t stride;
    };
    const std::vector<Case> cases{
        {"nothing", {}, 3, 1},
        {"one byte", {0}, 1, 1},
        {"noise", Rows(40, 1 + 3 * 97, [&](std::size_t, std::size_t) { return random(); }), 3, 1 + 3 * 97},
        {"one colour", Rows(30, 1 + 3 * 500, [](std::size_t, std::size_t) { return 255; }), 3, 1 + 3 * 500},
        // Runs of 257, 258 and 259 bytes about the longest match.
        {"runs about the longest match",
         Rows(3, 1 + 777, [](std::size_t y, std::size_t x) { return x < 257 + y ? 9 : y + 1; }), 1, 1 + 777},
        {"stripes the row above repeats",
         Rows(50, 1 + 3 * 200, [](std::size_t, std::size_t x) { return (x / 7) % 5 * 40; }), 3, 1 + 3 * 200},
        {"palette indices", Rows(60, 1 + 321, [](std::size_t y, std::size_t x) { return (x * y) % 17 < 3 ? x % 256 : 0; }),
         1, 1 + 321},
        // Rows too long for deflate to reach the row above.
        {"rows past the window", Rows(3, 1 + 3 * 11000, [](std::size_t, std::size_t x) { return x % 3 == 0 ? 200 : 0; }),
         3, 1 + 3 * 11000},
    };
    for (const Case& c : cases)
    {
        std::vector<unsigned char> stream;
        DeflateScanlines(c.rows.data(), c.rows.size(), c.pixelBytes, c.stride, stream);
        std::vector<unsigned char> back;
        ASSERT_TRUE(Inflate(stream, c.rows.size(), back)) << c.name;
        EXPECT_EQ(back, c.rows) << c.name;
    }
}

TEST(ScanlineDeflaterTest, AppendsToWhatTheBufferHolds)
{
    const std::vector<unsigned char> rows = Rows(4, 1 + 3 * 10, [](std::size_t y, std::size_t x) { return x + y; });
    std::vector<unsigned char> alone;
    DeflateScanlines(rows.data(), rows.size(), 3, 1 + 3 * 10, alone);
    std::vector<unsigned char> after{1, 2, 3};
    DeflateScanlines(rows.data(), rows.size(), 3, 1 + 3 * 10, after);
    ASSERT_EQ(after.size(), alone.size() + 3);
    EXPECT_EQ(std::vector<unsigned char>(after.begin() + 3, after.end()), alone);
}

TEST(ScanlineDeflaterTest, AChartShrinksAsAGeneralDeflaterShrinksIt)
{
    // A white chart of 1200 x 500 RGB pixels with a frame, grid lines, bars
    // and a diagonal curve of two shades.
    const std::size_t width = 1200;
    const std::size_t stride = 1 + 3 * width;
    const std::vector<unsigned char> rows = Rows(500, stride, [](std::size_t y, std::size_t x) {
        const std::size_t column = (x - 1) / 3;
        if (y == 60 || y == 440 || column == 40 || column == 1040 || (column % 100 == 0 && y > 60 && y < 440))
            return 0;
        if (column > 100 && column < 1000 && column % 50 < 20 && y > 440 - column / 4)
            return (x - 1) % 3 == 2 ? 200 : 60;
        if (column / 2 == 600 - y || column / 2 == 601 - y)
            return column % 2 == 0 ? 30 : 140;
        return 255;
    });
    std::vector<unsigned char> stream;
    DeflateScanlines(rows.data(), rows.size(), 3, stride, stream);

    libdeflate_compressor* compressor = libdeflate_alloc_compressor(1);
    ASSERT_NE(compressor, nullptr);
    std::vector<unsigned char> general(libdeflate_zlib_compress_bound(compressor, rows.size()));
    const std::size_t generalSize =
        libdeflate_zlib_compress(compressor, rows.data(), rows.size(), general.data(), general.size());
    libdeflate_free_compressor(compressor);
    ASSERT_GT(generalSize, 0u);
    EXPECT_LT(stream.size(), 2 * generalSize) << "general deflater: " << generalSize;
    EXPECT_LT(stream.size(), rows.size() / 50);
}

}  // namespace
