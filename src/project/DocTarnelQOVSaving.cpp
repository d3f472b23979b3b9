// Saving the project: the project file and, in package mode, the package's
// file set in its output folder.

#include "project/DocTarnelQOV.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include <fmt/format.h>

#include "pooling/PoolingGroup.h"
#include "project/IHost.h"
#include "project/ProjectXmlNames.h"
#include "series/AtomicFile.h"
#include "series/TemporaryFileSet.h"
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
// The temporary files of a package save: hidden, in the output folder,
// this prefix and a random part (CTemporaryFileSet).
constexpr char kTempStemPrefix[] = ".tn-package-";
// A report or an image that could not be written.
constexpr char kReportFailedMessage[] = "Unable to save report file {}. {}";
// One whose writer gave no reason.
constexpr char kReportNotSavedMessage[] = "Unable to save report file {}";
constexpr std::size_t kMaxListedFiles = CDocTarnelQOV::kMaxListedLines;
constexpr char kImageExtension[] = ".png";
constexpr char kMoreImagesMessage[] = "\n... and {} more images.";
constexpr char kMoreFilesMessage[] = "\n... and {} more files.";

CExtString CombinePath(const CExtString& folder, const std::string& name)
{
    return (std::filesystem::path(static_cast<const std::string&>(folder)) / name).string();
}

// The system's part of a writer's reason ("Cannot write '<file>': <why>"):
// the temporary file it names means nothing to the user.
std::string SystemReason(const std::string& reason)
{
    const std::size_t at = reason.rfind("': ");
    return at == std::string::npos ? reason : reason.substr(at + 3);
}

// The end of a temporary file's name after the set's stem ("_0.xml" for the
// first group's report): the end of its final name after the stamp.
std::string EndAfterStem(const std::string& path, const std::string& stem)
{
    return std::filesystem::path(path).filename().string().substr(stem.size());
}

