#pragma once

// What a window offers to a print job that several windows share (the
// print-all-pages view): the windows that collect their print-out from parts
// (station details, site summary) and the form views that print page by page
// from a running layout (fittings, goodness of fit, heterogeneity). The
// print-all-pages view finds them on the document's registered views.

class CPrintSurface;
struct CPrintInfo;
struct CPrintLine;

class CIPrintJobCollector
{
public:
    virtual ~CIPrintJobCollector() = default;

    // The parts to print from the four flags (the window's own details, its
    // AM page, its POT page, its catchment page); a window without those
    // parts ignores them.
    virtual void SetJobParts(bool details, bool amPage, bool potPage, bool descriptorsPage) = 0;
    // Cleared, the window's pages are added to the job another window runs.
    virtual void SetJobOwnJob(bool ownJob) = 0;
    // Counts the pages on the default printer, without any options dialog;
    // false when there is nothing to print.
    virtual bool PrepareJob(CPrintInfo& info) = 0;
    // Counts again on the job's printer and numbers the pages.
    virtual void BeginJob(CPrintSurface& surface, CPrintInfo& info) = 0;
    // Prints the window's page that is the job's current page.
    virtual void PrintJob(CPrintSurface& surface, CPrintInfo& info) = 0;
    virtual void EndJob(CPrintSurface& surface, CPrintInfo& info) = 0;
};

class CIPrintJobPages
{
public:
    virtual ~CIPrintJobPages() = default;

    // The pages the print-out takes with line height L (font height +
    // spacing), printable page height H and spacing G; all three -1: the
    // default printer's.
    virtual int CountJobPages(int lineHeight, int pageHeight, int spacing) const = 0;
    // Prints the view's page that falls on the job's current page inside
    // the rectangle; first is the job page on which the view's print-out
    // starts. True when the print-out goes on.
    virtual bool PrintJobPage(CPrintSurface& surface, const CPrintLine& rect, CPrintInfo& info, int first) = 0;
};
