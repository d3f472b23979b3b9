// The note a package save's temporary file set leaves in its lock file
// before it puts its files in place, read as the clean-up of a later save
// reads it, with the package's name forms; then the clean-up itself, run on
// a folder whose stale lock file holds the input beside a user's files.
//
// Input: the bytes of the lock file.

#include "FuzzSupport.h"

#include "project/DocTarnelQOV.h"
#include "files/TemporaryFileSet.h"

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

#include <sys/stat.h>

namespace
{

constexpr char kPrefix[] = ".tn-package-";
constexpr char kLockName[] = ".tn-package-0123456789abcdef.lock";
// Files of the folder no set put there: a user's, and one under a name a
// package save gives.
constexpr const char* kUserFiles[] = {"thesis.docx", "mydata.csv", "2026_03_05_1407_09_0.xml",
                                      "2026_03_05_1407_09.txml"};

bool IsPlainName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = fuzz::AsText(data, size);
    const CTemporaryFileSet::NameForms forms{&CDocTarnelQOV::IsPackageStamp, &CDocTarnelQOV::IsPackageFileEnd};
    const std::optional<CTemporaryFileSet::PlacingNote> note = CTemporaryFileSet::ParseNote(text, forms);
    if (note)
    {
        fuzz::Check(CDocTarnelQOV::IsPackageStamp(note->stamp), "a note's stamp has a save's form");
        fuzz::Check(!note->files.empty(), "a note names a file");
        for (const CTemporaryFileSet::PlacingNote::File& file : note->files)
        {
            fuzz::Check(CDocTarnelQOV::IsPackageFileEnd(file.end), "each end has a writer's form");
            fuzz::Check(IsPlainName(note->stamp + file.end), "each final name is a file of the folder");
        }
        fuzz::Check(CTemporaryFileSet::FormatNote(*note) == text, "a note has one text");
    }

    // The clean-up, an hour and more after the lock file and the user's
    // files were written: the lock file goes, and no file it does not name
    // with its identity, as none of these.
    static const std::filesystem::path folder = fuzz::ScratchFolder() / "package";
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    std::filesystem::create_directories(folder);
    for (const char* name : kUserFiles)
        fuzz::WriteBytes(folder / name, name);
    fuzz::WriteBytes(folder / kLockName, text);
    ::chmod((folder / kLockName).c_str(), 0600);
    const std::time_t later = std::time(nullptr) + CTemporaryFileSet::kStaleAge.count() + 60;
    fuzz::Check(CTemporaryFileSet::RemoveStaleSets(folder.string(), kPrefix, forms, later) == 1,
                "the stale set is removed");
    fuzz::Check(!std::filesystem::exists(folder / kLockName, error), "its lock file goes");
    for (const char* name : kUserFiles)
        fuzz::Check(std::filesystem::exists(folder / name, error), "a file no set put there stays");
    return 0;
}
