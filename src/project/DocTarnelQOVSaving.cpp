// Saving the project: the project file and, in package mode, the package's
// file set in its output folder.

#include "project/DocTarnelQOV.h"

#include <filesystem>
#include <system_error>

#include <fmt/format.h>

#include "pooling/PoolingGroup.h"
#include "project/IHost.h"
#include "project/ProjectXmlNames.h"
#include "series/TextConversion.h"
#include "series/Date.h"
#include "stations/FilePaths.h"
#include "stations/IMessageService.h"
#include "stations/Station.h"

namespace
{
namespace X = ProjectXml;

constexpr char kOutputFolderMissing[] = "Velmora output folder not found at {}";
constexpr char kReportFileFormat[] = "{}_{}.xml";
constexpr char kChartPrefixFormat[] = "{}_";

CExtString CombinePath(const CExtString& folder, const std::string& name)
{
    return (std::filesystem::path(static_cast<const std::string&>(folder)) / name).string();
}

} // namespace

bool CDocTarnelQOV::SaveProject(const CExtString& path)
{
    CExtString target = path;
    if (m_exportMode)
    {
        CExtString stamp;
        FormatTime(CDateTime::Now(), stamp, X::kPackageStampFormat);
        std::error_code error;
        if (!std::filesystem::exists(static_cast<const std::string&>(m_exportFolder), error))
        {
            if (m_messages)
                m_messages->ShowMessage(fmt::format(kOutputFolderMissing, m_exportFolder),
                                        CIMessageService::Icon::Warning, CIMessageService::Buttons::Ok);
            return false;
        }
        target = CombinePath(m_exportFolder, stamp + X::kProjectExtension);
        // The reports and charts of each group; one that fails does not stop
        // the save.
        if (m_host)
        {
            unsigned index = 0;
            for (const std::unique_ptr<CPoolingGroup>& group : m_poolingGroups)
            {
                m_host->CreateXmlReport(*group, CombinePath(m_exportFolder, fmt::format(kReportFileFormat, stamp, index)));
                m_host->WriteReportCharts(*group, m_exportFolder, fmt::format(kChartPrefixFormat, stamp));
                ++index;
            }
        }
    }

    if (target.empty())
        target = m_projectPath;
    if (target.empty())
    {
        if (m_host == nullptr)
            return false;
        CFileDialogRequest request;
        request.open = false;
        request.typeMask = FileTypeMask::kProject;
        request.multiSelect = false;
        const std::vector<CExtString> chosen = m_host->PromptForFiles(request);
        if (chosen.empty() || chosen.front().empty())
            return false;
        target = chosen.front();
    }

    const bool ok = WriteProjectXml(target);
    SetTitle(target);
    m_projectPath = target;
    if (!ok)
        return false;

    // Nothing of the project counts as modified any more, except the pooled
    // standardisation, the pooled selection and the historical record, which
    // a save leaves as they are.
    ClearSettingsModified();
    ClearObjectsModified();
    if (m_host)
    {
        m_host->AddRecentFile(target);
        m_host->SetLastSaveDirectory(GetFolderFromPath(target));
    }
    return true;
}

void CDocTarnelQOV::ClearObjectsModified()
{
    for (const std::unique_ptr<CPoolingGroup>& group : m_poolingGroups)
        group->SetModified(0);
    for (const std::unique_ptr<CStation>& station : m_stations)
        station->ClearModified();
}
