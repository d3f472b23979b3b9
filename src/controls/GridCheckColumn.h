#pragma once

// A grid column of check boxes that the program ticks: the donor grids are
// read-only, so their owner passes each click here and the column turns the
// clicked cell's text between "1" (ticked) and "0".

class CSpreadGrid;

class CGridCheckColumn
{
public:
    // Makes the cells of the column from firstRow to lastRow centred check
    // boxes (as one block) and keeps the numbers.
    void Setup(int lastRow, int firstRow, int column, CSpreadGrid& grid);
    // Makes (column, row) the active cell; whether its text is "1".
    bool IsChecked(CSpreadGrid& grid, int row) const;
    // False for another column; otherwise toggles (column, row), whatever
    // the row, and returns true.
    bool OnClick(int column, int row, CSpreadGrid& grid) const;
    // Writes "0" into (column, row) when it was ticked, else "1".
    void SetCell(CSpreadGrid& grid, int row, bool wasTicked) const;

    int GetColumn() const { return m_column; }
    int GetFirstRow() const { return m_firstRow; }
    int GetLastRow() const { return m_lastRow; }

private:
    int m_column = 0;
    int m_lastRow = 0;
    int m_firstRow = 0;
};
