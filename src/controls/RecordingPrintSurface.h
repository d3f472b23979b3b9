#pragma once

// A print surface with given metrics that records what is drawn on it:
// each text with its rectangle and alignment, each line and each new page.
// Tests check layouts with it, and page counts run a layout on it without
// drawing anything.

#include "controls/PrintSurface.h"

#include <QString>

#include <vector>

class CRecordingPrintSurface : public CPrintSurface
{
public:
    struct Metrics
    {
        int deviceWidth = 5000;
        int deviceHeight = 7000;
        int fontHeight = 100;
        int characterExtra = 0;
        int characterWidth = 50;  // every character is this wide
    };

    struct TextRecord
    {
        QString text;
        CPrintLine rect;
        Align align = Align::Left;
        bool wrapped = false;
        int page = 0;  // 0-based, counted by NewPage
    };

    struct LineRecord
    {
        int x1 = 0;
        int y1 = 0;
        int x2 = 0;
        int y2 = 0;
        int page = 0;
    };

    CRecordingPrintSurface() = default;
    explicit CRecordingPrintSurface(const Metrics& metrics) : m_metrics(metrics) {}

    void SetPrinting(bool printing) { m_printing = printing; }
    void SetCharacterExtra(int extra) { m_metrics.characterExtra = extra; }

    // Texts in drawing order; lines; new pages.
    std::vector<TextRecord> texts;
    std::vector<LineRecord> lines;
    int newPages = 0;

    // The drawn texts alone, in order.
    std::vector<QString> Texts() const;
    void ClearRecords();

    int GetFontHeight() const override { return m_metrics.fontHeight; }
    int GetCharacterExtra() const override { return m_metrics.characterExtra; }
    int GetDeviceWidth() const override { return m_metrics.deviceWidth; }
    int GetDeviceHeight() const override { return m_metrics.deviceHeight; }
    int GetTextWidth(const QString& text) const override;
    void DrawText(const QString& text, const CPrintLine& rect, Align align) override;
    // Greedy wrapping at blanks (and line breaks); a word wider than the
    // width takes a line of its own.
    int MeasureWrapped(const QString& text, int width) const override;
    void DrawWrapped(const QString& text, const CPrintLine& rect) override;
    void DrawLine(int x1, int y1, int x2, int y2) override;
    bool NewPage() override;
    bool IsPrinting() const override { return m_printing; }

private:
    Metrics m_metrics;
    bool m_printing = true;
};
