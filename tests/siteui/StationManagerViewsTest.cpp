// The station manager, the new-site form and the "Add Station" site picker,
// live on the bundled synthetic dataset (samples/dataset) with one
// supplementary station, through the UI hooks.

#include "controls/ColorStatic.h"
#include "controls/FrmTarnelBase.h"
#include "controls/MainFrameLink.h"
#include "controls/SpreadGrid.h"
#include "controls/gridmodel/GridCellType.h"
#include "controls/gridmodel/GridSheetModel.h"
#include "pooling/PoolingGroup.h"
#include "project/SyntheticDataset.h"
#include "project/DocTarnelQOV.h"
#include "project/FrameState.h"
#include "project/PeakFlowsDataset.h"
#include "project/ScriptedShell.h"
#include "project/TestFolders.h"
#include "project/ViewHints.h"
#include "qtsupport/UiHooksTestScope.h"
#include "shell/DocTemplates.h"
#include "siteui/DlgGetSite.h"
#include "siteui/FrmStationManager.h"
#include "siteui/SiteManagerViews.h"
#include "siteui/ViewNewStation.h"
#include "siteui/ViewStationManager.h"
#include "stations/CatchmentDescriptors.h"
#include "stations/Station.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <QTextCursor>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using tarnel_test::CUiHooksTestScope;

// The sample dataset under the source tree, whose root TARNEL_SOURCE_DIR gives at build time.
const fs::path kSampleDataset = fs::path(TARNEL_SOURCE_DIR) / "samples" / "dataset";
// kSite is the dataset station used as the site of interest. kSupplementary numbers the extra
// station written to the supplementary folder.
constexpr std::uint32_t kSite = 90002;
constexpr std::uint32_t kSupplementary = 95001;

// A minimal main frame. The constructor installs it as the main frame link and keeps the previous
// link, which the destructor puts back. It has no commands of its own, and GetMdiArea hands out
// the fixture's area so frames open there.
class CFakeMainFrame : public CIMainFrame
{
public:
    explicit CFakeMainFrame(QMdiArea& area) : m_area(area), m_previous(SetMainFrameLink(this)) {}
    ~CFakeMainFrame() override { SetMainFrameLink(m_previous); }
    CCommandState GetOwnCommandState(int) const override { return {}; }
    bool ExecuteOwnCommand(int) override { return false; }
    void OnChildActivate(bool, QMdiSubWindow*, QMdiSubWindow*) override {}
    QMdiArea* GetMdiArea() const override { return &m_area; }

private:
    QMdiArea& m_area;
    CIMainFrame* m_previous;
};

// Stands in for the station details view: records the hints it is sent.
class CFakeDetailsView : public CTarnelView
{
public:
    // Each hint is kept with its object, so updates.back() is the last announcement the view
    // received.
    void OnUpdate(CIDocView*, unsigned hint, CObject* object) override { updates.emplace_back(hint, object); }
    std::vector<std::pair<unsigned, CObject*>> updates;
};

template <class T>
T* ManagerChild(QWidget& parent, int id)
{
    // A child is found by its numeric object name. When there is none, the EXPECT names the id and
    // null is returned.
    T* child = parent.findChild<T*>(QString::number(id));
    EXPECT_NE(child, nullptr) << id;
    return child;
}

// An open project on the sample dataset (2008 method) with station 90002 as
// its site of interest and a supplementary folder holding station 95001;
// the frame state's pool is built on first use.
class StationManagerViewsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The area is given a large size and shown so that grids and forms get real geometry for
        // mouse clicks.
        m_area.resize(1500, 900);
        m_area.show();
        // The first synthetic station from default options is renumbered and renamed, then written
        // to the supplementary folder. WriteSyntheticStation reports any failure through error.
        SyntheticStation extra = MakeSyntheticStations(SyntheticDatasetOptions())[0];
        extra.number = kSupplementary;
        extra.name = "Upper Supplement";
        std::string error;
        fs::create_directories(SupplementaryFolder());
        ASSERT_TRUE(WriteSyntheticStation(SupplementaryFolder(), extra, true, true, "", &error)) << error;

        auto document = std::make_unique<CDocTarnelQOV>();
        m_doc = document.get();
        // The frame state takes ownership of the document, and m_doc keeps only a plain pointer to
        // it.
        m_state.SetProject(std::move(document));
        CPeakFlowsDataset dataset;
        dataset.SetFolder(CExtString(kSampleDataset.string()));
        ASSERT_TRUE(dataset.ReadManifest());
        m_doc->SetPeakFlowsDataset(dataset);
        // SetMethodYear must succeed for the 2008 method before stations are loaded.
        ASSERT_TRUE(m_doc->SetMethodYear(CDocTarnelQOV::kMethodYear2008));
        // The scripted shell serves as host, message service and the pool's message service. File
        // questions, file answers and messages therefore pass through its lists.
        m_doc->SetHost(&m_shell);
        m_doc->SetMessageService(&m_shell);
        m_doc->SetSupplementaryData(true, CExtString(SupplementaryFolder()));
        m_state.GetStationPool().SetMessageService(&m_shell);
        // The site is loaded from its dataset file and made the site of interest. When ordered by
        // number it lands on row 2 of the manager, labelled and bold.
        m_site = m_doc->AddStationFromFile(DatasetFile(kSite), false);
        ASSERT_NE(m_site, nullptr);
        m_doc->SetSiteOfInterest(m_site);
        // Save dialogs start in the temporary folder.
        m_shell.lastSaveDirectory = CExtString(m_root.Path().string());
    }

    void TearDown() override
    {
        // The views leave the project's view list before the project goes.
        QApplication::processEvents();
        qDeleteAll(m_area.subWindowList());
        SetFrameState(m_previousState);
    }

    // The supplementary folder lives in the temporary root and is removed with it.
    std::string SupplementaryFolder() const { return (m_root.Path() / "supplementary").string(); }
    static std::string DatasetFile(std::uint32_t number)
    {
        return (kSampleDataset / (std::to_string(number) + ".xml")).string();
    }

    CViewStationManager* OpenManager()
    {
        auto* view = new CViewStationManager;
        auto* frame = new CFrmStationManager;
        // The frame is created in the fixture's area, and TearDown deletes it through
        // subWindowList.
        frame->Create({view}, &m_area);
        return view;
    }

    CViewNewStation* OpenNewSite()
    {
        // The new-site form is built through its registered template factory, as the program
        // builds it. RegisterSiteManagerTemplates, run by m_registered, supplies the row.
        const CDocTemplate* row = FindDocTemplateRow("CViewNewStation", "CFrmTarnelBase");
        EXPECT_TRUE(row && row->factory);
        // The factory returns a QWidget, which is cast to the frame class the row names. The form
        // is that frame's first view.
        auto* frame = static_cast<CFrmTarnelBase*>(row->factory(*m_doc));
        return static_cast<CViewNewStation*>(frame->GetViews().front());
    }

    static std::string Cell(const CSpreadGrid& grid, int column, int row)
    {
        // Row 0 of the sheet holds the headings, and stations start at row 1.
        return grid.GetSheet().GetText(column, row);
    }

    tarnel_test::TempFolder m_root;
    // Declaration order matters. m_area exists before m_main takes a reference to it. m_state
    // exists before m_previousState's initializer installs it as the frame state. m_registered's
    // comma expression calls RegisterSiteManagerTemplates while each fixture is constructed.
    QMdiArea m_area;
    CFakeMainFrame m_main{m_area};
    CFrameState m_state;
    CFrameState* m_previousState = SetFrameState(&m_state);
    tarnel_test::CScriptedShell m_shell;
    CDocTarnelQOV* m_doc = nullptr;
    CStation* m_site = nullptr;
    CUiHooksTestScope m_ui;
    bool m_registered = (RegisterSiteManagerTemplates(), true);
};

