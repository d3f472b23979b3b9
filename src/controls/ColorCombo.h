#pragma once

// A drop-down list of colours. Each item's data is a colour value (red in
// the low byte, then green, then blue) or -1 for no colour, drawn white with
// a black frame and a cross.

#include "controls/OwnerDrawCombo.h"

class CColorCombo : public COwnerDrawCombo
{
    Q_OBJECT

public:
    static constexpr int kNoColor = -1;
    static constexpr int kItemHeight = 10;

    explicit CColorCombo(QWidget* parent = nullptr) : COwnerDrawCombo(parent) {}

    // Appends an item of the colour value (or kNoColor); its index.
    int AddColor(int colorValue);

    // The colour of a colour value (red in the low byte).
    static QColor ToQColor(int colorValue);

    void DrawItem(QPainter& painter, const QRect& rect, int data, bool selected) const override;
    int ItemHeight() const override { return kItemHeight; }
};
