// The record pages run every edit of their grids (menus, keys, typed
// changes) through the command guard with their own text: an edit stopped
// by memory running out is told as an edit, and the views are told of the
// record as it is now.

#include "SitePageTestSupport.h"

#include "controls/DlgEditModeControl.h"
#include "controls/SpreadGrid.h"
#include "siteui/DlgAMStationRecords.h"

#include <QMenu>
#include <QTest>

#include <new>

namespace
{

using site_page_test::SitePageTest;

class RecordPageEditGuardTest : public SitePageTest
{
};

TEST_F(RecordPageEditGuardTest, AnEditStoppedByMemoryIsToldAsAnEdit)
{
    auto& page = ShowPage<CDlgAMStationRecords>(m_station);
    page.GetEditModePanel()->OnEdit();
    CSpreadGrid& grid = page.GetValuesGrid();
    const QPoint cell = grid.visualRect(grid.model()->index(1, 1)).center();

    // The grid's menu cannot be made: a right click on a value.
    m_ui.ExpectPopupMenu([](QMenu&) -> QAction* { throw std::bad_alloc(); });
    m_ui.ExpectMessageBox(QMessageBox::Ok);
    QTest::mouseClick(grid.viewport(), Qt::RightButton, {}, cell);
    ASSERT_EQ(m_ui.messageBoxes.size(), 1u);
    EXPECT_EQ(m_ui.messageBoxes[0].text, QStringLiteral("There was not enough memory to finish the edit."));
    EXPECT_EQ(m_ui.messageBoxes[0].icon, QMessageBox::Warning);
    // The views were told of the record.
    EXPECT_FALSE(m_hints.hints.empty());

    // The next edit works: its menu shows (the one that could not be made
    // was never shown).
    m_ui.ExpectPopupMenu(QString());
    QTest::mouseClick(grid.viewport(), Qt::RightButton, {}, cell);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_ui.messageBoxes.size(), 1u);
    ASSERT_EQ(m_ui.menus.size(), 1u);
    EXPECT_FALSE(m_ui.menus[0].actions.isEmpty());
}

}  // namespace
