// The printed form of the site summary pages: each section a heading and
// label-value lines read from the page's labels and fields. A section split
// over two printed pages prints on each only the rows it is given.

#include "controls/WindowHelpers.h"
#include "siteui/DlgTabSiteSummary.h"

#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <QTextEdit>

#include <algorithm>

namespace
{

// The printed lines of rows firstRow to firstRow + rowCount - 1 of a list,
// clipped to the list.
template <class Rows, class PrintRow>
void PrintSummaryRowRange(const Rows& rows, int firstRow, int rowCount, PrintRow&& printRow)
{
    // The range is clipped at both ends. With 5 rows, firstRow 3 and rowCount 4, last is min(5, 7)
    // = 5, so rows 3 and 4 print. A negative firstRow starts at 0 but keeps its end: firstRow -2
    // with rowCount 4 prints rows 0 and 1.
    const int last = std::min(static_cast<int>(rows.size()), firstRow + rowCount);
    for (int row = std::max(0, firstRow); row < last; ++row)
        printRow(rows[static_cast<std::size_t>(row)]);
}

}  // namespace

// --- AM and POT pages

const CDlgTabSiteSeriesSummary::CPrintSection* CDlgTabSiteSeriesSummary::FindPrintSection(int section) const
{
    // An out-of-range section gives null, which each of the four callers below turns into zero
    // lines or no output.
    const std::vector<CPrintSection>& sections = GetPrintSections();
    if (section < 0 || section >= static_cast<int>(sections.size()))
        return nullptr;
    return &sections[static_cast<std::size_t>(section)];
}

// A heading takes 3 lines for the first section, 4 for a later section with a title and 2 for one
// without. These counts are kept apart from PrintSectionHeading, so a change to what that prints
// needs the same change here.
int CDlgTabSiteSeriesSummary::GetSectionHeadingLines(int section) const
{
    const CPrintSection* found = FindPrintSection(section);
    if (!found)
        return 0;
    if (section == 0)
        return 3;
    return found->titleId != 0 ? 4 : 2;
}

int CDlgTabSiteSeriesSummary::GetSectionRowCount(int section) const
{
    const CPrintSection* found = FindPrintSection(section);
    return found ? static_cast<int>(found->rows.size()) : 0;
}

void CDlgTabSiteSeriesSummary::PrintSectionHeading(int section, CPrintLine& line)
{
    const CPrintSection* found = FindPrintSection(section);
    if (!found)
        return;
    // The first section's heading is the window title, whatever titleId its entry holds.
    if (section == 0)
    {
        PrintText(windowTitle(), line);
        PrintRule(line);
        NextLine(line);
        return;
    }
    PrintRule(line);
    NextLine(line);
    if (found->titleId != 0)
    {
        // The title is read from the dialog control with that id at print time, so it prints the
        // text the page shows.
        PrintText(GetDlgItemTextString(this, found->titleId), line, true);
        NextLine(line);
    }
}

void CDlgTabSiteSeriesSummary::PrintSectionRows(int section, int firstRow, int rowCount, CPrintLine& line)
{
    const CPrintSection* found = FindPrintSection(section);
    if (!found)
        return;
    // Each row prints the text of its label control beside the field looked up by its field id.
    PrintSummaryRowRange(found->rows, firstRow, rowCount, [&](const CPrintRow& row) {
        PrintItemLabelControl(this, row.labelId, GetField(row.fieldId), line);
    });
}

const std::vector<CDlgTabSiteSeriesSummary::CPrintSection>& CDlgTabSiteAMSummary::GetPrintSections() const
{
    // Built once on the first call and kept for the program's life, so pointers handed out by
    // FindPrintSection stay valid.
    static const std::vector<CPrintSection> sections{
        {0, {{1138, 1037}, {1139, 1039}, {1140, 1040}, {1141, 1041}, {1142, 1042}}},
        {1143, {{1144, 1043}, {1145, 1044}, {1146, 1045}}},
        {1147, {{1148, 1046}, {1149, 1048}}},
        {1150, {{1151, 1047}, {1152, 1049}}},
        {1153, {{1123, 1050}, {1124, 1051}}},
    };
    return sections;
}

