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

constexpr FileKindName kFileKinds[] = {
    {"QOV4", StationFileKind::kQov4}, {"AM", StationFileKind::kAm},   {"PT", StationFileKind::kPt},
    {"DAT", StationFileKind::kDat},   {"CD", StationFileKind::kCd},   {"XML", StationFileKind::kXml},
    {"CSV", StationFileKind::kCsv},   {"CD2", StationFileKind::kCd2}, {"CD3", StationFileKind::kCd3},
};

// Position of the file name in the path.
std::size_t FileNameStart(std::string_view path)
{
    const std::size_t slash = path.rfind(kSeparator);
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

bool IsPathInFolder(std::string_view path, std::string_view folder)
{
    namespace fs = std::filesystem;
    const fs::path file = fs::path(path).lexically_normal();
    const fs::path base = fs::path(folder).lexically_normal();
    auto f = file.begin();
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

bool IsFileDirectlyInFolder(std::string_view filePath, std::string_view folder)
{
    if (filePath.empty() || folder.empty())
        return false;
    const std::string fileFolder = std::filesystem::path(filePath).lexically_normal().parent_path().string();
    return IsPathInFolder(fileFolder, folder) && IsPathInFolder(folder, fileFolder);
}

CExtString JoinDatasetPath(const CExtString& folder, const CExtString& relative)
{
    if (!folder.empty() && folder.back() == '/')
        return CExtString(folder + relative);
    return CExtString(folder + "/" + relative);
}
