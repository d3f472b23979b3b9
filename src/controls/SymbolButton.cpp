/*
 * Paints a parameter display on a push button. paintEvent splits the button into halves: the
 * symbol chosen by SetKind on the left, "=" in the centre and the value from GetValueText on the
 * right, all inside a sunken panel. Each setter stores its field and calls update so that the next
 * paint shows it.
 */
#include "controls/SymbolButton.h"

#include <QPainter>
#include <qdrawutil.h>

#include <algorithm>

#include <fmt/format.h>

CSymbolButton::Symbol CSymbolButton::SymbolForKind(int kind)
{
    switch (kind)
    {
    case 0:
        return {QStringLiteral("α"), true, false};
    case 1:
        return {QStringLiteral("β"), true, false};
    case 2:
        return {QStringLiteral("γ"), true, false};
    case 3:
        return {QStringLiteral("μ"), true, false};
    case 4:
        return {QStringLiteral("σ"), true, false};
    case 5:
        return {QStringLiteral("u"), false, false};
    case 6:
        return {QStringLiteral("k"), false, false};
    case 7:
        return {QStringLiteral("x"), false, true};
    case 8:
        return {QStringLiteral("ξ"), true, false};
    case 9:
        return {QStringLiteral("h"), false, false};
    // An unknown kind gives an empty symbol, so the left half stays blank and no small o is drawn.
    default:
        return {};
    }
}

CSymbolButton::CSymbolButton(QWidget* parent) : QPushButton(parent) {}

void CSymbolButton::SetValue(double value)
{
    m_value = value;
    update();
}

void CSymbolButton::SetDecimals(int decimals)
{
    // The clamp keeps the format precision between 0 and 15; for example, 20 gives 15 and -2 gives
    // 0.
    m_decimals = std::clamp(decimals, 0, 15);
    update();
}

void CSymbolButton::SetKind(int kind)
{
    m_kind = kind;
    update();
}

QString CSymbolButton::GetValueText() const
{
    // Uses fmt's nested precision; for example, 2.5 with 3 decimals gives "2.500".
    return QString::fromStdString(fmt::format("{:.{}f}", m_value, m_decimals));
}

QSize CSymbolButton::sizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    // Each half holds its text with room on both sides of the "=" between.
    const int half = std::max(metrics.horizontalAdvance(GetValueText()), metrics.horizontalAdvance(QStringLiteral("xo"))) +
                     metrics.horizontalAdvance(QStringLiteral("=")) + 2 * metrics.averageCharWidth();
    // Example: a value text of 40 px, "xo" of 14, "=" of 6 and an average char of 7 give half = 40
    // + 6 + 14 = 60 and a width of 120; the height is the font height plus 8.
    return {2 * half, metrics.height() + 8};
}

void CSymbolButton::paintEvent(QPaintEvent* event)
{
    (void)event;
    QPainter painter(this);
    const QRect client = rect();
    painter.fillRect(client, Qt::white);
    painter.setPen(Qt::black);
    painter.setFont(font());
    painter.drawText(client, Qt::AlignCenter | Qt::TextSingleLine, QStringLiteral("="));
    const int middle = client.left() + client.width() / 2;
    const QRect rightHalf(QPoint(middle, client.top()), client.bottomRight());
    // The left half ends one pixel short of the middle so that the two halves never share a
    // column.
    const QRect leftHalf(client.topLeft(), QPoint(middle - 1, client.bottom()));
    painter.drawText(rightHalf, Qt::AlignCenter | Qt::TextSingleLine, GetValueText());

    const Symbol symbol = SymbolForKind(m_kind);
    painter.drawText(leftHalf, Qt::AlignCenter | Qt::TextSingleLine, symbol.text);
    if (symbol.smallO)
    {
        // A small "o" after the letter, a third of the letter's height down.
        const QFontMetrics metrics = fontMetrics();
        const int letterWidth = metrics.horizontalAdvance(symbol.text);
        QFont small = font();
        small.setPointSizeF(font().pointSizeF() * 0.7);
        painter.setFont(small);
        // The centre of the left half plus half the letter's width puts the o just right of the
        // centred letter.
        const int left = leftHalf.left() + leftHalf.width() / 2 + letterWidth / 2;
        const int top = client.top() + metrics.height() / 3;
        painter.drawText(QRect(left, top, QFontMetrics(small).horizontalAdvance(QStringLiteral("o")) + 1,
                               QFontMetrics(small).height()),
                         Qt::AlignLeft | Qt::AlignTop, QStringLiteral("o"));
    }
    // The panel is drawn last so that its sunken edge lies on top of the fill and the texts.
    qDrawWinPanel(&painter, client, palette(), true);
}
