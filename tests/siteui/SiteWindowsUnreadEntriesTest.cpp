// A project whose site has annual maxima that cannot be read, opened in the
// real main window: the note is shown once, every site window opens on the
// readable years without marking the project modified, a save keeps the
// unread entries in the file, and Export Site writes them into the station
// files or names those the files cannot hold.

#include "shell/AppTestSupport.h"

#include "controls/DlgEditModeControl.h"
#include "controls/FrmTarnelBase.h"
#include "controls/SpreadGrid.h"
#include "project/AnnualMaximaEntries.h"
#include "project/DocTarnelQOV.h"
#include "series/Date.h"
#include "shell/DocTemplates.h"
#include "siteui/DlgAMStationRecords.h"
#include "siteui/FrmStationDetails.h"
#include "siteui/HistoricDataViews.h"
#include "siteui/SiteFrames.h"
#include "siteui/SiteSettingsEditors.h"
#include "siteui/SiteViews.h"
#include "siteui/ViewTabDetails.h"
#include "stations/Station.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

#include <functional>

namespace
{

using namespace app_test;

const std::vector<std::string> kUnread = {
    R"(<AMValue date="2031-01-15 09:00:00Z" flow="11,639" />)",
    R"(<AMValue date="2032-01-15 09:00:00Z" flow="abc" />)",
    R"(<AMValue date="2033-01-15 09:00:00Z" flow="1e39" />)",
    R"(<AMValue date="2034-13-15 09:00:00Z" flow="52.000" />)",
};

class SiteWindowsUnreadEntriesTest : public ShellAppTest
{
protected:
    void SetUp() override
    {
        // The historical data view sets the dates' separator for the whole
        // process; the other tests expect the one they started with.
        m_separator = CDate::GetSeparator();
        PrepareSettings();
        ASSERT_TRUE(Start());
        // The new project the program starts with gives way.
        Frame().CloseProject();
        RegisterSiteFrames();
        RegisterSiteViews();
        RegisterHistoricDataViews();
        RegisterSiteSettingsEditors();
    }
    void TearDown() override
    {
        Frame().CloseAllChildren();
        QCoreApplication::processEvents();
        RegisterDocTemplateFactory("CViewStationDetails", "CFrmStationDetails", {});
        RegisterDocTemplateFactory("CViewTabSiteSummary", "CFrmSiteSummary", {});
        CDate::SetSeparator(m_separator);
    }

    // The sample project whose site's water year 1975 keeps 17.753 and
    // refuses 99999.5, opened with its load note.
    void OpenWithRefusedValue(CDocTarnelQOV*& project)
    {
        std::string text = ReadFile(kSamples / "project" / "sample.txml");
        text = tarnel_test::WithAnnualMaximaEntries(text, 0,
                                                    {R"(<AMValue date="1976-01-07 09:00:00Z" flow="99999.5" />)"});
        const fs::path path = m_home.Path() / "refused.txml";
        tarnel_test::WriteBytes(path, text);
        m_ui.ExpectMessageBox(QMessageBox::Ok);
        Frame().OpenProject(path.string());
        ASSERT_EQ(m_ui.messageBoxes.size(), 1u);
        project = Frame().GetProject();
        ASSERT_NE(project, nullptr);
        ASSERT_NE(project->GetSiteOfInterest(), nullptr);
        ASSERT_FLOAT_EQ(project->GetSiteOfInterest()->GetAnnualMaxima()->GetValues().GetHead()->GetValue(), 17.753f);
        // The site's record can be edited only in a project without pooling
        // groups.
        project->DeleteAllPoolingGroups();
    }

