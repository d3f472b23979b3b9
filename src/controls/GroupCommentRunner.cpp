/*
 * Holds one replaceable runner for the group comment dialog, shared by the whole program. Until a
 * runner is installed, the dialog yields no result.
 */
#include "controls/GroupCommentRunner.h"

#include <utility>

namespace
{

CGroupCommentRunner& InstalledRunner()
{
    static CGroupCommentRunner runner;
    return runner;
}

} // namespace

CGroupCommentRunner SetGroupCommentRunner(CGroupCommentRunner runner)
{
    // Returns the previous runner, so the caller can put it back.
    return std::exchange(InstalledRunner(), std::move(runner));
}

std::optional<CExtString> RunGroupCommentDialog(CStation& station, const CExtString& comment)
{
    const CGroupCommentRunner& runner = InstalledRunner();
    if (!runner)
        return std::nullopt;
    return runner(station, comment);
}
