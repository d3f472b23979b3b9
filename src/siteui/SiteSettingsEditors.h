#pragma once

// Attaches the single-site and pooled settings editors of this area to the
// main window's settings-editor table, so that the document's commands run
// them; the program calls it once at start. The group's own editors
// (GroupSiteDistribution, GroupFittingSelection) are not among them.

#include "project/IHost.h"

class CDocTarnelQOV;
class QWidget;

void RegisterSiteSettingsEditors();

// Runs the editor of the kind on the document's record over the parent; Ok
// when the user committed it. GroupSiteDistribution and
// GroupFittingSelection answer Cancel.
HostDialogResult RunSiteSettingsEditor(HostSettingsEditor kind, CDocTarnelQOV& document, QWidget* parent);

// The confidence-interval dialog on the document's settings (the station
// details view's button); Ok when the settings were written.
HostDialogResult RunConfidenceDialog(CDocTarnelQOV& document, QWidget* parent);
