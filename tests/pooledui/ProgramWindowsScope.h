/*
 * Saves each window registration in the constructor and then calls RegisterProgramWindows; the
 * destructor writes every saved value back. Each Set* call returns the registration it replaced,
 * so it doubles as a getter. For the settings editors and QMED dialogs, the constructor then puts
 * the previous runner straight back. The four other runners and the group tree are left empty or
 * null until RegisterProgramWindows runs.
 */
#pragma once

// The program's window registrations (RegisterProgramWindows) for a test's
// life, for the tests that run the real program: what was registered
// before (the document templates, the settings editors, the QMED dialogs,
// the group dialogs and the group tree) comes back afterwards, since other
// tests of the program share them.

#include "controls/GroupCommentRunner.h"
#include "pooledui/GroupTree.h"
#include "pooledui/ProgramWindows.h"
#include "pooledui/SitePickerRunner.h"
#include "shell/DocTemplates.h"
#include "shell/GroupRenameRunner.h"
#include "shell/PoolingGroupDialogRunner.h"
#include "shell/QmedDialogRunners.h"
#include "shell/SettingsEditors.h"

#include <vector>

namespace pooled_test
{

class CProgramWindowsScope
{
public:
    CProgramWindowsScope()
    {
        m_templates = GetDocTemplates();
        for (int kind = 0; kind < kSettingsKinds; ++kind)
        {
            // Setting an empty runner only to read the old one; the next line restores it. Index
            // kind of m_settings then holds that kind's runner, which the destructor relies on.
            m_settings.push_back(SetSettingsEditorRunner(static_cast<HostSettingsEditor>(kind), {}));
            SetSettingsEditorRunner(static_cast<HostSettingsEditor>(kind), m_settings.back());
        }
        for (int kind = 0; kind < kQmedKinds; ++kind)
        {
            m_qmed.push_back(SetQmedDialogRunner(static_cast<QmedDialog>(kind), {}));
            SetQmedDialogRunner(static_cast<QmedDialog>(kind), m_qmed.back());
        }
        m_groupDialog = SetPoolingGroupDialogRunner({});
        m_rename = SetGroupRenameRunner({});
        m_comment = SetGroupCommentRunner({});
        m_picker = SetSitePickerRunner({});
        m_tree = SetGroupTree(nullptr);
        RegisterProgramWindows();
    }
    // Overwrites whatever RegisterProgramWindows or the test installed since construction, so
    // later tests see the earlier registrations.
    ~CProgramWindowsScope()
    {
        // Assigns through the reference GetDocTemplates returns, replacing the whole list.
        GetDocTemplates() = m_templates;
        for (int kind = 0; kind < kSettingsKinds; ++kind)
            SetSettingsEditorRunner(static_cast<HostSettingsEditor>(kind), m_settings[kind]);
        for (int kind = 0; kind < kQmedKinds; ++kind)
            SetQmedDialogRunner(static_cast<QmedDialog>(kind), m_qmed[kind]);
        SetPoolingGroupDialogRunner(m_groupDialog);
        SetGroupRenameRunner(m_rename);
        SetGroupCommentRunner(m_comment);
        SetSitePickerRunner(m_picker);
        SetGroupTree(m_tree);
    }
    // Copying is deleted so only one object restores the saved state.
    CProgramWindowsScope(const CProgramWindowsScope&) = delete;
    CProgramWindowsScope& operator=(const CProgramWindowsScope&) = delete;

    // Counts the enumerators from 0 through GroupFittingSelection. If that enumerator is 3, the
    // loops visit 0 to 3, which is four kinds.
    static constexpr int kSettingsKinds = static_cast<int>(HostSettingsEditor::GroupFittingSelection) + 1;
    static constexpr int kQmedKinds = static_cast<int>(QmedDialog::DeriveFFC) + 1;

private:
    std::vector<CDocTemplate> m_templates;
    std::vector<SettingsEditorRunner> m_settings;
    std::vector<QmedDialogRunner> m_qmed;
    PoolingGroupDialogRunner m_groupDialog;
    GroupRenameRunner m_rename;
    CGroupCommentRunner m_comment;
    CSitePickerRunner m_picker;
    CIGroupTree* m_tree = nullptr;
};

}  // namespace pooled_test
