#pragma once

// Small PDF files written by hand for the converter's stand-in, and PDF
// files read back through the poppler tools (pdftotext, pdfinfo) run as
// programs found on PATH.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <cstddef>
#include <regex>
#include <string>
#include <vector>

#include <fmt/format.h>

namespace pdf_test
{

// A complete PDF of one page per text, each page width x height points
// with its text in 12-point Helvetica at (x, y) from the lower left corner.
// Objects: 1 the catalogue, 2 the page tree, 3 the font, then each page and
// its content stream; the cross-reference table gives every object's
// offset.
inline std::string MakePdf(double width, double height, const std::vector<std::string>& texts, double x = 60.0,
                           double y = 300.0)
{
    std::vector<std::string> objects;
    std::string kids;
    for (std::size_t i = 0; i < texts.size(); ++i)
        kids += fmt::format("{} 0 R ", 4 + 2 * i);
    objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
    objects.push_back(fmt::format("<< /Type /Pages /Kids [ {}] /Count {} >>", kids, texts.size()));
    objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    for (std::size_t i = 0; i < texts.size(); ++i)
    {
        const std::string content = fmt::format("BT /F1 12 Tf {} {} Td ({}) Tj ET\n", x, y, texts[i]);
        objects.push_back(fmt::format(
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 {} {}] /Resources << /Font << /F1 3 0 R >> >> "
            "/Contents {} 0 R >>",
            width, height, 5 + 2 * i));
        objects.push_back(fmt::format("<< /Length {} >>\nstream\n{}endstream", content.size(), content));
    }
    std::string pdf = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i)
    {
        offsets.push_back(pdf.size());
        pdf += fmt::format("{} 0 obj\n{}\nendobj\n", i + 1, objects[i]);
    }
    const std::size_t table = pdf.size();
    pdf += fmt::format("xref\n0 {}\n0000000000 65535 f \n", objects.size() + 1);
    for (const std::size_t offset : offsets)
        pdf += fmt::format("{:010} 00000 n \n", offset);
    pdf += fmt::format("trailer\n<< /Size {} /Root 1 0 R >>\nstartxref\n{}\n%%EOF\n", objects.size() + 1, table);
    return pdf;
}

// What a program found on PATH writes to its standard output (its errors
// are dropped); empty when it cannot be run.
inline std::string ReadProgramOutput(const std::vector<std::string>& command)
{
    int ends[2];
    if (::pipe(ends) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0)
    {
        ::dup2(ends[1], STDOUT_FILENO);
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, STDERR_FILENO);
        ::close(ends[0]);
        ::close(ends[1]);
        std::vector<char*> argv;
        for (const std::string& argument : command)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(ends[1]);
    std::string output;
    char buffer[4096];
    for (ssize_t got; (got = ::read(ends[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<std::size_t>(got));
    ::close(ends[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return output;
}

inline bool HavePdfTools()
{
    return !ReadProgramOutput({"sh", "-c", "command -v pdftotext && command -v pdfinfo"}).empty();
}

// The text of each page in the order its drawing gives it (pdftotext
// -raw), one entry a page; empty when pdftotext is missing or fails.
inline std::vector<std::string> ReadPageTexts(const std::string& path)
{
    const std::string text = ReadProgramOutput({"pdftotext", "-raw", path, "-"});
    std::vector<std::string> pages;
    std::size_t start = 0;
    for (std::size_t feed; (feed = text.find('\f', start)) != std::string::npos; start = feed + 1)
        pages.push_back(text.substr(start, feed - start));
    return pages;
}

// A word as pdftotext -bbox places it: its text and its box in points
// from the page's top left corner.
struct Word
{
    std::string text;
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
    bool operator==(const Word&) const = default;
};

inline double ReadNumber(const std::string& text)
{
    double value = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// The words of each page; empty when pdftotext is missing or fails.
inline std::vector<std::vector<Word>> ReadPageWords(const std::string& path)
{
    static const std::regex word(
        R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
    const std::string text = ReadProgramOutput({"pdftotext", "-bbox", path, "-"});
    std::vector<std::vector<Word>> pages;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    {
        const std::string line = text.substr(start, end - start);
        std::smatch match;
        if (line.find("<page ") != std::string::npos)
            pages.emplace_back();
        else if (!pages.empty() && std::regex_search(line, match, word))
            pages.back().push_back(
                {match[5], ReadNumber(match[1]), ReadNumber(match[2]), ReadNumber(match[3]), ReadNumber(match[4])});
    }
    return pages;
}

}  // namespace pdf_test
