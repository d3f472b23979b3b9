#pragma once

// The PDF files of a report, read and written with libqpdf: whether a file
// that a converter left is a whole PDF, the same PDF written again without
// encryption, and the header and footer laid over every page of the report.

#include <string>

class CPdfReportFile
{
public:
    // Whether the file is a complete PDF: it starts with "%PDF-", ends with
    // "%%EOF" after its last "startxref", reads without repairs, has at
    // least one page and every object and stream of it can be read. When
    // not, why not in error.
    static bool IsComplete(const std::string& path, std::string& error);

    // When the complete PDF at path is encrypted, writes it again in its
    // place without encryption (through a file beside it, renamed over
    // it); true when the file is left unencrypted, else false with the
    // reason in error.
    static bool RemoveEncryption(const std::string& path, std::string& error);

    // Writes output: every page of pages with the first page of header laid
    // over the top of the page and the first page of footer over its bottom,
    // each at its own size, left edges together. The three inputs must be
    // complete PDFs (a damaged one is not repaired) and output is written
    // in full, without encryption whatever the inputs had, or the call
    // fails; false with the reason in error.
    static bool LayOverEveryPage(const std::string& pages, const std::string& header, const std::string& footer,
                                 const std::string& output, std::string& error);
};
