/*
 * Tests the grid's button, link and check columns by clicking cells by column and row. The fixture
 * builds a project document with a peak-flows dataset, a pooling group of members and rejected
 * stations, and a donor group of candidates. Button actions record station numbers in m_acted, and
 * the UI hooks scope records opened URLs and message boxes. Each test checks which station a click
 * reached, that a click in another column returns false, and that the document's view received no
 * updates.
 */
#include "controls/GridCheckColumn.h"
#include "controls/GridLinkColumn.h"
#include "controls/SpreadButtons.h"
#include "controls/SpreadGrid.h"
#include "pooling/DonorGroup.h"
#include "pooling/PoolingGroup.h"
#include "pooling/StationScale.h"
#include "project/DocTarnelQOV.h"
#include "project/PeakFlowsDataset.h"
#include "project/PeakFlowsManifest.h"
#include "project/ProjectDocumentScope.h"
#include "project/ScriptedShell.h"
#include "qtsupport/UiHooksTestScope.h"
#include "stations/Station.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{

using tarnel_test::CRecordingView;
using tarnel_test::CUiHooksTestScope;



// Members 54001..54005, rejected 54011 and 54012, donor candidates 54021..54023;
// the project's dataset lists all of them but 54005 (a supplementary member).
class GridColumnsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The manifest lists every station but 54005, so member 54005 is the one a dataset lookup
        // cannot find.
        CPeakFlowsDataset dataset;
        for (std::uint32_t number : {54001u, 54002u, 54003u, 54004u, 54011u, 54012u, 54021u, 54022u, 54023u})
            dataset.GetManifest().AddEntry(CPeakFlowsManifestEntry(number));
        m_doc.SetPeakFlowsDataset(dataset);
        m_doc.AddView(&m_view);
        // Members are added in order, so row r of the member rows is member r - 1: row 1 is 54001
        // and row 5 is 54005.
        for (std::uint32_t number = 54001; number <= 54005; ++number)
            m_group.AddStation(NewStation(number));
        m_group.AddRejectedStation(NewStation(54011));
        m_group.AddRejectedStation(NewStation(54012));
        // Candidates are moved into the donor group in order, so donor row r is candidate r - 2:
        // row 2 is 54021 and row 4 is 54023.
        for (std::uint32_t number = 54021; number <= 54023; ++number)
        {
            auto candidate = std::make_unique<CStation>();
            candidate->SetNumber(number);
            m_donors.AddCandidate(std::move(candidate));
        }
    }

    // Detaches the view that SetUp attached, pairing AddView.
    void TearDown() override
    {
        m_doc.RemoveView(&m_view);
    }

    // m_stations owns each station and the groups get raw pointers; these stay valid as the vector
    // grows because the unique_ptr targets do not move.
    CStation* NewStation(std::uint32_t number)
    {
        m_stations.push_back(std::make_unique<CStation>());
        m_stations.back()->SetNumber(number);
        return m_stations.back().get();
    }

    CUiHooksTestScope m_hooks;
    CRecordingView m_view;
    CDocTarnelQOV m_doc;
    // Declared after m_doc, so it is built after the document and destroyed before it.
    CProjectDocumentScope m_scope{&m_doc};
    std::vector<std::unique_ptr<CStation>> m_stations;
    CPoolingGroup m_group;
    CDonorGroup m_donors{nullptr, 6, false, 0.05f, false};
    // The stations the button columns' actions were given, by number.
    std::vector<std::uint32_t> m_acted;
    // The action captures this, so it must not outlive the fixture.
    CSpreadStationAction Record()
    {
        return [this](CStation& station) { m_acted.push_back(station.GetNumber()); };
    }
};

// The columns act on the row's station and change nothing themselves: what
// a comment button stores is the pooled pages' rule (tests/pooledui).
TEST_F(GridColumnsTest, DonorButtonsActOnCandidateRowMinusTwo)
{
    CSpreadDonorButtons buttons;
    buttons.SetColumn(7);
    // A click in the column is still taken, returning true, when no action has been set.
    EXPECT_TRUE(buttons.OnClick(7, 3, &m_donors));  // no action given: nothing
    buttons.SetAction(Record());

    // Column 6 is not the buttons' column, so the click is not taken.
    EXPECT_FALSE(buttons.OnClick(6, 3, &m_donors));
    // Row 1 maps to candidate -1, so there is no station to act on.
    EXPECT_TRUE(buttons.OnClick(7, 1, &m_donors));
    EXPECT_TRUE(buttons.OnClick(7, 5, &m_donors));  // candidate 3: none
    EXPECT_TRUE(buttons.OnClick(7, 3, nullptr));
    EXPECT_TRUE(m_acted.empty());
    EXPECT_TRUE(buttons.OnClick(7, 2, &m_donors));
    EXPECT_TRUE(buttons.OnClick(7, 4, &m_donors));
    // Only rows 2 and 4 reached a station: candidates 0 and 2.
    EXPECT_EQ(m_acted, (std::vector<std::uint32_t>{54021u, 54023u}));
    // No view update shows the columns left the document untouched.
    EXPECT_TRUE(m_view.updates.empty());
}

