// The windows that hold the user's unconfirmed work, run through the
// program's own windows on a copy of the sample project without its group
// (saved so): the station details and the annual maxima page in edit mode,
// the historical data window with a threshold typed and not applied, and
// the new-site form with a site typed. Every road that closes the project
// (Exit, New, Open, a recent file, the site's removal) asks each such
// window its own question first: Cancel stops the road with the work still
// there; No drops the work and the road goes on; Yes keeps it, and the
// project's save question then writes it into the file. The two edit
// panels follow the rules of every dialog: the confirming button keeps the
// edit, while Cancel, Escape and the close box leave the save byte-equal.

#include "ProgramWindowsScope.h"
#include "shell/AppTestSupport.h"

#include "controls/DlgEditModeControl.h"
#include "controls/EditFloat.h"
#include "controls/EditInt.h"
#include "controls/SpreadGrid.h"
#include "controls/UiHooks.h"
#include "project/DocTarnelQOV.h"
#include "qtsupport/QuietUiHandler.h"
#include "series/HistoricData.h"
#include "series/StationValue.h"
#include "shell/WorkgroupDlgBar.h"
#include "siteui/DlgAMStationRecords.h"
#include "siteui/FrmStationDetails.h"
#include "siteui/ViewNewStation.h"
#include "siteui/ViewStationDetails.h"
#include "siteui/ViewStationHistoricData.h"
#include "siteui/ViewTabDetails.h"
#include "stations/Station.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTreeWidgetItem>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
namespace TC = TarnelCommand;

constexpr const char* kSaveQuestionStart = "Your Project has been modified";
constexpr const char* kTypedName = "Riverside Mill";
constexpr const char* kTypedComment = "Weir rebuilt in 1998.";

// Answers the program's boxes: a window's close question (Yes, No and
// Cancel, not the project's) by windowAnswer, the project's save question
// by saveAnswer, any other box by its first of Yes and OK; an open dialog
// chooses openPath, a save dialog savePath (empty: cancelled).
class CClosingUi final : public tarnel_test::CQuietUiHandler
{
public:
    CClosingUi() : m_previous(CUiHooks::InstallHandler(this)) {}
    ~CClosingUi() override { CUiHooks::InstallHandler(m_previous); }
    CClosingUi(const CClosingUi&) = delete;
    CClosingUi& operator=(const CClosingUi&) = delete;

    QMessageBox::StandardButton windowAnswer = QMessageBox::Cancel;
    QMessageBox::StandardButton saveAnswer = QMessageBox::Yes;
    QString openPath;
    QString savePath;
    QStringList messages;
    QStringList dialogs;

    // The window questions shown: the three-way boxes but the save question.
    QStringList WindowQuestions() const { return Filtered(false); }
    QStringList SaveQuestions() const { return Filtered(true); }

    QMessageBox::StandardButton MessageBox(const CUiMessageBoxCall& call) override
    {
        messages << call.text;
        m_threeWay << (ThreeWay(call) ? call.text : QString());
        if (ThreeWay(call))
            return call.text.contains(QLatin1String(kSaveQuestionStart)) ? saveAnswer : windowAnswer;
        for (QMessageBox::StandardButton answer : {QMessageBox::Yes, QMessageBox::Ok})
            if (call.buttons & answer)
                return answer;
        return QMessageBox::Cancel;
    }
    CUiFileDialogResult RunFileDialog(const CUiFileDialogCall& call) override
    {
        const QString& path = call.mode == CUiFileDialogCall::Mode::Save ? savePath : openPath;
        if (path.isEmpty())
            return {};
        return {true, {path}, {}};
    }
    int RunDialog(QDialog& dialog) override
    {
        dialogs << QString::fromLatin1(dialog.metaObject()->className());
        return 0;
    }
    void Clear()
    {
        messages.clear();
        m_threeWay.clear();
        dialogs.clear();
    }

private:
    static bool ThreeWay(const CUiMessageBoxCall& call)
    {
        return (call.buttons & QMessageBox::Yes) && (call.buttons & QMessageBox::No) &&
               (call.buttons & QMessageBox::Cancel);
    }
    QStringList Filtered(bool save) const
    {
        QStringList texts;
        for (const QString& text : m_threeWay)
            if (!text.isEmpty() && text.contains(QLatin1String(kSaveQuestionStart)) == save)
                texts << text;
        return texts;
    }

