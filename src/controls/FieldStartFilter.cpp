#include "controls/FieldStartFilter.h"

#include <QAbstractSpinBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVariant>

namespace
{

// Set on a field once its cursor is watched.
constexpr const char* kWatchedProperty = "fieldStartWatched";
// Set on a field while the user's key press or mouse action in it is being
// handled: the cursor it moves is the user's.
constexpr const char* kUserInputProperty = "fieldStartUserInput";

bool IsUserInput(const QEvent& event)
{
    switch (event.type())
    {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::InputMethod:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

// The program moved the cursor of the field: setting a text puts it at the
// text's end (setting the text the field has already too, without a change
// of text), and the field scrolls there. A text the user types goes in an
// editable field with the focus; a selection stays.
void ShowStart(QLineEdit& field)
{
    if (field.cursorPosition() == 0 || field.hasSelectedText() || field.property(kUserInputProperty).toBool())
        return;
    if (field.isReadOnly() || !field.hasFocus())
        field.setCursorPosition(0);
}

}  // namespace

CFieldStartFilter::CFieldStartFilter(QObject* parent) : QObject(parent) {}

void CFieldStartFilter::Watch(QLineEdit& field)
{
    if (field.property(kWatchedProperty).toBool())
        return;
    field.setProperty(kWatchedProperty, true);
    connect(&field, &QLineEdit::textChanged, &field, [&field] { ShowStart(field); });
    connect(&field, &QLineEdit::cursorPositionChanged, &field, [&field] { ShowStart(field); });
    ShowStart(field);
}

bool CFieldStartFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Polish)
    {
        if (auto* field = qobject_cast<QLineEdit*>(watched);
            field && !qobject_cast<QAbstractSpinBox*>(field->parentWidget()))
            Watch(*field);
    }
    else if (event->type() == QEvent::FocusIn && watched->property(kWatchedProperty).toBool())
    {
        // An editable field the keyboard or the program gives the focus
        // takes what is typed after its text, as it would had the cursor
        // stayed where setting the text put it; a click puts the cursor
        // where it falls.
        auto* field = static_cast<QLineEdit*>(watched);
        if (!field->isReadOnly() && !field->hasSelectedText() &&
            static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason)
            field->end(false);
    }
    else if (IsUserInput(*event) && watched->property(kWatchedProperty).toBool() &&
             !watched->property(kUserInputProperty).toBool())
    {
        // Until the event loop turns again, after the field has handled it.
        watched->setProperty(kUserInputProperty, true);
        QTimer::singleShot(0, watched, [field = QPointer<QObject>(watched)] {
            if (field)
                field->setProperty(kUserInputProperty, false);
        });
    }
    return QObject::eventFilter(watched, event);
}
