#pragma once

// The print-all-pages view (form 186): check boxes for the printable parts
// of the windows open for the project (the station details window and its
// record pages, the site summary, the single-site fittings and individual
// fits, the pooled heterogeneity, goodness-of-fit, fittings and
// flood-frequency-curve fittings views) and a Print button that prints the
// chosen parts as one job, numbered from 1. The windows are found through
// the document's registered views and the print interfaces of
// PrintJobParts.h. A box is enabled while its window is open.

#include "controls/TarnelFormView.h"

#include <array>

class CIPrintJobCollector;
class CIPrintJobPages;
class QCheckBox;
class QPushButton;

class CDlgPrintAllPages : public CTarnelFormView
{
    Q_OBJECT

public:
    static constexpr unsigned kFormId = 186;
    static constexpr int kPrintButtonId = 1216;

    // The boxes, in the order of the table below.
    enum Box
    {
        kBoxStationDetails,    // 1205
        kBoxCatchment,         // 1208
        kBoxAnnualMaxima,      // 1195
        kBoxPeaksOverThreshold, // 1196
        kBoxSummary,           // 1209
        kBoxStationFittings,   // 1210
        kBoxSingleFitting,     // 1211
        kBoxHeterogeneity,     // 1212
        kBoxGoodness,          // 1213
        kBoxFittings,          // 1065
        kBoxFFCFittings,       // 1066
        kBoxCount
    };

    explicit CDlgPrintAllPages(QWidget* parent = nullptr);

    // Takes the project document; disables and unchecks the boxes of the
    // windows that are not open.
    void OnInitialUpdate() override;
    // Each row whose hint mask shares a bit with the hint: its boxes are
    // checked and enabled when its window is open, unchecked and disabled
    // when it is not.
    void OnUpdate(CIDocView* sender, unsigned hint, CObject* object) override;

    // Button 1216: the job through the print dialog; the frame closes once
    // the print-out is made. When the chosen pages come to none a box says
    // so before any print dialog; then, and after a cancelled print dialog
    // or a refused print-out file, the frame stays open with its ticks.
    void OnPrintButton();
    // The print command: the job through the print dialog; afterwards both
    // collectors print as jobs of their own again, whatever happened. True
    // when the print-out was made.
    bool OnPrintAll();

    // The print loop's steps (see the .cpp).
    bool OnPreparePrinting(CPrintInfo& info) override;
    void OnBeginPrinting(CPrintSurface& surface, CPrintInfo& info) override;
    void OnPrint(CPrintSurface& surface, CPrintInfo& info) override;
    void OnEndPrinting(CPrintSurface& surface, CPrintInfo& info) override;

    QCheckBox& GetBox(Box box) const { return *m_boxes[static_cast<std::size_t>(box)]; }
    QPushButton& GetPrintButton() const { return *m_print; }
    // The job pages of the station details part and of the summary part
    // (0 when the part has no pages); kept between begin and end of a job.
    int GetDetailsFirstPage() const { return m_detailsFirst; }
    int GetDetailsLastPage() const { return m_detailsLast; }
    int GetSummaryFirstPage() const { return m_summaryFirst; }
    int GetSummaryLastPage() const { return m_summaryLast; }

private:
    // The form views of the job, in the order the job prints them.
    enum PagesPart
    {
        kPartStationFittings,
        kPartSingleFitting,
        kPartFittings,
        kPartGoodness,
        kPartFFCFittings,
        kPartHeterogeneity,
        kPartCount
    };

    void BuildForm();
    CDocTarnelQOV* JobDocument() const;
    CIPrintJobCollector* DetailsCollector() const;
    CIPrintJobCollector* SummaryCollector() const;
    // The part's view when its box is checked and the view is open.
    CIPrintJobPages* ChosenPages(PagesPart part) const;
    // Sums the pages of the chosen form views on the metrics, each part's
    // count kept for the print walk.
    int CountPagesParts(int lineHeight, int pageHeight, int spacing);
    void RestoreOwnJobs();
    void ClearPageNumbers();

    std::array<QCheckBox*, kBoxCount> m_boxes{};
    QPushButton* m_print = nullptr;
    CDocTarnelQOV* m_document = nullptr;
    int m_detailsFirst = 0;
    int m_detailsLast = 0;
    int m_summaryFirst = 0;
    int m_summaryLast = 0;
    std::array<int, kPartCount> m_partPages{};
};
