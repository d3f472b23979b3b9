// The site summary window in the real main window: which pages it shows,
// the values of the AM, POT and QMED pages for the single-site fixture
// station (checked against hand calculation and python3), and the frame.

#include "SitePageTestSupport.h"

#include "controls/DefaultPrinter.h"
#include "controls/RecordingPrintSurface.h"
#include "controls/TabCtrlExt.h"
#include "pooling/QMEDCalc.h"
#include "project/SiteFixtureStation.h"
#include "shell/DocTemplates.h"
#include "controls/DlgEditModeControl.h"
#include "controls/SpreadGrid.h"
#include "siteui/DlgAMStationRecords.h"
#include "siteui/DlgTabSiteSummary.h"
#include "siteui/FrmSiteSummary.h"
#include "siteui/SiteFrames.h"
#include "siteui/ViewTabSiteSummary.h"
#include "stations/CatchmentDescriptors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTextBlock>

#include <algorithm>

namespace
{

using site_page_test::SitePageTest;

// Descriptors of the fixture; the later ones only in 2025 projects.
void SetSummaryFixtureDescriptors(CStation& station, bool with2025)
{
    // These values give the QMED page its rural estimate: 29.750 under the 2008 method and 25.759
    // under the 2025 one, as QmedPageOfTheFixtureStation checks. Stations built with with2025
    // false are opened here only under the 2008 method that SetUp selects.
    CCatchmentDescriptors& d = *station.GetDescriptors();
    d.SetArea(100.0);
    d.SetSAAR(1000);
    d.SetFARL(1.0);
    d.SetBFIHOST19(0.5);
    d.SetFPEXT(0.0);
    // The second argument ties the URBEXT value to a year. The 2025 branch calls this again with
    // 2015.
    d.SetURBEXT(0.01, 2000);
    if (with2025)
    {
        d.SetSAAR9120(1000);
        d.SetFARL2015(1.0);
        d.SetBFIHOST19Scaled(0.5);
        d.SetURBEXT(0.01, 2015);
    }
}

// Three annual maxima and twelve peaks over three years: the QMED page
// prefers the POT data.
std::unique_ptr<CStation> MakePotPreferringStation(std::uint32_t number)
{
    // The station is kept short on annual maxima (three years from 2005) but given a 20-threshold
    // POT record, so the QMED page switches to POT data once the document allows it with
    // SetUsePotQmed(1).
    auto station = std::make_unique<CStation>();
    station->SetNumber(number);
    SetSummaryFixtureDescriptors(*station, false);
    const float flows[] = {40.0f, 55.0f, 61.0f};
    site_fixture::FillAnnualMaxima(*station->GetAnnualMaxima(), flows, 3, 2005);
    CPeakOverThreshold& pot = *station->GetPeakOverThreshold();
    pot.SetThreshold(20.0f);
    pot.SetRecordPeriod(CDate(2005, 10, 1, 9, 0, 0), CDate(2008, 10, 1, 9, 0, 0));
    // i / 4 picks the calendar year (2006 to 2008) and i % 4 the month (1, 4, 7 or 10), with
    // values rising by 3 from 25. For example, i = 5 gives 5 April 2007 with 40.0. Every peak is
    // above the threshold of 20.
    for (int i = 0; i < 12; ++i)
        site_page_test::AddAnnualMaximum(pot, CDate(2006 + i / 4, 1 + (i % 4) * 3, 5, 9, 0, 0),
                                         25.0f + 3.0f * static_cast<float>(i));
    return station;
}

// Runs the site summary window through the shell's own command. Each test opens it with Open and
// reads its controls by their numeric object names.
class SiteSummaryTest : public SitePageTest
{
protected:
    void SetUp() override
    {
        // The base SetUp starts the main window, makes a new project, adds the header's station
        // and attaches the hint recorder. The site frames must be registered before Open asks the
        // main window for a summary window.
        SitePageTest::SetUp();
        RegisterSiteFrames();
        // The expected QMED numbers in the tests assume the 2008 method and no standardisation.
        // QmedPageOfTheFixtureStation overrides the year for each of its cases.
        m_doc->SetMethodYear(CDocTarnelQOV::kMethodYear2008);
        m_doc->SetSiteStandardisation(CDocTarnelQOV::kNotStandardised);
        auto station = std::make_unique<CStation>();
        station->SetNumber(site_fixture::kNumber + 100);
        station->SetName(site_fixture::kName);
        station->SetLocation(site_fixture::kLocation);
        // This record gives ten readings with mean 65.100 and median 58.050, and water years shown
        // as 2001 to 2010. The AM tests check these numbers.
        site_fixture::FillAnnualMaxima(*station->GetAnnualMaxima(), site_fixture::kFlows.data(),
                                       static_cast<int>(site_fixture::kFlows.size()), site_fixture::kFirstWaterYear);
        SetSummaryFixtureDescriptors(*station, true);
        // The tests open the summary on this station, not on the base fixture's m_station.
        m_fixture = AddStation(std::move(station));
    }
    void TearDown() override
    {
        // m_frame is a QPointer, so it is already null when a test has deleted the window itself.
        // The frame is then not deleted twice.
        if (m_frame)
            delete m_frame.data();
        // Both view/frame pairs get an empty factory, so no frame registration made for this
        // fixture is left for the next test.
        RegisterDocTemplateFactory("CViewStationDetails", "CFrmStationDetails", {});
        RegisterDocTemplateFactory("CViewTabSiteSummary", "CFrmSiteSummary", {});
        SitePageTest::TearDown();
    }

