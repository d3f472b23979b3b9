#pragma once

// A drop-down list of fill patterns (mode 0, 24 items), line styles (mode 1,
// 6 items) or line widths (mode 2, 5 items); each item's data is its index.

#include "controls/OwnerDrawCombo.h"

class CPatternCombo : public COwnerDrawCombo
{
    Q_OBJECT

public:
    static constexpr int kModeFill = 0;
    static constexpr int kModeLineStyle = 1;
    static constexpr int kModeLineWidth = 2;

    explicit CPatternCombo(int mode = kModeFill, QWidget* parent = nullptr);

    void SetMode(int mode) { m_mode = mode; }
    int GetMode() const { return m_mode; }
    // Adds the items of the mode to an empty list; a filled list is left
    // alone.
    void Fill(QWidget* owner);

    // Draws the sample of item in the mode into the rectangle.
    static void DrawSample(QPainter& painter, const QRect& rect, int item, int mode);
    // The brush of a fill pattern item (negative counts as 0, above 23 solid
    // black).
    static QBrush FillBrush(int item);

    void DrawItem(QPainter& painter, const QRect& rect, int data, bool selected) const override;
    int ItemHeight() const override { return m_mode == kModeFill ? 16 : 11; }

private:
    int m_mode;
    QWidget* m_owner = nullptr;
};
