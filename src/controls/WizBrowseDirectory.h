#pragma once

// The folder browser: a directories-only file dialog run through the hooks.

#include "text/ExtString.h"

struct CUiFolderCall;
class QWidget;

class CWizBrowseDirectory
{
public:
    virtual ~CWizBrowseDirectory() = default;

    // The folder chosen, starting in the initial folder (the browser's own
    // choice when it is empty); empty when the user cancelled. The title is
    // the prompt, or "Select a Directory" without one.
    CExtString GetDirectory(QWidget* parent, const char* prompt, const CExtString& initialFolder);

    // Runs the browser; the chosen folder goes into result, which is left
    // alone on cancel.
    virtual void Browse(CExtString& result, QWidget* parent, const char* prompt, const CExtString& initialFolder);

protected:
    // Describes the browser: owner, title.
    virtual void FillBrowseInfo(CUiFolderCall& call, QWidget* parent, const char* prompt);
};
