// The QMED step of the flood-frequency-curve wizard on the group of sample
// station 90017 (urban: its descriptor QMED's kind reads "rural; urbanised
// ... (x UAF ...)"): each kind beside its figure shows whole, wrapped where
// the donor options beside it leave too little room, and the donor grid
// shows every candidate when the screen has room for them.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QAbstractItemModel>
#include <QScrollBar>
#include <QWizard>

#include "PooledFixture.h"
#include "controls/SpreadGrid.h"
#include "pooledui/PSConstructFFC.h"
#include "pooling/PoolingGroup.h"
#include "project/DocTarnelQOV.h"
#include "qtsupport/UiHooksTestScope.h"

namespace
{

// Whether a label shows all its text: as wide as it needs, or wrapped and
// as tall as its text at its width.
bool ShowsWholeText(const QLabel& label)
{
    if (label.text().isEmpty())
        return true;
    if (label.wordWrap())
        return label.heightForWidth(label.width()) <= label.height() &&
               label.width() >= label.minimumSizeHint().width();
    return label.width() >= label.sizeHint().width();
}

TEST(DeriveFfcSamplePageTest, KindsShowWholeAndTheDonorGridShowsItsRowsWhereTheScreenHasRoom)
{
    pooledui_test::CSampleSiteProject sample(90017);
    ASSERT_NE(sample.Site(), nullptr);
    CDocTarnelQOV& document = sample.Document();
    tarnel_test::CUiHooksTestScope hooks;
    auto owned = std::make_unique<CPoolingGroup>();
    CPoolingGroup& group = *owned;
    ASSERT_TRUE(sample.BuildGroupWithDialog(group));
    document.AppendPoolingGroup(owned);
    document.SetActivePoolingGroup(&group);

    CPSConstructFFC wizard(document, group);
    wizard.show();
    QApplication::processEvents();
    wizard.next();
    QApplication::processEvents();
    ASSERT_EQ(wizard.currentId(), CPSConstructFFC::kPageEstimateQMED);
    QWizardPage& page = *wizard.currentPage();
    const auto kindsWhole = [&page](const char* when) {
        for (const char* id : {"qmedKindAM", "qmedKindPOT", "qmedKindDescriptors", "qmedKindUser", "qmedKindDonor"})
        {
            auto* kind = page.findChild<QLabel*>(QString::fromLatin1(id));
            ASSERT_NE(kind, nullptr) << id;
            EXPECT_TRUE(ShowsWholeText(*kind))
                << when << ": " << id << " \"" << kind->text().toStdString() << "\" in " << kind->width() << " x "
                << kind->height() << " px";
        }
    };
    EXPECT_TRUE(page.findChild<QLabel*>(QStringLiteral("qmedKindDescriptors"))->text().startsWith("rural; urbanised"));
    kindsWhole("descriptors");
    tarnel_test::SaveScreenshot(wizard, QStringLiteral("derive-ffc-90017-2-estimate-qmed"));

    // The donor grid with its options beside the methods.
    page.findChild<QRadioButton*>(QStringLiteral("1374"))->click();
    QApplication::processEvents();
    kindsWhole("donor options shown");
    auto* grid = page.findChild<CSpreadGrid*>(QStringLiteral("1375"));
    ASSERT_NE(grid, nullptr);
    const int rows = grid->model()->rowCount();
    EXPECT_GE(rows, 5);
    const int room = wizard.screen()->availableGeometry().height();
    // Every row shows, or the wizard is as tall as the screen lets it be.
    const bool allRows = grid->rowViewportPosition(rows - 1) + grid->rowHeight(rows - 1) <= grid->viewport()->height();
    EXPECT_TRUE(allRows || wizard.frameGeometry().height() >= room - 60)
        << "the grid shows " << grid->viewport()->height() / std::max(1, grid->rowHeight(0)) << " of " << rows
        << " rows in a wizard " << wizard.height() << " px high on a screen of " << room << " px";
    tarnel_test::SaveScreenshot(wizard, QStringLiteral("derive-ffc-90017-2-donor-grid"));
}

// Sample station 90029 (URBEXT2000 0.0587, urbanised): the first step shows
// what the expansion year gives (0.0587 x (0.7851 + 0.2124 atan((2026 -
// 1967.5) / 20.32)) = 0.0615, by hand), and the last step says, before
// Finish, that the site leaves its group, naming it without a mark.
TEST(DeriveFfcSamplePageTest, AnUrbanSiteIsToldBeforeFinishThatItLeavesTheGroup)
{
    pooledui_test::CSampleSiteProject sample(90029);
    ASSERT_NE(sample.Site(), nullptr);
    CDocTarnelQOV& document = sample.Document();
    tarnel_test::CUiHooksTestScope hooks;
    auto owned = std::make_unique<CPoolingGroup>();
    CPoolingGroup& group = *owned;
    ASSERT_TRUE(sample.BuildGroupWithDialog(group));
    document.AppendPoolingGroup(owned);
    document.SetActivePoolingGroup(&group);
    ASSERT_TRUE(group.IsMember(sample.Site()));

    CPSConstructFFC wizard(document, group);
    wizard.show();
    QApplication::processEvents();
    wizard.page(CPSConstructFFC::kPageAdjustURBEXT)->findChild<QRadioButton*>(QStringLiteral("1236"))->click();
    wizard.page(CPSConstructFFC::kPageAdjustURBEXT)->findChild<QRadioButton*>(QStringLiteral("1272"))->click();
    auto* year = wizard.page(CPSConstructFFC::kPageAdjustURBEXT)->findChild<QLineEdit*>(QStringLiteral("1240"));
    ASSERT_NE(year, nullptr);
    year->setText(QStringLiteral("2026"));
    auto* expanded = wizard.page(CPSConstructFFC::kPageAdjustURBEXT)->findChild<QLabel*>(QStringLiteral("expandedURBEXT"));
    ASSERT_NE(expanded, nullptr);
    EXPECT_EQ(expanded->text(), QStringLiteral("gives URBEXT2000 0.0615"));
    EXPECT_TRUE(ShowsWholeText(*expanded));
    tarnel_test::SaveScreenshot(wizard, QStringLiteral("derive-ffc-90029-1-adjust-urbext"));
    wizard.next();
    QApplication::processEvents();
    tarnel_test::SaveScreenshot(wizard, QStringLiteral("derive-ffc-90029-2-estimate-qmed"));
    wizard.next();
    QApplication::processEvents();
    ASSERT_EQ(wizard.currentId(), CPSConstructFFC::kPageConstructFFC);
    auto* leaves = wizard.currentPage()->findChild<QLabel*>(QStringLiteral("siteLeavesGroup"));
    ASSERT_NE(leaves, nullptr);
    EXPECT_TRUE(leaves->isVisible());
    EXPECT_TRUE(leaves->text().startsWith(QStringLiteral("Finish takes station 90029 (")));
    EXPECT_FALSE(leaves->text().contains(QLatin1Char('*')));
    EXPECT_TRUE(leaves->text().contains(QStringLiteral("(URBEXT2000 0.0615)")));
    EXPECT_TRUE(ShowsWholeText(*leaves));
    tarnel_test::SaveScreenshot(wizard, QStringLiteral("derive-ffc-90029-3-urban-adjustment"));
    wizard.reject();
}

}  // namespace
