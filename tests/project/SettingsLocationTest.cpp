/*
 * Tests where the program keeps its settings folder, settings file and log, and how logging
 * starts. The folder comes from the XDG_DATA_HOME and HOME variables, each set or cleared only for
 * the scope of a test. LoggingTest lets each logging test call InitLogging afresh. The log tests
 * read the file InitLogging writes under "logs", and inspect the process's open descriptors
 * through /proc.
 */
#include "project/Logging.h"
#include "project/SettingsLocation.h"

#include "project/TestFolders.h"

#include <gtest/gtest.h>

#include <spdlog/spdlog.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include <fcntl.h>

using tarnel_test::ReadBytes;
using tarnel_test::ScopedEnv;
using tarnel_test::TempFolder;
using tarnel_test::WriteBytes;

namespace
{

TEST(SettingsLocation, FolderFromTheDataHome)
{
    TempFolder data;
    // A set, absolute data home is used as it is, with the two program folders nested under it and
    // created on the way.
    ScopedEnv xdg("XDG_DATA_HOME", data.Path().c_str());

    const std::string folder = GetAppDataFolder();
    EXPECT_EQ(folder, (data.Path() / "Brenmoor" / "TARNEL").string());
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(GetSettingsFilePath(folder), (data.Path() / "Brenmoor" / "TARNEL" / "TARNEL 5.ini").string());
}

TEST(SettingsLocation, FolderUnderHomeWithoutDataHome)
{
    TempFolder home;
    ScopedEnv homeVar("HOME", home.Path().c_str());
    // Unset, empty and relative values are all passed over, as the XDG base-directory rule asks,
    // so the folder falls back to ~/.local/share.
    for (const char* dataHome : {static_cast<const char*>(nullptr), "", "relative/path"})
    {
        ScopedEnv xdg("XDG_DATA_HOME", dataHome);
        const std::string folder = GetAppDataFolder();
        EXPECT_EQ(folder, (home.Path() / ".local" / "share" / "Brenmoor" / "TARNEL").string());
        EXPECT_TRUE(std::filesystem::is_directory(folder));
    }
}

TEST(SettingsLocation, BareFileNameWithoutAnyFolder)
{
    // With neither variable set the folder is empty and the settings path is the bare file name,
    // so it is relative to the current folder.
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    ScopedEnv home("HOME", nullptr);
    const std::string folder = GetAppDataFolder();
    EXPECT_EQ(folder, "");
    EXPECT_EQ(GetSettingsFilePath(folder), "TARNEL 5.ini");
}

TEST(SettingsLocation, CreateDirectoryRecursiveMakesEveryLevel)
{
    TempFolder root;
    const std::string deep = root / "a/b/c";
    EXPECT_TRUE(CreateDirectoryRecursive(deep));
    EXPECT_TRUE(std::filesystem::is_directory(deep));
    // A folder that already exists still counts as success.
    EXPECT_TRUE(CreateDirectoryRecursive(deep));  // already there
    WriteBytes(root / "file", "x");
    // A level that is a regular file cannot become a folder, so the call fails.
    EXPECT_FALSE(CreateDirectoryRecursive(root / "file/sub"));
}

// Keeps the process's default logger and drops "file_logger" afterwards, so
// that each test can start the log afresh.
class LoggingTest : public testing::Test
{
protected:
    void SetUp() override { m_saved = spdlog::default_logger(); }
    void TearDown() override
    {
        // spdlog's registry refuses a second logger of the same name, so it must be dropped before
        // the next test calls InitLogging.
        spdlog::drop("file_logger");
        spdlog::set_default_logger(m_saved);
    }

private:
    std::shared_ptr<spdlog::logger> m_saved;
};

TEST_F(LoggingTest, StartWritesOneInfoLine)
{
    TempFolder settings;
    ASSERT_TRUE(InitLogging(settings.Path().string()));
    EXPECT_EQ(spdlog::default_logger()->name(), "file_logger");
    spdlog::default_logger()->flush();

    const std::string log = ReadBytes(settings.Path() / "logs" / "tarnel_log.txt");
    // The whole file must be one line: a timestamp with milliseconds and a UTC offset, the level,
    // then the start message.
    const std::regex line(R"(^\[\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3} [+-]\d{2}:\d{2}\] \[info\] Logging initialised\n$)");
    EXPECT_TRUE(std::regex_match(log, line)) << log;
}

TEST_F(LoggingTest, FailureIsReportedOnStandardOutput)
{
    TempFolder settings;
    // A regular file named "logs" keeps the logs folder from being made, which makes InitLogging
    // fail.
    WriteBytes(settings.Path() / "logs", "a file where the logs folder should be");

    testing::internal::CaptureStdout();
    const bool started = InitLogging(settings.Path().string());
    const std::string out = testing::internal::GetCapturedStdout();

    EXPECT_FALSE(started);
    // rfind from position 0 tests that the output starts with the prefix.
    EXPECT_EQ(out.rfind("Log initialization failed: ", 0), 0u) << out;
    EXPECT_EQ(out.back(), '\n');
}

// The close-on-exec flag of each of the process's descriptors open on the
// file; none when it is not open.
std::vector<bool> CloseOnExecOfDescriptorsOn(const std::filesystem::path& file)
{
    std::vector<bool> flags;
    std::error_code error;
    // The error_code overload leaves the list empty rather than throwing when /proc cannot be
    // read.
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator("/proc/self/fd", error))
    {
        std::error_code unreadable;
        // A link that cannot be read gives an empty path, which matches no file and is skipped.
        if (std::filesystem::read_symlink(entry.path(), unreadable) != file)
            continue;
        const int fd = std::stoi(entry.path().filename().string());
        flags.push_back((::fcntl(fd, F_GETFD) & FD_CLOEXEC) != 0);
    }
    return flags;
}

TEST_F(LoggingTest, TheLogIsClosedOnExec)
{
    // A program the process starts holds no descriptor of the log: the first
    // file and the one a rotation opens.
    TempFolder settings;
    ASSERT_TRUE(InitLogging(settings.Path().string()));
    // The /proc links hold resolved paths, so the expected path is made canonical too, or a
    // symlink in the temporary folder would match nothing.
    const std::filesystem::path log = std::filesystem::canonical(settings.Path()) / "logs" / "tarnel_log.txt";
    EXPECT_EQ(CloseOnExecOfDescriptorsOn(log), std::vector<bool>{true});

    const std::string line(1000, 'x');
    // Writing stops once the first rotated file appears. 6000 lines of 1000 characters cap the
    // output near 6 MB, and the assert below fails if no rotation comes by then.
    for (int i = 0; i < 6000 && !std::filesystem::exists(log.parent_path() / "tarnel_log.1.txt"); ++i)
        spdlog::info(line);
    ASSERT_TRUE(std::filesystem::exists(log.parent_path() / "tarnel_log.1.txt"));
    EXPECT_EQ(CloseOnExecOfDescriptorsOn(log), std::vector<bool>{true});
}

TEST(Logging, LogsFolderBesideTheSettings)
{
    EXPECT_EQ(GetLogsFolder("/home/u/.local/share/Brenmoor/TARNEL"), "/home/u/.local/share/Brenmoor/TARNEL/logs");
    // Without a settings folder the log goes to the current folder, not to
    // the root of the file system.
    EXPECT_EQ(GetLogsFolder(""), "logs");
}

} // namespace
