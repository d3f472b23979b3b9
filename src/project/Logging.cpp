#include "project/Logging.h"

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include <fcntl.h>

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/spdlog.h>

namespace
{

constexpr const char* kLoggerName = "file_logger";
constexpr const char* kLogsFolderName = "logs";
constexpr const char* kLogFileName = "tarnel_log.txt";
constexpr std::size_t kMaxLogFileSize = 5 * 1024 * 1024;  // bytes a file
constexpr std::size_t kMaxLogFiles = 3;
constexpr bool kRotateOnOpen = false;
// Local date, time with milliseconds, time-zone offset, level, message.
constexpr const char* kLogPattern = "[%Y-%m-%d %T.%e %z] [%l] %v";

} // namespace

std::string GetLogsFolder(const std::string& settingsFolder)
{
    if (settingsFolder.empty())
        return kLogsFolderName;
    return (std::filesystem::path(settingsFolder) / kLogsFolderName).string();
}

bool InitLogging(const std::string& settingsFolder)
{
    try
    {
        const std::string logFile = (std::filesystem::path(GetLogsFolder(settingsFolder)) / kLogFileName).string();
        // Every log file is opened close-on-exec (the first and each one a
        // rotation opens), so that no program the process starts (the PDF
        // converter) holds it open for writing.
        spdlog::file_event_handlers handlers;
        handlers.after_open = [](const spdlog::filename_t&, std::FILE* file) {
            if (file != nullptr)
                ::fcntl(::fileno(file), F_SETFD, ::fcntl(::fileno(file), F_GETFD) | FD_CLOEXEC);
        };
        auto logger = spdlog::rotating_logger_mt(kLoggerName, logFile, kMaxLogFileSize, kMaxLogFiles, kRotateOnOpen,
                                                 handlers);
        logger->set_pattern(kLogPattern);
        logger->flush_on(spdlog::level::err);
        spdlog::set_default_logger(logger);
        spdlog::info("Logging initialised");
        return true;
    }
    catch (const spdlog::spdlog_ex& ex)
    {
        std::cout << "Log initialization failed: " << ex.what() << std::endl;
        return false;
    }
}
