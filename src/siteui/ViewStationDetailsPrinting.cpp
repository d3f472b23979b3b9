// The printing of the station details view: the collector of the window's
// parts and the view's own part (the station's fields and its comments).

#include "siteui/ViewStationDetails.h"

#include "controls/DlgPrintStationDetails.h"
#include "controls/EditInt.h"
#include "controls/StationPageHeader.h"
#include "controls/TabDialog.h"
#include "controls/WindowHelpers.h"
#include "text/ExtString.h"
#include "siteui/DlgAMStationRecords.h"
#include "siteui/DlgCatchmentData.h"
#include "siteui/DlgPOTStationRecord.h"
#include "siteui/FrmStationDetails.h"
#include "stations/Station.h"

#include <QLineEdit>

#include <array>

namespace
{

// The details section: its group box, and the labels of the three rows
// that print (the other three rows of the section print nothing).
constexpr int kDetailsPrintGroupId = 1117;
// The details section reports a heading of two lines and six rows to the pagination, while
// PrintSectionRows prints only the first three rows, one per entry of kDetailsPrintLabelIds.
constexpr int kDetailsPrintHeadingLines = 2;
constexpr int kDetailsPrintRows = 6;
constexpr std::array<int, 3> kDetailsPrintLabelIds{1156, 1116, 1118};

// QString::fromStdString reads the station's text as UTF-8.
QString DetailsPrintText(const CExtString& text)
{
    return QString::fromStdString(text);
}

}  // namespace

// PrepareJob passes ask as false, so the parts already set through SetJobParts are kept. With ask
// set, a cancelled dialog returns before the collector is touched, so it keeps the parts it had.
bool CViewStationDetails::PreparePrintingWithOptions(CPrintInfo& info, bool ask)
{
    if (ask)
    {
        CDlgPrintStationDetails dialog(this);
        if (dialog.DoModal() != QDialog::Accepted)
            return false;
        SetPrintParts(dialog.GetPrintDetails(), dialog.GetPrintAM(), dialog.GetPrintPOT(),
                      dialog.GetPrintDescriptors());
    }
    return m_printing.PreparePrinting(info);
}

// The order of the AddPart calls is the order the parts print in. The details part is added even
// without a CFrmStationDetails frame, but then the three pages are skipped. For example,
// details=false with no frame leaves the collector empty.
void CViewStationDetails::SetPrintParts(bool details, bool amPage, bool potPage, bool descriptorsPage)
{
    m_printing.ClearParts();
    const auto* frame = qobject_cast<const CFrmStationDetails*>(GetParentFrame());
    if (details)
        m_printing.AddPart(this);
    if (!frame)
        return;
    if (amPage)
        m_printing.AddPart(frame->GetAMPage());
    if (potPage)
        m_printing.AddPart(frame->GetPOTPage());
    if (descriptorsPage)
        m_printing.AddPart(frame->GetDescriptorsPage());
}

void CViewStationDetails::SetPrintOwnJob(bool ownJob)
{
    m_printing.SetOwnJob(ownJob);
}

// Printing started from the view always asks for the parts first.
bool CViewStationDetails::OnPreparePrinting(CPrintInfo& info)
{
    return PreparePrintingWithOptions(info, true);
}

// The begin, print and end calls pass straight to the collector, which drives each chosen part in
// turn.
void CViewStationDetails::OnBeginPrinting(CPrintSurface& surface, CPrintInfo& info)
{
    m_printing.BeginPrinting(surface, info);
}

void CViewStationDetails::OnPrint(CPrintSurface& surface, CPrintInfo& info)
{
    m_printing.PrintPage(surface, info);
}

void CViewStationDetails::OnEndPrinting(CPrintSurface& surface, CPrintInfo& info)
{
    m_printing.EndPrinting(surface, info);
}

int CViewStationDetails::SetupPage(CPrintSurface& surface)
{
    // The base sets up the page first, so GetPageRect holds this surface's width when the comments
    // are wrapped. The base's line count is returned unchanged.
    const int lines = CTNPrintingDialog::SetupPage(surface);
    BuildCommentPrintLines();
    return lines;
}

void CViewStationDetails::Clear()
{
    // Dropping the wrapped lines makes the next set-up wrap them again for its own surface.
    CTNPrintingDialog::Clear();
    m_commentPrintLines.clear();
}

