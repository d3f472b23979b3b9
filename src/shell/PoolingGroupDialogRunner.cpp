/*
 * Keeps one process-wide pooling-group dialog runner that can be swapped, and routes the main
 * frame's request through it, answering Cancel when no runner is set.
 */
#include "shell/PoolingGroupDialogRunner.h"

#include <utility>

#include "shell/FrmTarnelQOV.h"

namespace
{
PoolingGroupDialogRunner& AttachedRunner()
{
    // Made on first use and empty until SetPoolingGroupDialogRunner fills it.
    static PoolingGroupDialogRunner runner;
    return runner;
}
}  // namespace

PoolingGroupDialogRunner SetPoolingGroupDialogRunner(PoolingGroupDialogRunner runner)
{
    // Returns the previous runner so a caller can put it back.
    return std::exchange(AttachedRunner(), std::move(runner));
}

HostDialogResult RunRegisteredPoolingGroupDialog(CDocTarnelQOV& document, CPoolingGroup* source, CStation* subject,
                                                 int mode, CPoolingGroup& result, QWidget* parent)
{
    const PoolingGroupDialogRunner& runner = AttachedRunner();
    if (!runner)
        return HostDialogResult::Cancel;
    return runner(document, source, subject, mode, result, parent);
}

HostDialogResult CFrmTarnelQOV::RunPoolingGroupDialog(CDocTarnelQOV& document, CPoolingGroup* source,
                                                      CStation* subject, int mode, CPoolingGroup& result)
{
    return RunRegisteredPoolingGroupDialog(document, source, subject, mode, result, this);
}