TEST_F(StationManagerViewsTest, ManagerOpensWithEveryStationByNumber)
{
    CViewStationManager* view = OpenManager();
    CSpreadGrid& grid = view->GetGrid();
    // The screenshot is taken as the manager first opens.
    tarnel_test::SaveScreenshot(*view->GetParentFrame(), QStringLiteral("station-manager"));

    EXPECT_EQ(view->GetParentFrame()->windowTitle(), QStringLiteral("Station Manager"));
    // The two labels show the dataset's version text and the supplementary folder.
    EXPECT_EQ(ManagerChild<QLabel>(*view, 1667)->text().toStdString(), m_doc->GetPeakFlowsDataset().GetVersionText());
    EXPECT_EQ(ManagerChild<QLabel>(*view, 1668)->text().toStdString(), SupplementaryFolder());
    EXPECT_EQ(ManagerChild<CColorStatic>(*view, 1670)->GetTextColor(), QColor(255, 0, 255));
    EXPECT_EQ(ManagerChild<CColorStatic>(*view, 1671)->GetTextColor(), QColor(0, 0, 255));
    // The list opens ordered by number (1390), and Edit Site (1596) starts enabled.
    EXPECT_TRUE(ManagerChild<QRadioButton>(*view, 1390)->isChecked());
    EXPECT_TRUE(ManagerChild<QAbstractButton>(*view, 1596)->isEnabled());

    // 40 dataset stations and the supplementary one, by number.
    const CGridSheetModel& sheet = grid.GetSheet();
    // The row count excludes the heading row: 40 dataset stations plus the supplementary one make
    // 41.
    ASSERT_EQ(sheet.GetRowCount(), 41);
    EXPECT_EQ(sheet.GetText(1, 0), "Station");
    EXPECT_EQ(sheet.GetText(12, 0), "BFIHOST19scaled");
    // Ordered by number, the site of interest 90002 is on row 2, right after 90001.
    EXPECT_EQ(Cell(grid, 2, 2), "Site of Interest");
    EXPECT_TRUE(sheet.IsBold(1, 2));
    EXPECT_TRUE(sheet.IsBold(14, 2));
    EXPECT_EQ(Cell(grid, 2, 41), "Supplementary");
    EXPECT_EQ(sheet.GetTextColour(1, 41), 0x0000FFu);
    // Column 15 holds a link button on dataset rows but not on the supplementary row 41.
    EXPECT_EQ(sheet.GetCellType(15, 1).GetKind(), EGridCellKind::Button);
    EXPECT_NE(sheet.GetCellType(15, 41).GetKind(), EGridCellKind::Button);
    // Column 5 is hidden and holds no text, while column 4 is shown.
    EXPECT_TRUE(sheet.IsColumnHidden(5));
    EXPECT_FALSE(sheet.IsColumnHidden(4));
    EXPECT_EQ(Cell(grid, 5, 1), "");
    // The first column takes its width from CStationManagerList.
    EXPECT_DOUBLE_EQ(sheet.GetColumnWidth(1), CStationManagerList::GetColumnWidth(1));

    // Hint 0x100 refreshes the texts and the list.
    m_doc->SetSupplementaryData(false, CExtString());
    m_doc->UpdateAllViewsEx(nullptr, ViewHint::kStationPool, nullptr);
    EXPECT_EQ(ManagerChild<QLabel>(*view, 1668)->text(), QStringLiteral("n/a"));
}

TEST_F(StationManagerViewsTest, FiltersOrderAndTheEmptyList)
{
    CViewStationManager* view = OpenManager();
    CSpreadGrid& grid = view->GetGrid();
    // Unticking all three filters leaves a single empty row: the count is 1 and row 1 has no text.
    for (int id : {1512, 1513, 1514})
        ManagerChild<QCheckBox>(*view, id)->click();
    EXPECT_EQ(grid.GetSheet().GetRowCount(), 1);
    EXPECT_EQ(Cell(grid, 1, 1), "");
    // No station to act on: the commands say so; a double-click on the
    // empty row does nothing.
    const int stations = m_doc->GetStationCount();
    m_ui.ExpectMessageBox(QMessageBox::Ok);
    m_ui.ExpectMessageBox(QMessageBox::Ok);
    ManagerChild<QAbstractButton>(*view, 1596)->click();
    ManagerChild<QAbstractButton>(*view, 1617)->click();
    emit grid.DblClick(1, 1);
    EXPECT_EQ(m_ui.messageBoxes.size(), 2u);
    EXPECT_EQ(m_doc->GetStationCount(), stations);
    EXPECT_TRUE(m_shell.fileRequests.empty());

    // Ticking 1514 alone lists the site of interest on its own.
    ManagerChild<QCheckBox>(*view, 1514)->click();  // the site of interest alone
    ASSERT_EQ(view->GetList().GetRowCount(), 1);
    EXPECT_EQ(Cell(grid, 2, 1), "Site of Interest");

    ManagerChild<QCheckBox>(*view, 1512)->click();
    // Ordering by name (1647) unchecks ordering by number. Rows then follow their names without
    // regard to case, so CompareNoCase of each pair is at most 0.
    ManagerChild<QRadioButton>(*view, 1647)->click();
    EXPECT_FALSE(ManagerChild<QRadioButton>(*view, 1390)->isChecked());
    const auto& rows = view->GetList().GetRows();
    for (std::size_t i = 1; i < rows.size(); ++i)
        EXPECT_LE(rows[i - 1].name.CompareNoCase(rows[i].name), 0) << i;
    // Row 1 of the grid shows the first list row's label.
    EXPECT_EQ(Cell(grid, 1, 1), rows[0].label);
}

TEST_F(StationManagerViewsTest, ExportRightAwayExportsTheFirstRow)
{
    CViewStationManager* view = OpenManager();
    const std::string path = (m_root.Path() / "exported.xml").string();
    // The shell answers the save question with this path.
    m_shell.fileAnswers.push_back({CExtString(path)});
    // Export right after opening acts on row 1 (90001), chosen on opening. It writes the file and
    // also loads the station into the project.
    ManagerChild<QAbstractButton>(*view, 1617)->click();
    ASSERT_TRUE(fs::exists(path));
    CStation read;
    ASSERT_TRUE(read.LoadFile(path, ""));
    EXPECT_EQ(read.GetNumber(), 90001u);
    EXPECT_NE(m_doc->FindStation(90001), nullptr);  // loaded and added
}

TEST_F(StationManagerViewsTest, ExportKeepsTheEntriesAStationFileHeldUnused)
{
    // A copy of station 90001 whose files hold a second value of water year
    // 1975 and entries that cannot be read, loaded into the project: the
    // manager exports the project's station.
    const fs::path damaged = m_root.Path() / "damaged";
    // For each of the three files, the extra lines are inserted before the last "[END]" (rfind),
    // so they fall in the final section. The XML file gets none.
    fs::create_directories(damaged);
    const std::vector<std::string> amLines = {"1976-01-07 09:00:00Z, 99.5", "1977-02-30 09:00:00Z, 12.0",
                                              "1981-01-15 09:00:00Z, n/a"};
    const std::string peakLine = "31 Fbr 1990, 20.5";
    for (const char* extension : {".xml", ".AM", ".PT"})
    {
        const std::string name = std::string("90001") + extension;
        std::string text = tarnel_test::ReadBytes(kSampleDataset / name);
        const std::vector<std::string> added =
            extension == std::string(".AM") ? amLines
            : extension == std::string(".PT") ? std::vector<std::string>{peakLine}
                                              : std::vector<std::string>{};
        for (const std::string& line : added)
            text.insert(text.rfind("[END]"), line + "\n");
        tarnel_test::WriteBytes(damaged / name, text);
    }
    CStation* station = m_doc->AddStationFromFile((damaged / "90001.xml").string(), false);
    ASSERT_NE(station, nullptr);
    // After loading, the station keeps the three AM lines and the one PT line as kept entries,
    // outside its values.
    ASSERT_EQ(station->GetAnnualMaxima()->GetKeptEntries().size(), amLines.size());
    ASSERT_EQ(station->GetPeakOverThreshold()->GetKeptEntries().size(), 1u);

    CViewStationManager* view = OpenManager();
    const std::string path = (m_root.Path() / "exported.xml").string();
    m_shell.fileAnswers.push_back({CExtString(path)});
    ManagerChild<QAbstractButton>(*view, 1617)->click();
    ASSERT_FALSE(m_shell.messages.empty());
    // Success is reported through the shell with the exported path and an information icon.
    EXPECT_EQ(m_shell.messages.back().text, "Site exported to " + path);
    EXPECT_EQ(m_shell.messages.back().icon, CIMessageService::Icon::Information);

    // Every line as the station's files had it, once, after the values.
    const std::string am = tarnel_test::ReadBytes(m_root.Path() / "exported.AM");
    std::string keptLines;
    for (const std::string& line : amLines)
        keptLines += line + "\n";
    // The kept lines appear together, each once, right before the closing "[END]". find equal to
    // rfind proves the first line is not written twice.
    EXPECT_NE(am.find("\n" + keptLines + "[END]\n"), std::string::npos) << am;
    EXPECT_EQ(am.find(amLines[0]), am.rfind(amLines[0]));
    const std::string pt = tarnel_test::ReadBytes(m_root.Path() / "exported.PT");
    EXPECT_NE(pt.find("\n" + peakLine + "\n[END]\n"), std::string::npos);

    CStation exported;
    ASSERT_TRUE(exported.LoadFile(path, ""));
    // Reloading the export gives back the same value counts and the same kept entries as the
    // project's station.
    EXPECT_EQ(exported.GetAnnualMaxima()->GetValues().GetCount(), station->GetAnnualMaxima()->GetValues().GetCount());
    EXPECT_EQ(exported.GetPeakOverThreshold()->GetValues().GetCount(),
              station->GetPeakOverThreshold()->GetValues().GetCount());
    EXPECT_EQ(exported.GetAnnualMaxima()->GetKeptEntries(), station->GetAnnualMaxima()->GetKeptEntries());
    EXPECT_EQ(exported.GetPeakOverThreshold()->GetKeptEntries(), station->GetPeakOverThreshold()->GetKeptEntries());
}

