// Runs a fuzz target once on every file of the folders (or files) named on
// the command line, without fuzzing, so the test command replays the seed
// inputs and the inputs of fixed findings. Fails when a folder is missing or
// holds no input; a failing input stops the program through the target's own
// check or the sanitizers, after its name has been printed.

#include "FuzzSupport.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace
{

// Regular files under the folder, in name order so every run is the same.
bool CollectInputs(const std::filesystem::path& where, std::vector<std::filesystem::path>& inputs)
{
    std::error_code error;
    if (std::filesystem::is_regular_file(where, error))
    {
        inputs.push_back(where);
        return true;
    }
    if (!std::filesystem::is_directory(where, error))
        return false;
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(where, error))
    {
        if (entry.is_regular_file() && entry.path().filename().string().front() != '.')
            found.push_back(entry.path());
    }
    std::sort(found.begin(), found.end());
    inputs.insert(inputs.end(), found.begin(), found.end());
    return !error;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::filesystem::path> inputs;
    for (int i = 1; i < argc; ++i)
    {
        if (!CollectInputs(argv[i], inputs))
        {
            std::fprintf(stderr, "no such input folder or file: %s\n", argv[i]);
            return 1;
        }
    }
    if (inputs.empty())
    {
        std::fprintf(stderr, "no inputs to replay\n");
        return 1;
    }
    for (const auto& input : inputs)
    {
        std::fprintf(stderr, "replaying %s\n", input.c_str());
        const std::string bytes = fuzz::ReadBytes(input);
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
    std::printf("%zu inputs replayed\n", inputs.size());
    return 0;
}
