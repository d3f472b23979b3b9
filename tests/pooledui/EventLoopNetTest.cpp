// The net below the event handlers, through the real main window, tree and
// dashboard: a failure thrown where no command's own catch reaches (the
// dashboard opened from the tree, the dashboard's buttons and option boxes,
// the tree's Delete key, the periodic refresh of the command states, a
// modal dialog's slot) is told in one box once control is back in the event
// loop, the views are refreshed, the program goes on and the next command
// works. And painting never waits for a thread that cannot be created.

#include "ProgramWindowsScope.h"
#include "shell/ProjectWindowTestSupport.h"

#include "controls/CommandGuard.h"
#include "controls/SpreadGrid.h"
#include "controls/FrmTarnelBase.h"
#include "controls/TarnelApplication.h"
#include "controls/TarnelView.h"
#include "charts/ChartImageTasks.h"
#include "pooledui/SitePickerRunner.h"
#include "pooledui/ViewGroupDashboard.h"
#include "qtsupport/ThreadStartFailure.h"
#include "qtsupport/UnwoundQtLeaksIgnored.h"
#include "shell/FrmTarnelQOV.h"
#include "project/ViewHints.h"
#include "siteui/DlgEditEntry.h"
#include "stations/DataValueBase.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <new>
#include <stdexcept>
#include <thread>

namespace
{

using window_test::CScopedTemplates;
using window_test::ProjectWindowTest;

constexpr unsigned kStationBits = ViewHint::kStationBits;
constexpr unsigned kGroupBits = ViewHint::kGroupBits;

// A view of the document that, once armed, throws std::bad_alloc at the
// first update with a bit of the mask (as a view that cannot allocate what
// it shows), and records every update.
class CThrowingView : public CIDocView
{
public:
    explicit CThrowingView(CDocTarnelQOV& document) : m_document(&document) { document.AddView(this); }
    ~CThrowingView() override
    {
        if (GetProjectDocument() == m_document)
            m_document->RemoveView(this);
    }
    CThrowingView(const CThrowingView&) = delete;
    CThrowingView& operator=(const CThrowingView&) = delete;

    // object: the update's object that throws; null for any.
    void Arm(unsigned mask, CObject* object = nullptr)
    {
        m_mask = mask;
        m_object = object;
        updates.clear();
    }
    void OnUpdate(CIDocView*, unsigned hint, CObject* object) override
    {
        updates.push_back({hint, object});
        if ((hint & m_mask) != 0 && (m_object == nullptr || object == m_object))
        {
            m_mask = 0;
            throw std::bad_alloc();
        }
    }

    std::vector<window_test::CHint> updates;

private:
    CDocTarnelQOV* m_document;
    unsigned m_mask = 0;
    CObject* m_object = nullptr;
};

QPoint TextPoint(QTreeWidget& tree, QTreeWidgetItem* item)
{
    return tree.visualItemRect(item).topLeft() + QPoint(6, 4);
}

class EventLoopNetTest : public ProjectWindowTest
{
protected:
    void SetUp() override
    {
        ProjectWindowTest::SetUp();
        m_templates.Add<CFrmTarnelBase, CViewGroupDashboard>("CViewGroupDashboard", "CFrmTarnelBase");
        Frame().resize(1366, 768);
        Frame().show();
        QCoreApplication::processEvents();
        m_throwing = std::make_unique<CThrowingView>(*m_project);
    }
    void TearDown() override
    {
        m_throwing.reset();
        ProjectWindowTest::TearDown();
    }

    // Lets the event loop run the queued telling; the boxes shown so far.
    std::size_t Boxes()
    {
        QCoreApplication::processEvents();
        return m_ui.messageBoxes.size();
    }
    // Checks the one box of a failure that memory ended.
    void ExpectOutOfMemoryBox(std::size_t before)
    {
        ASSERT_EQ(Boxes(), before + 1);
        EXPECT_EQ(m_ui.messageBoxes.back().text, QString::fromUtf8(CCommandGuard::kOutOfMemoryMessage));
        EXPECT_EQ(m_ui.messageBoxes.back().icon, QMessageBox::Warning);
        auto* application = dynamic_cast<CTarnelApplication*>(QCoreApplication::instance());
        ASSERT_NE(application, nullptr);
        EXPECT_FALSE(application->IsFailurePending());
    }
    // Whether the views were told again, after the failure, of the active
    // group (the refresh).
    bool GroupRefreshed() const
    {
        for (const window_test::CHint& hint : m_throwing->updates)
            if (hint.hint == kGroupBits && hint.object == m_project->GetActivePoolingGroup())
                return true;
        return false;
    }