TEST_F(StationManagerViewsTest, OpeningAStationReachesTheDetailsView)
{
    CFakeDetailsView* details = nullptr;
    int created = 0;
    // The details template is replaced by a factory that counts frames and keeps the latest
    // CFakeDetailsView, so the hints it receives can be read. It is cleared at the end of the
    // test.
    RegisterDocTemplateFactory("CViewStationDetails", "CFrmStationDetails", [&](CDocTarnelQOV&) -> QWidget* {
        ++created;
        auto* frame = new CFrmTarnelBase;
        details = new CFakeDetailsView;
        frame->Create({details}, &m_area);
        return frame;
    });
    CViewStationManager* view = OpenManager();
    CSpreadGrid& grid = view->GetGrid();

    // A station not yet in the project (row 3, 90003) is loaded and added.
    const int stations = m_doc->GetStationCount();
    // Rows follow station numbers, so row 3 is 90003. The double-click loads it, adds it and makes
    // it current, and the details view receives hint 1 with it.
    emit grid.DblClick(3, 3);
    ASSERT_EQ(m_doc->GetStationCount(), stations + 1);
    CStation* opened = m_doc->FindStation(90003);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(m_doc->GetCurrentStation(), opened);
    ASSERT_NE(details, nullptr);
    ASSERT_FALSE(details->updates.empty());
    EXPECT_EQ(details->updates.back(), std::make_pair(1u, static_cast<CObject*>(opened)));

    // The site (row 2) is reused; "Edit Site" acts on the selected row.
    emit grid.Click(1, 2);
    ManagerChild<QAbstractButton>(*view, 1596)->click();
    EXPECT_EQ(m_doc->GetStationCount(), stations + 1);
    EXPECT_EQ(m_doc->GetCurrentStation(), m_site);
    // Only at least one frame is required, since an open details frame may be reused.
    EXPECT_GE(created, 1);

    // With a pooling group "Edit Site" is disabled; a double-click opens.
    auto group = std::make_unique<CPoolingGroup>();
    m_doc->AppendPoolingGroup(group);
    // The kGroupBits hint carries the new pooling group and disables Edit Site, yet a double-click
    // still opens row 1 (90001).
    m_doc->UpdateAllViewsEx(nullptr, ViewHint::kGroupBits, nullptr);
    EXPECT_FALSE(ManagerChild<QAbstractButton>(*view, 1596)->isEnabled());
    emit grid.DblClick(1, 1);
    EXPECT_EQ(m_doc->GetCurrentStation(), m_doc->FindStation(90001));
    RegisterDocTemplateFactory("CViewStationDetails", "CFrmStationDetails", nullptr);
}

TEST_F(StationManagerViewsTest, UnloadableStationFileIsReported)
{
    // A supplementary file that goes away after the pool was built.
    CViewStationManager* view = OpenManager();
    // Record 41 is the supplementary station. Its file is removed after opening, which has already
    // built the pool.
    const std::string path = view->GetList().GetRecord(41)->filePath;
    fs::remove(path);
    const int stations = m_doc->GetStationCount();
    m_ui.ExpectMessageBox(QMessageBox::Ok);
    // Double-clicking that row shows a box naming the path and adds no station.
    emit view->GetGrid().DblClick(1, 41);
    ASSERT_EQ(m_ui.messageBoxes.size(), 1u);
    EXPECT_EQ(m_ui.messageBoxes[0].text.toStdString(), "The file " + path + " cannot be loaded.");
    EXPECT_EQ(m_doc->GetStationCount(), stations);
}

TEST_F(StationManagerViewsTest, LinkButtonsOpenTheStationPage)
{
    CViewStationManager* view = OpenManager();
    // Clicking column 15 opens a page whose link contains the row's number, 90003.
    emit view->GetGrid().Click(15, 3);
    ASSERT_EQ(m_ui.urls.size(), 1);
    EXPECT_TRUE(m_ui.urls[0].contains(QStringLiteral("90003"))) << m_ui.urls[0].toStdString();
    // The supplementary row adds no link, but the click still chooses the row.
    emit view->GetGrid().Click(15, 41);  // supplementary: no page
    EXPECT_EQ(m_ui.urls.size(), 1);
    EXPECT_EQ(view->GetSelectedRow(), 41);
}

// The dataset gone while the program runs (its folder, or one of its
// station files): the cause is told once, not again at each refresh or
// filter click, and the project's own station is still listed; once the
// dataset is back the next refresh lists it all.
TEST_F(StationManagerViewsTest, AMissingDatasetIsToldOnceAndTheProjectsStationsStayListed)
{
    struct Case
    {
        const char* name;
        bool wholeFolder;  // else one station file
    };
    // Each pass works on a fresh copy of the dataset in the temporary folder, so the removals
    // never touch the samples.
    for (const Case& c : {Case{"folder removed", true}, Case{"a station file removed", false}})
    {
        SCOPED_TRACE(c.name);
        const fs::path copy = m_root.Path() / "dataset";
        fs::remove_all(copy);
        fs::copy(kSampleDataset, copy);
        CPeakFlowsDataset dataset;
        dataset.SetFolder(CExtString(copy.string()));
        ASSERT_TRUE(dataset.ReadManifest());
        m_doc->SetPeakFlowsDataset(dataset);
        // Clearing the pool makes the manager rebuild it when it opens, after the removal below.
        m_state.GetStationPool().ClearStationPool();
        if (c.wholeFolder)
            fs::remove_all(copy);
        else
            fs::remove(copy / "90001.xml");
        m_ui.messageBoxes.clear();
        m_shell.messages.clear();
        // Only the missing folder shows a warning box. A missing station file is reported once
        // through the shell's messages instead.
        if (c.wholeFolder)
            m_ui.ExpectMessageBox(QMessageBox::Ok);

        CViewStationManager* view = OpenManager();
        // Each filter is unticked and ticked again, and the order is changed. None of these
        // refreshes may repeat the report.
        for (int id : {1512, 1512, 1513, 1513})
            ManagerChild<QCheckBox>(*view, id)->click();
        ManagerChild<QRadioButton>(*view, 1647)->click();
        if (c.wholeFolder)
        {
            ASSERT_EQ(m_ui.messageBoxes.size(), 1u);
            EXPECT_EQ(m_ui.messageBoxes[0].text.toStdString(),
                      "The Peak Flow Dataset folder '" + copy.string() +
                          "' was not found: it may have been moved, renamed or removed.\n\nRegister the dataset again "
                          "under Options > Peak Flow Datasets. Until then the Station Manager lists the project's "
                          "own stations.");
            EXPECT_EQ(m_ui.messageBoxes[0].icon, QMessageBox::Warning);
            EXPECT_TRUE(m_shell.messages.empty());
        }
        else
        {
            EXPECT_TRUE(m_ui.messageBoxes.empty());
            ASSERT_EQ(m_shell.messages.size(), 1u);
            EXPECT_NE(m_shell.messages[0].text.find("90001.xml"), std::string::npos) << m_shell.messages[0].text;
        }
        // The site of interest, the project's own station, is still listed as the only row and is
        // chosen.
        ASSERT_EQ(view->GetList().GetRowCount(), 1);
        EXPECT_EQ(view->GetList().GetRecord(1)->number, kSite);
        EXPECT_EQ(Cell(view->GetGrid(), 2, 1), "Site of Interest");
        EXPECT_EQ(view->GetSelectedRow(), 1);

        // The dataset back: the next click lists it all, with no box.
        fs::remove_all(copy);
        fs::copy(kSampleDataset, copy);
        ManagerChild<QCheckBox>(*view, 1512)->click();
        ManagerChild<QCheckBox>(*view, 1512)->click();
        EXPECT_EQ(view->GetList().GetRowCount(), c.wholeFolder ? 41 : 1);
        EXPECT_EQ(m_ui.messageBoxes.size(), c.wholeFolder ? 1u : 0u);
        EXPECT_EQ(m_shell.messages.size(), c.wholeFolder ? 0u : 1u);
        // This pass's manager is deleted before the next pass opens another.
        QApplication::processEvents();
        qDeleteAll(m_area.subWindowList());
    }
}

