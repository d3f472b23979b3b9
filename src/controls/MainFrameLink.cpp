/*
 * A file-scope pointer holds the registered main window and starts null; setting it returns the
 * previous one.
 */
#include "controls/MainFrameLink.h"

namespace
{
CIMainFrame* g_mainFrame = nullptr;
}

CIMainFrame* GetMainFrameLink()
{
    return g_mainFrame;
}

CIMainFrame* SetMainFrameLink(CIMainFrame* frame)
{
    CIMainFrame* previous = g_mainFrame;
    g_mainFrame = frame;
    return previous;
}
