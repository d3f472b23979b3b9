#include "controls/CommandGuard.h"
#include "controls/TarnelApplication.h"
#include "controls/UiHooks.h"
#include "qtsupport/UiHooksTestScope.h"
#include "qtsupport/UnwoundQtLeaksIgnored.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QBasicTimer>
#include <QCloseEvent>
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPushButton>
#include <QRegion>
#include <QTest>
#include <QTimer>
#include <QTimerEvent>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace
{

// A window whose paint throws while told to, with its text or, counting,
// with the number of its failed paints in it.
class CFailingPaintWindow : public QWidget
{
public:
    bool fails = true;
    std::string text = "The chart could not be drawn.";
    bool counts = false;
    // The paints that did not fail, and those of them over the whole window.
    int paints = 0;
    int wholePaints = 0;
    int failures = 0;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (fails)
        {
            ++failures;
            throw std::runtime_error(counts ? "Row " + std::to_string(failures) + " of 1.5 km could not be drawn."
                                            : text);
        }
        ++paints;
        if (QRegion(rect()).subtracted(event->region()).isEmpty())
            ++wholePaints;
    }
};

// A window whose close handler throws while told to.
class CFailingCloseWindow : public QWidget
{
public:
    bool fails = true;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        if (fails)
            throw std::bad_alloc();
        event->accept();
    }
};

class TarnelApplicationTest : public ::testing::Test
{
protected:
    // The quiet moment after a burst, short for the tests.
    static constexpr std::chrono::milliseconds kQuiet{200};
    static void WaitPastQuiet() { QTest::qWait(static_cast<int>(kQuiet.count()) + 100); }

    void SetUp() override
    {
        m_previousQuiet = Application().SetBurstQuietTime(kQuiet);
        m_previousRecovery = CTarnelApplication::SetRecovery([this] { ++m_recoveries; });
        m_save.setText(QStringLiteral("Save"));
        QObject::connect(&m_save, &QPushButton::clicked, [this] { ++m_saves; });
        m_save.show();
    }
    void TearDown() override
    {
        CTarnelApplication::SetRecovery(std::move(m_previousRecovery));
        Application().SetBurstQuietTime(m_previousQuiet);
    }

    // Lets the event loop run the queued calls and then the telling they
    // queue; the boxes shown so far.
    std::size_t Boxes()
    {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        return m_ui.messageBoxes.size();
    }
    static CTarnelApplication& Application()
    {
        return *dynamic_cast<CTarnelApplication*>(QCoreApplication::instance());
    }
    // The program is not locked in boxes: the next command runs, with no
    // box.
    void ExpectSaveReachable()
    {
        const std::size_t before = Boxes();
        const int saves = m_saves;
        QTest::mouseClick(&m_save, Qt::LeftButton);
        EXPECT_EQ(m_saves, saves + 1);
        EXPECT_EQ(Boxes(), before);
    }

    tarnel_test::CUiHooksTestScope m_ui;
    std::chrono::milliseconds m_previousQuiet{};
    CTarnelApplication::Recovery m_previousRecovery;
    int m_recoveries = 0;
    QPushButton m_save;
    int m_saves = 0;
};

TEST_F(TarnelApplicationTest, APaintThatFailsInABurstIsToldOnceAndPaintsAtItsNextChange)
{
    const tarnel_test::CUnwoundQtLeaksIgnored unwoundQt;
    // A paint failing at each change: one box, not one after each OK. Before,
    // the widget was then switched off for good and never painted again,
    // blank over its area while its data went on changing.
    CFailingPaintWindow window;
    window.resize(300, 200);
    m_ui.ExpectMessageBox(QMessageBox::Ok);
    window.show();
    for (int i = 0; i < 20; ++i)
    {
        window.update();
        QCoreApplication::processEvents();
    }
    ASSERT_EQ(Boxes(), 1u);
    EXPECT_EQ(m_ui.messageBoxes.front().text, QStringLiteral("The chart could not be drawn."));
    EXPECT_EQ(m_recoveries, 1);
    EXPECT_FALSE(Application().IsFailurePending());
    ExpectSaveReachable();

    // Its next change paints it, whole though the change is a small part
    // (a cell edited): nothing is left blank from the failed paints.
    // The whole window is asked for from inside the part's paint, so that
    // it comes a few turns of the event loop later.
    const auto paintPending = [] {
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents();
    };
    window.fails = false;
    window.update(QRect(5, 5, 20, 10));
    paintPending();
    EXPECT_GE(window.paints, 2);
    EXPECT_EQ(window.wholePaints, 1);
    EXPECT_EQ(Boxes(), 1u);

    // Painted whole, it is out of its burst: a part's paint stays a part.
    window.update(QRect(5, 5, 20, 10));
    paintPending();
    EXPECT_EQ(window.wholePaints, 1);
}

