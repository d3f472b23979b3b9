#pragma once

// The rows of the station manager: the station-pool records that pass the
// source filters, sorted by name or number, and the texts and marks of each
// grid row. No window is involved; the view shows what this gives.

#include <cstdint>
#include <vector>

#include "pooling/StationScale.h"
#include "project/StationListRow.h"
#include "text/ExtString.h"

class CDocTarnelQOV;

class CStationManagerList
{
public:
    static constexpr int kColumnCount = 15;
    static constexpr int kLinkColumn = 15;
    static constexpr int kOrderByName = 1;
    static constexpr int kOrderByNumber = 2;

    // Header of a column (1 to 15); empty outside.
    static const char* GetColumnHeader(int column);
    // Width in characters.
    static double GetColumnWidth(int column);
    // Whether the column is hidden for the method year (2025 or not).
    static bool IsColumnHidden(int column, bool methodYear2025);

    // Source filters; all on at first.
    bool showDataset = true;
    bool showSiteOfInterest = true;
    bool showSupplementary = true;

    // 1 by name, 2 by number (the first order); any other order leaves the
    // rows as they are.
    int GetSortOrder() const { return m_sortOrder; }
    void SetSortOrder(int order) { m_sortOrder = order; }

    // Copies, in pool order, every record that passes the filters and sorts
    // them. A record passes when it is supplementary and "Supplementary" is
    // on, when it is the site of interest and "Site of Interest" is on, or
    // when it is neither and "Peak Flow Dataset" is on. Without a site of
    // interest (null) no record is the site. Marks the list as built.
    void Refresh(const std::vector<CStationScale>& pool, const CDocTarnelQOV* document);
    void Sort();
    bool IsBuilt() const { return m_built; }
    void Clear();

    const std::vector<CStationScale>& GetRows() const { return m_rows; }
    int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    // The record of a 1-based grid row; null for any other row.
    const CStationScale* GetRecord(int row) const;

    // "Site of Interest", "Supplementary" or "Peak Flow Dataset".
    const char* GetSourceText(const CStationScale& record) const;
    // The grid row of the record: texts by column (hidden columns of the
    // other method year's descriptors filled, those of the later year empty
    // in 2008), bold and colours, and the link button for a station of the
    // project's dataset.
    CStationListRow FormatRow(const CStationScale& record, const CDocTarnelQOV& document) const;

    // The rows to show when there is no station pool: a record of every
    // station the project holds, in the project's order (its supplementary
    // stations marked so, its edited dataset stations as edited).
    static std::vector<CStationScale> GetProjectStationRecords(const CDocTarnelQOV& document);
    // When the project's dataset folder is named but is no folder here (moved
    // or removed since it was registered): what the user is told, naming the
    // folder and what to do. Empty otherwise.
    static CExtString DescribeMissingDatasetFolder(const CDocTarnelQOV& document);

    // The text of the dataset label: the dataset's version text.
    static CExtString GetDatasetText(const CDocTarnelQOV& document);
    // The project's supplementary folder, or "n/a".
    static CExtString GetSupplementaryFolderText(const CDocTarnelQOV& document);

private:
    bool IsSiteOfInterest(const CStationScale& record) const;

    std::vector<CStationScale> m_rows;
    int m_sortOrder = kOrderByNumber;
    bool m_built = false;
    bool m_hasSite = false;
    std::uint32_t m_siteNumber = 0;
};
