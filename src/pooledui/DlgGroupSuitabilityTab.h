#pragma once

// The "Suitability" page of the pooling-group members: per member and
// rejected station its QMED and pooling suitability, record length,
// non-flood years, trend test, discordancy (members of a group of five or
// more), the group's comment with a button that edits it and, for stations
// of the project's dataset, a button to the river-flow trends page.

#include <memory>

#include "pooledui/GroupMemberTab.h"

class CSpreadGroupButtons;
class CSpreadTrendsButtons;

// The critical discordancy for a group of count members (five or more;
// fewer use the value for five, more than fifteen the value for fifteen).
double CriticalDiscordancy(int count);

class CDlgGroupSuitabilityTab : public CGroupMemberTab
{
    Q_OBJECT

public:
    static constexpr unsigned kTemplate = 457;
    static constexpr int kCommentButtonColumn = 11;
    static constexpr int kTrendsButtonColumn = 12;
    // The 16 x 16 picture of the comment buttons.
    static constexpr const char* kCommentPicture = ":/pooledui/comment.png";

    CDlgGroupSuitabilityTab(CGroupMembersTabCtrl* tabs, CPoolingGroup* group, CDocTarnelQOV* document);
    ~CDlgGroupSuitabilityTab() override;

    void RemoveStation(int row) override;
    void AddStation() override;
    void SetGroup(CPoolingGroup* group) override;
    void FillGrid() override;
    void SetupGrid() override;

protected:
    void OnButtonColumns(int column, int row) override;

private:
    static void FillRow(CGroupMemberTab& page, CStation& station, int index, int row, bool rejected);
    void DropColumnObjects();

    std::unique_ptr<CSpreadGroupButtons> m_commentButtons;
    std::unique_ptr<CSpreadTrendsButtons> m_trendsButtons;
    std::vector<double> m_discordancy;  // of the fill under way
    int m_discordancyCount = 0;
};