TEST_F(TarnelApplicationTest, APaintThatFailsAgainAfterPaintingWellIsToldAgain)
{
    const tarnel_test::CUnwoundQtLeaksIgnored unwoundQt;
    // Memory runs short, the paint fails; it paints well for a while; memory
    // runs short again. Before, the second failure stopped the widget's
    // painting without a word.
    CFailingPaintWindow window;
    window.resize(300, 200);
    for (int round = 1; round <= 3; ++round)
    {
        SCOPED_TRACE(round);
        window.fails = true;
        m_ui.ExpectMessageBox(QMessageBox::Ok);
        if (round == 1)
            window.show();
        for (int i = 0; i < 3; ++i)
        {
            window.update();
            QCoreApplication::processEvents();
        }
        ASSERT_EQ(Boxes(), static_cast<std::size_t>(round));
        EXPECT_EQ(m_ui.messageBoxes.back().text, QStringLiteral("The chart could not be drawn."));

        window.fails = false;
        const int paints = window.paints;
        window.update();
        QCoreApplication::processEvents();
        EXPECT_GT(window.paints, paints);
        // Past the burst's quiet moment.
        WaitPastQuiet();
    }
    EXPECT_EQ(Boxes(), 3u);
}

// An object whose own timer (a QBasicTimer, as Qt's widgets keep theirs)
// fails while told to.
class CFailingTimerObject : public QObject
{
public:
    bool fails = true;
    int runs = 0;
    QBasicTimer timer;

protected:
    void timerEvent(QTimerEvent* event) override
    {
        if (event->timerId() != timer.timerId())
            return QObject::timerEvent(event);
        ++runs;
        if (fails)
            throw std::bad_alloc();
    }
};

TEST_F(TarnelApplicationTest, ATimerThatFailsInABurstIsToldOnceAndKeepsRunning)
{
    const tarnel_test::CUnwoundQtLeaksIgnored unwoundQt;
    // A timer failing at each tick: one box, and the timer runs on as its
    // owner started it. Before, it was killed behind its owner's back: a
    // QBasicTimer then stayed active and never fired again; a QTimer was
    // stopped. A failure after a good tick is told again.
    QTimer plain;
    bool plainFails = true;
    int plainRuns = 0;
    QObject::connect(&plain, &QTimer::timeout, [&] {
        ++plainRuns;
        if (plainFails)
            throw std::bad_alloc();
    });
    CFailingTimerObject owner;
    struct Case
    {
        const char* name;
        std::function<void()> start;
        std::function<bool()> isActive;
        bool* fails;
        int* runs;
    };
    const Case cases[] = {
        {"a QTimer", [&plain] { plain.start(5); }, [&plain] { return plain.isActive(); }, &plainFails, &plainRuns},
        {"a QBasicTimer", [&owner] { owner.timer.start(5, &owner); }, [&owner] { return owner.timer.isActive(); },
         &owner.fails, &owner.runs},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::size_t before = Boxes();
        m_ui.ExpectMessageBox(QMessageBox::Ok);
        c.start();
        QTest::qWait(100);
        ASSERT_EQ(Boxes(), before + 1);
        EXPECT_EQ(m_ui.messageBoxes.back().text, QString::fromUtf8(CCommandGuard::kOutOfMemoryMessage));
        EXPECT_GE(*c.runs, 2);

        // It works again, past the burst's quiet moment: it still runs.
        *c.fails = false;
        const int failedRuns = *c.runs;
        WaitPastQuiet();
        EXPECT_TRUE(c.isActive());
        EXPECT_GT(*c.runs, failedRuns);
        EXPECT_EQ(Boxes(), before + 1);

        // It fails again: told again, once.
        *c.fails = true;
        m_ui.ExpectMessageBox(QMessageBox::Ok);
        QTest::qWait(100);
        EXPECT_EQ(Boxes(), before + 2);
        EXPECT_TRUE(c.isActive());
        *c.fails = false;
        // Another timer failing within the quiet moment would join this
        // burst.
        WaitPastQuiet();
    }
    plain.stop();
    owner.timer.stop();
    ExpectSaveReachable();
}

