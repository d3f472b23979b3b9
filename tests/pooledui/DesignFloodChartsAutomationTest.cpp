// The package mode's save with the program's chart writer installed as the
// program installs it: beside the project and each group's XML report, the
// group's chart images under the stamp and the group's index; the save's
// own notice while it lasts, and the images a file-size limit keeps out
// named in one message.

#include "shell/AppTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImageReader>
#include <QLabel>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "pooledui/DesignFloodReports.h"
#include "pooledui/DlgPackageSaveNotice.h"
#include "pooling/PoolingGroup.h"
#include "project/DocTarnelQOV.h"
#include "project/TestFolders.h"
#include "shell/FrmTarnelQOV.h"
#include "shell/TarnelQOVApp.h"

namespace
{

namespace fs = std::filesystem;
namespace TC = TarnelCommand;

// The images of the sample project's group: its site has annual maxima and
// peaks over threshold, and the dataset's pool holds eligible stations.
std::vector<std::string> SampleGroupImages(bool method2025)
{
    std::vector<std::string> names = {"growth_curve",
                                      "ffc",
                                      "AM_time_series",
                                      "POT_time_series",
                                      "pooling_group_growth_curve_rural",
                                      "pooling_group_growth_curve_urban",
                                      "pooling_group_ffc_rural",
                                      "pooling_group_ffc_urban",
                                      "pooling_group_flood_seasonality",
                                      "pooling_group_l_moments_2D",
                                      "pooling_group_l_moments_3D",
                                      "pooling_group_site_growth_curves"};
    for (const char* descriptor :
         method2025 ? std::vector<const char*>{"Area", "BFIHOST19SCALED", "FARL2015", "FPEXT", "PROPWET", "SAAR9120",
                                               "URBEXT2015"}
                    : std::vector<const char*>{"Area", "BFIHOST19", "FARL", "FPEXT", "PROPWET", "SAAR", "URBEXT"})
        names.push_back(std::string("pooling_group_cd_") + descriptor);
    names.push_back("pooling_group_ukmap");
    return names;
}

// A group named "Second group" of the site and members of the project's
// first group.
std::unique_ptr<CPoolingGroup> GroupLikeTheFirst(const CDocTarnelQOV& project)
{
    const CPoolingGroup& first = *project.GetPoolingGroupAt(0);
    auto second = std::make_unique<CPoolingGroup>();
    second->SetName("Second group");
    second->SetSubjectStation(first.GetSiteOfInterest());
    for (CStation* member : first.GetMembers())
        second->AddStation(member);
    return second;
}

class DesignFloodChartsAutomationTest : public app_test::ShellAppTest
{
protected:
    DesignFloodChartsAutomationTest() { fs::create_directories(m_out); }

    // Starts the program in the package mode on the sample project with
    // the reports installed as main() installs them: when the main window
    // is made, before the project is opened.
    void StartPackageMode()
    {
        PrepareSettings();
        m_app = std::make_unique<CTarnelQOVApp>();
        m_app->SetFrameSetup([this](CFrmTarnelQOV& frame) {
            projectWhenInstalled = frame.GetProject();
            InstallDesignFloodReports(&frame);
        });
        ASSERT_TRUE(m_app->InitInstance(QStringList{
            "-vl", "-p", QString::fromStdString((app_test::kSamples / "project" / "sample.txml").string()), "-o",
            QString::fromStdString(m_out.string())}));
        ASSERT_NE(Frame().GetProject(), nullptr);
        ASSERT_TRUE(Frame().GetProject()->IsExportMode());
        EXPECT_EQ(projectWhenInstalled, nullptr);
    }

    // The stamp S of the saved "<S>.txml"; empty when there is none.
    std::string SavedStamp() const
    {
        static const std::regex form(R"(^(\d{4}_\d{2}_\d{2}_\d{4}_\d{2})\.txml$)");
        for (const fs::directory_entry& entry : fs::directory_iterator(m_out))
        {
            std::smatch match;
            const std::string name = entry.path().filename().string();
            if (std::regex_match(name, match, form))
                return match[1];
        }
        return {};
    }

    std::set<std::string> Files() const
    {
        std::set<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(m_out))
            names.insert(entry.path().filename().string());
        return names;
    }

