// Reading a whole file whose size the system does not tell: fstat says 0
// for it, as for the system's own files and on some network and user-space
// file systems (here every regular file's size reads as 0 while the case
// runs; the reads give the file's bytes). The room must grow geometrically,
// so that the time grows with the bytes and not with their square: compare
// sizeMiB 8 and 40, and told:0 with told:1 (the same file, its size told).
// With room grown by a fixed 64 KB, 40 MB into the parser's block took
// 44 to 106 s. into:0 reads into a std::string, into:1 into the block the
// project reader gives the parser (CFileBytes, the parser's own allocation
// functions).

#include "BenchFolder.h"
#include "files/FileBytes.h"
#include "files/ReadOnlyFile.h"
#include "filekinds/FileKinds.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <atomic>
#include <cstdint>
#include <fstream>
#include <string>

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace
{

std::atomic<bool> g_untoldSizes{false};

}  // namespace

// While g_untoldSizes is set, a regular file's size reads as 0.
extern "C" int fstat(int fd, struct stat* status)
{
    const int result = static_cast<int>(::syscall(SYS_fstat, fd, status));
    if (result == 0 && g_untoldSizes.load(std::memory_order_relaxed) && S_ISREG(status->st_mode))
        status->st_size = 0;
    return result;
}

namespace
{

// A file of XML lines of sizeMiB MB, written once for each size.
std::string FileOfSize(std::int64_t sizeMiB)
{
    static CBenchFolder folder;
    const std::string path = (folder.Path() / ("read-" + std::to_string(sizeMiB) + ".xml")).string();
    if (!std::ifstream(path).good())
    {
        const std::string line = "<AM date=\"1875-03-12\" flow=\"200.5\"/>\n";
        std::string text;
        text.reserve(static_cast<std::size_t>(sizeMiB << 20) + line.size());
        while (text.size() < static_cast<std::size_t>(sizeMiB << 20))
            text += line;
        std::ofstream(path, std::ios::binary) << text;
    }
    return path;
}

void BM_ReadFileOfUntoldSize(benchmark::State& state)
{
    const std::string path = FileOfSize(state.range(0));
    const bool told = state.range(1) != 0;
    const bool intoBlock = state.range(2) != 0;
    std::size_t bytes = 0;
    for (auto _ : state)
    {
        g_untoldSizes = !told;
        CReadOnlyFile file(path, FileSizeLimits::kProject);
        bool read = false;
        if (intoBlock)
        {
            CFileBytes content(pugi::get_memory_allocation_function(), pugi::get_memory_deallocation_function());
            read = file.IsOpen() && file.ReadRest(content);
            bytes = content.size();
            benchmark::DoNotOptimize(content.data());
        }
        else
        {
            std::string content;
            read = file.IsOpen() && file.ReadRest(content);
            bytes = content.size();
            benchmark::DoNotOptimize(content.data());
        }
        g_untoldSizes = false;
        if (!read)
        {
            state.SkipWithError("the file was not read");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_ReadFileOfUntoldSize)
    ->ArgNames({"sizeMiB", "told", "into"})
    ->ArgsProduct({{8, 40}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
