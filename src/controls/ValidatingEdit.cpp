#include "controls/ValidatingEdit.h"

#include "controls/ClosingButton.h"
#include "controls/UiHooks.h"
#include "controls/gridmodel/GridCellType.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

#include <climits>

#include <fmt/printf.h>

CValidatingEdit::CValidatingEdit(QWidget* parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, [this] { OnTextChanged(); });
}

void CValidatingEdit::OnTextChanged()
{
    if (m_notify)
        emit changed();
}

QString CValidatingEdit::MinusAfterStartText()
{
    return QStringLiteral("\"-\" is accepted only at the start of the number.");
}

bool CValidatingEdit::CheckBeforeReturn(QKeyEvent& event)
{
    if (event.key() != Qt::Key_Return && event.key() != Qt::Key_Enter)
        return true;
    if (CheckText())
        return true;
    // The box says what the field holds now; the default button waits for
    // the next Return or click.
    event.accept();
    return false;
}

void CValidatingEdit::keyPressEvent(QKeyEvent* event)
{
    if (!CheckBeforeReturn(*event))
        return;
    const Qt::KeyboardModifiers chordKeys = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    const bool typesText = !(event->modifiers() & chordKeys) && event->key() != Qt::Key_Backspace &&
                           event->key() != Qt::Key_Delete && !event->text().isEmpty() &&
                           event->text().front().isPrint();
    if (typesText)
    {
        // The text the keys go into: the selection, which they replace,
        // left out.
        QString typed = text();
        int at = cursorPosition();
        if (hasSelectedText())
        {
            at = selectionStart();
            typed.remove(at, selectedText().size());
        }
        for (const QChar character : event->text())
        {
            typed.insert(at, character);
            const SKeyReading reading = ReadKey(typed, at++);
            if (reading.taken)
                continue;
            event->accept();
            const QString& told = reading.told;
            if (!told.isEmpty())
            {
                // Told at once, before any later key lands in the text.
                CUiHooks::Beep();
                CUiHooks::MessageBox(window(), told, QStringLiteral("Invalid value"), QMessageBox::Warning,
                                     QMessageBox::Ok);
            }
            return;  // other keys are dropped without a sound
        }
    }
    QLineEdit::keyPressEvent(event);
}


void CValidatingEdit::focusOutEvent(QFocusEvent* event)
{
    // The edit's own context menu takes the focus for a moment; the text is
    // checked only when the user really leaves the box.
    if (event->reason() != Qt::PopupFocusReason)
    {
        const bool typedByUser = isModified();
        // A click on a button of the window (OK, Next, Apply) would act on
        // the value that replaced the user's text before its box is up: it
        // is held, as Return is, and the next click acts.
        if (!CheckText() && typedByUser && event->reason() == Qt::MouseFocusReason)
            HoldClickAfterRefusal(*this);
    }
    QLineEdit::focusOutEvent(event);
}

namespace
{

// Polled while a mouse button is down or a popup is up.
constexpr int kWaitMilliseconds = 50;

// The box for a replaced value, once the click that took the focus away
// has landed. A value the owner read is told even when the field's window
// has closed since: it is in use. A field gone or whose window closed
// after it lost the focus (Cancel) was closed with its window, and its
// value is not; nor is that of a field whose editing the click ended (an
// edit panel's Cancel leaves it disabled or read-only).
void TellWhenFree(QPointer<QLineEdit> field, const QString& message, bool ownerRead)
{
    QTimer::singleShot(0, qApp, [field, message, ownerRead] {
        if ((!field || !field->window()->isVisible() || !field->isEnabled() || field->isReadOnly()) && !ownerRead)
            return;
        if (QGuiApplication::mouseButtons() != Qt::NoButton || QApplication::activePopupWidget())
        {
            QTimer::singleShot(kWaitMilliseconds, qApp,
                               [field, message, ownerRead] { TellWhenFree(field, message, ownerRead); });
            return;
        }
        QWidget* parent = field && field->isVisible() ? field->window() : QApplication::activeWindow();
        CUiHooks::MessageBox(parent, message, QStringLiteral("Invalid value"), QMessageBox::Warning,
                             QMessageBox::Ok);
    });
}

}  // namespace

void CValidatingEdit::TellReplaced(bool typedByUser, const QString& typed, const QString& rule)
{
    CUiHooks::Beep();
    // A field checked as its window closes (Cancel, the close button) holds
    // nothing the owner goes on to use.
    if (!typedByUser || !isVisible())
        return;
    QString message = QStringLiteral("\"%1\" is not accepted here.").arg(typed);
    if (!rule.isEmpty())
        message += QLatin1Char(' ') + rule;
    if (text().isEmpty())
        message += QStringLiteral(" The field is left empty.");
    else
        message += QStringLiteral(" The field now holds %1.").arg(text());
    TellWhenFree(QPointer<QLineEdit>(this), message, m_ownerReading);
}

void CValidatingEdit::CheckForOwner()
{
    m_ownerReading = true;
    CheckText();
    m_ownerReading = false;
}

QString CValidatingEdit::WholeNumberRule(int minimum, int maximum)
{
    if (minimum == maximum)
    {
        minimum = INT_MIN;
        maximum = INT_MAX;
    }
    return QString::fromStdString(CGridCellType::Integer(minimum, maximum).DescribeAllowedInput());
}

QString CValidatingEdit::NumberRule(double minimum, double maximum)
{
    // Equal limits are no limits; the grid's rule names none beyond these.
    constexpr double kNoLimit = 1e300;
    if (minimum == maximum)
    {
        minimum = -kNoLimit;
        maximum = kNoLimit;
    }
    return QString::fromStdString(CGridCellType::Real(0, minimum, maximum).DescribeAllowedInput());
}

std::string ToUtf8(const QString& text)
{
    return text.toUtf8().toStdString();
}

namespace
{

template <typename T>
QString FormatWithFallback(const char* format, const char* fallback, T value)
{
    try
    {
        return QString::fromStdString(fmt::sprintf(format ? format : fallback, value));
    }
    catch (const fmt::format_error&)
    {
        return QString::fromStdString(fmt::sprintf(fallback, value));
    }
}

}  // namespace

QString FormatNumber(const char* format, const char* fallback, double value)
{
    return FormatWithFallback(format, fallback, value);
}

QString FormatNumber(const char* format, const char* fallback, int value)
{
    return FormatWithFallback(format, fallback, value);
}
