#pragma once

// Small pieces the single-site settings dialogs share: the OK/Cancel row,
// the plain message box and the conversion of core texts.

#include "controls/CommandGuard.h"
#include "controls/DialogEnd.h"
#include "text/ExtString.h"

#include <QDialog>
#include <QString>

class QDialogButtonBox;
class QWidget;

// An OK/Cancel row whose buttons are named "1" and "2"; OK runs the dialog's
// accept() and Cancel its reject().
QDialogButtonBox* MakeOkCancelButtons(QDialog& dialog);

// A message box without icon, with OK, captioned "TARNEL 5".
void ShowPlainBox(QWidget* parent, const QString& text);

inline QString ToQString(const CExtString& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The OK of a dialog that edits the project's own record: store runs under
// the command guard and the dialog closes as OK; when either fails (a box
// tells it), or a failure told inside the close by the event loop's net
// leaves the dialog open or not accepted, putBack returns the record to
// what it was before, and the dialog, left open, can be closed.
template <class Store, class PutBack>
void AcceptOrPutBack(QDialog& dialog, Store&& store, PutBack&& putBack)
{
    CCommandGuard::Run(&dialog, [&] {
        store();
        dialog.QDialog::accept();
    });
    if (dialog.isVisible() || dialog.result() != QDialog::Accepted)
    {
        putBack();
        // Open with the record as it was: Cancel closes it.
        CDialogEnd::UndoFailedClose(dialog);
    }
}

// The OK of a dialog whose model stores the choice whole or leaves it as it
// was: store runs under the command guard and returns false when it refused
// the input (the dialog stays open, having said why), else the dialog closes
// as OK. Once stored tells that the choice is held, a failure after the
// store (the windows' update, the close) has been told and the dialog ends
// as OK ends it.
template <class Store, class Stored>
void AcceptOnceStored(QDialog& dialog, Store&& store, Stored&& stored)
{
    const bool whole = CCommandGuard::Run(&dialog, [&] {
        if (store())
            dialog.QDialog::accept();
    });
    if (!whole && stored())
        CDialogEnd::EndAccepted(dialog);
    else if (!whole)
        CDialogEnd::UndoFailedClose(dialog);
}
