#pragma once

// A record of a pooling group's QMED and urbanisation settings and results
// (the methods, the user values, the flow-variability inputs, the UAF and
// QMED with their flags, and the modified mark), taken before a command
// stores its choices and put back by setters that cannot fail when the
// group's UAF or QMED cannot then be computed: the command happens whole
// or leaves the group as it was.

class CPoolingGroup;

class CPoolingGroupQmedState
{
public:
    explicit CPoolingGroupQmedState(const CPoolingGroup& group);

    void Restore(CPoolingGroup& group) const noexcept;

private:
    int m_urbextMethod;
    int m_qmedMethod;
    bool m_useAtSiteQmed;
    double m_userQmed;
    double m_channelWidth;
    double m_q5;
    double m_q10;
    double m_bfi;
    int m_urbanUserDefined;
    int m_userValueType;
    double m_userValue;
    double m_primp;
    double m_factor;
    double m_urbanArea;
    double m_uaf;
    double m_qmed;
    bool m_uafCapped;
    int m_qmedCalculated;
    int m_modified;
};
