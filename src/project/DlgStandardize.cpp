/*
 * Accepts any value; the document's setters limit options to 0 to 3 first.
 */
#include "project/DlgStandardize.h"

void CDlgRegStandardize::SetMode(int option)
{
    if (option == m_option)
        return;
    m_option = option;
    m_modified = true;
}
