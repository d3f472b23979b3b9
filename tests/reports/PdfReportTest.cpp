// The design-flood report command and the PDF report: the converter's
// argument lists, the header and footer pages, the command's dialog and
// dispatch, and the PDF report run through a small script standing in for
// the converter program.

#include "HtmlReportTestSupport.h"
#include "PdfTableHeadings.h"
#include "PdfTestFiles.h"

#include <new>
#include <utility>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>
// libqpdf's smart pointers as the library's own build uses them.
#ifndef POINTERHOLDER_TRANSITION
#define POINTERHOLDER_TRANSITION 4
#endif
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include "project/FrameState.h"
#include "project/ProjectDocumentScope.h"
#include "project/TestFolders.h"
#include "reports/HtmlReportWriter.h"
#include "reports/HtmlToPdfConverter.h"
#include "text/XmlMemory.h"

namespace
{

namespace fs = std::filesystem;
using report_test::CReportShell;
using Icon = CIMessageService::Icon;

// The chart images of a site with annual maxima and peaks over threshold
// and the 2008 descriptors.
const std::vector<std::string> kPdfChartNames = {
    "growth_curve",
    "ffc",
    "AM_time_series",
    "POT_time_series",
    "pooling_group_growth_curve_rural",
    "pooling_group_growth_curve_urban",
    "pooling_group_ffc_rural",
    "pooling_group_ffc_urban",
    "pooling_group_flood_seasonality",
    "pooling_group_l_moments_2D",
    "pooling_group_l_moments_3D",
    "pooling_group_site_growth_curves",
    "pooling_group_cd_Area",
    "pooling_group_cd_BFIHOST19",
    "pooling_group_cd_FARL",
    "pooling_group_cd_FPEXT",
    "pooling_group_cd_PROPWET",
    "pooling_group_cd_SAAR",
    "pooling_group_cd_URBEXT",
    "pooling_group_ukmap",
};

// The shell with a scripted save dialog, the requests it was given, the
// files it was asked to open, and a chart writer that writes a small file
// under each chart's name.
class CPdfReportShell : public CReportShell
{
public:
    std::vector<CExtString> PromptForFiles(const CFileDialogRequest& request) override
    {
        requests.push_back(request);
        if (request.selectedExtension != nullptr)
            *request.selectedExtension = selectedExtension;
        if (answer.empty())
            return {};
        return {answer};
    }
    bool OpenFile(const CExtString& path) override
    {
        opened.push_back(path);
        if (openerFailure)
            openerFailure();
        return openerStarts;
    }
    Answer ShowMessage(std::string_view text, Icon icon, Buttons buttons) override
    {
        // The first box cannot be made.
        if (std::exchange(messageRunsOutOfMemory, false))
            throw std::bad_alloc();
        CReportShell::ShowMessage(text, icon, buttons);
        return buttons == Buttons::YesNo ? questionAnswer : Answer::Ok;
    }
    bool WriteReportCharts(CPoolingGroup&, const CExtString& folder, const CExtString& prefix) override
    {
        if (chartsRunOutOfMemory)
            throw std::bad_alloc();
        for (const std::string& name : kPdfChartNames)
            tarnel_test::WriteBytes(fs::path(static_cast<const std::string&>(folder)) /
                                        fmt::format("{}{}.svg", prefix, name),
                                    chartBytes);
        return true;
    }