    QStringList m_threeWay;
    CUiHandler* m_previous;
};

class ProjectClosingTest : public app_test::ShellAppTest
{
public:
    void SetUp() override
    {
        PrepareSettings();
        m_project = m_home.Path() / "work" / "sample.txml";
        m_other = m_home.Path() / "work" / "other.txml";
        m_newSite = m_home.Path() / "work" / "new site.xml";
        fs::create_directories(m_project.parent_path());
        fs::copy_file(app_test::kSamples / "project" / "sample.txml", m_project);
        ASSERT_TRUE(StartOn(m_project));
        // The group removed as the tree removes it, and historic floods at
        // the site with their threshold and period applied; then saved.
        CWorkgroupDlgBar& bar = *Frame().GetWorkgroupBar();
        ASSERT_EQ(Project()->GetPoolingGroupCount(), 1);
        bar.GetTreeCtrl()->setCurrentItem(bar.FindGroupItem(Project()->GetPoolingGroupAt(0)));
        bar.RemoveSelectedItem();
        ASSERT_EQ(Project()->GetPoolingGroupCount(), 0);
        const fs::path events = m_home.Path() / "events.csv";
        std::ofstream(events) << "12/03/1880,900\n05/01/1890,950.5\n";
        CViewStationHistoricData* historic = Historic();
        ASSERT_NE(historic, nullptr);
        historic->ImportFile(events.string());
        Type(historic->GetThresholdEdit(), "850");
        Type(historic->GetPeriodEdit(), "130");
        historic->OnApply();
        ASSERT_FALSE(historic->IsEdited()) << m_boxes.messages.join("\n").toStdString();
        ASSERT_EQ(Site()->GetHistoricData()->GetPerceptionThreshold(), 850.0f);
        Frame().CloseAllChildren();
        ASSERT_TRUE(Project()->SaveProject(CExtString()));
        m_saved = app_test::ReadFile(m_project);
        std::ofstream(m_other, std::ios::binary) << m_saved;
        ASSERT_FALSE(Project()->IsModifiedDeep());
        m_boxes.Clear();
    }
    void TearDown() override
    {
        if (m_app && m_app->GetFrame())
            Frame().CloseAllChildren();
        QCoreApplication::processEvents();
    }

    bool StartOn(const fs::path& project)
    {
        m_app.reset();
        if (!Start({QString::fromStdString(project.string())}) || !Project())
            return false;
        Frame().resize(1366, 768);
        Frame().show();
        return true;
    }
    // The project as saved at the end of SetUp, open again with no window.
    void Reopen()
    {
        std::ofstream(m_project, std::ios::binary) << m_saved;
        fs::remove(m_newSite);
        if (!Frame().isVisible())
        {
            ASSERT_TRUE(StartOn(m_project));
        }
        else
        {
            Frame().CloseAllChildren();
            ASSERT_TRUE(Frame().OpenProjectInstead(m_project.string()));
        }
        Project()->SetCurrentStation(Site());
        ASSERT_FALSE(Project()->IsModifiedDeep());
        m_boxes.Clear();
    }

    using ShellAppTest::Frame;
    CTarnelQOVApp& App() { return *m_app; }
    CDocTarnelQOV* Project() { return Frame().GetProject(); }
    CStation* Site() { return Project()->GetSiteOfInterest(); }
    CFrmStationDetails* Details()
    {
        Project()->SetCurrentStation(Site());
        auto* frame = qobject_cast<CFrmStationDetails*>(Frame().OnSingleSiteAnalysis());
        QCoreApplication::processEvents();
        return frame;
    }
    CViewStationHistoricData* Historic()
    {
        Project()->SetCurrentStation(Site());
        QMdiSubWindow* frame = Frame().OnHistoricalData();
        QCoreApplication::processEvents();
        return frame != nullptr ? frame->findChild<CViewStationHistoricData*>() : nullptr;
    }
    CViewNewStation* NewSite()
    {
        QMdiSubWindow* frame = Frame().ShowNewSiteView();
        QCoreApplication::processEvents();
        return frame != nullptr ? frame->findChild<CViewNewStation*>() : nullptr;
    }
    // Types over the field's text as the user does.
    static void Type(QLineEdit& edit, const char* text)
    {
        edit.setFocus();
        edit.selectAll();
        QTest::keyClicks(&edit, QString::fromUtf8(text));
    }
    // The file's bytes but for the time of the save.
    static std::string Masked(std::string bytes)
    {
        const std::string attribute = "created=\"";
        const std::size_t start = bytes.find(attribute);
        const std::size_t end = start == std::string::npos ? start : bytes.find('"', start + attribute.size());
        if (end != std::string::npos)
            bytes.replace(start + attribute.size(), end - start - attribute.size(), "(time of the save)");
        return bytes;
    }
    std::string FileNow() const { return Masked(app_test::ReadFile(m_project)); }
    std::string SavedNow()
    {
        EXPECT_TRUE(Project()->SaveProject(CExtString()));
        return FileNow();
    }