// The commands act on the row the grid shows as chosen, however it was
// chosen; with none shown as chosen they say so and act on nothing. Rows by
// number: 90001 to 90040 of the sample dataset (90002 the site of
// interest), then the supplementary 95001 (row 41).
TEST_F(StationManagerViewsTest, CommandsActOnTheRowShownAsChosen)
{
    CFakeDetailsView* details = nullptr;
    // The same factory as in OpeningAStationReachesTheDetailsView: it records the latest
    // CFakeDetailsView so the test can check which station reached it.
    RegisterDocTemplateFactory("CViewStationDetails", "CFrmStationDetails", [&](CDocTarnelQOV&) -> QWidget* {
        auto* frame = new CFrmTarnelBase;
        details = new CFakeDetailsView;
        frame->Create({details}, &m_area);
        return frame;
    });
    // Grid rows count from 1 while model rows count from 0, so row 5 is model row 4. The row is
    // scrolled into view before its centre is clicked.
    const auto clickRow = [](CViewStationManager& view, int row, Qt::KeyboardModifiers modifiers = {}) {
        CSpreadGrid& grid = view.GetGrid();
        const QModelIndex index = grid.model()->index(row - 1, 0);
        grid.scrollTo(index);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, modifiers, grid.visualRect(index).center());
    };
    const auto keys = [](CViewStationManager& view, std::initializer_list<Qt::Key> pressed) {
        for (Qt::Key key : pressed)
            QTest::keyClick(&view.GetGrid(), key);
    };
    const auto check = [](CViewStationManager& view, int id) { ManagerChild<QCheckBox>(view, id)->click(); };

    struct Way
    {
        const char* name;
        std::function<void(CViewStationManager&)> choose;
        std::uint32_t expected;  // 0: no row shown as chosen
    };
    // Arrow keys move one row from the clicked row 5 (90005): three Downs reach 90008. End reaches
    // the last row, 95001. Ordering by name keeps the choice, and a pool refresh keeps row 7.
    // Unticking the dataset drops the choice even when ticked again, except for the site, which
    // stays listed. A Ctrl+click on the chosen row takes the choice back.
    const Way ways[] = {
        {"opened: the first row", [](CViewStationManager&) {}, 90001},
        {"click", [&](CViewStationManager& v) { clickRow(v, 5); }, 90005},
        {"click, Down three times", [&](CViewStationManager& v) { clickRow(v, 5); keys(v, {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down}); }, 90008},
        {"click, Up", [&](CViewStationManager& v) { clickRow(v, 5); keys(v, {Qt::Key_Up}); }, 90004},
        {"End", [&](CViewStationManager& v) { keys(v, {Qt::Key_End}); }, kSupplementary},
        {"End, Home", [&](CViewStationManager& v) { keys(v, {Qt::Key_End, Qt::Key_Home}); }, 90001},
        {"ordered by name", [&](CViewStationManager& v) { clickRow(v, 5); ManagerChild<QRadioButton>(v, 1647)->click(); }, 90005},
        {"dataset unticked and ticked again", [&](CViewStationManager& v) { clickRow(v, 5); check(v, 1512); check(v, 1512); }, 0},
        {"row filtered out", [&](CViewStationManager& v) { clickRow(v, 5); check(v, 1512); }, 0},
        {"the site stays listed", [&](CViewStationManager& v) { clickRow(v, 2); check(v, 1512); }, kSite},
        {"the choice taken back", [&](CViewStationManager& v) { clickRow(v, 5); clickRow(v, 5, Qt::ControlModifier); }, 0},
        {"pool refreshed", [&](CViewStationManager& v) { clickRow(v, 7); m_doc->UpdateAllViewsEx(nullptr, ViewHint::kStationPool, nullptr); }, 90007},
    };
    // Export clicks 1617, Edit clicks 1596, and Return presses the key in the grid.
    enum class Command { Export, Edit, Return };
    for (const Way& way : ways)
    {
        // Every way is paired with every command on a freshly opened manager, after resetting the
        // lists, the details pointer and the current station.
        for (const Command command : {Command::Export, Command::Edit, Command::Return})
        {
            SCOPED_TRACE(std::string(way.name) + ", command " + std::to_string(static_cast<int>(command)));
            m_ui.messageBoxes.clear();
            m_shell.fileRequests.clear();
            details = nullptr;
            // A null current station lets an Edit or Return that acts show up as a non-null one.
            m_doc->SetCurrentStation(nullptr);
            CViewStationManager* view = OpenManager();
            way.choose(*view);
            const std::string path = (m_root.Path() / "exported.xml").string();
            // The old export is removed, so a successful LoadFile proves that this pass wrote the
            // file.
            fs::remove(path);
            // Either a box answer or a file answer is queued, matching what the command should ask
            // for.
            if (way.expected == 0)
                m_ui.ExpectMessageBox(QMessageBox::Ok);
            else if (command == Command::Export)
                m_shell.fileAnswers.push_back({CExtString(path)});

            if (command == Command::Export)
                ManagerChild<QAbstractButton>(*view, 1617)->click();
            else if (command == Command::Edit)
                ManagerChild<QAbstractButton>(*view, 1596)->click();
            else
                QTest::keyClick(&view->GetGrid(), Qt::Key_Return);

            if (way.expected == 0)
            {
                ASSERT_EQ(m_ui.messageBoxes.size(), 1u);
                EXPECT_EQ(m_ui.messageBoxes[0].text.toStdString(),
                          "Choose a station first: click its row in the list, or move to it with the arrow keys.");
                EXPECT_TRUE(m_shell.fileRequests.empty());
                EXPECT_EQ(m_doc->GetCurrentStation(), nullptr);
                EXPECT_EQ(details, nullptr);
            }
            else if (command == Command::Export)
            {
                ASSERT_EQ(m_shell.fileRequests.size(), 1u);
                // The file name offered is the station number plus ".xml", compared without regard
                // to case.
                EXPECT_EQ(m_shell.fileRequests[0].fileName.CompareNoCase(std::to_string(way.expected) + ".xml"), 0)
                    << m_shell.fileRequests[0].fileName;
                CStation read;
                ASSERT_TRUE(read.LoadFile(path, ""));
                EXPECT_EQ(read.GetNumber(), way.expected);
            }
            else
            {
                // Edit and Return both make the chosen station current and announce it to the
                // details view.
                ASSERT_NE(m_doc->GetCurrentStation(), nullptr);
                EXPECT_EQ(m_doc->GetCurrentStation()->GetNumber(), way.expected);
                ASSERT_NE(details, nullptr);
                ASSERT_FALSE(details->updates.empty());
                EXPECT_EQ(details->updates.back().second, static_cast<CObject*>(m_doc->GetCurrentStation()));
            }
            QApplication::processEvents();
            qDeleteAll(m_area.subWindowList());
        }
    }
    RegisterDocTemplateFactory("CViewStationDetails", "CFrmStationDetails", nullptr);
}

