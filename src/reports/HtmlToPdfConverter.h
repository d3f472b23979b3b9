#pragma once

// Turns the PDF form of the HTML report into a PDF file by running the
// wkhtmltopdf program as a separate process: its absolute path, an argument
// list (never a shell), the program's environment (with the offscreen
// platform when there is no display), its own process group and a time
// limit after which the group is killed. Success is exit status 0 of every
// run and a complete PDF (CPdfReportFile::IsComplete) at the output path;
// anything else is a failure, with the reason kept for the log.
//
// A build on a patched Qt draws the header and footer pages on every page
// itself. The Debian build is unpatched and ignores those options: there the
// header and footer pages are converted on their own, each to a page of the
// report's width and the height of its margin, and laid over every page of
// the report with libqpdf. The Debian build needs no display: without one it
// is run on the offscreen platform.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/ExtString.h"

class CHtmlToPdfConverter
{
public:
    static constexpr char kProgramName[] = "wkhtmltopdf";
    static constexpr char kDebianProgram[] = "/usr/bin/wkhtmltopdf";
    static constexpr std::chrono::milliseconds kDefaultTimeLimit{120'000};
    // The PDF files the unpatched build makes in the temporary folder before
    // the header and footer are laid over the report's pages.
    static constexpr char kPagePdfName[] = "page.pdf";
    static constexpr char kHeaderPdfName[] = "header.pdf";
    static constexpr char kFooterPdfName[] = "footer.pdf";

    // The files of one conversion, every path absolute: the temporary
    // folder (the only folder the program may read), the report page, its
    // header and footer pages and the PDF to write.
    struct Files
    {
        CExtString folder;
        CExtString page;
        CExtString header;
        CExtString footer;
        CExtString output;
    };

    // What every converter of the program runs: the program (none: the
    // executable "wkhtmltopdf" found on PATH) and the time limit. Tests put
    // a program of their own here.
    struct Setup
    {
        std::optional<CExtString> program;
        std::chrono::milliseconds timeLimit = kDefaultTimeLimit;
        // Called just before the thread of each of the unpatched build's
        // runs is started (0 the report page, 1 the header page, 2 the
        // footer page). Tests throw std::system_error from it, as the start
        // of a thread throws when the system can start no more.
        std::function<void(int run)> beforeThreadStart;
    };
    // Makes the setup the program's; the one it replaces.
    static Setup SetSetup(Setup setup);

    // A converter of the program's setup.
    CHtmlToPdfConverter();
    CHtmlToPdfConverter(CExtString program, std::chrono::milliseconds timeLimit);

    // Debian's program, /usr/bin/wkhtmltopdf, when it is an executable
    // file; otherwise the one FindOnPath finds in PATH; empty when there is
    // none.
    static CExtString FindProgram();
    // The absolute path of the first executable "wkhtmltopdf" in the
    // folders of a PATH text (relative and empty folders are passed over);
    // empty when there is none.
    static CExtString FindOnPath(std::string_view folders);

    const CExtString& GetProgram() const { return m_program; }
    // Whether the program is an executable file.
    bool IsAvailable() const;
    // Whether "--version" names a build on a patched Qt. The program is
    // asked once per process (from any thread); a program file replaced
    // since is asked again.
    bool IsPatched();

    // The argument list of the report page's run after the program's name,
    // in order. The patched build writes the output; the unpatched one the
    // page PDF in the folder (kPagePdfName).
    static std::vector<std::string> BuildArguments(bool patched, const Files& files);
    // The same for the unpatched build's run of the header page (into
    // kHeaderPdfName) or the footer page (into kFooterPdfName): a page as
    // wide as the report's with the same side margins, as high as the band
    // it is laid over (the top margin less the header spacing, or the
    // bottom margin).
    static std::vector<std::string> BuildBandArguments(bool header, const Files& files);

    // Runs the conversion. True when every run exited with status 0 and the
    // output is a complete PDF. A run whose thread cannot be started fails
    // the conversion (the runs already started are waited for). An
    // exception of a run's thread (std::bad_alloc) is thrown here once
    // every run has ended.
    bool Convert(const Files& files);
    // Why the last run failed, for the log.
    const std::string& GetError() const { return m_error; }

private:
    struct RunResult
    {
        bool started = false;
        bool timedOut = false;
        int exitStatus = -1;  // -1 unless the program exited normally
        std::string output;   // its standard output and error, cut at 64 KB
    };
    // The program with the arguments; runtimeFolder (when not empty) is its
    // runtime folder unless the session has one.
    RunResult Run(const std::vector<std::string>& arguments, std::chrono::milliseconds timeLimit,
                  const std::string& runtimeFolder) const;

    // Why a run failed; empty when it succeeded.
    std::string DescribeFailure(const RunResult& result) const;
    // The unpatched build's three runs, at the same time, and the overlay.
    bool ConvertWithOverlay(const Files& files);

    CExtString m_program;
    std::chrono::milliseconds m_timeLimit;
    std::function<void(int run)> m_beforeThreadStart;
    std::optional<bool> m_patched;
    std::string m_error;
};
