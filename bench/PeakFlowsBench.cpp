#include "project/MD5.h"
#include "project/PeakFlowsDataset.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "BenchFolder.h"

namespace
{

namespace fs = std::filesystem;

constexpr std::size_t kDigestFileSize = 16 * 1024 * 1024;
constexpr int kStations = 1000;
constexpr std::size_t kStationFileSize = 8 * 1024 + 333;  // 3 files a station: about 25 MB in all

// Bytes that vary from file to file, so no two files share a digest.
std::string Bytes(std::size_t size, std::uint32_t seed)
{
    std::string bytes(size, '\0');
    std::uint32_t x = seed * 2654435761u + 1;
    for (auto& b : bytes)
    {
        x = x * 1664525u + 1013904223u;  // Numerical Recipes' linear congruential generator
        b = static_cast<char>(x >> 24);
    }
    return bytes;
}

void WriteFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

const CBenchFolder& Folder()
{
    static const CBenchFolder folder;
    return folder;
}

// The digest's own speed, on files above a dataset file's size limit.
constexpr FileSizeLimit kDigestBenchLimit{"a digest bench file", std::uint64_t{1} << 30};

void BM_ComputeFileMd5_16MiB(benchmark::State& state)
{
    const fs::path file = Folder().Path() / "digest.bin";
    WriteFile(file, Bytes(kDigestFileSize, 1));
    for (auto _ : state)
        benchmark::DoNotOptimize(ComputeFileMd5(file.string(), kDigestBenchLimit));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kDigestFileSize));
}
BENCHMARK(BM_ComputeFileMd5_16MiB)->Unit(benchmark::kMillisecond);

// 256 MiB, the file named by TARNEL_BENCH_MD5_FILE when set (md5-throughput.sh
// beside this file times md5sum on the same file and prints the ratio).
void BM_ComputeFileMd5_256MiB(benchmark::State& state)
{
    const char* given = std::getenv("TARNEL_BENCH_MD5_FILE");
    fs::path file;
    std::uint64_t size = 256ull * 1024 * 1024;
    if (given != nullptr && *given != '\0')
    {
        file = given;
        std::error_code ec;
        size = fs::file_size(file, ec);
        if (ec)
        {
            state.SkipWithError("TARNEL_BENCH_MD5_FILE cannot be read");
            return;
        }
    }
    else
    {
        file = Folder().Path() / "digest-256.bin";
        WriteFile(file, Bytes(static_cast<std::size_t>(size), 2));
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(ComputeFileMd5(file.string(), kDigestBenchLimit));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_ComputeFileMd5_256MiB)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Verification of a dataset of 1,000 stations with an XML, an AM and a PT
// file each, with a warm file cache.
void BM_PeakFlowsDatasetVerify_1000Stations(benchmark::State& state)
{
    const fs::path folder = Folder().Path() / "dataset";
    fs::create_directories(folder / "suitable");
    std::string manifest = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                           "<manifest name=\"Bench\" version=\"14.0.0\" released=\"2025-01-01\" url=\"https://example.org\">\n";
    const char* const extensions[] = {".xml", ".am", ".pt"};
    std::size_t total = 0;
    for (int station = 1; station <= kStations; ++station)
    {
        manifest += "  <station number=\"" + std::to_string(station) + "\">\n";
        for (int kind = 0; kind < 3; ++kind)
        {
            const std::string name = (kind == 0 ? "" : "suitable/") + std::to_string(station) + extensions[kind];
            const std::string bytes = Bytes(kStationFileSize, static_cast<std::uint32_t>(station * 3 + kind));
            WriteFile(folder / name, bytes);
            total += bytes.size();
            manifest += "    <file checksum=\"" + MD5(bytes).hexdigest() + "\">" + name + "</file>\n";
        }
        manifest += "  </station>\n";
    }
    manifest += "</manifest>\n";
    WriteFile(folder / "manifest.xml", manifest);

    CPeakFlowsDataset dataset;
    dataset.SetFolder(folder.string());
    if (!dataset.ReadManifest())
    {
        state.SkipWithError("manifest not read");
        return;
    }
    for (auto _ : state)
    {
        if (!dataset.Verify())
            state.SkipWithError("verification failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(total));
}
BENCHMARK(BM_PeakFlowsDatasetVerify_1000Stations)->Unit(benchmark::kMillisecond);

} // namespace
