#pragma once

// The list of the "Add Station" site picker: the candidates a pooling group
// may take, with their similarity distance to the group's site of interest,
// ordered by distance or by number, and the texts and marks of each grid
// row. Modes: 0 the pool records suitable for pooling, 1 every pool record,
// 2 the project's own stations. No window is involved.

#include <cstdint>
#include <vector>

#include "pooling/StationScale.h"
#include "project/StationListRow.h"

class CDocTarnelQOV;
class CPoolingGroup;
class CStation;

class CSitePickerList
{
public:
    static constexpr int kColumnCount = 13;
    static constexpr int kLinkColumn = 13;
    static constexpr int kModeSuitable = 0;
    static constexpr int kModeAll = 1;
    static constexpr int kModeProject = 2;

    static const char* GetColumnHeader(int column);
    // Width in characters.
    static double GetColumnWidth(int column);
    static bool IsColumnHidden(int column, bool methodYear2025);

    // Whether a pool record passes the group's urbanisation test: with an
    // URBEXT limit above 0 its URBEXT (URBEXT2015 for the 2025 method, else
    // URBEXT2000) must lie below the limit; otherwise it must not be urban
    // by the group's URBEXT year.
    static bool PassesUrbanTest(const CStationScale& record, const CPoolingGroup& group, bool methodYear2025);

    // Builds the list of the mode from the pool (modes 0 and 1) or the
    // document's stations (mode 2). Entries that the grid does not write
    // (members of the group in modes 0 and 1, stations the group cannot take
    // in mode 2) stay in the list; IsWritten tells them apart.
    void Build(int mode, bool byDistance, const std::vector<CStationScale>* pool, const CPoolingGroup& group,
               const CDocTarnelQOV& document);

    int GetMode() const { return m_mode; }
    // Entries in list order (the grid's row count).
    int GetEntryCount() const;
    // The entries written to the grid, in order: grid row i + 1 shows
    // written entry i; the rows after them stay empty.
    int GetWrittenCount() const { return static_cast<int>(m_written.size()); }
    // The record or station of a 1-based grid row; null for an empty row,
    // for the other mode's kind, and outside the written rows.
    const CStationScale* GetRecordAt(int row) const;
    CStation* GetStationAt(int row) const;
    std::uint32_t GetNumberAt(int row) const;

    // The grid row of a written entry (1-based row), with the missing-value
    // colour index for rejected records.
    CStationListRow FormatRow(int row, const CPoolingGroup& group, const CDocTarnelQOV& document,
                              int missingColour) const;

private:
    int m_mode = kModeSuitable;
    std::vector<CStationScale> m_records;
    std::vector<CStation*> m_stations;
    std::vector<float> m_stationDistances;
    // Indices into m_records or m_stations of the written entries.
    std::vector<int> m_written;
};
