// Saving the project: the project file and, in package mode, the package's
// file set in its output folder.

#include "project/DocTarnelQOV.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <filesystem>
#include <new>
#include <optional>
#include <string_view>
#include <system_error>

#include <fmt/format.h>

#include "pooling/PoolingGroup.h"
#include "project/IHost.h"
#include "project/ProjectXmlNames.h"
#include "project/ViewHints.h"
#include "files/AtomicFile.h"
#include "files/FileUseNote.h"
#include "filekinds/FileKinds.h"
#include "files/TemporaryFileSet.h"
#include "text/TextConversion.h"
#include "series/Date.h"
#include "stations/FilePaths.h"
#include "stations/IMessageService.h"
#include "stations/Station.h"

namespace
{
namespace X = ProjectXml;

constexpr char kOutputFolderMissing[] = "Velmora output folder not found at {}";
// The project's own file changed on disk since this copy read or wrote it.
constexpr char kChangedOnDiskQuestion[] =
    "The project file {} has been changed on disk since this copy of TARNEL opened or last saved it, perhaps by "
    "another copy of TARNEL or by another program.\n\nDo you want to replace it with this project? Yes replaces "
    "it, and the changes saved there are lost; No keeps it as it is and saves nothing (Save As... saves this "
    "project under another name).";
// A save to another file that another copy has open: the file, who.
constexpr char kFileInUseQuestion[] =
    "The file {} is open in another copy of TARNEL{}.\n\nDo you want to replace it with this project? The other "
    "copy will be asked before it saves over it; No saves nothing.";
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
// Why a save stopped by an exception failed.
constexpr char kSaveStoppedMessage[] = "The save stopped before it finished.";
// The failure box's texts when its full text cannot be made: for want of
// memory, or for another failure, which claims nothing of memory.
constexpr char kProjectNotSavedShortMessage[] =
    "The project file was not saved. There was not enough memory to say more.";
constexpr char kFilesNotSavedShortMessage[] =
    "The project file was saved, but some of its reports or images could not be written. There was not enough "
    "memory to list them.";
constexpr char kProjectNotSavedPlainMessage[] = "The project file was not saved.";
constexpr char kFilesNotSavedPlainMessage[] =
    "The project file was saved, but some of its reports or images could not be written.";
// Why a save failed whose temporary files something else removed meanwhile.
constexpr char kTemporaryFilesRemovedMessage[] =
    "The save's temporary files in '{}' were removed before it finished, perhaps by another program or by "
    "another computer using the folder.";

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

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Whether the text is a number as fmt writes an index: digits, no leading
// zero, no longer than an int's.
bool IsIndexText(std::string_view text)
{
    constexpr std::size_t kMaxIndexDigits = 9;
    return !text.empty() && text.size() <= kMaxIndexDigits && (text.size() == 1 || text[0] != '0') &&
           std::all_of(text.begin(), text.end(), IsDigit);
}

// Whether the text is a chart's name in an image's file name: letters,
// digits and underscores.
bool IsChartNameText(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    });
}

constexpr CTemporaryFileSet::NameForms kPackageNameForms{&CDocTarnelQOV::IsPackageStamp,
                                                         &CDocTarnelQOV::IsPackageFileEnd};

} // namespace

bool CDocTarnelQOV::IsPackageStamp(std::string_view stamp)
{
    // The digits and underscores of "%Y_%m_%d_%H%M_%S".
    constexpr std::string_view kStampShape = "dddd_dd_dd_dddd_dd";
    if (stamp.size() < kStampShape.size())
        return false;
    for (std::size_t i = 0; i < kStampShape.size(); ++i)
        if (kStampShape[i] == 'd' ? !IsDigit(stamp[i]) : stamp[i] != kStampShape[i])
            return false;
    stamp.remove_prefix(kStampShape.size());
    if (stamp.empty())
        return true;
    // "_<attempt>", from the second attempt on.
    if (stamp[0] != '_' || !IsIndexText(stamp.substr(1)))
        return false;
    int attempt = 0;
    std::from_chars(stamp.data() + 1, stamp.data() + stamp.size(), attempt);
    return attempt >= 2 && attempt <= kMaxStampAttempts;
}

