#pragma once

// The setting of the site-window tests that run through the program's own
// windows: the site's frames, views and settings editors registered, a copy
// of the bundled sample project opened in the program started in process,
// its main window shown at 1366 x 768. The dates' separator and the frame
// factories other tests expect are put back at the end.

#include "shell/AppTestSupport.h"
#include "shell/DocTemplates.h"

#include "project/DocTarnelQOV.h"
#include "series/Date.h"
#include "siteui/HistoricDataViews.h"
#include "siteui/SiteFrames.h"
#include "siteui/SiteSettingsEditors.h"
#include "siteui/SiteViews.h"

#include <QCoreApplication>

#include <filesystem>

namespace site_program_test
{

class SampleProgramTest : public app_test::ShellAppTest
{
public:
    using ShellAppTest::Frame;

protected:
    void SetUp() override
    {
        // The historical data view sets the dates' separator for the whole
        // process; the other tests expect the one they started with.
        m_separator = CDate::GetSeparator();
        PrepareSettings();
        RegisterSiteFrames();
        RegisterSiteViews();
        RegisterHistoricDataViews();
        RegisterSiteSettingsEditors();
        m_project = m_home.Path() / "work" / "sample.txml";
        std::filesystem::create_directories(m_project.parent_path());
        std::filesystem::copy_file(app_test::kSamples / "project" / "sample.txml", m_project);
        ASSERT_TRUE(Start({QString::fromStdString(m_project.string())}));
        ASSERT_NE(Project(), nullptr);
        Frame().resize(1366, 768);
        Frame().show();
    }
    void TearDown() override
    {
        if (m_app && m_app->GetFrame())
            Frame().CloseAllChildren();
        QCoreApplication::processEvents();
        RegisterDocTemplateFactory("CViewStationDetails", "CFrmStationDetails", {});
        RegisterDocTemplateFactory("CViewTabSiteSummary", "CFrmSiteSummary", {});
        CDate::SetSeparator(m_separator);
    }

    CDocTarnelQOV* Project() { return Frame().GetProject(); }

    std::filesystem::path m_project;
    char m_separator = ' ';
};

}  // namespace site_program_test
