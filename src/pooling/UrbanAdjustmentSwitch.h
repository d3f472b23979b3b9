#pragma once

// Sets a pooling group's urban-adjustment flag for the life of the object,
// then puts back the flag and the group's modified state, so that a reader
// that needs the urban or the rural curve (a report) changes neither.

class CPoolingGroup;

class CUrbanAdjustmentSwitch
{
public:
    CUrbanAdjustmentSwitch(CPoolingGroup& group, bool selected);
    ~CUrbanAdjustmentSwitch();
    CUrbanAdjustmentSwitch(const CUrbanAdjustmentSwitch&) = delete;
    CUrbanAdjustmentSwitch& operator=(const CUrbanAdjustmentSwitch&) = delete;

private:
    CPoolingGroup& m_group;
    bool m_selected;
    int m_modified;
};