bool CDocTarnelQOV::IsPackageFileEnd(std::string_view end)
{
    if (end == X::kProjectExtension)
        return true;
    // "_<index>.xml", or "_<index>_<chart>.png".
    const std::string_view reportExtension = ".xml";
    if (end.empty() || end[0] != '_')
        return false;
    end.remove_prefix(1);
    if (end.ends_with(reportExtension) && IsIndexText(end.substr(0, end.size() - reportExtension.size())))
        return true;
    if (!end.ends_with(kImageExtension))
        return false;
    end.remove_suffix(std::string_view(kImageExtension).size());
    const std::size_t separator = end.find('_');
    return separator != std::string_view::npos && IsIndexText(end.substr(0, separator)) &&
           IsChartNameText(end.substr(separator + 1));
}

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
        SetProjectFile(target);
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

    if (!ConfirmReplacing(target))
        return false;
    // A write that failed leaves the project's file, title and save target
    // as they were: only a file that was written names the project.
    CDiskFileState written;
    if (!WriteProjectXml(target, &written))
        return false;
    m_diskState = written;
    SetProjectFile(target);
    return FinishSave(target);
}

bool CDocTarnelQOV::IsOwnFile(const CExtString& target) const
{
    if (m_projectPath.empty())
        return false;
    if (target == m_projectPath)
        return true;
    std::error_code error;
    if (std::filesystem::equivalent(static_cast<const std::string&>(target),
                                    static_cast<const std::string&>(m_projectPath), error))
        return true;
    const auto normal = [](const CExtString& path) {
        std::error_code ignored;
        return std::filesystem::absolute(static_cast<const std::string&>(path), ignored).lexically_normal();
    };
    return normal(target) == normal(m_projectPath);
}

bool CDocTarnelQOV::ConfirmReplacing(const CExtString& target)
{
    std::string question;
    if (IsOwnFile(target))
    {
        if (!m_diskState.IsKnown() ||
            m_diskState.Check(target, FileSizeLimits::kProject) != CDiskFileState::Change::Changed)
            return true;
        question = fmt::format(kChangedOnDiskQuestion, target);
    }
    else
    {
        const std::optional<CFileUseNote::Holder> other = CFileUseNote::FindOtherHolder(target);
        if (!other)
            return true;
        question = fmt::format(kFileInUseQuestion, target, CFileUseNote::DescribeHolder(*other));
    }
    // Without anyone to ask, nothing is replaced unseen.
    if (m_messages == nullptr)
        return false;
    return m_messages->ShowMessage(question, CIMessageService::kCaption, CIMessageService::Icon::Warning,
                                   CIMessageService::Buttons::YesNo,
                                   CIMessageService::Answer::No) == CIMessageService::Answer::Yes;
}

void CDocTarnelQOV::SetFileNote(std::unique_ptr<CFileUseNote> note)
{
    m_fileNote = std::move(note);
}

std::unique_ptr<CFileUseNote> CDocTarnelQOV::TakeFileNote()
{
    return std::move(m_fileNote);
}

