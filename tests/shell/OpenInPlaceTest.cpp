// Opening a project file in place of the open project, through the Open
// Project command of the main window: the file is read whole before the open
// project is closed, so that a file the program cannot open (its dataset not
// registered here, an entry it cannot read, memory refused while it is read)
// leaves the open project, its windows and its title as they were.

#include "AppTestSupport.h"

#include "controls/FrmTarnelBase.h"
#include "controls/TarnelView.h"
#include "controls/UiHooks.h"
#include "project/DocTarnelQOV.h"
#include "project/FrameState.h"
#include "project/PeakFlowsDataset.h"
#include "qtsupport/AnswerEveryBox.h"
#include "text/XmlMemory.h"

#include <QCoreApplication>
#include <QDialog>
#include <QMdiSubWindow>
#include <QPointer>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace open_in_place_test
{

using namespace app_test;
namespace TC = TarnelCommand;

constexpr char kSampleDataset[] = "peakFlowsDataset=\"Synthetic Peak Flows\"";
constexpr char kColleagueDataset[] = "Colleague Peak Flows";

// The text with its first from replaced by to; empty when from is not in it.
std::string ReplaceFirst(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    if (at == std::string::npos)
        return {};
    return text.replace(at, from.size(), to);
}

// The text with the first element of the name renamed, its end tag with it;
// empty when it has none.
std::string RenameElement(std::string text, const std::string& name, const std::string& to)
{
    const std::size_t open = text.find("<" + name);
    const std::size_t close = open == std::string::npos ? open : text.find("</" + name + ">", open);
    if (close == std::string::npos)
        return {};
    text.replace(close + 2, name.size(), to);
    return text.replace(open + 1, name.size(), to);
}

using tarnel_test::CAnswerEveryBox;

class OpenInPlaceTest : public ShellAppTest
{
protected:
    // The program started on a copy of the sample project, which is open,
    // unmodified, with a child window.
    void StartOnSample()
    {
        PrepareSettings();
        m_kept = m_home.Path() / "kept.txml";
        fs::copy_file(kSamples / "project" / "sample.txml", m_kept);
        ASSERT_TRUE(Start({QString::fromStdString(m_kept.string())}));
        m_open = Frame().GetProject();
        ASSERT_NE(m_open, nullptr);
        ASSERT_FALSE(m_open->IsModifiedDeep());
        m_title = Frame().windowTitle().toStdString();
        ASSERT_NE(m_title.find("kept"), std::string::npos) << m_title;
        m_groups = m_open->GetPoolingGroupCount();
        auto* child = new CFrmTarnelBase;
        child->setWindowTitle(QStringLiteral("Child"));
        child->Create({new CTarnelView});
        m_child = child;
        QCoreApplication::processEvents();
    }

    // A file beside the kept project holding text.
    fs::path Write(const std::string& name, const std::string& text) const
    {
        const fs::path path = m_home.Path() / name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // Open Project with path chosen in the file dialog (nothing to save).
    void OpenThroughCommand(const fs::path& path)
    {
        m_ui.ExpectFileDialog(CUiFileDialogResult{true, {QString::fromStdString(path.string())}, {}});
        EXPECT_TRUE(Frame().ExecuteCommand(TC::kOpenProject));
        QCoreApplication::processEvents();
    }

    // The open project is the one the program started on, as it was, its
    // window and title with it, and the program goes on.
    void ExpectKept()
    {
        EXPECT_EQ(Frame().GetProject(), m_open);
        EXPECT_EQ(std::string(m_open->GetProjectPath()), m_kept.string());
        EXPECT_FALSE(m_open->IsModifiedDeep());
        EXPECT_EQ(m_open->GetPoolingGroupCount(), m_groups);
        EXPECT_EQ(Frame().windowTitle().toStdString(), m_title);
        EXPECT_FALSE(m_child.isNull());
        EXPECT_FALSE(Frame().IsCloseAsked());
        EXPECT_TRUE(Frame().isVisible());
    }

    fs::path m_kept;
    CDocTarnelQOV* m_open = nullptr;
    std::string m_title;
    int m_groups = 0;
    QPointer<QMdiSubWindow> m_child;
};

// A colleague's project made on a dataset not registered here: the user is
// told, the registry dialog runs once, and Cancel there ends the attempt with
// the open project kept (no close question, no second round); registering
// the dataset in the dialog opens the file.
TEST_F(OpenInPlaceTest, AProjectOnAnUnregisteredDatasetOpensOnlyOnceTheDatasetIsRegistered)
{
    StartOnSample();
    const std::string sample = ReadFile(kSamples / "project" / "sample.txml");
    const fs::path colleague =
        Write("colleague.txml",
              ReplaceFirst(sample, kSampleDataset, std::string("peakFlowsDataset=\"") + kColleagueDataset + "\""));
    // The sample dataset under the colleague's name, as the user would
    // register it.
    const fs::path dataset = m_home.Path() / "colleague-dataset";
    fs::copy(kSamples / "dataset", dataset, fs::copy_options::recursive);
    const std::string manifest = ReadFile(dataset / "manifest.xml");
    const std::string renamed = ReplaceFirst(manifest, "Synthetic Peak Flows", kColleagueDataset);
    ASSERT_FALSE(renamed.empty());
    std::ofstream(dataset / "manifest.xml", std::ios::binary | std::ios::trunc) << renamed;
    const std::string told = std::string("This project was created with Peak Flow Dataset version '") +
                             kColleagueDataset +
                             "'. You need to download/register this version of the Peak Flow Dataset with TARNEL";

    // Cancel in the registry dialog, twice over: each attempt asks once.
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        SCOPED_TRACE(attempt);
        m_ui.messageBoxes.clear();
        m_ui.dialogs.clear();
        m_ui.ExpectMessageBox(QMessageBox::Ok);
        m_ui.ExpectDialog(QDialog::Rejected);
        OpenThroughCommand(colleague);
        ASSERT_EQ(m_ui.messageBoxes.size(), 1u);
        EXPECT_EQ(m_ui.messageBoxes[0].text.toStdString(), told);
        EXPECT_EQ(m_ui.messageBoxes[0].icon, QMessageBox::Warning);
        EXPECT_EQ(m_ui.dialogs.size(), 1u);
        ExpectKept();
    }

    // The dataset registered in the dialog: the file opens in place of the
    // open project.
    m_ui.messageBoxes.clear();
    m_ui.dialogs.clear();
    m_ui.ExpectMessageBox(QMessageBox::Ok);
    m_ui.ExpectDialog([&](QDialog&) {
        CPeakFlowsDataset registered;
        registered.SetFolder(dataset.string());
        EXPECT_TRUE(registered.ReadManifest());
        Frame().GetState().GetPeakFlowsRegistry().AddDataset(registered);
        return static_cast<int>(QDialog::Accepted);
    });
    OpenThroughCommand(colleague);
    EXPECT_EQ(m_ui.messageBoxes.size(), 1u);
    EXPECT_EQ(m_ui.dialogs.size(), 1u);
    CDocTarnelQOV* opened = Frame().GetProject();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(std::string(opened->GetProjectPath()), colleague.string());
    EXPECT_EQ(std::string(opened->GetPeakFlowsDataset().GetName()), kColleagueDataset);
    EXPECT_EQ(opened->GetPoolingGroupCount(), m_groups);
    EXPECT_NE(Frame().windowTitle().toStdString().find("colleague"), std::string::npos);
    EXPECT_TRUE(m_child.isNull());
    EXPECT_FALSE(Frame().IsCloseAsked());
}

// Without a project open (a file named on the command line, say) Cancel
// leaves the program without a project, running.
TEST_F(OpenInPlaceTest, AnUnregisteredDatasetWithoutAProjectOpenEndsTheAttemptOnly)
{
    PrepareSettings();
    ASSERT_TRUE(Start());
    Frame().CloseProject();
    const fs::path colleague =
        Write("colleague.txml", ReplaceFirst(ReadFile(kSamples / "project" / "sample.txml"), kSampleDataset,
                                             "peakFlowsDataset=\"Unregistered Peak Flows\""));
    m_ui.ExpectMessageBox(QMessageBox::Ok);
    m_ui.ExpectDialog(QDialog::Rejected);
    Frame().OpenProject(colleague.string());
    QCoreApplication::processEvents();
    EXPECT_EQ(Frame().GetProject(), nullptr);
    EXPECT_EQ(m_ui.messageBoxes.size(), 1u);
    EXPECT_EQ(m_ui.dialogs.size(), 1u);
    EXPECT_FALSE(Frame().IsCloseAsked());
    EXPECT_TRUE(Frame().isVisible());
}

// A file whose head is right but whose read fails later (an entry it cannot
// read, a part missing) keeps the open project, told in one box.
TEST_F(OpenInPlaceTest, AFileThatFailsAfterItsHeadKeepsTheOpenProject)
{
    StartOnSample();
    const std::string sample = ReadFile(kSamples / "project" / "sample.txml");
    struct Case
    {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        // The site's station without its descriptors cannot be read.
        {"site.txml", RenameElement(sample, "QOVDescriptors", "QOVDescriptorz")},
        // Without its options a project is not whole.
        {"options.txml", RenameElement(sample, "Options", "Opts")},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.text.empty());
        const fs::path path = Write(c.name, c.text);
        m_ui.messageBoxes.clear();
        m_ui.ExpectMessageBox(QMessageBox::Ok);
        OpenThroughCommand(path);
        EXPECT_EQ(m_ui.messageBoxes.size(), 1u);
        ExpectKept();
    }
}