// In the site picker the keys choose too, and the chosen row alone has the
// selection background; OK with no row chosen says so and keeps the dialog.
TEST_F(StationManagerViewsTest, SitePickerKeysChooseAndOkNeedsAChoice)
{
    CPoolingGroup group;
    group.SetSubjectStation(m_site);
    CDlgGetSite dialog;
    dialog.SetPoolingGroup(&group);
    // OnInitDialog is called directly to fill the picker without running it modally.
    dialog.OnInitDialog();
    dialog.show();
    CSpreadGrid& grid = dialog.GetGrid();
    const CSitePickerList& list = dialog.GetList();
    const CGridSheetModel& sheet = grid.GetSheet();
    constexpr std::uint32_t kBand = 0xC2D3EE;  // grid colour 17 as stored
    // More than four rows are needed for rows 3 to 5 below.
    ASSERT_GT(list.GetWrittenCount(), 4);
    EXPECT_EQ(dialog.GetSelectedRow(), 1);

    const QModelIndex third = grid.model()->index(2, 0);
    // Clicking model row 2, which is grid row 3, then pressing Down chooses grid row 4.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(third).center());
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(dialog.GetSelectedRow(), 4);
    // Among rows 1 to 5, only row 4 has the band colour.
    for (int row = 1; row <= 5; ++row)
        EXPECT_EQ(sheet.GetBackColour(1, row) == kBand, row == 4) << row;
    // GetStation returns the station of the chosen row.
    CStation* station = dialog.GetStation();
    ASSERT_NE(station, nullptr);
    EXPECT_EQ(station->GetNumber(), list.GetNumberAt(4));

    // The choice taken back: OK says so and the dialog stays.
    const QModelIndex fourth = grid.model()->index(3, 0);
    // A Ctrl+click on the chosen row (model row 3, grid row 4) takes the choice back: the selected
    // row becomes 0 and the band goes.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::ControlModifier, grid.visualRect(fourth).center());
    EXPECT_EQ(dialog.GetSelectedRow(), 0);
    EXPECT_NE(sheet.GetBackColour(1, 4), kBand);
    m_ui.ExpectMessageBox(QMessageBox::Ok);
    // Button 1 is OK. With no row chosen it shows the box and leaves the dialog open and its
    // result 0.
    ManagerChild<QAbstractButton>(dialog, 1)->click();
    ASSERT_EQ(m_ui.messageBoxes.size(), 1u);
    EXPECT_TRUE(m_ui.messageBoxes[0].text.startsWith(QStringLiteral("Choose a station first")));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_EQ(dialog.GetStation(), nullptr);
}

// --- New site

TEST_F(StationManagerViewsTest, NewSiteOpensWithItsDefaults)
{
    CViewNewStation* view = OpenNewSite();
    tarnel_test::SaveScreenshot(*view->GetParentFrame(), QStringLiteral("new-site"));
    EXPECT_EQ(view->GetParentFrame()->windowTitle(), QStringLiteral("New site"));
    EXPECT_EQ(view->GetParentFrame()->size(), QSize(600, 810));
    EXPECT_EQ(ManagerChild<QComboBox>(*view, 1652)->currentText(), QStringLiteral("GB"));
    const std::pair<int, const char*> defaults[] = {{1666, "0"}, {1668, "1"}, {1672, "1"}, {1669, "0"},
                                                    {1673, "0"}, {1629, ""},  {1665, ""}};
    for (const auto& [id, text] : defaults)
        EXPECT_EQ(ManagerChild<QLineEdit>(*view, id)->text(), QString::fromUtf8(text)) << id;
    // The mirrored values start with farl2015 at 1 and areaValue at -1 before any area is typed.
    EXPECT_FLOAT_EQ(view->GetMirroredValues().farl2015, 1.0f);
    EXPECT_FLOAT_EQ(view->GetMirroredValues().areaValue, -1.0f);

    // Only name and number: the empty area fails first.
    ManagerChild<QLineEdit>(*view, 1592)->setText(QStringLiteral("Test"));
    // OnNameKillFocus is called directly. It fills the empty number box from the name, and a later
    // name change leaves a number already there alone.
    view->OnNameKillFocus();
    EXPECT_EQ(ManagerChild<QLineEdit>(*view, 1649)->text(), QStringLiteral("805092869"));
    ManagerChild<QLineEdit>(*view, 1592)->setText(QStringLiteral("Other"));
    view->OnNameKillFocus();  // a number already there stays
    EXPECT_EQ(ManagerChild<QLineEdit>(*view, 1649)->text(), QStringLiteral("805092869"));
    m_ui.ExpectMessageBox(QMessageBox::Ok);
    // OK with only a name and a number fails on the empty area. It asks for no file, and the
    // template station keeps a default station's name.
    ManagerChild<QAbstractButton>(*view, 1)->click();
    ASSERT_EQ(m_ui.messageBoxes.size(), 1u);
    EXPECT_EQ(m_ui.messageBoxes[0].text, QStringLiteral("Catchment area must be >0"));
    EXPECT_TRUE(m_shell.fileRequests.empty());
    EXPECT_EQ(view->GetTemplateStation().GetName(), CStation().GetName());  // nothing written

    // The help button and the label's link each record one link, in that order.
    ManagerChild<QAbstractButton>(*view, 1616)->click();
    emit ManagerChild<QLabel>(*view, 1662)->linkActivated(QStringLiteral("help"));
    ASSERT_EQ(m_ui.urls.size(), 2);
    EXPECT_TRUE(m_ui.urls[0].endsWith(QStringLiteral("/Data-Management/Station-Manager/#unique-site-number")));
    EXPECT_TRUE(m_ui.urls[1].endsWith(QStringLiteral("/Data-Management/Station-Manager/#creating-and-editing-sites")));
}

TEST_F(StationManagerViewsTest, NewSiteSavesATemplateWithAGeneratedNumber)
{
    CViewNewStation* view = OpenNewSite();
    QPointer<QMdiSubWindow> frame = view->GetParentFrame();
    ManagerChild<QLineEdit>(*view, 1592)->setText(QStringLiteral("a"));
    // The name "a" fills the number that the saved file must carry.
    view->OnNameKillFocus();
    const std::pair<int, const char*> typed[] = {{1650, "Weir"},  {1648, "312345"}, {1516, "454321"},
                                                 {1629, "25.5"},  {1665, "1"},      {1670, "0.45"},
                                                 {1667, "10000"}, {1671, "950"},    {1668, "0.95"}};
    for (const auto& [id, text] : typed)
        ManagerChild<QLineEdit>(*view, id)->setText(QString::fromUtf8(text));
    ManagerChild<QCheckBox>(*view, 1512)->setChecked(true);
    ManagerChild<QPlainTextEdit>(*view, 1654)->setPlainText(QStringLiteral("Made by hand"));
    const std::string path = (m_root.Path() / "new.xml").string();
    m_shell.fileAnswers.push_back({CExtString(path)});
    // OK with the form complete writes the file at the queued path and closes the frame.
    ManagerChild<QAbstractButton>(*view, 1)->click();
    EXPECT_TRUE(m_ui.messageBoxes.empty());
    QApplication::processEvents();
    EXPECT_TRUE(frame.isNull() || !frame->isVisible());  // closed after the save

    CStation read;
    ASSERT_TRUE(read.LoadFile(path, ""));
    // The generated number is read back from the saved file.
    EXPECT_EQ(read.GetNumber(), 3826002220u);
    EXPECT_EQ(read.GetLocation(), "Weir");
    EXPECT_EQ(read.GetIhdtmNgr().GetEasting(), 312345u);
    EXPECT_EQ(read.GetIhdtmNgr().GetNorthing(), 454321u);
    EXPECT_EQ(read.GetDescriptors()->GetSAAR(), 10000);
    EXPECT_NEAR(read.GetDescriptors()->GetFARL(), 0.95, 1e-6);
    EXPECT_EQ(read.GetCommentText(0), "Made by hand");
    // Saving only writes the file; the project gains no station.
    EXPECT_EQ(m_doc->FindStation(3826002220u), nullptr);  // not added to the project
}

