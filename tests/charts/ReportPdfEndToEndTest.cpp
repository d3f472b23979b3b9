// The PDF design-flood report end to end: the report command with the chart
// writer drawing the real images, converted by the installed wkhtmltopdf
// and read back with pdfinfo, pdftotext and pdfimages: the charts are
// vector graphics whose smallest texts print at 6 pt or more. Skipped when
// the converter or the readers are missing.

#include "reports/HtmlReportTestSupport.h"

#include <gtest/gtest.h>

#include <QString>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "charts/ReportChartWriter.h"
#include "pooling/QMEDCalc.h"
#include "pooling/StationScale.h"
#include "project/TestFolders.h"
#include "qtsupport/PdfTextReader.h"
#include "reports/HtmlToPdfConverter.h"
#include "reports/NrfaReportProject.h"
#include "reports/PdfTableHeadings.h"
#include "reports/PdfTestFiles.h"
#include "series/FittingCodes.h"
#include "SweptStationPool.h"

namespace
{

namespace fs = std::filesystem;

// The words of one page with their boxes, as pdf_test::ReadPageWords
// gives them (pdf_test::Words holds bare texts).
using PageWords = std::vector<pdf_test::Word>;

double Centre(const pdf_test::Word& word)
{
    return (word.left + word.right) / 2.0;
}

double Height(const pdf_test::Word& word)
{
    return word.bottom - word.top;
}

const pdf_test::Word* FindWord(const PageWords& page, const std::string& text)
{
    for (const pdf_test::Word& word : page)
        if (word.text == text)
            return &word;
    return nullptr;
}

// The smallest height of the page's numbers (tick labels); 0 without one.
double SmallestNumberHeight(const PageWords& page)
{
    static const std::regex number(R"(-?[0-9]+(\.[0-9]+)?)");
    double smallest = 0;
    for (const pdf_test::Word& word : page)
        if (std::regex_match(word.text, number) && (smallest == 0 || Height(word) < smallest))
            smallest = Height(word);
    return smallest;
}

// The report shell with a scripted save dialog and the program's chart
// writer (drawing from the pool above).
class CChartWritingShell : public report_test::CReportShell
{
public:
    std::vector<CExtString> PromptForFiles(const CFileDialogRequest&) override { return {answer}; }
    bool WriteReportCharts(CPoolingGroup& group, const CExtString& folder, const CExtString& prefix) override
    {
        CReportChartWriter writer("", CReportChartWriter::Form::Print);
        writer.SetStationPool(&pool);
        return writer.WriteCharts(&group, folder, prefix);
    }

    std::string answer;
    std::vector<CStationScale> pool = chart_test::SweptStationPool(40);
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

    // Every chart reached the PDF as vector graphics: no picture at all (a
    // missing image would be a 16 x 16 placeholder picture, a chart written
    // as PNG a JPEG picture), and the charts' texts are text.
    for (const tarnel_test::PdfImageRow& row : tarnel_test::ReadPdfImages(pdf))
        ADD_FAILURE() << "a picture on page " << row.page << " (" << row.width << " x " << row.height << ")";
    std::size_t histograms = 0;
    for (std::size_t at = text.find("Relative frequency"); at != std::string::npos;
         at = text.find("Relative frequency", at + 1))
        ++histograms;
    EXPECT_EQ(histograms, 7u);

