#pragma once

// The runners of the pooled dashboard's QMED dialogs: the QMED estimation
// sheet, the urbanisation dialog (its 2008 or 2025 form by the project's
// method year) and the flood-frequency-curve wizard. The program's start attaches the pooled dialogs; without a
// runner a dialog answers Cancel.

#include "project/IHost.h"

#include <functional>

class CDocTarnelQOV;
class CPoolingGroup;
class QWidget;

enum class QmedDialog
{
    Estimation,
    Urbanisation2008,
    Urbanisation2025,
    DeriveFFC,  // the flood-frequency-curve wizard
};

using QmedDialogRunner = std::function<HostDialogResult(CDocTarnelQOV& document, CPoolingGroup& group,
                                                        QWidget* parent)>;

// Attaches (an empty runner detaches) the dialog's runner and returns the one
// it replaces.
QmedDialogRunner SetQmedDialogRunner(QmedDialog dialog, QmedDialogRunner runner);

// Runs the dialog's runner; Cancel when none is attached.
HostDialogResult RunQmedDialog(QmedDialog dialog, CDocTarnelQOV& document, CPoolingGroup& group, QWidget* parent);
