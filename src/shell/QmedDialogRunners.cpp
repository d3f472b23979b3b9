/*
 * Keeps one runner per QMED dialog in a static table indexed by the enumerator's value; setting
 * swaps a slot, and running calls the slot's runner or answers Cancel when the slot is empty.
 */
#include "shell/QmedDialogRunners.h"

#include <array>
#include <utility>

namespace
{

// Four slots, as long as DeriveFFC stays the last enumerator.
constexpr std::size_t kDialogCount = static_cast<std::size_t>(QmedDialog::DeriveFFC) + 1;

std::array<QmedDialogRunner, kDialogCount>& Runners()
{
    static std::array<QmedDialogRunner, kDialogCount> runners;
    return runners;
}

}  // namespace

QmedDialogRunner SetQmedDialogRunner(QmedDialog dialog, QmedDialogRunner runner)
{
    return std::exchange(Runners()[static_cast<std::size_t>(dialog)], std::move(runner));
}

HostDialogResult RunQmedDialog(QmedDialog dialog, CDocTarnelQOV& document, CPoolingGroup& group, QWidget* parent)
{
    // A copy, so the runner may replace itself while it runs.
    const QmedDialogRunner runner = Runners()[static_cast<std::size_t>(dialog)];
    return runner ? runner(document, group, parent) : HostDialogResult::Cancel;
}
