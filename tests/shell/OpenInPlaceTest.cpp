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
#include "pooling/StationPool.h"
#include "pooling/StationScale.h"
#include "project/PeakFlowsDataset.h"
#include "project/SyntheticDataset.h"
#include "qtsupport/AnswerEveryBox.h"
#include "text/XmlMemory.h"

#include <QCoreApplication>
#include <QDialog>
#include <QMdiSubWindow>
#include <QPointer>

#include <algorithm>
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

// A copy of the sample dataset whose manifest names it name, in folder.
void CopySampleDatasetAs(const fs::path& folder, const std::string& name)
{
    fs::copy(kSamples / "dataset", folder, fs::copy_options::recursive);
    const std::string renamed = ReplaceFirst(ReadFile(folder / "manifest.xml"), "Synthetic Peak Flows", name);
    ASSERT_FALSE(renamed.empty());
    std::ofstream(folder / "manifest.xml", std::ios::binary | std::ios::trunc) << renamed;
}

// A registry dialog that registers the dataset of the folder, as the user
// would with Add.
CUiHooksTestScope::DialogScript RegisterInDialog(CFrmTarnelQOV& frame, const fs::path& folder)
{
    return [&frame, folder](QDialog&) {
        CPeakFlowsDataset registered;
        registered.SetFolder(folder.string());
        EXPECT_TRUE(registered.ReadManifest());
        frame.GetState().GetPeakFlowsRegistry().AddDataset(registered);
        return static_cast<int>(QDialog::Accepted);
    };
}

