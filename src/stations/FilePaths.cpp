/*
 * Splits path text into folder, name, stem and extension by searching backwards for the platform
 * separator and for the last dot. It also maps extensions to station file-kind bits and decides
 * whether a file lies in a folder. The folder tests use std::filesystem's lexical normalisation
 * and never touch the disk. CNormalisedFolder normalises the folder once and keeps an absolute
 * prefix, so many files need only a text comparison before the full normalised check.
 */
#include "stations/FilePaths.h"

#include <filesystem>

namespace
{
constexpr char kSeparator = std::filesystem::path::preferred_separator;
constexpr char kExtensionMark = '.';

struct FileKindName
{
    const char* extension;
    std::uint32_t kind;
};

// GetStationFileKind searches this table in order. Each extension appears once, so the order does
// not change the result.
constexpr FileKindName kFileKinds[] = {
    {"QOV4", StationFileKind::kQov4}, {"AM", StationFileKind::kAm},   {"PT", StationFileKind::kPt},
    {"DAT", StationFileKind::kDat},   {"CD", StationFileKind::kCd},   {"XML", StationFileKind::kXml},
    {"CSV", StationFileKind::kCsv},   {"CD2", StationFileKind::kCd2}, {"CD3", StationFileKind::kCd3},
};

// Position of the file name in the path.
std::size_t FileNameStart(std::string_view path)
{
    const std::size_t slash = path.rfind(kSeparator);
    // With no separator the name starts at 0. A trailing separator gives path.size(), so "a/b/"
    // has an empty name and the folder "a/b/".
    return slash == std::string_view::npos ? 0 : slash + 1;
}
}  // namespace

CExtString GetFileName(std::string_view path)
{
    return CExtString(path.substr(FileNameStart(path)));
}

CExtString GetFileExtension(std::string_view path)
{
    const std::string_view name = path.substr(FileNameStart(path));
    const std::size_t dot = name.rfind(kExtensionMark);
    // Only the file name is searched, so a dot in a folder name, as in "x.d/file", gives no
    // extension, and "file." gives an empty one.
    return dot == std::string_view::npos ? CExtString() : CExtString(name.substr(dot + 1));
}

CExtString GetFileStem(std::string_view path)
{
    const std::string_view name = path.substr(FileNameStart(path));
    return CExtString(name.substr(0, name.rfind(kExtensionMark)));
}

CExtString GetFolderFromPath(std::string_view path)
{
    return CExtString(path.substr(0, FileNameStart(path)));
}

CExtString RemoveFileExtension(std::string_view path)
{
    if (GetFileExtension(path).empty())
        return CExtString(path);
    // The extension is non-empty only when the file name holds a dot, so the last dot of the whole
    // path is that one.
    return CExtString(path.substr(0, path.rfind(kExtensionMark)));
}

std::uint32_t GetStationFileKind(std::string_view extension)
{
    const CExtString text(extension);
    for (const FileKindName& entry : kFileKinds)
    {
        if (text.CompareNoCase(entry.extension) == 0)
            return entry.kind;
    }
    return StationFileKind::kOther;
}

namespace
{
// Whether the lexically normal path lies in or below the lexically normal
// folder, compared folder by folder.
bool IsNormalPathInFolder(const std::filesystem::path& file, const std::filesystem::path& base)
{
    auto f = file.begin();
    // Each folder element must match the next file element, and file elements left over mean the
    // file lies below. For "/a/b/" (elements "/", "a", "b", "") against "/a/b/c", all match and
    // the result is true.
    for (auto b = base.begin(); b != base.end(); ++b)
    {
        if (b->empty())  // the trailing separator of a folder path
            continue;
        if (f == file.end() || *f != *b)
            return false;
        ++f;
    }
    return true;
}

// A file name that normalising leaves as it is: no separator, not "." or "..".
bool IsPlainName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.find(kSeparator) == std::string_view::npos;
}
}  // namespace

bool IsPathInFolder(std::string_view path, std::string_view folder)
{
    namespace fs = std::filesystem;
    return IsNormalPathInFolder(fs::path(path).lexically_normal(), fs::path(folder).lexically_normal());
}

bool IsFileDirectlyInFolder(std::string_view filePath, std::string_view folder)
{
    return CNormalisedFolder(folder).HoldsFileDirectly(filePath);
}

CNormalisedFolder::CNormalisedFolder(std::string_view folder)
{
    if (folder.empty())
        return;
    m_folder = std::filesystem::path(folder).lexically_normal();
    // An absolute normal form has no "." or ".." and no doubled separator, so
    // that it followed by a plain name is a normal form too.
    if (m_folder.is_absolute())
    {
        // For "/data" the prefix becomes "/data/". The root "/" already ends in a separator and is
        // kept as it is.
        m_prefix = m_folder.string();
        if (m_prefix.back() != kSeparator)
            m_prefix.push_back(kSeparator);
    }
}

bool CNormalisedFolder::HoldsFileDirectly(std::string_view filePath) const
{
    if (filePath.empty() || m_folder.empty())
        return false;
    // This is the quick path: "/data/x.am" with the prefix "/data/" leaves "x.am", a plain name.
    // Files in subfolders, relative paths or names holding ".." fall through to the full check.
    if (!m_prefix.empty() && filePath.starts_with(m_prefix) && IsPlainName(filePath.substr(m_prefix.size())))
        return true;
    const std::filesystem::path fileFolder = std::filesystem::path(filePath).lexically_normal().parent_path();
    // Each folder lying within the other means both name the same folders. For example, the parent
    // of "/data/sub/../x" normalises to "/data".
    return IsNormalPathInFolder(fileFolder, m_folder) && IsNormalPathInFolder(m_folder, fileFolder);
}

CExtString JoinDatasetPath(const CExtString& folder, const CExtString& relative)
{
    // A folder that already ends in '/' gets no second one, and an empty folder gives "/" followed
    // by the relative name.
    if (!folder.empty() && folder.back() == '/')
        return CExtString(folder + relative);
    return CExtString(folder + "/" + relative);
}
