/*
 * Returns records by index and replaces the whole list.
 */
#include "pooling/DlgUserFitting.h"

tag_user_parameters CDlgUserFitting::GetUserParameters(int index) const
{
    if (index < 0 || index >= GetCount())
    {
        tag_user_parameters none;
        none.excluded = tag_user_parameters::kExcluded;
        return none;
    }
    return m_parameters[static_cast<std::size_t>(index)];
}

void CDlgUserFitting::SetList(const std::vector<tag_user_parameters>& parameters)
{
    m_parameters = parameters;
    // Any replacement sets the flag to 1, even one equal to the current list.
    m_modified = 1;
}
