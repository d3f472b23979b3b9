#pragma once

// The site summary window's view: the AM, POT and QMED summary pages of the
// document's current station. A page has a tab only when it applies to the
// station (AM and POT with data, QMED with URBEXT2000); every refresh
// computes the values afresh. The view registers itself with the document
// while it lives. It prints the shown pages, AM, POT and QMED in that order,
// each from a new printed page.

#include "controls/PrintJobParts.h"
#include "controls/PrintingView.h"
#include "controls/ViewTab.h"

#include <array>

class CDlgTabSiteAMSummary;
class CDlgTabSitePOTSummary;
class CDlgTabSiteQMEDSummary;

class CViewTabSiteSummary : public CViewTab, public CIPrintJobCollector
{
    Q_OBJECT

public:
    // The station's AM or POT records were edited (each edit of a record
    // page, before it is saved).

    explicit CViewTabSiteSummary(QWidget* parent = nullptr);
    // Unregisters and tells the other views (hint 0x100000 with the current
    // station).
    ~CViewTabSiteSummary() override;

    void OnInitialUpdate() override;
    // Every page is refreshed for the current station on 0x2, on 0x200000
    // and on each edit of its AM or POT records (0x400000, 0x800000).
    void OnUpdate(CIDocView* sender, unsigned hint, CObject* object) override;
    // Shows the pages that apply to the current station and refreshes them;
    // the selected page stays selected when it still applies.
    bool UpdatePages();
    // "Single-site summary information - <label>. <method text>".
    void UpdateWindowTitle();

    CDlgTabSiteAMSummary* GetAmPage() const { return m_am; }
    CDlgTabSitePOTSummary* GetPotPage() const { return m_pot; }
    CDlgTabSiteQMEDSummary* GetQmedPage() const { return m_qmed; }

    // The tab strip above the tallest and widest page.
    QSize sizeHint() const override;

    // --- Printing: the pages' parts are collected in the printing view.
    CPrintingView& GetPrintingView() { return m_printing; }
    // 1: the view prints as a job of its own; 0: its pages are added to a
    // larger job (no print dialog).
    void SetPrintOwnJob(int ownJob);
    // The shown pages are brought up to date first, then counted.
    bool OnPreparePrinting(CPrintInfo& info) override;
    void OnBeginPrinting(CPrintSurface& surface, CPrintInfo& info) override;
    void OnPrint(CPrintSurface& surface, CPrintInfo& info) override;
    void OnEndPrinting(CPrintSurface& surface, CPrintInfo& info) override;
    // As a part of a larger job; the summary has no parts to choose.
    void SetJobParts(bool, bool, bool, bool) override {}
    void SetJobOwnJob(bool ownJob) override { SetPrintOwnJob(ownJob ? 1 : 0); }
    bool PrepareJob(CPrintInfo& info) override { return OnPreparePrinting(info); }
    void BeginJob(CPrintSurface& surface, CPrintInfo& info) override { OnBeginPrinting(surface, info); }
    void PrintJob(CPrintSurface& surface, CPrintInfo& info) override { OnPrint(surface, info); }
    void EndJob(CPrintSurface& surface, CPrintInfo& info) override { OnEndPrinting(surface, info); }

protected:
    void OnPageSelected() override;

private:
    // The AM, POT and QMED pages.
    std::array<CTabDialog*, 3> PagesInOrder() const;

    CDlgTabSiteAMSummary* m_am;
    CDlgTabSitePOTSummary* m_pot;
    CDlgTabSiteQMEDSummary* m_qmed;
    CPrintingView m_printing{*this};
};