    std::string chartBytes = "image";
    bool chartsRunOutOfMemory = false;  // drawing the images throws std::bad_alloc
    std::string answer;  // the dialog's chosen path; empty: Cancel
    std::string selectedExtension = "pdf";  // of the filter the dialog closes on
    bool openerStarts = true;
    std::function<void()> openerFailure;  // set: opening the report calls it, and it throws
    bool messageRunsOutOfMemory = false;  // the next box throws std::bad_alloc
    Answer questionAnswer = Answer::No;
    std::vector<CFileDialogRequest> requests;
    std::vector<std::string> opened;
};

// Sets an environment variable (or removes it) for the life of the object.
class CEnvironmentScope
{
public:
    CEnvironmentScope(const char* name, const char* value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value != nullptr)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~CEnvironmentScope()
    {
        if (m_old)
            ::setenv(m_name.c_str(), m_old->c_str(), 1);
        else
            ::unsetenv(m_name.c_str());
    }
    CEnvironmentScope(const CEnvironmentScope&) = delete;
    CEnvironmentScope& operator=(const CEnvironmentScope&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_old;
};

// An SVG image of a red 40 x 30 rectangle: drawn as vector graphics.
const std::string kSmallSvg(
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"30\" viewBox=\"0 0 40 30\">"
    "<rect width=\"40\" height=\"30\" fill=\"#ff0000\"/></svg>\n");

using pdf_test::ReadProgramOutput;

// The converter's files in the folder, named as the report command names
// them.
CHtmlToPdfConverter::Files ConverterFiles(const fs::path& folder)
{
    CHtmlToPdfConverter::Files files;
    files.folder = folder.string();
    files.page = (folder / "report.html").string();
    files.header = (folder / "header.html").string();
    files.footer = (folder / "footer.html").string();
    files.output = (folder / "report.pdf").string();
    return files;
}

std::vector<std::string> FolderNames(const fs::path& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class PdfReportTest : public html_test::HtmlReportTest
{
protected:
    void SetUp() override
    {
        HtmlReportTest::SetUp();
        ASSERT_FALSE(m_folder.Path().empty());
        m_systemTemp = m_folder.Path() / "system-temp";
        m_work = m_folder.Path() / "work";
        m_out = m_folder.Path() / "reports";
        fs::create_directories(m_systemTemp);
        fs::create_directories(m_work);
        fs::create_directories(m_out);
        m_tmpdir.emplace("TMPDIR", m_systemTemp.c_str());
        m_previousState = SetFrameState(&m_state);
        m_state.SetLastExportDirectory("/remembered/folder");
        m_previousSetup = CHtmlToPdfConverter::SetSetup({});
        // What the stand-in converter writes: the report's pages on A4
        // landscape, the header and footer pages at the size of their bands
        // (20 mm and 10 mm high), and the report of a patched build.
        tarnel_test::WriteBytes(m_work / "fixture-page.pdf",
                                pdf_test::MakePdf(842, 595, {"Body page one", "Body page two", "Body page three"}));
        tarnel_test::WriteBytes(m_work / "fixture-header.pdf", pdf_test::MakePdf(842, 56.69, {"Header band"}, 300, 30));
        tarnel_test::WriteBytes(m_work / "fixture-footer.pdf", pdf_test::MakePdf(842, 28.35, {"Footer band"}, 60, 10));
        tarnel_test::WriteBytes(m_work / "fixture-report.pdf", pdf_test::MakePdf(842, 595, {"Patched page"}));
    }
    void TearDown() override
    {
        CHtmlToPdfConverter::SetSetup(m_previousSetup);
        SetFrameState(m_previousState);
        m_tmpdir.reset();
        HtmlReportTest::TearDown();
    }

    // A project with site 39001 and two members, the shell as its host.
    CPoolingGroup* MakeReportProject()
    {
        CDocTarnelQOV& document = NewDocument();
        m_document = &document;
        document.SetHost(&m_host);
        document.SetMessageService(&m_host);
        CStation* site = AddStation(document, 39001, report_test::kFlowsA);
        CStation* b = AddStation(document, 1002, report_test::kFlowsB);
        CStation* c = AddStation(document, 1003, report_test::kFlowsC);
        return AddGroup(document, site, {site, b, c});
    }

    // The stand-in converter's run that copies its fixture.
    static constexpr char kCopyFixture[] = "cp \"$fixture\" \"$out\"";

    // An executable script standing in for the converter: "--version"
    // prints the given text and adds a line to the work folder's
    // "version-calls". Otherwise, for a run named after its output file
    // ("page", "header", "footer"; "report" for a patched build) it records
    // its arguments, its platform variable, its ignored signals, the
    // temporary folder's files and its HTML page into the work folder, then
    // runs the body (with $out the last argument and $fixture this run's
    // fixture PDF).
    std::string InstallProgram(const std::string& body, const std::string& version = "wkhtmltopdf 0.12.6",
                               std::chrono::milliseconds timeLimit = CHtmlToPdfConverter::kDefaultTimeLimit)
    {
        const fs::path program = m_work / "converter";
        const std::string work = m_work.string();
        const std::string script = fmt::format(
            "#!/bin/sh\n"
            "if [ \"$1\" = \"--version\" ]; then echo call >> '{1}/version-calls'; echo '{0}'; exit 0; fi\n"
            "eval page=\\${{$(($# - 1))}}\n"
            "eval out=\\${{$#}}\n"
            "run=$(basename \"$out\" .pdf)\n"
            "fixture='{1}/fixture-'\"$run\".pdf\n"
            "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '{1}/arguments-'\"$run\"\n"
            "printf '%s' \"${{QT_QPA_PLATFORM-unset}}\" > '{1}/platform'\n"
            "grep SigIgn /proc/$$/status > '{1}/ignored-'\"$run\"\n"
            "ls \"$(dirname \"$page\")\" > '{1}/listing-'\"$run\"\n"
            "cp \"$page\" '{1}/'\"$run\".html\n"
            "{2}\n",
            version, work, body);
        tarnel_test::WriteBytes(program, script);
        ::chmod(program.c_str(), 0755);
        CHtmlToPdfConverter::SetSetup({program.string(), timeLimit});
        return program.string();
    }

    // The lines of a file of the work folder.
    std::vector<std::string> WorkLines(const std::string& name) const
    {
        std::vector<std::string> lines;
        std::istringstream text(tarnel_test::ReadBytes(m_work / name));
        for (std::string line; std::getline(text, line);)
            lines.push_back(line);
        return lines;
    }

    std::vector<std::string> MessageTexts() const
    {
        std::vector<std::string> texts;
        for (const CReportShell::Message& message : m_host.messages)
            texts.push_back(message.text);
        return texts;
    }

    tarnel_test::TempFolder m_folder;
    fs::path m_systemTemp;
    fs::path m_work;
    fs::path m_out;
    CFrameState m_state;
    CPdfReportShell m_host;
    CDocTarnelQOV* m_document = nullptr;

private:
    std::optional<CEnvironmentScope> m_tmpdir;
    CFrameState* m_previousState = nullptr;
    CHtmlToPdfConverter::Setup m_previousSetup;
};

}  // namespace

TEST(HtmlToPdfConverterTest, ArgumentListsOfBothBuilds)
{
    CHtmlToPdfConverter::Files files;
    files.folder = "/tmp/tarnel-report-a é";
    files.page = "/tmp/tarnel-report-a é/report.html";
    files.header = "/tmp/tarnel-report-a é/header.html";
    files.footer = "/tmp/tarnel-report-a é/footer.html";
    files.output = "/tmp/tarnel-report-a é/report.pdf";
    const std::vector<std::string> common = {
        "-q",          "--page-size",    "A4",  "--orientation",  "Landscape", "--margin-top",
        "2.5cm",       "--margin-bottom", "1cm", "--margin-left", "2cm",       "--margin-right",
        "2cm",         "--disable-local-file-access", "--allow", "/tmp/tarnel-report-a é"};
    // The unpatched build writes the report's pages for the overlay.
    std::vector<std::string> unpatched = common;
    unpatched.insert(unpatched.end(), {"/tmp/tarnel-report-a é/report.html", "/tmp/tarnel-report-a é/page.pdf"});
    std::vector<std::string> patched = common;
    patched.insert(patched.end(), {"--image-quality", "95", "--enable-smart-shrinking", "--enable-internal-links",
                                   "--header-html", "/tmp/tarnel-report-a é/header.html", "--header-spacing", "5",
                                   "--footer-html", "/tmp/tarnel-report-a é/footer.html",
                                   "/tmp/tarnel-report-a é/report.html", "/tmp/tarnel-report-a é/report.pdf"});
    EXPECT_EQ(CHtmlToPdfConverter::BuildArguments(false, files), unpatched);
    EXPECT_EQ(CHtmlToPdfConverter::BuildArguments(true, files), patched);

    // The header and footer pages: A4's long side wide with the report's
    // side margins; 2.5 cm less the 5 mm header spacing, and 1 cm, high.
    const auto band = [](const char* height, const char* page, const char* pdf) {
        return std::vector<std::string>{"-q", "--page-width", "297mm", "--page-height", height, "--margin-top", "0",
                                        "--margin-bottom", "0", "--margin-left", "2cm", "--margin-right", "2cm",
                                        "--disable-local-file-access", "--allow", "/tmp/tarnel-report-a é", page, pdf};
    };
    EXPECT_EQ(CHtmlToPdfConverter::BuildBandArguments(true, files),
              band("20mm", "/tmp/tarnel-report-a é/header.html", "/tmp/tarnel-report-a é/header.pdf"));
    EXPECT_EQ(CHtmlToPdfConverter::BuildBandArguments(false, files),
              band("1cm", "/tmp/tarnel-report-a é/footer.html", "/tmp/tarnel-report-a é/footer.pdf"));
}

TEST(HtmlToPdfConverterTest, FindsTheProgramOnlyInAbsoluteFoldersOfThePath)
{
    tarnel_test::TempFolder folder;
    const fs::path bin = folder.Path() / "bin";
    const fs::path plain = folder.Path() / "plain";
    fs::create_directories(bin);
    fs::create_directories(plain);
    tarnel_test::WriteBytes(plain / "wkhtmltopdf", "not executable");
    tarnel_test::WriteBytes(bin / "wkhtmltopdf", "#!/bin/sh\n");
    ::chmod((bin / "wkhtmltopdf").c_str(), 0755);
    fs::create_directories(folder.Path() / "relative");
    tarnel_test::WriteBytes(folder.Path() / "relative" / "wkhtmltopdf", "#!/bin/sh\n");
    ::chmod((folder.Path() / "relative" / "wkhtmltopdf").c_str(), 0755);
    const fs::path previous = fs::current_path();
    fs::current_path(folder.Path());

    struct Case
    {
        std::string path;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {fmt::format("{}:{}", plain.string(), bin.string()), (bin / "wkhtmltopdf").string()},
        {fmt::format("relative::{}", plain.string()), ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<const std::string&>(CHtmlToPdfConverter::FindOnPath(c.path)), c.expected) << c.path;
    fs::current_path(previous);
}

TEST_F(PdfReportTest, HeaderAndFooterPages)
{
    MakeReportProject();
    const CProjectDocumentScope open(m_document);
    CHtmlReportWriter writer(nullptr);
    struct Case
    {
        bool header;
        const char* block;
        std::string text;
    };
    const std::vector<Case> cases = {
        {true, "header",
         "UK Design Flood EstimationSummary of ESS/Pooled Estimation Analysis using the QOV Statistical Method"},
        {false, "footer", "TARNEL Version: 5.0.0000 (0000)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.block);
        const fs::path path = m_out / fmt::format("page_{}.html", c.block);
        ASSERT_TRUE(c.header ? writer.WriteHeaderPage(path.string()) : writer.WriteFooterPage(path.string()));
        const std::string text = tarnel_test::ReadBytes(path);
        EXPECT_EQ(text.rfind("<!DOCTYPE HTML>\n<html lang=\"en\">\n\t<head>\n\t\t<meta charset=\"utf-8\" />\n", 0), 0u)
            << text;
        const pugi::xml_document page = html_test::Parse(text);
        const pugi::xml_node head = page.child("html").child("head");
        EXPECT_EQ(ChildNames(head), (std::vector<std::string>{"meta", "style"}));
        EXPECT_STREQ(head.child("style").attribute("type").value(), "text/css");
        EXPECT_STREQ(head.child("style").attribute("media").value(), "screen,print");
        EXPECT_EQ(std::string(head.child("style").text().get()).rfind("\nhtml {", 0), 0u);
        const pugi::xml_node body = page.child("html").child("body");
        EXPECT_EQ(ChildNames(body), std::vector<std::string>{"div"});
        EXPECT_STREQ(body.child("div").attribute("class").value(), c.block);
        EXPECT_EQ(html_test::AllText(body.child("div")), c.text);
        if (c.header)
        {
            EXPECT_EQ(ChildNames(body.child("div")), (std::vector<std::string>{"h1", "h2"}));
        }

        // An unwritable page: the one message for both, a warning.
        const std::string bad = (m_out / "missing" / "page.html").string();
        m_host.messages.clear();
        EXPECT_FALSE(c.header ? writer.WriteHeaderPage(bad) : writer.WriteFooterPage(bad));
        ASSERT_EQ(m_host.messages.size(), 1u);
        EXPECT_EQ(m_host.messages[0].text, "Unable to save report header file " + bad);
        EXPECT_EQ(m_host.messages[0].icon, Icon::Warning);
        EXPECT_EQ(m_host.messages[0].buttons, CIMessageService::Buttons::Ok);
    }
}

TEST_F(PdfReportTest, TheCommandsDialog)
{
    CPoolingGroup* group = MakeReportProject();
    m_document->ExportDesignFloodReport(nullptr, nullptr);
    EXPECT_TRUE(m_host.requests.empty());

    m_document->ExportDesignFloodReport(group, nullptr);
    ASSERT_EQ(m_host.requests.size(), 1u);
    const CFileDialogRequest& request = m_host.requests[0];
    EXPECT_FALSE(request.open);
    EXPECT_EQ(request.typeMask, 3616u);
    EXPECT_FALSE(request.multiSelect);
    EXPECT_EQ(static_cast<const std::string&>(request.initialFolder), "/remembered/folder");
    EXPECT_EQ(static_cast<const std::string&>(request.fileName), "TARNEL_DesignFloodEstimation_39001");
    EXPECT_TRUE(m_host.messages.empty());
    EXPECT_TRUE(FolderNames(m_out).empty());
}

TEST_F(PdfReportTest, TheExtensionDecidesTheReport)
{
    CPoolingGroup* group = MakeReportProject();
    InstallProgram(kCopyFixture);
    struct Case
    {
        std::string name;         // chosen in the dialog; empty: Cancel
        std::string selected;     // the extension of the filter the dialog closed on
        std::string writtenName;  // the file written; empty: none
        std::string written;      // its first bytes
        bool remembered;          // the next dialog opens in the report's folder
    };
    const std::string pdf = "%PDF-";
    const std::string html = "<!DOCTYPE HTML>";
    const std::string xml = "<?xml";
    const std::vector<Case> cases = {
        {"", "pdf", "", "", false},
        // A report's own extension, in any case, whatever the filter.
        {"Report.PDF", "pdf", "Report.PDF", pdf, false},
        {"Report.pdf", "xml", "Report.pdf", pdf, false},
        {"Report.xml", "html", "Report.xml", xml, false},
        {"Site 27.1 report.html", "pdf", "Site 27.1 report.html", html, true},
        // Any other name takes the filter's extension.
        {"report.txt", "pdf", "report.txt.pdf", pdf, false},
        {"Report.htm", "html", "Report.htm.html", html, true},
        {"r.pdf.exe", "xml", "r.pdf.exe.xml", xml, false},
        {".pdf", "pdf", ".pdf.pdf", pdf, false},
        {"report", "pdf", "report.pdf", pdf, false},
        {"report", "html", "report.html", html, true},
        {"report", "xml", "report.xml", xml, false},
    };
    const std::string remembered = "/remembered/folder";
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name + " with " + c.selected);
        fs::remove_all(m_out);
        fs::create_directories(m_out);
        m_state.SetLastExportDirectory(remembered);
        m_host.requests.clear();
        m_host.opened.clear();
        m_host.messages.clear();
        m_host.answer = c.name.empty() ? "" : (m_out / c.name).string();
        m_host.selectedExtension = c.selected;
        m_document->ExportDesignFloodReport(group, nullptr);
        EXPECT_TRUE(m_host.messages.empty()) << MessageTexts().front();
        const std::string path = (m_out / c.writtenName).string();
        if (c.writtenName.empty())
        {
            EXPECT_TRUE(FolderNames(m_out).empty());
        }
        else
        {
            EXPECT_EQ(FolderNames(m_out), std::vector<std::string>{c.writtenName});
            EXPECT_EQ(tarnel_test::ReadBytes(path).rfind(c.written, 0), 0u);
        }
        // Only the HTML report is opened.
        EXPECT_EQ(m_host.opened, c.written == html ? std::vector<std::string>{path} : std::vector<std::string>{});
        m_host.answer.clear();
        m_document->ExportDesignFloodReport(group, nullptr);
        ASSERT_EQ(m_host.requests.size(), 2u);
        EXPECT_EQ(static_cast<const std::string&>(m_host.requests[1].initialFolder),
                  c.remembered ? m_out.string() : remembered);
        EXPECT_TRUE(FolderNames(m_systemTemp).empty());
    }
}

TEST_F(PdfReportTest, ANameWithoutAReportExtensionAndNoFilterSaysWhichMakeOne)
{
    CPoolingGroup* group = MakeReportProject();
    InstallProgram(kCopyFixture);
    for (const char* name : {"report.txt", "report"})
    {
        SCOPED_TRACE(name);
        m_host.messages.clear();
        const std::string path = (m_out / name).string();
        m_host.answer = path;
        m_host.selectedExtension.clear();
        m_document->ExportDesignFloodReport(group, nullptr);
        EXPECT_EQ(MessageTexts(), std::vector<std::string>{
                                      "A report is written for a name ending in .pdf, .html or .xml; no report was "
                                      "written for " + path});
        EXPECT_EQ(m_host.messages.front().icon, Icon::Information);
        EXPECT_TRUE(FolderNames(m_out).empty());
        EXPECT_FALSE(fs::exists(m_work / "arguments-page")) << "no conversion runs";
    }
}

TEST_F(PdfReportTest, TheNameWithTheFiltersExtensionIsReplacedOnlyWhenTheUserSaysSo)
{
    // The dialog asked about "report.txt"; "report.txt.pdf" is asked about
    // here, No being the default.
    CPoolingGroup* group = MakeReportProject();
    InstallProgram(kCopyFixture);
    const std::string path = (m_out / "report.txt.pdf").string();
    for (const auto answer : {CIMessageService::Answer::No, CIMessageService::Answer::Yes})
    {
        tarnel_test::WriteBytes(path, "earlier report");
        m_host.messages.clear();
        m_host.questionAnswer = answer;
        m_host.answer = (m_out / "report.txt").string();
        m_document->ExportDesignFloodReport(group, nullptr);
        ASSERT_EQ(m_host.messages.size(), 1u);
        EXPECT_EQ(m_host.messages[0].text, path + " already exists.\nDo you want to replace it?");
        EXPECT_EQ(m_host.messages[0].icon, Icon::Warning);
        EXPECT_EQ(m_host.messages[0].buttons, CIMessageService::Buttons::YesNo);
        if (answer == CIMessageService::Answer::No)
        {
            EXPECT_EQ(tarnel_test::ReadBytes(path), "earlier report");
        }
        else
        {
            EXPECT_EQ(tarnel_test::ReadBytes(path).rfind("%PDF-", 0), 0u);
        }
        EXPECT_EQ(FolderNames(m_out), std::vector<std::string>{"report.txt.pdf"});
    }
}

TEST_F(PdfReportTest, AnHtmlReportNothingCanShowNamesItsFile)
{
    CPoolingGroup* group = MakeReportProject();
    m_host.openerStarts = false;
    const std::string path = (m_out / "Rapport é.html").string();
    m_host.answer = path;
    m_document->ExportDesignFloodReport(group, nullptr);
    EXPECT_EQ(m_host.opened, std::vector<std::string>{path});
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"No web browser could be started to show the report.\n\n"
                                                       "The report is at:\n" + path});
    EXPECT_EQ(m_host.messages.front().icon, Icon::Information);
    EXPECT_EQ(tarnel_test::ReadBytes(path).rfind("<!DOCTYPE HTML>", 0), 0u);
    // A written report: the next dialog opens in its folder.
    m_host.answer.clear();
    m_document->ExportDesignFloodReport(group, nullptr);
    EXPECT_EQ(static_cast<const std::string&>(m_host.requests.back().initialFolder), m_out.string());
}

