#pragma once

// The folder browser of the shell's dialogs: the chosen folder, or an empty
// text when the user cancelled.

#include "controls/UiHooks.h"

inline QString BrowseForFolder(QWidget* parent, const QString& prompt, const QString& initialFolder)
{
    CUiFolderCall call;
    call.parent = parent;
    call.caption = prompt;
    call.directory = initialFolder;
    return CUiHooks::BrowseFolder(call);
}
