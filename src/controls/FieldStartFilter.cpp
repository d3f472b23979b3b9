#include "controls/FieldStartFilter.h"

#include <QAbstractSpinBox>
#include <QEvent>
#include <QLineEdit>
#include <QVariant>

namespace
{

// Set on a field once its text changes are watched.
constexpr const char* kWatchedProperty = "fieldStartWatched";

// A text the user types goes in a field with the focus that is not
// read-only; any other text comes from the program.
void ShowStart(QLineEdit& field)
{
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
    // Setting a text puts the cursor at its end, which the field scrolls to.
    connect(&field, &QLineEdit::textChanged, &field, [&field] { ShowStart(field); });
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
    return QObject::eventFilter(watched, event);
}