// The site number and the grid coordinates are whole numbers: a sign, a
// decimal point or comma typed is refused with a box, never dropped to join
// the digits around it (312345.6 into 3123456, -5 into 5); a pasted text
// that is no such number is refused at Return and the box keeps its number.
TEST_F(StationManagerViewsTest, NewSiteNumberBoxesTellWhatTheyRefuse)
{
    CViewNewStation* view = OpenNewSite();
    struct Case
    {
        int id;
        const char* typed;
        const char* after;
        std::size_t boxes;
    };
    // Each case types key by key and gives the box's text after typing and the number of refusal
    // boxes shown. A sign, decimal point or comma is refused with one box ("90.017" ends as
    // "90017"), while a letter is dropped without a box ("31x2" ends as "312").
    const Case cases[] = {
        {1649, "-5", "5", 1},          {1649, "90.017", "90017", 1}, {1648, "312345,6", "3123456", 1},
        {1516, "+454321", "454321", 1}, {1648, "31x2", "312", 0},     {1649, "4711", "4711", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        QLineEdit* edit = ManagerChild<QLineEdit>(*view, c.id);
        edit->clear();
        edit->setFocus();
        m_ui.messageBoxes.clear();
        // One Ok is queued for each box the case expects.
        for (std::size_t i = 0; i < c.boxes; ++i)
            m_ui.ExpectMessageBox(QMessageBox::Ok);
        QTest::keyClicks(edit, QString::fromLatin1(c.typed));
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.after));
        EXPECT_EQ(m_ui.messageBoxes.size(), c.boxes);
        if (c.boxes != 0 && !m_ui.messageBoxes.empty())
        {
            EXPECT_TRUE(m_ui.messageBoxes[0].text.contains(QStringLiteral("is not accepted here")))
                << m_ui.messageBoxes[0].text.toStdString();
        }
    }

    QLineEdit* number = ManagerChild<QLineEdit>(*view, 1649);
    number->setFocus();
    number->selectAll();
    // insert over the selection mimics a paste. 99999999999 is above 4294967295, the largest
    // unsigned 32-bit value.
    number->insert(QStringLiteral("99999999999"));  // what a paste does: beyond the largest
    m_ui.messageBoxes.clear();
    m_ui.ExpectMessageBox(QMessageBox::Ok);
    // Return refuses the pasted text, and the box goes back to 4711, its last accepted value from
    // the final case.
    QTest::keyClick(number, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(number->text(), QStringLiteral("4711"));
    ASSERT_EQ(m_ui.messageBoxes.size(), 1u);
    EXPECT_EQ(m_ui.messageBoxes[0].text, QStringLiteral("\"99999999999\" is not accepted here. Enter a whole number "
                                                        "from 0 to 4294967295. The field now holds 4711."));
}

// A number the form filled in (from the name, from an import) is selected
// whole by the first click into it, so that typing replaces it; the next
// click places the caret, and a number the user typed is never selected.
TEST_F(StationManagerViewsTest, NewSiteFirstClickSelectsAFilledInNumber)
{
    CViewNewStation* view = OpenNewSite();
    // Resizing and processing events give the form real widths, so clicks near the box's right
    // edge land inside it.
    m_area.resize(800, 900);
    QApplication::processEvents();
    QLineEdit* number = ManagerChild<QLineEdit>(*view, 1649);
    const auto clickAt = [number](int x) {
        QTest::mouseClick(number, Qt::LeftButton, {}, QPoint(x, number->height() / 2));
    };
    ManagerChild<QLineEdit>(*view, 1592)->setText(QStringLiteral("Test"));
    view->OnNameKillFocus();
    ASSERT_EQ(number->text(), QStringLiteral("805092869"));
    EXPECT_TRUE(view->IsNumberFilledByForm());

    // The first click on the form-filled number selects all of it, so typing 4711 replaces it and
    // the number becomes the user's.
    clickAt(number->width() - 10);
    EXPECT_EQ(number->selectedText(), QStringLiteral("805092869"));
    QTest::keyClicks(number, QStringLiteral("4711"));
    EXPECT_EQ(number->text(), QStringLiteral("4711"));
    EXPECT_FALSE(view->IsNumberFilledByForm());

    // The user's own number: a click places the caret at its end.
    clickAt(number->width() - 10);
    EXPECT_TRUE(number->selectedText().isEmpty());
    QTest::keyClicks(number, QStringLiteral("2"));
    EXPECT_EQ(number->text(), QStringLiteral("47112"));

    // An imported number is the form's again; its second click places the
    // caret.
    m_ui.ExpectFileDialog(CUiFileDialogResult{true, {QString::fromStdString(DatasetFile(kSite))}, {}});
    // Importing the site's dataset file (button 1446) fills 90002 and marks the number as filled
    // by the form again.
    ManagerChild<QAbstractButton>(*view, 1446)->click();
    ASSERT_EQ(number->text(), QStringLiteral("90002"));
    clickAt(number->width() - 10);
    EXPECT_EQ(number->selectedText(), QStringLiteral("90002"));
    clickAt(number->width() - 10);
    EXPECT_TRUE(number->selectedText().isEmpty());
    QTest::keyClicks(number, QStringLiteral("1"));
    EXPECT_EQ(number->text(), QStringLiteral("900021"));
}

// Escape in any box closes the form as its close box does: at once when
// nothing is typed, with the question when something is (No closes, Cancel
// keeps the form and what was typed).
TEST_F(StationManagerViewsTest, NewSiteEscapeClosesAsTheCloseBoxDoes)
{
    struct Case
    {
        const char* typedName;
        int boxedIn;  // the field that has the focus: the name or the comment
        QMessageBox::StandardButton answer;
        bool asked;
        bool closed;
    };
    // An empty form closes on Escape without a question. With a name typed, the question comes:
    // Cancel keeps the form, No closes it.
    const Case cases[] = {
        {"", 1592, QMessageBox::NoButton, false, true},
        {"", 1654, QMessageBox::NoButton, false, true},
        {"Mill Brook", 1592, QMessageBox::Cancel, true, false},
        {"Mill Brook", 1654, QMessageBox::No, true, true},
    };
    m_area.resize(800, 900);
    m_area.show();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.typedName) + " in " + std::to_string(c.boxedIn));
        m_ui.messageBoxes.clear();
        CViewNewStation* view = OpenNewSite();
        QPointer<QMdiSubWindow> frame = view->GetParentFrame();
        // The area and the form's subwindow are made active so that Escape reaches the form
        // through normal focus.
        QApplication::setActiveWindow(&m_area);
        m_area.setActiveSubWindow(frame);
        QApplication::processEvents();
        QWidget* field = ManagerChild<QWidget>(*view, c.boxedIn);
        field->setFocus();
        if (*c.typedName != 0)
            QTest::keyClicks(field, QString::fromUtf8(c.typedName));
        // An answer is queued only when a question is expected, so the count below catches a
        // question that should not have been asked.
        if (c.asked)
            m_ui.ExpectMessageBox(c.answer);
        QTest::keyClick(field, Qt::Key_Escape);
        QApplication::processEvents();
        ASSERT_EQ(m_ui.messageBoxes.size(), c.asked ? 1u : 0u);
        if (c.asked)
            EXPECT_TRUE(m_ui.messageBoxes[0].text.startsWith(QStringLiteral("The new site ")));
        EXPECT_EQ(frame.isNull() || !frame->isVisible(), c.closed);
        // A form that stays open keeps the typed text in the focused field. OnCancel is then
        // called, and events are processed before the next case opens its own form.
        if (!frame.isNull() && frame->isVisible())
        {
            EXPECT_EQ(qobject_cast<QLineEdit*>(field) ? qobject_cast<QLineEdit*>(field)->text()
                                                      : qobject_cast<QPlainTextEdit*>(field)->toPlainText(),
                      QString::fromUtf8(c.typedName));
            view->OnCancel();
            QApplication::processEvents();
        }
    }
}

