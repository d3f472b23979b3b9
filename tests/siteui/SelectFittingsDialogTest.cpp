// The distribution-selection editors of the single-site and pooled analyses.

#include "SiteDialogTestSupport.h"

#include "pooling/PoolingGroup.h"
#include "project/DlgRegSelectFittings.h"
#include "project/DlgSelectFittings.h"
#include "siteui/RegSelectFittingsDialog.h"
#include "siteui/SelectFittingsDialog.h"

#include <QPushButton>

namespace
{

using siteui_test::Child;
using siteui_test::Click;
using siteui_test::SelectText;
using siteui_test::SelectTexts;
using siteui_test::SiteDialogTest;
using siteui_test::Texts;

const QString kGL = QStringLiteral("Generalised Logistic");
const QString kG = QStringLiteral("Gumbel");
const QString kGEV = QStringLiteral("Generalised Extreme Value");
const QString kLN3 = QStringLiteral("3-Parameter Lognormal");
const QString kP3 = QStringLiteral("Pearson Type III");
const QString kGP = QStringLiteral("Generalised Pareto");
const QString kKAP3 = QStringLiteral("Kappa 3");
const QString kGLNFY = QStringLiteral("Generalised Logistic - Non-flood years");

class SelectFittingsDialogTest : public SiteDialogTest
{
protected:
    // Looks up one of the dialog's list widgets by its object name; the numeric strings used as
    // ids throughout are those object names.
    QListWidget& List(QDialog& d, const char* id) { return Child<QListWidget>(d, id); }
};

// Walks every distribution in the single-site editor and checks which techniques it offers, then
// that the "Select all" and "Remove all" buttons move whole distributions between the two sides.
TEST_F(SelectFittingsDialogTest, OffersEachDistributionItsTechniques)
{
    // Gumbel and 3-Parameter Lognormal offer all four techniques; the other rows name their
    // subsets.
    const QStringList all{"L-moments", "L-median", "Moments", "Maximum Likelihood"};
    const struct
    {
        QString name;
        QStringList techniques;
    } table[] = {
        {kGL, {"L-moments", "L-median"}},
        {kG, all},
        {kGEV, {"L-moments", "L-median", "Maximum Likelihood"}},
        {kLN3, all},
        {kP3, {"L-moments", "L-median", "Moments"}},
        {kGP, {"L-moments", "L-median"}},
        {kKAP3, {"L-median"}},
    };
    // A default record has nothing chosen, so the chosen list starts empty and the buttons that
    // act on chosen entries start disabled.
    CDlgSelectFittings record;
    CSelectFittingsDialog dialog(record);
    EXPECT_EQ(Texts(List(dialog, "1065")), (QStringList{kGL, kG, kGEV, kLN3, kP3, kGP, kKAP3}));
    EXPECT_TRUE(Texts(List(dialog, "1066")).isEmpty());
    EXPECT_FALSE(Child<QPushButton>(dialog, "1172").isEnabled());
    EXPECT_FALSE(Child<QPushButton>(dialog, "1130").isEnabled());
    // Each row is selected in turn, so the technique list reflects only the distribution selected
    // last.
    for (const auto& row : table)
    {
        SelectText(List(dialog, "1065"), row.name);
        EXPECT_EQ(Texts(List(dialog, "1167")), row.techniques) << row.name.toStdString();
        // Skew options only for Pearson Type III, enabled only with Moments selected.
        SelectTexts(List(dialog, "1167"), {"Moments"});
        // Only the Pearson Type III row offers skew options, so every other row expects an empty,
        // disabled skew list.
        const bool p3 = row.name == kP3;
        EXPECT_EQ(List(dialog, "1168").count(), p3 ? 4 : 0);
        EXPECT_EQ(List(dialog, "1168").isEnabled(), p3);
        SelectTexts(List(dialog, "1167"), {"L-moments"});
        EXPECT_FALSE(List(dialog, "1168").isEnabled());
    }
    // "Select all" gives every offered technique; "Remove all" nothing.
    Click(dialog, "1129");
    // Once everything is chosen, the offered list is empty and both add buttons are disabled.
    EXPECT_TRUE(Texts(List(dialog, "1065")).isEmpty());
    EXPECT_FALSE(Child<QPushButton>(dialog, "1173").isEnabled());
    EXPECT_FALSE(Child<QPushButton>(dialog, "1129").isEnabled());
    // One working set per distribution, in the offered list's order; the values are compared as
    // given, not derived here.
    EXPECT_EQ(dialog.GetWorkingSets(), (CSelectFittingsDialog::MethodSets{0x3, 0x47, 0x43, 0x47, 0x3f, 0x3, 0x2}));
    tarnel_test::SaveScreenshot(dialog, QStringLiteral("select-fittings-all"));
    Click(dialog, "1130");
    // After "Remove all", the working sets equal a default-constructed set, and all seven
    // distributions are offered again.
    EXPECT_EQ(dialog.GetWorkingSets(), CSelectFittingsDialog::MethodSets{});
    EXPECT_EQ(Texts(List(dialog, "1065")).size(), 7);
}

// Runs the dialog through the document's command; the callback acts on the modal dialog, and its
// return value stands for the dialog's exit code.
TEST_F(SelectFittingsDialogTest, PearsonSkewOptionsByMoments)
{
    m_ui.ExpectDialog([&](QDialog& d) {
        SelectText(List(d, "1065"), kP3);
        // L-moments and L-median chosen: Pearson Type III is still offered.
        SelectTexts(List(d, "1167"), {"L-moments", "L-median"});
        Click(d, "1173");
        EXPECT_TRUE(Texts(List(d, "1065")).contains(kP3));
        EXPECT_EQ(Texts(List(d, "1167")), QStringList{"Moments"});
        // "WRC" and "B. & R." by moments.
        SelectTexts(List(d, "1167"), {"Moments"});
        EXPECT_EQ(Texts(List(d, "1168")), (QStringList{"None", "WRC", "1+8.5/n", "B. & R."}));
        // Two of the four skew options are added together with Moments.
        SelectTexts(List(d, "1168"), {"WRC", "B. & R."});
        Click(d, "1173");
        EXPECT_TRUE(Texts(List(d, "1065")).contains(kP3));
        SelectText(List(d, "1066"), kP3);
        EXPECT_EQ(Texts(List(d, "1169")), (QStringList{"L-moments", "L-median", "Moments"}));
        EXPECT_EQ(Texts(List(d, "1170")), (QStringList{"WRC", "B. & R."}));
        // The chosen side's skew list is disabled here because no Moments entry is selected on
        // that side.
        EXPECT_FALSE(List(d, "1170").isEnabled());
        tarnel_test::SaveScreenshot(d, QStringLiteral("select-fittings"));
        Click(d, "1");
        return 0;
    });
    // OK copies the dialog's choice into the document's record and sends exactly one hint, whose
    // object is the current station.
    EXPECT_EQ(m_doc.OnSiteFittingSelection(), HostDialogResult::Ok);
    const CDlgSelectFittings& record = m_doc.GetSiteFittingsRecord();
    EXPECT_EQ(record.GetMethods(4), 0x1 | 0x2 | 0x8 | 0x20);
    EXPECT_TRUE(record.HasMethod(4, 4, 2));
    EXPECT_TRUE(record.HasMethod(4, 4, 4));
    EXPECT_FALSE(record.HasMethod(4, 4, 1));
    EXPECT_FALSE(record.HasMethod(4, 4, 3));
    ASSERT_EQ(m_view.hints.size(), 1u);
    EXPECT_EQ(m_view.hints[0].hint, 0x4000000u);
    EXPECT_EQ(m_view.hints[0].object, m_station);
}

// Each case opens a fresh record with Gumbel and Pearson Type III preset, so that removal cases
// have entries to pick from.
TEST_F(SelectFittingsDialogTest, IncompleteSelectionsShowAMessageAndChangeNothing)
{
    struct Case
    {
        const char* name;
        bool adding;
        QString distribution;
        QStringList techniques;
        QStringList skews;
        QString message;
    };
    const Case cases[] = {
        {"no technique to add", true, kG, {}, {}, "You must select a technique to add!"},
        {"moments without skew", true, kP3, {"Moments"}, {}, "You must select a skew option for Moments"},
        {"no technique to remove", false, kG, {}, {}, "You must select a technique to remove!"},
        {"removing moments without skew", false, kP3, {"Moments", "L-moments"}, {},
         "You must select a skew option for Moments"},
    };
    for (const Case& c : cases)
    {
        CDlgSelectFittings record;
        record.SetMethods(1, 0x1);
        record.SetMethods(4, 0x4 | 0x1);
        CSelectFittingsDialog dialog(record);
        // A snapshot taken before the failed click shows that a rejected add or remove leaves the
        // working sets untouched.
        const CSelectFittingsDialog::MethodSets before = dialog.GetWorkingSets();
        SelectText(List(dialog, c.adding ? "1065" : "1066"), c.distribution);
        SelectTexts(List(dialog, c.adding ? "1167" : "1169"), c.techniques);
        SelectTexts(List(dialog, c.adding ? "1168" : "1170"), c.skews);
        // The box's answer is queued before the click that raises it, because the box is modal.
        m_ui.ExpectMessageBox(QMessageBox::Ok);
        Click(dialog, c.adding ? "1173" : "1172");
        ASSERT_EQ(m_ui.messageBoxes.size(), 1u) << c.name;
        EXPECT_EQ(m_ui.messageBoxes[0].text, c.message) << c.name;
        EXPECT_EQ(m_ui.messageBoxes[0].icon, QMessageBox::NoIcon);
        EXPECT_EQ(m_ui.messageBoxes[0].caption, QStringLiteral("TARNEL 5"));
        EXPECT_EQ(dialog.GetWorkingSets(), before) << c.name;
        m_ui.messageBoxes.clear();
    }
}

// The record belongs to the document and is shared by all cases, so their order matters. Cancel
// must leave Gumbel's 0x1 in place for the third case to remove.
TEST_F(SelectFittingsDialogTest, OkStoresAndCancelLeaves)
{
    CDlgSelectFittings& record = m_doc.GetSiteFittingsRecord();
    record.SetMethods(1, 0x1);
    // The modified flag is cleared first, so the "OK unchanged" case can show that OK without a
    // change does not set it.
    record.SetModified(false);
    struct Case
    {
        const char* name;
        std::function<void(QDialog&)> act;
        const char* button;
        int gumbel;
        bool modified;
        int hints;
    };
    // OK sends one hint even when nothing changed; Cancel sends none.
    const Case cases[] = {
        {"OK unchanged", [](QDialog&) {}, "1", 0x1, false, 1},
        {"Cancel after a change", [](QDialog& d) { Click(d, "1130"); }, "2", 0x1, false, 0},
        {"OK after removing L-moments",
         [this](QDialog& d) {
             SelectText(List(d, "1066"), kG);
             SelectTexts(List(d, "1169"), {"L-moments"});
             Click(d, "1172");
         },
         "1", 0, true, 1},
    };
    for (const Case& c : cases)
    {
        m_view.hints.clear();
        m_ui.ExpectDialog([&](QDialog& d) {
            c.act(d);
            Click(d, c.button);
            return 0;
        });
        m_doc.OnSiteFittingSelection();
        EXPECT_EQ(record.GetMethods(1), c.gumbel) << c.name;
        EXPECT_EQ(record.IsModified(), c.modified) << c.name;
        EXPECT_EQ(static_cast<int>(m_view.hints.size()), c.hints) << c.name;
    }
}

// Runs the pooled editor twice. The flag adds the non-flood-years entry as an eighth distribution.
TEST_F(SelectFittingsDialogTest, PooledSelection)
{
    const QStringList offered2008{kGL, kG, kGEV, kLN3, kP3, kGP, kKAP3};
    const QStringList offered2025 = offered2008 + QStringList{kGLNFY};
    for (bool year2025 : {false, true})
    {
        const QStringList& offered = year2025 ? offered2025 : offered2008;
        CDlgRegSelectFittings record;
        // Bit 2 preselects the third entry, Generalised Extreme Value, which therefore opens on
        // the chosen side.
        record.SetSelection(1u << 2);
        CRegSelectFittingsDialog dialog(record, year2025);
        QStringList fittings = offered;
        fittings.removeAll(kGEV);
        EXPECT_EQ(Texts(List(dialog, "1065")), fittings);
        EXPECT_EQ(Texts(List(dialog, "1066")), QStringList{kGEV});
        // "Select all" and "Remove all" offer what the opening offers.
        Click(dialog, "1129");
        EXPECT_EQ(Texts(List(dialog, "1066")), offered) << year2025;
        EXPECT_FALSE(Child<QPushButton>(dialog, "1177").isEnabled());
        Click(dialog, "1130");
        EXPECT_EQ(Texts(List(dialog, "1065")), offered) << year2025;
        EXPECT_FALSE(Child<QPushButton>(dialog, "1176").isEnabled());
        // ">>" appends the last selected first; every entry selected acts as "Select all".
        SelectTexts(List(dialog, "1065"), {kGL, kG});
        Click(dialog, "1177");
        // Moving several entries at once appends them in reverse selection order.
        EXPECT_EQ(Texts(List(dialog, "1066")), (QStringList{kG, kGL}));
        List(dialog, "1065").selectAll();
        Click(dialog, "1177");
        EXPECT_EQ(Texts(List(dialog, "1066")), offered);
        SelectTexts(List(dialog, "1066"), {kGEV});
        Click(dialog, "1176");
        EXPECT_EQ(Texts(List(dialog, "1065")), QStringList{kGEV});
        if (year2025)
            tarnel_test::SaveScreenshot(dialog, QStringLiteral("select-fittings-pooled"));
        Click(dialog, "1");
        // Every offered entry except Generalised Extreme Value ends up chosen. With seven entries
        // that is 0x7F & ~0x4 = 0x7B; with eight it is 0xFF & ~0x4 = 0xFB.
        EXPECT_EQ(record.GetSelection(), (year2025 ? 0xFFu : 0x7Fu) & ~(1u << 2)) << year2025;
    }
}

// The pooled command sends its hint with the active pooling group as its object.
TEST_F(SelectFittingsDialogTest, PooledCommandSendsItsHintWithTheGroup)
{
    auto group = std::make_unique<CPoolingGroup>();
    // The raw pointer is taken before the append, so the test can compare it with the hint's
    // object afterwards.
    CPoolingGroup* current = group.get();
    m_doc.AppendPoolingGroup(group);
    m_doc.SetActivePoolingGroup(current);
    m_ui.ExpectDialog([&](QDialog& d) {
        SelectTexts(List(d, "1065"), {kKAP3});
        Click(d, "1177");
        Click(d, "1");
        return 0;
    });
    m_doc.OnPooledFittingSelection();
    // Kappa 3 is the seventh offered entry, so it is index 6 in the pooled record.
    EXPECT_TRUE(m_doc.GetPooledFittingsRecord().IsSelected(6));
    ASSERT_EQ(m_view.hints.size(), 1u);
    EXPECT_EQ(m_view.hints[0].hint, 0x8000000u);
    EXPECT_EQ(m_view.hints[0].object, current);
}

}  // namespace
