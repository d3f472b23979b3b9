#pragma once

// The pooled and QMED analysis dashboard of the project's active pooling
// group: the member and rejected-station pages with "Add Station" and
// "Reject Station", the site of interest's facts, the urbanisation and QMED
// results, the pooled L-moments, the buttons that open the other
// pooled-analysis windows through the main window's commands, and the
// design-flood report with a map of the group's stations.

#include "controls/ViewBaseForm.h"

#include <map>
#include <string>

class CGroupMembersTabCtrl;
class CPoolingGroup;
class CWndUKCoastline;
class QCheckBox;
class QGroupBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

class CViewGroupDashboard : public CViewBaseForm
{
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 333;
    static constexpr const char* kCaption = "Pooled & QMED analysis dashboard";

    explicit CViewGroupDashboard(QWidget* parent = nullptr);

    void OnInitialUpdate() override;
    // The close-frame hint closes the frame (with a pooling group, when it
    // is the group shown); a hint with a group bit and an object refreshes
    // everything for the group shown (ShowGroupOfHint).
    void OnUpdate(CIDocView* sender, unsigned hint, CObject* object) override;

    CPoolingGroup* GetGroup() const { return GetShownGroup(); }
    // The member pages (1483); null until the view knows its project.
    CGroupMembersTabCtrl* GetMemberTabs() const { return m_memberTabs; }
    // The map handed to the design-flood report; never shown.
    CWndUKCoastline* GetCoastlineMap() const { return m_map; }
    // The free cell beside "Select Distributions" in the "Results" box, for
    // the flood-frequency-curve wizard's button.
    QGridLayout* GetResultsButtonGrid() const { return m_resultsGrid; }
    static constexpr int kDeriveFfcRow = 0;
    static constexpr int kDeriveFfcColumn = 1;
    // The "Derive FFC..." button's id (its object name), the command it sends.
    static constexpr int kDeriveFfcButtonId = 33010;

    void FillSiteData();
    void FillQmedPanel();
    void FillUafText();
    void FillTotalYears();
    void FillWeightedMoments();
    void UpdateFfcButtons();
    void LoadOptions();
    // The notice icons and the boxes' enabled states, then the pooled
    // L-moments.
    void UpdateNotices();
    // The at-site and de-urbanise-site boxes: the options to the group.
    void OnOptionClicked();
    void ApplyOptions();
    // The de-urbanise-group box; a rural site follows it.
    void ApplyDeurbanise();
    void CopyDeurbaniseToSite();
    // "Add Station" and "Reject Station" through the member pages.
    void OnAddStation();
    void OnRejectStation();
    // The map takes the group's stations, then the report runner runs with
    // the group and the map.
    void OnReport();

private:
    QLabel* AddText(QGridLayout& grid, int row, const char* caption, int id);
    QPushButton* AddButton(const char* text, int id);
    QCheckBox* AddBox(const char* text, int id);
    QGroupBox* BuildAtSiteBox();
    QGroupBox* BuildUrbanisationBox();
    QGroupBox* BuildGrowthCurveBox();
    QGroupBox* BuildQmedBox();
    QGroupBox* BuildResultsBox();
    void BuildLayout();
    void ConnectCommands();
    // Runs the main window's command; nothing without a main window.
    static void RunMainFrameCommand(int commandId);
    void OnShowUrbanisedClicked();
    void UpdateTitle();
    void RefreshAll();
    // Makes the member pages once the view has its project.
    void EnsureMemberTabs();
    // Whether the site counts as urban for the group: its URBEXT at or above
    // the group's limit when there is one, else the descriptors' verdict.
    bool IsSiteUrbanForGroup() const;
    // The at-site growth-curve and de-urbanise-site options as the growth
    // curve uses them: off while the site is not a member.
    bool UsesSiteInGrowthCurve() const;
    bool DeurbanisesSiteShown() const;

    QGridLayout* m_resultsGrid = nullptr;
    QVBoxLayout* m_memberTabsPlace = nullptr;
    CGroupMembersTabCtrl* m_memberTabs = nullptr;
    CWndUKCoastline* m_map = nullptr;
    // The controls by their id.
    std::map<int, QLabel*> m_texts;
    std::map<int, QPushButton*> m_buttons;
    std::map<int, QCheckBox*> m_boxes;
    QLabel* m_recordLengthCaption = nullptr;
    QLabel* m_noDataText = nullptr;
    QLabel* m_urbextCaption = nullptr;
    // Beside the QMED figure: where a rural figure comes from when it is
    // the gauged QMED divided by the UAF.
    QLabel* m_qmedNote = nullptr;
    std::map<int, QLabel*> m_notices;
    // Said in words when the group has fewer than two stations.
    QLabel* m_tooFewStations = nullptr;
    // The site is not a member although the group asks for its data.
    QLabel* m_siteNotMember = nullptr;
    // The QMED methods to return to when at-site QMED is switched on or
    // off again (0: none yet).
    int m_lastAtSiteQmedMethod = 0;
    int m_lastOtherQmedMethod = 0;
};

// Adds the dashboard's template (the view in the program's child frame).
void RegisterGroupDashboard();
