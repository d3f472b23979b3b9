// The report command as the program installs it: the dashboard's runner
// reaches the project's report command, which asks for the file and writes
// the report the extension names.

#include <gtest/gtest.h>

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