TEST_F(PdfReportTest, FailedReportsSayWhyInOneBox)
{
    CPoolingGroup* group = MakeReportProject();
    InstallProgram(kCopyFixture);
    const std::string missing = (m_out / "missing").string();
    struct Case
    {
        std::string path;
        bool withReason;  // the box adds ". " and why the file was not written
        bool converted;
    };
    const std::vector<Case> cases = {
        {missing + "/Report.html", true, false},
        {missing + "/Report.xml", true, false},
        // Converted, then not copied into a folder that is not there: the
        // box says why, as for the other two.
        {missing + "/Report.pdf", true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        m_host.messages.clear();
        m_host.opened.clear();
        fs::remove(m_work / "arguments-page");
        m_host.answer = c.path;
        m_document->ExportDesignFloodReport(group, nullptr);
        ASSERT_EQ(m_host.messages.size(), 1u);
        if (c.withReason)
            EXPECT_EQ(m_host.messages.back().text.rfind("Failed to create report " + c.path + ". ", 0), 0u)
                << m_host.messages.back().text;
        else
            EXPECT_EQ(m_host.messages.back().text, "Failed to create report " + c.path);
        EXPECT_EQ(m_host.messages.back().icon, Icon::Warning);
        EXPECT_TRUE(m_host.opened.empty());
        EXPECT_FALSE(fs::exists(c.path));
        EXPECT_EQ(fs::exists(m_work / "arguments-page"), c.converted);
        EXPECT_TRUE(FolderNames(m_systemTemp).empty());
    }
}

TEST_F(PdfReportTest, ReportNamesAsLongAsANameCanBe)
{
    // The files in the temporary folder have names of their own, so a name
    // of up to 255 bytes (the most a folder entry holds) makes a report.
    CPoolingGroup* group = MakeReportProject();
    InstallProgram(kCopyFixture);
    for (const std::size_t length : {244u, 250u, 255u})
    {
        SCOPED_TRACE(length);
        fs::remove_all(m_out);
        fs::create_directories(m_out);
        m_host.messages.clear();
        const std::string name = std::string(length - 4, 'r') + ".pdf";
        m_host.answer = (m_out / name).string();
        m_document->ExportDesignFloodReport(group, nullptr);
        EXPECT_TRUE(m_host.messages.empty()) << MessageTexts().front();
        EXPECT_EQ(FolderNames(m_out), std::vector<std::string>{name});
        if (pdf_test::HavePdfTools())
        {
            EXPECT_EQ(pdf_test::ReadPageTexts((m_out / name).string()).size(), 3u);
        }
        EXPECT_TRUE(FolderNames(m_systemTemp).empty());
    }
}

TEST_F(PdfReportTest, PdfThroughTheProgram)
{
    CPoolingGroup* group = MakeReportProject();
    const CEnvironmentScope display("DISPLAY", nullptr);
    const CEnvironmentScope wayland("WAYLAND_DISPLAY", nullptr);
    const CEnvironmentScope platform("QT_QPA_PLATFORM", nullptr);
    InstallProgram(kCopyFixture);
    const std::string path = (m_out / "Rapport é.pdf").string();
    m_host.answer = path;
    m_document->ExportDesignFloodReport(group, nullptr);

    EXPECT_TRUE(m_host.messages.empty()) << MessageTexts().front();
    EXPECT_EQ(tarnel_test::ReadBytes(m_work / "platform"), "offscreen");
    EXPECT_TRUE(FolderNames(m_systemTemp).empty());

    // Every page of the report with the header page's text over it and the
    // footer page's text under it, drawn after the page's own.
    if (pdf_test::HavePdfTools())
    {
        const std::vector<std::string> pages = pdf_test::ReadPageTexts(path);
        EXPECT_EQ(pages, (std::vector<std::string>{"Body page one\nHeader band\nFooter band\n",
                                                   "Body page two\nHeader band\nFooter band\n",
                                                   "Body page three\nHeader band\nFooter band\n"}));
    }

    // The folder the program was given held the page, its header and
    // footer pages and the chart images under names of their own, and
    // nothing of the user's (besides the program's own PDF files).
    std::vector<std::string> expected = {"footer.html", "header.html", "report.html"};
    for (const std::string& name : kPdfChartNames)
        expected.push_back(name + ".svg");
    std::sort(expected.begin(), expected.end());
    std::vector<std::string> listed;
    for (const std::string& name : WorkLines("listing-page"))
        if (name != "page.pdf" && name != "header.pdf" && name != "footer.pdf")
            listed.push_back(name);
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, expected);

    // Three runs: the report page and the header and footer pages, each
    // with its list, the folder being the one the page was in, under the
    // system's temporary folder.
    const std::vector<std::string> arguments = WorkLines("arguments-page");
    ASSERT_EQ(arguments.size(), 18u);
    const fs::path folder = arguments[15];
    EXPECT_EQ(folder.parent_path(), m_systemTemp);
    EXPECT_EQ(folder.filename().string().rfind("tarnel-report-", 0), 0u);
    CHtmlToPdfConverter::Files files = ConverterFiles(folder);
    EXPECT_EQ(arguments, CHtmlToPdfConverter::BuildArguments(false, files));
    EXPECT_EQ(WorkLines("arguments-header"), CHtmlToPdfConverter::BuildBandArguments(true, files));
    EXPECT_EQ(WorkLines("arguments-footer"), CHtmlToPdfConverter::BuildBandArguments(false, files));

    // The PDF form of the page without the header and footer blocks,
    // referring to images of the folder; the header and footer pages.
    const pugi::xml_document page = html_test::Parse(tarnel_test::ReadBytes(m_work / "page.html"));
    EXPECT_FALSE(page.select_node("//div[@class='header']"));
    EXPECT_FALSE(page.select_node("//div[@class='footer']"));
    EXPECT_FALSE(page.select_node("//body/h1[not(parent::div)]"));
    std::set<std::string> sources;
    for (const pugi::xpath_node image : page.select_nodes("//img"))
        sources.insert(image.node().attribute("src").value());
    EXPECT_EQ(sources.size(), 19u);
    EXPECT_EQ(sources.count("POT_time_series.svg"), 0u);
    for (const std::string& source : sources)
        EXPECT_TRUE(std::binary_search(listed.begin(), listed.end(), source)) << source;
    const pugi::xml_document header = html_test::Parse(tarnel_test::ReadBytes(m_work / "header.html"));
    EXPECT_TRUE(header.select_node("//body/div[@class='header']/h1"));
    const pugi::xml_document footer = html_test::Parse(tarnel_test::ReadBytes(m_work / "footer.html"));
    EXPECT_EQ(html_test::AllText(footer.select_node("//body/div[@class='footer']").node()),
              "TARNEL Version: 5.0.0000 (0000)");
}

