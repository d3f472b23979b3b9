#pragma once

// The zlib stream of a PNG image's scanlines, made for charts: long runs of
// one colour and rows that repeat the row above. Each byte is matched
// against the pixel to its left and the pixel above it only; a match of
// three bytes or more becomes a length and distance, anything else a
// literal, all in deflate's fixed codes. That is one pass of a few
// comparisons a byte, many times faster than a general deflater's search,
// and on charts the stream is about as small as zlib's fastest level makes
// it. Any deflate reader reads it back byte for byte.

#include <cstddef>
#include <vector>

// Appends to out the zlib stream (RFC 1950, one fixed-code deflate block)
// of the rows: size bytes, each row stride bytes (its filter byte and its
// pixels) and each pixel pixelBytes bytes. Any thread may call it.
void DeflateScanlines(const unsigned char* rows, std::size_t size, std::size_t pixelBytes, std::size_t stride,
                      std::vector<unsigned char>& out);
