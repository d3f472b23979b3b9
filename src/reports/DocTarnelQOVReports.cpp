// The project document's report methods, defined with the report writers so
// that the project library does not depend on them.

#include "project/DocTarnelQOV.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <new>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "pooling/PoolingGroup.h"
#include "project/FrameState.h"
#include "project/IHost.h"
#include "project/ProjectDocumentScope.h"
#include "reports/HtmlReportWriter.h"
#include "reports/HtmlToPdfConverter.h"
#include "reports/ReportValues.h"
#include "reports/XmlReportWriter.h"
#include "files/AtomicFile.h"
#include "files/ReadOnlyFile.h"
#include "filekinds/FileKinds.h"
#include "stations/IMessageService.h"
#include "stations/Station.h"
#include "text/ExceptionText.h"

namespace
{

constexpr char kReportFailedMessage[] = "Failed to create report {}";
// The same with why the report's work stopped.
constexpr char kReportFailedReasonMessage[] = "Failed to create report {}. {}";
constexpr char kReportStoppedReason[] = "The report stopped before it finished.";
constexpr char kReportNotShownMessage[] =
    "No web browser could be started to show the report.\n\nThe report is at:\n{}";
// The report was written whole; what failed came after.
constexpr char kReportShowFailedMessage[] =
    "The report was written, but it could not be shown: {}\n\nThe report is at:\n{}";
constexpr char kReportWrittenMessage[] = "The report was written, but it could not be shown.";
constexpr char kReportShowOutOfMemoryReason[] = "there was not enough memory.";
constexpr char kReportShowStoppedReason[] = "the showing stopped before it finished.";
constexpr char kReportExtensionMessage[] =
    "A report is written for a name ending in .pdf, .html or .xml; no report was written for {}";
constexpr char kReplaceReportQuestion[] = "{} already exists.\nDo you want to replace it?";
constexpr char kConverterMissingMessage[] =
    "PDF reports need the program wkhtmltopdf, which was not found. Install the package wkhtmltopdf.";
constexpr char kDefaultReportName[] = "TARNEL_DesignFloodEstimation_{}";
constexpr char kDefaultReportNameWithoutSite[] = "TARNEL_DesignFloodEstimation";
constexpr char kTemporaryFolderPattern[] = "tarnel-report-XXXXXX";
// The files of a PDF report in its temporary folder. They are not named
// after the user's file, whose name may be as long as a name can be.
constexpr char kPageName[] = "report.html";
constexpr char kHeaderName[] = "header.html";
constexpr char kFooterName[] = "footer.html";
constexpr char kPdfName[] = "report.pdf";
// The extensions that make a report, as the file dialog's filters give them.
constexpr std::string_view kReportExtensions[] = {"pdf", "html", "xml"};

// A new folder of its own under the system's temporary folder, made and
// named in one step, removed with everything in it when the object goes.
class CTemporaryReportFolder
{
public:
    CTemporaryReportFolder()
    {
        std::error_code error;
        const std::filesystem::path system = std::filesystem::temp_directory_path(error);
        if (error)
        {
            spdlog::warn("Report: no temporary folder: {}", error.message());
            return;
        }
        std::string pattern = (system / kTemporaryFolderPattern).string();
        if (::mkdtemp(pattern.data()) == nullptr)
        {
            spdlog::warn("Report: temporary folder {} not created: {}", pattern, std::strerror(errno));
            return;
        }
        m_path = pattern;
    }
    ~CTemporaryReportFolder()
    {
        if (m_path.empty())
            return;
        std::error_code error;
        std::filesystem::remove_all(m_path, error);
        if (error)
            spdlog::warn("Report: temporary folder {} not removed: {}", m_path.string(), error.message());
    }
    CTemporaryReportFolder(const CTemporaryReportFolder&) = delete;
    CTemporaryReportFolder& operator=(const CTemporaryReportFolder&) = delete;

