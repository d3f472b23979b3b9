#include "shell/GroupRenameRunner.h"

#include <utility>

namespace
{

GroupRenameRunner& Runner()
{
    static GroupRenameRunner runner;
    return runner;
}

}  // namespace

GroupRenameRunner SetGroupRenameRunner(GroupRenameRunner runner)
{
    return std::exchange(Runner(), std::move(runner));
}

HostDialogResult RunGroupRenameDialog(CDocTarnelQOV& document, CPoolingGroup& group, QWidget* parent)
{
    if (!Runner())
        return HostDialogResult::Cancel;
    // A copy: the runner may replace itself while it runs.
    const GroupRenameRunner runner = Runner();
    return runner(document, group, parent);
}