TEST_F(StationManagerViewsTest, NewSiteImportCancelledOrRefusedKeepsTheTypedForm)
{
    CViewNewStation* view = OpenNewSite();
    const std::pair<int, const char*> typed[] = {{1592, "Riverside Mill"}, {1649, "4711"},  {1650, "Mill Lane"},
                                                 {1648, "312345"},         {1516, "454321"}, {1629, "63.39"},
                                                 {1665, "0.45"},           {1667, "850"}};
    for (const auto& [id, text] : typed)
        ManagerChild<QLineEdit>(*view, id)->setText(QString::fromUtf8(text));
    // The country combo is set to its second entry so that an import that overwrote it would show.
    ManagerChild<QComboBox>(*view, 1652)->setCurrentIndex(1);
    ManagerChild<QCheckBox>(*view, 1512)->setChecked(true);
    ManagerChild<QPlainTextEdit>(*view, 1654)->setPlainText(QStringLiteral("Typed by hand"));
    // Every box's text, the country, the ticks, the comment and the values
    // the boxes mirror.
    const auto form = [view] {
        QStringList texts;
        for (const QLineEdit* edit : view->GetForm()->findChildren<QLineEdit*>())
            texts << edit->objectName() + "=" + edit->text();
        texts << ManagerChild<QComboBox>(*view, 1652)->currentText();
        texts << QString::number(ManagerChild<QCheckBox>(*view, 1512)->isChecked());
        texts << ManagerChild<QPlainTextEdit>(*view, 1654)->toPlainText();
        const CNewSiteForm& v = view->GetMirroredValues();
        // %g prints the mirrored numbers as typed: "63.39 0.45 850 0", with fpext still 0.
        texts << QString::asprintf("%g %g %d %g", v.areaValue, v.bfihost19, v.saar6190, v.fpext);
        return texts;
    };
    const QStringList before = form();
    ASSERT_TRUE(before.contains(QStringLiteral("1592=Riverside Mill")));
    ASSERT_TRUE(before.contains(QStringLiteral("63.39 0.45 850 0")));

    // Cancelled: no box, the form as typed.
    m_ui.ExpectFileDialog(CUiFileDialogResult{});
    ManagerChild<QAbstractButton>(*view, 1446)->click();
    EXPECT_TRUE(m_ui.messageBoxes.empty());
    EXPECT_EQ(form(), before);

    // A file that is not a station: one box that says what the reader
    // found, the form as typed.
    const std::string station = tarnel_test::ReadBytes(fs::path(DatasetFile(kSite)));
    std::string withoutFarl = station;
    // The copy drops everything from "<farl>" up to "<farl2015>". erase takes a start and a count,
    // and the count is the gap between the two positions.
    withoutFarl.erase(withoutFarl.find("<farl>"), withoutFarl.find("<farl2015>") - withoutFarl.find("<farl>"));
    // A well-formed XML file whose root is a project element, not a station.
    tarnel_test::WriteBytes(m_root.Path() / "other.xml", "<?xml version=\"1.0\"?>\n<Project name=\"x\" />\n");
    // The first 300 bytes of a station file, cut off mid-file.
    tarnel_test::WriteBytes(m_root.Path() / "cut.xml", station.substr(0, 300));
    tarnel_test::WriteBytes(m_root.Path() / "nofarl.xml", withoutFarl);
    struct Refused
    {
        std::string file;
        std::string reason;  // after "cannot be imported: "
    };
    // Each refused file and the start of its reason. The reason for the cut file is only a prefix
    // because the reader's own message follows it.
    const Refused wrong[] = {
        {(fs::path(TARNEL_SOURCE_DIR) / "samples" / "project" / "sample.txml").string(),
         "it is not a station file, whose name ends in \".xml\"."},
        {(m_root.Path() / "missing.xml").string(), "it could not be read (File was not found)."},
        {(m_root.Path() / "other.xml").string(), "it holds no catchment descriptors; it is not a station file."},
        {(m_root.Path() / "cut.xml").string(), "it could not be read ("},
        {(m_root.Path() / "nofarl.xml").string(), "it lacks the catchment descriptors FARL."},
    };
    for (const Refused& refused : wrong)
    {
        SCOPED_TRACE(refused.file);
        m_ui.messageBoxes.clear();
        m_ui.ExpectFileDialog(CUiFileDialogResult{true, {QString::fromStdString(refused.file)}, {}});
        m_ui.ExpectMessageBox(QMessageBox::Ok);
        ManagerChild<QAbstractButton>(*view, 1446)->click();
        ASSERT_EQ(m_ui.messageBoxes.size(), 1u);
        const std::string text = m_ui.messageBoxes[0].text.toStdString();
        // rfind with start 0 returns 0 only when the text begins with the expected sentence.
        EXPECT_EQ(text.rfind("The file " + refused.file + " cannot be imported: " + refused.reason, 0), 0u) << text;
        EXPECT_EQ(m_ui.messageBoxes[0].icon, QMessageBox::Warning);
        EXPECT_EQ(form(), before);
    }
    // Refused imports leave the template station as a default one.
    EXPECT_EQ(view->GetTemplateStation().GetName(), CStation().GetName());

    // A dataset station fills the boxes with the form's formats.
    m_ui.ExpectFileDialog(CUiFileDialogResult{true, {QString::fromStdString(DatasetFile(kSite))}, {}});
    // Importing the site's file fills the boxes with fixed formats: BFIHOST19 with three decimals,
    // SAAR as a whole number, FPEXT with four decimals and FARL as %1.4g. The mirrored values and
    // the template's number follow.
    ManagerChild<QAbstractButton>(*view, 1446)->click();
    const CCatchmentDescriptors& d = *m_site->GetDescriptors();
    EXPECT_EQ(ManagerChild<QLineEdit>(*view, 1649)->text(), QStringLiteral("90002"));
    EXPECT_EQ(ManagerChild<QLineEdit>(*view, 1592)->text().toStdString(), m_site->GetName());
    EXPECT_EQ(ManagerChild<QLineEdit>(*view, 1665)->text(), QString::asprintf("%1.3f", d.GetBFIHOST19()));
    EXPECT_EQ(ManagerChild<QLineEdit>(*view, 1667)->text(), QString::number(d.GetSAAR()));
    EXPECT_EQ(ManagerChild<QLineEdit>(*view, 1666)->text(), QString::asprintf("%1.4f", d.GetFPEXT()));
    EXPECT_EQ(ManagerChild<QLineEdit>(*view, 1668)->text(), QString::asprintf("%1.4g", d.GetFARL()));
    EXPECT_FLOAT_EQ(view->GetMirroredValues().saar6190, d.GetSAAR());
    EXPECT_EQ(view->GetTemplateStation().GetNumber(), kSite);
}

