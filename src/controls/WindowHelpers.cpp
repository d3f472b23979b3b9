#include "controls/WindowHelpers.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace
{

QString WindowText(const QWidget& window)
{
    if (const auto* edit = qobject_cast<const QLineEdit*>(&window))
        return edit->text();
    if (const auto* label = qobject_cast<const QLabel*>(&window))
        return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(&window))
        return button->text();
    if (const auto* textEdit = qobject_cast<const QTextEdit*>(&window))
        return textEdit->toPlainText();
    if (const auto* plainEdit = qobject_cast<const QPlainTextEdit*>(&window))
        return plainEdit->toPlainText();
    if (const auto* combo = qobject_cast<const QComboBox*>(&window))
        return combo->currentText();
    return window.windowTitle();
}

}  // namespace

bool IsWindowTextEmpty(const QWidget* window)
{
    return window == nullptr || WindowText(*window).isEmpty();
}

bool SetRichTextSubscript(QTextEdit& control, const QString& text)
{
    if (text.isEmpty())
        return false;
    const QTextCursor found = control.document()->find(text, 0);
    if (found.isNull())
        return false;
    control.setTextCursor(found);
    // A quarter of the text's height below the baseline.
    QTextCharFormat lowered;
    lowered.setBaselineOffset(-25.0);
    QTextCursor selection = control.textCursor();
    selection.mergeCharFormat(lowered);
    return true;
}

CExtString GetPathFileTitle(const CExtString& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return path;
    return CExtString(path.substr(slash + 1));
}
