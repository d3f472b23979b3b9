/*
 * Records each draw call tagged with the number of NewPage calls made so far, and measures text
 * with the fixed metrics. Anything drawn before the first NewPage is on page 0.
 */
#include "controls/RecordingPrintSurface.h"

#include <QStringList>

std::vector<QString> CRecordingPrintSurface::Texts() const
{
    std::vector<QString> out;
    out.reserve(texts.size());
    for (const TextRecord& record : texts)
        out.push_back(record.text);
    return out;
}

void CRecordingPrintSurface::ClearRecords()
{
    texts.clear();
    lines.clear();
    newPages = 0;
}

int CRecordingPrintSurface::GetTextWidth(const QString& text) const
{
    // Counts UTF-16 code units times the fixed width, e.g. "abc" at 50 gives 150. characterExtra
    // is not added.
    return static_cast<int>(text.size()) * m_metrics.characterWidth;
}

void CRecordingPrintSurface::DrawText(const QString& text, const CPrintLine& rect, Align align)
{
    texts.push_back({text, rect, align, false, newPages});
}

int CRecordingPrintSurface::MeasureWrapped(const QString& text, int width) const
{
    int count = 0;
    for (const QString& paragraph : text.split(QLatin1Char('\n')))
    {
        // -1 means no line has begun, so the first word always starts a line, even one wider than
        // the width.
        int used = -1;  // no line begun
        for (const QString& word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        {
            const int wordWidth = GetTextWidth(word);
            // Words are joined by one character width. For example, at width 400, "ab cd" is 100 +
            // 50 + 100 = 250, one line, which gives 100 device units.
            if (used >= 0 && used + m_metrics.characterWidth + wordWidth <= width)
                used += m_metrics.characterWidth + wordWidth;
            else
            {
                ++count;
                used = wordWidth;
            }
        }
        // A paragraph that is empty or only blanks still counts one line.
        if (used < 0)
            ++count;  // an empty paragraph still takes its line
    }
    return count * m_metrics.fontHeight;
}

void CRecordingPrintSurface::DrawWrapped(const QString& text, const CPrintLine& rect)
{
    texts.push_back({text, rect, Align::Left, true, newPages});
}

void CRecordingPrintSurface::DrawLine(int x1, int y1, int x2, int y2)
{
    lines.push_back({x1, y1, x2, y2, newPages});
}

bool CRecordingPrintSurface::NewPage()
{
    ++newPages;
    return true;
}
