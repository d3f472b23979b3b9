#pragma once

// The donor adjustment page of the QMED estimation sheet: the site's
// descriptor QMED, the donor-adjusted QMED of the donors ticked in the
// grids below, their ratio and factorial standard error, the candidate
// filter (all sites or only those suitable for QMED, and an URBEXT limit),
// and a copy of the donor table as comma-separated text.

#include "pooledui/PPQmedBase.h"
#include "text/ExtString.h"

class CDocTarnelQOV;
class CEditFloat;
class CQmedDonorsTabCtrl;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CDlgQmedDonors : public CPPQmedBase
{
    Q_OBJECT

public:
    static constexpr unsigned kTemplate = 107;
    static constexpr float kDefaultLimit = 0.03f;

    CDlgQmedDonors(CDocTarnelQOV* document, CPoolingGroup* group);

    void OnInitDialog() override;
    void OnSetActive() override;
    void OnOK() override;

    // The ticked donors changed (the tab control passes it on first).
    void OnDonorsChanged();
    // The donor table as the copy puts it on the clipboard.
    std::string GetDonorTableText() const;
    void OnCopy();
    // "Apply" beside the limit.
    void OnApplyLimit();

    float GetLimit() const { return m_limit; }
    int GetFilterChoice() const { return m_filterChoice; }
    bool IsChanged() const { return m_changed; }
    CQmedDonorsTabCtrl* GetTabs() const { return m_tabs; }
    QPushButton* GetLimitApplyButton() const { return m_limitApply; }

private:
    void RecalculateDonors();
    void FillTexts();
    void Refresh();
    void UpdateLimitApply();
    void OnFilterClicked(int choice);

    CDocTarnelQOV* m_document;
    float m_limit = kDefaultLimit;
    float m_cdQmed = -1.0f;
    int m_filterChoice = 0;
    bool m_changed = false;
    bool m_donorWarning = false;
    CExtString m_donorWarningMessage;
    QLineEdit* m_cdEdit = nullptr;
    QLineEdit* m_ratioEdit = nullptr;
    QLineEdit* m_donorEdit = nullptr;
    QLineEdit* m_countEdit = nullptr;
    QLabel* m_fse = nullptr;
    QRadioButton* m_allSites = nullptr;
    QRadioButton* m_suitableOnly = nullptr;
    QLabel* m_limitCaption = nullptr;
    CEditFloat* m_limitEdit = nullptr;
    QPushButton* m_limitApply = nullptr;
    CQmedDonorsTabCtrl* m_tabs = nullptr;
};