TEST_F(StationManagerViewsTest, NewSiteTabOrderAndOneLineNames)
{
    CViewNewStation* view = OpenNewSite();
    m_area.resize(800, 900);
    m_area.show();
    // The area is made active so that Tab moves focus inside the form.
    QApplication::setActiveWindow(&m_area);
    QApplication::processEvents();
    // The field gets focus as if reached by Tab, then Tab is pressed. The object name of the new
    // focus is returned, or an empty name if nothing has focus.
    const auto tabFrom = [view](int id) {
        QWidget* from = ManagerChild<QWidget>(*view, id);
        from->setFocus(Qt::TabFocusReason);
        QTest::keyClick(from, Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        return focus ? focus->objectName() : QString();
    };
    // From the number to the location, not to the help button beside it.
    EXPECT_EQ(tabFrom(1649), QStringLiteral("1650"));
    // Tab leaves the comment for Save, typing no tab; the help button comes
    // after Cancel.
    QPlainTextEdit& comment = *ManagerChild<QPlainTextEdit>(*view, 1654);
    comment.setPlainText(QStringLiteral("Weir rebuilt"));
    // With the caret at the end of the comment, Tab goes to OK (id 1) and adds no tab character to
    // the text.
    comment.moveCursor(QTextCursor::End);
    EXPECT_EQ(tabFrom(1654), QStringLiteral("1"));
    EXPECT_EQ(comment.toPlainText(), QStringLiteral("Weir rebuilt"));
    // From Cancel (id 2), Tab goes to the help button 1616.
    EXPECT_EQ(tabFrom(2), QStringLiteral("1616"));

    // Pasted line breaks and tabs in the name and location: one blank a run,
    // on screen and in the saved file.
    const std::pair<int, const char*> pasted[] = {{1592, "Mill Brook\nat Riverside\tweir"},
                                                  {1650, "Old Mill\r\nLane"}};
    for (const auto& [id, text] : pasted)
    {
        QLineEdit& edit = *ManagerChild<QLineEdit>(*view, id);
        edit.setFocus();
        QApplication::clipboard()->setText(QString::fromUtf8(text));
        edit.paste();
    }
    EXPECT_EQ(ManagerChild<QLineEdit>(*view, 1592)->text(), QStringLiteral("Mill Brook at Riverside weir"));
    EXPECT_EQ(ManagerChild<QLineEdit>(*view, 1650)->text(), QStringLiteral("Old Mill Lane"));
    // The other fields are filled so that the save passes the form's checks.
    const std::pair<int, const char*> typed[] = {{1649, "4711"}, {1629, "63.39"}, {1665, "0.45"}, {1670, "0.45"},
                                                 {1667, "850"},  {1671, "860"}};
    for (const auto& [id, text] : typed)
        ManagerChild<QLineEdit>(*view, id)->setText(QString::fromUtf8(text));
    const std::string path = (m_root.Path() / "mill.xml").string();
    m_shell.fileAnswers.push_back({CExtString(path)});
    QPointer<QMdiSubWindow> frame = view->GetParentFrame();
    ManagerChild<QAbstractButton>(*view, 1)->click();
    EXPECT_TRUE(m_ui.messageBoxes.empty());
    QApplication::processEvents();
    EXPECT_TRUE(frame.isNull() || !frame->isVisible());  // closed after the save
    CStation read;
    ASSERT_TRUE(read.LoadFile(path, ""));
    // The saved file keeps the one-line name and location.
    EXPECT_EQ(read.GetName(), "Mill Brook at Riverside weir");
    EXPECT_EQ(read.GetLocation(), "Old Mill Lane");
}

// --- Site picker

class SitePickerTest : public StationManagerViewsTest
{
protected:
    void SetUp() override
    {
        StationManagerViewsTest::SetUp();
        // The group's subject is the site, and station 90001 is loaded and added as a member.
        // AddStation must succeed.
        m_group.SetSubjectStation(m_site);
        m_member = m_doc->AddStationFromFile(DatasetFile(90001), false);
        ASSERT_NE(m_member, nullptr);
        ASSERT_TRUE(m_group.AddStation(m_member));
    }

    std::unique_ptr<CDlgGetSite> OpenPicker()
    {
        auto dialog = std::make_unique<CDlgGetSite>();
        dialog->SetPoolingGroup(&m_group);
        // The caller owns the dialog, which is filled but never shown.
        dialog->OnInitDialog();
        return dialog;
    }

    CPoolingGroup m_group;
    CStation* m_member = nullptr;
};

TEST_F(SitePickerTest, ListsCandidatesByDistanceWithoutMembers)
{
    auto dialog = OpenPicker();
    dialog->resize(dialog->sizeHint());
    tarnel_test::SaveScreenshot(*dialog, QStringLiteral("site-picker"));
    const CGridSheetModel& sheet = dialog->GetGrid().GetSheet();
    const CSitePickerList& list = dialog->GetList();
    ASSERT_GT(list.GetWrittenCount(), 3);
    // The member 90001 is never offered.
    for (int row = 1; row <= list.GetWrittenCount(); ++row)
        EXPECT_NE(list.GetNumberAt(row), 90001u) << row;
    // The first row is the site itself at distance "0.000", and the distances that follow never
    // decrease.
    EXPECT_EQ(sheet.GetText(2, 1), "0.000");  // the site itself is a candidate
    for (int row = 2; row <= list.GetWrittenCount(); ++row)
        EXPECT_LE(std::stod(sheet.GetText(2, row - 1)), std::stod(sheet.GetText(2, row))) << row;
    // Row 1, the one chosen on opening, carries the band colour in columns 1 and 13, while row 2
    // keeps white.
    EXPECT_EQ(sheet.GetBackColour(1, 1), 0xC2D3EEu);
    EXPECT_EQ(sheet.GetBackColour(13, 1), 0xC2D3EEu);
    EXPECT_EQ(sheet.GetBackColour(1, 2), 0xFFFFFFu);
    EXPECT_TRUE(sheet.IsColumnHidden(5));
    EXPECT_EQ(sheet.GetCellType(13, 1).GetKind(), EGridCellKind::Button);

    // Clicking row 3 moves the choice and the band there. Clicking its column 13 button then opens
    // a link containing that row's number.
    emit dialog->GetGrid().Click(3, 3);
    EXPECT_EQ(dialog->GetSelectedRow(), 3);
    EXPECT_EQ(sheet.GetBackColour(1, 3), 0xC2D3EEu);
    EXPECT_EQ(sheet.GetBackColour(1, 1), 0xFFFFFFu);
    const std::uint32_t chosen = list.GetNumberAt(3);
    emit dialog->GetGrid().Click(13, 3);
    ASSERT_EQ(m_ui.urls.size(), 1);
    EXPECT_TRUE(m_ui.urls[0].contains(QString::number(chosen)));

    // GetStation loads the chosen station into the project, so FindStation returns the same
    // pointer.
    CStation* station = dialog->GetStation();
    ASSERT_NE(station, nullptr);
    EXPECT_EQ(station->GetNumber(), chosen);
    EXPECT_EQ(m_doc->FindStation(chosen), station);

    // Ordering by number (1390) unchecks 1374, resets the choice to row 1 and sorts the numbers
    // strictly upwards.
    ManagerChild<QRadioButton>(*dialog, 1390)->click();
    EXPECT_EQ(dialog->GetSelectedRow(), 1);
    EXPECT_FALSE(ManagerChild<QRadioButton>(*dialog, 1374)->isChecked());
    for (int row = 2; row <= list.GetWrittenCount(); ++row)
        EXPECT_LT(list.GetNumberAt(row - 1), list.GetNumberAt(row));
}

TEST_F(SitePickerTest, ProjectModeAndEmptyRows)
{
    auto dialog = OpenPicker();
    emit dialog->GetGrid().Click(1, 2);
    // Project mode (1483) sets mode 2 and resets the choice to row 1.
    ManagerChild<QRadioButton>(*dialog, 1483)->click();
    EXPECT_EQ(dialog->GetMode(), 2);
    EXPECT_EQ(dialog->GetSelectedRow(), 1);
    const CSitePickerList& list = dialog->GetList();
    // Project stations: the site and the member; the member cannot join.
    EXPECT_EQ(list.GetEntryCount(), 2);
    ASSERT_EQ(list.GetWrittenCount(), 1);
    EXPECT_EQ(dialog->GetStation(), m_site);
    emit dialog->GetGrid().Click(13, 1);
    ASSERT_EQ(m_ui.urls.size(), 1);
    EXPECT_TRUE(m_ui.urls[0].contains(QStringLiteral("90002")));
    // The empty row left by the member: no choice.
    emit dialog->GetGrid().Click(1, 2);
    EXPECT_EQ(dialog->GetStation(), nullptr);
}

TEST_F(SitePickerTest, RunnerGivesTheChosenStation)
{
    // The queued answer clicks row 2 of the picker and accepts the dialog.
    m_ui.ExpectDialog([](QDialog& dialog) {
        auto& picker = static_cast<CDlgGetSite&>(dialog);
        emit picker.GetGrid().Click(1, 2);
        return int(QDialog::Accepted);
    });
    bool accepted = false;
    // RunGetSiteDialog returns the chosen station and sets accepted. The chosen station is never
    // the member 90001.
    CStation* station = RunGetSiteDialog(m_group, accepted);
    EXPECT_TRUE(accepted);
    ASSERT_NE(station, nullptr);
    EXPECT_NE(station->GetNumber(), 90001u);
    // A rejected picker returns null and leaves accepted false.
    m_ui.ExpectDialog(QDialog::Rejected);
    EXPECT_EQ(RunGetSiteDialog(m_group, accepted), nullptr);
    EXPECT_FALSE(accepted);
}

}  // namespace