    // The file set of a save of the groups under the stamp.
    std::set<std::string> ExpectedFiles(const std::string& stamp, int groups) const
    {
        std::set<std::string> names = {stamp + ".txml"};
        const bool method2025 = m_app->GetFrame()->GetProject()->IsMethodYear2025();
        for (int i = 0; i < groups; ++i)
        {
            names.insert(stamp + "_" + std::to_string(i) + ".xml");
            for (const std::string& image : SampleGroupImages(method2025))
                names.insert(stamp + "_" + std::to_string(i) + "_" + image + ".png");
        }
        return names;
    }

    fs::path m_out = m_home.Path() / "package-out";
    CDocTarnelQOV* projectWhenInstalled = reinterpret_cast<CDocTarnelQOV*>(1);
};

TEST_F(DesignFloodChartsAutomationTest, OneGroupLeavesItsImagesBesideItsReport)
{
    StartPackageMode();
    ASSERT_EQ(Frame().GetProject()->GetPoolingGroupCount(), 1);
    EXPECT_TRUE(Frame().ExecuteCommand(TC::kSave));

    const std::string stamp = SavedStamp();
    ASSERT_FALSE(stamp.empty());
    EXPECT_EQ(Files(), ExpectedFiles(stamp, 1));
    QImageReader map(QString::fromStdString((m_out / (stamp + "_0_pooling_group_ukmap.png")).string()));
    EXPECT_EQ(map.size(), QSize(600, 800));
    QImageReader ffc(QString::fromStdString((m_out / (stamp + "_0_ffc.png")).string()));
    EXPECT_EQ(ffc.size(), QSize(1200, 500));
    EXPECT_TRUE(m_ui.messageBoxes.empty());
    EXPECT_TRUE(Frame().close());
}

TEST_F(DesignFloodChartsAutomationTest, EachGroupKeepsItsOwnImages)
{
    StartPackageMode();
    CDocTarnelQOV& project = *Frame().GetProject();
    ASSERT_EQ(project.GetPoolingGroupCount(), 1);
    // A second group of the same site and members.
    auto second = GroupLikeTheFirst(project);
    second->SetUrbanStrategy(true);
    ASSERT_TRUE(project.AppendPoolingGroup(second));
    project.SetModifiedFlag(true);

    EXPECT_TRUE(Frame().ExecuteCommand(TC::kSave));
    const std::string stamp = SavedStamp();
    ASSERT_FALSE(stamp.empty());
    const std::set<std::string> files = Files();
    EXPECT_EQ(files, ExpectedFiles(stamp, 2));
    EXPECT_TRUE(files.contains(stamp + "_0_pooling_group_ukmap.png"));
    EXPECT_TRUE(files.contains(stamp + "_1_pooling_group_ukmap.png"));
    EXPECT_TRUE(m_ui.messageBoxes.empty());
    if (project.IsModifiedDeep())
        m_ui.ExpectMessageBox(QMessageBox::No);
    EXPECT_TRUE(Frame().close());
}

// The save's notice as a timer found it while the save ran.
struct NoticeSeen
{
    bool shown = false;
    QString text;
    QString groupText;
    bool stationNoticeShown = false;
};

TEST_F(DesignFloodChartsAutomationTest, TheSaveShowsItsOwnProgress)
{
    StartPackageMode();
    NoticeSeen seen;
    // The notice paints itself at once, which lets this timer run.
    QTimer::singleShot(0, [&seen] {
        for (QWidget* widget : QApplication::topLevelWidgets())
        {
            if (auto* notice = qobject_cast<CDlgPackageSaveNotice*>(widget); notice && notice->isVisible())
            {
                seen.shown = true;
                seen.text = notice->findChild<QLabel*>(QStringLiteral("noticeText"))->text();
                seen.groupText = notice->findChild<QLabel*>(QStringLiteral("noticeWaitText"))->text();
            }
            if (widget->objectName() == QStringLiteral("firstTime") && widget->isVisible())
                seen.stationNoticeShown = true;
        }
    });
    EXPECT_TRUE(Frame().ExecuteCommand(TC::kSave));
    EXPECT_TRUE(seen.shown);
    EXPECT_EQ(seen.text, QStringLiteral("Saving the Velmora file set."));
    EXPECT_EQ(seen.groupText, QStringLiteral("Pooling group 1 of 1. Please wait..."));
    EXPECT_FALSE(seen.stationNoticeShown);
    // Gone when the save is done.
    for (QWidget* widget : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<CDlgPackageSaveNotice*>(widget) && widget->isVisible());
    EXPECT_EQ(CDlgPackageSaveNotice::GroupText(4, 50), QStringLiteral("Pooling group 5 of 50. Please wait..."));
    EXPECT_TRUE(Frame().close());
}

