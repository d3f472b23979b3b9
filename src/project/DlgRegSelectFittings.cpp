/*
 * Tests and flips one bit of the mask, checking the code first so that no shift passes bit 8.
 */
#include "project/DlgRegSelectFittings.h"

bool CDlgRegSelectFittings::IsSelected(int code) const
{
    return IsCode(code) && (m_selection & (1u << code)) != 0;
}

void CDlgRegSelectFittings::SetSelected(int code, bool on)
{
    if (!IsCode(code))
        return;
    if (on)
        m_selection |= 1u << code;
    else
        m_selection &= ~(1u << code);
}