    fs::path m_project;
    fs::path m_other;
    // What the last session's end asked of the program allowed.
    bool m_sessionEndAllowed = false;
    fs::path m_newSite;
    std::string m_saved;
    CClosingUi m_boxes;
    pooled_test::CProgramWindowsScope m_windows;
};

// --- The windows that hold unconfirmed work

// The station details in edit mode with a name and a user comment typed.
void EditDetails(CFrmStationDetails& frame)
{
    CViewStationDetails& view = *frame.GetView();
    auto* edit = view.GetEditModePanel()->findChild<QPushButton*>(QStringLiteral("buttonEdit"));
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(edit->isEnabled());
    QTest::mouseClick(edit, Qt::LeftButton);
    ASSERT_TRUE(view.IsEditing());
    auto* name = view.findChild<QLineEdit*>(QStringLiteral("1001"));
    ASSERT_NE(name, nullptr);
    ProjectClosingTest::Type(*name, kTypedName);
    QTabBar& tabs = *view.GetCommentTabs();
    for (int i = 0; i < tabs.count(); ++i)
        if (tabs.tabText(i) == QLatin1String(CViewStationDetails::kUserComments))
            tabs.setCurrentIndex(i);
    QPlainTextEdit& comment = *view.GetCommentBox();
    ASSERT_FALSE(comment.isReadOnly());
    comment.setFocus();
    QTest::keyClicks(&comment, QString::fromLatin1(kTypedComment));
}

struct CHolder
{
    const char* name;
    // Opens the window and gives it unconfirmed work.
    std::function<void(ProjectClosingTest&)> hold;
    // The window is open and its work still there.
    std::function<bool(ProjectClosingTest&)> held;
    // The work kept is in the project file, or for the new-site form in
    // the station file.
    std::function<bool(ProjectClosingTest&)> kept;
    // Yes keeps the work in the project, so that the save question follows.
    bool inProject = true;
};

// The start of the question each holder asks at its close.
constexpr const char* kHolderQuestions[] = {"The edits to ", "The edits to ", "The perception threshold typed for ",
                                            "The new site "};

// The window of the holder at that place of Holders().
QMdiSubWindow* HolderWindow(ProjectClosingTest& test, std::size_t holder)
{
    QWidget* view = nullptr;
    if (holder <= 1)
        view = test.Frame().GetMdiArea()->findChild<CFrmStationDetails*>();
    else if (holder == 2)
        view = test.Frame().GetMdiArea()->findChild<CViewStationHistoricData*>();
    else
        view = test.Frame().GetMdiArea()->findChild<CViewNewStation*>();
    for (QWidget* widget = view; widget != nullptr; widget = widget->parentWidget())
        if (auto* window = qobject_cast<QMdiSubWindow*>(widget))
            return window;
    return nullptr;
}

