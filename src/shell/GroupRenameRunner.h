#pragma once

// The runner of the pooling-group rename dialog. The program's start
// attaches the pooled dialogs' runner (the shell knows none); tests attach
// scripted ones. Without one the rename answers Cancel.

#include "project/IHost.h"

#include <functional>

class CDocTarnelQOV;
class CPoolingGroup;
class QWidget;

// Runs the rename dialog for the group over the parent window; on OK the
// dialog has renamed the group.
using GroupRenameRunner = std::function<HostDialogResult(CDocTarnelQOV& document, CPoolingGroup& group,
                                                         QWidget* parent)>;

// Attaches (an empty runner detaches) the runner and returns the one it
// replaces.
GroupRenameRunner SetGroupRenameRunner(GroupRenameRunner runner);

// Runs the attached runner; Cancel when none is attached.
HostDialogResult RunGroupRenameDialog(CDocTarnelQOV& document, CPoolingGroup& group, QWidget* parent);
