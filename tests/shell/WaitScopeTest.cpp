/*
 * Checks that a CWaitScope sets the wait override cursor and, depending on its HostWaitNotice
 * kind, shows a frameless, non-modal notice of the matching dialog class, with fixed label texts.
 * The notice is centred on its parent's frame, or on the screen when there is no parent, and both
 * cursor and notice go away when the scope ends. A CWaitScopeStack opens scopes with Begin and
 * closes the most recent one with each End. A notice deleted along with its parent leaves the
 * scope reporting no notice.
 */
#include "shell/WaitScope.h"

#include "shell/DlgFirstTime.h"
#include "shell/DlgVerifyPeakFlows.h"
#include "qtsupport/UiHooksTestScope.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>

namespace
{

bool WaitCursorOn()
{
    const QCursor* cursor = QApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::WaitCursor;
}

// findChildren searches recursively and returns the labels in child order, and the tests compare
// that order against the expected list.
QStringList LabelTexts(const QWidget& notice)
{
    QStringList texts;
    for (const QLabel* label : notice.findChildren<QLabel*>())
        texts.push_back(label->text());
    return texts;
}

}  // namespace

TEST(WaitScope, ShowsTheNoticeOfItsKindWithTheWaitCursor)
{
    QWidget owner;
    owner.setGeometry(140, 90, 800, 500);
    owner.show();
    // Waiting for exposure makes frameGeometry a real on-screen rectangle for the centring check
    // below.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    const QRect screenArea = owner.screen()->availableGeometry();
    struct Case
    {
        const char* name;
        HostWaitNotice notice;
        QWidget* parent;
        const char* className;  // null: no notice
        QStringList texts;
    };
    const QStringList verifying = {QStringLiteral("Verifying Peak Flow Dataset."), QStringLiteral("Please wait...")};
    const QStringList loading = {QStringLiteral("Loading stations to the Station Manager."),
                                 QStringLiteral("Please wait...")};
    const Case cases[] = {
        {"cursor alone", HostWaitNotice::None, &owner, nullptr, {}},
        {"verification over a window", HostWaitNotice::DatasetVerification, &owner, "CDlgVerifyPeakFlows", verifying},
        {"verification without a window", HostWaitNotice::DatasetVerification, nullptr, "CDlgVerifyPeakFlows",
         verifying},
        {"station loading", HostWaitNotice::StationLoading, &owner, "CDlgFirstTime", loading},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        tarnel_test::CUiHooksTestScope ui;  // a notice asks nothing
        // A QPointer becomes null when the notice is deleted, so the check after the block can
        // prove that the scope deleted it.
        QPointer<CWaitNoticeDialog> notice;
        {
            // The scope lives only until the closing brace, so its destructor runs before the
            // cleanup checks.
            CWaitScope wait(c.notice, c.parent);
            EXPECT_TRUE(WaitCursorOn());
            notice = wait.GetNotice();
            // Asserted so a missing notice stops the case before it is dereferenced, and an
            // unexpected notice is also caught.
            ASSERT_EQ(notice != nullptr, c.className != nullptr);
            if (notice)
            {
                EXPECT_STREQ(notice->metaObject()->className(), c.className);
                EXPECT_TRUE(notice->isVisible());
                EXPECT_FALSE(notice->isModal());
                EXPECT_TRUE(notice->windowFlags().testFlag(Qt::FramelessWindowHint));
                EXPECT_TRUE(notice->findChildren<QAbstractButton*>().isEmpty());
                EXPECT_EQ(LabelTexts(*notice), c.texts);
                const QRect area = c.parent ? owner.frameGeometry() : screenArea;
                // A tolerance of 2 in Manhattan distance allows for rounding when a size is odd.
                EXPECT_LE((notice->geometry().center() - area.center()).manhattanLength(), 2);
                // A thin dark border round a light face.
                const QImage picture = notice->grab().toImage();
                const QColor edge = picture.pixelColor(picture.width() / 2, 0);
                const QColor face = picture.pixelColor(3, picture.height() / 2);
                // Samples the top edge at mid-width and a point 3 pixels inside the left edge at
                // mid-height. For example, an edge lightness of 40 and a face lightness of 230
                // pass, since 100 is less than 230.
                EXPECT_LT(edge.lightness() + 60, face.lightness());
                tarnel_test::SaveScreenshot(*notice, QStringLiteral("notice-") + QString::fromLatin1(c.className));
            }
        }
        EXPECT_TRUE(notice.isNull());
        // A null override cursor shows the scope removed its cursor and left none of its own
        // behind.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

TEST(WaitScope, StackEndsTheLastBegunFirst)
{
    CWaitScopeStack waits;
    // End on an empty stack does nothing and must not pop a cursor it never set.
    waits.End();  // nothing open: nothing happens
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    waits.Begin(HostWaitNotice::DatasetVerification, nullptr);
    // A None scope adds only a cursor, yet it still counts toward the depth.
    waits.Begin(HostWaitNotice::None, nullptr);
    EXPECT_EQ(waits.GetDepth(), 2);
    EXPECT_TRUE(WaitCursorOn());
    // Ending the later scope leaves the earlier one open, so the wait cursor and the verification
    // notice remain.
    waits.End();
    EXPECT_TRUE(WaitCursorOn());
    bool noticeShown = false;
    for (QWidget* window : QApplication::topLevelWidgets())
        noticeShown = noticeShown || (qobject_cast<CDlgVerifyPeakFlows*>(window) && window->isVisible());
    EXPECT_TRUE(noticeShown);
    waits.End();
    EXPECT_EQ(waits.GetDepth(), 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // After the last End, no verification notice may remain among the top-level widgets, whether
    // visible or hidden.
    for (QWidget* window : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<CDlgVerifyPeakFlows*>(window), nullptr);
}

TEST(WaitScope, ANoticeOutlivedByItsScopeGoesWithItsParent)
{
    auto owner = std::make_unique<QWidget>();
    CWaitScope wait(HostWaitNotice::StationLoading, owner.get());
    ASSERT_NE(wait.GetNotice(), nullptr);
    // The notice is a child of the owner, so destroying the owner deletes it while the scope is
    // still open, and GetNotice must then return null instead of a dangling pointer.
    owner.reset();
    EXPECT_EQ(wait.GetNotice(), nullptr);
}
