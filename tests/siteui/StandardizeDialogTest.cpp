// The standardisation editors of the single-site, historical and pooled
// analyses, run through the document's commands.

#include "SiteDialogTestSupport.h"

#include "pooling/PoolingGroup.h"
#include "project/DlgStandardiseHist.h"
#include "project/DlgStandardize.h"
#include "siteui/RegStandardizeDialog.h"
#include "siteui/StandardiseHistDialog.h"

#include <QPlainTextEdit>
#include <QRadioButton>

#include <functional>

namespace
{

using siteui_test::Child;
using siteui_test::Click;
using siteui_test::SiteDialogTest;

// What a dialog shows: the checked state of "Not standardised" (1039) and
// "Standardised by median" (1041).
struct Shown
{
    bool notStandardised;
    bool median;
    bool operator==(const Shown&) const = default;
};

Shown ShownBy(QDialog& d)
{
    return {Child<QRadioButton>(d, "1039").isChecked(), Child<QRadioButton>(d, "1041").isChecked()};
}

class StandardizeDialogTest : public SiteDialogTest
{
};

TEST_F(StandardizeDialogTest, SingleSiteAndHistoricalDialogs)
{
    // Each case opens with a stored option, optionally clicks one button,
    // and answers OK or Cancel.
    struct Case
    {
        const char* name;
        bool historic;
        int stored;
        Shown opening;
        const char* click;  // null: no click
        bool ok;
        int expected;
        bool modified;
    };
    // Each row traces through: stored 1 opens with the median checked, and clicking 1039 then OK
    // stores 3 and marks the record. So 1039 maps to 3 and 1041 to 1. Stored 0 or 2 check neither
    // button, and OK keeps the value unmarked.
    const Case cases[] = {
        {"median opens checked, OK unchanged", false, 1, {false, true}, nullptr, true, 1, false},
        {"not standardised opens checked", false, 3, {true, false}, nullptr, true, 3, false},
        {"mean from a file shows neither, OK keeps it", false, 0, {false, false}, nullptr, true, 0, false},
        {"user value from a file shows neither", false, 2, {false, false}, nullptr, true, 2, false},
        {"click then Cancel changes nothing", false, 1, {false, true}, "1039", false, 1, false},
        {"click then OK stores and marks", false, 1, {false, true}, "1039", true, 3, true},
        {"mean then median by click", false, 0, {false, false}, "1041", true, 1, true},
        {"historical default", true, 3, {true, false}, nullptr, true, 3, false},
        {"historical to median", true, 3, {true, false}, "1041", true, 1, true},
        {"historical Cancel", true, 1, {false, true}, "1039", false, 1, false},
        {"historical 0 shows neither", true, 0, {false, false}, nullptr, true, 0, false},
    };
    for (const Case& c : cases)
    {
        // Both records belong to the document and outlive each case, so every case resets the
        // stored mode and flags before opening.
        CDlgStandardize& site = m_doc.GetSiteStandardiseRecord();
        CDlgStandardiseHist& historic = m_doc.GetHistoricStandardiseRecord();
        if (c.historic)
            historic.SetMode(c.stored);
        else
            site.SetMode(c.stored);
        // Clearing both records stops a mark left by an earlier OK case from passing as this
        // case's change.
        site.SetModified(false);
        historic.SetModified(false);
        // A nonzero flag lets the check below show that the single-site command resets it to 0,
        // whether the answer is OK or Cancel.
        site.SetFlag(5);
        // The hints are emptied so the count below sees only the updates of this command.
        m_view.hints.clear();

        // The script runs when the command opens its dialog. It checks the opening state before
        // any click.
        m_ui.ExpectDialog([&](QDialog& d) {
            EXPECT_EQ(ShownBy(d), c.opening) << c.name;
            EXPECT_EQ(d.windowTitle(), c.historic ? QStringLiteral("Historical data standardise option")
                                                  : QStringLiteral("Single Site standardise option"));
            if (c.click)
                Click(d, c.click);
            // By object name, "1" is the OK button and "2" is Cancel.
            Click(d, c.ok ? "1" : "2");
            return 0;
        });
        const HostDialogResult result = c.historic ? m_doc.OnHistoricStandardise() : m_doc.OnSiteStandardise();
        EXPECT_EQ(result, c.ok ? HostDialogResult::Ok : HostDialogResult::Cancel) << c.name;
        // The single-site record is read back through GetOption, the historical one through
        // GetMode.
        EXPECT_EQ(c.historic ? historic.GetMode() : site.GetOption(), c.expected) << c.name;
        EXPECT_EQ(c.historic ? historic.IsModified() : site.IsModified(), c.modified) << c.name;
        if (!c.historic)
        {
            EXPECT_EQ(site.GetFlag(), 0) << c.name;
        }
        // Every OK sends exactly one update hint naming the station, even in rows where nothing
        // changed and the record stays unmarked. Cancel sends none.
        if (c.ok)
        {
            ASSERT_EQ(m_view.hints.size(), 1u) << c.name;
            EXPECT_EQ(m_view.hints[0].hint, 0x10000000u) << c.name;
            EXPECT_EQ(m_view.hints[0].object, m_station) << c.name;
        }
        else
        {
            EXPECT_TRUE(m_view.hints.empty()) << c.name;
        }
    }
}

// Whatever mode is stored, the pooled dialog opens on the median, with the mean button unchecked
// and disabled.
TEST_F(StandardizeDialogTest, PooledDialogAlwaysShowsTheMedian)
{
    auto group = std::make_unique<CPoolingGroup>();
    // The raw pointer is taken before the group is handed to the document, so the loop can still
    // make it active and compare the hint's object.
    CPoolingGroup* current = group.get();
    m_doc.AppendPoolingGroup(group);
    CDlgRegStandardize& record = m_doc.GetPooledStandardiseRecord();
    for (int stored : {1, 0, 3})
    {
        record.SetMode(stored);
        record.SetModified(false);
        m_view.hints.clear();
        // Stored 0 runs with no active group, so its hint is expected to carry a null object.
        m_doc.SetActivePoolingGroup(stored == 0 ? nullptr : current);
        m_ui.ExpectDialog([&](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Standardise option for pooled analysis"));
            EXPECT_TRUE(Child<QRadioButton>(d, "1041").isChecked()) << stored;
            QRadioButton& mean = Child<QRadioButton>(d, "1040");
            EXPECT_FALSE(mean.isChecked());
            EXPECT_FALSE(mean.isEnabled());
            QPlainTextEdit& note = Child<QPlainTextEdit>(d, "1263");
            EXPECT_TRUE(note.isReadOnly());
            EXPECT_EQ(note.toPlainText(),
                      QStringLiteral("For an ungauged site, Tarnel will only allow you to derive a Flood "
                                     "Frequency Curve if you choose to standardise by the median."));
            // Only the first pass saves the screenshot.
            if (stored == 1)
                tarnel_test::SaveScreenshot(d, QStringLiteral("standardise-pooled"));
            Click(d, "1041");
            Click(d, "1");
            return 0;
        });
        m_doc.OnPooledStandardise();
        // The shown median is what OK stores.
        EXPECT_EQ(record.GetOption(), 1) << stored;
        // The record is marked only when the stored mode differed from the median. Stored 1 stays
        // unmarked, while 0 and 3 are marked.
        EXPECT_EQ(record.IsModified(), stored != 1) << stored;
        ASSERT_EQ(m_view.hints.size(), 1u);
        // The pooled command sends a different hint value from the single-site and historical
        // commands.
        EXPECT_EQ(m_view.hints[0].hint, 0x20000000u);
        EXPECT_EQ(m_view.hints[0].object, stored == 0 ? nullptr : static_cast<CObject*>(current));
    }
}

// The dialogs are built here on standalone records, not through the document's commands.
TEST_F(StandardizeDialogTest, Screenshots)
{
    CDlgStandardize site;
    CStandardizeDialog siteDialog(site);
    siteDialog.show();
    tarnel_test::SaveScreenshot(siteDialog, QStringLiteral("standardise-site"));
    CDlgStandardiseHist historic;
    CStandardiseHistDialog historicDialog(historic);
    historicDialog.show();
    tarnel_test::SaveScreenshot(historicDialog, QStringLiteral("standardise-historic"));
    // A historical record built by default opens with "Not standardised" checked, like the stored
    // 3 of the historical default case.
    EXPECT_TRUE(Child<QRadioButton>(historicDialog, "1039").isChecked());
}

}  // namespace