const std::vector<CDlgTabSiteSeriesSummary::CPrintSection>& CDlgTabSitePOTSummary::GetPrintSections() const
{
    // This list has six sections against the AM page's five; the last two hold one row each.
    static const std::vector<CPrintSection> sections{
        {0, {{1138, 1037}, {1139, 1039}, {1140, 1040}, {1141, 1041}, {1154, 1043}}},
        {1143, {{1144, 1056}, {1145, 1044}, {1146, 1045}}},
        {1147, {{1148, 1046}, {1149, 1048}}},
        {1150, {{1151, 1047}, {1152, 1049}}},
        {0, {{1155, 1054}}},
        {0, {{1156, 1055}}},
    };
    return sections;
}

// --- QMED page

std::vector<CDlgTabSiteQMEDSummary::CPrintLineText> CDlgTabSiteQMEDSummary::GetPrintLines() const
{
    // The list is rebuilt from the page's current state on every call. GetSectionRowCount and
    // PrintSectionRows each build it anew, so they see the same rows only if the page does not
    // change between the two calls.
    std::vector<CPrintLineText> lines;
    // A missing rural field prints an empty value beside its label.
    if (m_showDescriptorRows)
        lines.push_back({QString::fromStdString(m_ruralPrintLabel), m_rural ? m_rural->text() : QString(), true});
    if (m_showObservedRow)
        lines.push_back(
            {QString::fromStdString(m_observedPrintLabel), m_observed ? m_observed->text() : QString(), true});
    // A shown note adds four lines: blank, the two note lines, blank. With the descriptor,
    // observed row and note all shown, the section has 6 rows.
    if (m_showNote)
    {
        // The dispersion note prints its two print lines; a note without
        // them (the POT data warning) prints the lines it shows.
        QStringList note{QString::fromStdString(m_notePrintLines[0]), QString::fromStdString(m_notePrintLines[1])};
        // The fallback takes the first two lines of the note's text. A one-line note leaves the
        // second entry empty, which prints as a blank line.
        if (note[0].isEmpty() && note[1].isEmpty() && m_note)
        {
            const QStringList shown = m_note->toPlainText().split(QLatin1Char('\n'));
            for (int i = 0; i < 2 && i < shown.size(); ++i)
                note[i] = shown[i];
        }
        // Empty entries print as blank lines in PrintSectionRows.
        lines.push_back({});
        lines.push_back({note[0], {}, false});
        lines.push_back({note[1], {}, false});
        lines.push_back({});
    }
    return lines;
}

// The page has a single printed section; every other index has no heading and no rows.
int CDlgTabSiteQMEDSummary::GetSectionHeadingLines(int section) const
{
    return section == 0 ? 3 : 0;
}

int CDlgTabSiteQMEDSummary::GetSectionRowCount(int section) const
{
    return section == 0 ? static_cast<int>(GetPrintLines().size()) : 0;
}

void CDlgTabSiteQMEDSummary::PrintSectionHeading(int section, CPrintLine& line)
{
    if (section != 0)
        return;
    PrintText(windowTitle(), line);
    PrintRule(line);
    NextLine(line);
}

void CDlgTabSiteQMEDSummary::PrintSectionRows(int section, int firstRow, int rowCount, CPrintLine& line)
{
    if (section != 0)
        return;
    PrintSummaryRowRange(GetPrintLines(), firstRow, rowCount, [&](const CPrintLineText& text) {
        // Label-value entries print as a pair, empty plain entries advance one line, and other
        // entries print as plain text.
        if (text.labelValue)
            PrintLabelValue(text.text, text.value, line);
        else if (text.text.isEmpty())
            NextLine(line);
        else
            PrintText(text.text, line);
    });
}
