#pragma once

// The runner of the pooling-group dialog. The main window answers
// CIHost::RunPoolingGroupDialog through it; the program's start attaches the
// pooled-analysis area's dialog (the shell itself knows none), and tests
// attach scripted ones. Without a runner the dialog answers Cancel.

#include "project/IHost.h"

#include <functional>

class CDocTarnelQOV;
class CPoolingGroup;
class CStation;
class QWidget;

// (document, source group or null, subject station or null, mode, result,
// parent) -> Ok when the group was built and copied into result (mode 0).
using PoolingGroupDialogRunner = std::function<HostDialogResult(
    CDocTarnelQOV& document, CPoolingGroup* source, CStation* subject, int mode, CPoolingGroup& result,
    QWidget* parent)>;

// Attaches (an empty runner: detaches) the runner; returns the one replaced.
PoolingGroupDialogRunner SetPoolingGroupDialogRunner(PoolingGroupDialogRunner runner);

// Runs the attached runner; Cancel when none is attached.
HostDialogResult RunRegisteredPoolingGroupDialog(CDocTarnelQOV& document, CPoolingGroup* source, CStation* subject,
                                                 int mode, CPoolingGroup& result, QWidget* parent);
