#pragma once

// The printing share of a window that prints sections of rows under a page
// header. A part describes its print-out by overriding the slots: up to
// eight sections, each with a heading of a number of lines and a number of
// rows of one line each (a negative row count leaves the section out).
// Paginate lays the sections out over pages; PrintPage prints one of them.
// The defaults print nothing and count no lines.

#include "controls/PrintHelper.h"

#include <array>
#include <memory>
#include <vector>

class CTNPrintingDialog : public CPrintHelper
{
public:
    static constexpr int kSectionCount = 8;

    // What one page of the part prints.
    struct PageContents
    {
        bool firstPage = false;  // the page header is printed
        std::array<bool, kSectionCount> headings{};  // the section's heading is printed
        std::array<int, kSectionCount> startRows;  // -1: no rows of the section
        std::array<int, kSectionCount> rowCounts{};

        PageContents() { startRows.fill(-1); }
    };

    CTNPrintingDialog();
    ~CTNPrintingDialog() override;

    int SetupPage(CPrintSurface& surface) override;
    // Deletes the page contents, then forgets the surface.
    void Clear() override;

    virtual void PrintPageHeader(CPrintLine& line);
    virtual int GetPageHeaderLines() const;
    virtual int GetSectionHeadingLines(int section) const;
    virtual int GetSectionRowCount(int section) const;
    virtual void PrintSectionHeading(int section, CPrintLine& line);
    virtual void PrintSectionRows(int section, int firstRow, int rowCount, CPrintLine& line);

    // Paginate.
    int GetPageCount();
    // Builds the page contents from the slots and returns their number
    // (at least 1). A heading is placed on the page where its section
    // begins, even when its rows have to begin on the next.
    int Paginate();
    // Prints the page (0-based); nothing when it is out of range.
    void PrintPage(int page);
    void DeletePageContents();
    const std::vector<std::unique_ptr<PageContents>>& GetPageContents() const { return m_pages; }

    // The default printer's line height (font height + character extra) and
    // usable page height (its device height - 500), measured without a print
    // job. False (and both 0) when there is no printer to measure.
    static bool GetDefaultPrinterMetrics(int& lineHeight, int& pageHeight);

private:
    std::vector<std::unique_ptr<PageContents>> m_pages;
};
