#pragma once

// Sets a pooling group's urban-adjustment flag for the life of the object,
// then puts back the flag and the group's modified state: drawing or writing
// a group as urban or rural changes neither.

#include "pooling/PoolingGroup.h"

class CUrbanAdjustmentSwitch
{
public:
    CUrbanAdjustmentSwitch(CPoolingGroup& group, bool selected)
        : m_group(group), m_selected(group.GetUrbanAdjustment()), m_modified(group.IsModified())
    {
        m_group.SetUrbanAdjustment(selected);
    }
    ~CUrbanAdjustmentSwitch()
    {
        m_group.SetUrbanAdjustment(m_selected);
        m_group.SetModified(m_modified);
    }
    CUrbanAdjustmentSwitch(const CUrbanAdjustmentSwitch&) = delete;
    CUrbanAdjustmentSwitch& operator=(const CUrbanAdjustmentSwitch&) = delete;

private:
    CPoolingGroup& m_group;
    bool m_selected;
    int m_modified;
};
