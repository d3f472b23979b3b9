#pragma once

// The "Add Station" site picker: lists the stations a pooling group may
// take (the station pool's records suitable for pooling, all of them, or
// the project's own stations) with their similarity distance to the group's
// site of interest and key descriptors, ordered by distance or number. The
// chosen row is the one the grid shows as chosen, by mouse or keys, and it
// has the selection background; a new list chooses its first row. After OK
// the caller takes the chosen station from GetStation; OK with no station
// chosen says so and keeps the dialog.

#include "project/SitePickerList.h"

#include <QDialog>

#include <memory>

class CColorStatic;
class CDocTarnelQOV;
class CGridLinkColumn;
class CPoolingGroup;
class CSpreadGrid;
class CStation;
class QRadioButton;

class CDlgGetSite : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kSelectedBackground = 17;  // grid colour index

    explicit CDlgGetSite(QWidget* parent = nullptr);
    ~CDlgGetSite() override;

    // Required before the dialog runs; not owned.
    void SetPoolingGroup(CPoolingGroup* group) { m_group = group; }
    // Distance order, mode 0, legends, and the first list.
    void OnInitDialog();

    // The chosen station: in mode 2 the project's station; otherwise the
    // project's station of the chosen record's number, else the record's
    // file loaded and added to the project. Null for no choice or a file
    // that cannot be loaded.
    CStation* GetStation();

    // Handlers.
    void OnModeChanged();
    void OnOrderChanged();
    void OnGridClick(int column, int row);
    void accept() override;

    int GetMode() const { return m_mode; }
    // The written row the grid shows as chosen; 0 for none.
    int GetSelectedRow() const;
    const CSitePickerList& GetList() const { return m_list; }
    CSpreadGrid& GetGrid() const { return *m_grid; }

private:
    // Builds the list of the mode and refills the grid.
    void BuildList();
    void FillGrid();
    // Moves the selection background to the chosen row.
    void PaintChoice();

    CDocTarnelQOV* m_document = nullptr;
    CPoolingGroup* m_group = nullptr;
    CSitePickerList m_list;
    int m_mode = CSitePickerList::kModeSuitable;
    bool m_byDistance = true;
    // The row that has the selection background; 0 for none.
    int m_paintedRow = 0;
    std::unique_ptr<CGridLinkColumn> m_linkColumn;

    QRadioButton* m_modeRadios[3] = {};
    QRadioButton* m_orderDistance = nullptr;  // 1374
    QRadioButton* m_orderNumber = nullptr;    // 1390
    CSpreadGrid* m_grid = nullptr;            // 1442
    CColorStatic* m_legendModified = nullptr;       // 1670
    CColorStatic* m_legendSupplementary = nullptr;  // 1671
};
