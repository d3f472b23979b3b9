#pragma once

// The runners of the document's settings editors. The main window answers
// CIHost::RunSettingsEditor through this table; the program's start attaches
// the editors (the shell itself knows none), and tests attach scripted ones.
// A kind without a runner answers Cancel.

#include "project/IHost.h"

#include <functional>

class CDocTarnelQOV;
class CPoolingGroup;
class QWidget;

// Runs the editor of one kind on the document's record (the group's own
// record for GroupFittingSelection), over the parent window; the editor has
// committed its working copy on Ok.
using SettingsEditorRunner =
    std::function<HostDialogResult(CDocTarnelQOV& document, CPoolingGroup* group, QWidget* parent)>;

// Attaches (or, with an empty runner, detaches) the runner of the kind and
// returns the one it replaces.
SettingsEditorRunner SetSettingsEditorRunner(HostSettingsEditor kind, SettingsEditorRunner runner);

// Runs the kind's runner; Cancel when none is attached.
HostDialogResult RunRegisteredSettingsEditor(HostSettingsEditor kind, CDocTarnelQOV& document, CPoolingGroup* group,
                                             QWidget* parent);
