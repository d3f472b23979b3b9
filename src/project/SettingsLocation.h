#pragma once

#include <string>

// Creates the folder and every missing folder above it. Failures are not
// reported here: the caller finds out when it uses the folder. Returns
// whether the folder exists afterwards.
bool CreateDirectoryRecursive(const std::string& path);

// The folder of the settings file and the log: the user's data folder
// ($XDG_DATA_HOME when it is set to an absolute path, else
// $HOME/.local/share) + "/Brenmoor/TARNEL", created when missing. Empty
// when neither variable gives a folder; nothing is created then.
std::string GetAppDataFolder();

// The settings file in that folder: folder + "/TARNEL 5.ini", or the bare
// "TARNEL 5.ini" (in the current folder) when the folder is empty.
std::string GetSettingsFilePath(const std::string& appDataFolder);
