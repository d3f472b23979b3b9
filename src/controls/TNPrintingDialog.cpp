/*
 * Lays sections of one-line rows out over printer pages and prints them. Paginate asks the virtual
 * slots for each section's heading size and row count, and records per page which headings and
 * which row ranges that page carries. PrintPage then replays one page's record through the same
 * slots, starting from the page rectangle. GetPageCount repaginates on each call, so the slot
 * results must stay the same between it and the PrintPage calls.
 */
#include "controls/TNPrintingDialog.h"

#include "controls/DefaultPrinter.h"

#include <QPrinter>

CTNPrintingDialog::CTNPrintingDialog() = default;

CTNPrintingDialog::~CTNPrintingDialog() = default;

int CTNPrintingDialog::SetupPage(CPrintSurface& surface)
{
    return CPrintHelper::SetupPage(surface);
}

void CTNPrintingDialog::Clear()
{
    DeletePageContents();
    CPrintHelper::Clear();
}

void CTNPrintingDialog::PrintPageHeader(CPrintLine&)
{
}

int CTNPrintingDialog::GetPageHeaderLines() const
{
    return 0;
}

int CTNPrintingDialog::GetSectionHeadingLines(int) const
{
    return 0;
}

int CTNPrintingDialog::GetSectionRowCount(int) const
{
    return 0;
}

void CTNPrintingDialog::PrintSectionHeading(int, CPrintLine&)
{
}

void CTNPrintingDialog::PrintSectionRows(int, int, int, CPrintLine&)
{
}

int CTNPrintingDialog::GetPageCount()
{
    return Paginate();
}

int CTNPrintingDialog::Paginate()
{
    DeletePageContents();
    std::array<int, kSectionCount> rows{};
    std::array<int, kSectionCount> heading{};
    std::array<int, kSectionCount> next{};
    // Only non-negative row counts join the total; a negative count marks the section as left out,
    // and the loop below skips it.
    long long remaining = 0;
    for (int s = 0; s < kSectionCount; ++s)
    {
        rows[s] = GetSectionRowCount(s);
        heading[s] = GetSectionHeadingLines(s);
        next[s] = -1;
        if (rows[s] > 0)
            remaining += rows[s];
    }
    auto first = std::make_unique<PageContents>();
    first->firstPage = true;
    m_pages.push_back(std::move(first));

    // The first page loses the page-header lines; each later page starts with the full
    // GetLinesPerPage.
    int available = GetLinesPerPage() - GetPageHeaderLines();
    if (available > 0)
    {
        // A heading that does not fit in what is left of a page starts the
        // next one; drawn here it would run below the page rectangle. A
        // heading that fits stays even when its rows begin on the next page.
        bool headingDeferred = false;
        while (remaining > 0 || headingDeferred)
        {
            headingDeferred = false;
            PageContents& page = *m_pages.back();
            // A page with all its lines left places a heading even when the heading is larger than
            // the space, so an oversized heading cannot be deferred forever.
            const bool freshPage = available >= GetLinesPerPage();
            bool full = false;
            for (int s = 0; s < kSectionCount && !full; ++s)
            {
                if (rows[s] < 0)
                    continue;
                if (next[s] < 0)
                {
                    if (available < heading[s] && !freshPage)
                    {
                        full = true;
                        headingDeferred = true;
                        continue;
                    }
                    // When the heading fits but leaves no line for a row, it stays here, the page
                    // counts as full, and the rows start on the next page from row 0.
                    full = available < heading[s] + 1;
                    available -= heading[s];
                    page.headings[s] = true;
                    next[s] = 0;
                }
                else
                    full = available <= 0;
                if (!full)
                {
                    const int n = std::min(rows[s], available);
                    page.startRows[s] = next[s];
                    page.rowCounts[s] = n;
                    available -= n;
                    remaining -= n;
                    rows[s] -= n;
                    next[s] += n;
                    // Example: 50 lines per page, a 5-line header, and section 0 with a 2-line
                    // heading and 60 rows. Page 1 takes the heading and rows 0 to 42, leaving 17;
                    // page 2 continues at row 43 without a heading.
                    full = rows[s] >= 1;
                }
            }
            if (remaining > 0 || headingDeferred)
            {
                m_pages.push_back(std::make_unique<PageContents>());
                available = GetLinesPerPage();
                // A page too small for one line would never finish.
                if (available <= 0)
                    break;
            }
        }
    }
    return static_cast<int>(m_pages.size());
}

void CTNPrintingDialog::PrintPage(int page)
{
    if (page < 0 || page >= static_cast<int>(m_pages.size()))
        return;
    const PageContents& contents = *m_pages[static_cast<std::size_t>(page)];
    CPrintLine line = GetPageRect();
    if (contents.firstPage)
        PrintPageHeader(line);
    for (int s = 0; s < kSectionCount; ++s)
    {
        if (contents.headings[s])
            PrintSectionHeading(s, line);
        // A start that was set with a count of 0 (a section with no rows) still reaches
        // PrintSectionRows.
        if (contents.startRows[s] >= 0 && contents.rowCounts[s] >= 0)
            PrintSectionRows(s, contents.startRows[s], contents.rowCounts[s], line);
    }
}

void CTNPrintingDialog::DeletePageContents()
{
    m_pages.clear();
}

bool CTNPrintingDialog::GetDefaultPrinterMetrics(int& lineHeight, int& pageHeight)
{
    lineHeight = 0;
    pageHeight = 0;
    const std::unique_ptr<QPrinter> printer = GetDefaultPrinterDC();
    if (!printer)
        return false;
    CMeasuringPrintSurface surface(*printer);
    lineHeight = surface.GetFontHeight() + surface.GetCharacterExtra();
    pageHeight = surface.GetDeviceHeight() - 500;
    return true;
}
