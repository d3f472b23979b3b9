/*
 * Paints a tab bar by hand. SetFonts derives the selected and unselected fonts from the bar's
 * font, tabSizeHint sizes each tab for the wider of the two, and paintEvent draws every tab with
 * raised edges in palette colours and its text cut by DisplayText. Enter and Return are swallowed
 * before the base tab bar sees them.
 */
#include "controls/TabCtrlExt.h"

#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace
{

QFont MakeFont(const QFont& base, int weight, bool italic, bool underline)
{
    QFont font(base);
    // Weights are clamped to 1..1000, the range of QFont's weights.
    font.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 1, 1000)));
    font.setItalic(italic);
    font.setUnderline(underline);
    return font;
}

}  // namespace

CTabCtrlExt::CTabCtrlExt(QWidget* parent) : QTabBar(parent)
{
    SetFonts(400, false, false, 400, false, false);
    setDrawBase(true);
}

void CTabCtrlExt::SetFonts(int selectedWeight, bool selectedItalic, bool selectedUnderline, int otherWeight,
                           bool otherItalic, bool otherUnderline)
{
    const QFont base = font();
    m_selectedFont = MakeFont(base, selectedWeight, selectedItalic, selectedUnderline);
    m_otherFont = MakeFont(base, otherWeight, otherItalic, otherUnderline);
    // The bar's own font is the selected one only when it is strictly heavier; on equal weights
    // the other font is used.
    setFont(selectedWeight > otherWeight ? m_selectedFont : m_otherFont);
    updateGeometry();
    update();
}

QString CTabCtrlExt::DisplayText(const QString& text)
{
    return text.left(kMaxTextLength);
}

QSize CTabCtrlExt::tabSizeHint(int index) const
{
    const QString text = DisplayText(tabText(index));
    const QFontMetrics selected(m_selectedFont);
    const QFontMetrics other(m_otherFont);
    // The width uses the wider of the two fonts so that a tab keeps its size when selected.
    // Example: a 60 px text with an average char of 7 gives a padding of 14 and a width of 88.
    const int textWidth = std::max(selected.horizontalAdvance(text), other.horizontalAdvance(text));
    const int padding = 2 * selected.averageCharWidth();
    return {textWidth + 2 * padding, selected.height() + 2};
}

void CTabCtrlExt::paintEvent(QPaintEvent* event)
{
    (void)event;
    QPainter painter(this);
    const QPalette colours = palette();
    for (int index = 0; index < count(); ++index)
    {
        QRect tab = tabRect(index);
        const bool selected = index == currentIndex();
        if (!selected)
            tab.setTop(tab.top() + 2);
        painter.fillRect(tab, colours.color(QPalette::Button));
        // Raised edges on top and sides.
        painter.setPen(colours.color(QPalette::Light));
        painter.drawLine(tab.topLeft(), tab.bottomLeft());
        painter.drawLine(tab.topLeft(), tab.topRight());
        painter.setPen(colours.color(QPalette::Dark));
        painter.drawLine(tab.topRight(), tab.bottomRight());
        if (!selected)
        {
            painter.setPen(colours.color(QPalette::Mid));
            painter.drawLine(tab.bottomLeft(), tab.bottomRight());
        }
        painter.setFont(selected ? m_selectedFont : m_otherFont);
        painter.setPen(selected ? m_selectedColour : m_otherColour);
        painter.drawText(tab, Qt::AlignCenter | Qt::TextSingleLine, DisplayText(tabText(index)));
    }
}

void CTabCtrlExt::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
    {
        event->accept();  // swallowed: a dialog around the strip must not close
        return;
    }
    QTabBar::keyPressEvent(event);
}
