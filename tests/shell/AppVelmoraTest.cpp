// The Velmora automation modes end to end: start-up with the command line,
// then Save, in process; and the routing of keys to the active view.

#include "AppTestSupport.h"

#include "controls/KeyRouting.h"
#include "pooling/PoolingGroup.h"
#include "project/DocTarnelQOV.h"
#include "stations/Station.h"

#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTest>

#include <pugixml.hpp>

#include <fstream>
#include <sstream>

namespace
{

using namespace app_test;
namespace TC = TarnelCommand;

std::vector<std::string> FilesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class AppVelmoraTest : public ShellAppTest
{
protected:
    AppVelmoraTest() { fs::create_directories(m_out); }

    QString Out() const { return QString::fromStdString(m_out.string()); }

    // Records the package chart hook's groups and writes nothing.
    class CRecordedCharts : public CIPackageCharts
    {
    public:
        CRecordedCharts(AppVelmoraTest& test, const CExtString& folder) : m_test(test), m_folder(folder) {}
        void AddGroup(CPoolingGroup&, const CExtString& prefix) override
        {
            m_test.chartCalls.push_back({m_folder, prefix});
        }
        std::vector<CPackageChartFile> Finish() override { return {}; }

    private:
        AppVelmoraTest& m_test;
        std::string m_folder;
    };
    void RecordCharts()
    {
        Frame().SetPackageChartWriter([this](const CExtString& folder, int) -> std::unique_ptr<CIPackageCharts> {
            return std::make_unique<CRecordedCharts>(*this, folder);
        });
    }

    // The Velmora state of the menus and commands.
    void ExpectAutomationMenus()
    {
        Frame().RefreshCommands();
        EXPECT_TRUE(m_app->IsAutomation());
        EXPECT_FALSE(Frame().GetCommands().GetState(TC::kNewProject).enabled);
        EXPECT_FALSE(Frame().GetCommands().GetState(TC::kOpenProject).enabled);
        EXPECT_FALSE(Frame().GetCommands().GetState(TC::kSaveAs).enabled);
        EXPECT_TRUE(Frame().GetCommands().GetState(TC::kOpen).enabled);
        EXPECT_EQ(Frame().GetCommands().GetState(TC::kSave).text, QStringLiteral("Save to Velmora"));
        m_app->AddRecentFile((kSamples / "project" / "sample.txml").string());
        QMenu* file = Frame().GetMenuBar(TC::kMenuProject)->actions().front()->menu();
        emit file->aboutToShow();
        QStringList shown;
        bool placeholderDisabled = false;
        for (const QAction* action : file->actions())
        {
            if (!action->isVisible() || action->isSeparator())
                continue;
            shown << action->text();
            if (action->text() == QStringLiteral("R&ecent File"))
                placeholderDisabled = !action->isEnabled();
        }
        EXPECT_EQ(shown, (QStringList{"&New Project\tCtrl+N", "&Open Project\tCtrl+O", "&Import Site...\tCtrl+I",
                                      "Save to Velmora", "Save &As...", "Print All Pages...", "R&ecent File",
                                      "E&xit"}));
        EXPECT_TRUE(placeholderDisabled);
        // Ctrl+O still runs the open-project dialog (after the save question
        // for a modified project).
        if (Frame().GetProject()->IsModifiedDeep())
            m_ui.ExpectMessageBox(QMessageBox::No);
        m_ui.ExpectFileDialog(CUiFileDialogResult{});
        EXPECT_TRUE(Frame().ExecuteCommand(TC::kOpen));
        ASSERT_EQ(m_ui.fileDialogs.size(), 1u);
        m_ui.fileDialogs.clear();
    }

    // The stamp S of the saved set "<S>.txml" + "<S>_<n>.xml".
    static QString Stamp(const std::string& projectFile)
    {
        static const QRegularExpression form(QStringLiteral("^(\\d{4}_\\d{2}_\\d{2}_\\d{4}_\\d{2})\\.txml$"));
        const QRegularExpressionMatch match = form.match(QString::fromStdString(projectFile));
        return match.hasMatch() ? match.captured(1) : QString();
    }

    fs::path m_out = m_home.Path() / "velmora-out";
    std::vector<std::pair<std::string, std::string>> chartCalls;
};

TEST_F(AppVelmoraTest, ExistingProjectSavesTheFileSet)
{
    PrepareSettings();
    ASSERT_TRUE(Start({"-vl", "-p", QString::fromStdString((kSamples / "project" / "sample.txml").string()), "-o",
                       Out()}));
    RecordCharts();
    ASSERT_NE(Frame().GetProject(), nullptr);
    EXPECT_TRUE(Frame().GetProject()->IsExportMode());
    EXPECT_EQ(Frame().GetProject()->GetExportFolder(), m_out.string());
    ExpectAutomationMenus();

    EXPECT_TRUE(Frame().ExecuteCommand(TC::kSave));
    const std::vector<std::string> files = FilesIn(m_out);
    ASSERT_EQ(files.size(), 2u);
    // "<S>.txml" sorts before "<S>_0.xml".
    const QString stamp = Stamp(files[0]);
    ASSERT_FALSE(stamp.isEmpty()) << files[0];
    EXPECT_EQ(files[1], stamp.toStdString() + "_0.xml");

    pugi::xml_document report;
    ASSERT_TRUE(report.load_file((m_out / files[1]).c_str()));
    EXPECT_STREQ(report.document_element().name(), "TARNEL");
    EXPECT_NE(ReadFile(m_out / files[1]).find("Synthetic Water 90001"), std::string::npos);
    {
        CDocTarnelQOV readBack;
        EXPECT_EQ(readBack.OpenProject((m_out / files[0]).string()), 0);
    }
    // The group's images are written under the set's temporary name first.
    ASSERT_EQ(chartCalls.size(), 1u);
    EXPECT_EQ(chartCalls[0].first, m_out.string());
    EXPECT_TRUE(chartCalls[0].second.starts_with(".")) << chartCalls[0].second;
    EXPECT_TRUE(chartCalls[0].second.ends_with("_0_")) << chartCalls[0].second;

    EXPECT_TRUE(Frame().close());  // nothing asked
    EXPECT_EQ(ReadSetting("Main Options", "MaxDonorGroupSize"), "10");
    EXPECT_EQ(m_app->ExitInstance(), 0);
}

TEST_F(AppVelmoraTest, NewProjectFromTheSiteFile)
{
    PrepareSettings();
    const QString site = QString::fromStdString((kSamples / "site" / "site.xml").string());
    ASSERT_TRUE(Start({"-vl", "-o", Out(), "-c", site, "-m", "true"}));
    CDocTarnelQOV* project = Frame().GetProject();
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(project->GetTitle(), "Untitled");
    ASSERT_NE(project->GetSiteOfInterest(), nullptr);
    EXPECT_EQ(project->GetSiteOfInterest()->GetCreator(), "Velmora");
    EXPECT_TRUE(project->IsExportMode());
    EXPECT_EQ(project->GetExportDescriptorFile(), site.toStdString());
    EXPECT_TRUE(project->GetExportSiteNotesFlag());
    EXPECT_TRUE(project->IsModified());
    ExpectAutomationMenus();

    EXPECT_TRUE(Frame().ExecuteCommand(TC::kSave));
    const std::vector<std::string> files = FilesIn(m_out);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_FALSE(Stamp(files[0]).isEmpty()) << files[0];
    EXPECT_NE(ReadFile(m_out / files[0]).find("Velmora"), std::string::npos);
}

TEST_F(AppVelmoraTest, OutputFolderRemovedBeforeSave)
{
    PrepareSettings();
    ASSERT_TRUE(Start({"-vl", "-p", QString::fromStdString((kSamples / "project" / "sample.txml").string()), "-o",
                       Out()}));
    fs::remove_all(m_out);
    m_ui.ExpectMessageBox(QMessageBox::Ok);
    Frame().ExecuteCommand(TC::kSave);
    ASSERT_EQ(m_ui.messageBoxes.size(), 1u);
    EXPECT_EQ(m_ui.messageBoxes[0].text, QStringLiteral("Velmora output folder not found at %1").arg(Out()));
    EXPECT_EQ(m_ui.messageBoxes[0].icon, QMessageBox::Warning);
    EXPECT_FALSE(fs::exists(m_out));
}

TEST_F(AppVelmoraTest, MissingFilesEndStartUpWithTheirAbsolutePath)
{
    PrepareSettings();
    struct Case
    {
        QStringList arguments;
        QString message;
    };
    const QString missing = QString::fromStdString((m_home.Path() / "gone.xml").string());
    const QString site = QString::fromStdString((kSamples / "site" / "site.xml").string());
    for (const Case& c : {Case{{"-vl", "-o", Out(), "-c", missing, "-m", "true"},
                               "Catchment descriptors file not found at " + missing},
                          Case{{"-vl", "-o", Out() + "-none", "-c", site, "-m", "true"},
                               "Output directory not found at " + Out() + "-none"},
                          Case{{"-vl", "-p", missing, "-o", Out()}, "Project file not found at " + missing}})
    {
        SCOPED_TRACE(c.message.toStdString());
        m_ui.messageBoxes.clear();
        m_ui.ExpectMessageBox(QMessageBox::Ok);
        EXPECT_FALSE(Start(c.arguments));
        ASSERT_EQ(m_ui.messageBoxes.size(), 1u);
        EXPECT_EQ(m_ui.messageBoxes[0].text, c.message);
        EXPECT_EQ(m_ui.messageBoxes[0].icon, QMessageBox::Warning);
        m_app.reset();
    }
}

// A view that takes Ctrl+Tab.
class CRoutedView : public QWidget, public CIKeyRouting
{
public:
    bool PreTranslateKey(QKeyEvent& event) override
    {
        if (event.key() != Qt::Key_Tab || !(event.modifiers() & Qt::ControlModifier))
            return false;
        ++ctrlTabs;
        return true;
    }
    int ctrlTabs = 0;
};

TEST_F(AppVelmoraTest, KeysReachTheActiveViewBeforeTheMdiArea)
{
    PrepareSettings();
    ASSERT_TRUE(Start());
    QMdiArea* area = Frame().GetMdiArea();
    QMdiSubWindow* other = area->addSubWindow(new QWidget);
    other->show();
    auto* view = new CRoutedView;
    QMdiSubWindow* routed = area->addSubWindow(view);
    routed->show();
    area->setActiveSubWindow(routed);
    view->setFocus();
    ASSERT_EQ(area->activeSubWindow(), routed);

    QTest::keyClick(view, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_GE(view->ctrlTabs, 1);
    EXPECT_EQ(area->activeSubWindow(), routed);
}

}  // namespace
