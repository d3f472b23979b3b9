#pragma once

// A base for a test's own answers to the UI hooks: popup menus choose
// nothing, file and folder dialogs are cancelled, addresses open and beeps
// are silent. The test answers message boxes and dialogs itself.

#include "controls/UiHooks.h"

namespace tarnel_test
{

class CQuietUiHandler : public CUiHandler
{
public:
    QAction* RunPopupMenu(QMenu&, const QPoint&) override { return nullptr; }
    CUiFileDialogResult RunFileDialog(const CUiFileDialogCall&) override { return {}; }
    QString BrowseFolder(const CUiFolderCall&) override { return {}; }
    bool OpenUrl(const QString&) override { return true; }
    void Beep() override {}
};

}  // namespace tarnel_test
