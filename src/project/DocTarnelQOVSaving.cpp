// Saving the project: the project file and, in package mode, the package's
// file set in its output folder.

#include "project/DocTarnelQOV.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include <fmt/format.h>
#include <unistd.h>

#include "pooling/PoolingGroup.h"
#include "project/IHost.h"
#include "project/ProjectXmlNames.h"
#include "series/AtomicFile.h"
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
// Each group's chart images carry its index, as its XML report does, so that
// one group's images never overwrite another's.
constexpr char kChartPrefixFormat[] = "{}_{}_";
// A second set in the same second: "<stamp>_2", "<stamp>_3" ...
constexpr char kStampSuffixFormat[] = "{}_{}";
constexpr int kMaxStampAttempts = 1000;
constexpr char kPackageSaveFailedMessage[] = "Unable to save project file {}. {}";
// The temporary files of a package save: hidden, in the output folder.
constexpr char kTempStemFormat[] = ".tn-package-{}-{}";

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
        std::error_code error;
        if (!std::filesystem::exists(static_cast<const std::string&>(m_exportFolder), error))
        {
            if (m_messages)
                m_messages->ShowMessage(fmt::format(kOutputFolderMissing, m_exportFolder),
                                        CIMessageService::Icon::Warning, CIMessageService::Buttons::Ok);
            return false;
        }
        if (!SavePackageFileSet(target))
            return false;
        SetTitle(target);
        m_projectPath = target;
        return FinishSave(target);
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
    return FinishSave(target);
}

bool CDocTarnelQOV::FinishSave(const CExtString& target)
{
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

bool CDocTarnelQOV::SavePackageFileSet(CExtString& target)
{
    // Every file of the set goes to a temporary file first: the reports of
    // the groups (one that fails is left out and does not stop the save),
    // then the project file.
    static unsigned saveCount = 0;
    const std::string tempStem = fmt::format(kTempStemFormat, ::getpid(), ++saveCount);
    std::vector<FileRename> renames;
    const auto discard = [&renames] {
        for (const FileRename& rename : renames)
            ::unlink(rename.from.c_str());
    };
    CExtString base;
    FormatTime(CDateTime::Now(), base, X::kPackageStampFormat);
    std::vector<unsigned> reportIndices;
    if (m_host)
    {
        unsigned index = 0;
        for (const std::unique_ptr<CPoolingGroup>& group : m_poolingGroups)
        {
            const CExtString temp = CombinePath(m_exportFolder, fmt::format(kReportFileFormat, tempStem, index));
            std::error_code error;
            if (m_host->CreateXmlReport(*group, temp) && std::filesystem::is_regular_file(static_cast<const std::string&>(temp), error))
            {
                renames.push_back({temp, std::string()});
                reportIndices.push_back(index);
            }
            ++index;
        }
    }
    const CExtString tempProject = CombinePath(m_exportFolder, tempStem + X::kProjectExtension);
    std::string reason;
    if (!WriteFileAtomically(tempProject, BuildProjectXml(CDateTime::Now()), &reason))
    {
        discard();
        if (m_messages)
            m_messages->ShowMessage(
                fmt::format(kPackageSaveFailedMessage, CombinePath(m_exportFolder, base + X::kProjectExtension), reason),
                CIMessageService::Icon::None, CIMessageService::Buttons::Ok);
        return false;
    }
    renames.push_back({tempProject, std::string()});

    // Then the renames, under one stamp for the whole set and onto names
    // that are free: a set of another save in the same second keeps its
    // files, and this set takes the next free stamp.
    for (int attempt = 1; attempt <= kMaxStampAttempts; ++attempt)
    {
        const CExtString stamp = attempt == 1 ? base : CExtString(fmt::format(kStampSuffixFormat, base, attempt));
        for (std::size_t i = 0; i < reportIndices.size(); ++i)
            renames[i].to = CombinePath(m_exportFolder, fmt::format(kReportFileFormat, stamp, reportIndices[i]));
        target = CombinePath(m_exportFolder, stamp + X::kProjectExtension);
        renames.back().to = target;
        const bool taken = std::any_of(renames.begin(), renames.end(), [](const FileRename& rename) {
            std::error_code error;
            return std::filesystem::symlink_status(rename.to, error).type() != std::filesystem::file_type::not_found;
        });
        if (taken)
            continue;
        bool nameTaken = false;
        if (RenameWithoutReplacing(renames, &reason, &nameTaken))
        {
            if (m_host)
            {
                unsigned index = 0;
                for (const std::unique_ptr<CPoolingGroup>& group : m_poolingGroups)
                    m_host->WriteReportCharts(*group, m_exportFolder, fmt::format(kChartPrefixFormat, stamp, index++));
            }
            return true;
        }
        if (!nameTaken)
            break;
    }
    discard();
    if (m_messages)
        m_messages->ShowMessage(fmt::format(kPackageSaveFailedMessage, target, reason), CIMessageService::Icon::None,
                                CIMessageService::Buttons::Ok);
    return false;
}

void CDocTarnelQOV::ClearObjectsModified()
{
    for (const std::unique_ptr<CPoolingGroup>& group : m_poolingGroups)
        group->SetModified(0);
    for (const std::unique_ptr<CStation>& station : m_stations)
        station->ClearModified();
}
