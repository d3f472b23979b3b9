#pragma once

// The child frame of the station details: a vertical splitter with the
// details form above and the tab view of the station's record pages below.
// The frame knows its two panes and the pages the tab view hands over, so
// that the printing of the whole station can reach them. F6 and Shift+F6
// move the focus to the other pane.
//
// Closed while a pane or page is in edit mode, by its close box or by any
// road that closes the project's windows, the frame asks whether the edits
// are saved within the project (Yes), put back (No) or the window stays
// open (Cancel), as a document window asks about unsaved changes: the
// edits are the user's work, and closing is no answer to "Save within
// project" or "Cancel".

#include "controls/FrmTarnelBase.h"

#include <QString>

#include <utility>
#include <vector>

class CDlgAMStationRecords;
class CDlgCatchmentData;
class CDlgEditModeControl;
class CDlgPOTStationRecord;
class CStation;
class CViewStationDetails;
class CViewTabDetails;
class QSplitter;

class CFrmStationDetails : public CFrmTarnelBase
{
    Q_OBJECT

public:
    static constexpr int kFrameWidth = 900;
    static constexpr int kFrameHeight = 750;
    static constexpr int kUpperPaneHeight = 300;
    static constexpr int kUpperPaneMinimum = 10;
    static constexpr int kCommandNextPane = 57680;
    static constexpr int kCommandPreviousPane = 57681;
    static constexpr const char* kInitialCaption = "Station details";

    explicit CFrmStationDetails(QWidget* parent = nullptr);

    // Makes the two panes (the details view above, the tab view below), puts
    // the frame into the area (the main window's when null), gives the views
    // their initial updates, makes the details view the active one and
    // sizes the frame. False, and no pane kept, when a pane is missing.
    bool OnCreateClient(QMdiArea* area = nullptr);
    // The same with panes made by the caller (owned by the frame once
    // placed; both deleted when either is null).
    bool OnCreateClient(CViewStationDetails* details, CViewTabDetails* tabs, QMdiArea* area);

    CViewStationDetails* GetView() const { return m_detailsView; }
    void SetDetailsView(CViewStationDetails* view) { m_detailsView = view; }
    CViewTabDetails* GetTabView() const { return m_tabView; }
    QSplitter* GetSplitter() const { return m_splitter; }

    // The pages of the tab view, registered by the tab view (not owned).
    void SetAMPage(CDlgAMStationRecords* page) { m_amPage = page; }
    CDlgAMStationRecords* GetAMPage() const { return m_amPage; }
    void SetPOTPage(CDlgPOTStationRecord* page) { m_potPage = page; }
    CDlgPOTStationRecord* GetPOTPage() const { return m_potPage; }
    void SetDescriptorsPage(CDlgCatchmentData* page) { m_descriptorsPage = page; }
    CDlgCatchmentData* GetDescriptorsPage() const { return m_descriptorsPage; }

    // The edit-mode panels of the details view and the record pages that
    // are in edit mode (withEdits: and hold changes since editing began or
    // was last saved), each with the name of its place.
    std::vector<std::pair<CDlgEditModeControl*, QString>> GetEditingPanels(bool withEdits = false) const;
    // Ends every running edit that holds changes as the user answers the
    // question: saved, put back, or left running. True when none of them
    // runs any more (an edit without changes is not asked about).
    bool SettleRunningEdits();
    // Asked by each pane before it shows another station: while a pane or
    // page is in edit mode the user is asked the close question for the
    // station to come (Yes saves the edits within the project, No puts them
    // back, Cancel keeps the window on its station with the edits). True
    // when the panes may show the station; after Yes or No the station is
    // announced again with the hint when the settled edits announced their
    // own. A Cancel holds for the rest of that announcement, so that every
    // pane follows the one answer.
    bool MayShowStation(CStation* station, unsigned hint);

    // The frame's close question: a running edit is the unconfirmed work,
    // settled by SettleRunningEdits.
    bool HoldsUnconfirmedWork() const override;
    bool QueryClose() override;

protected:
    QWidget* MakeClient(const std::vector<CTarnelView*>& views) override;

private:
    // The question and its answer, for the window's close (next null) or
    // for showing the next station.
    bool SettleRunningEdits(const CStation* next);
    // Gives the focus to the pane that does not hold it.
    void MoveToOtherPane();

    // The station the user chose not to show yet (Cancel in MayShowStation).
    const CStation* m_keptFrom = nullptr;

    QSplitter* m_splitter = nullptr;
    CViewStationDetails* m_paneDetails = nullptr;
    CViewStationDetails* m_detailsView = nullptr;
    CViewTabDetails* m_tabView = nullptr;
    CDlgAMStationRecords* m_amPage = nullptr;
    CDlgPOTStationRecord* m_potPage = nullptr;
    CDlgCatchmentData* m_descriptorsPage = nullptr;
};
