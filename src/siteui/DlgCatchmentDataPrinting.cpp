// The printed form of the catchment descriptors page: the page caption, then
// one line per descriptor row, its name with a colon in a column as wide as
// the widest of them and its value text beside it. A page printed before it
// was ever shown is first filled for the document's current station; its
// redrawing, left off by that fill, is switched back on when the printing
// clears the page.

#include "controls/PrintSurface.h"
#include "project/DocTarnelQOV.h"
#include "siteui/DialogEntryChild.h"
#include "siteui/DlgCatchmentData.h"

#include <QString>

#include <algorithm>

namespace
{

QString CatchmentPrintedName(const CDialogEntryChild& entry)
{
    return entry.GetLabelText() + QLatin1Char(':');
}

}  // namespace

int CDlgCatchmentData::SetupPage(CPrintSurface& surface)
{
    if (!m_station)
    {
        CDocTarnelQOV* document = GetDocument() ? GetDocument() : GetProjectDocument();
        if (CStation* station = document ? document->GetCurrentStation() : nullptr)
        {
            Refresh(station, false);
            m_filledForPrinting = true;
        }
    }
    const int lines = CTabDialog::SetupPage(surface);
    // The names' column keeps two blanks' room before the values, as the
    // printed grids do.
    int names = 0;
    for (const CDialogEntryChild* entry : m_entries)
        names = std::max(names, GetTextWidth(CatchmentPrintedName(*entry) + QStringLiteral("  ")));
    const CPrintLine page = GetPageRect();
    m_printNameWidth = std::min(names, page.Width());
    m_printValueWidth = page.Width() - m_printNameWidth;
    return lines;
}

void CDlgCatchmentData::Clear()
{
    m_printNameWidth = 0;
    m_printValueWidth = 0;
    if (m_filledForPrinting)
    {
        m_filledForPrinting = false;
        setUpdatesEnabled(true);
        update();
    }
    CTabDialog::Clear();
}

int CDlgCatchmentData::GetSectionHeadingLines(int section) const
{
    return section == 0 ? 3 : 0;
}

int CDlgCatchmentData::GetSectionRowCount(int section) const
{
    return section == 0 ? static_cast<int>(m_entries.size()) : 0;
}

void CDlgCatchmentData::PrintSectionHeading(int section, CPrintLine& line)
{
    if (section != 0)
        return;
    PrintText(windowTitle(), line);
    PrintRule(line);
    NextLine(line);
}

void CDlgCatchmentData::PrintSectionRows(int section, int firstRow, int rowCount, CPrintLine& line)
{
    CPrintSurface* surface = GetSurface();
    if (section != 0 || !surface)
        return;
    const int last = std::min(static_cast<int>(m_entries.size()), firstRow + rowCount);
    for (int row = std::max(0, firstRow); row < last; ++row)
    {
        const CDialogEntryChild& entry = *m_entries[static_cast<std::size_t>(row)];
        line.bottom = line.top + GetLineHeight();
        CPrintLine name = line;
        name.right = std::min(line.right, line.left + m_printNameWidth);
        surface->DrawText(CatchmentPrintedName(entry), name, CPrintSurface::Align::Left);
        CPrintLine value = line;
        value.left = name.right;
        value.right = std::min(line.right, value.left + m_printValueWidth);
        surface->DrawText(entry.GetValueText(), value, CPrintSurface::Align::Left);
        NextLine(line);
    }
}
