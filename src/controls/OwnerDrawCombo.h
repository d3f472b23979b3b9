#pragma once

// A drop-down list whose items are samples the control draws itself (colours,
// fill patterns, line styles), in the list and in the closed box.

#include <QComboBox>

class COwnerDrawCombo : public QComboBox
{
    Q_OBJECT

public:
    explicit COwnerDrawCombo(QWidget* parent = nullptr);

    // Draws the item of the data into the rectangle: the background and the
    // sample, then, when selected, the one-pixel selection frame.
    virtual void DrawItem(QPainter& painter, const QRect& rect, int data, bool selected) const = 0;
    // The height of one item in the list.
    virtual int ItemHeight() const = 0;

    // The item's data (-1 for an index outside the list).
    int GetItemData(int index) const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