bool IsNameTaken(const std::string& path)
{
    std::error_code error;
    return std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found;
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
    // Every file of the set is written under a temporary name first: the
    // groups' chart images (drawn group by group, encoded and written by the
    // host's worker threads while the reports are written here), the
    // reports, then the project file. The temporary names are the set's
    // own (CTemporaryFileSet: a random stem, claimed by a held lock file),
    // each file created exclusively; a killed save's leftovers go at the
    // next save into the folder. A report or image that fails is left out
    // and does not stop the save. Then the whole set is flushed to disk at
    // once and renamed into place, the project file last. Every failure is
    // told in one box, under the final names.
    CExtString base;
    FormatTime(CDateTime::Now(), base, X::kPackageStampFormat);
    CTemporaryFileSet set(m_exportFolder, kTempStemPrefix);
    if (!set.IsClaimed())
    {
        ReportSaveFailures(base, &set.GetError(), {});
        return false;
    }
    const std::string& tempStem = set.GetStem();
    // Reports and images that could not be written: the end of the name and
    // the reason.
    std::vector<std::pair<std::string, std::string>> failed;
    if (m_host)
    {
        std::unique_ptr<CIPackageCharts> charts =
            m_host->BeginPackageCharts(m_exportFolder, static_cast<int>(m_poolingGroups.size()));
        unsigned index = 0;
        for (const std::unique_ptr<CPoolingGroup>& group : m_poolingGroups)
        {
            if (charts)
                charts->AddGroup(*group, fmt::format(kChartPrefixFormat, tempStem, index));
            // The report's name after the stamp: "_<index>.xml".
            const std::string suffix = fmt::format(kReportFileFormat, "", index);
            const std::string temp = set.PathOf(suffix);
            std::string reason;
            std::error_code error;
            if (m_host->CreateXmlReport(*group, temp, reason))
            {
                if (std::filesystem::is_regular_file(temp, error))
                    set.Add(temp);
            }
            else
                failed.emplace_back(suffix, reason);
            ++index;
        }
        if (charts)
        {
            for (const CPackageChartFile& image : charts->Finish())
            {
                const std::string& name = image.fileName;
                if (!name.starts_with(tempStem))
                    continue;
                if (image.written)
                    set.Add(CombinePath(m_exportFolder, name));
                else
                    failed.emplace_back(name.substr(tempStem.size()), image.reason);
            }
        }
    }

    std::string reason;
    const auto fail = [&](const CExtString& stamp) {
        // Nothing of the set is left when the user is told.
        set.Discard();
        const std::string why = SystemReason(reason);
        ReportSaveFailures(stamp, &why, failed);
        return false;
    };
    const std::string tempProject = set.PathOf(X::kProjectExtension);
    if (!WriteNewFile(tempProject, BuildProjectXml(CDateTime::Now()), &reason))
        return fail(base);
    set.Add(tempProject);
    // One flush for the whole set, before any of it takes its name.
    if (!FlushFilesToDisk(m_exportFolder, set.GetFiles(), &reason))
        return fail(base);

    // Then the renames, under one stamp for the whole set and onto names
    // that are free: a set of another save in the same second keeps its
    // files, and this set takes the next free stamp. The project file comes
    // last, once the others are in place on disk. The others are the set's
    // files but the last added (the project file), each named by the stamp
    // and the end of its temporary name.
    std::vector<FileRename> renames(set.GetFiles().size() - 1);
    for (std::size_t i = 0; i < renames.size(); ++i)
        renames[i].from = set.GetFiles()[i];
    CExtString stamp = base;
    for (int attempt = 1; attempt <= kMaxStampAttempts; ++attempt)
    {
        stamp = attempt == 1 ? base : CExtString(fmt::format(kStampSuffixFormat, base, attempt));
        for (FileRename& rename : renames)
            rename.to = CombinePath(m_exportFolder, static_cast<const std::string&>(stamp) +
                                                        EndAfterStem(rename.from, tempStem));
        target = CombinePath(m_exportFolder, stamp + X::kProjectExtension);
        if (IsNameTaken(target) ||
            std::any_of(renames.begin(), renames.end(), [](const FileRename& rename) { return IsNameTaken(rename.to); }))
            continue;
        bool nameTaken = false;
        if (!RenameWithoutReplacing(renames, &reason, &nameTaken))
        {
            if (nameTaken)
                continue;
            break;
        }
        SyncFolder(m_exportFolder);
        if (m_packageFileObserver)
            for (const FileRename& rename : renames)
                m_packageFileObserver(rename.to);
        if (!RenameWithoutReplacing({{tempProject, target}}, &reason, &nameTaken))
        {
            // The others go back to their temporary names.
            for (const FileRename& rename : renames)
                ::rename(rename.to.c_str(), rename.from.c_str());
            if (nameTaken)
                continue;
            break;
        }
        set.Release();
        SyncFolder(m_exportFolder);
        if (m_packageFileObserver)
            m_packageFileObserver(target);
        ReportSaveFailures(stamp, nullptr, failed);
        return true;
    }
    return fail(stamp);
}

void CDocTarnelQOV::ReportSaveFailures(const CExtString& stamp, const std::string* projectFailure,
                                       const std::vector<std::pair<std::string, std::string>>& failed) const
{
    if ((projectFailure == nullptr && failed.empty()) || m_messages == nullptr)
        return;
    // One box for the whole save, a line for each file, at most a dozen.
    std::vector<std::string> lines;
    if (projectFailure != nullptr)
        lines.push_back(fmt::format(kPackageSaveFailedMessage,
                                    CombinePath(m_exportFolder, stamp + X::kProjectExtension), *projectFailure));
    std::size_t imagesLeft = 0;
    std::size_t left = 0;
    for (const auto& [suffix, why] : failed)
    {
        if (lines.size() == kMaxListedFiles)
        {
            ++left;
            imagesLeft += suffix.ends_with(kImageExtension) ? 1 : 0;
            continue;
        }
        const CExtString path = CombinePath(m_exportFolder, static_cast<const std::string&>(stamp) + suffix);
        const std::string system = SystemReason(why);
        lines.push_back(system.empty() ? fmt::format(kReportNotSavedMessage, path)
                                       : fmt::format(kReportFailedMessage, path, system));
    }
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : "\n") + line;
    if (left > 0)
        text += imagesLeft == left ? fmt::format(kMoreImagesMessage, left) : fmt::format(kMoreFilesMessage, left);
    m_messages->ShowMessage(text, CIMessageService::Icon::None, CIMessageService::Buttons::Ok);
}

void CDocTarnelQOV::ClearObjectsModified()
{
    for (const std::unique_ptr<CPoolingGroup>& group : m_poolingGroups)
        group->SetModified(0);
    for (const std::unique_ptr<CStation>& station : m_stations)
        station->ClearModified();
}