std::vector<CHolder> Holders()
{
    return {
        {"station details in edit mode",
         [](ProjectClosingTest& test) {
             CFrmStationDetails* frame = test.Details();
             ASSERT_NE(frame, nullptr);
             EditDetails(*frame);
         },
         [](ProjectClosingTest& test) {
             auto* frame = test.Frame().GetMdiArea()->findChild<CFrmStationDetails*>();
             return frame != nullptr && frame->GetView()->IsEditing() &&
                    frame->GetView()->findChild<QLineEdit*>(QStringLiteral("1001"))->text() ==
                        QLatin1String(kTypedName) &&
                    frame->GetView()->GetCommentBox()->toPlainText().endsWith(QLatin1String(kTypedComment));
         },
         [](ProjectClosingTest& test) {
             const std::string file = test.FileNow();
             return file.find(kTypedName) != std::string::npos && file.find(kTypedComment) != std::string::npos;
         }},
        {"annual maxima page in edit mode",
         [](ProjectClosingTest& test) {
             CFrmStationDetails* frame = test.Details();
             ASSERT_NE(frame, nullptr);
             CDlgAMStationRecords& page = *frame->GetTabView()->GetAmPage();
             page.GetEditModePanel()->OnEdit();
             ASSERT_TRUE(page.IsEditing());
             ASSERT_TRUE(page.GetValuesGrid().CommitUserText(3, 1, "1234.5"));
         },
         [](ProjectClosingTest& test) {
             auto* frame = test.Frame().GetMdiArea()->findChild<CFrmStationDetails*>();
             CStationValue value;
             return frame != nullptr && frame->GetTabView()->GetAmPage()->IsEditing() &&
                    test.Site()->GetAnnualMaxima()->GetValue(0, value) && value.GetValue() == 1234.5f;
         },
         [](ProjectClosingTest& test) { return test.FileNow().find("1234.5") != std::string::npos; }},
        {"historical data with a threshold typed",
         [](ProjectClosingTest& test) {
             CViewStationHistoricData* view = test.Historic();
             ASSERT_NE(view, nullptr);
             ProjectClosingTest::Type(view->GetThresholdEdit(), "875");
             ASSERT_TRUE(view->GetApplyButton().isEnabled());
         },
         [](ProjectClosingTest& test) {
             auto* view = test.Frame().GetMdiArea()->findChild<CViewStationHistoricData*>();
             return view != nullptr && view->GetThresholdEdit().text() == QStringLiteral("875") &&
                    view->GetApplyButton().isEnabled();
         },
         [](ProjectClosingTest& test) {
             return test.FileNow().find("<PerceptionThreshold>875.000000</PerceptionThreshold>") != std::string::npos;
         }},
        {"new-site form with a site typed",
         [](ProjectClosingTest& test) {
             CViewNewStation* view = test.NewSite();
             ASSERT_NE(view, nullptr);
             const std::pair<int, const char*> typed[] = {
                 {1592, kTypedName}, {1649, "12345"},  {1650, "Weir"},   {1648, "312345"}, {1516, "454321"},
                 {1629, "63.39"},    {1665, "0.45"},   {1670, "0.45"},   {1667, "1000"},   {1671, "950"},
                 {1668, "0.95"}};
             for (const auto& [id, text] : typed)
             {
                 auto* box = qobject_cast<QLineEdit*>(view->GetControl(id));
                 ASSERT_NE(box, nullptr) << id;
                 ProjectClosingTest::Type(*box, text);
             }
         },
         [](ProjectClosingTest& test) {
             auto* view = test.Frame().GetMdiArea()->findChild<CViewNewStation*>();
             return view != nullptr && view->isVisible() &&
                    qobject_cast<QLineEdit*>(view->GetControl(1592))->text() == QLatin1String(kTypedName);
         },
         [](ProjectClosingTest& test) {
             CStation read;
             return read.LoadFile(test.m_newSite.string(), "") && read.GetName() == kTypedName;
         },
         false},
    };
}

// --- The roads that close the project's windows

struct CRoad
{
    const char* name;
    // Runs the command; afterwards, true when it went on.
    std::function<void(ProjectClosingTest&)> run;
    std::function<bool(ProjectClosingTest&)> wentOn;
};

bool ProjectTitled(ProjectClosingTest& test, const char* title)
{
    return test.Frame().isVisible() && test.Project() != nullptr && test.Project()->GetTitle() == title;
}

