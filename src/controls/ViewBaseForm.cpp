#include "controls/ViewBaseForm.h"

#include "controls/CommandMap.h"
#include "controls/MainFrameLink.h"
#include "controls/TabDialog.h"
#include "project/DocTarnelQOV.h"

CViewBaseForm::CViewBaseForm(unsigned templateId, QWidget* parent) : CTarnelFormView(templateId, parent)
{
    // Save and Save As are the main window's, with its rules (Save As is
    // off in the automation mode, whose Save writes the file set); without
    // a main window they save the document directly.
    for (const int id : {kCommandSave, kCommandSaveAs})
    {
        m_commands.Add(
            id,
            [this, id] {
                if (CIMainFrame* main = GetMainFrameLink())
                    main->ExecuteOwnCommand(id);
                else if (CDocTarnelQOV* document = GetProject())
                    id == kCommandSave ? document->OnFileSave() : document->OnFileSaveAs();
            },
            [id](CCommandState& state) {
                if (CIMainFrame* main = GetMainFrameLink())
                    state = main->GetOwnCommandState(id);
            });
    }
}

CFVNonResizing::CFVNonResizing(unsigned templateId, QWidget* parent) : CTarnelFormView(templateId, parent)
{
    m_commands.Add(kCommandCopy, [] { CopyFocusedGrid(); });
    m_commands.Add(kCommandCut, [] { CopyFocusedGrid(); });
}

CFVSpreadSheet::CFVSpreadSheet(unsigned templateId, QWidget* parent) : CFVNonResizing(templateId, parent)
{
}
