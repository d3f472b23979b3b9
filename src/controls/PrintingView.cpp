/*
 * Collects the pages of the listed parts into one numbered job and sends each printed page to the
 * part that owns it. PreparePrinting counts on the default printer with a measuring surface and
 * clears the parts straight away. BeginPrinting counts again on the job's surface and records each
 * job page's part and its page within that part. PrintPage looks up that pair from the current
 * page, and EndPrinting clears the parts and the numbering.
 */
#include "controls/PrintingView.h"

#include "controls/DefaultPrinter.h"
#include "controls/TNPrintingDialog.h"
#include "controls/TarnelView.h"

#include <QPrinter>

CPrintingView::CPrintingView(CTarnelView& owner) : m_owner(owner)
{
}

CPrintingView::~CPrintingView() = default;

void CPrintingView::AddPart(CTNPrintingDialog* part)
{
    if (part)
        m_parts.push_back(part);
}

void CPrintingView::ClearParts()
{
    m_parts.clear();
}

int CPrintingView::CollectPages(CPrintSurface& surface, CPrintInfo& info, bool build)
{
    int total = 0;
    for (CTNPrintingDialog* part : m_parts)
    {
        part->SetupPage(surface);
        const int pages = part->GetPageCount();
        if (build)
        {
            for (int page = 0; page < pages; ++page)
            {
                // The two vectors grow together, so entry i of each names job page i.
                m_pageParts.push_back(part);
                m_pageNumbers.push_back(page);
            }
        }
        else
            part->Clear();
        total += pages;
    }
    // For an own job the last page is this total. Otherwise these pages follow those already
    // counted, e.g. 4 earlier pages and 3 here give a maxPage of 7.
    info.maxPage = m_ownJob ? total : info.maxPage + total;
    return total;
}

std::pair<CTNPrintingDialog*, int> CPrintingView::GetJobPage(int index) const
{
    if (index < 0 || index >= GetJobPageCount())
        return {nullptr, -1};
    const auto i = static_cast<std::size_t>(index);
    return {m_pageParts[i], m_pageNumbers[i]};
}

void CPrintingView::PrintPage(CPrintSurface& surface, CPrintInfo& info)
{
    if (!surface.IsPrinting())
        return;
    // currentPage is 1-based and the job list 0-based, so page 1 is index 0. An index out of range
    // gives a null part, and nothing is printed.
    const auto [part, page] = GetJobPage(info.currentPage - 1);
    if (part)
        part->PrintPage(page);
}

bool CPrintingView::PreparePrinting(CPrintInfo& info)
{
    const std::unique_ptr<QPrinter> printer = GetDefaultPrinterDC();
    CMeasuringPrintSurface surface(*printer);
    // Zero pages fails the preparation, and the owner's print dialog is then never run.
    bool ok = CollectPages(surface, info, false) > 0;
    if (ok && m_ownJob)
        ok = m_owner.DoPreparePrinting(info);
    return ok;
}

int CPrintingView::BeginPrinting(CPrintSurface& surface, CPrintInfo& info)
{
    m_pageParts.clear();
    m_pageNumbers.clear();
    return CollectPages(surface, info, true);
}

void CPrintingView::EndPrinting(CPrintSurface&, CPrintInfo&)
{
    for (CTNPrintingDialog* part : m_parts)
        part->Clear();
    // A part taken off the list during the job was set up too.
    for (CTNPrintingDialog* part : m_pageParts)
        part->Clear();
    m_pageParts.clear();
    m_pageNumbers.clear();
}