std::vector<CRoad> Roads()
{
    return {
        {"File > Exit", [](ProjectClosingTest& test) { test.Frame().ExecuteCommand(TC::kExit); },
         [](ProjectClosingTest& test) { return !test.Frame().isVisible() && test.Project() == nullptr; }},
        {"File > New", [](ProjectClosingTest& test) { test.Frame().ExecuteCommand(TC::kNewProject); },
         [](ProjectClosingTest& test) { return ProjectTitled(test, "Untitled"); }},
        {"File > Open",
         [](ProjectClosingTest& test) {
             test.m_boxes.openPath = QString::fromStdString(test.m_other.string());
             test.Frame().ExecuteCommand(TC::kOpen);
         },
         [](ProjectClosingTest& test) {
             return test.Frame().isVisible() && test.Project() != nullptr &&
                    fs::path(std::string(test.Project()->GetProjectPath())).filename() == "other.txml";
         }},
        {"a recent file",
         [](ProjectClosingTest& test) {
             test.App().AddRecentFile(test.m_other.string());
             test.App().OnOpenRecentFile(0);
         },
         [](ProjectClosingTest& test) {
             return test.Frame().isVisible() && test.Project() != nullptr &&
                    fs::path(std::string(test.Project()->GetProjectPath())).filename() == "other.txml";
         }},
        {"the site's removal",
         [](ProjectClosingTest& test) {
             CWorkgroupDlgBar& bar = *test.Frame().GetWorkgroupBar();
             bar.GetTreeCtrl()->setCurrentItem(bar.GetSiteHeader()->child(0));
             test.Frame().ExecuteCommand(TC::kRemoveSiteOfInterest);
         },
         [](ProjectClosingTest& test) { return ProjectTitled(test, "Untitled"); }},
        {"the session's end",
         [](ProjectClosingTest& test) { test.m_sessionEndAllowed = test.Frame().OnQueryEndSession(); },
         [](ProjectClosingTest& test) { return test.m_sessionEndAllowed; }},
    };
}

}  // namespace

TEST_F(ProjectClosingTest, EveryRoadThatClosesTheProjectAsksEachWindowHoldingWorkFirst)
{
    for (const CHolder& holder : Holders())
    {
        for (const CRoad& road : Roads())
        {
            for (const QMessageBox::StandardButton answer : {QMessageBox::Cancel, QMessageBox::No, QMessageBox::Yes})
            {
                SCOPED_TRACE(std::string(holder.name) + ", " + road.name + ", " +
                             (answer == QMessageBox::Cancel ? "Cancel" : answer == QMessageBox::No ? "No" : "Yes"));
                Reopen();
                holder.hold(*this);
                ASSERT_TRUE(holder.held(*this));
                const CDocTarnelQOV* before = Project();
                m_boxes.Clear();
                m_boxes.windowAnswer = answer;
                m_boxes.saveAnswer = QMessageBox::Yes;
                m_boxes.savePath = QString::fromStdString(m_newSite.string());
                road.run(*this);
                QCoreApplication::processEvents();
                const QStringList asked = m_boxes.WindowQuestions();
                EXPECT_EQ(asked.size(), 1) << m_boxes.messages.join("\n").toStdString();
                if (answer == QMessageBox::Cancel)
                {
                    EXPECT_FALSE(road.wentOn(*this));
                    EXPECT_EQ(Project(), before);
                    EXPECT_TRUE(holder.held(*this)) << "the work is gone after Cancel";
                    EXPECT_TRUE(m_boxes.SaveQuestions().isEmpty()) << m_boxes.messages.join("\n").toStdString();
                    EXPECT_TRUE(FileNow() == Masked(m_saved)) << "the project file changed";
                    continue;
                }
                EXPECT_TRUE(road.wentOn(*this)) << m_boxes.messages.join("\n").toStdString();
                if (answer == QMessageBox::No)
                {
                    EXPECT_TRUE(m_boxes.SaveQuestions().isEmpty()) << m_boxes.messages.join("\n").toStdString();
                    EXPECT_TRUE(FileNow() == Masked(m_saved)) << "the project file changed";
                    EXPECT_FALSE(fs::exists(m_newSite));
                }
                else
                {
                    EXPECT_EQ(m_boxes.SaveQuestions().size(), holder.inProject ? 1 : 0)
                        << m_boxes.messages.join("\n").toStdString();
                    EXPECT_TRUE(holder.kept(*this)) << "the work kept is not in the file";
                    if (!holder.inProject)
                    {
                        EXPECT_TRUE(FileNow() == Masked(m_saved)) << "the project file changed";
                    }
                }
            }
        }
    }
}

