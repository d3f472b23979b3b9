// Save from a child window: a form view saves its document itself, any other
// view leaves Save to its frame and from there to the main window; in the
// Velmora mode either road writes the file set.

#include "AppTestSupport.h"

#include "controls/FrmTarnelBase.h"
#include "controls/SpreadGrid.h"
#include "controls/ViewBaseForm.h"
#include "project/DocTarnelQOV.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMdiArea>
#include <QVBoxLayout>

namespace
{

using namespace app_test;
namespace TC = TarnelCommand;

// A dialog-like view: Save is its own.
class CSaveForm : public CViewBaseForm
{
public:
    CSaveForm() : CViewBaseForm(200)
    {
        auto* layout = new QVBoxLayout(GetForm());
        layout->addWidget(new QLabel(QStringLiteral("New site"), GetForm()));
    }
};

// A result view with a grid: Save is not its own.
class CGridForm : public CFVSpreadSheet
{
public:
    CGridForm() : CFVSpreadSheet(201)
    {
        auto* layout = new QVBoxLayout(GetForm());
        auto* grid = new CSpreadGrid(GetForm());
        grid->GetSheet().SetColumnCount(2);
        grid->GetSheet().SetRowCount(2);
        layout->addWidget(grid);
    }
};

enum class ViewKind
{
    Form,
    Grid
};

class AppViewSaveTest : public ShellAppTest, public ::testing::WithParamInterface<ViewKind>
{
protected:
    // Opens a view of the kind in its own child frame and makes it active.
    void OpenActiveView(ViewKind kind)
    {
        CTarnelView* view = kind == ViewKind::Form ? static_cast<CTarnelView*>(new CSaveForm)
                                                   : static_cast<CTarnelView*>(new CGridForm);
        auto* frame = new CFrmTarnelBase;
        frame->setWindowTitle(QStringLiteral("Child"));
        frame->Create({view});
        Frame().GetMdiArea()->setActiveSubWindow(frame);
        QCoreApplication::processEvents();
        ASSERT_EQ(Frame().GetMdiArea()->activeSubWindow(), frame);
        Frame().RefreshCommands();
        EXPECT_TRUE(Frame().GetCommands().GetState(TC::kSave).enabled);
    }
};

TEST_P(AppViewSaveTest, SaveInAChildWindowSavesTheProject)
{
    PrepareSettings();
    const fs::path project = m_home.Path() / "work" / "sample.txml";
    fs::create_directories(project.parent_path());
    fs::copy_file(kSamples / "project" / "sample.txml", project);
    ASSERT_TRUE(Start({QString::fromStdString(project.string())}));
    CDocTarnelQOV* document = Frame().GetProject();
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(document->GetProjectPath(), project.string());
    fs::remove(project);
    document->SetModifiedFlag(true);

    OpenActiveView(GetParam());
    EXPECT_TRUE(Frame().ExecuteCommand(TC::kSave));

    EXPECT_FALSE(document->IsModified());
    ASSERT_TRUE(fs::exists(project));
    CDocTarnelQOV readBack;
    EXPECT_EQ(readBack.OpenProject(project.string()), 0);
    Frame().CloseAllChildren();
    QCoreApplication::processEvents();
}

TEST_P(AppViewSaveTest, SaveInAChildWindowWritesTheVelmoraSet)
{
    PrepareSettings();
    const fs::path out = m_home.Path() / "velmora-out";
    fs::create_directories(out);
    ASSERT_TRUE(Start({"-vl", "-p", QString::fromStdString((kSamples / "project" / "sample.txml").string()), "-o",
                       QString::fromStdString(out.string())}));
    Frame().SetReportChartWriter([](CPoolingGroup&, const CExtString&, const CExtString&) { return false; });

    OpenActiveView(GetParam());
    EXPECT_TRUE(Frame().ExecuteCommand(TC::kSave));

    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(out))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), 2u);
    EXPECT_TRUE(names[0].ends_with(".txml")) << names[0];
    EXPECT_TRUE(names[1].ends_with("_0.xml")) << names[1];
    Frame().CloseAllChildren();
    QCoreApplication::processEvents();
}

INSTANTIATE_TEST_SUITE_P(Views, AppViewSaveTest, ::testing::Values(ViewKind::Form, ViewKind::Grid),
                         [](const ::testing::TestParamInfo<ViewKind>& info) {
                             return info.param == ViewKind::Form ? "FormView" : "GridView";
                         });

}  // namespace