TEST_F(GridColumnsTest, GroupButtonsFollowTheMemberAndRejectedRows)
{
    CSpreadGroupButtons buttons;
    buttons.SetColumn(4);
    buttons.SetAction(Record());
    // Rows 1-5 members, 6 and 7 between the lists, 8 and 9 rejected, 10 past them.
    struct Case
    {
        int row;
        std::optional<std::uint32_t> acted;
    };
    // For example, row 9 is rejected index 9 - 8 = 1, which is 54012.
    const Case cases[] = {{0, {}},      {1, 54001u}, {5, 54005u}, {6, {}},  {7, {}},
                          {8, 54011u}, {9, 54012u}, {10, {}}};
    for (const Case& c : cases)
    {
        // Cleared per case so that each check sees only its own click.
        m_acted.clear();
        EXPECT_TRUE(buttons.OnClick(4, c.row, &m_group)) << "row " << c.row;
        if (!c.acted)
            EXPECT_TRUE(m_acted.empty()) << "row " << c.row;
        else
            EXPECT_EQ(m_acted, std::vector<std::uint32_t>{*c.acted}) << "row " << c.row;
    }
    m_acted.clear();
    EXPECT_FALSE(buttons.OnClick(3, 1, &m_group));
    // A null group is still taken in the column, but nothing is acted on.
    EXPECT_TRUE(buttons.OnClick(4, 1, nullptr));
    EXPECT_TRUE(m_acted.empty());
    EXPECT_TRUE(m_view.updates.empty());
}

TEST_F(GridColumnsTest, TrendsButtonsOpenDatasetStationsOnly)
{
    CSpreadTrendsButtons buttons;
    buttons.SetColumn(2);
    // The station number is appended to this page to form each opened URL.
    const QString page = QStringLiteral("https://nrfa.example.org/river-flow-trends-explorer/?page=amaxplots&station=");

    EXPECT_TRUE(buttons.OnGroupClick(2, 1, &m_group));
    EXPECT_TRUE(buttons.OnGroupClick(2, 0, &m_group));  // header: no member -1
    EXPECT_TRUE(buttons.OnGroupClick(2, 5, &m_group));  // supplementary: not in the dataset
    EXPECT_TRUE(buttons.OnGroupClick(2, 6, &m_group));  // past the members
    EXPECT_TRUE(buttons.OnDonorClick(2, 4, &m_donors));
    EXPECT_TRUE(buttons.OnDonorClick(2, 1, &m_donors));
    EXPECT_FALSE(buttons.OnGroupClick(3, 1, &m_group));
    // Of the six clicks above, only member row 1 and donor row 4 (candidate 2) opened a page, even
    // though every click in column 2 was taken.
    EXPECT_EQ(m_hooks.urls, (QStringList{page + "54001", page + "54023"}));
    EXPECT_TRUE(m_hooks.messageBoxes.empty());

    // A browser that does not start.
    m_hooks.SetOpenUrlResult(false);
    m_hooks.ExpectMessageBox(QMessageBox::Ok);
    buttons.OnGroupClick(2, 2, &m_group);
    ASSERT_EQ(m_hooks.messageBoxes.size(), 1u);
    EXPECT_EQ(m_hooks.messageBoxes[0].text,
              "There has been a problem running your browser. Ensure that you have a working browser installed");
    EXPECT_EQ(m_hooks.messageBoxes[0].caption, "Error Contacting NRFA");
    EXPECT_EQ(m_hooks.messageBoxes[0].buttons, QMessageBox::Ok);

    // No open project: nothing.
    CProjectDocumentScope none(nullptr);
    m_hooks.SetOpenUrlResult(true);
    buttons.OnGroupClick(2, 1, &m_group);
    // Three URLs: the two from above plus the failed attempt at row 2, which is still recorded.
    // With no project document in scope, the click at row 1 adds none.
    EXPECT_EQ(m_hooks.urls.size(), 3);
}

