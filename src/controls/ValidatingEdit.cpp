#include "controls/ValidatingEdit.h"

#include <QFocusEvent>
#include <QKeyEvent>

CValidatingEdit::CValidatingEdit(QWidget* parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, [this] { OnTextChanged(); });
}

void CValidatingEdit::OnTextChanged()
{
    if (m_notify)
        emit changed();
}

void CValidatingEdit::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers chordKeys = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    const bool typesText = !(event->modifiers() & chordKeys) && event->key() != Qt::Key_Backspace &&
                           event->key() != Qt::Key_Delete && !event->text().isEmpty() &&
                           event->text().front().isPrint();
    if (typesText)
    {
        for (const QChar character : event->text())
        {
            if (!AcceptsCharacter(character, cursorPosition()))
            {
                event->accept();  // dropped without a sound
                return;
            }
        }
    }
    QLineEdit::keyPressEvent(event);
}

void CValidatingEdit::focusOutEvent(QFocusEvent* event)
{
    // The edit's own context menu takes the focus for a moment; the text is
    // checked only when the user really leaves the box.
    if (event->reason() != Qt::PopupFocusReason)
        CheckText();
    QLineEdit::focusOutEvent(event);
}

std::string ToUtf8(const QString& text)
{
    return text.toUtf8().toStdString();
}
