/*
 * Takes a copy of a pooling group's QMED and urbanisation settings, results and flags in the
 * constructor, and writes them back with Restore. A caller takes the copy before changing the
 * group and calls Restore to undo those changes. Restore is noexcept, so a setter that threw there
 * would end the program.
 */
#include "pooling/PoolingGroupQmedState.h"

#include "pooling/PoolingGroup.h"

// Each getter is read once, into the field that Restore later passes to the matching setter.
CPoolingGroupQmedState::CPoolingGroupQmedState(const CPoolingGroup& group)
    : m_urbextMethod(group.GetURBEXTMethod()),
      m_qmedMethod(group.GetQMEDMethod()),
      m_useAtSiteQmed(group.GetUseAtSiteQMED()),
      m_userQmed(group.GetUserDefinedValue()),
      m_channelWidth(group.GetChannelWidth()),
      m_q5(group.GetQ5()),
      m_q10(group.GetQ10()),
      m_bfi(group.GetBFI()),
      m_urbanUserDefined(group.IsUrbanUserDefined()),
      m_userValueType(group.GetUserValueType()),
      m_userValue(group.GetUrbanUserValue()),
      m_primp(group.GetPRimp()),
      m_factor(group.GetImperviousFactor()),
      m_urbanArea(group.GetUrbanArea()),
      m_uaf(group.GetUrbanAdjustmentFactor()),
      m_qmed(group.GetQmed()),
      m_uafCapped(group.GetDashboardFlag()),
      m_qmedCalculated(group.IsQMEDCalculated()),
      m_modified(group.IsModified())
{
}

void CPoolingGroupQmedState::Restore(CPoolingGroup& group) const noexcept
{
    group.SetURBEXTMethod(m_urbextMethod);
    group.SetQMEDMethod(m_qmedMethod);
    group.SetUseAtSiteQMED(m_useAtSiteQmed);
    group.SetUserDefinedValue(m_userQmed);
    group.SetChannelWidth(m_channelWidth);
    group.SetQ5(m_q5);
    group.SetQ10(m_q10);
    group.SetBFI(m_bfi);
    group.SetUrbanUserDefined(m_urbanUserDefined);
    group.SetUrbanValueKind(m_userValueType);
    group.SetUrbanUserValue(m_userValue);
    group.SetUserPrimp(m_primp);
    group.SetUserImperviousFactor(m_factor);
    group.SetUserUrbanArea(m_urbanArea);
    group.SetUrbanAdjustmentFactor(m_uaf);
    group.SetQmed(m_qmed);
    group.SetDashboardFlag(m_uafCapped);
    group.SetQMEDCalculated(m_qmedCalculated);
    // Because it is set last, the modified mark ends as captured, whatever the earlier setters did
    // to it.
    group.SetModified(m_modified);
}
