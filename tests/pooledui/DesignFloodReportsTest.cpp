// The report command as the program installs it: the dashboard's runner
// reaches the project's report command, which asks for the file and writes
// the report the extension names.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "PooledFixture.h"
#include "charts/ReportChartWriter.h"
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

// The same, whose chart hook is the program's chart writer of the PDF.
class CChartWriterHost : public CReportDialogHost
{
public:
    bool WriteReportCharts(CPoolingGroup& group, const CExtString& folder, const CExtString& prefix) override
    {
        CReportChartWriter writer("", CReportChartWriter::Form::Print);
        return writer.WriteCharts(&group, folder, prefix);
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

// The PDF report of the sample project's site with its charts, for a person
// to look at; only when TARNEL_SCREENSHOT_DIR names a folder and the
// converter is installed.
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
    CChartWriterHost host;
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