TEST_F(PdfReportTest, FailedConversionsLeaveTheChosenFile)
{
    CPoolingGroup* group = MakeReportProject();
    const std::string path = (m_out / "Report.pdf").string();
    struct Case
    {
        const char* what;
        std::string body;
        std::chrono::milliseconds timeLimit;
        std::string program;  // empty: the script
        std::string firstMessage;
    };
    // One run does the command, the others copy their fixtures.
    const auto onlyRun = [](const char* run, const char* command) {
        return fmt::format("if [ \"$run\" = {} ]; then {}; else cp \"$fixture\" \"$out\"; fi", run, command);
    };
    const std::string missingProgram = (m_work / "no-such-program").string();
    const std::string missingMessage =
        "PDF reports need the program wkhtmltopdf, which was not found. Install the package wkhtmltopdf.";
    const auto limit = CHtmlToPdfConverter::kDefaultTimeLimit;
    const std::vector<Case> cases = {
        {"exit 1 after writing", "cp \"$fixture\" \"$out\"; exit 1", limit, "", ""},
        {"exit 0 writing nothing", "exit 0", limit, "", ""},
        {"outlives the limit", "sleep 30; cp \"$fixture\" \"$out\"", std::chrono::milliseconds(300), "", ""},
        {"no program", "", limit, missingProgram, missingMessage},
        // Exit status 0, and what it leaves is no whole PDF.
        {"cut in the middle", onlyRun("page", "head -c $(($(wc -c < \"$fixture\") / 2)) \"$fixture\" > \"$out\""),
         limit, "", ""},
        {"cut before its end mark", onlyRun("page", "head -c -6 \"$fixture\" > \"$out\""), limit, "", ""},
        {"cut by a file-size limit", onlyRun("page", "ulimit -f 1; cat \"$fixture\" > \"$out\"; exit 0"), limit, "", ""},
        {"random bytes", onlyRun("page", "head -c 4096 /dev/urandom > \"$out\""), limit, "", ""},
        {"the HTML page", onlyRun("page", "cp \"$page\" \"$out\""), limit, "", ""},
        {"a PDF after its page", onlyRun("page", "{ cp \"$fixture\" \"$out\"; cat \"$fixture\" >> \"$out\"; } && "
                                                 "printf 'junk' >> \"$out\""),
         limit, "", ""},
        {"an object not where the table says",
         onlyRun("page", "sed 's/^0000000009 00000 n/0000000019 00000 n/' \"$fixture\" > \"$out\""), limit, "", ""},
        {"the header page fails", onlyRun("header", "exit 1"), limit, "", ""},
        {"the footer page is random bytes", onlyRun("footer", "head -c 2048 /dev/urandom > \"$out\""), limit, "",
         ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        tarnel_test::WriteBytes(path, "earlier report");
        m_host.messages.clear();
        InstallProgram(c.body, "wkhtmltopdf 0.12.6", c.timeLimit);
        if (!c.program.empty())
            CHtmlToPdfConverter::SetSetup({c.program, c.timeLimit});
        m_host.answer = path;
        const auto start = std::chrono::steady_clock::now();
        m_document->ExportDesignFloodReport(group, nullptr);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
        std::vector<std::string> expected;
        if (!c.firstMessage.empty())
            expected.push_back(c.firstMessage);
        expected.push_back("Failed to create report " + path);
        EXPECT_EQ(MessageTexts(), expected);
        EXPECT_EQ(m_host.messages.back().icon, Icon::Warning);
        EXPECT_EQ(tarnel_test::ReadBytes(path), "earlier report");
        EXPECT_EQ(FolderNames(m_out), std::vector<std::string>{"Report.pdf"});
        EXPECT_TRUE(FolderNames(m_systemTemp).empty());
    }
}

TEST_F(PdfReportTest, AConversionThreadThatCannotStartFailsTheReport)
{
    // The system starts no more threads (an address-space limit): the
    // conversion fails once the runs already started have ended, as a failed
    // run fails it. The chosen file stays, no temporary file is left, and
    // the report says so in its box; the program goes on.
    CPoolingGroup* group = MakeReportProject();
    const std::string path = (m_out / "Report.pdf").string();
    const char* const runs[] = {"report page", "header page", "footer page"};
    for (int failing = 0; failing < 3; ++failing)
    {
        SCOPED_TRACE(runs[failing]);
        InstallProgram(kCopyFixture);
        CHtmlToPdfConverter::Setup setup = CHtmlToPdfConverter::SetSetup({});
        setup.beforeThreadStart = [failing](int run) {
            if (run == failing)
                throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again),
                                        "thread");
        };
        CHtmlToPdfConverter::SetSetup(setup);

        CHtmlToPdfConverter converter;
        const fs::path own = m_work / fmt::format("own-{}", failing);
        fs::create_directories(own);
        EXPECT_FALSE(converter.Convert(ConverterFiles(own)));
        EXPECT_TRUE(converter.GetError().starts_with(fmt::format("{}: no thread could be started", runs[failing])))
            << converter.GetError();
        EXPECT_FALSE(fs::exists(own / "report.pdf"));

        tarnel_test::WriteBytes(path, "earlier report");
        m_host.messages.clear();
        m_host.answer = path;
        m_document->ExportDesignFloodReport(group, nullptr);
        EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Failed to create report " + path});
        EXPECT_EQ(tarnel_test::ReadBytes(path), "earlier report");
        EXPECT_EQ(FolderNames(m_out), std::vector<std::string>{"Report.pdf"});
        EXPECT_TRUE(FolderNames(m_systemTemp).empty());
    }
}

