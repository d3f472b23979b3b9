#pragma once

// End-to-end harness of the single-site result views: the fixture station
// in an open project with the program's message service, and an MDI area in
// which a view is opened in its frame and sent the main window's opening hint
// with the current station, as the main window's view activation does.
// Cell texts are read back from the grids' sheets.

#include "controls/FrmTarnelBase.h"
#include "controls/QtMessageService.h"
#include "controls/SpreadGrid.h"
#include "project/SiteFixtureStation.h"
#include "qtsupport/UiHooksTestScope.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMdiArea>

#include <string>

namespace siteui_test
{

class SiteViewsHarness : public ::testing::Test
{
protected:
    void SetUp() override
    {
        site_fixture::SetFixtureSettings(m_document);
        m_document.SetMessageService(&m_messages);
        m_station = site_fixture::AddFixtureStation(m_document);
        m_area.resize(1000, 800);
        m_area.show();
    }

    // Opens a frame with a new view of kind V and sends the opening hint.
    template <class V>
    V* Open(unsigned openingHint)
    {
        auto* view = new V;
        auto* frame = new CFrmTarnelBase;
        frame->Create({view}, &m_area);
        QCoreApplication::processEvents();
        m_document.UpdateAllViewsEx(nullptr, openingHint, m_station);
        QCoreApplication::processEvents();
        return view;
    }

    static std::string Cell(const CSpreadGrid& grid, int column, int row)
    {
        return grid.GetSheet().GetText(column, row);
    }

    // The column of a fitting in the return-period grid; 0 when absent.
    static int ColumnOf(const CSpreadGrid& grid, const std::string& label)
    {
        for (int column = 1; column <= grid.GetSheet().GetColumnCount(); ++column)
            if (Cell(grid, column, 0) == label)
                return column;
        return 0;
    }

    // The row of a fitting in the parameters grid; 0 when absent.
    static int RowOf(const CSpreadGrid& grid, const std::string& label)
    {
        for (int row = 1; row <= grid.GetSheet().GetRowCount(); ++row)
            if (Cell(grid, 0, row) == label)
                return row;
        return 0;
    }

    CDocTarnelQOV m_document;
    site_fixture::COpenProjectScope m_open{m_document};
    CQtMessageService m_messages;
    CStation* m_station = nullptr;
    tarnel_test::CUiHooksTestScope m_ui;
    QMdiArea m_area;
};

}  // namespace siteui_test
