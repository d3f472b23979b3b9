#pragma once

// The tab view below the station details: the annual maxima page, the
// peaks-over-threshold page and the catchment descriptors page of the
// document's current station. Each update decides which tabs exist, which
// page is selected and whether the pages may be edited (not while the
// project holds pooling groups); selecting a page announces its data with
// the current station. Printing hands over to the collector of the details
// view above it, so that either pane prints the same parts.

#include "controls/ViewTab.h"

class CDlgAMStationRecords;
class CDlgCatchmentData;
class CStation;
class CDlgPOTStationRecord;
class CPrintingView;
class CViewStationDetails;

class CViewTabDetails : public CViewTab
{
    Q_OBJECT

public:
    // A hint the view leaves alone.

    explicit CViewTabDetails(QWidget* parent = nullptr);
    // Each page leaves first.
    ~CViewTabDetails() override;

    CDlgAMStationRecords* GetAmPage() const { return m_am; }
    CDlgPOTStationRecord* GetPotPage() const { return m_pot; }
    CDlgCatchmentData* GetCatchmentPage() const { return m_catchment; }

    // Hands the pages to a station details frame.
    void OnInitialUpdate() override;
    void OnUpdate(CIDocView* sender, unsigned hint, CObject* object) override;
    // Every page's OnLeavePage (POT, catchment, then AM).
    void OnDestroy();

    // The collector of the station details view of the same frame; null
    // outside a station details frame.
    CPrintingView* GetPrintingView() const;
    // With a collector: its parts (the details view asks for them while it
    // holds none); without one, the tab view's own printing.
    bool OnPreparePrinting(CPrintInfo& info) override;
    void OnBeginPrinting(CPrintSurface& surface, CPrintInfo& info) override;
    void OnPrint(CPrintSurface& surface, CPrintInfo& info) override;
    void OnEndPrinting(CPrintSurface& surface, CPrintInfo& info) override;

protected:
    // The hint follows the selected page, whatever its tab position.
    void OnPageSelected() override;

private:
    CViewStationDetails* GetDetailsView() const;

    CDlgAMStationRecords* m_am;
    CDlgPOTStationRecord* m_pot;
    CDlgCatchmentData* m_catchment;
    // The station the pages showed at the last update: an update of the
    // same station that names no page keeps the page on screen.
    const CStation* m_shownStation = nullptr;
    bool m_destroyed = false;
};
