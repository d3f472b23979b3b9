#pragma once

// Taking a file path apart, and the kinds of station-related files by
// extension. Paths use the platform's folder separator '/'.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "text/ExtString.h"

// The text after the last folder separator (the whole path without one).
CExtString GetFileName(std::string_view path);
// The text after the last '.' of the file name; empty when it has none.
CExtString GetFileExtension(std::string_view path);
// The file name up to its last '.' (the whole file name when it has none).
CExtString GetFileStem(std::string_view path);
// The text up to and including the last folder separator; empty without one.
CExtString GetFolderFromPath(std::string_view path);
// The path without the last '.' of its file name and what follows, when the
// file name has an extension; otherwise the path unchanged.
CExtString RemoveFileExtension(std::string_view path);

// Whether path lies in folder or below it, compared folder by folder on the
// lexically normalised forms (a trailing separator of the folder counts for
// nothing). Every path lies in an empty folder text.
bool IsPathInFolder(std::string_view path, std::string_view folder);
// Whether the file lies directly in the folder: the file's folder and the
// folder name the same folders. False when either text is empty.
bool IsFileDirectlyInFolder(std::string_view filePath, std::string_view folder);

// A folder normalised once, for asking of many files whether they lie
// directly in it (IsFileDirectlyInFolder's rule): a file named as the
// folder's normal form, a separator and a plain name is answered without
// normalising its path.
class CNormalisedFolder
{
public:
    explicit CNormalisedFolder(std::string_view folder);
    bool HoldsFileDirectly(std::string_view filePath) const;

private:
    std::filesystem::path m_folder;  // lexically normal; empty for no folder
    // The normal form as text with one separator at its end, when it is an
    // absolute path (the quick comparison); otherwise empty.
    std::string m_prefix;
};

// File kinds, one bit each, as offered by the file dialogs.
namespace StationFileKind
{
inline constexpr std::uint32_t kQov4 = 1;
inline constexpr std::uint32_t kAm = 2;
inline constexpr std::uint32_t kPt = 4;
inline constexpr std::uint32_t kDat = 8;
inline constexpr std::uint32_t kCd = 16;
inline constexpr std::uint32_t kXml = 32;
inline constexpr std::uint32_t kCsv = 64;
inline constexpr std::uint32_t kCd2 = 128;
inline constexpr std::uint32_t kCd3 = 256;
inline constexpr std::uint32_t kOther = 512;
}  // namespace StationFileKind

// The kind bit of an extension (without the dot), letter case ignored:
// QOV4, AM, PT, DAT, CD, XML, CSV, CD2, CD3; any other kOther.
std::uint32_t GetStationFileKind(std::string_view extension);

// The path of a file of a dataset as the messages show it: folder + "/" +
// the relative name.
CExtString JoinDatasetPath(const CExtString& folder, const CExtString& relative);
