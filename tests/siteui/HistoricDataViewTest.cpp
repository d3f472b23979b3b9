// The historical data view on the fixture station (annual maxima of the
// water years 2000 to 2009, October years): CSV import, the inputs and
// Apply, the fitted rows and results, the settings and buttons; and the
// site time-series tab views with spy pages.

#include "SampleProgramTestSupport.h"
#include "SiteViewsHarness.h"

#include "project/TestFolders.h"
#include "qtsupport/UnwoundQtLeaksIgnored.h"

#include "controls/ColorStatic.h"
#include "controls/EditFloat.h"
#include "controls/EditInt.h"
#include "controls/TabCtrlExt.h"
#include "controls/TabDialog.h"
#include "project/ViewHints.h"
#include "project/DlgStandardiseHist.h"
#include "series/HistoricData.h"
#include "series/StationGap.h"
#include "series/StationValue.h"
#include "controls/CommandGuard.h"
#include "siteui/DlgTabSiteChartTS.h"
#include "siteui/FrmStationHistoricData.h"
#include "siteui/ViewStationHistoricData.h"
#include "siteui/ViewTabSiteGraphs.h"

#include <fmt/format.h>

#include <QCheckBox>
#include <QDialog>
#include <QRadioButton>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace
{

class CHistoricHintSpy : public CIDocView
{
public:
    void OnUpdate(CIDocView*, unsigned hint, CObject* object) override
    {
        hints.emplace_back(hint, object);
        if (std::exchange(throwOnUpdate, false))
            throw std::bad_alloc();
    }
    std::vector<std::pair<unsigned, CObject*>> hints;
    bool throwOnUpdate = false;  // the next update runs out of memory
};

class HistoricDataViewTest : public siteui_test::SiteViewsHarness
{
protected:
    void SetUp() override
    {
        SiteViewsHarness::SetUp();
        m_folder = std::filesystem::temp_directory_path() / ("tarnel-historic-view-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
        m_document.AddView(&m_spy);
    }
    void TearDown() override
    {
        m_document.RemoveView(&m_spy);
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
        CDate::SetSeparator(' ');
    }

    // Opens the view in a frame of 760 x 860, or at the size the view gives
    // its frame.
    CViewStationHistoricData* OpenHistoricView(bool ownSize = false)
    {
        auto* view = new CViewStationHistoricData;
        auto* frame = new CFrmStationHistoricData;
        frame->Create({view}, &m_area);
        if (!ownSize)
            frame->resize(760, 860);
        QCoreApplication::processEvents();
        m_document.UpdateAllViewsEx(nullptr, ViewHint::kStationDetails, m_station);
        QCoreApplication::processEvents();
        return view;
    }

    std::string WriteHistoricCsv(const std::string& name, const std::string& text) const
    {
        const std::string path = (m_folder / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // Imports through the button and the scripted open dialog.
    void ImportThroughDialog(CViewStationHistoricData& view, const std::string& path)
    {
        CUiFileDialogResult chosen;
        chosen.accepted = true;
        chosen.files = QStringList{QString::fromStdString(path)};
        m_ui.ExpectFileDialog(chosen);
        view.GetImportButton().click();
    }

    static void TypeInto(QLineEdit& edit, const QString& text)
    {
        edit.clear();
        QTest::keyClicks(&edit, text);
    }

    // Whether the edit shows its whole text once painted: its first
    // character at its left edge and its last before its right one, nothing
    // scrolled out of sight.
    static bool ShowsWholeText(QLineEdit& edit)
    {
        edit.grab();
        const int middle = edit.height() / 2;
        return edit.cursorPositionAt(QPoint(0, middle)) == 0 &&
               edit.cursorPositionAt(QPoint(edit.width() - 1, middle)) == edit.text().size();
    }

    static void AddHistoricEvent(CStation& station, const CDate& date, float flow)
    {
        auto value = std::make_unique<CStationValue>(date, flow, 1);
        ASSERT_TRUE(station.GetHistoricData()->AddValue(value));
    }

    std::vector<std::string> ValueRows(CViewStationHistoricData& view) const
    {
        std::vector<std::string> rows;
        const CGridSheetModel& sheet = view.GetValuesGrid().GetSheet();
        for (int row = 1; row <= sheet.GetRowCount(); ++row)
            rows.push_back(sheet.GetText(1, row) + " | " + sheet.GetText(2, row));
        return rows;
    }

    std::filesystem::path m_folder;
    CHistoricHintSpy m_spy;
};

TEST_F(HistoricDataViewTest, OpeningShowsTheStationAndGaugedRecord)
{
    CViewStationHistoricData* view = OpenHistoricView();
    // The window writes its own dates with "/"; the program's stay as they were.
    EXPECT_EQ(CDate::GetSeparator(), ' ');
    EXPECT_EQ(view->GetFieldText(1544), "27001");
    EXPECT_EQ(view->GetFieldText(1545), "Fixture Brook");
    EXPECT_EQ(view->GetFieldText(1555), "01/Oct/2000");
    EXPECT_EQ(view->GetFieldText(1558), "30/Sep/2010");
    EXPECT_EQ(view->GetFieldText(1560), "-");
    EXPECT_EQ(view->GetFieldText(1586), "-");
    EXPECT_EQ(view->GetFieldText(1587), "-");
    // The fixture's values are new: the station has unsaved changes.
    ASSERT_TRUE(m_station->HasUnsavedChanges());
    EXPECT_EQ(view->GetParentFrame()->windowTitle().toStdString(),
              "Station historical data - " + std::string(FormatStationLabelUnmarked(m_station)) + "*");
    EXPECT_FALSE(view->GetApplyButton().isEnabled());
    EXPECT_FALSE(view->GetConfidenceCheck().isChecked());
    EXPECT_EQ(view->GetMethodList().count(), 3);
    EXPECT_EQ(view->GetMethodList().itemText(2), "Method 1b (event only)");
    EXPECT_EQ(view->GetImportButton().toolTip(), "Import historical data from CSV file");
    // Only the systematic row is fitted without a threshold.
    const CGridSheetModel& parameters = view->GetParameterGrid().GetSheet();
    EXPECT_EQ(parameters.GetText(1, 1), "Systematic");
    EXPECT_FALSE(parameters.GetText(3, 1).empty());
    EXPECT_TRUE(parameters.GetText(3, 2).empty());
    EXPECT_EQ(view->GetResultsGrid().GetSheet().GetRowCount(),
              static_cast<int>(m_document.GetReturnPeriodList().size()));
    EXPECT_FALSE(view->OnFilePrint());
}

TEST_F(HistoricDataViewTest, ImportFillsTheGridAndMarksTheProjectModified)
{
    CViewStationHistoricData* view = OpenHistoricView();
    m_document.SetModifiedFlag(false);
    ImportThroughDialog(*view, WriteHistoricCsv("events.csv", "1875\r\n03/1880\r\n12/03/1890,150.5\r\n1895,\r\n"));
    ASSERT_EQ(m_ui.fileDialogs.size(), 1u);
    EXPECT_EQ(m_ui.fileDialogs[0].mode, CUiFileDialogCall::Mode::OpenFile);
    EXPECT_TRUE(m_ui.fileDialogs[0].nameFilters.join("|").contains("Comma Separated File (*.csv)"));
    EXPECT_TRUE(m_ui.messageBoxes.empty());
    EXPECT_EQ(ValueRows(*view), (std::vector<std::string>{"02/Jul/1875 | ", "15/Mar/1880 | ",
                                                          "12/Mar/1890 | 150.500", "02/Jul/1895 | "}));
    EXPECT_EQ(view->GetFieldText(1554), "4");
    // The period runs from water year 1874 to the day before the gauged start.
    EXPECT_EQ(m_station->GetHistoricData()->GetPeriodYears(), 126);
    EXPECT_EQ(view->GetPeriodEdit().text(), "126");
    EXPECT_EQ(view->GetFieldText(1561), "30/Sep/2000");
    EXPECT_TRUE(m_document.IsModified());
}

TEST_F(HistoricDataViewTest, ImportProblemsShowTheirMessage)
{
    AddHistoricEvent(*m_station, CDate(1850, 5, 5, 12, 0, 0), 300.0f);
    CViewStationHistoricData* view = OpenHistoricView();
    const struct
    {
        std::string path;
        std::string message;
        std::vector<std::string> rows;
    } cases[] = {
        // A line that cannot be read: named, and the events held before stay.
        {WriteHistoricCsv("stop.csv", "1875,200\n1/xx/1875\n1880\n"),
         "There is an issue with your imported data (4). Please refer to the help text for the correct data "
         "format.\n\nLine 2, \"1/xx/1875\": the date is not a day/month/year (a day of the month, a month from 1 to "
         "12, a year from 100 to 9999).\n\nNothing was imported: the historical data are as they were.",
         {"05/May/1850 | 300.000"}},
        // Refused: the events held before stay.
        {WriteHistoricCsv("late.csv", "1875,200\n2001\n"),
         "The date of historical records may not be after the start of gauged records on 01/Oct/2000, please check "
         "your data.",
         {"05/May/1850 | 300.000"}},
        {WriteHistoricCsv("header.csv", "Date,Flow\n1875\n"),
         "There is an issue with your imported data (1). Please refer to the help text for the correct data "
         "format.\n\nLine 1, \"Date,Flow\": the date is not a year, a month/year or a day/month/year (years 100 to "
         "9999).\n\nNothing was imported: the historical data are as they were.",
         {"05/May/1850 | 300.000"}},
    };
    for (const auto& c : cases)
    {
        m_ui.ExpectMessageBox(QMessageBox::Ok);
        view->ImportFile(c.path);
        ASSERT_FALSE(m_ui.messageBoxes.empty());
        EXPECT_EQ(m_ui.messageBoxes.back().text.toStdString(), c.message);
        EXPECT_EQ(m_ui.messageBoxes.back().icon, QMessageBox::NoIcon);
        EXPECT_EQ(m_ui.messageBoxes.back().buttons, QMessageBox::Ok);
        EXPECT_EQ(ValueRows(*view), c.rows) << c.path;
    }
    // A file that cannot be opened keeps the events held before.
    view->ImportFile(WriteHistoricCsv("keep.csv", "1860,250\n"));
    const std::string missing = (m_folder / "missing.csv").string();
    m_ui.ExpectMessageBox(QMessageBox::Ok);
    view->ImportFile(missing);
    EXPECT_EQ(m_ui.messageBoxes.back().text.toStdString(), "Can't open file " + missing + " , error : 2");
    EXPECT_EQ(ValueRows(*view), std::vector<std::string>{"02/Jul/1860 | 250.000"});
    // Nor does a file far larger than any file of events (a sparse 2 GB
    // file), refused from its size and said with it.
    const std::string huge = (m_folder / "huge.csv").string();
    ASSERT_TRUE(tarnel_test::WriteSparseFile(huge, std::uint64_t{2} << 30));
    m_ui.ExpectMessageBox(QMessageBox::Ok);
    view->ImportFile(huge);
    EXPECT_EQ(m_ui.messageBoxes.back().text.toStdString(),
              "Can't open file " + huge +
                  ": it is 2 GB (2147483648 bytes), larger than a file of historical events can be (at most 16 MB).");
    EXPECT_EQ(ValueRows(*view), std::vector<std::string>{"02/Jul/1860 | 250.000"});
}

TEST_F(HistoricDataViewTest, ARefusedImportChangesNothing)
{
    // A stored record: one flood in water year 1914, period 86 years, threshold 120.
    AddHistoricEvent(*m_station, CDate(1915, 3, 15, 12, 0, 0), 300.0f);
    CHistoricData& record = *m_station->GetHistoricData();
    record.SetPerceptionThreshold(120.0f);
    record.SetPeriodYears(86);
    record.MarkTextFileWritten();  // as saved: nothing modified
    CViewStationHistoricData* view = OpenHistoricView();
    m_document.SetModifiedFlag(false);
    const auto results = [view] {
        std::vector<std::string> rows;
        const CGridSheetModel& sheet = view->GetResultsGrid().GetSheet();
        for (int row = 1; row <= sheet.GetRowCount(); ++row)
            rows.push_back(sheet.GetText(2, row) + " | " + sheet.GetText(3, row));
        return rows;
    };
    const std::vector<std::string> valuesBefore = ValueRows(*view);
    const std::vector<std::string> resultsBefore = results();
    ASSERT_EQ(view->GetPeriodEdit().text(), "86");

    // An earlier flood would make the period 100 years; a later one is after
    // the gauged start.
    m_ui.ExpectMessageBox(QMessageBox::Ok);
    view->ImportFile(WriteHistoricCsv("late.csv", "1901,250\n2001,100\n"));
    EXPECT_EQ(m_ui.messageBoxes.back().text.toStdString(),
              "The date of historical records may not be after the start of gauged records on 01/Oct/2000, please "
              "check your data.");
    EXPECT_EQ(ValueRows(*view), valuesBefore);
    EXPECT_EQ(view->GetPeriodEdit().text(), "86");
    EXPECT_EQ(view->GetFieldText(1587), "86");
    EXPECT_EQ(view->GetFieldText(1554), "1");
    EXPECT_EQ(results(), resultsBefore);
    EXPECT_EQ(record.GetPeriodYears(), 86);
    EXPECT_EQ(record.GetPerceptionThreshold(), 120.0f);
    EXPECT_FALSE(record.IsModified());
    EXPECT_FALSE(m_document.IsModified());
}

TEST_F(HistoricDataViewTest, ACancelledOrWrongFileChangesNothing)
{
    // Three events imported and saved.
    CViewStationHistoricData* view = OpenHistoricView();
    ImportThroughDialog(*view, WriteHistoricCsv("events.csv", "1875,180\n12/03/1890,150.5\n1895,210\n"));
    ASSERT_TRUE(m_ui.messageBoxes.empty());
    CHistoricData& record = *m_station->GetHistoricData();
    record.MarkTextFileWritten();
    m_document.SetModifiedFlag(false);
    const std::vector<std::string> rows = ValueRows(*view);
    ASSERT_EQ(rows.size(), 3u);
    ASSERT_EQ(view->GetFieldText(1554), "3");
    const QString period = view->GetPeriodEdit().text();
    const int periodYears = record.GetPeriodYears();
    ASSERT_GT(periodYears, 0);
    const auto unchanged = [&](const std::string& what) {
        EXPECT_EQ(ValueRows(*view), rows) << what;
        EXPECT_EQ(view->GetFieldText(1554), "3") << what;
        EXPECT_EQ(view->GetPeriodEdit().text(), period) << what;
        EXPECT_EQ(record.GetPeriodYears(), periodYears) << what;
        EXPECT_FALSE(record.IsModified()) << what;
        EXPECT_FALSE(m_document.IsModified()) << what;
    };

    // Cancel in the file dialog: no box, nothing changes.
    m_ui.ExpectFileDialog(CUiFileDialogResult{});
    view->GetImportButton().click();
    EXPECT_TRUE(m_ui.messageBoxes.empty());
    unchanged("cancel");

    const std::string longLine(100, 'x');
    const struct
    {
        const char* name;
        std::string text;
        std::string where;  // the box's line, between its first sentence and its last
        int code;
    } cases[] = {
        // A spreadsheet's export: a header line, or ISO dates.
        {"header.csv", "Date,Flow\r\n12/03/1880,50.5\r\n",
         "Line 1, \"Date,Flow\": the date is not a year, a month/year or a day/month/year (years 100 to 9999).", 1},
        {"iso.csv", "12/03/1870,80\n1880-03-12,50.5\n",
         "Line 2, \"1880-03-12,50.5\": the date is not a year, a month/year or a day/month/year (years 100 to "
         "9999).",
         1},
        {"empty.csv", "", "The file holds no events.", 64},
        // A long line is quoted by its start.
        {"long.csv", "1870\n" + longLine + "\n",
         "Line 2, \"" + longLine.substr(0, 57) +
             "...\": the date is not a year, a month/year or a day/month/year (years 100 to 9999).",
         1},
    };
    for (const auto& c : cases)
    {
        m_ui.messageBoxes.clear();
        m_ui.ExpectMessageBox(QMessageBox::Ok);
        ImportThroughDialog(*view, WriteHistoricCsv(c.name, c.text));
        ASSERT_EQ(m_ui.messageBoxes.size(), 1u) << c.name;
        EXPECT_EQ(m_ui.messageBoxes[0].text.toStdString(),
                  fmt::format("There is an issue with your imported data ({}). Please refer to the help text for the "
                              "correct data format.\n\n{}\n\nNothing was imported: the historical data are as they "
                              "were.",
                              c.code, c.where))
            << c.name;
        unchanged(c.name);
    }
}

TEST_F(HistoricDataViewTest, ApplyChecksAndStoresTheInputs)
{
    AddHistoricEvent(*m_station, CDate(1871, 3, 15, 12, 0, 0), 150.0f);  // water year 1870
    CViewStationHistoricData* view = OpenHistoricView();
    EXPECT_FALSE(view->GetApplyButton().isEnabled());
    TypeInto(view->GetPeriodEdit(), "129");
    TypeInto(view->GetThresholdEdit(), "200");
    EXPECT_TRUE(view->IsEdited());
    ASSERT_TRUE(view->GetApplyButton().isEnabled());
    EXPECT_TRUE(view->GetResetButton().isEnabled());

    // A threshold above a historical flow.
    m_ui.ExpectMessageBox(QMessageBox::Ok);
    view->GetApplyButton().click();
    EXPECT_EQ(m_ui.messageBoxes.back().text, "Perception threshold must be less than historical data flow values.");
    EXPECT_EQ(m_station->GetHistoricData()->GetPerceptionThreshold(), CHistoricData::kThresholdUnset);

    // The period from water year 1870 to the gauged start in 2000: 130 years.
    TypeInto(view->GetThresholdEdit(), "120");
    m_ui.ExpectMessageBox(QMessageBox::Ok);
    view->GetApplyButton().click();
    EXPECT_EQ(m_ui.messageBoxes.back().text, "Historical period may not be less than 130 years.");
    EXPECT_NE(m_station->GetHistoricData()->GetPerceptionThreshold(), 120.0f);

    TypeInto(view->GetPeriodEdit(), "130");
    m_document.SetModifiedFlag(false);
    m_spy.hints.clear();
    view->GetApplyButton().click();
    const CHistoricData& record = *m_station->GetHistoricData();
    EXPECT_EQ(record.GetPerceptionThreshold(), 120.0f);
    EXPECT_EQ(record.GetPeriodYears(), 130);
    EXPECT_FALSE(view->IsEdited());
    EXPECT_FALSE(view->GetApplyButton().isEnabled());
    EXPECT_TRUE(m_document.IsModified());
    ASSERT_FALSE(m_spy.hints.empty());
    EXPECT_EQ(m_spy.hints.back(), std::make_pair(0x70u, static_cast<CObject*>(m_station)));
    EXPECT_EQ(view->GetFieldText(1586), "120.00");
    EXPECT_EQ(view->GetFieldText(1587), "130");
    // Every date of the window has a two-digit day, as the gauged record's.
    EXPECT_EQ(view->GetFieldText(1560), "01/Oct/1870");
    EXPECT_EQ(view->GetFieldText(1561), "30/Sep/2000");
    // Both historical rows are fitted now.
    const CGridSheetModel& parameters = view->GetParameterGrid().GetSheet();
    EXPECT_EQ(parameters.GetText(2, 2), "1");
    EXPECT_EQ(parameters.GetText(2, 3), "1");

    // Reset puts the stored values back.
    TypeInto(view->GetThresholdEdit(), "99");
    view->GetResetButton().click();
    EXPECT_EQ(view->GetThresholdEdit().text(), "120");
    EXPECT_EQ(view->GetToleranceEdit().text(), "0.00000001");
    EXPECT_EQ(view->GetPeriodEdit().text(), "130");
}

// Apply stores the inputs, then a view cannot show them for want of memory:
// nothing catches that between the button and the event loop but the
// application object's net, which tells it in one box; the record keeps what
// was applied and the next Apply works.
TEST_F(HistoricDataViewTest, AnApplyStoppedByAViewIsToldOnceAndTheNextWorks)
{
    const tarnel_test::CUnwoundQtLeaksIgnored unwoundQt;
    AddHistoricEvent(*m_station, CDate(1871, 3, 15, 12, 0, 0), 150.0f);  // water year 1870
    CViewStationHistoricData* view = OpenHistoricView();
    TypeInto(view->GetPeriodEdit(), "130");
    TypeInto(view->GetThresholdEdit(), "120");
    m_spy.throwOnUpdate = true;
    m_ui.ExpectMessageBox(QMessageBox::Ok);
    QTest::mouseClick(&view->GetApplyButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_EQ(m_ui.messageBoxes.size(), 1u);
    EXPECT_EQ(m_ui.messageBoxes[0].text, QString::fromUtf8(CCommandGuard::kOutOfMemoryMessage));
    EXPECT_EQ(m_station->GetHistoricData()->GetPerceptionThreshold(), 120.0f);
    EXPECT_EQ(m_station->GetHistoricData()->GetPeriodYears(), 130);

    TypeInto(view->GetThresholdEdit(), "110");
    m_spy.hints.clear();
    QTest::mouseClick(&view->GetApplyButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_ui.messageBoxes.size(), 1u);
    EXPECT_EQ(m_station->GetHistoricData()->GetPerceptionThreshold(), 110.0f);
    ASSERT_FALSE(m_spy.hints.empty());
    EXPECT_EQ(m_spy.hints.back(), std::make_pair(0x70u, static_cast<CObject*>(m_station)));
}

// REQMIN shows its whole value at the view's own size (the default
// 0.00000001 showed as "00000001"), and Apply reads back what was typed.
TEST_F(HistoricDataViewTest, ReqminShowsItsWholeValue)
{
    AddHistoricEvent(*m_station, CDate(1871, 3, 15, 12, 0, 0), 150.0f);  // water year 1870
    CHistoricData& record = *m_station->GetHistoricData();
    record.SetPerceptionThreshold(120.0f);
    record.SetPeriodYears(130);
    CViewStationHistoricData* view = OpenHistoricView(true);
    CEditFloat& edit = view->GetToleranceEdit();
    struct Shown
    {
        double tolerance;
        const char* text;
    };
    // Eight decimals, more where eight would not give the value back.
    const Shown shown[] = {{1e-8, "0.00000001"}, {0.001, "0.00100000"}, {1.0, "1.00000000"},
                           {2.5e-7, "0.00000025"}, {1e-9, "0.000000001"}, {1.5e-9, "0.0000000015"}};
    for (const Shown& c : shown)
    {
        SCOPED_TRACE(c.text);
        record.SetTolerance(c.tolerance);
        m_document.UpdateAllViewsEx(nullptr, ViewHint::kStationDetails, m_station);
        QCoreApplication::processEvents();
        EXPECT_EQ(edit.text().toStdString(), c.text);
        EXPECT_TRUE(ShowsWholeText(edit));
    }
    struct Typed
    {
        const char* text;
        double value;
    };
    const Typed typed[] = {{"0.00000001", 1e-8}, {"0.001", 0.001}, {"1", 1.0}, {"0.000000001", 1e-9}, {"0.00005", 5e-5}};
    for (const Typed& c : typed)
    {
        SCOPED_TRACE(c.text);
        TypeInto(edit, QString::fromLatin1(c.text));
        EXPECT_TRUE(ShowsWholeText(edit));
        ASSERT_TRUE(view->GetApplyButton().isEnabled());
        view->GetApplyButton().click();
        EXPECT_EQ(record.GetTolerance(), c.value);
    }
}

TEST_F(HistoricDataViewTest, FailedFitJoinsItsCellsUntilAFitSucceeds)
{
    // Three events in a two-year period cannot be fitted by the event-only
    // method.
    for (int year : {1880, 1890, 1900})
        AddHistoricEvent(*m_station, CDate(year, 7, 2, 12, 0, 0), year == 1880 ? 150.0f : 0.0f);
    CHistoricData& record = *m_station->GetHistoricData();
    record.SetPerceptionThreshold(100.0f);
    record.SetPeriodYears(2);
    CViewStationHistoricData* view = OpenHistoricView();
    const CGridSheetModel& parameters = view->GetParameterGrid().GetSheet();
    EXPECT_EQ(parameters.GetText(3, 3), "An unknown error occurred");
    const std::vector<CGridRange>& spans = parameters.GetCellSpans();
    EXPECT_NE(std::find(spans.begin(), spans.end(), CGridRange{3, 3, 5, 3}), spans.end());
    EXPECT_EQ(view->GetParameterGrid().columnSpan(2, 2), 3);
    EXPECT_EQ(view->GetParameterGrid().rowSpan(2, 2), 1);

    // The standardise dialog's hint refreshes the view too.
    record.SetPeriodYears(150);
    m_document.UpdateAllViewsEx(nullptr, ViewHint::kSiteStandardisation, m_station);
    ASSERT_EQ(view->GetParameterRows()[2].fit.status, 0);
    EXPECT_EQ(std::find(spans.begin(), spans.end(), CGridRange{3, 3, 5, 3}), spans.end());
    EXPECT_EQ(view->GetParameterGrid().columnSpan(2, 2), 1);
    EXPECT_EQ(parameters.GetText(3, 3), fmt::format("{:f}", view->GetParameterRows()[2].fit.p1));
}

TEST_F(HistoricDataViewTest, SettingsAndButtons)
{
    CViewStationHistoricData* view = OpenHistoricView();
    m_document.SetModifiedFlag(false);
    m_spy.hints.clear();
    view->GetMethodList().setCurrentIndex(2);
    view->OnMethodChanged(2);
    EXPECT_EQ(m_document.GetHistoricChartOption(), 2);
    EXPECT_TRUE(m_document.IsModified());
    ASSERT_EQ(m_spy.hints.size(), 1u);
    EXPECT_EQ(m_spy.hints[0].first, 0x70u);

    // The check box stores its setting and tells the views only on a change.
    m_spy.hints.clear();
    view->GetConfidenceCheck().click();
    EXPECT_EQ(m_document.GetHistoricChartSetting(), 1);
    ASSERT_EQ(m_spy.hints.size(), 1u);
    EXPECT_EQ(m_spy.hints[0], std::make_pair(0x70u, static_cast<CObject*>(m_station)));
    m_document.SetHistoricChartSetting(0);
    view->GetConfidenceCheck().setChecked(false);
    view->OnShowConfidenceIntervals();
    EXPECT_EQ(m_spy.hints.size(), 1u);

    view->OnHelp();
    ASSERT_EQ(m_ui.urls.size(), 1);
    EXPECT_TRUE(m_ui.urls[0].endsWith("/Historical-Data-Tool/"));

    // Unsaved changes and rejected periods show in the title.
    m_station->GetAnnualMaxima()->SetModified(1);
    auto rejected = std::make_unique<CStationGap>(CDate(2003, 10, 1, 9, 0, 0), CDate(2004, 9, 30, 9, 0, 0));
    ASSERT_TRUE(m_station->GetAnnualMaxima()->AddRejectedPeriod(rejected));
    view->UpdateFrameTitle();
    EXPECT_EQ(view->GetParentFrame()->windowTitle().toStdString(),
              "Station historical data - " + std::string(FormatStationLabelUnmarked(m_station)) +
                  "* {Part rejected}");
}

// A page that records the updates it is sent.
class CSpySiteChartPage : public CTabDialog
{
public:
    explicit CSpySiteChartPage(const char* caption) { setWindowTitle(QString::fromLatin1(caption)); }
    void OnUpdate(CIDocView*, unsigned hint, CObject* object) override { updates.emplace_back(hint, object); }
    std::vector<std::pair<unsigned, CObject*>> updates;
};

TEST_F(HistoricDataViewTest, TabViewsRefreshTheSelectedPage)
{
    auto* am = new CSpySiteChartPage("AM");
    auto* pot = new CSpySiteChartPage("POT");
    auto* view = new CViewTabSiteGraphs(am, pot);
    auto* frame = new CFrmTarnelBase;
    frame->Create({view}, &m_area);
    QCoreApplication::processEvents();
    am->updates.clear();
    pot->updates.clear();

    view->GetTabCtrl()->setCurrentIndex(1);
    EXPECT_TRUE(am->updates.empty());
    ASSERT_EQ(pot->updates.size(), 1u);
    EXPECT_EQ(pot->updates[0], std::make_pair(0x2800020u, static_cast<CObject*>(m_station)));
    view->GetTabCtrl()->setCurrentIndex(0);
    ASSERT_EQ(am->updates.size(), 1u);
    EXPECT_EQ(am->updates[0].first, 0x2400010u);

    // Other hints reach the selected page only; 0x100000 none.
    m_document.UpdateAllViewsEx(nullptr, 0x100000, m_station);
    m_document.UpdateAllViewsEx(nullptr, 0x70, m_station);
    EXPECT_EQ(am->updates.back().first, 0x70u);
    EXPECT_EQ(am->updates.size(), 2u);
    EXPECT_EQ(pot->updates.size(), 1u);

    // Without a current station nothing is sent; the view is not printed.
    m_document.SetCurrentStation(nullptr);
    view->GetTabCtrl()->setCurrentIndex(1);
    EXPECT_EQ(pot->updates.size(), 1u);
    EXPECT_FALSE(view->OnFilePrint());

    // The historical tab view refreshes its one page when it is selected.
    m_document.SetCurrentStation(m_station);
    auto* historicPage = new CSpySiteChartPage("HIST");
    auto* historic = new CViewTabSiteGraphsHistoric(historicPage);
    auto* historicFrame = new CFrmTarnelBase;
    historicFrame->Create({historic}, &m_area);
    QCoreApplication::processEvents();
    ASSERT_FALSE(historicPage->updates.empty());
    EXPECT_EQ(historicPage->updates.front(), std::make_pair(0x2400010u, static_cast<CObject*>(m_station)));
}

TEST_F(HistoricDataViewTest, ChartPagesCaptionsAndScreenshots)
{
    const struct
    {
        CTabDialog* page;
        const char* caption;
    } pages[] = {{new CDlgTabSiteChartTSAM, "AM TS"},
                 {new CDlgTabSiteChartTSPOT, "POT TS"},
                 {new CDlgTabSiteChartTSHist, "HISTORICAL DATA TS"}};
    for (const auto& p : pages)
    {
        EXPECT_EQ(p.page->windowTitle(), p.caption);
        EXPECT_EQ(p.page->GetTemplateId(), 456u);
        delete p.page;
    }
    auto* graphs = new CViewTabSiteGraphs;
    auto* graphsFrame = new CFrmTarnelBase;
    graphsFrame->Create({graphs}, &m_area);
    graphsFrame->setWindowTitle(QStringLiteral("Single Site time series graphs"));
    graphsFrame->resize(640, 480);
    ASSERT_EQ(graphs->GetTabCtrl()->count(), 2);
    EXPECT_EQ(graphs->GetTabCtrl()->tabText(1), "POT TS");
    QCoreApplication::processEvents();
    tarnel_test::SaveScreenshot(*graphsFrame, QStringLiteral("site-time-series-tabs"));

    // The historical data view with events, fits and results.
    for (int year : {1852, 1866, 1899})
        AddHistoricEvent(*m_station, CDate(year, 2, 12, 12, 0, 0), year == 1866 ? 0.0f : 150.0f + year % 100);
    m_station->GetHistoricData()->SetPerceptionThreshold(140.0f);
    m_station->GetHistoricData()->SetPeriodYears(150);
    CViewStationHistoricData* view = OpenHistoricView();
    QCoreApplication::processEvents();
    EXPECT_EQ(view->GetValuesGrid().GetSheet().GetRowCount(), 3);
    tarnel_test::SaveScreenshot(*view->GetParentFrame(), QStringLiteral("historic-data-view"));
    view->ImportFile(WriteHistoricCsv("shot.csv", "1875,180\n03/1880\n12/03/1890,150.5\n1895,210\n1930,160\n"));
    QCoreApplication::processEvents();
    tarnel_test::SaveScreenshot(*view->GetParentFrame(), QStringLiteral("historic-data-view-imported"));
}

// --- The close question, through the program's own windows on a copy of
// the sample project: the site's historical floods of 900 and 950.5 m³/s
// with a threshold of 850 m³/s and a period of 130 years applied and saved.

class HistoricDataProgramTest : public site_program_test::SampleProgramTest
{
protected:
    void SetUp() override
    {
        SampleProgramTest::SetUp();
        if (HasFatalFailure())
            return;
        const std::filesystem::path events = m_home.Path() / "events.csv";
        std::ofstream(events) << "12/03/1880,900\n05/01/1890,950.5\n";
        CViewStationHistoricData* view = Open();
        ASSERT_NE(view, nullptr);
        view->ImportFile(events.string());
        Type(view->GetThresholdEdit(), "850");
        Type(view->GetPeriodEdit(), "130");
        view->GetApplyButton().click();
        ASSERT_FALSE(view->IsEdited());
        ASSERT_TRUE(Project()->SaveProject(CExtString()));
        m_saved = app_test::ReadFile(m_project);
        ASSERT_NE(m_saved.find("<PeriodYears>130</PeriodYears>"), std::string::npos);
        ASSERT_TRUE(m_ui.messageBoxes.empty());
    }

    CViewStationHistoricData* Open()
    {
        Project()->SetCurrentStation(Project()->GetSiteOfInterest());
        QMdiSubWindow* frame = Frame().OnHistoricalData();
        QCoreApplication::processEvents();
        return frame != nullptr ? frame->findChild<CViewStationHistoricData*>() : nullptr;
    }
    static void Type(QLineEdit& edit, const char* text)
    {
        edit.setFocus();
        edit.selectAll();
        if (*text == '\0')
            QTest::keyClick(&edit, Qt::Key_Delete);
        else
            QTest::keyClicks(&edit, QString::fromUtf8(text));
    }

    std::string m_saved;
};

// A period typed with the threshold empty or below 0: Apply is off and the
// text beside it says what it needs; the window holds work all the same,
// and both roads that close it ask.
TEST_F(HistoricDataProgramTest, APeriodTypedWithoutAThresholdIsAskedAboutAtEveryClose)
{
    const char* const kQuestion =
        "The length of the historical period and the perception threshold typed for {} are not applied yet.\n\n"
        "Apply before the window closes? No puts back the stored values; Cancel keeps the window open.";
    const char* const kMissing = "The inputs typed for {} cannot be applied yet: Apply needs a perception threshold "
                                 "above 0 m³/s.\n\nType what is missing and apply, or answer No to put back the "
                                 "stored values.";
    const std::string station(FormatStationLabelUnmarked(Project()->GetSiteOfInterest()));
    struct Road
    {
        const char* name;
        std::function<void(HistoricDataProgramTest&, CViewStationHistoricData&)> run;
    };
    const Road roads[] = {
        {"the close box",
         [](HistoricDataProgramTest&, CViewStationHistoricData& view) { view.GetParentFrame()->close(); }},
        {"File > Exit",
         [](HistoricDataProgramTest& test, CViewStationHistoricData&) {
             test.Frame().ExecuteCommand(TarnelCommand::kExit);
         }},
    };
    for (const Road& road : roads)
        for (const char* threshold : {"", "-5"})
            for (const QMessageBox::StandardButton answer : {QMessageBox::Cancel, QMessageBox::Yes, QMessageBox::No})
            {
                SCOPED_TRACE(fmt::format("{}, threshold \"{}\", {}", road.name, threshold,
                                         answer == QMessageBox::Cancel ? "Cancel"
                                         : answer == QMessageBox::Yes  ? "Yes"
                                                                       : "No"));
                QPointer<CViewStationHistoricData> view = Open();
                ASSERT_FALSE(view.isNull());
                Type(view->GetPeriodEdit(), "150");
                Type(view->GetThresholdEdit(), threshold);
                EXPECT_FALSE(view->GetApplyButton().isEnabled());
                EXPECT_TRUE(view->GetResetButton().isEnabled());
                EXPECT_TRUE(view->GetApplyNeedsText().isVisibleTo(view));
                EXPECT_EQ(view->GetApplyNeedsText().text(), "Apply needs a perception threshold above 0 m³/s.");
                ASSERT_TRUE(view->HoldsUnconfirmedWork());

                m_ui.messageBoxes.clear();
                m_ui.ExpectMessageBox(answer);
                if (answer == QMessageBox::Yes)
                    m_ui.ExpectMessageBox(QMessageBox::Ok);
                road.run(*this, *view);
                QCoreApplication::processEvents();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                ASSERT_FALSE(m_ui.messageBoxes.empty());
                EXPECT_EQ(m_ui.messageBoxes[0].text.toStdString(), fmt::format(fmt::runtime(kQuestion), station));
                EXPECT_EQ(m_ui.messageBoxes[0].buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
                EXPECT_EQ(app_test::ReadFile(m_project), m_saved);
                if (answer == QMessageBox::No)
                {
                    // The window has gone, or the program has ended: no
                    // further box (nothing is left to save).
                    EXPECT_EQ(m_ui.messageBoxes.size(), 1u);
                    EXPECT_TRUE(view.isNull());
                    if (Project() == nullptr)
                    {
                        EXPECT_FALSE(Frame().isVisible());
                        m_app.reset();
                        ASSERT_TRUE(Start({QString::fromStdString(m_project.string())}));
                        Frame().resize(1366, 768);
                        Frame().show();
                    }
                    ASSERT_NE(Project(), nullptr);
                    EXPECT_EQ(Project()->GetSiteOfInterest()->GetHistoricData()->GetPeriodYears(), 130);
                    continue;
                }
                ASSERT_NE(Project(), nullptr);
                EXPECT_EQ(Project()->GetSiteOfInterest()->GetHistoricData()->GetPeriodYears(), 130);
                // Cancel, and Yes while the threshold is missing: the
                // window, its typed text and the program stay.
                ASSERT_EQ(m_ui.messageBoxes.size(), answer == QMessageBox::Yes ? 2u : 1u);
                if (answer == QMessageBox::Yes)
                {
                    EXPECT_EQ(m_ui.messageBoxes[1].text.toStdString(), fmt::format(fmt::runtime(kMissing), station));
                }
                ASSERT_FALSE(view.isNull());
                EXPECT_TRUE(Frame().isVisible());
                EXPECT_EQ(view->GetPeriodEdit().text(), "150");
                EXPECT_EQ(view->GetThresholdEdit().text(), threshold);
                EXPECT_TRUE(view->HoldsUnconfirmedWork());
                // Reset puts the stored values back, and Apply and Reset
                // follow them: off, with nothing beside them.
                view->GetResetButton().click();
                EXPECT_EQ(view->GetPeriodEdit().text(), "130");
                EXPECT_EQ(view->GetThresholdEdit().text(), "850");
                EXPECT_FALSE(view->GetApplyButton().isEnabled());
                EXPECT_FALSE(view->GetResetButton().isEnabled());
                EXPECT_FALSE(view->GetApplyNeedsText().isVisibleTo(view));
                EXPECT_FALSE(view->HoldsUnconfirmedWork());
            }
}

// Yes when Apply refuses the input (a threshold above the events' flows):
// the box says why, and the window, its typed text and the program stay.
TEST_F(HistoricDataProgramTest, YesWhenApplyRefusesKeepsTheWindowAndStopsTheCommand)
{
    for (const bool exit : {false, true})
    {
        SCOPED_TRACE(exit ? "File > Exit" : "the close box");
        QPointer<CViewStationHistoricData> view = Open();
        ASSERT_FALSE(view.isNull());
        Type(view->GetThresholdEdit(), "1000");
        ASSERT_TRUE(view->GetApplyButton().isEnabled());
        EXPECT_FALSE(view->GetApplyNeedsText().isVisibleTo(view));
        m_ui.messageBoxes.clear();
        m_ui.ExpectMessageBox(QMessageBox::Yes);
        m_ui.ExpectMessageBox(QMessageBox::Ok);
        if (exit)
            Frame().ExecuteCommand(TarnelCommand::kExit);
        else
            view->GetParentFrame()->close();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(m_ui.messageBoxes.size(), 2u);
        EXPECT_EQ(m_ui.messageBoxes[1].text, "Perception threshold must be less than historical data flow values.");
        ASSERT_FALSE(view.isNull());
        EXPECT_TRUE(Frame().isVisible());
        EXPECT_EQ(view->GetThresholdEdit().text(), "1000");
        EXPECT_EQ(Project()->GetSiteOfInterest()->GetHistoricData()->GetPerceptionThreshold(), 850.0f);
        EXPECT_EQ(app_test::ReadFile(m_project), m_saved);
        view->GetResetButton().click();
    }
}

// The window's Standardise choice is the project's: a changed choice marks
// the project, the save keeps it and the window shows it again after the
// project is opened again; Cancel, or OK on the choice held, change nothing.
TEST_F(HistoricDataProgramTest, TheStandardiseChoiceIsSavedWithTheProject)
{
    const auto results = [](CViewStationHistoricData& view) {
        std::vector<std::string> rows;
        const CGridSheetModel& sheet = view.GetResultsGrid().GetSheet();
        for (int row = 1; row <= sheet.GetRowCount(); ++row)
            rows.push_back(sheet.GetText(1, row) + " | " + sheet.GetText(2, row));
        return rows;
    };
    // The save's bytes but for its time.
    const auto masked = [this] {
        std::string bytes = app_test::ReadFile(m_project);
        const std::size_t start = bytes.find("created=\"");
        const std::size_t end = start == std::string::npos ? start : bytes.find('"', start + 9);
        if (end != std::string::npos)
            bytes.erase(start, end - start);
        return bytes;
    };
    // The sample file has no historical option: not standardised.
    EXPECT_EQ(m_saved.find("HistoricStandardise"), std::string::npos);
    ASSERT_EQ(Project()->GetHistoricStandardiseMode(), CDlgStandardiseHist::kNotStandardised);
    CViewStationHistoricData* view = Open();
    ASSERT_NE(view, nullptr);
    const std::vector<std::string> plain = results(*view);
    ASSERT_FALSE(plain.empty());
    const std::string before = masked();
    const auto choose = [this, &view](const char* button, bool ok) {
        m_ui.ExpectDialog([button, ok](QDialog& dialog) {
            auto* radio = dialog.findChild<QRadioButton*>(QString::fromLatin1(button));
            EXPECT_NE(radio, nullptr);
            if (radio)
                radio->click();
            if (ok)
                dialog.accept();
            else
                dialog.reject();
            return dialog.result();
        });
        view->findChild<QPushButton*>(QStringLiteral("1567"))->click();
        QCoreApplication::processEvents();
    };

    // Cancel on "Standardised by median", then OK on the choice held.
    choose("1041", false);
    choose("1039", true);
    EXPECT_EQ(Project()->GetHistoricStandardiseMode(), CDlgStandardiseHist::kNotStandardised);
    EXPECT_FALSE(Project()->IsModifiedDeep());
    EXPECT_EQ(results(*view), plain);
    ASSERT_TRUE(Project()->SaveProject(CExtString()));
    EXPECT_EQ(masked(), before);

    // "Standardised by median": the project is modified and saves it.
    choose("1041", true);
    EXPECT_TRUE(Project()->IsModified());
    const std::vector<std::string> standardised = results(*view);
    EXPECT_NE(standardised, plain);
    ASSERT_TRUE(Project()->SaveProject(CExtString()));
    EXPECT_NE(app_test::ReadFile(m_project).find("<HistoricStandardise>1</HistoricStandardise>"), std::string::npos);

    Frame().CloseAllChildren();
    ASSERT_TRUE(Frame().OpenProjectInstead(m_project.string()));
    EXPECT_EQ(Project()->GetHistoricStandardiseMode(), CDlgStandardiseHist::kByMedian);
    EXPECT_FALSE(Project()->IsModifiedDeep());
    view = Open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(results(*view), standardised);

    // Back to "Not standardised": the file is as the sample wrote it again.
    choose("1039", true);
    EXPECT_TRUE(Project()->IsModified());
    EXPECT_EQ(results(*view), plain);
    ASSERT_TRUE(Project()->SaveProject(CExtString()));
    EXPECT_EQ(masked(), before);
    EXPECT_EQ(m_ui.dialogs.size(), 4u);
}

} // namespace
