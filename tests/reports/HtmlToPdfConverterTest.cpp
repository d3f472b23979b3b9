// The converter program is started with no descriptor of this process but
// its standard input, output and error: not the log, open for writing, nor
// any file another part of the program opened without close-on-exec.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "project/Logging.h"
#include "project/TestFolders.h"
#include "reports/HtmlToPdfConverter.h"

namespace
{
namespace fs = std::filesystem;

TEST(HtmlToPdfConverterTest, TheProgramInheritsNoDescriptorOfTheProcess)
{
    tarnel_test::TempFolder folder;
    const std::shared_ptr<spdlog::logger> previousLogger = spdlog::default_logger();
    ASSERT_TRUE(InitLogging((folder.Path() / "settings").string()));
    const fs::path log = fs::canonical(folder.Path() / "settings" / "logs" / "tarnel_log.txt");
    const fs::path plain = fs::canonical(folder.Path()) / "plain.txt";
    const int leaked = ::open(plain.c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(leaked, 0);

    // Every run of the stand-in program lists the descriptors its own child
    // inherits from it, and fails.
    const fs::path program = folder.Path() / "converter";
    const fs::path listing = folder.Path() / "descriptors";
    tarnel_test::WriteBytes(program,
                            fmt::format("#!/bin/sh\nls -l /proc/self/fd >> '{}'\nexit 1\n", listing.string()));
    ::chmod(program.c_str(), 0755);
    CHtmlToPdfConverter converter(program.string(), std::chrono::seconds(20));
    CHtmlToPdfConverter::Files files;
    files.folder = folder.Path().string();
    files.page = (folder.Path() / "report.html").string();
    files.header = (folder.Path() / "header.html").string();
    files.footer = (folder.Path() / "footer.html").string();
    files.output = (folder.Path() / "report.pdf").string();
    EXPECT_FALSE(converter.Convert(files));

    ::close(leaked);
    spdlog::drop("file_logger");
    spdlog::set_default_logger(previousLogger);

    const std::string descriptors = tarnel_test::ReadBytes(listing);
    // The program ran: the listing shows the folder ls itself opened.
    EXPECT_NE(descriptors.find("/proc/"), std::string::npos) << descriptors;
    EXPECT_EQ(descriptors.find(log.string()), std::string::npos) << descriptors;
    EXPECT_EQ(descriptors.find(plain.string()), std::string::npos) << descriptors;
}

}  // namespace
