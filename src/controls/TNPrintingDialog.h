#pragma once

// The printing share of a window that prints sections of rows under a page
// header. The defaults print nothing and count no lines; the windows that
// print override what they use.

class QPainter;

class CTNPrintingDialog
{
public:
    virtual ~CTNPrintingDialog() = default;

    virtual void PrintPageHeader(QPainter& painter, int page);
    virtual int GetPageHeaderLines() const;
    virtual int GetSectionHeadingLines(int section) const;
    virtual int GetSectionRowCount(int section) const;
    virtual void PrintSectionHeading(QPainter& painter, int section);
    virtual void PrintSectionRows(QPainter& painter, int section, int firstRow, int rowCount);
};
