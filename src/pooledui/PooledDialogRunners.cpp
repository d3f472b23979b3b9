/*
 * Runs the pooled-analysis dialogs through the UI hooks' modal runner and installs those runners
 * at the program's registration points. Each runner maps an Accepted dialog to Ok and anything
 * else to Cancel. A dialog's result is copied back only on Ok.
 */
#include "pooledui/PooledDialogRunners.h"

#include "controls/UiHooks.h"
#include "pooledui/DlgGroupMain.h"
#include "pooledui/DlgGroupSuitabilityComments.h"
#include "pooledui/DlgRenamePoolingGroup.h"
#include "pooledui/GroupSiteDistDialog.h"
#include "pooling/PoolingGroup.h"
#include "pooling/DlgUserFitting.h"
#include "shell/GroupRenameRunner.h"
#include "shell/PoolingGroupDialogRunner.h"
#include "shell/SettingsEditors.h"
#include "siteui/UserFittingDialog.h"

namespace
{
HostDialogResult RunModal(QDialog& dialog)
{
    return CUiHooks::RunDialog(dialog) == QDialog::Accepted ? HostDialogResult::Ok : HostDialogResult::Cancel;
}
}  // namespace

HostDialogResult RunPoolingGroupDialog(CDocTarnelQOV& document, CPoolingGroup* source, CStation* subject, int mode,
                                       CPoolingGroup& result, QWidget* parent)
{
    CDlgGroupMain dialog(&document, source, subject, mode, parent);
    const HostDialogResult answer = RunModal(dialog);
    // Only new-group mode copies the built group out. In other modes result is left untouched,
    // even on OK.
    if (answer == HostDialogResult::Ok && mode == CDlgGroupMain::kModeNewGroup)
        dialog.GetPoolingGroup(result);
    return answer;
}

HostDialogResult RunGroupSettingsEditor(HostSettingsEditor kind, CDocTarnelQOV& document, CPoolingGroup* group,
                                        QWidget* parent)
{
    if (kind == HostSettingsEditor::GroupSiteDistribution)
    {
        // This editor works on the document alone, so it runs even with a null group.
        CGroupSiteDistDialog dialog(document, parent);
        return RunModal(dialog);
    }
    if (kind != HostSettingsEditor::GroupFittingSelection || group == nullptr)
        return HostDialogResult::Cancel;
    // The editor marks its record modified only when OK changed it; only
    // then does the group take the record (and count as modified).
    CDlgUserFitting record = group->GetFittingSettings();
    // Clearing the flag first makes IsModified reflect only changes made in this dialog, not any
    // flag the group's copy already carried.
    record.SetModified(0);
    CUserFittingDialog dialog(record, parent);
    const HostDialogResult answer = RunModal(dialog);
    if (answer == HostDialogResult::Ok && record.IsModified() != 0)
        group->SetFittingSettings(record);
    return answer;
}

void RegisterPooledDialogs()
{
    SetPoolingGroupDialogRunner(&RunPoolingGroupDialog);
    RegisterGroupCommentDialog();
    // The rename runner ignores the document and turns the dialog's bool into Ok or Cancel.
    SetGroupRenameRunner([](CDocTarnelQOV&, CPoolingGroup& group, QWidget* parent) {
        return RunRenamePoolingGroupDialog(group, parent) ? HostDialogResult::Ok : HostDialogResult::Cancel;
    });
    // One runner is registered per kind. Each lambda captures its kind by value, so it always
    // edits the kind it was registered for.
    for (const HostSettingsEditor kind :
         {HostSettingsEditor::GroupSiteDistribution, HostSettingsEditor::GroupFittingSelection})
        SetSettingsEditorRunner(kind, [kind](CDocTarnelQOV& document, CPoolingGroup* group, QWidget* parent) {
            return RunGroupSettingsEditor(kind, document, group, parent);
        });
}