TEST_F(PdfReportTest, AReportStoppedByLackOfMemorySaysSoOnceAndLeavesTheChosenFile)
{
    // Memory runs out while the report is made (the chart images drawn, or
    // the first allocation of the report's tree refused): the report is not
    // made, the chosen file stays, and one box names it with the reason,
    // never a temporary page.
    CPoolingGroup* group = MakeReportProject();
    InstallProgram(kCopyFixture);
    struct Case
    {
        const char* name;
        const char* file;
        bool chartsFail;
    };
    const Case cases[] = {
        {"PDF, chart images", "Report.pdf", true},
        {"PDF, page tree", "Report.pdf", false},
        {"HTML, page tree", "Report.html", false},
        {"XML, report tree", "Report.xml", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = (m_out / c.file).string();
        tarnel_test::WriteBytes(path, "earlier report");
        m_host.messages.clear();
        m_host.answer = path;
        {
            m_host.chartsRunOutOfMemory = c.chartsFail;
            const CXmlMemory::CFailureScope refuse(c.chartsFail ? 0 : 1);
            m_document->ExportDesignFloodReport(group, nullptr);
            m_host.chartsRunOutOfMemory = false;
        }
        EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Failed to create report " + path +
                                                           ". There was not enough memory to make the report."});
        EXPECT_EQ(tarnel_test::ReadBytes(path), "earlier report");
        EXPECT_TRUE(FolderNames(m_systemTemp).empty());
        fs::remove(path);
    }
}

TEST_F(PdfReportTest, AWrittenReportWhoseShowingFailsIsToldWhereItIs)
{
    // The report is written whole; then its showing fails. Before, the box
    // called the report failed (or, when that box could not be made, the
    // command's memory box followed): the box says what landed and where.
    CPoolingGroup* group = MakeReportProject();
    const std::string path = (m_out / "Report.html").string();
    m_host.answer = path;
    struct Case
    {
        const char* name;
        std::function<void()> openerFailure;
        bool openerStarts;
        std::string told;
    };
    const Case cases[] = {
        {"the opener throws", [] { throw std::runtime_error("the browser could not be asked"); }, true,
         "The report was written, but it could not be shown: the browser could not be asked\n\n"
         "The report is at:\n" + path},
        // Before, told as if no browser could be started.
        {"the opener throws an empty text", [] { throw std::runtime_error(""); }, true,
         "The report was written, but it could not be shown: the showing stopped before it finished.\n\n"
         "The report is at:\n" + path},
        {"the opener throws no std::exception", [] { throw 42; }, true,
         "The report was written, but it could not be shown: the showing stopped before it finished.\n\n"
         "The report is at:\n" + path},
        {"the opener runs out of memory", [] { throw std::bad_alloc(); }, true,
         "The report was written, but it could not be shown: there was not enough memory.\n\n"
         "The report is at:\n" + path},
        {"no opener", nullptr, false, "No web browser could be started to show the report.\n\nThe report is at:\n" + path},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        fs::remove(path);
        m_host.messages.clear();
        m_host.openerFailure = c.openerFailure;
        m_host.openerStarts = c.openerStarts;
        m_document->ExportDesignFloodReport(group, nullptr);
        EXPECT_EQ(MessageTexts(), std::vector<std::string>{c.told});
        EXPECT_EQ(tarnel_test::ReadBytes(path).rfind("<!DOCTYPE HTML>", 0), 0u);
    }

    // The box that says where cannot be made: its failure goes on to the
    // command, with no box that calls the report failed.
    fs::remove(path);
    m_host.messages.clear();
    m_host.messageRunsOutOfMemory = true;
    EXPECT_THROW(m_document->ExportDesignFloodReport(group, nullptr), std::bad_alloc);
    m_host.messageRunsOutOfMemory = false;
    EXPECT_TRUE(m_host.messages.empty());
    EXPECT_EQ(tarnel_test::ReadBytes(path).rfind("<!DOCTYPE HTML>", 0), 0u);

    // The next report is made and shown.
    m_host.openerFailure = nullptr;
    m_host.openerStarts = true;
    m_host.opened.clear();
    m_document->ExportDesignFloodReport(group, nullptr);
    EXPECT_TRUE(m_host.messages.empty());
    EXPECT_EQ(m_host.opened, std::vector<std::string>{path});
}