    // The sample project with the unread entries at the end of its site's
    // annual maxima, where the writer puts them.
    std::string WriteDamagedSample()
    {
        const fs::path path = m_home.Path() / "damaged.txml";
        tarnel_test::WriteBytes(path, tarnel_test::WithAnnualMaximaEntries(
                                          ReadFile(kSamples / "project" / "sample.txml"), 0, kUnread));
        return path.string();
    }

private:
    char m_separator = ' ';
};

TEST_F(SiteWindowsUnreadEntriesTest, SiteWindowsOpenWithoutMarkingTheProjectAndTheSaveKeepsTheEntries)
{
    CDocTarnelQOV sample;
    ASSERT_EQ(sample.OpenProject((kSamples / "project" / "sample.txml").string()), 0);
    const int years = sample.GetSiteOfInterest()->GetRecordLength(1);

    m_ui.ExpectMessageBox(QMessageBox::Ok);
    Frame().OpenProject(WriteDamagedSample());
    ASSERT_EQ(m_ui.messageBoxes.size(), 1u);
    EXPECT_NE(m_ui.messageBoxes[0].text.indexOf(QStringLiteral("4 entries could not be read")), -1)
        << m_ui.messageBoxes[0].text.toStdString();
    CDocTarnelQOV* project = Frame().GetProject();
    ASSERT_NE(project, nullptr);
    CStation* site = project->GetSiteOfInterest();
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(site->GetRecordLength(1), years);
    project->SetCurrentStation(site);

    const struct
    {
        const char* name;
        std::function<QMdiSubWindow*()> open;
    } windows[] = {
        {"single site analysis", [this] { return Frame().OnSingleSiteAnalysis(); }},
        {"summary information", [this] { return Frame().OnSummaryInformation(); }},
        {"historical data", [this] { return Frame().OnHistoricalData(); }},
        {"time series graphs", [this] { return Frame().OnSiteTimeSeriesGraphs(); }},
        {"fittings", [this] { return Frame().OnFittings(); }},
        {"single fitting", [this] { return Frame().OnSingleFitting(); }},
        {"frequency graph", [this] { return Frame().OnFrequencyGraph(); }},
    };
    for (const auto& window : windows)
    {
        QMdiSubWindow* opened = window.open();
        QCoreApplication::processEvents();
        EXPECT_NE(opened, nullptr) << window.name;
        EXPECT_FALSE(project->IsModifiedDeep()) << window.name;
        // Every tab of the station details: the annual maxima, the peaks and
        // the catchment descriptors.
        if (auto* details = qobject_cast<CFrmStationDetails*>(opened))
        {
            CViewTabDetails* tabs = details->GetTabView();
            ASSERT_NE(tabs, nullptr);
            for (std::size_t i = 0; i < tabs->GetPages().size(); ++i)
            {
                tabs->SelectTab(static_cast<int>(i));
                QCoreApplication::processEvents();
                EXPECT_FALSE(project->IsModifiedDeep()) << window.name << " tab " << i;
            }
        }
    }
    EXPECT_EQ(site->GetRecordLength(1), years);
    EXPECT_EQ(m_ui.messageBoxes.size(), 1u);

    // Saved under a new name, the file holds every unread entry as read.
    const fs::path saved = m_home.Path() / "saved.txml";
    ASSERT_TRUE(project->SaveProject(saved.string()));
    const std::string text = ReadFile(saved);
    for (const std::string& entry : kUnread)
        EXPECT_NE(text.find(entry), std::string::npos) << entry;
}

TEST_F(SiteWindowsUnreadEntriesTest, ExportSiteWritesTheKeptEntriesOrNamesThoseLeftOut)
{
    // Besides the four unread annual maxima: a second value in water year
    // 1975, which keeps 17.753, and a peak that cannot be read.
    std::string text = ReadFile(WriteDamagedSample());
    const std::string refused = R"(<AMValue date="1976-01-07 09:00:00Z" flow="99.5" />)";
    const std::string peak = R"(<POTValue date="2001-02-30 12:00:00Z" flow="31.000" />)";
    text = tarnel_test::WithAnnualMaximaEntries(text, 0, {refused});
    const std::size_t peaksEnd = text.find("</POTValues>");
    ASSERT_NE(peaksEnd, std::string::npos);
    text.insert(text.rfind('\n', peaksEnd) + 1, "\t\t\t\t\t" + peak + "\n");
    const fs::path project = m_home.Path() / "kept.txml";
    tarnel_test::WriteBytes(project, text);

    m_ui.ExpectMessageBox(QMessageBox::Ok);
    Frame().OpenProject(project.string());
    ASSERT_EQ(m_ui.messageBoxes.size(), 1u);
    CDocTarnelQOV* document = Frame().GetProject();
    ASSERT_NE(document, nullptr);
    CStation* site = document->GetSiteOfInterest();
    ASSERT_NE(site, nullptr);
    const int amValues = site->GetAnnualMaxima()->GetValueCount(CBaseRecord::kCountAll, 1, 0);
    const int peaks = site->GetPeakOverThreshold()->GetValues().GetCount();
    document->SetCurrentStation(site);

    // The site dashboard's Export Site.
    QMdiSubWindow* dashboard = Frame().OnSingleSiteAnalysis();
    QCoreApplication::processEvents();
    ASSERT_NE(dashboard, nullptr);
    auto* exportSite = dashboard->findChild<QPushButton*>(QStringLiteral("1616"));
    ASSERT_NE(exportSite, nullptr);
    const fs::path folder = m_home.Path() / "export";
    fs::create_directories(folder);
    const QString stationFile = QString::fromStdString((folder / "site.xml").string());
    m_ui.ExpectFileDialog(CUiFileDialogResult{true, {stationFile}, {}});
    m_ui.ExpectMessageBox(QMessageBox::Ok);
    exportSite->click();
    QCoreApplication::processEvents();
    ASSERT_EQ(m_ui.messageBoxes.size(), 2u);

    // A comma inside a flow would split it in a text file: that entry alone
    // is left out, and named.
    const std::string message = m_ui.messageBoxes[1].text.toStdString();
    EXPECT_EQ(message, "Site exported to " + stationFile.toStdString() +
                           "\n\nThe station files cannot hold one of the entries the project keeps unused, so the "
                           "export leaves out:\nsite.AM: date=\"2031-01-15 09:00:00Z\" flow=\"11,639\"");
    EXPECT_EQ(m_ui.messageBoxes[1].icon, QMessageBox::Warning);

    // Every value, and every other kept entry once, after the values.
    const std::string am = ReadFile(folder / "site.AM");
    const std::string pt = ReadFile(folder / "site.PT");
    for (const std::string& line : {std::string("\n1976-01-07 09:00:00Z, 99.5\n"),
                                    std::string("\n2032-01-15 09:00:00Z, abc\n"),
                                    std::string("\n2033-01-15 09:00:00Z, 1e39\n"),
                                    std::string("\n2034-13-15 09:00:00Z, 52.000\n")})
    {
        const std::size_t at = am.find(line);
        EXPECT_NE(at, std::string::npos) << line << am;
        EXPECT_EQ(am.find(line, at + 1), std::string::npos) << line;
    }
    EXPECT_NE(pt.find("\n2001-02-30 12:00:00Z, 31.000\n[END]\n"), std::string::npos) << pt;

    // Loaded again, the station files give the same values and keep the
    // same entries unused.
    CStation exported;
    ASSERT_TRUE(exported.LoadFile((folder / "site.xml").string(), ""));
    EXPECT_EQ(exported.GetAnnualMaxima()->GetValueCount(CBaseRecord::kCountAll, 1, 0), amValues);
    EXPECT_EQ(exported.GetAnnualMaxima()->GetMean(0), site->GetAnnualMaxima()->GetMean(0));
    EXPECT_EQ(exported.GetPeakOverThreshold()->GetValues().GetCount(), peaks);
    EXPECT_EQ(exported.GetAnnualMaxima()->GetKeptEntries().size(), 4u);
    EXPECT_EQ(exported.GetPeakOverThreshold()->GetKeptEntries().size(), 1u);
}

TEST_F(SiteWindowsUnreadEntriesTest, DeletingAYearsValueUsesItsRefusedValueAsReopeningDoes)
{
    CDocTarnelQOV* project = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenWithRefusedValue(project));
    CStation* site = project->GetSiteOfInterest();
    CAnnualMaxima& am = *site->GetAnnualMaxima();
    const int years = am.GetValueCount(CBaseRecord::kCountUsed, 0, 0);
    project->SetCurrentStation(site);

