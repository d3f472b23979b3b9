// The project document's station services: the supplementary station folder,
// station labels and the "export site" command; and the loading of a station
// file with the open project's supplementary folder.

#include "project/DocTarnelQOV.h"

#include <algorithm>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "project/IHost.h"
#include "stations/FilePaths.h"
#include "stations/IMessageService.h"
#include "stations/Station.h"
#include "stations/StationXmlNames.h"

namespace
{
constexpr char kExportedMessage[] = "Site exported to {}";
constexpr char kExportFailedMessage[] = "Unable to export site to {}";
// After the failed-export message: why the station files were not written.
constexpr char kExportReasonSeparator[] = "\n\n";
// After the exported message: the kept entries of the series that the
// station files cannot hold, one per line up to the listed lines, then how
// many more.
constexpr char kLeftOutMessage[] = "\n\nThe station files cannot hold {} of the entries the project keeps unused, "
                                   "so the export leaves out:";
constexpr char kMoreEntriesMessage[] = "\n... and {} more {}.";

// Keeps what the station's save would tell, so that a failed export is told
// in one box that gives the save's reason.
class CCollectedMessages : public CIMessageService
{
public:
    Answer ShowMessage(std::string_view text, Icon, Buttons) override
    {
        if (!m_text.empty())
            m_text += kExportReasonSeparator;
        m_text += text;
        return Answer::Ok;
    }
    const std::string& Text() const { return m_text; }

private:
    std::string m_text;
};
}  // namespace

void CDocTarnelQOV::SetSupplementaryData(bool use, const CExtString& folder)
{
    m_useSupplementaryData = use;
    m_supplementaryFolder = folder;
}

CExtString CDocTarnelQOV::FormatStationLabel(const CStation* station) const
{
    return ::FormatStationLabel(station);
}

bool CDocTarnelQOV::ExportSite(CStation* station)
{
    if (!station || !m_host)
        return false;

    CFileDialogRequest request;
    request.open = false;
    request.typeMask = FileTypeMask::kStationXml;
    request.multiSelect = false;
    request.initialFolder = m_host->GetLastSaveDirectory();
    request.fileName = fmt::format("{}.{}", station->GetNumber(), StationXml::kStationFileExtension);
    const std::vector<CExtString> chosen = m_host->PromptForFiles(request);
    if (chosen.empty())
        return false;

    const CExtString& path = chosen.front();
    std::vector<std::string> leftOut;
    CCollectedMessages reasons;
    if (station->SaveStationXml(path, &reasons, &leftOut))
    {
        m_host->SetLastSaveDirectory(GetFolderFromPath(path));
        if (m_messages)
        {
            std::string text = fmt::format(kExportedMessage, path);
            if (!leftOut.empty())
            {
                text += fmt::format(kLeftOutMessage, leftOut.size() == 1 ? std::string("one")
                                                                         : fmt::format("{}", leftOut.size()));
                const std::size_t listed = std::min(leftOut.size(), kMaxListedLines);
                for (std::size_t i = 0; i < listed; ++i)
                    text += "\n" + leftOut[i];
                if (const std::size_t more = leftOut.size() - listed; more > 0)
                    text += fmt::format(kMoreEntriesMessage, more, more == 1 ? "entry" : "entries");
            }
            m_messages->ShowMessage(text,
                                    leftOut.empty() ? CIMessageService::Icon::Information
                                                    : CIMessageService::Icon::Warning,
                                    CIMessageService::Buttons::Ok);
        }
        return true;
    }
    if (m_messages)
    {
        std::string text = fmt::format(kExportFailedMessage, path);
        if (!reasons.Text().empty())
            text += kExportReasonSeparator + reasons.Text();
        m_messages->ShowMessage(text, CIMessageService::Icon::Warning, CIMessageService::Buttons::Ok);
    }
    return false;
}

bool CStation::LoadFile(std::string_view path)
{
    const CDocTarnelQOV* document = GetProjectDocument();
    CExtString folder;
    if (document && document->UsesSupplementaryData())
        folder = document->GetSupplementaryFolder();
    return LoadFile(path, folder);
}