// A colleague's project made on a dataset not registered here: the user is
// told, the registry dialog runs once, and when the dataset is still not
// registered after it (Escape, or a dataset registered under another name)
// a box says the project was not opened and the open project is kept (no
// close question, no second round); registering the dataset in the dialog
// opens the file.
TEST_F(OpenInPlaceTest, AProjectOnAnUnregisteredDatasetOpensOnlyOnceTheDatasetIsRegistered)
{
    StartOnSample();
    const std::string sample = ReadFile(kSamples / "project" / "sample.txml");
    const fs::path colleague =
        Write("colleague.txml",
              ReplaceFirst(sample, kSampleDataset, std::string("peakFlowsDataset=\"") + kColleagueDataset + "\""));
    // The sample dataset under the colleague's name, as the user would
    // register it, and under a third name.
    const fs::path dataset = m_home.Path() / "colleague-dataset";
    CopySampleDatasetAs(dataset, kColleagueDataset);
    const fs::path misnamed = m_home.Path() / "misnamed-dataset";
    CopySampleDatasetAs(misnamed, "Third Peak Flows");
    const std::string told = std::string("This project was created with the Peak Flow Dataset '") +
                             kColleagueDataset +
                             "'. You need to download that dataset and register it with TARNEL to open the project.";
    const std::string notOpened = "The project " + colleague.string() + " was not opened: the Peak Flow Dataset '" +
                                  kColleagueDataset + "' it was created with is not registered.";

    struct Case
    {
        const char* name;
        CUiHooksTestScope::DialogScript dialog;
        std::string secondBox;
    };
    const Case cases[] = {
        {"Escape", [](QDialog&) { return static_cast<int>(QDialog::Rejected); }, notOpened},
        {"Escape again", [](QDialog&) { return static_cast<int>(QDialog::Rejected); }, notOpened},
        {"registered under another name", RegisterInDialog(Frame(), misnamed),
         notOpened + "\n\nThe Peak Flow Dataset just registered is named 'Third Peak Flows'."},
        // Nothing new registered: the third name is not said again.
        {"Done without registering", [](QDialog&) { return static_cast<int>(QDialog::Accepted); }, notOpened},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_ui.messageBoxes.clear();
        m_ui.dialogs.clear();
        m_ui.ExpectMessageBox(QMessageBox::Ok);
        m_ui.ExpectDialog(c.dialog);
        m_ui.ExpectMessageBox(QMessageBox::Ok);
        OpenThroughCommand(colleague);
        ASSERT_EQ(m_ui.messageBoxes.size(), 2u);
        EXPECT_EQ(m_ui.messageBoxes[0].text.toStdString(), told);
        EXPECT_EQ(m_ui.messageBoxes[0].icon, QMessageBox::Warning);
        EXPECT_EQ(m_ui.messageBoxes[1].text.toStdString(), c.secondBox);
        EXPECT_EQ(m_ui.messageBoxes[1].icon, QMessageBox::Warning);
        EXPECT_EQ(m_ui.dialogs.size(), 1u);
        ExpectKept();
    }

    // The dataset registered in the dialog: the file opens in place of the
    // open project.
    m_ui.messageBoxes.clear();
    m_ui.dialogs.clear();
    m_ui.ExpectMessageBox(QMessageBox::Ok);
    m_ui.ExpectDialog(RegisterInDialog(Frame(), dataset));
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

// A project on another dataset opened after the station pool was built on
// the open project's: the pool then holds the stations of the new dataset's
// files, not the old ones.
TEST_F(OpenInPlaceTest, AProjectOnAnotherDatasetGetsThePoolOfItsDataset)
{
    StartOnSample();
    // The colleague's dataset: the sample's stations 90001 to 90040 with
    // other values and five more.
    const fs::path dataset = m_home.Path() / "colleague-dataset";
    SyntheticDatasetOptions options;
    options.firstNumber = 90001;
    options.stationCount = 45;
    options.annualMaximumYears = 20;
    options.potPeakCount = 30;
    options.seed = 7;
    CPeakFlowsDataset written;
    ASSERT_TRUE(WriteSyntheticDataset(dataset.string(), options, &written));
    const std::string manifest =
        ReplaceFirst(ReadFile(dataset / "manifest.xml"), "Synthetic Peak Flows", kColleagueDataset);
    ASSERT_FALSE(manifest.empty());
    std::ofstream(dataset / "manifest.xml", std::ios::binary | std::ios::trunc) << manifest;
    CPeakFlowsDataset registered;
    registered.SetFolder(dataset.string());
    ASSERT_TRUE(registered.ReadManifest());
    Frame().GetState().GetPeakFlowsRegistry().AddDataset(registered);
    const fs::path colleague =
        Write("colleague.txml", ReplaceFirst(ReadFile(kSamples / "project" / "sample.txml"), kSampleDataset,
                                             std::string("peakFlowsDataset=\"") + kColleagueDataset + "\""));

    // The pool of the open project: the sample dataset's 40 stations.
    CStationPool& pool = Frame().GetState().GetStationPool();
    const std::vector<CStationScale>* before = pool.GetStationPool();
    ASSERT_NE(before, nullptr);
    ASSERT_EQ(before->size(), 40u);

    OpenThroughCommand(colleague);
    ASSERT_NE(Frame().GetProject(), m_open);
    ASSERT_EQ(std::string(Frame().GetProject()->GetPeakFlowsDataset().GetName()), kColleagueDataset);
    const std::vector<CStationScale>* after = pool.GetStationPool();
    ASSERT_NE(after, nullptr);
    ASSERT_EQ(after->size(), 45u);
    EXPECT_EQ(after->back().number, 90045u);
    const fs::path sampleFolder = fs::weakly_canonical(kSamples / "dataset");
    for (const CStationScale& record : *after)
    {
        const fs::path folder = fs::weakly_canonical(fs::path(std::string(record.filePath)).parent_path());
        EXPECT_NE(folder, sampleFolder) << record.number;
    }
    // The project's own site of interest is laid over the dataset's; every
    // other record comes from the colleague's files.
    const auto fromColleague = std::count_if(after->begin(), after->end(), [&](const CStationScale& record) {
        return fs::weakly_canonical(fs::path(std::string(record.filePath)).parent_path()) ==
               fs::weakly_canonical(dataset);
    });
    EXPECT_GE(fromColleague, 44);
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
    m_ui.ExpectMessageBox(QMessageBox::Ok);
    Frame().OpenProject(colleague.string());
    QCoreApplication::processEvents();
    EXPECT_EQ(Frame().GetProject(), nullptr);
    EXPECT_EQ(m_ui.messageBoxes.size(), 2u);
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
