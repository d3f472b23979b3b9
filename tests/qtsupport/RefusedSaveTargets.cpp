/*
 * Lays save targets that refuse by what lies on the disk rather than by permissions, then checks
 * that a refused save left them as they were. LayRefusedSaveTargets makes a folder named like the
 * target file, a plain file where a folder is expected and a read-only file, and pairs each chosen
 * path with the expected refusal text; the missing folder is simply never made.
 * ExpectRefusedSaveTargetsKept, called later with the same folder and extension, requires exactly
 * those three entries, unchanged.
 */
#include "qtsupport/RefusedSaveTargets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace tarnel_test
{
namespace
{

// The plain file and the kept file both hold these bytes, so a file that was replaced or truncated
// shows as a mismatch.
constexpr char kOldBytes[] = "the old picture, kept\n";
constexpr char kPlainFile[] = "plain";
constexpr char kFolderStem[] = "a folder";
constexpr char kKeptStem[] = "kept";

std::string ReadWhole(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

}  // namespace

std::vector<RefusedSaveTarget> LayRefusedSaveTargets(const std::string& folder, const std::string& extension)
{
    const std::filesystem::path base(folder);
    const std::string inFolder = kFolderStem + extension;
    const std::string kept = kKeptStem + extension;
    std::filesystem::create_directory(base / inFolder);
    for (const std::string& name : {std::string(kPlainFile), kept})
        std::ofstream(base / name, std::ios::binary) << kOldBytes;
    // With only read bits left, the file counts as write-protected, and its expected reason names
    // that rather than a system error.
    std::filesystem::permissions(base / kept, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                                  std::filesystem::perms::others_read);
    return {
        {"missing folder", folder + "/missing/m" + extension, "The folder '" + folder + "/missing' does not exist"},
        {"a file in place of the folder", folder + "/" + kPlainFile + "/m" + extension,
         "Cannot create a temporary file in '" + folder + "/" + kPlainFile + "': Not a directory"},
        {"a folder in place of the file", folder + "/" + inFolder,
         "Cannot replace '" + folder + "/" + inFolder + "': Is a directory"},
        {"a write-protected file", folder + "/" + kept,
         "Cannot replace '" + folder + "/" + kept + "': the file is write-protected"},
    };
}

void ExpectRefusedSaveTargetsKept(const std::string& folder, const std::string& extension)
{
    const std::filesystem::path base(folder);
    EXPECT_EQ(ReadWhole(base / kPlainFile), kOldBytes);
    EXPECT_EQ(ReadWhole(base / (kKeptStem + extension)), kOldBytes);
    EXPECT_TRUE(std::filesystem::is_empty(base / (kFolderStem + extension)));
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(base))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{kFolderStem + extension, kKeptStem + extension, kPlainFile}));
}

}  // namespace tarnel_test