    // The AM page: Edit, the first row, Delete, Save.
    auto* details = qobject_cast<CFrmStationDetails*>(Frame().OnSingleSiteAnalysis());
    QCoreApplication::processEvents();
    ASSERT_NE(details, nullptr);
    CDlgAMStationRecords& page = *details->GetTabView()->GetAmPage();
    page.GetEditModePanel()->OnEdit();
    page.GetValuesGrid().SelectBlock(CGridRange::Rows(1, 1));
    page.OnValuesBlockSelected(-1, 1, -1, 1);
    m_ui.ExpectMessageBox(QMessageBox::Ok);
    page.OnDeleteValue();
    page.GetEditModePanel()->OnEdit();
    QCoreApplication::processEvents();

    // The year's refused value is its value now, and the user is told.
    ASSERT_EQ(m_ui.messageBoxes.size(), 2u);
    EXPECT_EQ(m_ui.messageBoxes[1].icon, QMessageBox::Information);
    EXPECT_NE(m_ui.messageBoxes[1].text.indexOf(QStringLiteral("99999.500 of 07 Jan 1976 (water year 1975)")), -1)
        << m_ui.messageBoxes[1].text.toStdString();
    EXPECT_FLOAT_EQ(am.GetValues().GetHead()->GetValue(), 99999.5f);
    EXPECT_EQ(am.GetValueCount(CBaseRecord::kCountUsed, 0, 0), years);
    EXPECT_TRUE(am.GetKeptEntries().empty());
    EXPECT_EQ(page.GetValuesGrid().GetSheet().GetDisplayText(3, 1), "99999.500");

