// The HTML design-flood report. Goal: BuildReport without charts of a
// 25-member group with 10 donor candidates, method 2025, under 150 ms, with
// the heterogeneity simulations set to 2 so that the writer itself is
// measured (each regional result is asked for once per page).

#include <benchmark/benchmark.h>

#include "ReportBenchGroup.h"
#include "reports/HtmlReportWriter.h"

namespace
{

void BM_HtmlReportBuild(benchmark::State& state)
{
    report_bench::BenchReport bench(CDocTarnelQOV::kMethodYear2025);
    CHtmlReportWriter writer(nullptr);
    for (auto _ : state)
    {
        pugi::xml_document page;
        writer.BuildReport(page, *bench.group, false, "", false);
        if (!page.select_node("//table[thead/tr/th='Heterogeneity NFY']") ||
            page.select_nodes("//table[thead/tr/th='Unused Donor stations']/tbody/tr").size() !=
                1 + report_bench::kCandidates - report_bench::kDonors)
            state.SkipWithError("incomplete report");
        benchmark::DoNotOptimize(page.first_child());
    }
}

BENCHMARK(BM_HtmlReportBuild)->Unit(benchmark::kMillisecond);

}  // namespace