// A window whose key handler, button, action and close fail while told to,
// as a command's failure that no command guard caught.
class CUserActionsWindow : public QWidget
{
public:
    CUserActionsWindow()
    {
        resize(300, 200);
        button.setText(QStringLiteral("&Finish"));
        button.move(10, 10);
        QObject::connect(&button, &QPushButton::clicked, [] { throw std::runtime_error("Finish failed."); });
        action.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
        addAction(&action);
        QObject::connect(&action, &QAction::triggered, [] { throw std::runtime_error("Recalculate failed."); });
    }

    QPushButton button{this};
    QAction action{this};

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Delete)
            throw std::runtime_error("Delete failed.");
        QWidget::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent*) override { throw std::runtime_error("Close failed."); }
};

TEST_F(TarnelApplicationTest, EachFailureOfWhatTheUserDidIsTold)
{
    const tarnel_test::CUnwoundQtLeaksIgnored unwoundQt;
    // The user tries again: each failure gets its box. Before, the second
    // was only logged, and the user saw nothing happen.
    CUserActionsWindow window;
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    struct Case
    {
        const char* name;
        std::function<void()> act;
        QString told;
    };
    const Case cases[] = {
        {"a click", [&window] { QTest::mouseClick(&window.button, Qt::LeftButton); }, QStringLiteral("Finish failed.")},
        // The mnemonic clicks the button from its timer.
        {"a mnemonic",
         [&window] {
             QTest::keyClick(&window, Qt::Key_F, Qt::AltModifier);
             QTest::qWait(250);
         },
         QStringLiteral("Finish failed.")},
        {"a key", [&window] { QTest::keyClick(&window, Qt::Key_Delete); }, QStringLiteral("Delete failed.")},
        {"a shortcut", [&window] { QTest::keyClick(&window, Qt::Key_R, Qt::ControlModifier); },
         QStringLiteral("Recalculate failed.")},
        {"a close", [&window] { EXPECT_FALSE(window.close()); }, QStringLiteral("Close failed.")},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (int time = 1; time <= 2; ++time)
        {
            SCOPED_TRACE(time);
            const std::size_t before = Boxes();
            m_ui.ExpectMessageBox(QMessageBox::Ok);
            c.act();
            ASSERT_EQ(Boxes(), before + 1);
            EXPECT_EQ(m_ui.messageBoxes.back().text, c.told);
        }
    }
    EXPECT_TRUE(window.isVisible());
}

// An object whose timer, as a text field's caret, fails at each tick and
// is started again under a new id.
class CRestartedTimerObject : public QObject
{
public:
    void Start() { m_timers[m_current].start(5, this); }
    void Stop()
    {
        for (QBasicTimer& timer : m_timers)
            timer.stop();
    }
    int runs = 0;

protected:
    void timerEvent(QTimerEvent* event) override
    {
        if (event->timerId() != m_timers[m_current].timerId())
            return QObject::timerEvent(event);
        ++runs;
        // The next one is started before this one stops: its id differs.
        const int next = 1 - m_current;
        m_timers[next].start(5, this);
        m_timers[m_current].stop();
        m_current = next;
        throw std::bad_alloc();
    }

private:
    QBasicTimer m_timers[2];
    int m_current = 0;
};

