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
// Set on a field while its cursor stands at the start where the filter put
// it after the program set the text; anything else that moves the cursor,
// and the field's taking the focus, clears it.
constexpr const char* kShownStartProperty = "fieldStartShown";
// Set on a field while the filter itself moves its cursor.
constexpr const char* kMovingProperty = "fieldStartMoving";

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

// The program set the text of the field: a read-only field, or one without
// the focus, shows the start of its text. What the user types in an
// editable field with the focus, and any selection, stay as they are.
void ShowStart(QLineEdit& field)
{
    if (field.hasSelectedText() || field.property(kUserInputProperty).toBool())
        return;
    if (!field.isReadOnly() && field.hasFocus())
        return;
    if (field.cursorPosition() != 0)
    {
        field.setProperty(kMovingProperty, true);
        field.setCursorPosition(0);
        field.setProperty(kMovingProperty, false);
    }
    field.setProperty(kShownStartProperty, true);
}

// The cursor moved with no change of text. Setting the text the field has
// already puts the cursor at the end of the text: the program set it, and
// the field shows its start again. Any other move (the program's, or one
// made through the accessibility interface) is left where it goes.
void OnCursorMoved(QLineEdit& field, int position)
{
    if (field.property(kMovingProperty).toBool())
        return;
    field.setProperty(kShownStartProperty, false);
    if (position > 0 && position == field.text().size())
        ShowStart(field);
}

}  // namespace

CFieldStartFilter::CFieldStartFilter(QObject* parent) : QObject(parent) {}

void CFieldStartFilter::Watch(QLineEdit& field)
{
    if (field.property(kWatchedProperty).toBool())
        return;
    field.setProperty(kWatchedProperty, true);
    connect(&field, &QLineEdit::textChanged, &field, [&field] { ShowStart(field); });
    connect(&field, &QLineEdit::cursorPositionChanged, &field,
            [&field](int, int position) { OnCursorMoved(field, position); });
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
        // An editable field whose text the program set, given the focus by
        // the keyboard or the program, takes what is typed after its text,
        // as it would had the cursor stayed where setting the text put it.
        // A click puts the cursor where it falls; a field the user comes
        // back to keeps the cursor where the user left it.
        auto* field = static_cast<QLineEdit*>(watched);
        const bool shownStart = field->property(kShownStartProperty).toBool();
        field->setProperty(kShownStartProperty, false);
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (shownStart && !field->isReadOnly() && !field->hasSelectedText() && field->cursorPosition() == 0 &&
            reason != Qt::MouseFocusReason && reason != Qt::PopupFocusReason)
        {
            field->setProperty(kMovingProperty, true);
            field->end(false);
            field->setProperty(kMovingProperty, false);
        }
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
