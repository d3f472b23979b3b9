#pragma once

// Button columns of the donor and pooling-group grids: each remembers which
// grid column holds its buttons and turns a click at (column, row) into the
// action for the station of that row. The owners pass every button click of
// the grid to them.
//
// Donor grids have two header rows: row r shows candidate r - 2. Member grids
// show the members from row 1, then two rows between the lists, then the
// rejected stations.

class CDonorGroup;
class CPoolingGroup;

// Edits the comment a pooling group keeps for a donor candidate.
class CSpreadDonorCommentButtons
{
public:
    void SetColumn(int column) { m_column = column; }
    int GetColumn() const { return m_column; }

    // False when the column is not the button column; otherwise true, and
    // the comment of candidate row - 2 is edited when there is one. A stored
    // comment is announced with the group bits and the pooling group.
    bool OnClick(int column, int row, CDonorGroup* donorGroup, CPoolingGroup* poolingGroup);

private:
    int m_column = 0;
};

// Edits the comment a pooling group keeps for a member or rejected station.
class CSpreadEditCommentButtons
{
public:
    void SetColumn(int column) { m_column = column; }
    int GetColumn() const { return m_column; }

    // With m members and k rejected stations: rows 1 to m edit member row - 1,
    // rows m + 3 to m + k + 2 rejected station row - m - 3; other rows and
    // columns do nothing. False when the column is not the button column.
    bool OnClick(int column, int row, CPoolingGroup* poolingGroup);

private:
    int m_column = 0;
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
