#pragma once

// Button columns of the donor and pooling-group grids: each remembers which
// grid column holds its buttons and turns a click at (column, row) into the
// action for the station of that row. The owners pass every button click of
// the grid to them and give the actions; the columns know nothing of what
// the actions change.
//
// Donor grids have two header rows: row r shows candidate r - 2. Member grids
// show the members from row 1, then two rows between the lists, then the
// rejected stations.

#include <functional>
#include <utility>

class CDonorGroup;
class CPoolingGroup;
class CStation;

// The station of a donor grid row (candidate row - 2), or null.
CStation* DonorGridStation(const CDonorGroup* donorGroup, int row);
// The station of a member grid row (member row - 1 for 1 <= row <= member
// count), or null; the header row 0 has none.
CStation* MemberGridStation(const CPoolingGroup* poolingGroup, int row);

// What a button column does for the station of the clicked row; the page
// that owns the grid gives it (the pooled pages edit the group's comments).
using CSpreadStationAction = std::function<void(CStation& station)>;

// A button column of a donor grid: a click on row r acts on candidate r - 2.
class CSpreadDonorButtons
{
public:
    void SetColumn(int column) { m_column = column; }
    int GetColumn() const { return m_column; }
    void SetAction(CSpreadStationAction action) { m_action = std::move(action); }

    // False when the column is not the button column; otherwise true, and
    // the action runs for candidate row - 2 when there is one.
    bool OnClick(int column, int row, const CDonorGroup* donorGroup) const;

private:
    int m_column = 0;
    CSpreadStationAction m_action;
};

// A button column of a member grid: the action runs for the member or
// rejected station of the clicked row.
class CSpreadGroupButtons
{
public:
    void SetColumn(int column) { m_column = column; }
    int GetColumn() const { return m_column; }
    void SetAction(CSpreadStationAction action) { m_action = std::move(action); }

    // With m members and k rejected stations: rows 1 to m act on member
    // row - 1, rows m + 3 to m + k + 2 on rejected station row - m - 3; other
    // rows and columns do nothing. False when the column is not the button
    // column.
    bool OnClick(int column, int row, const CPoolingGroup* poolingGroup) const;

private:
    int m_column = 0;
    CSpreadStationAction m_action;
};

// Opens the river-flow trends page of the row's station, for stations the
// open project's peak-flow dataset lists.
class CSpreadTrendsButtons
{
public:
    void SetColumn(int column) { m_column = column; }
    int GetColumn() const { return m_column; }

    // Candidate row - 2 of the donor group. False when the column is not the
    // button column.
    bool OnDonorClick(int column, int row, const CDonorGroup* donorGroup);
    // Member row - 1 of the pooling group, for 1 <= row <= member count.
    bool OnGroupClick(int column, int row, const CPoolingGroup* poolingGroup);

private:
    int m_column = 0;
};

// Opens the trends page of a station of the open project's dataset; a
// browser that cannot be started is reported in a message box.
void OpenTrendsPage(unsigned long stationNumber);
