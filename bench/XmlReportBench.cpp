// The XML design-flood report. Goal: BuildReport of a 25-member group with
// 10 donor candidates under 100 ms, with the heterogeneity simulations set
// to 2 so that the writer itself is measured (each regional result is asked
// for once per report).

#include <benchmark/benchmark.h>

#include "ReportBenchGroup.h"
#include "reports/XmlReportWriter.h"

namespace
{

using report_bench::BenchReport;
using report_bench::kCandidates;
using report_bench::kDonors;

void BM_BuildXmlReport(benchmark::State& state)
{
    BenchReport bench(static_cast<int>(state.range(0)));
    CXmlReportWriter writer;
    for (auto _ : state)
    {
        const pugi::xml_document report = writer.BuildReport(*bench.group);
        if (!report.select_node("//GrowthCurveResults/Heterogeneity") ||
            report.select_nodes("//UnusedDonorStations/Station").size() != kCandidates - kDonors)
            state.SkipWithError("incomplete report");
        benchmark::DoNotOptimize(report.first_child());
    }
}

BENCHMARK(BM_BuildXmlReport)->ArgName("method")->Arg(2008)->Arg(2025)->Unit(benchmark::kMillisecond);

}  // namespace