bool CDocTarnelQOV::FinishSave(const CExtString& target)
{
    // Nothing of the project counts as modified any more, except the pooled
    // standardisation, the pooled selection and the historical record, which
    // a save leaves as they are.
    ClearSettingsModified();
    const bool stationsSaved = std::any_of(m_stations.begin(), m_stations.end(),
                                           [](const auto& station) { return station->HasUnsavedChanges(); });
    ClearObjectsModified();
    // The captions that marked changes not saved lose their mark.
    if (stationsSaved)
        UpdateAllViewsEx(nullptr, ViewHint::kStationSaved, nullptr);
    // The note follows the project to the file it now is (none when another
    // copy has that file open: the save asked).
    if (m_keepsFileNote && (!m_fileNote || m_fileNote->GetNotePath() != CFileUseNote::NotePathFor(target)))
    {
        auto note = std::make_unique<CFileUseNote>();
        if (note->Take(target) == CFileUseNote::Result::Taken)
            m_fileNote = std::move(note);
        else
            m_fileNote.reset();
    }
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
    // each file created exclusively; a killed save's leftovers go at a
    // later save into the folder, once they have lain unchanged for an hour
    // (CTemporaryFileSet::kStaleAge), also the files it had already put in
    // place when it was killed while renaming. A report or image that fails is left out
    // and does not stop the save. Then the whole set is flushed to disk at
    // once and renamed into place, the project file last. Every failure is
    // told in one box, under the final names.
    CExtString base;
    FormatTime(CDateTime::Now(), base, X::kPackageStampFormat);
    CTemporaryFileSet set(m_exportFolder, kTempStemPrefix, kPackageNameForms);
    if (!set.IsClaimed())
    {
        ReportSaveFailures(base, &set.GetError(), {});
        return false;
    }
    // An exception leaves nothing of the set: the files already put in
    // place go back, then every file under the stem goes, also the images
    // of workers the save had not yet heard from. The save has failed, as
    // any other failure fails it: the user is told and the project stays
    // open and unsaved. Once the project file is in place, though, the save
    // has succeeded, whatever fails after.
    std::vector<FileRename> renames;
    std::size_t placed = 0;
    bool saved = false;
    std::exception_ptr thrown;
    try
    {
        return WritePackageFileSet(set, base, target, renames, placed, saved);
    }
    catch (...)
    {
        thrown = std::current_exception();
    }
    if (saved)
        return true;
    PutBackRenames(renames, placed);
    // Files that cannot go back are left to a later save's clean-up.
    if (placed > 0)
        set.KeepPlacingNote();
    set.DiscardAll();
    try
    {
        std::string why;
        try
        {
            std::rethrow_exception(thrown);
        }
        catch (const std::bad_alloc&)
        {
            why = kSaveOutOfMemoryReason;
        }
        catch (const std::exception& error)
        {
            why = error.what();
        }
        catch (...)
        {
            why = kSaveStoppedMessage;
        }
        ReportSaveFailures(base, &why, {});
    }
    catch (...)
    {
        // Not even the message could be made: the save still reports failure.
    }
    return false;
}

bool CDocTarnelQOV::WritePackageFileSet(CTemporaryFileSet& set, const CExtString& base, CExtString& target,
                                         std::vector<FileRename>& renames, std::size_t& placed, bool& saved)
{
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
        const std::string why = set.HasLostFiles() ? fmt::format(kTemporaryFilesRemovedMessage, m_exportFolder)
                                                   : SystemReason(reason);
        // Files that could not go back are left to a later save's clean-up.
        if (placed > 0)
            set.KeepPlacingNote();
        set.Discard();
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
    renames.resize(set.GetFiles().size() - 1);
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
        // A save killed from here on leaves its lock file naming the stamp
        // and its files: a later save removes the files put in place
        // without the project file.
        set.NotePlacing(static_cast<const std::string&>(stamp));
        bool nameTaken = false;
        if (!RenameWithoutReplacing(renames, &reason, &nameTaken, &placed))
        {
            // Another stamp only once every file is back under its
            // temporary name.
            if (nameTaken && placed == 0)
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
            PutBackRenames(renames, placed);
            if (nameTaken && placed == 0)
                continue;
            break;
        }
        // In place: from here on the save has succeeded. Release makes the
        // renames durable first, then empties the lock file's note, which
        // then no longer names anything to undo.
        set.Release();
        saved = true;
        placed = 0;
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
    // Memory may run out while its text is made, or the text fail
    // otherwise: a fixed text then says what failed, so that a failed file
    // is never passed over in silence, and says that memory ran out only
    // when it did.
    std::string text;
    bool outOfMemory = false;
    try
    {
        if (m_saveFailuresTextObserver)
            m_saveFailuresTextObserver();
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
        for (const std::string& line : lines)
            text += (text.empty() ? "" : "\n") + line;
        if (left > 0)
            text += imagesLeft == left ? fmt::format(kMoreImagesMessage, left) : fmt::format(kMoreFilesMessage, left);
    }
    catch (const std::bad_alloc&)
    {
        text.clear();
        outOfMemory = true;
    }
    catch (...)
    {
        text.clear();
    }
    std::string_view shown = text;
    if (text.empty() && projectFailure != nullptr)
        shown = outOfMemory ? kProjectNotSavedShortMessage : kProjectNotSavedPlainMessage;
    else if (text.empty())
        shown = outOfMemory ? kFilesNotSavedShortMessage : kFilesNotSavedPlainMessage;
    m_messages->ShowMessage(shown, CIMessageService::Icon::Warning, CIMessageService::Buttons::Ok);
}

void CDocTarnelQOV::ClearObjectsModified()
{
    for (const std::unique_ptr<CPoolingGroup>& group : m_poolingGroups)
        group->SetModified(0);
    for (const std::unique_ptr<CStation>& station : m_stations)
        station->ClearModified();
}
