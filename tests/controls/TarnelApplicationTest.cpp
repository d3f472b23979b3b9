#include "controls/CommandGuard.h"
#include "controls/TarnelApplication.h"
#include "controls/UiHooks.h"
#include "qtsupport/UiHooksTestScope.h"
#include "qtsupport/UnwoundQtLeaksIgnored.h"

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>

namespace
{

// A window whose paint throws while told to.
class CFailingPaintWindow : public QWidget
{
public:
    bool fails = true;

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (fails)
            throw std::runtime_error("The chart could not be drawn.");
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
    void SetUp() override
    {
        m_previousRecovery = CTarnelApplication::SetRecovery([this] { ++m_recoveries; });
        m_save.setText(QStringLiteral("Save"));
        QObject::connect(&m_save, &QPushButton::clicked, [this] { ++m_saves; });
        m_save.show();
    }
    void TearDown() override { CTarnelApplication::SetRecovery(std::move(m_previousRecovery)); }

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
    CTarnelApplication::Recovery m_previousRecovery;
    int m_recoveries = 0;
    QPushButton m_save;
    int m_saves = 0;
};

TEST_F(TarnelApplicationTest, APaintThatFailsEveryTimeIsToldOnceAndPaintsNoMore)
{
    const tarnel_test::CUnwoundQtLeaksIgnored unwoundQt;
    // Before, each OK brought a repaint and a new box.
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
    EXPECT_FALSE(window.updatesEnabled());
    EXPECT_FALSE(Application().IsFailurePending());
    ExpectSaveReachable();
}

TEST_F(TarnelApplicationTest, ATimerThatFailsEveryTimeIsToldOnceAndStopped)
{
    const tarnel_test::CUnwoundQtLeaksIgnored unwoundQt;
    QTimer timer;
    int runs = 0;
    QObject::connect(&timer, &QTimer::timeout, [&runs] {
        ++runs;
        throw std::bad_alloc();
    });
    m_ui.ExpectMessageBox(QMessageBox::Ok);
    timer.start(5);
    QTest::qWait(200);
    ASSERT_EQ(Boxes(), 1u);
    EXPECT_EQ(m_ui.messageBoxes.front().text, QString::fromUtf8(CCommandGuard::kOutOfMemoryMessage));
    EXPECT_FALSE(timer.isActive());
    const int stoppedAt = runs;
    EXPECT_GE(stoppedAt, 2);
    QTest::qWait(50);
    EXPECT_EQ(runs, stoppedAt);
    ExpectSaveReachable();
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
