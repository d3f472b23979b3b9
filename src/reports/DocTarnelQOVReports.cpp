// The project document's report methods, defined with the report writers so
// that the project library does not depend on them.

#include "project/DocTarnelQOV.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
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
#include "reports/XmlReportWriter.h"
#include "series/AtomicFile.h"
#include "series/SeriesReading.h"
#include "stations/IMessageService.h"
#include "stations/Station.h"

namespace
{

constexpr char kReportFailedMessage[] = "Failed to create report {}";
constexpr char kConverterMissingMessage[] =
    "PDF reports need the program wkhtmltopdf, which was not found. Install the package wkhtmltopdf.";
constexpr char kDefaultReportName[] = "TARNEL_DesignFloodEstimation_{}";
constexpr char kDefaultReportNameWithoutSite[] = "TARNEL_DesignFloodEstimation";
constexpr char kTemporaryFolderPattern[] = "tarnel-report-XXXXXX";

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

std::string LowerAscii(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

}  // namespace

bool CDocTarnelQOV::CreateXmlReport(CPoolingGroup& group, const CExtString& path)
{
    // The writer reads the open project: make it this one.
    const CProjectDocumentScope open(this);
    CXmlReportWriter writer;
    return writer.Save(group, path);
}

bool CDocTarnelQOV::CreateHtmlReport(CPoolingGroup& group, CWndUKCoastline* map, const CExtString& path)
{
    bool saved = false;
    {
        const CProjectDocumentScope open(this);
        CHtmlReportWriter writer(map);
        saved = writer.Save(group, path, false, false);
    }
    if (saved && m_host != nullptr)
        m_host->OpenFile(path);
    return saved;
}

bool CDocTarnelQOV::CreatePdfReport(CPoolingGroup& group, CWndUKCoastline* map, const CExtString& path)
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
    // The user's name is used only inside the temporary folder.
    const std::string stem = std::filesystem::path(static_cast<const std::string&>(path)).stem().string();
    CHtmlToPdfConverter::Files files;
    files.folder = folder.GetPath().string();
    files.page = (folder.GetPath() / (stem + ".html")).string();
    files.header = (folder.GetPath() / (stem + "_header.html")).string();
    files.footer = (folder.GetPath() / (stem + "_footer.html")).string();
    files.output = (folder.GetPath() / (stem + ".pdf")).string();

    {
        const CProjectDocumentScope open(this);
        CHtmlReportWriter writer(map);
        writer.SetHeaderAndFooterInPage(!converter.IsPatched());
        if (!writer.Save(group, files.page, true, true) || !writer.WriteHeaderPage(files.header) ||
            !writer.WriteFooterPage(files.footer))
            return false;
    }

    if (!converter.Convert(files))
    {
        spdlog::warn("Report: PDF conversion of {} failed: {}", path, converter.GetError());
        return false;
    }
    std::string pdf;
    std::string error;
    if (!SeriesReading::ReadWholeFile(files.output, pdf) || !WriteFileAtomically(path, pdf, &error))
    {
        spdlog::warn("Report: PDF not written to {}: {}", path, error);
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
    const std::vector<CExtString> chosen = m_host->PromptForFiles(request);
    if (chosen.empty())
        return;

    const CExtString& path = chosen.front();
    std::string extension = std::filesystem::path(static_cast<const std::string&>(path)).extension().string();
    if (!extension.empty())
        extension.erase(0, 1);
    extension = LowerAscii(extension);

    bool written = false;
    if (extension == "pdf")
        written = CreatePdfReport(*group, map, path);
    else if (extension == "html")
    {
        written = CreateHtmlReport(*group, map, path);
        if (written && state != nullptr)
            state->SetLastExportDirectory(
                std::filesystem::path(static_cast<const std::string&>(path)).parent_path().string());
    }
    else if (extension == "xml")
        written = CreateXmlReport(*group, path);
    else
        return;

    if (!written && m_messages != nullptr)
        m_messages->ShowMessage(fmt::format(kReportFailedMessage, path), CIMessageService::Icon::Warning,
                                CIMessageService::Buttons::Ok);
}
