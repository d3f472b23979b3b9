#pragma once

// "Peak Flow Dataset registry": the one place where the user registers a
// peak-flow dataset folder, removes one or chooses the default. It edits the
// frame state's registry in place, so its changes hold at once; they reach
// the settings file when the frame state is saved.
//
// Done (OK) is enabled only while the registry has a default dataset; Escape
// and the close box end the dialog with Cancel whatever the registry holds,
// and the caller decides what a registry without a default means.

#include "project/IHost.h"
#include "text/ExtString.h"

#include <QDialog>

class CFrameState;
class CPeakFlowsRegistry;
class CSpreadGrid;
class QLabel;
class QPushButton;

class CDlgPeakFlowsRegistry : public QDialog
{
    Q_OBJECT

public:
    // Grid columns.
    enum Column
    {
        kColumnReleaseDate = 1,
        kColumnName = 2,
        kColumnPath = 3,
        kColumnDefault = 4,
    };

    // Shows the registry of the frame state, whose open project and station
    // pool the Make default command updates. Initialised on construction:
    // status, grid, and the last folder set to the default dataset's folder.
    explicit CDlgPeakFlowsRegistry(CFrameState& frame, QWidget* parent = nullptr);

    // The alert text and sign, and Done and Remove, after the registry.
    void UpdateStatus();
    // Empties every cell of the grid and writes one row per dataset in
    // registry order: release date, name, folder and "Yes" for the default.
    void FillDatasetGrid();

    // The folder the Add browser opens in.
    const CExtString& GetLastFolder() const { return m_lastFolder; }

    CSpreadGrid& GetGrid() const { return *m_grid; }

public slots:
    void OnAdd();
    void OnRemove();
    void OnMakeDefault();

private:
    CPeakFlowsRegistry& Registry() const;
    // The name in the active row; empty for an empty row.
    CExtString SelectedName() const;
    void ShowWarning(const QString& text);
    void OnDownloadLink();

    CFrameState& m_frame;
    CExtString m_lastFolder;
    CSpreadGrid* m_grid;
    QLabel* m_alertText;
    QLabel* m_alertSign;
    QPushButton* m_done;
    QPushButton* m_remove;
};

// Runs the dialog modally on the frame state's registry; Ok for Done.
HostDialogResult RunPeakFlowsRegistryDialog(CFrameState& frame, QWidget* parent);
