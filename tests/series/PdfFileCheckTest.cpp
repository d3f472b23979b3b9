// Whether a PDF was written to its end: a hand-made file of two objects,
// cut at every length, its trailer's offset moved, and other files.

#include "series/PdfFileCheck.h"

#include "SeriesTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace
{

using series_test::ScratchFolder;

// A minimal PDF laid out by hand: the catalogue and an empty page tree,
// a cross-reference table at byte 110 and the trailer.
std::string MinimalPdf()
{
    const std::string body = "%PDF-1.4\n"                                            // bytes 0-8
                             "1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n"     // 9-57
                             "2 0 obj\n<< /Type /Pages /Kids [] /Count 0 >>\nendobj\n";  // 58-109
    return body + "xref\n0 3\n0000000000 65535 f \n0000000009 00000 n \n0000000058 00000 n \n"
                  "trailer\n<< /Size 3 /Root 1 0 R >>\nstartxref\n110\n%%EOF\n";
}

void Write(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST(PdfFileCheckTest, OnlyTheWholeFileIsComplete)
{
    const std::string pdf = MinimalPdf();
    ASSERT_EQ(pdf.find("xref"), 110u);  // the offset the trailer gives
    EXPECT_TRUE(IsCompletePdf(pdf));
    // A file cut anywhere before its end marker's last byte is not whole.
    const std::size_t marker = pdf.rfind("%%EOF");
    for (std::size_t length = 0; length < marker + 5; ++length)
        EXPECT_FALSE(IsCompletePdf(std::string_view(pdf).substr(0, length))) << length;
    // Without the line end after the marker it is.
    EXPECT_TRUE(IsCompletePdf(std::string_view(pdf).substr(0, marker + 5)));
}

TEST(PdfFileCheckTest, TrailerAndHeaderCases)
{
    const std::string pdf = MinimalPdf();
    const auto replaced = [&pdf](const std::string& from, const std::string& to) {
        std::string text = pdf;
        text.replace(text.rfind(from), from.size(), to);
        return text;
    };
    const std::string streamForm = "%PDF-1.5\n3 0 obj\n<< /Type /XRef /Size 4 >>\nstream\n...\nendstream\nendobj\n"
                                   "startxref\n9\n%%EOF";
    struct Case
    {
        const char* name;
        std::string bytes;
        bool complete;
    } cases[] = {
        {"as made", pdf, true},
        {"blank lines after the marker", pdf + "\r\n\n", true},
        {"a cross-reference stream", streamForm, true},
        {"offset one byte off", replaced("startxref\n110", "startxref\n111"), false},
        {"offset past the end", replaced("startxref\n110", "startxref\n99999"), false},
        {"offset not a number", replaced("startxref\n110", "startxref\nabc"), false},
        {"no end marker", replaced("%%EOF", "%%EOX"), false},
        {"bytes after the marker", pdf + "junk", false},
        {"no header", replaced("%PDF-1.4", "%PDX-1.4"), false},
        {"an HTML page", "<html><body>startxref 0 %%EOF</body></html>", false},
        {"empty", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsCompletePdf(c.bytes), c.complete) << c.name;
}

TEST(PdfFileCheckTest, FilesAreReadAtTheirEnds)
{
    ScratchFolder folder;
    const std::string pdf = MinimalPdf();
    // A large file: the trailer is read from its end, the table at its offset.
    std::string large = pdf.substr(0, 110);
    const std::size_t padding = 200000;
    large.insert(9, "%" + std::string(padding, 'x') + "\n");
    const std::size_t table = large.size();
    large += pdf.substr(110, pdf.rfind("startxref") - 110) + "startxref\n" + std::to_string(table) + "\n%%EOF\n";
    struct Case
    {
        const char* name;
        std::string bytes;
        bool complete;
    } cases[] = {
        {"small", pdf, true},
        {"large", large, true},
        {"large, cut", large.substr(0, large.size() - 10), false},
        {"four bytes", "%PDF", false},
    };
    for (const Case& c : cases)
    {
        const std::string path = folder.File("file.pdf");
        Write(path, c.bytes);
        EXPECT_EQ(IsCompletePdfFile(path), c.complete) << c.name;
        EXPECT_EQ(IsCompletePdf(c.bytes), c.complete) << c.name;
    }
    EXPECT_FALSE(IsCompletePdfFile(folder.File("missing.pdf")));
    EXPECT_FALSE(IsCompletePdfFile(folder.Path().string()));
}

}  // namespace