TEST_F(PdfReportTest, TheConverterRunsWithTheDefaultFileSizeSignal)
{
    // Ignored here, the signal is the default in the converter again: a
    // file-size limit ends the program instead of letting it report success
    // over a cut file.
    CPoolingGroup* group = MakeReportProject();
    InstallProgram(kCopyFixture);
    struct sigaction ignore {};
    struct sigaction previous {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGXFSZ, &ignore, &previous);
    m_host.answer = (m_out / "Report.pdf").string();
    m_document->ExportDesignFloodReport(group, nullptr);
    ::sigaction(SIGXFSZ, &previous, nullptr);
    EXPECT_TRUE(m_host.messages.empty()) << MessageTexts().front();

    // "SigIgn:" and the ignored signals as a hexadecimal mask, bit n - 1
    // for signal n.
    for (const char* run : {"page", "header", "footer"})
    {
        const std::vector<std::string> line = WorkLines(std::string("ignored-") + run);
        ASSERT_EQ(line.size(), 1u) << run;
        const unsigned long long ignored = std::stoull(line[0].substr(line[0].find_first_of("0123456789abcdef")), nullptr, 16);
        EXPECT_EQ(ignored & (1ULL << (SIGXFSZ - 1)), 0u) << run;
        EXPECT_EQ(ignored & (1ULL << (SIGPIPE - 1)), 0u) << run;
    }
}

TEST_F(PdfReportTest, TheProgramIsAskedForItsVersionOncePerProcess)
{
    CPoolingGroup* group = MakeReportProject();
    InstallProgram(kCopyFixture);
    for (const char* name : {"First.pdf", "Second.pdf"})
    {
        m_host.answer = (m_out / name).string();
        m_document->ExportDesignFloodReport(group, nullptr);
    }
    EXPECT_TRUE(m_host.messages.empty()) << MessageTexts().front();
    EXPECT_EQ(FolderNames(m_out), (std::vector<std::string>{"First.pdf", "Second.pdf"}));

    // From several threads at once: still the one question.
    std::vector<std::thread> threads;
    std::vector<char> patched(4, 1);
    for (std::size_t i = 0; i < patched.size(); ++i)
        threads.emplace_back([&patched, i] { patched[i] = CHtmlToPdfConverter().IsPatched(); });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(patched, std::vector<char>(4, 0));
    EXPECT_EQ(WorkLines("version-calls").size(), 1u);

    // A program put in its place is asked again.
    InstallProgram(kCopyFixture, "wkhtmltopdf 0.12.6 (with patched qt)");
    EXPECT_TRUE(CHtmlToPdfConverter().IsPatched());
    EXPECT_EQ(WorkLines("version-calls").size(), 2u);
}

TEST_F(PdfReportTest, EncryptedPagesFromTheConverterGiveAnUnencryptedReport)
{
    // The converter's PDF files encrypted (AES-256, no user password, no
    // printing, no copying): the report opens without a password and with
    // every permission, and holds the same texts, with either build.
    struct Case
    {
        const char* version;
        std::vector<const char*> runs;
        std::vector<std::string> pages;
    };
    const std::vector<Case> cases = {
        {"wkhtmltopdf 0.12.6",
         {"page", "header", "footer"},
         {"Body page one\nHeader band\nFooter band\n", "Body page two\nHeader band\nFooter band\n",
          "Body page three\nHeader band\nFooter band\n"}},
        {"wkhtmltopdf 0.12.6 (with patched qt)", {"report"}, {"Patched page\n"}},
    };
    CPoolingGroup* group = MakeReportProject();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.version);
        for (const char* run : c.runs)
        {
            const fs::path fixture = m_work / fmt::format("fixture-{}.pdf", run);
            const std::string plain = tarnel_test::ReadBytes(fixture);
            QPDF pdf;
            pdf.processMemoryFile(run, plain.data(), plain.size());
            QPDFWriter writer(pdf, fixture.c_str());
            writer.setR6EncryptionParameters("", "owner secret", false, false, false, false, false, false,
                                             qpdf_r3p_none, true);
            writer.write();
            QPDF check;
            check.processFile(fixture.c_str());
            ASSERT_TRUE(check.isEncrypted()) << run;
            ASSERT_FALSE(check.allowPrintLowRes()) << run;
        }
        InstallProgram(kCopyFixture, c.version);
        const std::string path = (m_out / "Report.pdf").string();
        m_host.messages.clear();
        m_host.answer = path;
        m_document->ExportDesignFloodReport(group, nullptr);
        EXPECT_TRUE(m_host.messages.empty()) << MessageTexts().front();

        QPDF report;
        report.processFile(path.c_str());
        EXPECT_FALSE(report.isEncrypted());
        EXPECT_TRUE(report.allowPrintHighRes());
        EXPECT_TRUE(report.allowExtractAll());
        EXPECT_TRUE(report.allowModifyAll());
        if (pdf_test::HavePdfTools())
        {
            EXPECT_EQ(pdf_test::ReadPageTexts(path), c.pages);
        }
        EXPECT_TRUE(FolderNames(m_systemTemp).empty());
    }
}

TEST_F(PdfReportTest, APatchedBuildDrawsTheHeaderAndFooterPages)
{
    CPoolingGroup* group = MakeReportProject();
    InstallProgram(kCopyFixture, "wkhtmltopdf 0.12.6 (with patched qt)");
    const std::string path = (m_out / "Report.pdf").string();
    m_host.answer = path;
    m_document->ExportDesignFloodReport(group, nullptr);
    EXPECT_TRUE(m_host.messages.empty()) << MessageTexts().front();
    // The program's own PDF, in one run.
    EXPECT_EQ(tarnel_test::ReadBytes(path), tarnel_test::ReadBytes(m_work / "fixture-report.pdf"));
    EXPECT_FALSE(fs::exists(m_work / "arguments-page"));
    const std::string arguments = tarnel_test::ReadBytes(m_work / "arguments-report");
    EXPECT_NE(arguments.find("--header-html\n"), std::string::npos);
    EXPECT_NE(arguments.find("/footer.html\n"), std::string::npos);
    const pugi::xml_document page = html_test::Parse(tarnel_test::ReadBytes(m_work / "report.html"));
    EXPECT_FALSE(page.select_node("//div[@class='header']"));
    EXPECT_FALSE(page.select_node("//div[@class='footer']"));
}

