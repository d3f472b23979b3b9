#pragma once

// The "Station Manager" window: a read-only grid of the stations of the
// station pool (the project's peak-flow dataset, its supplementary folder
// and its site of interest) with their key descriptors and suitability,
// filtered by source and sorted by number or name. From it a station opens
// in the station details view ("Edit Site", a double-click or Return), is
// exported as a station file, or shows its archive page; "New Site" opens
// the new-site form. The commands act on the row the grid shows as chosen,
// by mouse or keys; a refresh keeps the chosen station chosen where it is
// still listed, and leaves no row chosen where it is not.

#include "controls/SpreadGrid.h"
#include "controls/ViewBaseForm.h"
#include "project/StationManagerList.h"

#include <memory>
#include <string>
#include <vector>

class CColorStatic;
class CGridLinkColumn;
class CStation;
class CViewStationManager;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

// The manager's grid (1642).
class CStationGrid : public CSpreadGrid
{
    Q_OBJECT

public:
    explicit CStationGrid(QWidget* parent = nullptr);
    // Refills every row from the view's rows, painting suspended; nothing
    // before the first refresh.
    void Fill(CViewStationManager& view);
};

class CViewStationManager : public CViewBaseForm
{
    Q_OBJECT

public:
    static constexpr unsigned kFormId = 389;

    explicit CViewStationManager(QWidget* parent = nullptr);
    ~CViewStationManager() override;

    void OnFrameCreated() override;
    void OnInitialUpdate() override;
    void OnUpdate(CIDocView* sender, unsigned hint, CObject* object) override;

    // Rows from the station pool through the filters, then sorted.
    void RefreshStationList();
    void SortStations();
    // Writes the record into grid row index + 1.
    void FillGrid(const CStationScale& record, int index);
    // Opens the record's station in the station details view: the project's
    // station of that number, else the record's file loaded and added.
    void EditSite(const CStationScale& record);
    void UpdateEditButton();

    // Handlers.
    void OnFilterChanged();
    void OnOrderChanged();
    void OnEditSite();
    void OnExportSite();
    void OnNewSite();
    void OnGridClick(int column, int row);
    void OnGridDblClick(int column, int row);
    // Return or Enter in the grid: the chosen row opens as on a double-click.
    void OnGridKeyDown(int& key, Qt::KeyboardModifiers modifiers);

    const CStationManagerList& GetList() const { return m_list; }
    CStationGrid& GetGrid() const { return *m_grid; }
    // The data row the grid shows as chosen; 0 for none.
    int GetSelectedRow() const;
    const CGridLinkColumn* GetLinkColumn() const { return m_linkColumn.get(); }
    // Recreates the link column over the grid's rows.
    void ResetLinkColumn(int rowCount);

private:
    // The project's station of the record's number, else the record's file
    // loaded and added to the project (no tree notice); null, after the
    // message, when it cannot be loaded.
    CStation* FindOrLoadStation(const CStationScale& record);
    // The chosen row's record; null, after "Choose a station first", when
    // no row is shown as chosen.
    const CStationScale* ChosenRecordOrTell();
    // Refreshes (or only sorts) the rows and refills the grid; the station
    // chosen before stays chosen in its new row, or no row is chosen when it
    // is no longer listed. The first fill chooses the first row.
    void RebuildKeepingChoice(bool refresh);

    // The station pool, built when there is none. A dataset folder that is
    // gone, or a build that failed, is told once for its cause; until the
    // cause changes no build is tried again, and null is given.
    const std::vector<CStationScale>* PoolForList();

    CStationManagerList m_list;
    bool m_filled = false;
    // The cause of the last failure told, for PoolForList.
    std::string m_toldFailure;
    std::unique_ptr<CGridLinkColumn> m_linkColumn;

    CStationGrid* m_grid = nullptr;           // 1642
    QCheckBox* m_filterDataset = nullptr;     // 1512
    QCheckBox* m_filterSupplementary = nullptr;  // 1513
    QCheckBox* m_filterSite = nullptr;        // 1514
    QRadioButton* m_orderNumber = nullptr;    // 1390
    QRadioButton* m_orderName = nullptr;      // 1647
    QLabel* m_datasetText = nullptr;          // 1667
    QLabel* m_folderText = nullptr;           // 1668
    CColorStatic* m_legendModified = nullptr;       // 1670
    CColorStatic* m_legendSupplementary = nullptr;  // 1671
    QPushButton* m_editSite = nullptr;        // 1596
    QPushButton* m_exportSite = nullptr;      // 1617
    QPushButton* m_newSite = nullptr;         // 1616
};
