#pragma once

// The page collector a printable view embeds: an ordered list of printable
// parts whose pages it counts and numbers as one print job, sending each job
// page to the part that owns it. With the own-job flag set (the default) the
// parts are a job of their own; cleared, their pages are appended to a larger
// job that another view runs. The owning view's print hooks forward to the
// operations of the same names.

#include <utility>
#include <vector>

class CPrintSurface;
class CTarnelView;
class CTNPrintingDialog;
struct CPrintInfo;

class CPrintingView
{
public:
    explicit CPrintingView(CTarnelView& owner);
    virtual ~CPrintingView();

    // Appends a part (not owned).
    void AddPart(CTNPrintingDialog* part);
    void ClearParts();
    const std::vector<CTNPrintingDialog*>& GetParts() const { return m_parts; }
    void SetOwnJob(bool ownJob) { m_ownJob = ownJob; }
    bool IsOwnJob() const { return m_ownJob; }

    // Sets up every part on the surface and counts its pages; with build the
    // job pages are numbered (the parts keep the surface and their pages),
    // without it each part is cleared at once. Sets the job's last page to
    // the total (own job) or adds the total to it. Returns the total.
    int CollectPages(CPrintSurface& surface, CPrintInfo& info, bool build);

    // The job page (0-based): its part and the page within that part; a null
    // part when out of range.
    std::pair<CTNPrintingDialog*, int> GetJobPage(int index) const;
    int GetJobPageCount() const { return static_cast<int>(m_pageParts.size()); }

    // Prints the job's current page (1-based) when the surface prints.
    virtual void PrintPage(CPrintSurface& surface, CPrintInfo& info);
    // Counts on the default printer; as an own job then runs the owner's
    // print dialog. False without pages or when the user cancels.
    virtual bool PreparePrinting(CPrintInfo& info);
    // Counts again on the job's printer and numbers the pages.
    virtual int BeginPrinting(CPrintSurface& surface, CPrintInfo& info);
    // Clears every part and forgets the page numbering.
    virtual void EndPrinting(CPrintSurface& surface, CPrintInfo& info);

private:
    CTarnelView& m_owner;
    std::vector<CTNPrintingDialog*> m_parts;
    std::vector<CTNPrintingDialog*> m_pageParts;
    std::vector<int> m_pageNumbers;
    bool m_ownJob = true;
};