    QMdiSubWindow* OpenDashboard(QTreeWidgetItem* item)
    {
        Tree().setCurrentItem(item);
        QTest::mouseDClick(Tree().viewport(), Qt::LeftButton, {}, TextPoint(Tree(), item));
        QCoreApplication::processEvents();
        return Frame().GetMdiArea()->activeSubWindow();
    }

    CScopedTemplates m_templates;
    std::unique_ptr<CThrowingView> m_throwing;
};

TEST_F(EventLoopNetTest, TheDashboardOpenedFromTheTree)
{
    const tarnel_test::CUnwoundQtLeaksIgnored unwoundQt;
    // The dashboard's opening tells the views of the group; one of them runs
    // out of memory. Before, nothing caught it between the tree's
    // double-click and the event loop.
    // The tree lists the groups by name: Alpha, then Beta.
    m_throwing->Arm(kGroupBits, m_alpha);
    m_ui.ExpectMessageBox(QMessageBox::Ok);
    QMdiSubWindow* frame = OpenDashboard(GroupItem(0));
    ExpectOutOfMemoryBox(0);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->findChild<CViewGroupDashboard*>() != nullptr);
    EXPECT_TRUE(GroupRefreshed());
    // The tree kept its item.
    EXPECT_EQ(Tree().currentItem(), GroupItem(0));

    // The next command works: the dashboard shows the other group.
    QMdiSubWindow* second = OpenDashboard(GroupItem(1));
    EXPECT_EQ(Boxes(), 1u);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->findChild<CViewGroupDashboard*>() != nullptr);
    EXPECT_EQ(m_project->GetActivePoolingGroup(), m_beta);
}

TEST_F(EventLoopNetTest, TheDashboardsButtonsAndOptionBoxes)
{
    const tarnel_test::CUnwoundQtLeaksIgnored unwoundQt;
    enum class Seam
    {
        Picker,  // the site picker cannot be made
        Update,  // a view cannot show the change
    };
    struct Case
    {
        const char* name;
        int id;  // the button's or box's id on the dashboard
        Seam seam;
        bool asks;  // a notice comes first, answered OK
    };
    const Case cases[] = {
        {"Add Station", 1447, Seam::Picker, false},
        {"Reject Station", 1446, Seam::Update, true},
        {"De-urbanise group", 1636, Seam::Update, false},
        {"At-site QMED", 1576, Seam::Update, false},
    };
    QMdiSubWindow* frame = OpenDashboard(GroupItem(0));
    ASSERT_NE(frame, nullptr);
    QCoreApplication::processEvents();
    bool pickerThrows = false;
    const CSitePickerRunner previous = SetSitePickerRunner([&pickerThrows](CPoolingGroup&) {
        if (std::exchange(pickerThrows, false))
            throw std::bad_alloc();
        return CSitePickerResult{};
    });
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto* button = frame->findChild<QAbstractButton*>(QString::number(c.id));
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isEnabled());
        ASSERT_TRUE(button->isVisible());
        if (c.asks)
            m_ui.ExpectMessageBox(QMessageBox::Ok);
        const std::size_t before = Boxes() + (c.asks ? 1 : 0);
        switch (c.seam)
        {
        case Seam::Picker:
            pickerThrows = true;
            break;
        case Seam::Update:
            m_throwing->Arm(kGroupBits | kStationBits);
            break;
        }
        m_ui.ExpectMessageBox(QMessageBox::Ok);
        QTest::mouseClick(button, Qt::LeftButton);
        ExpectOutOfMemoryBox(before);
        EXPECT_FALSE(pickerThrows);
        // The program goes on: the dashboard is still there and the next
        // command opens the dashboard again without a word.
        ASSERT_TRUE(Frame().GetMdiArea()->subWindowList().contains(frame));
        m_throwing->Arm(0);
        Frame().ExecuteCommand(TarnelCommand::kPooledDashboard);
        EXPECT_EQ(Boxes(), before + 1);
    }
    SetSitePickerRunner(previous);
}

