// The text file of one flow series (annual maxima, peaks over threshold or
// historical floods: TARNEL_FUZZ_SERIES names the class), read from disk as
// the station loader reads it, then saved and read again.
//
// Input: the bytes of the series text file.

#include "FuzzSupport.h"

#include "series/AnnualMaxima.h"
#include "series/HistoricData.h"
#include "series/PeakOverThreshold.h"

#include <filesystem>
#include <sstream>
#include <string>

namespace
{

using Series = TARNEL_FUZZ_SERIES;

// The whole file as the series writes it; empty when writing fails.
std::string WriteText(Series& series)
{
    std::ostringstream out;
    return series.WriteText(out) == 0 ? out.str() : std::string();
}

// Reads the file into a new series, which must accept it.
void Load(Series& series, const std::filesystem::path& path)
{
    fuzz::Check(series.LoadTextFile(path.string()) == 0, "a file that opens reads with 0");
    fuzz::Check(series.GetFilePath() == path.string(), "a read file becomes the series' file");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::FixClock();
    const std::filesystem::path& folder = fuzz::ScratchFolder();

    {
        Series untouched;
        fuzz::Check(untouched.LoadTextFile((folder / "no such file").string()) == -1, "a missing file gives -1");
        fuzz::Check(untouched.GetFilePath().empty() && untouched.GetValues().GetCount() == 0,
                    "a missing file changes nothing");
    }

    const std::filesystem::path input = folder / "input.txt";
    fuzz::WriteBytes(input, fuzz::AsText(data, size));
    Series series;
    Load(series, input);
    const std::string first = WriteText(series);
    fuzz::Check(!first.empty(), "a read series writes");

    // The first save normalises what the file does not keep as written (the
    // form of dates, flows to three decimals); from then on a save and a load
    // change nothing.
    const std::filesystem::path saved = folder / "saved.txt";
    Series loaded;
    fuzz::WriteBytes(saved, first);
    Load(loaded, saved);
    const std::string second = WriteText(loaded);

    const std::filesystem::path resaved = folder / "resaved.txt";
    fuzz::Check(loaded.SaveTextFile(resaved.string()) == 0, "a series saves");
    fuzz::Check(fuzz::ReadBytes(resaved) == second, "a saved file holds what the series writes");
    Series reloaded;
    Load(reloaded, resaved);
    fuzz::Check(WriteText(reloaded) == second, "a saved file reads back to the same series");
    fuzz::Check(reloaded.GetValues().GetCount() == loaded.GetValues().GetCount(), "a save and a load keep every value");
    return 0;
}