// The question names the station without the caption's mark of unsaved
// changes, and the windows without unconfirmed work are not asked.
TEST_F(ProjectClosingTest, TheQuestionNamesTheStationWithoutItsMarkAndWindowsWithoutWorkAreNotAsked)
{
    Reopen();
    ASSERT_NE(Historic(), nullptr);  // no threshold typed
    ASSERT_NE(NewSite(), nullptr);   // nothing typed
    // A station edited in the project and not yet saved carries the mark at
    // the end of its window's caption.
    CFrmStationDetails* frame = Details();
    ASSERT_NE(frame, nullptr);
    EditDetails(*frame);
    frame->GetView()->GetEditModePanel()->OnEdit();  // saved within the project
    ASSERT_TRUE(Site()->IsEditedInProject());
    const std::string label = std::to_string(Site()->GetNumber());
    EXPECT_TRUE(frame->windowTitle().endsWith(QLatin1Char('*'))) << frame->windowTitle().toStdString();
    EditDetails(*frame);
    m_boxes.Clear();
    m_boxes.windowAnswer = QMessageBox::Cancel;
    Frame().ExecuteCommand(TC::kNewProject);
    const QStringList asked = m_boxes.WindowQuestions();
    ASSERT_EQ(asked.size(), 1) << m_boxes.messages.join("\n").toStdString();
    EXPECT_TRUE(asked[0].startsWith(QString::fromStdString("The edits to " + label + " (" + Site()->GetName() + " @ ")))
        << asked[0].toStdString();
    EXPECT_FALSE(asked[0].contains(QStringLiteral("*")));
    EXPECT_EQ(Frame().GetMdiArea()->subWindowList().size(), 3);
}

// The two edit panels the dialog table of the project's editors did not
// reach. The station details' "Save within project" after a change marks
// the project and changes the save; its Cancel, Escape and the window's
// close box (No to its question) leave it unmarked and the save byte-equal.
// The new-site form edits no project: its Save writes the station file and
// leaves the project as it was; Cancel, Escape and the close box (No) write
// nothing.
TEST_F(ProjectClosingTest, TheDetailsEditAndTheNewSiteFormKeepOnlyWhatTheirConfirmingButtonKeeps)
{
    enum class Leave
    {
        Confirm,
        Cancel,
        Escape,
        CloseBox,
    };
    for (const Leave leave : {Leave::Confirm, Leave::Cancel, Leave::Escape, Leave::CloseBox})
    {
        SCOPED_TRACE(static_cast<int>(leave));
        {
            SCOPED_TRACE("station details");
            Reopen();
            const std::string before = SavedNow();
            CFrmStationDetails* frame = Details();
            ASSERT_NE(frame, nullptr);
            QPointer<CFrmStationDetails> alive(frame);
            EditDetails(*frame);
            CDlgEditModeControl& panel = *frame->GetView()->GetEditModePanel();
            m_boxes.windowAnswer = QMessageBox::No;
            switch (leave)
            {
            case Leave::Confirm:
                QTest::mouseClick(panel.findChild<QPushButton*>(QStringLiteral("buttonEdit")), Qt::LeftButton);
                break;
            case Leave::Cancel:
                QTest::mouseClick(panel.findChild<QPushButton*>(QStringLiteral("buttonCancelEdit")), Qt::LeftButton);
                break;
            case Leave::Escape:
                QTest::keyClick(frame->GetView()->GetCommentBox(), Qt::Key_Escape);
                break;
            case Leave::CloseBox:
                frame->close();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                EXPECT_TRUE(alive.isNull());
                EXPECT_EQ(m_boxes.WindowQuestions().size(), 1);
                break;
            }
            QCoreApplication::processEvents();
            const bool confirmed = leave == Leave::Confirm;
            EXPECT_EQ(Project()->IsModifiedDeep(), confirmed);
            const std::string after = SavedNow();
            if (confirmed)
            {
                EXPECT_TRUE(after != before) << "the save is the same";
                EXPECT_NE(after.find(kTypedName), std::string::npos);
            }
            else
            {
                EXPECT_TRUE(after == before) << "the save differs";
            }
        }
        {
            SCOPED_TRACE("new-site form");
            Reopen();
            const std::string before = SavedNow();
            Holders()[3].hold(*this);
            auto* view = Frame().GetMdiArea()->findChild<CViewNewStation*>();
            ASSERT_NE(view, nullptr);
            QPointer<QMdiSubWindow> frame(view->GetParentFrame());
            m_boxes.savePath = QString::fromStdString(m_newSite.string());
            m_boxes.windowAnswer = QMessageBox::No;
            switch (leave)
            {
            case Leave::Confirm:
                QTest::mouseClick(qobject_cast<QPushButton*>(view->GetControl(1)), Qt::LeftButton);
                break;
            case Leave::Cancel:
                QTest::mouseClick(qobject_cast<QPushButton*>(view->GetControl(2)), Qt::LeftButton);
                break;
            case Leave::Escape:
                QTest::keyClick(view->GetControl(1668), Qt::Key_Escape);
                break;
            case Leave::CloseBox:
                frame->close();
                break;
            }
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_EQ(m_boxes.WindowQuestions().size(), leave == Leave::CloseBox ? 1 : 0)
                << m_boxes.messages.join("\n").toStdString();
            EXPECT_EQ(fs::exists(m_newSite), leave == Leave::Confirm);
            EXPECT_EQ(frame.isNull(), leave != Leave::Escape);
            EXPECT_FALSE(Project()->IsModifiedDeep());
            EXPECT_TRUE(SavedNow() == before) << "the save differs";
        }
    }
}