    // The window takes the document's current station, which is why it is set first. EXPECT_NE is
    // used because gtest's ASSERT macros cannot be used in a function that returns a value.
    CViewTabSiteSummary& Open(CStation* station)
    {
        m_doc->SetCurrentStation(station);
        m_frame = qobject_cast<CFrmSiteSummary*>(Frame().OnSummaryInformation());
        EXPECT_NE(m_frame, nullptr);
        // Lets pending events run so the pages are filled and laid out before the test reads them.
        QCoreApplication::processEvents();
        return *static_cast<CViewTabSiteSummary*>(m_frame->GetViews().front());
    }
    // Tab texts in display order. The QMED tab's text ends in a space, so expectations must write
    // "QMED ".
    QStringList Tabs(const CViewTabSiteSummary& view) const
    {
        QStringList tabs;
        for (int i = 0; i < view.GetTabCtrl()->count(); ++i)
            tabs << view.GetTabCtrl()->tabText(i);
        return tabs;
    }
    static QString Text(const QWidget& page, int id)
    {
        const auto* field = page.findChild<QLineEdit*>(QString::number(id));
        return field ? field->text() : QStringLiteral("<none>");
    }
    static QString RichText(const QWidget& page, int id)
    {
        const auto* label = page.findChild<QTextEdit*>(QString::number(id));
        return label ? label->toPlainText() : QStringLiteral("<none>");
    }
    // isHidden is used rather than isVisible because a control on a tab that is not shown is
    // invisible without having been hidden. Only an explicit hide counts as not shown.
    static bool Shown(const QWidget& page, int id)
    {
        const auto* widget = page.findChild<QWidget*>(QString::number(id));
        return widget && !widget->isHidden();
    }
    // The lowered characters of a rich-text control.
    static QString Lowered(const QWidget& page, int id)
    {
        // Collects the fragments drawn with a negative baseline offset, that is the subscripts.
        // "QMEDcds Rural" yields "cds".
        QString lowered;
        const auto* label = page.findChild<QTextEdit*>(QString::number(id));
        for (QTextBlock block = label->document()->begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().baselineOffset() < 0)
                    lowered += it.fragment().text();
        return lowered;
    }

