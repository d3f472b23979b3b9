// The confidence-interval dialog on the project's settings.

#include "SiteDialogTestSupport.h"

#include "project/DlgSelectFittings.h"
#include "siteui/DlgConfidence.h"

#include <QComboBox>

namespace
{

using siteui_test::Child;
using siteui_test::Click;
using siteui_test::SiteDialogTest;

// Item texts in index order.
QStringList Entries(const QComboBox& box)
{
    QStringList texts;
    for (int i = 0; i < box.count(); ++i)
        texts << box.itemText(i);
    return texts;
}

// Item data as integers in index order; for the fitting box, these are the stored fitting codes.
QList<int> Data(const QComboBox& box)
{
    QList<int> data;
    for (int i = 0; i < box.count(); ++i)
        data << box.itemData(i).toInt();
    return data;
}

class DlgConfidenceTest : public SiteDialogTest
{
protected:
    // Gives fittings 0, 1 and 4 the method masks the cases below rely on; fitting 2 gets none,
    // which makes it "no longer chosen".
    void SetUp() override
    {
        SiteDialogTest::SetUp();
        CDlgSelectFittings& fittings = m_doc.GetSiteFittingsRecord();
        fittings.SetMethods(0, 0x1 | 0x2);            // GL
        fittings.SetMethods(1, 0x1 | 0x4 | 0x40);     // Gumbel
        fittings.SetMethods(4, 0x2 | 0x4 | 0x10);     // P3: L-median, skew "None" and "1+8.5/n"
    }
};

TEST_F(DlgConfidenceTest, OpensOnTheProjectSettings)
{
    struct Case
    {
        const char* name;
        int fitting, technique, skewness;
        QString shownFitting;
        QStringList techniques;
        QString shownTechnique;
        bool skewEnabled;
        QStringList skews;
        QString shownSkew;
    };
    // Fittings 2 and 9 are not among the box's data {8, 0, 1, 4}, so the box shows "None" with an
    // empty technique list and a disabled skew box, exactly as a new project (fitting 8) does.
    const Case cases[] = {
        {"new project", 8, 0, 0, "None", {}, "", false, {}, ""},
        {"Gumbel by maximum likelihood", 1, 8, 0, "Gumbel", {"Moments", "Maximum Likelihood", "L-moments"},
         "Maximum Likelihood", false, {}, ""},
        {"P3 by moments 1+8.5/n", 4, 4, 3, "Pearson Type III", {"Moments", "L-median"}, "Moments", true,
         {"None", "1+8.5/n"}, "1+8.5/n"},
        {"fitting no longer chosen", 2, 1, 0, "None", {}, "", false, {}, ""},
        {"user-defined set", 9, 1, 0, "None", {}, "", false, {}, ""},
    };
    for (const Case& c : cases)
    {
        m_doc.SetSiteCISettings(c.fitting, c.technique, c.skewness);
        CDlgConfidence dialog(m_doc);
        QComboBox& fitting = Child<QComboBox>(dialog, "1065");
        QComboBox& technique = Child<QComboBox>(dialog, "1167");
        QComboBox& skew = Child<QComboBox>(dialog, "1315");
        EXPECT_EQ(Entries(fitting), (QStringList{"None", "Generalised Logistic", "Gumbel", "Pearson Type III"}))
            << c.name;
        // Each entry's data is its fitting code: None 8, Generalised Logistic 0, Gumbel 1, Pearson
        // Type III 4.
        EXPECT_EQ(Data(fitting), (QList<int>{8, 0, 1, 4}));
        EXPECT_EQ(fitting.currentText(), c.shownFitting) << c.name;
        EXPECT_EQ(Entries(technique), c.techniques) << c.name;
        EXPECT_EQ(technique.currentText(), c.shownTechnique) << c.name;
        EXPECT_EQ(skew.isEnabled(), c.skewEnabled) << c.name;
        EXPECT_EQ(Entries(skew), c.skews) << c.name;
        EXPECT_EQ(skew.currentText(), c.shownSkew) << c.name;
    }
}

TEST_F(DlgConfidenceTest, SelectionsFollowAndOkWritesTheSettings)
{
    // Gumbel by Maximum Likelihood to start.
    m_doc.SetSiteCISettings(1, 1, 0);
    CDlgConfidence dialog(m_doc);
    QComboBox& fitting = Child<QComboBox>(dialog, "1065");
    QComboBox& technique = Child<QComboBox>(dialog, "1167");
    QComboBox& skew = Child<QComboBox>(dialog, "1315");
    // Pearson Type III has no L-moments: its first technique, then its skew options.
    fitting.setCurrentIndex(fitting.findText("Pearson Type III"));
    // The technique for Pearson Type III resets to its first entry.
    EXPECT_EQ(technique.currentText(), QStringLiteral("Moments"));
    // The skew entries carry codes 1 and 3, so index 1 stores 3.
    EXPECT_EQ(Data(skew), (QList<int>{1, 3}));
    technique.setCurrentIndex(technique.findText("L-median"));
    // L-median disables the skew box.
    EXPECT_FALSE(skew.isEnabled());
    technique.setCurrentIndex(technique.findText("Moments"));
    skew.setCurrentIndex(1);
    // Back to Gumbel: Moments is kept.
    fitting.setCurrentIndex(fitting.findText("Gumbel"));
    EXPECT_EQ(technique.currentText(), QStringLiteral("Moments"));
    fitting.setCurrentIndex(fitting.findText("Pearson Type III"));
    skew.setCurrentIndex(1);
    dialog.show();
    tarnel_test::SaveScreenshot(dialog, QStringLiteral("confidence"));
    // OK writes fitting 4, technique 4 and skew 3, and sends one hint, 0x40, carrying the station.
    Click(dialog, "1");
    int f = 0, t = 0, s = 0;
    m_doc.GetSiteCISettings(f, t, s);
    EXPECT_EQ(f, 4);
    EXPECT_EQ(t, 4);
    EXPECT_EQ(s, 3);
    ASSERT_EQ(m_view.hints.size(), 1u);
    EXPECT_EQ(m_view.hints[0].hint, 0x40u);
    EXPECT_EQ(m_view.hints[0].object, m_station);

    // "None" stores fitting 8; Cancel through the runner changes nothing.
    m_ui.ExpectDialog([](QDialog& d) {
        Child<QComboBox>(d, "1065").setCurrentIndex(0);
        Click(d, "1");
        return 0;
    });
    EXPECT_EQ(RunConfidenceDialog(m_doc, nullptr), HostDialogResult::Ok);
    m_doc.GetSiteCISettings(f, t, s);
    EXPECT_EQ(f, 8);
    m_view.hints.clear();
    m_ui.ExpectDialog([](QDialog& d) {
        // Index 2 is Gumbel, but Cancel leaves fitting 8 in place and sends no hint.
        Child<QComboBox>(d, "1065").setCurrentIndex(2);
        Click(d, "2");
        return 0;
    });
    EXPECT_EQ(RunConfidenceDialog(m_doc, nullptr), HostDialogResult::Cancel);
    m_doc.GetSiteCISettings(f, t, s);
    EXPECT_EQ(f, 8);
    EXPECT_TRUE(m_view.hints.empty());
}

}  // namespace