TEST_F(EventLoopNetTest, TheTreesDeleteKey)
{
    const tarnel_test::CUnwoundQtLeaksIgnored unwoundQt;
    // The group is removed, then a view cannot show the change: the tree
    // and the document agree all the same, and the next Delete works.
    Tree().setCurrentItem(GroupItem(0));
    // The removal tells the views of the group that becomes current.
    m_throwing->Arm(kGroupBits, m_beta);
    m_ui.ExpectMessageBox(QMessageBox::Yes);
    m_ui.ExpectMessageBox(QMessageBox::Ok);
    QTest::keyClick(&Tree(), Qt::Key_Delete);
    ASSERT_EQ(Boxes(), 2u);
    EXPECT_EQ(m_ui.messageBoxes.back().text, QString::fromUtf8(CCommandGuard::kOutOfMemoryMessage));
    EXPECT_EQ(m_project->GetPoolingGroupCount(), 1);
    ASSERT_EQ(Bar().GetPooledHeader()->childCount(), 1);
    EXPECT_EQ(Bar().GetPooledHeader()->child(0)->text(0), "Beta");
    EXPECT_TRUE(GroupRefreshed());

    Tree().setCurrentItem(GroupItem(0));
    m_ui.ExpectMessageBox(QMessageBox::Yes);
    QTest::keyClick(&Tree(), Qt::Key_Delete);
    EXPECT_EQ(Boxes(), 3u);
    EXPECT_EQ(m_project->GetPoolingGroupCount(), 0);
    EXPECT_EQ(Bar().GetPooledHeader()->childCount(), 0);
}

TEST_F(EventLoopNetTest, TheRecoveryShowsWhatAFailedHandlerChangedWithoutAHint)
{
    const tarnel_test::CUnwoundQtLeaksIgnored unwoundQt;
    // A handler changes the group and fails before it tells any view: the
    // recovery after the box brings the open dashboard up to date.
    QMdiSubWindow* frame = OpenDashboard(GroupItem(0));
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->windowTitle().contains(QStringLiteral("Alpha")));
    m_throwing->Arm(0);
    m_ui.ExpectMessageBox(QMessageBox::Ok);
    QMetaObject::invokeMethod(
        &Frame(),
        [this] {
            m_alpha->SetName("Gamma");
            throw std::bad_alloc();
        },
        Qt::QueuedConnection);
    QCoreApplication::processEvents();
    ExpectOutOfMemoryBox(0);
    EXPECT_TRUE(GroupRefreshed());
    EXPECT_TRUE(frame->windowTitle().contains(QStringLiteral("Gamma")));
}

// A view whose command map has a rule that throws while told to.
class CRuleView : public CTarnelView
{
public:
    explicit CRuleView(std::function<void(CCommandState&)> rule)
    {
        m_commands.Add(
            TarnelCommand::kPooledDashboard, [this] { ++ran; }, std::move(rule));
    }
    int ran = 0;
};

