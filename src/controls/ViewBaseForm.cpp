#include "controls/ViewBaseForm.h"

#include "controls/TabDialog.h"
#include "project/DocTarnelQOV.h"

CViewBaseForm::CViewBaseForm(unsigned templateId, QWidget* parent) : CTarnelFormView(templateId, parent)
{
    m_commands.Add(kCommandSave, [this] {
        if (CDocTarnelQOV* document = GetProject())
            document->OnFileSave();
    });
    m_commands.Add(kCommandSaveAs, [this] {
        if (CDocTarnelQOV* document = GetProject())
            document->OnFileSaveAs();
    });
}

CFVNonResizing::CFVNonResizing(unsigned templateId, QWidget* parent) : CTarnelFormView(templateId, parent)
{
    m_commands.Add(kCommandCopy, [] { CopyFocusedGrid(); });
    m_commands.Add(kCommandCut, [] { CopyFocusedGrid(); });
}

CFVSpreadSheet::CFVSpreadSheet(unsigned templateId, QWidget* parent) : CFVNonResizing(templateId, parent)
{
}