    bool IsCreated() const { return !m_path.empty(); }
    const std::filesystem::path& GetPath() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// Thrown instead of a failure of the written report's box, so that the
// report is not then called failed: the cause goes on to the command's
// catch.
struct CWrittenReportNotShown
{
    std::exception_ptr cause;
};

// The report is written: it is shown, and whatever stops that, the user is
// told where it is, so that it can be opened by hand.
void ShowWrittenReport(CIHost& host, CIMessageService* messages, const CExtString& path)
{
    // Why it is not shown: a constant, or the text kept in whyText.
    std::string_view why;
    std::string whyText;
    try
    {
        if (host.OpenFile(path))
            return;
    }
    catch (...)
    {
        why = DescribeCurrentException(whyText, kReportShowOutOfMemoryReason, kReportShowStoppedReason);
        spdlog::warn("Report: {} not shown: {}", path, why);
    }
    if (messages == nullptr)
        return;
    std::string text;
    try
    {
        text = why.empty() ? fmt::format(kReportNotShownMessage, path) : fmt::format(kReportShowFailedMessage, why, path);
    }
    catch (const std::bad_alloc&)
    {
        // A fixed text says what landed.
    }
    try
    {
        messages->ShowMessage(text.empty() ? std::string_view(kReportWrittenMessage) : std::string_view(text),
                              why.empty() ? CIMessageService::Icon::Information : CIMessageService::Icon::Warning,
                              CIMessageService::Buttons::Ok);
    }
    catch (...)
    {
        throw CWrittenReportNotShown{std::current_exception()};
    }
}

std::string LowerAscii(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

bool IsReportExtension(const std::string& extension)
{
    for (const std::string_view known : kReportExtensions)
        if (extension == known)
            return true;
    return false;
}

// The extension of a path in lower case, without its dot ("" for
// "report" and for ".pdf", whose name is all stem).
std::string LowerExtension(const CExtString& path)
{
    std::string extension = std::filesystem::path(static_cast<const std::string&>(path)).extension().string();
    if (!extension.empty())
        extension.erase(0, 1);
    return LowerAscii(extension);
}

}  // namespace

bool CDocTarnelQOV::CreateXmlReport(CPoolingGroup& group, const CExtString& path, std::string* reason)
{
    // The writer reads the open project: make it this one.
    const CProjectDocumentScope open(this);
    CXmlReportWriter writer;
    writer.SetFailureReason(reason);
    return writer.Save(group, path);
}

bool CDocTarnelQOV::CreatePackageXmlReport(CPoolingGroup& group, const CExtString& path, std::string& reason)
{
    const CProjectDocumentScope open(this);
    CXmlReportWriter writer;
    return writer.SaveSetMember(group, path, reason);
}

bool CDocTarnelQOV::CreateHtmlReport(CPoolingGroup& group, CWndUKCoastline* map, const CExtString& path,
                                     std::string* reason)
{
    bool saved = false;
    {
        const CProjectDocumentScope open(this);
        CHtmlReportWriter writer(map);
        writer.SetFailureReason(reason);
        saved = writer.Save(group, path, false, false);
    }
    if (saved && m_host != nullptr)
        ShowWrittenReport(*m_host, m_messages, path);
    return saved;
}

bool CDocTarnelQOV::CreatePdfReport(CPoolingGroup& group, CWndUKCoastline* map, const CExtString& path,
                                    std::string* reason)
{
    CHtmlToPdfConverter converter;
    if (!converter.IsAvailable())
    {
        if (m_messages != nullptr)
            m_messages->ShowMessage(kConverterMissingMessage, CIMessageService::Icon::Warning,
                                    CIMessageService::Buttons::Ok);
        return false;
    }

    const CTemporaryReportFolder folder;
    if (!folder.IsCreated())
        return false;
    CHtmlToPdfConverter::Files files;
    files.folder = folder.GetPath().string();
    files.page = (folder.GetPath() / kPageName).string();
    files.header = (folder.GetPath() / kHeaderName).string();
    files.footer = (folder.GetPath() / kFooterName).string();
    files.output = (folder.GetPath() / kPdfName).string();

    {
        // The converter puts the header and footer pages on every page, so
        // the report page carries neither.
        const CProjectDocumentScope open(this);
        CHtmlReportWriter writer(map);
        // A page that fails names a temporary file: the caller names the
        // chosen one.
        writer.SetFailureReason(reason);
        if (!writer.Save(group, files.page, true, true) || !writer.WriteHeaderPage(files.header) ||
            !writer.WriteFooterPage(files.footer))
            return false;
    }

    // Only a complete PDF replaces the chosen file, in one step.
    if (!converter.Convert(files))
    {
        spdlog::warn("Report: PDF conversion of {} failed: {}", path, converter.GetError());
        return false;
    }
    std::string pdf;
    std::string error;
    if (!ReadRegularFile(files.output, pdf, FileSizeLimits::kPrintedPdf) || !WriteFileAtomically(path, pdf, &error))
    {
        spdlog::warn("Report: PDF not written to {}: {}", path, error);
        // Why the chosen file could not be written, as the HTML and XML
        // reports say it.
        if (reason != nullptr)
            *reason = error;
        return false;
    }
    return true;
}

void CDocTarnelQOV::ExportDesignFloodReport(CPoolingGroup* group, CWndUKCoastline* map)
{
    if (group == nullptr || m_host == nullptr)
        return;
    CFrameState* state = GetFrameState();

    CFileDialogRequest request;
    request.open = false;
    request.typeMask = FileTypeMask::kPdf | FileTypeMask::kHtml | FileTypeMask::kXml | FileTypeMask::kNoAllFiles;
    request.multiSelect = false;
    if (state != nullptr)
        request.initialFolder = state->GetLastExportDirectory();
    const CStation* site = group->GetSiteOfInterest();
    request.fileName = site != nullptr ? CExtString(fmt::format(kDefaultReportName, site->GetNumber()))
                                       : CExtString(kDefaultReportNameWithoutSite);
    CExtString selectedExtension;
    request.selectedExtension = &selectedExtension;
    const std::vector<CExtString> chosen = m_host->PromptForFiles(request);
    if (chosen.empty())
        return;

    CExtString path = chosen.front();
    std::string extension = LowerExtension(path);
    if (!IsReportExtension(extension))
    {
        // A name without a report's extension takes the one of the filter
        // the dialog closed on; without one nothing is written and the user
        // is told why.
        extension = LowerAscii(selectedExtension);
        if (!IsReportExtension(extension))
        {
            if (m_messages != nullptr)
                m_messages->ShowMessage(fmt::format(kReportExtensionMessage, path),
                                        CIMessageService::Icon::Information, CIMessageService::Buttons::Ok);
            return;
        }
        path += "." + extension;
        // The dialog asked about the name as typed, not about this one.
        std::error_code error;
        if (std::filesystem::exists(std::filesystem::path(static_cast<const std::string&>(path)), error) &&
            (m_messages == nullptr ||
             m_messages->ShowMessage(fmt::format(kReplaceReportQuestion, path), CIMessageService::kCaption,
                                     CIMessageService::Icon::Warning, CIMessageService::Buttons::YesNo,
                                     CIMessageService::Answer::No) != CIMessageService::Answer::Yes))
            return;
    }

    // Whatever the report's work throws (memory running out, a thread of
    // the PDF conversion that cannot start) fails the report: the chosen
    // file is left as it was, the temporary files go, and one box says why.
    bool written = false;
    std::string why;
    // Why the work threw, by the program's rule: a constant, or the text
    // kept in failureText.
    std::string_view failure;
    std::string failureText;
    try
    {
        // The writers leave their reason here; the one box below tells it.
        if (extension == "pdf")
            written = CreatePdfReport(*group, map, path, &why);
        else if (extension == "html")
        {
            written = CreateHtmlReport(*group, map, path, &why);
            if (written && state != nullptr)
                state->SetLastExportDirectory(
                    std::filesystem::path(static_cast<const std::string&>(path)).parent_path().string());
        }
        else
            written = CreateXmlReport(*group, path, &why);
    }
    catch (const CWrittenReportNotShown& notShown)
    {
        // The report is whole at its place; only the box that says so could
        // not be shown. Its failure goes on to the command's catch, which
        // tells it in the box's own words when it can.
        std::rethrow_exception(notShown.cause);
    }
    catch (...)
    {
        failure = DescribeCurrentException(failureText, kReportOutOfMemoryReason, kReportStoppedReason);
        spdlog::warn("Report: {} not written: {}", path, failure);
    }

    if (written || m_messages == nullptr)
        return;
    const std::string_view reason = failure.empty() ? std::string_view(why) : failure;
    std::string text;
    try
    {
        text = reason.empty() ? fmt::format(kReportFailedMessage, path)
                              : fmt::format(kReportFailedReasonMessage, path, reason);
    }
    catch (const std::bad_alloc&)
    {
        // Not even the box's text could be made: a fixed one says it.
    }
    m_messages->ShowMessage(text.empty() ? std::string_view(kReportOutOfMemoryReason) : std::string_view(text),
                            CIMessageService::Icon::Warning, CIMessageService::Buttons::Ok);
}
