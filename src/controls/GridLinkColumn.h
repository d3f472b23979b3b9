#pragma once

// A grid column of push buttons that open the river-flow archive's page of
// the row's station. The owner sets it up once and passes the grid's button
// clicks to the click operation that fits the grid's rows; each returns
// whether the click was in its column.

#include <string>

class CDonorGroup;
class CGridSheetModel;
class CPoolingGroup;
class CSpreadGrid;
class CStation;
class CStationScale;

class CGridLinkColumn
{
public:
    // Every grid captions its buttons "NRFA Station".
    explicit CGridLinkColumn(std::string caption);

    // Keeps the numbers and makes the cells of the column from the first row
    // to the last row buttons with the caption (in block mode, which it ends).
    void Setup(int lastRow, int firstRow, int column, CGridSheetModel& grid);
    void Setup(int lastRow, int firstRow, int column, CSpreadGrid& grid);

    // Candidate row - 2 of the donor group.
    bool OnClickDonor(int column, int row, const CDonorGroup* donorGroup) const;
    // Member row - 1 of the pooling group, for 1 <= row <= member count.
    bool OnClickMember(int column, int row, const CPoolingGroup* poolingGroup) const;
    // The record's station, whatever the row.
    bool OnClickRecord(int column, int row, const CStationScale* record) const;
    // A station shown on one of the rows from the first row to the first row
    // plus the last-row value given to Setup (exclusive): a station-pool
    // record or a station.
    bool OnClickStation(int column, int row, const CStationScale* record) const;
    bool OnClickStation(int column, int row, const CStation* station) const;

    int GetColumn() const { return m_column; }
    const std::string& GetCaption() const { return m_caption; }
    int GetFirstRow() const { return m_firstRow; }
    int GetLastRow() const { return m_lastRow; }

private:
    bool IsStationRow(int row) const { return row >= m_firstRow && row < m_firstRow + m_lastRow; }

    int m_column = 0;
    std::string m_caption;
    int m_firstRow = 0;
    int m_lastRow = 0;
};