TEST_F(TarnelApplicationTest, ABurstOfFailuresOfEventsNoUserGivesIsToldOnce)
{
    const tarnel_test::CUnwoundQtLeaksIgnored unwoundQt;
    // One fault, many places: each widget it touches, each new timer id,
    // each figure in its text. Before, each place got its box, one after
    // the OK of the last: 17 boxes for the paints of one window's widgets, 5
    // for a caret timer, a box at each paint for a text that counts. What
    // the user does is still told every time, and a failure of another text
    // after the quiet moment is told again.
    const auto paintRounds = [](std::vector<std::unique_ptr<CFailingPaintWindow>>& windows, int rounds) {
        for (int round = 0; round < rounds; ++round)
        {
            for (auto& window : windows)
                window->update();
            QCoreApplication::processEvents();
        }
    };
    const auto failingWindows = [](int count) {
        std::vector<std::unique_ptr<CFailingPaintWindow>> windows;
        for (int i = 0; i < count; ++i)
        {
            windows.push_back(std::make_unique<CFailingPaintWindow>());
            windows.back()->resize(120, 80);
            windows.back()->show();
        }
        return windows;
    };
    const QString chart = QStringLiteral("The chart could not be drawn.");
    struct Case
    {
        const char* name;
        std::function<void()> run;
        std::vector<QString> told;  // the boxes, in order
    };
    const Case cases[] = {
        {"the paints of many widgets",
         [&] {
             auto windows = failingWindows(17);
             paintRounds(windows, 4);
             // The box's OK uncovers them: they fail again, quietly.
             QTest::qWait(50);
             paintRounds(windows, 2);
         },
         {chart}},
        {"a timer started again under new ids",
         [] {
             CRestartedTimerObject caret;
             caret.Start();
             QTest::qWait(150);
             EXPECT_GE(caret.runs, 5);
             caret.Stop();
         },
         {QString::fromUtf8(CCommandGuard::kOutOfMemoryMessage)}},
        {"a text whose figures change",
         [&] {
             auto windows = failingWindows(1);
             windows[0]->counts = true;
             paintRounds(windows, 10);
             EXPECT_GE(windows[0]->failures, 10);
         },
         {QStringLiteral("Row 1 of 1.5 km could not be drawn.")}},
        {"a key pressed twice in a burst",
         [&] {
             auto windows = failingWindows(3);
             paintRounds(windows, 2);
             CUserActionsWindow user;
             user.show();
             QApplication::setActiveWindow(&user);
             ASSERT_TRUE(QTest::qWaitForWindowActive(&user));
             for (int time = 0; time < 2; ++time)
             {
                 QTest::keyClick(&user, Qt::Key_Delete);
                 paintRounds(windows, 1);
             }
         },
         {chart, QStringLiteral("Delete failed."), QStringLiteral("Delete failed.")}},
        {"another text after the quiet moment",
         [&] {
             auto windows = failingWindows(1);
             paintRounds(windows, 3);
             WaitPastQuiet();
             windows[0]->text = "The axis could not be drawn.";
             paintRounds(windows, 3);
         },
         {chart, QStringLiteral("The axis could not be drawn.")}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::size_t before = Boxes();
        for (std::size_t i = 0; i < c.told.size(); ++i)
            m_ui.ExpectMessageBox(QMessageBox::Ok);
        c.run();
        ASSERT_EQ(Boxes(), before + c.told.size());
        for (std::size_t i = 0; i < c.told.size(); ++i)
            EXPECT_EQ(m_ui.messageBoxes[before + i].text, c.told[i]);
        EXPECT_FALSE(Application().IsFailurePending());
        ExpectSaveReachable();
        WaitPastQuiet();
    }
}

TEST_F(TarnelApplicationTest, ASecondFailureJoinsTheBoxOfTheFirst)
{
    const tarnel_test::CUnwoundQtLeaksIgnored unwoundQt;
    // Two handlers fail before the event loop tells the first: one box, with
    // the first one's text, and one recovery.
    QObject first;
    QObject second;
    QMetaObject::invokeMethod(&first, [] { throw std::runtime_error("The first failure."); }, Qt::QueuedConnection);
    QMetaObject::invokeMethod(&second, [] { throw std::runtime_error("The second failure."); }, Qt::QueuedConnection);
    m_ui.ExpectMessageBox(QMessageBox::Ok);
    QCoreApplication::processEvents();
    ASSERT_EQ(Boxes(), 1u);
    EXPECT_EQ(m_ui.messageBoxes.front().text, QStringLiteral("The first failure."));
    EXPECT_EQ(m_recoveries, 1);
    EXPECT_FALSE(Application().IsFailurePending());

    // Once that box is done, a new failure gets a box of its own.
    m_ui.ExpectMessageBox(QMessageBox::Ok);
    QMetaObject::invokeMethod(&second, [] { throw std::runtime_error("The third failure."); }, Qt::QueuedConnection);
    ASSERT_EQ(Boxes(), 2u);
    EXPECT_EQ(m_ui.messageBoxes.back().text, QStringLiteral("The third failure."));
    EXPECT_EQ(m_recoveries, 2);
}

TEST_F(TarnelApplicationTest, AWindowWhoseCloseHandlerFailsStaysOpen)
{
    const tarnel_test::CUnwoundQtLeaksIgnored unwoundQt;
    CFailingCloseWindow window;
    window.show();
    m_ui.ExpectMessageBox(QMessageBox::Ok);
    EXPECT_FALSE(window.close());
    ASSERT_EQ(Boxes(), 1u);
    EXPECT_EQ(m_ui.messageBoxes.front().text, QString::fromUtf8(CCommandGuard::kOutOfMemoryMessage));
    EXPECT_TRUE(window.isVisible());

    // The handler works again: the window closes.
    window.fails = false;
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(Boxes(), 1u);
}

TEST_F(TarnelApplicationTest, EachKindOfFailureIsToldInItsOwnWords)
{
    const tarnel_test::CUnwoundQtLeaksIgnored unwoundQt;
    struct Case
    {
        const char* name;
        std::function<void()> fail;
        QString told;
    };
    const Case cases[] = {
        {"a text", [] { throw std::runtime_error("The disk is full."); }, QStringLiteral("The disk is full.")},
        {"an empty text", [] { throw std::runtime_error(""); }, QString::fromUtf8(CCommandGuard::kStoppedMessage)},
        {"no std::exception", [] { throw 42; }, QString::fromUtf8(CCommandGuard::kStoppedMessage)},
        {"memory", [] { throw std::bad_alloc(); }, QString::fromUtf8(CCommandGuard::kOutOfMemoryMessage)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        QObject receiver;
        const std::size_t before = Boxes();
        m_ui.ExpectMessageBox(QMessageBox::Ok);
        QMetaObject::invokeMethod(&receiver, c.fail, Qt::QueuedConnection);
        ASSERT_EQ(Boxes(), before + 1);
        EXPECT_EQ(m_ui.messageBoxes.back().text, c.told);
        EXPECT_EQ(m_ui.messageBoxes.back().icon, QMessageBox::Warning);
    }
}

// Scripted answers whose next box cannot be made for want of memory.
class CFailingBoxScope : public tarnel_test::CUiHooksTestScope
{
public:
    bool nextBoxFails = false;

    QMessageBox::StandardButton MessageBox(const CUiMessageBoxCall& call) override
    {
        if (std::exchange(nextBoxFails, false))
            throw std::bad_alloc();
        return CUiHooksTestScope::MessageBox(call);
    }
};

TEST_F(TarnelApplicationTest, ACommandWhoseBoxCannotBeMadeIsToldInItsOwnWords)
{
    const tarnel_test::CUnwoundQtLeaksIgnored unwoundQt;
    // The command's box of its failure cannot be made; the memory failure
    // goes on to the command's catch or the net. Before, that told the
    // general memory text and the command's own box never showed.
    const QString saveFailed = QStringLiteral("Unable to save project file /data/Wye.txml: No space left on device");
    const auto command = [&saveFailed] {
        CUiHooks::MessageBox(nullptr, saveFailed, QStringLiteral("TARNEL 5"), QMessageBox::Warning, QMessageBox::Ok);
    };
    struct Case
    {
        const char* name;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"the command's catch", [&command] { CCommandGuard::Run(nullptr, command); }},
        {"the net", [&command] { QMetaObject::invokeMethod(QCoreApplication::instance(), command, Qt::QueuedConnection); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CFailingBoxScope ui;
        ui.nextBoxFails = true;
        ui.ExpectMessageBox(QMessageBox::Ok);
        c.run();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        ASSERT_EQ(ui.messageBoxes.size(), 1u);
        EXPECT_EQ(ui.messageBoxes.front().text, saveFailed);
        EXPECT_EQ(ui.messageBoxes.front().icon, QMessageBox::Warning);
    }

    // A question that could not be asked is not told later as a notice,
    // and a kept box is not told for a later command's failure.
    CFailingBoxScope ui;
    ui.nextBoxFails = true;
    EXPECT_THROW(CUiHooks::MessageBox(nullptr, QStringLiteral("Replace it?"), QStringLiteral("TARNEL 5"),
                                      QMessageBox::Question, QMessageBox::Yes | QMessageBox::No),
                 std::bad_alloc);
    ui.nextBoxFails = true;
    EXPECT_THROW(command(), std::bad_alloc);
    ui.ExpectMessageBox(QMessageBox::Ok);
    CCommandGuard::Run(nullptr, [] { throw std::bad_alloc(); });
    ASSERT_EQ(ui.messageBoxes.size(), 1u);
    EXPECT_EQ(ui.messageBoxes.front().text, QString::fromUtf8(CCommandGuard::kOutOfMemoryMessage));
}

}  // namespace
