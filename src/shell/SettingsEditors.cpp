/*
 * Holds one editor runner per settings kind in a static table indexed by the kind's value;
 * attaching swaps a slot, and running calls a copy of it.
 */
#include "shell/SettingsEditors.h"

#include <array>
#include <utility>

namespace
{
// Sized by GroupFittingSelection, so that kind must stay the last one.
constexpr std::size_t kKindCount = static_cast<std::size_t>(HostSettingsEditor::GroupFittingSelection) + 1;

std::array<SettingsEditorRunner, kKindCount>& EditorRunners()
{
    static std::array<SettingsEditorRunner, kKindCount> runners;
    return runners;
}

std::size_t IndexOf(HostSettingsEditor kind)
{
    return static_cast<std::size_t>(kind);
}
}  // namespace

SettingsEditorRunner SetSettingsEditorRunner(HostSettingsEditor kind, SettingsEditorRunner runner)
{
    // A kind past the end of the table is refused: the table is left unchanged and an empty runner
    // comes back.
    if (IndexOf(kind) >= kKindCount)
        return {};
    return std::exchange(EditorRunners()[IndexOf(kind)], std::move(runner));
}

HostDialogResult RunRegisteredSettingsEditor(HostSettingsEditor kind, CDocTarnelQOV& document, CPoolingGroup* group,
                                             QWidget* parent)
{
    if (IndexOf(kind) >= kKindCount || !EditorRunners()[IndexOf(kind)])
        return HostDialogResult::Cancel;
    // A copy: the runner may replace itself while it runs.
    const SettingsEditorRunner runner = EditorRunners()[IndexOf(kind)];
    return runner(document, group, parent);
}
