#pragma once

// A text with its own text colour on the button-face background, shown as
// plain text.

#include <QLabel>

class CColorStatic : public QLabel
{
    Q_OBJECT

public:
    explicit CColorStatic(QWidget* parent = nullptr);

    // Stores the colour and redraws at once.
    void SetTextColor(const QColor& colour);
    QColor GetTextColor() const;
};
