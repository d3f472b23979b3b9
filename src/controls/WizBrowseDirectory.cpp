/*
 * Runs the folder browser through CUiHooks::BrowseFolder, with the owner and title from
 * FillBrowseInfo; a derived class can change either step.
 */
#include "controls/WizBrowseDirectory.h"

#include "controls/UiHooks.h"

CExtString CWizBrowseDirectory::GetDirectory(QWidget* parent, const char* prompt, const CExtString& initialFolder)
{
    // Starts empty, so a cancelled browse returns an empty path.
    CExtString result;
    Browse(result, parent, prompt, initialFolder);
    return result;
}

void CWizBrowseDirectory::Browse(CExtString& result, QWidget* parent, const char* prompt,
                                 const CExtString& initialFolder)
{
    CUiFolderCall call;
    FillBrowseInfo(call, parent, prompt);
    call.directory = QString::fromStdString(initialFolder);
    const QString chosen = CUiHooks::BrowseFolder(call);
    // An empty answer is the cancel, and result keeps its old value.
    if (!chosen.isEmpty())
        result = CExtString(chosen.toUtf8().toStdString());
}

void CWizBrowseDirectory::FillBrowseInfo(CUiFolderCall& call, QWidget* parent, const char* prompt)
{
    call.parent = parent;
    call.caption = prompt ? QString::fromUtf8(prompt) : QStringLiteral("Select a Directory");
}
