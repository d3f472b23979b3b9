// The report command as the program installs it: the dashboard's runner
// reaches the project's report command, which asks for the file and writes
// the report the extension names.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>

#include <filesystem>
#include <string>
#include <vector>

#include "PooledFixture.h"
#include "controls/WndUKCoastline.h"
#include "pooledui/DesignFloodReportRunner.h"
#include "pooledui/DesignFloodReports.h"
#include "pooling/PoolingGroup.h"
#include "project/DocTarnelQOV.h"
#include "project/TestFolders.h"
#include "qtsupport/UiHooksTestScope.h"
#include "reports/HtmlToPdfConverter.h"

namespace
{

// A host whose save dialog answers with a fixed path and records what it
// was asked.
class CReportDialogHost : public CIHost
{
public:
    std::vector<CExtString> PromptForFiles(const CFileDialogRequest& request) override
    {
        requests.push_back(request);
        return {answer};
    }
    CExtString GetLastSaveDirectory() const override { return {}; }
    void SetLastSaveDirectory(const CExtString&) override {}

    CExtString answer;
    std::vector<CFileDialogRequest> requests;
};

// The same, whose chart hook draws a labelled placeholder of each chart's
// size under its name.
class CPlaceholderChartHost : public CReportDialogHost
{
public:
    bool WriteReportCharts(CPoolingGroup&, const CExtString& folder, const CExtString& prefix) override
    {
        struct Chart
        {
            std::string name;
            int width;
            int height;
        };
        std::vector<Chart> charts = {
            {"growth_curve", 1200, 500}, {"ffc", 1200, 500}, {"AM_time_series", 1200, 500},
            {"POT_time_series", 1200, 500}, {"pooling_group_growth_curve_rural", 1200, 500},
            {"pooling_group_growth_curve_urban", 1200, 500}, {"pooling_group_ffc_rural", 1200, 500},
            {"pooling_group_ffc_urban", 1200, 500}, {"pooling_group_flood_seasonality", 700, 700},
            {"pooling_group_l_moments_2D", 1200, 450}, {"pooling_group_l_moments_3D", 900, 700},
            {"pooling_group_site_growth_curves", 1200, 500}, {"pooling_group_ukmap", 600, 800}};
        // Both method years' descriptors: the page refers to its own.
        for (const char* descriptor : {"Area", "BFIHOST19", "BFIHOST19SCALED", "FARL", "FARL2015", "FPEXT", "PROPWET",
                                       "SAAR", "SAAR9120", "URBEXT", "URBEXT2015"})
            charts.push_back({std::string("pooling_group_cd_") + descriptor, 1200, 500});
        bool written = true;
        for (const Chart& chart : charts)
        {
            QImage image(chart.width, chart.height, QImage::Format_RGB32);
            image.fill(QColor(235, 240, 248));
            QPainter painter(&image);
            painter.setPen(Qt::darkBlue);
            painter.drawRect(image.rect().adjusted(0, 0, -1, -1));
            painter.drawText(image.rect(), Qt::AlignCenter, QString::fromStdString(chart.name));
            painter.end();
            const std::string path = static_cast<const std::string&>(folder) + "/" +
                                     static_cast<const std::string&>(prefix) + chart.name + ".png";
            written = image.save(QString::fromStdString(path), "PNG") && written;
        }
        return written;
    }
};

class DesignFloodReportsTest : public pooledui_test::PooledFixture
{
};

}  // namespace

TEST_F(DesignFloodReportsTest, TheInstalledRunnerWritesTheChosenReport)
{
    OpenPooledProject(CDocTarnelQOV::kMethodYear2025);
    AddMembers({Number(0), Number(1), Number(2)});
    tarnel_test::TempFolder folder;
    const std::filesystem::path path = folder.Path() / "Design flood.xml";
    CReportDialogHost host;
    host.answer = path.string();
    CIHost* previousHost = m_document.GetHost();
    m_document.SetHost(&host);
    const CDesignFloodReportRunner previous = SetDesignFloodReportRunner({});

    InstallDesignFloodReports(nullptr);
    CWndUKCoastline map;
    RunDesignFloodReport(m_document, m_group, map);

    ASSERT_EQ(host.requests.size(), 1u);
    EXPECT_FALSE(host.requests[0].open);
    EXPECT_EQ(host.requests[0].typeMask, 3616u);
    EXPECT_EQ(static_cast<const std::string&>(host.requests[0].fileName), "TARNEL_DesignFloodEstimation_1000");
    EXPECT_TRUE(std::filesystem::is_regular_file(path));
    EXPECT_GT(std::filesystem::file_size(path), 0u);

    SetDesignFloodReportRunner(previous);
    m_document.SetHost(previousHost);
}

// The PDF report of the sample project's site, with placeholder charts of
// the real sizes, for a person to look at; only when TARNEL_SCREENSHOT_DIR
// names a folder and the converter is installed.
TEST(DesignFloodReportsLookTest, SampleProjectPdf)
{
    const QString shots = qEnvironmentVariable("TARNEL_SCREENSHOT_DIR");
    if (shots.isEmpty() || CHtmlToPdfConverter::FindProgram().empty())
        GTEST_SKIP() << "TARNEL_SCREENSHOT_DIR is not set or wkhtmltopdf is not installed";
    pooledui_test::CSampleSiteProject sample;
    ASSERT_NE(sample.Site(), nullptr);
    CDocTarnelQOV& document = sample.Document();
    tarnel_test::CUiHooksTestScope hooks;
    CPoolingGroup group;
    ASSERT_TRUE(sample.BuildGroupWithDialog(group));
    CPlaceholderChartHost host;
    host.answer = shots.toStdString() + "/sample_design_flood_report.pdf";
    CIHost* previousHost = document.GetHost();
    document.SetHost(&host);
    std::filesystem::remove(static_cast<const std::string&>(host.answer));
    const CDesignFloodReportRunner previous = SetDesignFloodReportRunner({});
    InstallDesignFloodReports(nullptr);
    CWndUKCoastline map;
    RunDesignFloodReport(document, group, map);
    SetDesignFloodReportRunner(previous);
    document.SetHost(previousHost);
    EXPECT_TRUE(std::filesystem::is_regular_file(static_cast<const std::string&>(host.answer)));
}
