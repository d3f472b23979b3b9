/*
 * Accepts any value; the document's setter limits it to 0 to 3 first.
 */
#include "project/DlgStandardiseHist.h"

void CDlgStandardiseHist::SetMode(int option)
{
    if (option == m_option)
        return;
    m_option = option;
    m_modified = true;
}
