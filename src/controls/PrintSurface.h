#pragma once

// The printer as the printing code sees it: a page of device units on which
// text lines and rules are drawn in the current font, one page after the
// other. Three forms: a painter on a printer or PDF writer, a measuring form
// over a paint device that counts before a print job exists, and (in
// RecordingPrintSurface.h) a recording form with given metrics for tests and
// layouts that only count.

#include <memory>
#include <vector>

class QFont;
class QFontMetrics;
class QPaintDevice;
class QPainter;
class QString;

// A line rectangle in device units, as the line primitives move it down the
// page. Unlike QRect, its height is bottom - top.
struct CPrintLine
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const CPrintLine&) const = default;
};

class CPrintSurface
{
public:
    enum class Align
    {
        Left,
        Centre,
    };

    virtual ~CPrintSurface() = default;

    // Height of the current font (ascent + descent), in device units.
    virtual int GetFontHeight() const = 0;
    // Extra space between characters and lines; 0 on a real device.
    virtual int GetCharacterExtra() const = 0;
    virtual int GetDeviceWidth() const = 0;
    virtual int GetDeviceHeight() const = 0;
    virtual int GetTextWidth(const QString& text) const = 0;
    // One line of text at the top of the rectangle, clipped to it.
    virtual void DrawText(const QString& text, const CPrintLine& rect, Align align) = 0;
    // The height the text takes word-wrapped in the width.
    virtual int MeasureWrapped(const QString& text, int width) const = 0;
    // The text word-wrapped in the rectangle, clipped to it.
    virtual void DrawWrapped(const QString& text, const CPrintLine& rect) = 0;
    // The lines the text takes word-wrapped in the width, each without the
    // blanks it ends in, so that every line can be printed, counted and put
    // on a page of its own. A line break starts a new line; an empty text
    // gives no line. By default greedy at blanks with GetTextWidth, a word
    // wider than the width on a line of its own.
    virtual std::vector<QString> WrapLines(const QString& text, int width) const;
    virtual void DrawLine(int x1, int y1, int x2, int y2) = 0;
    // Ends the page and starts the next; false when the device failed.
    virtual bool NewPage() = 0;
    // True when the drawing goes to a printer (or a print-out file).
    virtual bool IsPrinting() const = 0;
    // The painter drawn with; null on the forms that draw nothing.
    virtual QPainter* GetPainter() { return nullptr; }
};

// The font the printing code uses: the application font, sized in points so
// that it has the same size on paper at any resolution.
QFont GetPrintFont();

// Draws with a painter that is active on a QPrinter or QPdfWriter (any
// paged device). Text is measured with the painter's font on its device.
class CPainterPrintSurface : public CPrintSurface
{
public:
    // Sets the print font on the painter.
    explicit CPainterPrintSurface(QPainter& painter);

    int GetFontHeight() const override;
    int GetCharacterExtra() const override { return 0; }
    int GetDeviceWidth() const override;
    int GetDeviceHeight() const override;
    int GetTextWidth(const QString& text) const override;
    void DrawText(const QString& text, const CPrintLine& rect, Align align) override;
    int MeasureWrapped(const QString& text, int width) const override;
    void DrawWrapped(const QString& text, const CPrintLine& rect) override;
    // Laid out by the text engine with the painter's font on its device.
    std::vector<QString> WrapLines(const QString& text, int width) const override;
    void DrawLine(int x1, int y1, int x2, int y2) override;
    bool NewPage() override;
    bool IsPrinting() const override { return true; }
    QPainter* GetPainter() override { return &m_painter; }

private:
    QFontMetrics Metrics() const;

    QPainter& m_painter;
};

// Measures with the print font on a paint device that has no painter: no
// print job is begun, no file written, nothing drawn.
class CMeasuringPrintSurface : public CPrintSurface
{
public:
    explicit CMeasuringPrintSurface(QPaintDevice& device);
    ~CMeasuringPrintSurface() override;

    int GetFontHeight() const override;
    int GetCharacterExtra() const override { return 0; }
    int GetDeviceWidth() const override;
    int GetDeviceHeight() const override;
    int GetTextWidth(const QString& text) const override;
    void DrawText(const QString&, const CPrintLine&, Align) override {}
    int MeasureWrapped(const QString& text, int width) const override;
    void DrawWrapped(const QString&, const CPrintLine&) override {}
    // As the painter's form lays it out on the same device.
    std::vector<QString> WrapLines(const QString& text, int width) const override;
    void DrawLine(int, int, int, int) override {}
    bool NewPage() override { return true; }
    bool IsPrinting() const override { return false; }

private:
    QPaintDevice& m_device;
    std::unique_ptr<QFontMetrics> m_metrics;
};