    // Saved and opened again, the project uses the values the session showed.
    const float mean = am.GetMean(0);
    const fs::path saved = m_home.Path() / "saved.txml";
    ASSERT_TRUE(project->SaveProject(saved.string()));
    CDocTarnelQOV reopened;
    ASSERT_EQ(reopened.OpenProject(saved.string()), 0);
    CAnnualMaxima& reread = *reopened.GetSiteOfInterest()->GetAnnualMaxima();
    EXPECT_EQ(reread.GetValueCount(CBaseRecord::kCountUsed, 0, 0), years);
    EXPECT_FLOAT_EQ(reread.GetMean(0), mean);
    EXPECT_TRUE(reread.GetKeptEntries().empty());
    EXPECT_EQ(m_ui.messageBoxes.size(), 2u);
}

TEST_F(SiteWindowsUnreadEntriesTest, MissingOnAYearWithARefusedValueKeepsTheYearMissing)
{
    CDocTarnelQOV* project = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenWithRefusedValue(project));
    CStation* site = project->GetSiteOfInterest();
    CAnnualMaxima& am = *site->GetAnnualMaxima();
    const int years = am.GetValueCount(CBaseRecord::kCountUsed, 0, 0);
    const float mean = am.GetMean(0);
    // The mean without 1975, from the flows the file holds.
    double sum = 0.0;
    for (const auto& value : am.GetValues())
        sum += value->IsValid() ? value->GetValue() : 0.0f;
    const double meanWithout = (sum - 17.753) / (years - 1);
    project->SetCurrentStation(site);

    auto* details = qobject_cast<CFrmStationDetails*>(Frame().OnSingleSiteAnalysis());
    QCoreApplication::processEvents();
    ASSERT_NE(details, nullptr);
    CDlgAMStationRecords& page = *details->GetTabView()->GetAmPage();
    CSpreadGrid& grid = page.GetValuesGrid();
    page.GetEditModePanel()->OnEdit();
    const auto missingOnRowOne = [&] {
        m_ui.ExpectPopupMenu(QStringLiteral("Missing"));
        page.OnValuesRightClick(CSpreadGrid::ClickCell, 3, 1, 5, 5);
        QCoreApplication::processEvents();
    };

    // Missing: the year is out of every figure, no value comes into use.
    missingOnRowOne();
    EXPECT_EQ(m_ui.messageBoxes.size(), 1u);
    EXPECT_TRUE(am.GetValues().GetHead()->IsRejected());
    EXPECT_EQ(am.GetValueCount(CBaseRecord::kCountUsed, 0, 0), years - 1);
    EXPECT_NEAR(am.GetMean(0), meanWithout, 1e-3);
    EXPECT_EQ(am.GetKeptEntries().size(), 1u);
    EXPECT_EQ(grid.GetSheet().GetDisplayText(3, 1), "");

    // Missing again: the value is back.
    missingOnRowOne();
    EXPECT_TRUE(am.GetValues().GetHead()->IsValid());
    EXPECT_FLOAT_EQ(am.GetValues().GetHead()->GetValue(), 17.753f);
    EXPECT_FLOAT_EQ(am.GetMean(0), mean);
    EXPECT_EQ(grid.GetSheet().GetDisplayText(3, 1), "17.753");

    // Missing, Save, and the project saved and opened again: the year is
    // still marked missing, out of every figure, the refused value unused.
    missingOnRowOne();
    page.GetEditModePanel()->OnEdit();
    QCoreApplication::processEvents();
    EXPECT_EQ(m_ui.messageBoxes.size(), 1u);
    const fs::path saved = m_home.Path() / "saved.txml";
    ASSERT_TRUE(project->SaveProject(saved.string()));
    CDocTarnelQOV reopened;
    ASSERT_EQ(reopened.OpenProject(saved.string()), 0);
    CAnnualMaxima& reread = *reopened.GetSiteOfInterest()->GetAnnualMaxima();
    EXPECT_EQ(reread.GetValueCount(CBaseRecord::kCountUsed, 0, 0), years - 1);
    EXPECT_NEAR(reread.GetMean(0), meanWithout, 1e-3);
    EXPECT_EQ(reread.GetKeptEntries(), am.GetKeptEntries());
    EXPECT_TRUE(reread.GetValues().GetHead()->IsRejected());
    EXPECT_TRUE(reread.GetValues().GetHead()->IsMarkedMissing());
    ASSERT_TRUE(reread.SetValueStatus(0, CStationValue::kStatusValid));
    EXPECT_FLOAT_EQ(reread.GetMean(0), mean);
    EXPECT_EQ(m_ui.messageBoxes.size(), 1u);
}

