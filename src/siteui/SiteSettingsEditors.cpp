/*
 * Maps each settings-editor kind of this area to its dialog on the document's matching record,
 * runs it modally and registers one runner per kind in the main window's table. The dialog lives
 * only for the run, and anything but an accepted close answers Cancel.
 */
#include "siteui/SiteSettingsEditors.h"

#include "controls/UiHooks.h"
#include "project/DocTarnelQOV.h"
#include "shell/SettingsEditors.h"
#include "siteui/DlgConfidence.h"
#include "siteui/RegSelectFittingsDialog.h"
#include "siteui/RegStandardizeDialog.h"
#include "siteui/ReturnPeriodsDialog.h"
#include "siteui/SelectFittingsDialog.h"
#include "siteui/StandardiseHistDialog.h"
#include "siteui/UserFittingDialog.h"

#include <memory>

namespace
{
// These seven kinds are the only ones registered here; RunSiteSettingsEditor answers Cancel for
// any other.
constexpr HostSettingsEditor kSiteKinds[] = {
    HostSettingsEditor::ReturnPeriods,          HostSettingsEditor::SiteFittingSelection,
    HostSettingsEditor::UserFittings,           HostSettingsEditor::SiteStandardisation,
    HostSettingsEditor::HistoricStandardisation, HostSettingsEditor::PooledFittingSelection,
    HostSettingsEditor::PooledStandardisation,
};

// Null for a kind with no editor in this area, which the caller turns into Cancel.
std::unique_ptr<QDialog> MakeEditor(HostSettingsEditor kind, CDocTarnelQOV& document, QWidget* parent)
{
    switch (kind)
    {
    case HostSettingsEditor::ReturnPeriods:
        return std::make_unique<CReturnPeriodsDialog>(document.GetReturnPeriodsRecord(), parent);
    case HostSettingsEditor::SiteFittingSelection:
        return std::make_unique<CSelectFittingsDialog>(document.GetSiteFittingsRecord(), parent);
    case HostSettingsEditor::UserFittings:
        return std::make_unique<CUserFittingDialog>(document.GetUserFittingsRecord(), parent);
    case HostSettingsEditor::SiteStandardisation:
        return std::make_unique<CStandardizeDialog>(document.GetSiteStandardiseRecord(), parent);
    case HostSettingsEditor::HistoricStandardisation:
        return std::make_unique<CStandardiseHistDialog>(document.GetHistoricStandardiseRecord(), parent);
    case HostSettingsEditor::PooledFittingSelection:
        return std::make_unique<CRegSelectFittingsDialog>(document.GetPooledFittingsRecord(),
                                                          document.IsMethodYear2025(), parent);
    case HostSettingsEditor::PooledStandardisation:
        return std::make_unique<CRegStandardizeDialog>(document.GetPooledStandardiseRecord(), parent);
    default:
        return nullptr;
    }
}

HostDialogResult RunModal(QDialog& dialog)
{
    // Rejection, closing the window or any other result maps to Cancel.
    return CUiHooks::RunDialog(dialog) == QDialog::Accepted ? HostDialogResult::Ok : HostDialogResult::Cancel;
}
}  // namespace

HostDialogResult RunSiteSettingsEditor(HostSettingsEditor kind, CDocTarnelQOV& document, QWidget* parent)
{
    // The editor is destroyed when this returns, after the modal run.
    const std::unique_ptr<QDialog> editor = MakeEditor(kind, document, parent);
    return editor ? RunModal(*editor) : HostDialogResult::Cancel;
}

HostDialogResult RunConfidenceDialog(CDocTarnelQOV& document, QWidget* parent)
{
    // Built on the stack over the whole document rather than one record.
    CDlgConfidence dialog(document, parent);
    return RunModal(dialog);
}

void RegisterSiteSettingsEditors()
{
    for (HostSettingsEditor kind : kSiteKinds)
        SetSettingsEditorRunner(kind, [kind](CDocTarnelQOV& document, CPoolingGroup*, QWidget* parent) {
            return RunSiteSettingsEditor(kind, document, parent);
        });
}