TEST_F(EventLoopNetTest, TheCommandStateRefresh)
{
    const tarnel_test::CUnwoundQtLeaksIgnored unwoundQt;
    // The command states are refreshed whenever the event loop is about to
    // wait, outside any event. A rule that throws is told once, however
    // often the refresh fails, and again only after a refresh succeeded.
    bool failing = true;
    int asked = 0;
    auto* frame = new CFrmTarnelBase;
    frame->Create({new CRuleView([&](CCommandState& state) {
        ++asked;
        if (failing)
            throw std::bad_alloc();
        state.enabled = true;
    })});
    Frame().GetMdiArea()->setActiveSubWindow(frame);
    m_ui.ExpectMessageBox(QMessageBox::Ok);
    QTest::qWait(50);
    QTest::qWait(50);
    EXPECT_GT(asked, 1);
    ASSERT_EQ(Boxes(), 1u);
    EXPECT_EQ(m_ui.messageBoxes.back().text, QString::fromUtf8(CCommandGuard::kOutOfMemoryMessage));

    // The rule works again: the state shows, the command runs.
    failing = false;
    Frame().RefreshCommands();
    auto* view = dynamic_cast<CRuleView*>(frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(Frame().ExecuteCommand(TarnelCommand::kPooledDashboard));
    EXPECT_EQ(view->ran, 1);
    EXPECT_EQ(Boxes(), 1u);

    // A new failure after a success is told again.
    failing = true;
    m_ui.ExpectMessageBox(QMessageBox::Ok);
    Frame().RefreshCommands();
    Frame().RefreshCommands();
    EXPECT_EQ(Boxes(), 2u);
    failing = false;
    frame->close();
    QCoreApplication::processEvents();
}

// A descriptor whose text cannot be stored for want of memory the first
// time.
class CThrowingValue : public CDataValueBase
{
public:
    CThrowingValue() : CDataValueBase(kKindDouble, 1, "TEST", 0, true) {}
    CExtString GetText() const override { return CExtString(m_text); }
    bool ParseText(std::string_view text, bool) override
    {
        if (std::exchange(m_throws, false))
            throw std::bad_alloc();
        m_text = std::string(text);
        return true;
    }

private:
    bool m_throws = true;
    std::string m_text = "1.5";
};

TEST_F(EventLoopNetTest, AModalDialogsSlot)
{
    const tarnel_test::CUnwoundQtLeaksIgnored unwoundQt;
    // The dialog runs its own event loop; its Save fails. Before, the
    // exception passed through the dialog's event loop ("Qt has caught an
    // exception thrown from an event handler") and the dialog's destruction
    // crashed. Now the box is shown over the dialog, which stays open, and
    // the next Save works. The dialog is run outside any handler: the
    // refresh after the box waits for it to close all the same.
    auto* application = dynamic_cast<CTarnelApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    bool waitedWhileOpen = false;
    CThrowingValue value;
    CDlgEditEntry dialog(&Frame(), &value);
    int result = -1;
    std::size_t boxesWhileOpen = 0;
    m_ui.ExpectMessageBox(QMessageBox::Ok);
    m_ui.ExpectDialog([&](QDialog& shown) {
        QTimer::singleShot(0, &shown, [&] {
            auto* edit = shown.findChild<QLineEdit*>(QStringLiteral("1403"));
            auto* save = shown.findChild<QPushButton*>(QStringLiteral("1404"));
            edit->setText(QStringLiteral("2.5"));
            QTest::mouseClick(save, Qt::LeftButton);
            QTimer::singleShot(0, &shown, [&, save] {
                boxesWhileOpen = m_ui.messageBoxes.size();
                waitedWhileOpen = application->IsRecoveryWaiting();
                EXPECT_TRUE(shown.isVisible());
                QTest::mouseClick(save, Qt::LeftButton);
            });
        });
        // Shown again by exec, as a modal window (the test's hook showed it
        // as any window).
        shown.hide();
        result = shown.exec();
        return result;
    });
    EXPECT_EQ(dialog.Run(), QDialog::Accepted);
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(boxesWhileOpen, 1u);
    ASSERT_EQ(m_ui.messageBoxes.size(), 1u);
    EXPECT_EQ(m_ui.messageBoxes.back().text, QString::fromUtf8(CCommandGuard::kOutOfMemoryMessage));
    EXPECT_TRUE(dialog.IsSaved());
    EXPECT_EQ(static_cast<const std::string&>(value.GetText()), "2.5");
    EXPECT_TRUE(waitedWhileOpen);
    QCoreApplication::processEvents();
    EXPECT_FALSE(application->IsRecoveryWaiting());
}

// A field whose handler of F2 fails, as any handler the net catches.
class CFailingKeyEdit : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_F2)
            throw std::runtime_error("The list could not be sorted.");
        QLineEdit::keyPressEvent(event);
    }
};

QAbstractButton* OkButton(QDialog& dialog)
{
    for (QDialogButtonBox* box : dialog.findChildren<QDialogButtonBox*>())
        if (QAbstractButton* button = box->button(QDialogButtonBox::Ok))
            return button;
    return dialog.findChild<QPushButton*>(QStringLiteral("1"));
}