// In the real main window, whose key routing swallows Enter and Escape in
// tab pages: a grid cell being edited still takes them. Enter keeps the
// typed flow, Escape drops it; a refused text keeps the cell in edit, said.
TEST_F(SiteWindowsUnreadEntriesTest, EnterAndEscapeReachTheCellBeingEdited)
{
    const fs::path path = m_home.Path() / "keys.txml";
    fs::copy_file(kSamples / "project" / "sample.txml", path);
    Frame().OpenProject(path.string());
    CDocTarnelQOV* project = Frame().GetProject();
    ASSERT_NE(project, nullptr);
    CStation* site = project->GetSiteOfInterest();
    ASSERT_NE(site, nullptr);
    // A site's values are edited only while no pooling group holds it.
    while (project->GetPoolingGroupCount() > 0)
        project->RemovePoolingGroup(project->GetPoolingGroupAt(0));
    project->SetCurrentStation(site);
    auto* details = qobject_cast<CFrmStationDetails*>(Frame().OnSingleSiteAnalysis());
    QCoreApplication::processEvents();
    ASSERT_NE(details, nullptr);
    Frame().show();
    QApplication::setActiveWindow(&Frame());
    Frame().GetMdiArea()->setActiveSubWindow(details);
    QCoreApplication::processEvents();
    CDlgAMStationRecords& page = *details->GetTabView()->GetAmPage();
    CSpreadGrid& grid = page.GetValuesGrid();
    page.GetEditModePanel()->OnEdit();
    QCoreApplication::processEvents();
    const CAnnualMaxima& am = *site->GetAnnualMaxima();
    const float first = am.GetValues().GetHead()->GetValue();
    const auto editor = [&grid]() -> QLineEdit* {
        for (QLineEdit* line : grid.viewport()->findChildren<QLineEdit*>())
            if (line->isVisible())
                return line;
        return nullptr;
    };
    // Types into the flow of row 1, then presses the key on the editor.
    const auto typeThen = [&](const QString& text, Qt::Key key) {
        grid.SetActiveCell(3, 1);
        grid.setFocus();
        QTest::keyClicks(&grid, text.left(1));
        ASSERT_NE(editor(), nullptr);
        QTest::keyClicks(editor(), text.mid(1));
        QTest::keyClick(editor(), key);
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };

    typeThen(QStringLiteral("31"), Qt::Key_Escape);
    EXPECT_EQ(editor(), nullptr);
    EXPECT_FLOAT_EQ(am.GetValues().GetHead()->GetValue(), first);

    typeThen(QStringLiteral("31"), Qt::Key_Return);
    EXPECT_EQ(editor(), nullptr);
    EXPECT_FLOAT_EQ(am.GetValues().GetHead()->GetValue(), 31.0f);
    EXPECT_EQ(grid.GetSheet().GetDisplayText(3, 1), "31.000");

    m_ui.ExpectMessageBox(QMessageBox::Ok);
    typeThen(QStringLiteral("abc"), Qt::Key_Enter);
    ASSERT_EQ(m_ui.messageBoxes.size(), 1u);
    EXPECT_NE(editor(), nullptr) << "the refused text stays in edit";
    EXPECT_FLOAT_EQ(am.GetValues().GetHead()->GetValue(), 31.0f);
    QTest::keyClick(editor(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(editor(), nullptr);
    EXPECT_TRUE(details->isVisible());
}

}  // namespace