    // On paper the charts' smallest text (8 pt at 96 dpi: 11 pixels) is at
    // least 6 pt. A full-width chart prints at the scale of its x axis: the
    // site's growth curve spans -5.0 to 3.0 over its 1000-pixel plot area.
    // The histograms' tick labels, drawn in the same font, print at their
    // height's ratio to the growth curve's.
    const std::vector<PageWords> pages = pdf_test::ReadPageWords(path);
    const PageWords* curve = nullptr;
    for (const PageWords& page : pages)
        if (FindWord(page, "Logistic") && FindWord(page, "-5.0") && FindWord(page, "3.0"))
        {
            curve = &page;
            break;
        }
    ASSERT_NE(curve, nullptr);
    const double pointsPerPixel = (Centre(*FindWord(*curve, "3.0")) - Centre(*FindWord(*curve, "-5.0"))) /
                                  CReportChartWriter::kCurvePlotWidth;
    constexpr double kSmallestFontPixels = 11.0;
    const double curvePoints = kSmallestFontPixels * pointsPerPixel;
    EXPECT_GE(curvePoints, 6.0);
    const double curveHeight = SmallestNumberHeight(*curve);
    ASSERT_GT(curveHeight, 0.0);
    int histogramPages = 0;
    for (std::size_t index = 0; index < pages.size(); ++index)
    {
        const PageWords& page = pages[index];
        if (!FindWord(page, "Relative"))
            continue;
        ++histogramPages;
        const double points = curvePoints * SmallestNumberHeight(page) / curveHeight;
        EXPECT_GE(points, 6.0) << "histograms on page " << index + 1;
    }
    EXPECT_EQ(histogramPages, 2);
}

// A long report of real catchments: the archive's pooling group of 19
// gauged stations by either method, every distribution at the twelve usual
// return periods, with the real charts. Every page that holds rows of a
// table holds the table's heading and column headings, and no page ends
// with a heading whose content begins on the next page.
TEST_F(ReportPdfEndToEndTest, EveryPageWithRowsOfATableHoldsItsHeadings)
{
    if (CHtmlToPdfConverter::FindProgram().empty() || !tarnel_test::HavePdfToText())
        GTEST_SKIP() << "wkhtmltopdf or pdftotext is not installed";
    const std::vector<report_test::NrfaStation> archive = report_test::ReadNrfaGroupStations(19);
    if (archive.empty())
        GTEST_SKIP() << "the archive's data are absent";
    tarnel_test::TempFolder out;
    tarnel_test::TempFolder systemTemp;
    tarnel_test::ScopedEnv tmpdir("TMPDIR", systemTemp.Path().c_str());

    for (const int year : {CDocTarnelQOV::kMethodYear2008, CDocTarnelQOV::kMethodYear2025})
    {
        SCOPED_TRACE(year);
        CDocTarnelQOV& document = NewDocument(year);
        CChartWritingShell shell;
        document.SetHost(&shell);
        document.SetMessageService(&shell);
        document.SetReturnPeriods({2, 5, 10, 20, 25, 30, 50, 75, 100, 200, 500, 1000});
        for (int code = 0; code < kDistributionCount; ++code)
            document.SetGroupDistributionSelected(code, true);
        std::vector<CStation*> members;
        for (const report_test::NrfaStation& from : archive)
        {
            std::unique_ptr<CStation> station = report_test::MakeNrfaStation(from);
            members.push_back(station.get());
            document.AddStation(station, false);
        }
        CPoolingGroup* group = AddGroup(document, members.front(), members);
        group->SetURBEXTYear(year == CDocTarnelQOV::kMethodYear2025 ? 2015 : 2000);

        const std::string name = fmt::format("design_flood_report_archive_group_{}.pdf", year);
        const std::string path = (out.Path() / name).string();
        shell.answer = path;
        document.ExportDesignFloodReport(group, nullptr);
        ASSERT_TRUE(shell.messages.empty()) << shell.messages.front().text;
        tarnel_test::KeepPrintOut(QString::fromStdString(path), QString::fromStdString(name));

        const pugi::xml_document page = html_test::BuildDom(*group, true, true);
        const std::vector<pdf_test::TableWords> tables = pdf_test::ReadTables(page);
        const pdf_test::Words bands = pdf_test::SplitWords(
            "UK Design Flood Estimation Summary of ESS/Pooled Estimation Analysis using the QOV Statistical Method "
            "TARNEL Version: 5.0.0000 (0000)");
        const std::vector<pdf_test::Words> pages = pdf_test::ReadBodyWords(path, bands);
        ASSERT_GE(pages.size(), 20u);
        ASSERT_GE(tables.size(), 10u);
        const pdf_test::HeadingFaults faults =
            pdf_test::FindHeadingFaults(pages, tables, pdf_test::ReadHeadings(page));
        EXPECT_GE(faults.pagesWithRows, 7u);
        EXPECT_TRUE(faults.rowsWithoutHeading.empty())
            << faults.rowsWithoutHeading.size() << " pages hold rows of a table without its headings:\n"
            << fmt::format("{}", fmt::join(faults.rowsWithoutHeading, "\n"));
        EXPECT_TRUE(faults.loneHeadings.empty()) << fmt::format("{}", fmt::join(faults.loneHeadings, "\n"));
    }
}

}  // namespace
