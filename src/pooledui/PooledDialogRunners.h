#pragma once

// Attaches the pooled-analysis dialogs to the program's registration
// points: the pooling-group dialog (main window), the comments dialog (the
// member grids' comment buttons), and the group's two settings editors
// ("Select Graph Options" and the group's own user-fitting selection). The
// program calls it once at start.

#include "project/IHost.h"

class CDocTarnelQOV;
class CPoolingGroup;
class CStation;
class QWidget;

void RegisterPooledDialogs();

// Runs the pooling-group dialog through the modal hook; on OK in new-group
// mode the built group is copied into result.
HostDialogResult RunPoolingGroupDialog(CDocTarnelQOV& document, CPoolingGroup* source, CStation* subject, int mode,
                                       CPoolingGroup& result, QWidget* parent);

// The group's settings editors: GroupSiteDistribution on the document's
// record, GroupFittingSelection on the group's own user-fitting record
// (stored back when OK changed it). Cancel for any other kind or without a
// group.
HostDialogResult RunGroupSettingsEditor(HostSettingsEditor kind, CDocTarnelQOV& document, CPoolingGroup* group,
                                        QWidget* parent);
