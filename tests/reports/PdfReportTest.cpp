// The design-flood report command and the PDF report: the converter's
// argument list, the header and footer pages, the command's dialog and
// dispatch, and the PDF report run through a small script standing in for
// the converter program.

#include "HtmlReportTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "project/FrameState.h"
#include "project/ProjectDocumentScope.h"
#include "project/TestFolders.h"
#include "reports/HtmlReportWriter.h"
#include "reports/HtmlToPdfConverter.h"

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
        if (answer.empty())
            return {};
        return {answer};
    }
    bool OpenFile(const CExtString& path) override
    {
        opened.push_back(path);
        return true;
    }
    bool WriteReportCharts(CPoolingGroup&, const CExtString& folder, const CExtString& prefix) override
    {
        for (const std::string& name : kPdfChartNames)
            tarnel_test::WriteBytes(fs::path(static_cast<const std::string&>(folder)) /
                                        fmt::format("{}{}.svg", prefix, name),
                                    chartBytes);
        return true;
    }

    std::string chartBytes = "image";
    std::string answer;  // the dialog's chosen path; empty: Cancel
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

// What a program found on PATH writes to its standard output; empty when
// it cannot be run.
std::string ReadProgramOutput(const std::vector<std::string>& command)
{
    int ends[2];
    if (::pipe(ends) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0)
    {
        ::dup2(ends[1], STDOUT_FILENO);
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

    // An executable script standing in for the converter: "--version"
    // prints the given text; otherwise it records its arguments, its
    // platform variable, the temporary folder's files and the page into
    // the work folder, then runs the body (with $out the last argument).
    std::string InstallProgram(const std::string& body, const std::string& version = "wkhtmltopdf 0.12.6",
                               std::chrono::milliseconds timeLimit = CHtmlToPdfConverter::kDefaultTimeLimit)
    {
        const fs::path program = m_work / "converter";
        const std::string work = m_work.string();
        const std::string script = fmt::format(
            "#!/bin/sh\n"
            "if [ \"$1\" = \"--version\" ]; then echo '{0}'; exit 0; fi\n"
            "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '{1}/arguments'\n"
            "printf '%s' \"${{QT_QPA_PLATFORM-unset}}\" > '{1}/platform'\n"
            "eval page=\\${{$(($# - 1))}}\n"
            "eval out=\\${{$#}}\n"
            "ls \"$(dirname \"$page\")\" > '{1}/listing'\n"
            "cp \"$page\" '{1}/page.html'\n"
            "{2}\n",
            version, work, body);
        tarnel_test::WriteBytes(program, script);
        ::chmod(program.c_str(), 0755);
        CHtmlToPdfConverter::SetSetup({program.string(), timeLimit});
        return program.string();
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
    files.page = "/tmp/tarnel-report-a é/Rapport é.html";
    files.header = "/tmp/tarnel-report-a é/Rapport é_header.html";
    files.footer = "/tmp/tarnel-report-a é/Rapport é_footer.html";
    files.output = "/tmp/tarnel-report-a é/Rapport é.pdf";
    const std::vector<std::string> common = {
        "-q",          "--page-size",    "A4",  "--orientation",  "Landscape", "--margin-top",
        "2.5cm",       "--margin-bottom", "1cm", "--margin-left", "2cm",       "--margin-right",
        "2cm",         "--disable-local-file-access", "--allow", "/tmp/tarnel-report-a é"};
    std::vector<std::string> unpatched = common;
    unpatched.insert(unpatched.end(),
                     {"/tmp/tarnel-report-a é/Rapport é.html", "/tmp/tarnel-report-a é/Rapport é.pdf"});
    std::vector<std::string> patched = common;
    patched.insert(patched.end(), {"--image-quality", "95", "--enable-smart-shrinking", "--enable-internal-links",
                                   "--header-html", "/tmp/tarnel-report-a é/Rapport é_header.html",
                                   "--header-spacing", "5", "--footer-html",
                                   "/tmp/tarnel-report-a é/Rapport é_footer.html",
                                   "/tmp/tarnel-report-a é/Rapport é.html", "/tmp/tarnel-report-a é/Rapport é.pdf"});
    EXPECT_EQ(CHtmlToPdfConverter::BuildArguments(false, files), unpatched);
    EXPECT_EQ(CHtmlToPdfConverter::BuildArguments(true, files), patched);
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

        // An unwritable page: the one message for both, no icon.
        const std::string bad = (m_out / "missing" / "page.html").string();
        m_host.messages.clear();
        EXPECT_FALSE(c.header ? writer.WriteHeaderPage(bad) : writer.WriteFooterPage(bad));
        ASSERT_EQ(m_host.messages.size(), 1u);
        EXPECT_EQ(m_host.messages[0].text, "Unable to save report header file " + bad);
        EXPECT_EQ(m_host.messages[0].icon, Icon::None);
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
    InstallProgram("printf '%%PDF-1.4 converted' > \"$out\"");
    struct Case
    {
        std::string name;          // chosen in the dialog; empty: Cancel
        std::string written;       // the file's first bytes; empty: none written
        bool opened;
        std::string nextFolder;    // the next dialog's folder
    };
    const std::string remembered = "/remembered/folder";
    const std::vector<Case> cases = {
        {"", "", false, remembered},
        {"Report.PDF", "%PDF-1.4 converted", false, remembered},
        {"Report.pdf", "%PDF-1.4 converted", false, remembered},
        {"Report.htm", "", false, remembered},
        {"Report.txt", "", false, remembered},
        {"Report.xml", "<?xml", false, remembered},
        {"Site 27.1 report.html", "<!DOCTYPE HTML>", true, m_out.string()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        fs::remove_all(m_out);
        fs::create_directories(m_out);
        m_state.SetLastExportDirectory(remembered);
        m_host.requests.clear();
        m_host.opened.clear();
        m_host.messages.clear();
        const std::string path = c.name.empty() ? "" : (m_out / c.name).string();
        m_host.answer = path;
        m_document->ExportDesignFloodReport(group, nullptr);
        EXPECT_TRUE(m_host.messages.empty()) << MessageTexts().front();
        if (c.written.empty())
        {
            EXPECT_TRUE(FolderNames(m_out).empty());
        }
        else
        {
            EXPECT_EQ(FolderNames(m_out), std::vector<std::string>{c.name});
            EXPECT_EQ(tarnel_test::ReadBytes(path).rfind(c.written, 0), 0u);
        }
        EXPECT_EQ(m_host.opened, c.opened ? std::vector<std::string>{path} : std::vector<std::string>{});
        m_host.answer.clear();
        m_document->ExportDesignFloodReport(group, nullptr);
        ASSERT_EQ(m_host.requests.size(), 2u);
        EXPECT_EQ(static_cast<const std::string&>(m_host.requests[1].initialFolder), c.nextFolder);
        EXPECT_TRUE(FolderNames(m_systemTemp).empty());
    }
}

TEST_F(PdfReportTest, FailedReportsSayWhyThenFailed)
{
    CPoolingGroup* group = MakeReportProject();
    InstallProgram("printf '%%PDF-1.4 converted' > \"$out\"");
    const std::string missing = (m_out / "missing").string();
    const std::string longStem(245, 'r');
    struct Case
    {
        std::string path;
        std::string firstMessage;  // begins so
        Icon firstIcon;
    };
    const std::vector<Case> cases = {
        {missing + "/Report.html", "Unable to save report file " + missing + "/Report.html", Icon::Warning},
        {missing + "/Report.xml", "Unable to save report file " + missing + "/Report.xml", Icon::None},
        // The page fits in a file name, its header page does not.
        {(m_out / (longStem + ".pdf")).string(), "Unable to save report header file ", Icon::None},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        m_host.messages.clear();
        m_host.opened.clear();
        fs::remove(m_work / "arguments");
        m_host.answer = c.path;
        m_document->ExportDesignFloodReport(group, nullptr);
        ASSERT_EQ(m_host.messages.size(), 2u);
        EXPECT_EQ(m_host.messages[0].text.rfind(c.firstMessage, 0), 0u) << m_host.messages[0].text;
        EXPECT_EQ(m_host.messages[0].icon, c.firstIcon);
        EXPECT_EQ(m_host.messages[1].text, "Failed to create report " + c.path);
        EXPECT_EQ(m_host.messages[1].icon, Icon::Warning);
        EXPECT_TRUE(m_host.opened.empty());
        EXPECT_FALSE(fs::exists(c.path));
        EXPECT_FALSE(fs::exists(m_work / "arguments")) << "no conversion runs";
        EXPECT_TRUE(FolderNames(m_systemTemp).empty());
    }
}

TEST_F(PdfReportTest, PdfThroughTheProgram)
{
    CPoolingGroup* group = MakeReportProject();
    const CEnvironmentScope display("DISPLAY", nullptr);
    const CEnvironmentScope wayland("WAYLAND_DISPLAY", nullptr);
    const CEnvironmentScope platform("QT_QPA_PLATFORM", nullptr);
    InstallProgram("printf '%%PDF-1.4 converted' > \"$out\"");
    const std::string path = (m_out / "Rapport é.pdf").string();
    m_host.answer = path;
    m_document->ExportDesignFloodReport(group, nullptr);

    EXPECT_TRUE(m_host.messages.empty());
    EXPECT_EQ(tarnel_test::ReadBytes(path), "%PDF-1.4 converted");
    EXPECT_EQ(tarnel_test::ReadBytes(m_work / "platform"), "offscreen");
    EXPECT_TRUE(FolderNames(m_systemTemp).empty());

    // The folder the program was given held the page, its header and
    // footer pages and the chart images, and nothing of the user's.
    std::vector<std::string> expected = {"Rapport é.html", "Rapport é_footer.html", "Rapport é_header.html"};
    for (const std::string& name : kPdfChartNames)
        expected.push_back(name + ".svg");
    std::sort(expected.begin(), expected.end());
    std::vector<std::string> listed;
    {
        std::istringstream listing(tarnel_test::ReadBytes(m_work / "listing"));
        for (std::string line; std::getline(listing, line);)
            listed.push_back(line);
    }
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, expected);

    // Its arguments: the unpatched list, the folder being the one the page
    // was in, under the system's temporary folder.
    std::vector<std::string> arguments;
    {
        std::istringstream lines(tarnel_test::ReadBytes(m_work / "arguments"));
        for (std::string line; std::getline(lines, line);)
            arguments.push_back(line);
    }
    ASSERT_EQ(arguments.size(), 18u);
    const fs::path folder = arguments[15];
    EXPECT_EQ(folder.parent_path(), m_systemTemp);
    EXPECT_EQ(folder.filename().string().rfind("tarnel-report-", 0), 0u);
    CHtmlToPdfConverter::Files files;
    files.folder = folder.string();
    files.page = (folder / "Rapport é.html").string();
    files.output = (folder / "Rapport é.pdf").string();
    EXPECT_EQ(arguments, CHtmlToPdfConverter::BuildArguments(false, files));

    // The PDF form of the page, with the header block first and the
    // footer block last, referring to images of the folder.
    const pugi::xml_document page = html_test::Parse(tarnel_test::ReadBytes(m_work / "page.html"));
    const pugi::xml_node body = page.child("html").child("body");
    EXPECT_STREQ(body.first_child().attribute("class").value(), "header");
    EXPECT_STREQ(body.last_child().attribute("class").value(), "footer");
    EXPECT_EQ(html_test::AllText(body.last_child()), "TARNEL Version: 5.0.0000 (0000)");
    EXPECT_FALSE(page.select_node("//body/h1[not(parent::div)]"));
    std::set<std::string> sources;
    for (const pugi::xpath_node image : page.select_nodes("//img"))
        sources.insert(image.node().attribute("src").value());
    EXPECT_EQ(sources.size(), 19u);
    EXPECT_EQ(sources.count("POT_time_series.svg"), 0u);
    for (const std::string& source : sources)
        EXPECT_TRUE(std::binary_search(listed.begin(), listed.end(), source)) << source;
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
    const std::string missingProgram = (m_work / "no-such-program").string();
    const std::string missingMessage =
        "PDF reports need the program wkhtmltopdf, which was not found. Install the package wkhtmltopdf.";
    const std::vector<Case> cases = {
        {"exit 1 after writing", "printf '%%PDF-1.4 damaged' > \"$out\"; exit 1", CHtmlToPdfConverter::kDefaultTimeLimit,
         "", ""},
        {"exit 0 writing nothing", "exit 0", CHtmlToPdfConverter::kDefaultTimeLimit, "", ""},
        {"outlives the limit", "sleep 30; printf '%%PDF-1.4 late' > \"$out\"", std::chrono::milliseconds(300), "", ""},
        {"no program", "", CHtmlToPdfConverter::kDefaultTimeLimit, missingProgram, missingMessage},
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

TEST_F(PdfReportTest, APatchedBuildDrawsTheHeaderAndFooterPages)
{
    CPoolingGroup* group = MakeReportProject();
    InstallProgram("printf '%%PDF-1.4 converted' > \"$out\"", "wkhtmltopdf 0.12.6 (with patched qt)");
    const std::string path = (m_out / "Report.pdf").string();
    m_host.answer = path;
    m_document->ExportDesignFloodReport(group, nullptr);
    EXPECT_TRUE(m_host.messages.empty());
    EXPECT_EQ(tarnel_test::ReadBytes(path), "%PDF-1.4 converted");
    const std::string arguments = tarnel_test::ReadBytes(m_work / "arguments");
    EXPECT_NE(arguments.find("--header-html\n"), std::string::npos);
    EXPECT_NE(arguments.find("Report_footer.html\n"), std::string::npos);
    const pugi::xml_document page = html_test::Parse(tarnel_test::ReadBytes(m_work / "page.html"));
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