TEST_F(DesignFloodChartsAutomationTest, ImagesAFileSizeLimitKeepsOutAreNamed)
{
    // Every file up to 40,000 bytes fits: the project file, the report and
    // the smaller images; the larger images do not.
    StartPackageMode();
    m_ui.ExpectMessageBox(QMessageBox::Ok);
    {
        const tarnel_test::FileSizeLimit limit(40000);
        EXPECT_TRUE(Frame().ExecuteCommand(TC::kSave));
    }
    const std::string stamp = SavedStamp();
    ASSERT_FALSE(stamp.empty());
    const std::set<std::string> files = Files();
    EXPECT_TRUE(files.contains(stamp + "_0.xml"));
    std::vector<std::string> missing;
    for (const std::string& name : ExpectedFiles(stamp, 1))
        if (!files.contains(name))
            missing.push_back(name);
    ASSERT_FALSE(missing.empty());
    ASSERT_LT(missing.size(), 20u);
    // No temporary file is left behind.
    for (const std::string& name : files)
        EXPECT_NE(name[0], '.') << name;

    ASSERT_EQ(m_ui.messageBoxes.size(), 1u);
    std::set<std::string> lines;
    std::istringstream text(m_ui.messageBoxes[0].text.toStdString());
    for (std::string line; std::getline(text, line);)
        lines.insert(line);
    std::set<std::string> expected;
    for (const std::string& name : missing)
        expected.insert("Unable to save report file " + (m_out / name).string() + ". File too large");
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(m_ui.messageBoxes[0].icon, QMessageBox::Warning);
    EXPECT_TRUE(Frame().close());
}

TEST_F(DesignFloodChartsAutomationTest, AFullDiskGivesOneBoxForTheWholeSave)
{
    // No file fits: the project file, the two reports and every image. One
    // box tells it all, by the files' final names, and nothing is left.
    StartPackageMode();
    CDocTarnelQOV& project = *Frame().GetProject();
    auto second = GroupLikeTheFirst(project);
    ASSERT_TRUE(project.AppendPoolingGroup(second));
    project.SetModifiedFlag(true);

    m_ui.ExpectMessageBox(QMessageBox::Ok);
    {
        const tarnel_test::FileSizeLimit full(1);
        Frame().ExecuteCommand(TC::kSave);
    }
    ASSERT_EQ(m_ui.messageBoxes.size(), 1u);
    std::vector<std::string> lines;
    std::istringstream text(m_ui.messageBoxes[0].text.toStdString());
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 13u);
    const std::regex projectLine(R"(Unable to save project file (.*)/(\d{4}_\d{2}_\d{2}_\d{4}_\d{2})\.txml\. File too large)");
    std::smatch match;
    ASSERT_TRUE(std::regex_match(lines[0], match, projectLine)) << lines[0];
    EXPECT_EQ(match[1].str(), m_out.string());
    const std::string stamp = (m_out / match[2].str()).string();
    EXPECT_EQ(lines[1], "Unable to save report file " + stamp + "_0.xml. File too large");
    EXPECT_EQ(lines[2], "Unable to save report file " + stamp + "_1.xml. File too large");
    const std::vector<std::string> images = SampleGroupImages(project.IsMethodYear2025());
    for (std::size_t i = 3; i < 12; ++i)
        EXPECT_EQ(lines[i], "Unable to save report file " + stamp + "_0_" + images[i - 3] + ".png. File too large");
    EXPECT_EQ(lines[12], fmt::format("... and {} more images.", 2 * images.size() - 9));
    EXPECT_TRUE(Files().empty());
    m_ui.ExpectMessageBox(QMessageBox::No);
    EXPECT_TRUE(Frame().close());
}

}  // namespace
