/*
 * Window helpers with no state of their own, built on Qt widgets. Text reads dispatch on the
 * widget's class, and dialog items are looked up by their numeric id as object name. The rich-text
 * helpers work through the control's QTextCursor and merge formats, so existing formatting stays.
 * The Tab-order and focus helpers walk the window's focus chain, which is a ring closing on the
 * window itself.
 */
#include "controls/WindowHelpers.h"

#include <algorithm>

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace
{

// A text with its mnemonic markers taken out, as the user sees it: "&&"
// shows "&", a single "&" shows nothing.
QString WithoutMnemonics(const QString& text)
{
    // For example, "Save && &Quit" gives "Save & Quit". A "&" that ends the text is dropped.
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i)
    {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        else if (text[i] == QLatin1Char('&'))
            continue;
        out.append(text[i]);
    }
    return out;
}

}  // namespace

QString GetWindowTextString(const QWidget* window)
{
    if (window == nullptr)
        return {};
    if (const auto* edit = qobject_cast<const QLineEdit*>(window))
        return edit->text();
    if (const auto* label = qobject_cast<const QLabel*>(window))
        return label->buddy() ? WithoutMnemonics(label->text()) : label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(window))
        return WithoutMnemonics(button->text());
    if (const auto* group = qobject_cast<const QGroupBox*>(window))
        return WithoutMnemonics(group->title());
    if (const auto* textEdit = qobject_cast<const QTextEdit*>(window))
        return textEdit->toPlainText();
    if (const auto* plainEdit = qobject_cast<const QPlainTextEdit*>(window))
        return plainEdit->toPlainText();
    if (const auto* combo = qobject_cast<const QComboBox*>(window))
        return combo->currentText();
    // Any widget not matched above falls back to its window title.
    return window->windowTitle();
}

QString GetDlgItemTextString(const QWidget* dialog, int itemId)
{
    if (dialog == nullptr)
        return {};
    // The search goes through all descendants; a missing item gives a null widget, and so empty
    // text.
    return GetWindowTextString(dialog->findChild<QWidget*>(QString::number(itemId)));
}

bool IsWindowTextEmpty(const QWidget* window)
{
    // Only a text of length zero is empty; spaces count as text.
    return GetWindowTextString(window).isEmpty();
}

bool SetRichTextSubscript(QTextEdit& control, const QString& text)
{
    if (text.isEmpty())
        return false;
    // The search starts at the first character and takes the first match only.
    const QTextCursor found = control.document()->find(text, 0);
    if (found.isNull())
        return false;
    // The found cursor carries the match as its selection, so the format below applies to just
    // that text.
    control.setTextCursor(found);
    // A quarter of the text's height below the baseline.
    QTextCharFormat lowered;
    lowered.setBaselineOffset(-25.0);
    QTextCursor selection = control.textCursor();
    selection.mergeCharFormat(lowered);
    return true;
}

void SetRichTextItalic(QTextEdit& control)
{
    QTextCursor all(control.document());
    all.select(QTextCursor::Document);
    QTextCharFormat italic;
    italic.setFontItalic(true);
    // Merging changes only the italic flag, so a subscript set earlier stays.
    all.mergeCharFormat(italic);
    // A fresh cursor is at the start with nothing selected.
    control.setTextCursor(QTextCursor(control.document()));
}

CExtString GetPathFileTitle(const CExtString& path)
{
    // Only "/" separates folders here.
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return path;
    // A path ending in "/" gives an empty string, because the substring starts past the end of the
    // text.
    return CExtString(path.substr(slash + 1));
}

void SetFieldTextFitted(QLineEdit& field, const QString& text)
{
    field.setText(text);
    QStyleOptionFrame option;
    option.initFrom(&field);
    option.lineWidth = field.hasFrame() ? field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
    // The text's width, the line edit's inner margins (2 each side) and the
    // frame the style draws around the contents.
    const int contents = field.style()->subElementRect(QStyle::SE_LineEditContents, &option, &field).width();
    // The frame is whatever of the widget's width the style keeps outside the contents rectangle,
    // and never negative.
    const int frame = std::max(0, field.width() - contents);
    const QMargins margins = field.textMargins();
    // For example, text 100 wide, no text margins and a frame of 4 need 100 + 4 + 0 + 4 + 2 = 110.
    const int needed = field.fontMetrics().horizontalAdvance(text) + 4 + margins.left() + margins.right() + frame + 2;
    // The minimum only grows, so a longer text set earlier keeps its width.
    if (field.minimumWidth() < needed)
        field.setMinimumWidth(needed);
}

void PutButtonsLastInTabOrder(QWidget& window, std::initializer_list<QWidget*> buttons)
{
    const auto isButton = [&buttons](const QWidget* widget) {
        return std::find(buttons.begin(), buttons.end(), widget) != buttons.end();
    };
    // The focus chain is a ring through the window: the widget before the
    // window is the last of it.
    QWidget* last = window.previousInFocusChain();
    // Walks back from the end of the ring past the buttons and past widgets Tab never stops on, to
    // the last other field.
    while (last != &window && ((last->focusPolicy() & Qt::TabFocus) == 0 || isButton(last)))
        last = last->previousInFocusChain();
    // A window with no other such widget keeps its Tab order.
    if (last == &window)
        return;
    for (QWidget* button : buttons)
    {
        if (button == nullptr)
            continue;
        // Each call moves the button to right after the previous one, giving the order of the
        // list.
        QWidget::setTabOrder(last, button);
        last = button;
    }
}

void FocusFirstField(QWidget& window)
{
    QWidget* widget = window.nextInFocusChain();
    // Disabled, hidden and click-only widgets are passed over; if none is left, the focus stays
    // where it was.
    while (widget != &window &&
           ((widget->focusPolicy() & Qt::TabFocus) == 0 || !widget->isEnabled() || !widget->isVisible()))
        widget = widget->nextInFocusChain();
    if (widget != &window)
        widget->setFocus(Qt::TabFocusReason);
}
