/*
 * The constructor saves the group's urban-adjustment flag and modified state, then sets the flag;
 * the destructor restores both.
 */
#include "pooling/UrbanAdjustmentSwitch.h"

#include "pooling/PoolingGroup.h"

CUrbanAdjustmentSwitch::CUrbanAdjustmentSwitch(CPoolingGroup& group, bool selected)
    : m_group(group), m_selected(group.GetUrbanAdjustment()), m_modified(group.IsModified())
{
    m_group.SetUrbanAdjustment(selected);
}

CUrbanAdjustmentSwitch::~CUrbanAdjustmentSwitch()
{
    m_group.SetUrbanAdjustment(m_selected);
    m_group.SetModified(m_modified);
}