    CStation* m_fixture = nullptr;
    QPointer<CFrmSiteSummary> m_frame;
};

// Field ids as the print test lists them: 1037 readings, 1039 missing, 1040 mean, 1041 median,
// 1042 median via POT, 1043 to 1045 L-CV, L-skewness and L-kurtosis, 1046/1047 maximum/minimum,
// 1048/1049 their dates, 1050/1051 start and end year. L-CV is 13.557778 / 65.1 = 0.20826, shown
// as 0.208.
TEST_F(SiteSummaryTest, AmPageOfTheFixtureStation)
{
    CViewTabSiteSummary& view = Open(m_fixture);
    // The station has no POT data, so only the AM and QMED tabs exist.
    EXPECT_EQ(Tabs(view), QStringList({"AM", "QMED "}));
    const CDlgTabSiteAMSummary& page = *view.GetAmPage();
    // Mean and median by hand; L-moment ratios from the fixture's python3
    // values (l2 / l1 = 13.557778 / 65.1, t3 0.357482, t4 0.272133).
    const std::pair<int, const char*> expected[] = {
        {1037, "10"},     {1039, "0"},      {1040, "65.100"}, {1041, "58.050"},  {1042, ""},
        {1043, "0.208"},  {1044, "0.357"},  {1045, "0.272"},  {1046, "120.600"}, {1047, "38.700"},
        {1050, "2001"},   {1051, "2010"},
    };
    // Streaming the id names the failing field in the gtest message.
    for (const auto& [id, text] : expected)
        EXPECT_EQ(Text(page, id), QString::fromLatin1(text)) << id;
    // The 2007 and 2002 water-year values are dated 1 February 2008 / 2003.
    EXPECT_TRUE(Text(page, 1048).contains(QStringLiteral("2008"))) << Text(page, 1048).toStdString();
    EXPECT_TRUE(Text(page, 1049).contains(QStringLiteral("2003"))) << Text(page, 1049).toStdString();
    // The title joins the station's unmarked label and the document's method year.
    EXPECT_EQ(m_frame->windowTitle(), QStringLiteral("Single-site summary information - ") +
                                          QString::fromStdString(FormatStationLabelUnmarked(m_fixture)) +
                                          QStringLiteral(". Method: 2008"));
    // The document keeps a pointer to the open summary view. FrameIsFixedAndRegistration checks
    // that closing the window resets it to nullptr.
    EXPECT_EQ(m_doc->GetSiteSummaryView(), &view);
    tarnel_test::SaveScreenshot(*m_frame, QStringLiteral("site-summary-am"));
}

// Opened while the station's AM records are being edited, the summary
// follows each later edit, before it is saved.
TEST_F(SiteSummaryTest, FollowsLaterEditsOfTheAmRecords)
{
    // The records page sits in its own tab view from the base fixture. It is put into edit mode
    // before the summary opens, so the edit comes later than the summary's first fill.
    CDlgAMStationRecords& records = ShowPage<CDlgAMStationRecords>(m_fixture);
    records.GetEditModePanel()->OnEdit();
    CViewTabSiteSummary& view = Open(m_fixture);
    // ASSERT stops the test unless the summary starts from the stored, unedited values, so the
    // later numbers can only come from the edit.
    ASSERT_EQ(Text(*view.GetAmPage(), 1040), QStringLiteral("65.100"));
    // The 2007 water year's 120.6 (row 8) becomes 60.6. By hand: the sum
    // 651.0 - 60.0 = 591.0 over ten values, mean 59.100; sorted, the middle
    // two are 55.1 and 60.6, median (and QMEDobs) 57.850; the largest is now
    // 92.4 of water year 2003 (dated February 2004), the smallest still 38.7.
    // Cancelling the edit puts the mean back.
    ASSERT_TRUE(records.GetValuesGrid().CommitUserText(3, 8, "60.6"));
    const std::pair<int, const char*> expected[] = {
        {1037, "10"}, {1040, "59.100"}, {1041, "57.850"}, {1046, "92.400"}, {1047, "38.700"}};
    for (const auto& [id, text] : expected)
        EXPECT_EQ(Text(*view.GetAmPage(), id), QString::fromLatin1(text)) << id;
    const QString maximumDate = Text(*view.GetAmPage(), 1048);
    EXPECT_TRUE(maximumDate.contains(QStringLiteral("2004"))) << maximumDate.toStdString();
    // The QMED page's observed value is the AM median, so it follows the uncommitted edit as well.
    EXPECT_EQ(Text(*view.GetQmedPage(), 1283), QStringLiteral("57.850"));
    // Cancelling leaves edit mode without saving, and the summary is expected to show the stored
    // record again.
    records.GetEditModePanel()->OnCancelEdit();
    EXPECT_EQ(Text(*view.GetAmPage(), 1040), QStringLiteral("65.100"));
}

TEST_F(SiteSummaryTest, AmPageEdgeSeries)
{
    // Each case is a flow list for water years from 2000, with the expected L-CV text and the
    // years expected in the maximum and minimum dates.
    struct Case
    {
        std::vector<float> flows;
        const char* lcv;
        const char* maximumYear;
        const char* minimumYear;
    };
    // Equal values: no L-moment ratios; ties give the first in list order.
    const Case cases[] = {
        {{50.0f, 50.0f, 50.0f, 50.0f, 50.0f, 50.0f}, "", "2001", "2001"},
        {{30.0f, 90.0f, 10.0f, 90.0f, 10.0f, 40.0f, 55.0f}, "0.436", "2002", "2003"},
    };
    // Each case's values are dated in the February after their water year, so index k shows year
    // 2001 + k. In the second case the first 90 is index 1, giving 2002, and the first 10 is index
    // 2, giving 2003. By hand the mean is 325 / 7 = 46.4286 and l2 is 20.238, so L-CV is 0.436.
    CViewTabSiteSummary& view = Open(m_fixture);
    for (const Case& c : cases)
    {
        auto station = std::make_unique<CStation>();
        // Using the case size in the number keeps the two added stations apart: 28006 and 28007.
        station->SetNumber(28000 + static_cast<std::uint32_t>(c.flows.size()));
        site_fixture::FillAnnualMaxima(*station->GetAnnualMaxima(), c.flows.data(), static_cast<int>(c.flows.size()),
                                       2000);
        CStation* added = AddStation(std::move(station));
        // Hint 0x2 names the new station, and the open summary, though opened on m_fixture, is
        // expected to show that station's values.
        m_doc->UpdateAllViewsEx(nullptr, 0x2, added);
        const CDlgTabSiteAMSummary& page = *view.GetAmPage();
        EXPECT_EQ(Text(page, 1037), QString::number(c.flows.size()));
        EXPECT_FALSE(Text(page, 1040).isEmpty());
        EXPECT_EQ(Text(page, 1043), QString::fromLatin1(c.lcv));
        // L-skewness must be empty exactly when no L-CV is expected, which is the equal-values
        // case.
        EXPECT_EQ(Text(page, 1044).isEmpty(), *c.lcv == 0);
        EXPECT_TRUE(Text(page, 1048).contains(QString::fromLatin1(c.maximumYear))) << Text(page, 1048).toStdString();
        EXPECT_TRUE(Text(page, 1049).contains(QString::fromLatin1(c.minimumYear))) << Text(page, 1049).toStdString();
    }
    // A station without any AM value: every field empty.
    auto empty = std::make_unique<CStation>();
    empty->SetNumber(28100);
    m_doc->UpdateAllViewsEx(nullptr, 0x2, AddStation(std::move(empty)));
    // After the hint, the AM page is also refreshed directly from the document's current station.
    // Every field must then be empty.
    view.GetAmPage()->Refresh(*m_doc->GetCurrentStation());
    for (int id : {1037, 1039, 1040, 1041, 1042, 1043, 1044, 1045, 1046, 1047, 1048, 1049, 1050, 1051})
        EXPECT_EQ(Text(*view.GetAmPage(), id), QString()) << id;
}

TEST_F(SiteSummaryTest, PotTabComesAndGoesKeepingTheSelection)
{
    CViewTabSiteSummary& view = Open(m_fixture);
    // QMED is chosen while it is the second tab, so the check below shows that the selection
    // follows the page and not its index once POT is inserted.
    view.GetTabCtrl()->setCurrentIndex(1);
    ASSERT_EQ(view.GetCurrentPage(), view.GetQmedPage());
    // POT data, then a refresh: the POT tab goes between the others.
    CPeakOverThreshold& pot = *m_fixture->GetPeakOverThreshold();
    pot.SetThreshold(40.0f);
    // Water years 2000 to 2009 (periods count by whole days).
    pot.SetRecordPeriod(site_page_test::WaterYearStart(2000), CDate(2010, 9, 30, 9, 0, 0));
    for (int year = 2001; year <= 2010; ++year)
        site_page_test::AddAnnualMaximum(pot, CDate(year, 3, 1, 9, 0, 0), 40.0f + static_cast<float>(year - 2000));
    // The POT data were changed behind the document's back. This hint is what makes the view
    // rebuild its tabs.
    m_doc->UpdateAllViewsEx(nullptr, 0x2, m_fixture);
    EXPECT_EQ(Tabs(view), QStringList({"AM", "POT", "QMED "}));
    EXPECT_EQ(view.GetCurrentPage(), view.GetQmedPage());
    const CDlgTabSitePOTSummary& page = *view.GetPotPage();
    // Peaks 41 to 50: mean 45.5, median 45.5, threshold 40, one a year.
    const std::pair<int, const char*> expected[] = {
        {1037, "10"}, {1040, "45.500"}, {1041, "45.500"}, {1043, "40.000"},
        {1046, "50.000"}, {1047, "41.000"}, {1054, "1.000"}, {1055, "10"},
    };
    for (const auto& [id, text] : expected)
        EXPECT_EQ(Text(page, id), QString::fromLatin1(text)) << id;
    tarnel_test::SaveScreenshot(*m_frame, QStringLiteral("site-summary-pot"));
}

// No record period is set here; the ten peaks alone are enough for the POT tab to appear.
TEST_F(SiteSummaryTest, SelectingATabRefreshesOnlyThatPage)
{
    CPeakOverThreshold& pot = *m_fixture->GetPeakOverThreshold();
    pot.SetThreshold(40.0f);
    for (int year = 2001; year <= 2010; ++year)
        site_page_test::AddAnnualMaximum(pot, CDate(year, 3, 1, 9, 0, 0), 45.0f);
    CViewTabSiteSummary& view = Open(m_fixture);
    ASSERT_EQ(Tabs(view).size(), 3);
    // Each case selects a tab other than the one left by the case before, so every setCurrentIndex
    // is a real change of tab.
    const struct
    {
        int tab;
        int refreshed;  // 0 AM, 1 POT, 2 QMED
    } cases[] = {{1, 1}, {2, 2}, {0, 0}};
    for (const auto& c : cases)
    {
        // Marks that a refresh overwrites.
        view.GetAmPage()->GetField(1037)->setText(QStringLiteral("x"));
        view.GetPotPage()->GetField(1037)->setText(QStringLiteral("x"));
        view.GetQmedPage()->findChild<QLineEdit*>(QStringLiteral("1275"))->setText(QStringLiteral("x"));
        view.GetTabCtrl()->setCurrentIndex(c.tab);
        EXPECT_EQ(Text(*view.GetAmPage(), 1037) != QStringLiteral("x"), c.refreshed == 0) << c.tab;
        EXPECT_EQ(Text(*view.GetPotPage(), 1037) != QStringLiteral("x"), c.refreshed == 1) << c.tab;
        EXPECT_EQ(Text(*view.GetQmedPage(), 1275) != QStringLiteral("x"), c.refreshed == 2) << c.tab;
    }
}

TEST_F(SiteSummaryTest, QmedPageOfTheFixtureStation)
{
    // 2008: 8.3062 * 100^0.851 * 0.1536^(1000/1000) * 1^3.4451 * 0.046^(0.5^2)
    // = 29.7497; 2025: 6.8247 * 100^0.8499 * 0.178 * 0.0321^(0.5^2) = 25.7590
    // (python3).
    const std::pair<int, const char*> cases[] = {{2008, "29.750"}, {2025, "25.759"}};
    // Each pass opens a new window under its own method year, then deletes it at the end so the
    // next Open builds the page afresh.
    for (const auto& [year, rural] : cases)
    {
        SCOPED_TRACE(year);
        m_doc->SetMethodYear(year);
        CViewTabSiteSummary& view = Open(m_fixture);
        m_doc->UpdateAllViewsEx(nullptr, 0x2, m_fixture);
        const CDlgTabSiteQMEDSummary& page = *view.GetQmedPage();
        EXPECT_EQ(Text(page, 1275), QString::fromLatin1(rural));
        EXPECT_FALSE(Text(page, 1277).isEmpty());
        // QMEDobs here is the AM median of 58.050, the same in both method years.
        EXPECT_EQ(Text(page, 1283), QStringLiteral("58.050"));
        EXPECT_EQ(RichText(page, 1619), QStringLiteral("QMEDcds Rural"));
        EXPECT_EQ(RichText(page, 1620), QStringLiteral("QMEDcds Urban"));
        EXPECT_EQ(RichText(page, 1301), QStringLiteral("QMEDobs (AM)"));
        EXPECT_EQ(Lowered(page, 1619), QStringLiteral("cds"));
        EXPECT_EQ(Lowered(page, 1301), QStringLiteral("obs"));
        // These unit controls belong to the descriptor and observed rows. The note control 1303
        // stays hidden when the standard POT dispersion is in use.
        for (int unit : {1468, 1470, 1469})
            EXPECT_TRUE(Shown(page, unit)) << unit;
        EXPECT_FALSE(Shown(page, 1303));
        EXPECT_TRUE(page.ShowsDescriptorRows());
        EXPECT_TRUE(page.ShowsObservedRow());
        EXPECT_FALSE(page.ShowsNote());
        ASSERT_NE(page.GetCalculator(), nullptr);
        EXPECT_EQ(page.GetCalculator()->GetMethodYear(), year);
        // Padding "Using flood peak data" to 28 characters puts QMED(obs) in the same column as
        // QMED(cds) after "Using catchment descriptors ", whose text is 27 characters long.
        EXPECT_EQ(page.GetObservedPrintLabel(), "Using flood peak data       QMED(obs)");
        EXPECT_EQ(page.GetPrintLabelWidth(), 27);
        if (year == 2008)
            tarnel_test::SaveScreenshot(*m_frame, QStringLiteral("site-summary-qmed"));
        delete m_frame.data();
    }
}

TEST_F(SiteSummaryTest, QmedPageRowsAndNotes)
{
    // An ungauged site: only the descriptor rows.
    auto ungauged = std::make_unique<CStation>();
    ungauged->SetNumber(28200);
    SetSummaryFixtureDescriptors(*ungauged, false);
    CStation* site = AddStation(std::move(ungauged));
    // Without AM or POT data only the QMED tab is shown, and the observed row with its unit and
    // note is hidden.
    CViewTabSiteSummary& view = Open(site);
    EXPECT_EQ(Tabs(view), QStringList({"QMED "}));
    const CDlgTabSiteQMEDSummary& page = *view.GetQmedPage();
    EXPECT_EQ(Text(page, 1275), QStringLiteral("29.750"));
    for (int id : {1276, 1301, 1283, 1469, 1303})
        EXPECT_FALSE(Shown(page, id)) << id;
    EXPECT_FALSE(page.ShowsObservedRow());

    // AREA 0: the calculator's failure value leaves the row empty.
    site->GetDescriptors()->SetArea(0.0);
    m_doc->UpdateAllViewsEx(nullptr, 0x2, site);
    EXPECT_EQ(Text(page, 1275), QString());
    EXPECT_EQ(Text(page, 1277), QString());
    EXPECT_FALSE(Shown(page, 1468));
    EXPECT_FALSE(Shown(page, 1470));

    // Few annual maxima and POT data preferred with a dispersion of 1.5.
    CStation* preferring = AddStation(MakePotPreferringStation(28201));
    // POT is only preferred when the document allows it. A dispersion other than the standard 1.38
    // adds an italic note with a subscripted "obs".
    m_doc->SetUsePotQmed(1);
    struct Case
    {
        double dispersion;
        bool note;
    };
    // 1.38 is the standard value, so that case must show no note and must give an empty first note
    // print line.
    for (const Case c : {Case{1.5, true}, Case{1.38, false}})
    {
        SCOPED_TRACE(c.dispersion);
        m_doc->SetPotDispersion(c.dispersion);
        m_doc->UpdateAllViewsEx(nullptr, 0x2, preferring);
        EXPECT_EQ(RichText(page, 1301), QStringLiteral("QMEDobs (POT)"));
        EXPECT_EQ(page.ShowsNote(), c.note);
        EXPECT_EQ(Shown(page, 1303), c.note);
        if (!c.note)
        {
            EXPECT_EQ(page.GetNotePrintLine(0), "");
            continue;
        }
        EXPECT_EQ(RichText(page, 1303), QStringLiteral("QMEDobs has been calculated using\nthe POT dispersion value "
                                                       "of 1.500.\n\nThe standard value is 1.380."));
        EXPECT_EQ(Lowered(page, 1303), QStringLiteral("obs"));
        const auto* note = page.findChild<QTextEdit*>(QStringLiteral("1303"));
        EXPECT_TRUE(note->document()->begin().begin().fragment().charFormat().fontItalic());
        // The print lines write QMED(obs) in place of the subscript and drop the empty line
        // between the note's two sentences.
        EXPECT_EQ(page.GetNotePrintLine(0), "QMED(obs) has been calculated using the POT dispersion value of 1.500.");
        EXPECT_EQ(page.GetNotePrintLine(1), "The standard value is 1.380.");
        tarnel_test::SaveScreenshot(*m_frame, QStringLiteral("site-summary-qmed-note"));
    }
}

// With ten AM years and twenty-five POT years the POT data are not used. The page shows a warning
// note instead, while QMEDobs stays the AM median.
TEST_F(SiteSummaryTest, LongPotRecordWithShortAmRecordWarns)
{
    // Ten AM years and a 25-year POT record: POT is not preferred.
    CPeakOverThreshold& pot = *m_fixture->GetPeakOverThreshold();
    pot.SetThreshold(30.0f);
    pot.SetRecordPeriod(CDate(1985, 10, 1, 9, 0, 0), CDate(2010, 10, 1, 9, 0, 0));
    for (int year = 1986; year <= 2010; ++year)
        site_page_test::AddAnnualMaximum(pot, CDate(year, 2, 1, 9, 0, 0), 35.0f + static_cast<float>(year % 9));
    m_doc->SetUsePotQmed(1);
    CViewTabSiteSummary& view = Open(m_fixture);
    CDlgTabSiteQMEDSummary& page = *view.GetQmedPage();
    EXPECT_EQ(RichText(page, 1301), QStringLiteral("QMEDobs (AM)"));
    EXPECT_EQ(Text(page, 1283), QStringLiteral("58.050"));
    EXPECT_TRUE(page.ShowsNote());
    EXPECT_EQ(RichText(page, 1303),
              QStringLiteral("There is an error within the POT data\nAMAX data will be used to estimate the QMED"));
    EXPECT_EQ(page.GetNotePrintLine(0), "");

    // The warning has no print lines of its own: it prints as shown.
    CRecordingPrintSurface surface;
    // Section 0 still has six rows while the warning is shown. Printing rows 2 to 5 (first row 2,
    // count 4) yields just the warning's two lines, taken from the shown text.
    page.SetupPage(surface);
    ASSERT_EQ(page.GetSectionRowCount(0), 6);
    CPrintLine line = page.GetPageRect();
    page.PrintSectionRows(0, 2, 4, line);
    EXPECT_EQ(surface.Texts(), (std::vector<QString>{"There is an error within the POT data",
                                                     "AMAX data will be used to estimate the QMED"}));
    // Ends the setup that SetupPage made, before the local surface goes out of scope.
    page.Clear();
}

TEST_F(SiteSummaryTest, FrameIsFixedAndRegistration)
{
    CViewTabSiteSummary& view = Open(m_fixture);
    CFrmSiteSummary* frame = m_frame;
    EXPECT_FALSE(frame->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(frame->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    // Equal minimum and maximum sizes fix the frame. Neither showMaximized nor MakeResizable below
    // is expected to change that.
    EXPECT_EQ(frame->minimumSize(), frame->maximumSize());
    const QSize size = frame->size();
    frame->showMaximized();
    QCoreApplication::processEvents();
    EXPECT_FALSE(frame->isMaximized());
    EXPECT_EQ(frame->size(), size);
    frame->MakeResizable();
    EXPECT_FALSE(frame->IsResizable());
    EXPECT_EQ(frame->minimumSize(), frame->maximumSize());
    // The tab strip has its height although the view was sized first.
    EXPECT_GT(view.GetTabCtrl()->height(), 0);
    // A second opening reuses the window.
    EXPECT_EQ(Frame().OnSummaryInformation(), frame);

    // Old hints are cleared so the checks below see only what closing the window sends. The first
    // of those is hint 0x100000 naming the fixture station.
    m_hints.hints.clear();
    delete frame;
    EXPECT_EQ(m_doc->GetSiteSummaryView(), nullptr);
    ASSERT_FALSE(m_hints.hints.empty());
    EXPECT_EQ(m_hints.hints.front().hint, 0x100000u);
    EXPECT_EQ(m_hints.hints.front().object, m_fixture);
}

// --- Printing

// The texts printed after the page's caption (the header block before it).
QStringList SummaryTextsAfterCaption(const CRecordingPrintSurface& surface, const QString& caption)
{
    // Text records up to and including the first one that equals the caption are skipped, which
    // drops the print header. If the caption never appears, the list is empty.
    QStringList texts;
    bool found = false;
    for (const auto& record : surface.texts)
    {
        if (found)
            texts << record.text;
        else
            found = record.text == caption;
    }
    return texts;
}

// Sets the part up on the surface, prints all its pages and clears it.
void PrintWholeSummaryPart(CTNPrintingDialog& part, CRecordingPrintSurface& surface)
{
    // The page count is read once, after SetupPage. Starting a new surface page before every part
    // page except the first keeps the record page numbers in step with the part's pages.
    part.SetupPage(surface);
    for (int page = 0, pages = part.GetPageCount(); page < pages; ++page)
    {
        if (page > 0)
            surface.NewPage();
        part.PrintPage(page);
    }
    part.Clear();
}

// Water years 2000 to 2009 with one peak a year, 41 to 50, threshold 40.
void AddSummaryPrintPeaks(CStation& station)
{
    // The same peaks as in PotTabComesAndGoesKeepingTheSelection. No hint is sent, so each caller
    // decides how the pages learn of them.
    CPeakOverThreshold& pot = *station.GetPeakOverThreshold();
    pot.SetThreshold(40.0f);
    pot.SetRecordPeriod(site_page_test::WaterYearStart(2000), CDate(2010, 9, 30, 9, 0, 0));
    for (int year = 2001; year <= 2010; ++year)
        site_page_test::AddAnnualMaximum(pot, CDate(year, 3, 1, 9, 0, 0), 40.0f + static_cast<float>(year - 2000));
}

TEST_F(SiteSummaryTest, PrintedSeriesPages)
{
    CViewTabSiteSummary& view = Open(m_fixture);
    const CDlgTabSiteAMSummary& am = *view.GetAmPage();
    CRecordingPrintSurface surface;
    PrintWholeSummaryPart(*view.GetAmPage(), surface);
    // Eighteen texts: fourteen "label:   value" rows plus four group headings. The dates are taken
    // from the page, so these checks do not depend on date formatting.
    EXPECT_EQ(SummaryTextsAfterCaption(surface, QStringLiteral("AM")),
              QStringList({"Readings:   10", "Missing / Excluded:   0", "Mean:   65.100", "Median:   58.050",
                           "Med via POT:   ", "Observed L-moment ratios", "L-CV:   0.208", "L-skewness:   0.357",
                           "L-kurtosis:   0.272", "Maximum", "Value:   120.600", "Date:   " + Text(am, 1048),
                           "Minimum", "Value:   38.700", "Date:   " + Text(am, 1049), "Gross period of record",
                           "Start year:   2001", "End year:   2010"}));
    // Full-width rules: the header's, the caption's and one before each of
    // the four groups.
    EXPECT_EQ(std::count_if(surface.lines.begin(), surface.lines.end(),
                            [](const auto& l) { return l.y1 == l.y2 && l.x1 == 250 && l.x2 == 4750; }),
              6);

    // Peaks 41 to 50: mean and median 45.5, L-CV 1.8333 / 45.5 (python3).
    AddSummaryPrintPeaks(*m_fixture);
    m_doc->UpdateAllViewsEx(nullptr, 0x2, m_fixture);
    surface.ClearRecords();
    PrintWholeSummaryPart(*view.GetPotPage(), surface);
    const QStringList pot = SummaryTextsAfterCaption(surface, QStringLiteral("POT"));
    // Seventeen texts: the fourteen rows of sections 0 to 5 (5+3+2+2+1+1) and three group
    // headings. The two texts skipped at 7 and 8 are not checked, nor is the minimum date at 14.
    // L-CV is 1.8333 / 45.5 = 0.0403, shown as 0.040.
    ASSERT_EQ(pot.size(), 17);
    EXPECT_EQ(pot.mid(0, 7), QStringList({"Readings:   10", "Excluded:   0", "Mean:   45.500", "Median:   45.500",
                                          "Threshold:   40.000", "L-moment ratios", "L-CV:   0.040"}));
    EXPECT_EQ(pot.mid(9, 3), QStringList({"Maximum", "Value:   50.000", "Date:   " + Text(*view.GetPotPage(), 1048)}));
    EXPECT_EQ(pot.mid(12, 2), QStringList({"Minimum", "Value:   41.000"}));
    EXPECT_EQ(pot.mid(15), QStringList({"Mean no. events per year:   1.000", "No. of hydrological years analysed:   10"}));
    const struct
    {
        int section;
        int heading;
        int rows;
    } sections[] = {{0, 3, 5}, {1, 4, 3}, {2, 4, 2}, {3, 4, 2}, {4, 2, 1}, {5, 2, 1}, {6, 0, 0}};
    for (const auto& s : sections)
    {
        EXPECT_EQ(view.GetPotPage()->GetSectionHeadingLines(s.section), s.heading) << s.section;
        EXPECT_EQ(view.GetPotPage()->GetSectionRowCount(s.section), s.rows) << s.section;
    }
}

TEST_F(SiteSummaryTest, SplitSummarySectionPrintsEachRowOnce)
{
    CViewTabSiteSummary& view = Open(m_fixture);
    // 13 lines a page: the header and the caption leave room for three of
    // the first section's five rows on page 1; the other two go to page 2,
    // and the last section splits over pages 3 and 4.
    CRecordingPrintSurface::Metrics metrics;
    // Room for exactly 13 font lines between the top and bottom margins forces the AM part onto
    // four pages.
    metrics.deviceHeight = 2 * CPrintHelper::kPageMargin + 13 * metrics.fontHeight;
    CRecordingPrintSurface surface(metrics);
    CDlgTabSiteAMSummary& page = *view.GetAmPage();
    page.SetupPage(surface);
    // Clear undoes this counting setup before PrintWholeSummaryPart sets the page up again.
    ASSERT_EQ(page.GetPageCount(), 4);
    page.Clear();
    PrintWholeSummaryPart(page, surface);
    QStringList rows;
    for (const auto& record : surface.texts)
    {
        if (record.text.contains(QStringLiteral(":   ")))
            rows << record.text;
        EXPECT_LE(record.rect.bottom, metrics.deviceHeight - CPrintHelper::kPageMargin) << record.text.toStdString();
    }
    // Any row printed twice across a page split would raise the count above 14 or leave
    // duplicates.
    ASSERT_EQ(rows.size(), 14);
    EXPECT_EQ(rows.removeDuplicates(), 0);
    const auto onPage = [&](const QString& text) {
        for (const auto& record : surface.texts)
            if (record.text == text)
                return record.page;
        return -1;
    };
    EXPECT_EQ(onPage(QStringLiteral("Mean:   65.100")), 0);
    EXPECT_EQ(onPage(QStringLiteral("Median:   58.050")), 1);
    EXPECT_EQ(onPage(QStringLiteral("Med via POT:   ")), 1);
    EXPECT_EQ(onPage(QStringLiteral("Start year:   2001")), 2);
    EXPECT_EQ(onPage(QStringLiteral("End year:   2010")), 3);
}

TEST_F(SiteSummaryTest, PrintedQmedRows)
{
    // An ungauged site: the rural line alone, labelled like the observed one.
    auto ungauged = std::make_unique<CStation>();
    ungauged->SetNumber(28300);
    SetSummaryFixtureDescriptors(*ungauged, false);
    CStation* site = AddStation(std::move(ungauged));
    CViewTabSiteSummary& view = Open(site);
    CDlgTabSiteQMEDSummary& page = *view.GetQmedPage();
    CRecordingPrintSurface surface;
    page.SetupPage(surface);
    // For an ungauged site, section 0 has three heading lines and only the descriptor row. Section
    // 1 is empty.
    EXPECT_EQ(page.GetSectionHeadingLines(0), 3);
    EXPECT_EQ(page.GetSectionRowCount(0), 1);
    EXPECT_EQ(page.GetSectionRowCount(1), 0);
    CPrintLine line = page.GetPageRect();
    page.PrintSectionHeading(0, line);
    page.PrintSectionRows(0, 0, 1, line);
    EXPECT_EQ(surface.Texts(), (std::vector<QString>{"QMED ", "Using catchment descriptors QMED(cds):   29.750"}));

    // POT preferred with a dispersion of 1.5: six rows, the note between
    // empty lines.
    CStation* preferring = AddStation(MakePotPreferringStation(28301));
    m_doc->SetUsePotQmed(1);
    m_doc->SetPotDispersion(1.5);
    // The preferring station becomes the current station as well as the hint's object.
    m_doc->SetCurrentStation(preferring);
    m_doc->UpdateAllViewsEx(nullptr, 0x2, preferring);
    ASSERT_EQ(page.GetSectionRowCount(0), 6);
    surface.ClearRecords();
    line = page.GetPageRect();
    page.PrintSectionRows(0, 0, 6, line);
    EXPECT_EQ(surface.Texts(),
              (std::vector<QString>{"Using catchment descriptors QMED(cds):   29.750",
                                    "Using flood peak data       QMED(obs):   " + Text(page, 1283),
                                    "QMED(obs) has been calculated using the POT dispersion value of 1.500.",
                                    "The standard value is 1.380."}));
    EXPECT_FALSE(Text(page, 1283).isEmpty());
    // Rows are 100 units high on the default surface: six rows move the line down 600, and the
    // third text (the note's first line) starts on row 3 at 300.
    EXPECT_EQ(line.top, CPrintHelper::kPageMargin + 6 * 100);
    EXPECT_EQ(surface.texts[2].rect.top, CPrintHelper::kPageMargin + 3 * 100);
    // A split prints only the rows given: the note's second half.
    surface.ClearRecords();
    // The arguments are section, first row and row count. Rows 4 and 5 carry only the note's
    // second sentence and the closing empty line.
    page.PrintSectionRows(0, 4, 2, line);
    EXPECT_EQ(surface.Texts(), (std::vector<QString>{"The standard value is 1.380."}));
    page.Clear();
}

TEST_F(SiteSummaryTest, PrintedPartsFollowTheShownPages)
{
    CViewTabSiteSummary& view = Open(m_fixture);
    using Parts = std::vector<CTNPrintingDialog*>;
    // Only shown pages are print parts. With no POT data the POT page is not one, and the print
    // command is enabled.
    EXPECT_EQ(view.GetPrintingView().GetParts(), (Parts{view.GetAmPage(), view.GetQmedPage()}));
    EXPECT_TRUE(Frame().GetCommands().GetState(CTarnelView::kCommandPrint).enabled);

    // POT data arrive without a hint: the preparation brings the pages up to
    // date before it counts, and as part of a larger job it adds one page a
    // part to the job's count without a print dialog.
    AddSummaryPrintPeaks(*m_fixture);
    // The fallback printer stands in for a default printer during the preparation, and the
    // previous source is restored straight after it.
    const DefaultPrinterSource previous = SetDefaultPrinterSource([] { return MakeFallbackPrinter(); });
    // 0 makes the view part of a larger job: no print dialog is shown, and each part adds one page
    // to maxPage, so 2 becomes 5.
    view.SetPrintOwnJob(0);
    CPrintInfo info;
    info.maxPage = 2;
    EXPECT_TRUE(view.OnPreparePrinting(info));
    SetDefaultPrinterSource(previous);
    EXPECT_EQ(Tabs(view), QStringList({"AM", "POT", "QMED "}));
    EXPECT_EQ(view.GetPrintingView().GetParts(), (Parts{view.GetAmPage(), view.GetPotPage(), view.GetQmedPage()}));
    EXPECT_EQ(info.maxPage, 2 + 3);
    // The preparation ends with the AM page no longer holding a print surface.
    EXPECT_EQ(view.GetAmPage()->GetSurface(), nullptr);
}

// The text of a PDF file by pdftotext, pages split at form feeds; empty
// when the program is missing.
QStringList SummaryPdfPages(const QString& path)
{
    // pdftotext writes to standard output ("-"). -layout keeps the text in rows, and each page
    // ends with a form feed.
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!process.waitForFinished(30000))
        return {};
    // SkipEmptyParts drops the empty piece after the last form feed, so the list holds one string
    // per page.
    return QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
}

TEST_F(SiteSummaryTest, PrintsToAPdfAt600Dpi)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("summary.pdf"));
    AddSummaryPrintPeaks(*m_fixture);
    CViewTabSiteSummary& view = Open(m_fixture);
    const DefaultPrinterSource previous = SetDefaultPrinterSource([] { return MakeFallbackPrinter(); });
    int resolution = 0;
    // Stands in for the print dialog: it records the printer's resolution, redirects output to the
    // PDF file and accepts.
    m_ui.ExpectDialog([&](QDialog& dialog) {
        QPrinter* printer = dynamic_cast<QPrintDialog&>(dialog).printer();
        resolution = printer->resolution();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(path);
        return static_cast<int>(QDialog::Accepted);
    });
    EXPECT_TRUE(Frame().ExecuteCommand(CTarnelView::kCommandPrint));
    SetDefaultPrinterSource(previous);
    EXPECT_EQ(resolution, 600);

