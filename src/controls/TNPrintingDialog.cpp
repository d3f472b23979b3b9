#include "controls/TNPrintingDialog.h"

void CTNPrintingDialog::PrintPageHeader(QPainter&, int)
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

void CTNPrintingDialog::PrintSectionHeading(QPainter&, int)
{
}

void CTNPrintingDialog::PrintSectionRows(QPainter&, int, int, int)
{
}