// pugixml refused each of its allocations in turn while the file is read in
// place of the open project: the file opens whole, or the open project stays
// as it was with one box saying why.
TEST_F(OpenInPlaceTest, MemoryRefusedWhileTheFileIsReadKeepsTheOpenProject)
{
    StartOnSample();
    const fs::path other = m_home.Path() / "other.txml";
    fs::copy_file(kSamples / "project" / "sample.txml", other);
    // The allocations of the whole road, counted on a read that succeeds (it
    // replaces the open project, which is then opened again).
    std::uint64_t allocations = 0;
    {
        const CXmlMemory::CFailureScope counting(0);
        ASSERT_TRUE(Frame().OpenProjectInstead(other.string()));
        allocations = counting.GetAllocationCount();
    }
    ASSERT_GT(allocations, 0u);
    Frame().CloseProject();
    Frame().OpenProject(m_kept.string());
    m_open = Frame().GetProject();
    ASSERT_NE(m_open, nullptr);
    auto* child = new CFrmTarnelBase;
    child->Create({new CTarnelView});
    m_child = child;
    m_title = Frame().windowTitle().toStdString();
    int kept = 0;
    for (std::uint64_t n = 1; n <= allocations; ++n)
    {
        SCOPED_TRACE(n);
        CAnswerEveryBox boxes;
        bool opened = false;
        {
            const CXmlMemory::CFailureScope refuse(n);
            opened = Frame().OpenProjectInstead(other.string());
        }
        QCoreApplication::processEvents();
        if (!opened)
        {
            ++kept;
            ASSERT_EQ(boxes.texts.size(), 1u);
            EXPECT_NE(boxes.texts[0].find("not enough memory"), std::string::npos) << boxes.texts[0];
            ExpectKept();
            continue;
        }
        // Opened: the other file, whole; the kept project is opened again
        // for the next refusal.
        EXPECT_EQ(std::string(Frame().GetProject()->GetProjectPath()), other.string());
        EXPECT_EQ(Frame().GetProject()->GetPoolingGroupCount(), m_groups);
        Frame().CloseProject();
        Frame().OpenProject(m_kept.string());
        m_open = Frame().GetProject();
        ASSERT_NE(m_open, nullptr);
        auto* again = new CFrmTarnelBase;
        again->Create({new CTarnelView});
        m_child = again;
        m_title = Frame().windowTitle().toStdString();
    }
    // Refusals in the project file's own parse always stop the read.
    EXPECT_GT(kept, 0);
    Frame().CloseAllChildren();
}

}  // namespace open_in_place_test
