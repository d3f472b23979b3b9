#pragma once

// Helpers shared by the fuzz targets and their replay driver.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// The entry point every target defines (libFuzzer's name).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fuzz
{

// Replaces the clock of the date type by a fixed "now" (30 September 2024,
// 12:00:00), once per process: readers that fall back to the current date or
// year then give the same result on every run.
void FixClock();

// Stops the run with a message when a promise of the reader does not hold:
// libFuzzer keeps the input as a crash, the replay test fails.
void Check(bool holds, std::string_view what);

// A folder of this process under the system's temporary folder, made on first
// use and removed when the process ends.
const std::filesystem::path& ScratchFolder();

// Replaces the file with exactly these bytes (no temporary file: this is the
// damaged input the reader is given, not a save).
void WriteBytes(const std::filesystem::path& path, std::string_view bytes);

// The file's bytes, or an empty text when it cannot be read.
std::string ReadBytes(const std::filesystem::path& path);

inline std::string_view AsText(const std::uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

} // namespace fuzz
