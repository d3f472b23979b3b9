/*
 * Finds the per-user folder that holds the settings file and builds the file's path in it.
 * GetAppDataFolder tries to create the folder on every call, so callers get its path without a
 * separate creation step.
 */
#include "project/SettingsLocation.h"

#include "project/SettingsNames.h"

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace
{

constexpr const char* kDataHomeVariable = "XDG_DATA_HOME";
constexpr const char* kHomeVariable = "HOME";
constexpr const char* kDataHomeUnderHome = ".local/share";

// The user's data folder, or empty when the environment gives none.
fs::path UserDataHome()
{
    // A relative XDG_DATA_HOME is invalid and ignored (XDG Base Directory
    // Specification).
    const char* dataHome = std::getenv(kDataHomeVariable);
    if (dataHome && *dataHome && fs::path(dataHome).is_absolute())
        return fs::path(dataHome);
    const char* home = std::getenv(kHomeVariable);
    if (home && *home)
        return fs::path(home) / kDataHomeUnderHome;
    return {};
}

} // namespace

bool CreateDirectoryRecursive(const std::string& path)
{
    if (path.empty())
        return false;
    std::error_code ec;
    fs::create_directories(path, ec);
    // The error code keeps create_directories from throwing, and its value is not read:
    // is_directory gives the answer, true also when the folder was already there.
    return fs::is_directory(path, ec);
}

std::string GetAppDataFolder()
{
    const fs::path base = UserDataHome();
    if (base.empty())
        return {};
    const std::string folder = (base / SettingsString(IDS_APPDATA_SUBFOLDER)).string();
    // The result of creating is not checked, so the path comes back even when the folder could not
    // be made.
    CreateDirectoryRecursive(folder);
    return folder;
}

std::string GetSettingsFilePath(const std::string& appDataFolder)
{
    const std::string_view fileName = SettingsString(IDS_SETTINGS_FILE_NAME);
    if (appDataFolder.empty())
        return std::string(fileName);
    return (fs::path(appDataFolder) / fileName).string();
}