TEST_F(PdfReportTest, ThePdfOfTheInstalledProgram)
{
    if (CHtmlToPdfConverter::FindProgram().empty() || ReadProgramOutput({"sh", "-c", "command -v pdfinfo"}).empty())
        GTEST_SKIP() << "wkhtmltopdf or pdfinfo is not installed";
    CPoolingGroup* group = MakeReportProject();
    group->GetSiteOfInterest()->SetName("Rivière Test");
    m_host.chartBytes = kSmallSvg;
    const std::string path = (m_out / "Rapport é.pdf").string();
    m_host.answer = path;
    m_document->ExportDesignFloodReport(group, nullptr);
    ASSERT_TRUE(m_host.messages.empty()) << MessageTexts().front();
    EXPECT_TRUE(FolderNames(m_systemTemp).empty());

    const std::string info = ReadProgramOutput({"pdfinfo", path});
    EXPECT_NE(info.find("Page size:       842 x 595 pts (A4)"), std::string::npos) << info;
    const std::size_t pagesAt = info.find("Pages:");
    ASSERT_NE(pagesAt, std::string::npos);
    EXPECT_GE(std::stoi(info.substr(pagesAt + 6)), 11) << info;

    const std::string text = ReadProgramOutput({"pdftotext", "-layout", path, "-"});
    for (const char* expected : {"UK Design Flood Estimation",
                                 "Summary of ESS/Pooled Estimation Analysis using the QOV Statistical Method",
                                 "Site details", "Rivière Test", "TARNEL Version: 5.0.0000 (0000)"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    const std::size_t number = text.find("Site number:");
    ASSERT_NE(number, std::string::npos);
    const std::string line = text.substr(number, text.find('\n', number) - number);
    EXPECT_NE(line.find("39001"), std::string::npos) << line;

    // Every image the page refers to reached the PDF as vector graphics:
    // no picture at all (a missing image would be a 16 x 16 placeholder
    // picture).
    const std::string images = ReadProgramOutput({"pdfimages", "-list", path});
    std::size_t rows = 0;
    std::istringstream lines(images);
    for (std::string row; std::getline(lines, row);)
        if (row.find(" image ") != std::string::npos)
            ++rows;
    EXPECT_EQ(rows, 0u) << images;
    if (const char* keep = std::getenv("TARNEL_SCREENSHOT_DIR"))
        fs::copy_file(path, fs::path(keep) / "design_flood_report.pdf", fs::copy_options::overwrite_existing);
}

TEST_F(PdfReportTest, TheInstalledProgramPutsTheHeaderAndFooterOnEveryPage)
{
    if (CHtmlToPdfConverter::FindProgram().empty() || !pdf_test::HavePdfTools())
        GTEST_SKIP() << "wkhtmltopdf, pdftotext or pdfinfo is not installed";
    // A group long enough for a report of more than 20 pages.
    CDocTarnelQOV& document = NewDocument();
    m_document = &document;
    document.SetHost(&m_host);
    document.SetMessageService(&m_host);
    const std::vector<float>* flows[] = {&report_test::kFlowsA, &report_test::kFlowsB, &report_test::kFlowsC};
    std::vector<CStation*> members;
    for (std::uint32_t i = 0; i < 150; ++i)
        members.push_back(AddStation(document, 20001 + i, *flows[i % 3]));
    CPoolingGroup* group = AddGroup(document, members.front(), members);
    m_host.chartBytes = kSmallSvg;

    // The converter's files in a folder of the test's, which keeps the
    // report's pages as converted before the overlay (page.pdf).
    const fs::path folder = m_work / "conversion";
    fs::create_directories(folder);
    CHtmlToPdfConverter::Files files = ConverterFiles(folder);
    {
        const CProjectDocumentScope open(m_document);
        CHtmlReportWriter writer(nullptr);
        ASSERT_TRUE(writer.Save(*group, files.page, true, true));
        ASSERT_TRUE(writer.WriteHeaderPage(files.header));
        ASSERT_TRUE(writer.WriteFooterPage(files.footer));
    }
    CHtmlToPdfConverter converter;
    ASSERT_FALSE(converter.IsPatched()) << "the test is for the unpatched build";
    ASSERT_TRUE(converter.Convert(files)) << converter.GetError();
    const std::string pagesPdf = (folder / CHtmlToPdfConverter::kPagePdfName).string();
    const std::string info = ReadProgramOutput({"pdfinfo", files.output});
    EXPECT_NE(info.find("Page size:       842 x 595 pts (A4)"), std::string::npos) << info;

    // Each page's text is the report page's text of that page followed by
    // the header's two lines and the footer's line.
    const std::vector<std::string> body = pdf_test::ReadPageTexts(pagesPdf);
    const std::vector<std::string> pages = pdf_test::ReadPageTexts(files.output);
    EXPECT_GE(pages.size(), 20u);
    ASSERT_EQ(pages.size(), body.size());
    const std::string header = "UK Design Flood Estimation\n"
                               "Summary of ESS/Pooled Estimation Analysis using the QOV Statistical Method\n";
    const std::string footer = "TARNEL Version: 5.0.0000 (0000)\n";
    for (std::size_t i = 0; i < pages.size(); ++i)
        EXPECT_EQ(pages[i], body[i] + header + footer) << "page " << i + 1;
    // The report page itself carries no header.
    for (const std::string& text : body)
        EXPECT_EQ(text.find("UK Design Flood Estimation"), std::string::npos);

    // Where they lie, in points from the top: the header within the top
    // margin less its 5 mm spacing, the footer within the bottom margin,
    // the report's own words where they were and between the two.
    const double pointsPerCm = 72.0 / 2.54;
    const double headerBottom = 2.0 * pointsPerCm;
    const double bodyTop = 2.5 * pointsPerCm;
    const double footerTop = 595.0 - 1.0 * pointsPerCm;
    const std::vector<std::vector<pdf_test::Word>> bodyWords = pdf_test::ReadPageWords(pagesPdf);
    const std::vector<std::vector<pdf_test::Word>> pageWords = pdf_test::ReadPageWords(files.output);
    ASSERT_EQ(pageWords.size(), pages.size());
    ASSERT_EQ(bodyWords.size(), pages.size());
    for (std::size_t i = 0; i < pageWords.size(); ++i)
    {
        SCOPED_TRACE("page " + std::to_string(i + 1));
        std::string headerText;
        std::string footerText;
        std::vector<pdf_test::Word> middle;
        for (const pdf_test::Word& word : pageWords[i])
        {
            if (word.bottom <= headerBottom)
                headerText += word.text + " ";
            else if (word.top >= footerTop)
                footerText += word.text + " ";
            else
                middle.push_back(word);
        }
        EXPECT_EQ(headerText, "UK Design Flood Estimation Summary of ESS/Pooled Estimation Analysis using the QOV "
                              "Statistical Method ");
        EXPECT_EQ(footerText, "TARNEL Version: 5.0.0000 (0000) ");
        EXPECT_EQ(middle, bodyWords[i]);
        for (const pdf_test::Word& word : bodyWords[i])
        {
            EXPECT_GE(word.top, bodyTop - 1.0) << word.text;
            EXPECT_LE(word.bottom, footerTop + 1.0) << word.text;
        }
    }

    // The member tables run over several pages: each page with rows of a
    // table holds its heading and column headings, and no page ends with a
    // heading.
    pugi::xml_document page;
    {
        const CProjectDocumentScope open(m_document);
        page = html_test::BuildDom(*group, true, true);
    }
    const std::vector<pdf_test::TableWords> tables = pdf_test::ReadTables(page);
    const std::vector<pdf_test::Words> bodies = pdf_test::ReadBodyWords(pagesPdf, {});
    const pdf_test::HeadingFaults faults = pdf_test::FindHeadingFaults(bodies, tables, pdf_test::ReadHeadings(page));
    EXPECT_GE(faults.pagesWithRows, 15u);
    EXPECT_TRUE(faults.rowsWithoutHeading.empty())
        << faults.rowsWithoutHeading.size() << " pages hold rows of a table without its headings:\n"
        << fmt::format("{}", fmt::join(faults.rowsWithoutHeading, "\n"));
    EXPECT_TRUE(faults.loneHeadings.empty()) << fmt::format("{}", fmt::join(faults.loneHeadings, "\n"));
    if (const char* keep = std::getenv("TARNEL_SCREENSHOT_DIR"))
        fs::copy_file(fs::path(static_cast<const std::string&>(files.output)), fs::path(keep) / "design_flood_report_long.pdf",
                      fs::copy_options::overwrite_existing);
}

// Names and locations without a space (200 and 500 characters), in groups
// of 26 and 200 members: every word of the report lies on its page, whose
// text is printed at the size it has in a report of short names (the
// converter shrinks every page to fit a table wider than the page), no row
// of a member table is cut across two pages, and the member tables' parts
// fill their pages: each page with rows of them is filled past its middle.
TEST_F(PdfReportTest, LongNamesWithoutSpacesStayOnThePages)
{
    if (CHtmlToPdfConverter::FindProgram().empty() || !pdf_test::HavePdfTools())
        GTEST_SKIP() << "wkhtmltopdf, pdftotext or pdfinfo is not installed";
    const std::vector<float>* flows[] = {&report_test::kFlowsA, &report_test::kFlowsB, &report_test::kFlowsC};
    // The words of the report of a project of that many members, each named
    // number + letters when long (of that many characters) or "Beck" and
    // "Mill".
    const auto report = [&](std::uint32_t count, std::size_t length, const std::string& file) {
        CDocTarnelQOV& document = NewDocument();
        m_document = &document;
        document.SetHost(&m_host);
        document.SetMessageService(&m_host);
        std::vector<CStation*> members;
        for (std::uint32_t i = 0; i < count; ++i)
        {
            CStation* station = AddStation(document, 20001 + i, *flows[i % 3]);
            const std::string number = std::to_string(20001 + i);
            station->SetName(length > 0 ? "Name" + number + std::string(length - 9, 'n') : "Beck");
            station->SetLocation(length > 0 ? "Place" + number + std::string(length - 10, 'p') : "Mill");
            station->ClearModified();
            members.push_back(station);
        }
        CPoolingGroup* group = AddGroup(document, members.front(), members);
        m_host.chartBytes = kSmallSvg;
        const std::string path = (m_out / file).string();
        m_host.answer = path;
        m_document->ExportDesignFloodReport(group, nullptr);
        EXPECT_TRUE(m_host.messages.empty()) << MessageTexts().front();
        if (const char* keep = std::getenv("TARNEL_SCREENSHOT_DIR"))
            fs::copy_file(path, fs::path(keep) / file, fs::copy_options::overwrite_existing);
        return pdf_test::ReadPageWords(path);
    };
    // A4 landscape: 842 x 595 points; the report's text between the top
    // margin of 2.5 cm and the bottom one of 1 cm.
    constexpr double kPageWidth = 842.0;
    constexpr double kPageHeight = 595.0;
    constexpr double kPointsPerCm = 72.0 / 2.54;
    constexpr double kTextTop = 2.5 * kPointsPerCm;
    constexpr double kTextBottom = kPageHeight - 1.0 * kPointsPerCm;
    // The heading over the member tables: its height tells the text's size.
    const auto headingHeight = [](const std::vector<std::vector<pdf_test::Word>>& pages) {
        for (const std::vector<pdf_test::Word>& page : pages)
            for (std::size_t i = 0; i + 3 < page.size(); ++i)
                if (page[i].text == "Growth" && page[i + 1].text == "curve" && page[i + 2].text == "data")
                    return page[i].bottom - page[i].top;
        return 0.0;
    };

    struct Case
    {
        std::uint32_t members;
        std::size_t length;
    };
    for (const Case& c : {Case{26, 200}, Case{26, 500}, Case{200, 500}})
    {
        const std::string name = fmt::format("{}_members_{}_characters", c.members, c.length);
        SCOPED_TRACE(name);
        const std::vector<std::vector<pdf_test::Word>> shortPages =
            report(c.members, 0, fmt::format("report_{}_members_short_names.pdf", c.members));
        const std::vector<std::vector<pdf_test::Word>> longPages =
            report(c.members, c.length, "report_" + name + ".pdf");
        ASSERT_FALSE(shortPages.empty());
        ASSERT_FALSE(longPages.empty());

        std::size_t pieces = 0;
        for (std::size_t i = 0; i < longPages.size(); ++i)
            for (const pdf_test::Word& word : longPages[i])
            {
                EXPECT_TRUE(word.left >= 0.0 && word.right <= kPageWidth && word.top >= 0.0 &&
                            word.bottom <= kPageHeight)
                    << "page " << i + 1 << ": " << word.text << " from " << word.left << " to " << word.right;
                if (word.text.find("nnnnnnnnnn") != std::string::npos ||
                    word.text.find("pppppppppp") != std::string::npos)
                    ++pieces;
            }
        // The names are there, broken into lines.
        EXPECT_GT(pieces, c.members * 2u);

        // The pages are not shrunk.
        const double shortHeight = headingHeight(shortPages);
        ASSERT_GT(shortHeight, 0.0);
        EXPECT_NEAR(headingHeight(longPages), shortHeight, 0.05 * shortHeight);

        // The member tables' rows, each "20002 (Name20002nn... @
        // Place20002pp...)" broken into lines: every row that starts on a
        // page ends there, and a page with rows is filled past its middle.
        std::size_t pagesWithRows = 0;
        for (std::size_t i = 0; i < longPages.size(); ++i)
        {
            std::size_t starts = 0;
            std::size_t ends = 0;
            double lowest = 0.0;
            for (const pdf_test::Word& word : longPages[i])
            {
                if (word.text.rfind("(Name", 0) == 0)
                    ++starts;
                if (word.text.find_first_not_of('p') == word.text.size() - 1 && word.text.back() == ')')
                    ++ends;
                if (word.top < kTextBottom)
                    lowest = std::max(lowest, word.bottom);
            }
            EXPECT_EQ(starts, ends) << "page " << i + 1;
            if (starts == 0)
                continue;
            ++pagesWithRows;
            EXPECT_GT(lowest, (kTextTop + kTextBottom) / 2) << "page " << i + 1 << " holds " << starts << " rows";
        }
        EXPECT_GT(pagesWithRows, 0u);
    }
}

// A member's comment of a pasted paragraph (1,500 words) in a group of three:
// its row of the suitability table is taller than a page. The report is
// made, the comment's words are all in it, each once and in order, every
// one within the text area of its page and over no other word, and the
// rows of the other members are there once each.
TEST_F(PdfReportTest, ACommentTallerThanAPageIsLaidOutWhole)
{
    if (CHtmlToPdfConverter::FindProgram().empty() || !pdf_test::HavePdfTools())
        GTEST_SKIP() << "wkhtmltopdf, pdftotext or pdfinfo is not installed";
    CPoolingGroup* group = MakeReportProject();
    std::vector<std::string> comment;
    for (int i = 1; i <= 1500; ++i)
        comment.push_back(fmt::format("gauge{:04}", i));
    group->SetStationComment(1002, CExtString(fmt::format("{}", fmt::join(comment, " "))));
    group->SetStationComment(1003, "Weirpool 1003 stable");
    m_host.chartBytes = kSmallSvg;
    const std::string path = (m_out / "Comment.pdf").string();
    m_host.answer = path;
    m_document->ExportDesignFloodReport(group, nullptr);
    ASSERT_TRUE(m_host.messages.empty()) << MessageTexts().front();
    if (const char* keep = std::getenv("TARNEL_SCREENSHOT_DIR"))
        fs::copy_file(path, fs::path(keep) / "design_flood_report_comment.pdf", fs::copy_options::overwrite_existing);

    // The text between the header band (2.5 cm less its 5 mm spacing) and
    // the footer band (the page's last 1 cm), in points from the top.
    const double pointsPerCm = 72.0 / 2.54;
    const double bodyTop = 2.5 * pointsPerCm;
    const double footerTop = 595.0 - 1.0 * pointsPerCm;
    const std::vector<std::vector<pdf_test::Word>> pages = pdf_test::ReadPageWords(path);
    ASSERT_FALSE(pages.empty());
    std::vector<std::string> found;
    std::size_t pagesWithComment = 0;
    std::size_t otherComments = 0;
    for (std::size_t p = 0; p < pages.size(); ++p)
    {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        bool any = false;
        for (const pdf_test::Word& word : pages[p])
        {
            if (word.text == "Weirpool")
                ++otherComments;
            if (word.text.rfind("gauge", 0) != 0)
                continue;
            any = true;
            found.push_back(word.text);
            EXPECT_GE(word.top, bodyTop - 1.0) << word.text;
            EXPECT_LE(word.bottom, footerTop + 1.0) << word.text;
            for (const pdf_test::Word& other : pages[p])
            {
                const double across = std::min(word.right, other.right) - std::max(word.left, other.left);
                const double down = std::min(word.bottom, other.bottom) - std::max(word.top, other.top);
                EXPECT_FALSE(&other != &word && across > 0.5 && down > 0.5)
                    << word.text << " over " << other.text;
            }
        }
        pagesWithComment += any ? 1 : 0;
    }
    EXPECT_EQ(found, comment);
    EXPECT_GE(pagesWithComment, 2u);
    EXPECT_EQ(otherComments, 1u);
}