TEST_F(GridColumnsTest, LinkColumnMakesButtonsAndOpensTheRowsStation)
{
    CSpreadGrid grid;
    grid.GetSheet().SetColumnCount(13);
    grid.GetSheet().SetRowCount(8);
    CGridLinkColumn link("NRFA Station");
    // As the loop below checks, only rows 2 to 6 of column 13 become buttons showing the label,
    // and the other rows stay blank.
    link.Setup(6, 2, 13, grid);
    for (int row = 1; row <= 8; ++row)
    {
        const bool button = row >= 2 && row <= 6;
        EXPECT_EQ(grid.GetSheet().GetCellType(13, row).GetKind() == EGridCellKind::Button, button) << row;
        EXPECT_EQ(grid.GetSheet().GetDisplayText(13, row), button ? "NRFA Station" : "") << row;
    }
    EXPECT_FALSE(grid.GetSheet().IsBlockMode());

    const QString info = QStringLiteral("https://nrfa.example.org/data/station/info/");
    // OnClickRecord opens this record's station from any row, as the row-99 case shows.
    CStationScale record;
    record.number = 54003;
    struct Case
    {
        const char* name;
        std::function<bool()> click;
        bool matched;
        QString opened; // empty: nothing
    };
    const Case cases[] = {
        {"member header", [&] { return link.OnClickMember(13, 0, &m_group); }, true, ""},
        {"first member", [&] { return link.OnClickMember(13, 1, &m_group); }, true, info + "54001"},
        {"last member not in the dataset", [&] { return link.OnClickMember(13, 5, &m_group); }, true, ""},
        {"past the members", [&] { return link.OnClickMember(13, 6, &m_group); }, true, ""},
        {"other column", [&] { return link.OnClickMember(12, 1, &m_group); }, false, ""},
        {"donor row 1", [&] { return link.OnClickDonor(13, 1, &m_donors); }, true, ""},
        {"first donor", [&] { return link.OnClickDonor(13, 2, &m_donors); }, true, info + "54021"},
        {"last donor", [&] { return link.OnClickDonor(13, 4, &m_donors); }, true, info + "54023"},
        {"past the donors", [&] { return link.OnClickDonor(13, 5, &m_donors); }, true, ""},
        {"record, any row", [&] { return link.OnClickRecord(13, 99, &record); }, true, info + "54003"},
        {"station before the first row", [&] { return link.OnClickStation(13, 1, &record); }, true, ""},
        {"station at the first row", [&] { return link.OnClickStation(13, 2, &record); }, true, info + "54003"},
        {"station at first row + count - 1",
         [&] { return link.OnClickStation(13, 7, m_stations[1].get()); }, true, info + "54002"},
        {"station at first row + count", [&] { return link.OnClickStation(13, 8, &record); }, true, ""},
    };
    // Cleared per case, so each case expects at most one URL.
    for (const Case& c : cases)
    {
        m_hooks.urls.clear();
        EXPECT_EQ(c.click(), c.matched) << c.name;
        EXPECT_EQ(m_hooks.urls, c.opened.isEmpty() ? QStringList() : QStringList{c.opened}) << c.name;
    }
}

} // namespace

TEST(GridCheckColumnTest, ClicksToggleOnlyItsColumn)
{
    CSpreadGrid grid;
    CGridSheetModel& sheet = grid.GetSheet();
    sheet.SetColumnCount(4);
    sheet.SetRowCount(5);
    CGridCheckColumn column;
    // Rows 2 to 5 of column 3 become checkboxes, as the checks of rows 2, 5 and 1 show.
    column.Setup(5, 2, 3, grid);
    EXPECT_EQ(sheet.GetCellType(3, 2).GetKind(), EGridCellKind::CheckBox);
    EXPECT_EQ(sheet.GetCellType(3, 5).GetKind(), EGridCellKind::CheckBox);
    EXPECT_NE(sheet.GetCellType(3, 1).GetKind(), EGridCellKind::CheckBox);

    // Text before the click, clicked column, row -> text after, taken.
    struct Case
    {
        std::string before;
        int column;
        int row;
        std::string after;
        bool taken;
    };
    // In column 3, a click turns "1" into "0" and any other text, including "" and "x", into "1".
    // A click in column 2 is not taken and leaves "1". Row 0 is still taken and toggled.
    const std::vector<Case> cases = {
        {"1", 3, 2, "0", true}, {"0", 3, 2, "1", true},  {"", 3, 4, "1", true},
        {"x", 3, 5, "1", true}, {"1", 2, 2, "1", false}, {"1", 3, 0, "0", true}};
    for (const Case& c : cases)
    {
        sheet.SetText(3, c.row, c.before);
        // Writing both cells means the column-2 case also sets column 3 to "1", so the check
        // proves column 3 was left unchanged.
        sheet.SetText(c.column, c.row, c.before);
        EXPECT_EQ(column.OnClick(c.column, c.row, grid), c.taken) << c.before << " " << c.column << " " << c.row;
        EXPECT_EQ(sheet.GetText(3, c.row), c.after) << c.before << " " << c.column << " " << c.row;
        // IsChecked holds exactly when the cell's text is "1".
        EXPECT_EQ(column.IsChecked(grid, c.row), c.after == "1");
    }
}
