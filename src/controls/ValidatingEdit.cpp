#include "controls/ValidatingEdit.h"

#include "controls/UiHooks.h"
#include "controls/gridmodel/GridCellType.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWizard>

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

QString CValidatingEdit::RefusedKeyText(QChar character) const
{
    (void)character;
    return {};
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
        const int caret = hasSelectedText() ? selectionStart() : cursorPosition();
        for (const QChar character : event->text())
        {
            if (AcceptsCharacter(character, caret))
                continue;
            event->accept();
            const QString told = RefusedKeyText(character);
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

namespace
{

// Eats the next mouse press of a button, if it comes before the event loop
// turns: the press that is giving the button the focus is on its way to it.
class CClickHold : public QObject
{
public:
    explicit CClickHold(QPushButton& button) : QObject(&button), m_button(button)
    {
        button.installEventFilter(this);
        QTimer::singleShot(0, this, [this] { Release(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        (void)watched;
        if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
            return false;
        Release();
        return true;
    }

private:
    void Release()
    {
        m_button.removeEventFilter(this);
        deleteLater();
    }

    QPushButton& m_button;
};

// Whether a click on the button only closes its window, taking nothing
// (Cancel, Close): the window's own reject button, by its role or its id.
bool OnlyCloses(const QPushButton& button)
{
    if (button.objectName() == QLatin1String("2"))
        return true;
    if (const auto* box = qobject_cast<const QDialogButtonBox*>(button.parentWidget()))
        return box->buttonRole(const_cast<QPushButton*>(&button)) == QDialogButtonBox::RejectRole;
    if (const auto* wizard = qobject_cast<const QWizard*>(button.window()))
        return wizard->button(QWizard::CancelButton) == &button;
    return false;
}

}  // namespace

void CValidatingEdit::focusOutEvent(QFocusEvent* event)
{
    // The edit's own context menu takes the focus for a moment; the text is
    // checked only when the user really leaves the box.
    if (event->reason() != Qt::PopupFocusReason)
    {
        const bool typedByUser = isModified();
        if (!CheckText() && typedByUser && event->reason() == Qt::MouseFocusReason)
        {
            // A click on a button of the window (OK, Next, Apply) would act
            // on the value that replaced the user's text before its box is
            // up: it is held, as Return is, and the next click acts.
            auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget());
            if (button != nullptr && button->window() == window() && !OnlyCloses(*button))
                new CClickHold(*button);
        }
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
// value is not.
void TellWhenFree(QPointer<QWidget> field, const QString& message, bool ownerRead)
{
    QTimer::singleShot(0, qApp, [field, message, ownerRead] {
        if ((!field || !field->window()->isVisible()) && !ownerRead)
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
    message += QStringLiteral(" The field now holds %1.").arg(text());
    TellWhenFree(QPointer<QWidget>(this), message, m_ownerReading);
}

QString CValidatingEdit::TextOutsideSelection() const
{
    QString rest = text();
    if (hasSelectedText())
        rest.remove(selectionStart(), selectedText().size());
    return rest;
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