// Two windows hold work at once: the most recently active is asked first.
// Its Cancel stops the road before the other is asked; No to both lets the
// road go on after both were asked, in that order.
TEST_F(ProjectClosingTest, TwoWindowsHoldingWorkAreAskedMostRecentlyActiveFirst)
{
    const std::pair<std::size_t, std::size_t> pairs[] = {{0, 2}, {2, 0}, {1, 3}, {3, 2}, {2, 3}};
    const std::vector<CHolder> holders = Holders();
    for (const auto& [active, other] : pairs)
    {
        for (const QMessageBox::StandardButton answer : {QMessageBox::Cancel, QMessageBox::No})
        {
            SCOPED_TRACE(std::string(holders[active].name) + " active over " + holders[other].name + ", " +
                         (answer == QMessageBox::Cancel ? "Cancel" : "No"));
            Reopen();
            // The window to be asked first is opened first, then activated
            // again after the other.
            holders[active].hold(*this);
            holders[other].hold(*this);
            QMdiSubWindow* window = HolderWindow(*this, active);
            ASSERT_NE(window, nullptr);
            Frame().GetMdiArea()->setActiveSubWindow(window);
            QCoreApplication::processEvents();
            ASSERT_TRUE(holders[active].held(*this));
            ASSERT_TRUE(holders[other].held(*this));
            m_boxes.Clear();
            m_boxes.windowAnswer = answer;
            Frame().ExecuteCommand(TC::kNewProject);
            QCoreApplication::processEvents();
            const QStringList asked = m_boxes.WindowQuestions();
            ASSERT_EQ(asked.size(), answer == QMessageBox::Cancel ? 1 : 2) << m_boxes.messages.join("\n").toStdString();
            EXPECT_TRUE(asked[0].startsWith(QLatin1String(kHolderQuestions[active]))) << asked[0].toStdString();
            if (answer == QMessageBox::Cancel)
            {
                EXPECT_TRUE(holders[active].held(*this));
                EXPECT_TRUE(holders[other].held(*this));
                EXPECT_FALSE(ProjectTitled(*this, "Untitled"));
            }
            else
            {
                EXPECT_TRUE(asked[1].startsWith(QLatin1String(kHolderQuestions[other]))) << asked[1].toStdString();
                EXPECT_TRUE(ProjectTitled(*this, "Untitled"));
                EXPECT_TRUE(FileNow() == Masked(m_saved)) << "the project file changed";
            }
        }
    }
}

