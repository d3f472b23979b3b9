// The PDF design-flood report end to end: the report command with the chart
// writer drawing the real images, converted by the installed wkhtmltopdf
// and read back with pdfinfo, pdftotext and pdfimages. Skipped when the
// converter or the readers are missing.

#include "reports/HtmlReportTestSupport.h"

#include <gtest/gtest.h>

#include <QString>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "charts/ReportChartWriter.h"
#include "pooling/QMEDCalc.h"
#include "pooling/StationScale.h"
#include "project/TestFolders.h"
#include "qtsupport/PdfTextReader.h"
#include "reports/HtmlToPdfConverter.h"
#include "series/FittingCodes.h"

namespace
{

namespace fs = std::filesystem;

// Pool records for the histograms: every descriptor swept over its range,
// rural and suitable, so that each of them is eligible.
std::vector<CStationScale> EndToEndPool(int count)
{
    std::vector<CStationScale> pool(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        CStationScale& r = pool[static_cast<std::size_t>(i)];
        const float t = static_cast<float>(i) / static_cast<float>(count - 1);
        r.number = static_cast<std::uint32_t>(50000 + i);
        r.suitableForPooling = r.suitableForQmed = 1;
        r.area = 5.0f + 900.0f * t * t;
        r.farl = r.farl2015 = 0.7f + 0.3f * t;
        r.bfihost19 = r.bfihost19Scaled = 0.2f + 0.7f * t;
        r.saar = r.saar9120 = 600.0f + 2000.0f * t;
        r.propwet = 0.25f + 0.5f * t;
        r.urbext2000 = r.urbext2015 = 0.0f;
        r.fpext = 0.01f + 0.2f * t;
    }
    return pool;
}

// The report shell with a scripted save dialog and the program's chart
// writer (drawing from the pool above).
class CChartWritingShell : public report_test::CReportShell
{
public:
    std::vector<CExtString> PromptForFiles(const CFileDialogRequest&) override { return {answer}; }
    bool WriteReportCharts(CPoolingGroup& group, const CExtString& folder, const CExtString& prefix) override
    {
        CReportChartWriter writer("");
        writer.SetStationPool(&pool);
        return writer.WriteCharts(&group, folder, prefix);
    }

    std::string answer;
    std::vector<CStationScale> pool = EndToEndPool(40);
};

class ReportPdfEndToEndTest : public html_test::HtmlReportTest
{
};

TEST_F(ReportPdfEndToEndTest, ThePdfHoldsTheTextsAndEveryChartImage)
{
    if (CHtmlToPdfConverter::FindProgram().empty() || !tarnel_test::HavePdfInfo() ||
        !tarnel_test::HavePdfToText() || !tarnel_test::HavePdfImages())
        GTEST_SKIP() << "wkhtmltopdf, pdfinfo, pdftotext or pdfimages is not installed";
    tarnel_test::TempFolder out;
    tarnel_test::TempFolder systemTemp;
    tarnel_test::ScopedEnv tmpdir("TMPDIR", systemTemp.Path().c_str());

    // One gauged site, the group of itself, GL alone, QMED the median of the
    // annual maxima, rural.
    const std::vector<float> flows = WorkedFlows();
    CDocTarnelQOV& document = NewDocument(CDocTarnelQOV::kMethodYear2008);
    CChartWritingShell shell;
    document.SetHost(&shell);
    document.SetMessageService(&shell);
    CPoolingGroup* group = AddWorkedGroup(document, "Rivière Test");
    std::vector<double> sorted(flows.begin(), flows.end());
    std::sort(sorted.begin(), sorted.end());
    const double median = (sorted[5] + sorted[6]) / 2.0;
    ASSERT_EQ(group->GetQmed(), median);
    const auto [lcv, lskew] = html_test::SampleLMoments(sorted);
    const std::string flow5 = fmt::format("{:.3f}", html_test::GlGrowthFactor(lcv, lskew, 5) * median);
    const std::string flow10 = fmt::format("{:.3f}", html_test::GlGrowthFactor(lcv, lskew, 10) * median);

    const std::string path = (out.Path() / "Rapport é.pdf").string();
    shell.answer = path;
    document.ExportDesignFloodReport(group, nullptr);
    ASSERT_TRUE(shell.messages.empty()) << shell.messages.front().text;
    ASSERT_TRUE(fs::is_regular_file(path));
    EXPECT_TRUE(fs::is_empty(systemTemp.Path()));
    const QString pdf = QString::fromStdString(path);
    tarnel_test::KeepPrintOut(pdf, QStringLiteral("design_flood_report_with_charts.pdf"));

    const QString info = tarnel_test::ReadPdfInfo(pdf);
    EXPECT_EQ(tarnel_test::PdfInfoField(info, QStringLiteral("Page size")), QStringLiteral("842 x 595 pts (A4)"));
    EXPECT_GE(tarnel_test::PdfInfoField(info, QStringLiteral("Pages")).toInt(), 11) << info.toStdString();

    const std::string text = tarnel_test::ReadPdfText(pdf).toStdString();
    for (const std::string& expected :
         {std::string("UK Design Flood Estimation"),
          std::string("Summary of ESS/Pooled Estimation Analysis using the QOV Statistical Method"),
          std::string("Site details"), std::string("Rivière Test"), std::string("TARNEL Version: 5.0.0000 (0000)"),
          flow5, flow10})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    EXPECT_EQ(fmt::format("{} {}", flow5, flow10), "20.382 24.702");
    const std::size_t number = text.find("Site number:");
    ASSERT_NE(number, std::string::npos);
    const std::string line = text.substr(number, text.find('\n', number) - number);
    EXPECT_NE(line.find("39001"), std::string::npos) << line;

    // Every image the page refers to (no POT series: 19) at its own size; a
    // missing one would be a 16 x 16 placeholder.
    std::vector<tarnel_test::PdfImageRow> images;
    for (const tarnel_test::PdfImageRow& row : tarnel_test::ReadPdfImages(pdf))
        if (row.type == QStringLiteral("image"))
            images.push_back(row);
    ASSERT_EQ(images.size(), 19u);
    for (const tarnel_test::PdfImageRow& row : images)
        EXPECT_FALSE(row.width == 16 && row.height == 16) << "page " << row.page;
    for (std::size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(images[i].width, 1200) << i;
        EXPECT_EQ(images[i].height, 500) << i;
    }

    // Every image within the page's width between its margins (842 pt less
    // 2 x 2 cm), and the last seven, the descriptor histograms two to a
    // row, within half of it.
    const double contentWidth = 842.0 - 2.0 * 2.0 / 2.54 * 72.0;
    for (std::size_t i = 0; i < images.size(); ++i)
    {
        ASSERT_GT(images[i].xPpi, 0) << i;
        const double printedWidth = 72.0 * images[i].width / images[i].xPpi;
        EXPECT_LE(printedWidth, i + 7 >= images.size() ? contentWidth / 2.0 : contentWidth)
            << "image " << i << " on page " << images[i].page;
    }
}

}  // namespace