TEST_F(EventLoopNetTest, AFailureToldUnderADashboardDialogWaitsForTheDialogsEnd)
{
    const tarnel_test::CUnwoundQtLeaksIgnored unwoundQt;
    // A key's handler fails inside the dashboard's dialog; the box is told
    // inside the dialog's own event loop, and the dialog's OK then works.
    // The refresh of the views after the box waits until the dialog and the
    // command that opened it have ended. Before, it ran under the dialog:
    // for Add Station it replaced the member page's group sheet whose
    // AddSite waited for the picker, and the OK read that sheet freed (a
    // crash).
    const pooled_test::CProgramWindowsScope programWindows;
    QMdiSubWindow* frame = OpenDashboard(GroupItem(0));
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(m_project->GetActivePoolingGroup(), m_alpha);
    auto* application = dynamic_cast<CTarnelApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    struct Case
    {
        const char* name;
        int button;                          // the dashboard's button that opens the dialog
        std::function<void(QDialog&)> edit;  // the user's choice before OK
    };
    const Case cases[] = {
        {"Add Station", 1447,
         [](QDialog& dialog) {
             auto* grid = dialog.findChild<CSpreadGrid*>(QStringLiteral("1442"));
             ASSERT_NE(grid, nullptr);
             // The first row is the site of interest; the second is
             // another station.
             emit grid->Click(2, 2);
         }},
        {"Edit QMED Method", 1489, {}},
        {"Edit Urban Parameters", 1488, {}},
        {"Select Distributions", 1589, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const int members = m_alpha->GetStationCount();
        const std::size_t before = Boxes();
        bool refreshedUnder = true;
        std::size_t boxesUnder = 0;
        int result = -1;
        m_ui.ExpectDialog([&](QDialog& shown) {
            auto* field = new CFailingKeyEdit(&shown);
            field->show();
            QTimer::singleShot(0, &shown, [&, field] {
                m_throwing->updates.clear();
                QTest::keyClick(field, Qt::Key_F2);
                // After the box, which the event loop tells first.
                QTimer::singleShot(0, &shown, [&] {
                    boxesUnder = m_ui.messageBoxes.size();
                    refreshedUnder = GroupRefreshed();
                    EXPECT_TRUE(application->IsRecoveryWaiting());
                    if (c.edit)
                        c.edit(shown);
                    QAbstractButton* ok = OkButton(shown);
                    ASSERT_NE(ok, nullptr);
                    ok->click();
                    if (shown.isVisible())
                        shown.reject();
                });
            });
            result = shown.exec();
            return result;
        });
        m_ui.ExpectMessageBox(QMessageBox::Ok);
        auto* button = frame->findChild<QAbstractButton*>(QString::number(c.button));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(result, QDialog::Accepted);
        EXPECT_EQ(boxesUnder, before + 1);
        EXPECT_FALSE(refreshedUnder);
        ASSERT_EQ(Boxes(), before + 1);
        EXPECT_EQ(m_ui.messageBoxes.back().text, QStringLiteral("The list could not be sorted."));
        // The refresh ran once the command had ended.
        EXPECT_TRUE(GroupRefreshed());
        EXPECT_FALSE(application->IsRecoveryWaiting());
        if (c.button == 1447)
        {
            EXPECT_EQ(m_alpha->GetStationCount(), members + 1);
        }
        ASSERT_TRUE(Frame().GetMdiArea()->subWindowList().contains(frame));
    }

    // The project saves with the added station.
    const std::filesystem::path saved = m_home.Path() / "after-failure.txml";
    CUiFileDialogResult chosen;
    chosen.accepted = true;
    chosen.files = QStringList{QString::fromStdString(saved.string())};
    m_ui.ExpectFileDialog(chosen);
    EXPECT_TRUE(Frame().ExecuteCommand(TarnelCommand::kSave));
    EXPECT_TRUE(std::filesystem::exists(saved));
    EXPECT_FALSE(m_project->IsModifiedDeep());
}

// Fails the test program if the work does not end within the time: a
// freeze cannot be interrupted from inside.
class CFreezeWatch
{
public:
    explicit CFreezeWatch(const char* what)
        : m_thread([this, what] {
              std::unique_lock<std::mutex> lock(m_mutex);
              if (!m_done.wait_for(lock, std::chrono::seconds(60), [this] { return m_finished; }))
              {
                  std::fprintf(stderr, "Frozen: %s\n", what);
                  std::_Exit(3);
              }
          })
    {
    }
    ~CFreezeWatch()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_all();
        m_thread.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    std::thread m_thread;
};

TEST_F(EventLoopNetTest, NothingWaitsForAThreadThatCannotStart)
{
    // Qt's raster painting splits large fills over the global thread pool
    // and waits for the parts; the chart image tasks run on that pool too.
    // With thread creation refused, a part handed to a thread that cannot
    // be created would be lost and the wait would never end.
    struct Case
    {
        const char* name;
        std::function<void()> work;
    };
    const Case cases[] = {
        {"the progress bar's repaints during a command",
         [this] {
             Frame().StartProgress(400);
             for (int step = 0; step < 400; ++step)
             {
                 Frame().StepProgress();
                 if (QWidget* bar = Frame().statusBar()->findChild<QWidget*>(QStringLiteral("progressBar")))
                     bar->repaint();
             }
             Frame().repaint();
             Frame().EndProgress();
         }},
        {"the chart image tasks",
         [] {
             std::atomic<int> done{0};
             CChartImageTasks tasks(4);
             for (int i = 0; i < 16; ++i)
                 tasks.Start([&done](CChartImageScratch&) { ++done; });
             tasks.Wait();
             EXPECT_EQ(done.load(), 16);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CFreezeWatch watch(c.name);
        tarnel_test::CThreadStartFailureScope refused;
        c.work();
    }
}

}  // namespace
