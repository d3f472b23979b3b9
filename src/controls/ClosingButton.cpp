#include "controls/ClosingButton.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QPushButton>
#include <QTimer>
#include <QVariant>
#include <QWizard>

namespace
{

// Set on a button the window marked as only closing it.
constexpr const char* kClosingProperty = "onlyClosesItsWindow";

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

}  // namespace

void MarkClosingButton(QAbstractButton& button)
{
    button.setProperty(kClosingProperty, true);
}

bool IsClosingButton(const QAbstractButton& button)
{
    if (button.property(kClosingProperty).toBool())
        return true;
    if (const auto* box = qobject_cast<const QDialogButtonBox*>(button.parentWidget()))
        return box->buttonRole(const_cast<QAbstractButton*>(&button)) == QDialogButtonBox::RejectRole;
    if (const auto* wizard = qobject_cast<const QWizard*>(button.window()))
        return wizard->button(QWizard::CancelButton) == &button;
    return false;
}

void HoldClickAfterRefusal(const QWidget& field)
{
    auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget());
    if (button != nullptr && button->window() == field.window() && !IsClosingButton(*button))
        new CClickHold(*button);
}
