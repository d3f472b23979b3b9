/*
 * A label filled with the button background colour that shows black plain text by default; its
 * text colour is set and read through the palette's WindowText role.
 */
#include "controls/ColorStatic.h"

CColorStatic::CColorStatic(QWidget* parent) : QLabel(parent)
{
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Button));
    colours.setColor(QPalette::WindowText, Qt::black);
    setPalette(colours);
    setAutoFillBackground(true);
    // Its texts are the program's and the project's words, never markup.
    setTextFormat(Qt::PlainText);
}

void CColorStatic::SetTextColor(const QColor& colour)
{
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, colour);
    setPalette(colours);
    // Draws the new colour at once instead of at the next scheduled paint.
    repaint();
}

QColor CColorStatic::GetTextColor() const
{
    return palette().color(QPalette::WindowText);
}
