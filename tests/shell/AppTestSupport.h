#pragma once

// A setting for tests of the application object: a temporary XDG_DATA_HOME
// with a prepared settings file (the bundled sample dataset registered as the
// default), the scripted UI hooks, and the application started in process.

#include "project/SettingsStore.h"
#include "project/TestFolders.h"
#include "qtsupport/UiHooksTestScope.h"
#include "shell/FrmTarnelQOV.h"
#include "shell/TarnelQOVApp.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <memory>
#include <string>

namespace app_test
{

namespace fs = std::filesystem;

inline const fs::path kSamples = fs::path(TARNEL_SOURCE_DIR) / "samples";

// The whole file; empty when it cannot be read.
inline std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class ShellAppTest : public ::testing::Test
{
protected:
    ShellAppTest() : m_xdg("XDG_DATA_HOME", m_home.Path().c_str()) {}
    ~ShellAppTest() override { m_app.reset(); }

    std::string SettingsFolder() const { return (m_home.Path() / "Brenmoor" / "TARNEL").string(); }
    std::string SettingsPath() const { return SettingsFolder() + "/TARNEL 5.ini"; }

    // The settings file: the sample dataset as the default (or the folder
    // given), and the start-up screen hidden unless asked for.
    void PrepareSettings(bool hideWelcome = true, const std::string& datasetFolder = (kSamples / "dataset").string())
    {
        fs::create_directories(SettingsFolder());
        CSettingsStore store(SettingsPath());
        if (!datasetFolder.empty())
            store.WriteString("Peak Flows Registry", "Default", datasetFolder);
        if (hideWelcome)
            store.WriteInt("Main Options", "HideWelcomeScreen", 1);
    }

    bool Start(const QStringList& arguments = {})
    {
        m_app = std::make_unique<CTarnelQOVApp>();
        return m_app->InitInstance(arguments);
    }
    CFrmTarnelQOV& Frame() { return *m_app->GetFrame(); }

    std::string ReadSetting(const char* section, const char* key) const
    {
        return CSettingsStore(SettingsPath()).ReadString(section, key, "<absent>");
    }

    tarnel_test::TempFolder m_home;
    tarnel_test::ScopedEnv m_xdg;
    tarnel_test::CUiHooksTestScope m_ui;
    std::unique_ptr<CTarnelQOVApp> m_app;
};

}  // namespace app_test
