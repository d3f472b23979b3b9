#pragma once

#include <string>

// The program's rotating log "tarnel_log.txt" in the "logs" folder beside
// the settings file.

// The folder of the log: settings folder + "/logs", or "logs" in the current
// folder when the settings folder is empty.
std::string GetLogsFolder(const std::string& settingsFolder);

// Starts the rotating file logger "file_logger" (5 MiB a file, 3 files, no
// rotation on opening, flushed on every error), makes it the process's
// default logger and logs "Logging initialised". Missing folders on the log's
// path are created. When the logger cannot be set up, writes
// "Log initialization failed: " and the reason to standard output and
// returns false. The log files are opened close-on-exec.
bool InitLogging(const std::string& settingsFolder);