// Each comment gives four fixed lines (rule, empty, title, empty) and then its wrapped text. For
// example, two comments wrapping to 3 lines and 1 line give 4+3+4+1 = 12 rows in the comments
// section. Without a station or a surface the list stays empty, and that section has no rows.
void CViewStationDetails::BuildCommentPrintLines()
{
    m_commentPrintLines.clear();
    const CPrintSurface* surface = GetSurface();
    if (!m_station || !surface)
        return;
    using Kind = CommentPrintLine::Kind;
    const int width = GetPageRect().Width();
    for (int i = 0; i < m_station->GetCommentCount(); ++i)
    {
        m_commentPrintLines.push_back({Kind::Rule, {}});
        m_commentPrintLines.push_back({Kind::Empty, {}});
        // The whole title, not the tab's shortened one.
        m_commentPrintLines.push_back({Kind::Title, DetailsPrintText(m_station->GetCommentTitle(i))});
        m_commentPrintLines.push_back({Kind::Empty, {}});
        // The wrapped list is a temporary that lives for the whole loop, so each line can be moved
        // out of it.
        for (QString& text : surface->WrapLines(DetailsPrintText(m_station->GetCommentText(i)), width))
            m_commentPrintLines.push_back({Kind::Text, std::move(text)});
    }
}

void CViewStationDetails::PrintPageHeader(CPrintLine& line)
{
    CPrintSurface* surface = GetSurface();
    if (!surface)
        return;
    // The header lies within the first page's lines (the pagination keeps
    // them for it), so its rule never breaks the page.
    CPrintInfo info;
    info.drawRect = GetPageRect();
    // The bottom is kept at least as low as the header's own lines below line.top. For example, 5
    // header lines at a height of 12 and a spacing of 2 put it at least 70 below line.top.
    info.drawRect.bottom =
        std::max(info.drawRect.bottom, line.top + GetPageHeaderLines() * (GetLineHeight() + GetLineSpacing()));
    PrintStationPageHeader(*this, *surface, info, line);
}

int CViewStationDetails::GetPageHeaderLines() const
{
    // The header text's own lines plus three more lines.
    return CountLines(CTabDialog::kPageHeaderText) + 3;
}

int CViewStationDetails::GetSectionHeadingLines(int section) const
{
    return section == kDetailsSection ? kDetailsPrintHeadingLines : 0;
}

int CViewStationDetails::GetSectionRowCount(int section) const
{
    switch (section)
    {
    case kDetailsSection:
        return kDetailsPrintRows;
    case kCommentsSection:
        return static_cast<int>(m_commentPrintLines.size());
    default:
        return 0;
    }
}

void CViewStationDetails::PrintSectionHeading(int section, CPrintLine& line)
{
    if (section != kDetailsSection)
        return;
    // The section's heading is the text of the details group box, then a move to the next line.
    PrintText(GetDlgItemTextString(this, kDetailsPrintGroupId), line, true);
    NextLine(line);
}

void CViewStationDetails::PrintSectionRows(int section, int firstRow, int rowCount, CPrintLine& line)
{
    // end is exclusive: a page given rows 2 to 4 has firstRow 2, rowCount 3, end 5.
    const int end = firstRow + rowCount;
    if (section == kDetailsSection)
    {
        const QWidget* fields[] = {m_number, m_name, m_location};
        // fields[] runs parallel to kDetailsPrintLabelIds. Rows 3 to 5 stop at the size bound and
        // print nothing.
        for (int row = std::max(firstRow, 0); row < end && row < static_cast<int>(kDetailsPrintLabelIds.size()); ++row)
        {
            const auto i = static_cast<std::size_t>(row);
            PrintItemLabelControl(this, kDetailsPrintLabelIds[i], fields[i], line);
        }
        return;
    }
    if (section != kCommentsSection)
        return;
    using Kind = CommentPrintLine::Kind;
    const int count = static_cast<int>(m_commentPrintLines.size());
    for (int row = std::max(firstRow, 0); row < end && row < count; ++row)
    {
        const CommentPrintLine& printed = m_commentPrintLines[static_cast<std::size_t>(row)];
        // A page's first line comes as the whole page rectangle.
        line.bottom = line.top + GetLineHeight();
        // Empty lines only advance the line. Titles and text differ only in the flag passed to
        // PrintText.
        switch (printed.kind)
        {
        case Kind::Rule:
            PrintRule(line);
            break;
        case Kind::Empty:
            NextLine(line);
            break;
        case Kind::Title:
            PrintText(printed.text, line, true);
            break;
        case Kind::Text:
            PrintText(printed.text, line, false);
            break;
        }
    }
}