    // Kept for a look, as the screenshots are.
    const QString shots = qEnvironmentVariable("TARNEL_SCREENSHOT_DIR");
    if (!shots.isEmpty())
        QFile::copy(path, QDir(shots).filePath(QStringLiteral("site-summary-print.pdf")));
    const QStringList pages = SummaryPdfPages(path);
    // One page per part: AM, POT and QMED, in tab order.
    ASSERT_EQ(pages.size(), 3);
    const QString station = QStringLiteral("Station : %1 (%2)").arg(m_fixture->GetNumber()).arg(site_fixture::kName);
    const struct
    {
        const char* caption;
        const char* row;
    } expected[] = {{"AM", "Mean: 65.100"}, {"POT", "Threshold: 40.000"},
                    {"QMED", "Using catchment descriptors QMED(cds): 29.750"}};
    for (int i = 0; i < 3; ++i)
    {
        // simplified collapses the layout spacing, so "Mean:   65.100" is matched as "Mean:
        // 65.100".
        const QString text = pages[i].simplified();
        SCOPED_TRACE(text.toStdString());
        EXPECT_TRUE(text.startsWith(QStringLiteral("TARNEL 5 - NRFA Peak Flow Data Printed : ")));
        EXPECT_TRUE(text.contains(station));
        EXPECT_TRUE(text.contains(QStringLiteral("Single-site summary information - ")));
        EXPECT_TRUE(text.contains(QString::fromLatin1(expected[i].caption)));
        EXPECT_TRUE(text.contains(QString::fromLatin1(expected[i].row)));
    }
}

}  // namespace
