#pragma once

// Small pieces the single-site settings dialogs share: the OK/Cancel row,
// the plain message box and the conversion of core texts.

#include "text/ExtString.h"

#include <QString>

class QDialog;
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