// Yes on the new-site form whose save fails (no site number, or the file
// dialog cancelled): the save has said why or was given up by the user, so
// the window and the typed text stay and every road stops, the project
// file and the station file untouched.
TEST_F(ProjectClosingTest, YesOnANewSiteWhoseSaveFailsKeepsTheFormAndStopsTheRoad)
{
    struct CFailure
    {
        const char* name;
        bool clearNumber;
        bool cancelFileDialog;
    };
    const CFailure failures[] = {{"no site number", true, false}, {"the file dialog cancelled", false, true}};
    for (const CFailure& failure : failures)
    {
        for (const CRoad& road : Roads())
        {
            SCOPED_TRACE(std::string(failure.name) + ", " + road.name);
            Reopen();
            Holders()[3].hold(*this);
            CViewNewStation* view = Frame().GetMdiArea()->findChild<CViewNewStation*>();
            ASSERT_NE(view, nullptr);
            auto* number = qobject_cast<QLineEdit*>(view->GetControl(1649));
            if (failure.clearNumber)
            {
                number->setFocus();
                number->selectAll();
                QTest::keyClick(number, Qt::Key_Delete);
                ASSERT_TRUE(number->text().isEmpty());
            }
            const QString numberTyped = number->text();
            const CDocTarnelQOV* before = Project();
            m_boxes.Clear();
            m_boxes.windowAnswer = QMessageBox::Yes;
            m_boxes.savePath = failure.cancelFileDialog ? QString() : QString::fromStdString(m_newSite.string());
            road.run(*this);
            QCoreApplication::processEvents();
            EXPECT_EQ(m_boxes.WindowQuestions().size(), 1) << m_boxes.messages.join("\n").toStdString();
            EXPECT_FALSE(road.wentOn(*this));
            EXPECT_EQ(Project(), before);
            EXPECT_TRUE(Holders()[3].held(*this)) << "the form or its text is gone";
            view = Frame().GetMdiArea()->findChild<CViewNewStation*>();
            ASSERT_NE(view, nullptr);
            EXPECT_EQ(qobject_cast<QLineEdit*>(view->GetControl(1649))->text(), numberTyped);
            EXPECT_TRUE(view->HoldsUnconfirmedWork());
            EXPECT_TRUE(m_boxes.SaveQuestions().isEmpty()) << m_boxes.messages.join("\n").toStdString();
            EXPECT_FALSE(fs::exists(m_newSite));
            EXPECT_TRUE(FileNow() == Masked(m_saved)) << "the project file changed";
        }
    }
}

// A comment typed alone in the new-site form is work: Exit asks, its
// Cancel keeps the form and the comment; No lets the program close.
TEST_F(ProjectClosingTest, ACommentTypedAloneInTheNewSiteFormIsAskedAboutAtExit)
{
    for (const QMessageBox::StandardButton answer : {QMessageBox::Cancel, QMessageBox::No})
    {
        SCOPED_TRACE(answer == QMessageBox::Cancel ? "Cancel" : "No");
        Reopen();
        CViewNewStation* view = NewSite();
        ASSERT_NE(view, nullptr);
        ASSERT_FALSE(view->HoldsUnconfirmedWork());
        auto* comment = qobject_cast<QPlainTextEdit*>(view->GetControl(1654));
        ASSERT_NE(comment, nullptr);
        comment->setFocus();
        QTest::keyClicks(comment, QString::fromLatin1(kTypedComment));
        QPointer<CViewNewStation> alive(view);
        m_boxes.Clear();
        m_boxes.windowAnswer = answer;
        Frame().ExecuteCommand(TC::kExit);
        QCoreApplication::processEvents();
        const QStringList asked = m_boxes.WindowQuestions();
        ASSERT_EQ(asked.size(), 1) << m_boxes.messages.join("\n").toStdString();
        EXPECT_TRUE(asked[0].startsWith(QLatin1String(kHolderQuestions[3]))) << asked[0].toStdString();
        if (answer == QMessageBox::Cancel)
        {
            EXPECT_TRUE(Frame().isVisible());
            ASSERT_FALSE(alive.isNull());
            EXPECT_EQ(comment->toPlainText(), QLatin1String(kTypedComment));
        }
        else
        {
            EXPECT_FALSE(Frame().isVisible());
            EXPECT_FALSE(fs::exists(m_newSite));
        }
    }
}
