// A block delete on the peaks-over-threshold page: 4,000 of 8,000 peaks, the
// series keeping one entry it could not read. The record is read back for its
// kept entries once for the command, not once a row. Goal: under 0.5 s (it
// took 30 s when each row read the whole record back).

#include "siteui/RecordPageSupport.h"

#include "series/Date.h"
#include "series/PeakOverThreshold.h"
#include "series/StationValue.h"

#include <benchmark/benchmark.h>

#include <fmt/format.h>
#include <pugixml.hpp>

#include <string>
#include <vector>

namespace
{

constexpr int kPeaks = 8000;
constexpr int kDeleted = 4000;

// A peak at noon every second day from 1 January 1950, and one peak whose
// flow cannot be read.
std::string PeaksElement()
{
    std::string xml = "<PeaksOverThreshold><Threshold value=\"20\"/><POTValues>";
    const CDate first(1950, 1, 1, 12, 0, 0);
    for (int i = 0; i < kPeaks; ++i)
        xml += fmt::format("<POTValue date=\"{}\" flow=\"{}.000\"/>", (first + 2 * i).FormatIso().c_str(),
                           20 + (i * 37) % 211);
    xml += "<POTValue date=\"1950-01-02 12:00:00Z\" flow=\"abc\"/></POTValues></PeaksOverThreshold>";
    return xml;
}

void BM_PotBlockDeleteWithAKeptEntry(benchmark::State& state)
{
    pugi::xml_document document;
    document.load_string(PeaksElement().c_str());
    for (auto _ : state)
    {
        state.PauseTiming();
        CPeakOverThreshold pot;
        pot.LoadXml(document.first_child());
        // The middle rows, as a selected block gives them.
        std::vector<CDate> dates;
        for (int i = (kPeaks - kDeleted) / 2; i < (kPeaks + kDeleted) / 2; ++i)
            dates.push_back(pot.GetValues().GetAt(i)->GetDate());
        state.ResumeTiming();
        record_page::DeleteValuesByDate(pot, dates, nullptr);
        benchmark::DoNotOptimize(pot.GetValues().GetCount());
        state.counters["left"] = pot.GetValues().GetCount();
        state.counters["kept"] = static_cast<double>(pot.GetKeptEntries().size());
    }
}
BENCHMARK(BM_PotBlockDeleteWithAKeptEntry)->Unit(benchmark::kMillisecond);

}  // namespace
