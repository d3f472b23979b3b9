#pragma once

// Whether a PDF file that another writer produced (a printer, a converter)
// was written to its end. A PDF ends in its trailer: "startxref", the byte
// offset of its cross-reference section, and "%%EOF". A write cut short (a
// full disk, a file-size limit) loses the trailer; a trailer whose offset
// does not lead to a cross-reference section belongs to another file.

#include <string>
#include <string_view>

// True when the bytes begin with "%PDF-" and end in a trailer ("startxref",
// an offset, "%%EOF", then at most blanks) whose offset lies inside the
// bytes and starts a cross-reference table ("xref") or stream ("<n> <g> obj").
bool IsCompletePdf(std::string_view bytes);

// The same for the file at the path, reading only its beginning, its last
// kilobytes and the bytes at the offset. False when the path is not a
// regular file (CReadOnlyFile) or the file cannot be read.
bool IsCompletePdfFile(const std::string& path);
