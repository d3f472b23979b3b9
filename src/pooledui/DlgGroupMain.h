#pragma once

// "Pooled & QMED development": defines a new pooling group for the project's
// site of interest (mode 0), or shows an existing group's settings read-only
// (mode 1). In new-group mode Create checks the inputs, stores the settings
// into the dialog's own working group and into the project, and builds the
// group; the caller then takes the result with GetPoolingGroup. Stations the
// builder loaded belong to the dialog until the project adopts them there;
// the rest are freed with the dialog.

#include <QDialog>

#include <memory>
#include <vector>

#include "pooling/PoolingGroup.h"
#include "series/Date.h"

class CColorStatic;
class CDocTarnelQOV;
class CEditFloat;
class CEditInt;
class CStation;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CDlgGroupMain : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kModeNewGroup = 0;
    static constexpr int kModeView = 1;
    static constexpr int kDefaultSize2025 = 800;
    static constexpr int kDefaultSize2008 = 500;
    static constexpr float kDefaultUrbextLimit = CPoolingGroup::kDefaultURBEXTLimit;

    // source may be null (a new group for subject, which may be null too).
    CDlgGroupMain(CDocTarnelQOV* document, CPoolingGroup* source, CStation* subject, int mode,
                  QWidget* parent = nullptr);
    ~CDlgGroupMain() override;

    // Hands the members the builder loaded to the project (no tree notice)
    // and copies the working group into result.
    void GetPoolingGroup(CPoolingGroup& result);

    const CPoolingGroup& GetWorkingGroup() const { return m_group; }
    int GetMethodYear() const { return m_methodYear; }
    int GetMode() const { return m_mode; }
    // The year start the date texts show.
    const CDate& GetYearStart() const { return m_yearStart; }
    const std::vector<std::unique_ptr<CStation>>& GetLoadedStations() const { return m_loadedStations; }

    // Steps of the dialog, public for the pages and tests that drive it.
    void UpdateYearTypeText();
    void UpdateSmallCatchmentOption(const CStation* site);
    void ApplyMethodYear();
    bool ValidateGroupSize();
    bool ValidateUrbextLimit();
    bool ValidateSupplementaryFolder();
    void UpdateSupplementaryControls();
    void CreateGroup();
    void LoadSettings();

public slots:
    void OnMethodYearRadio();
    void OnCustomSize();
    void OnDateValidation();
    void OnUseSupplementary();
    void OnBrowseSupplementary();
    void OnResetSupplementary();
    void OnHelp();
    void OnOK();

private:
    void BuildControls();
    bool OnInitDialog();
    QString DefaultName() const;
    void SetInvalidPathShown(bool shown);

    CDocTarnelQOV* m_document;
    // Declared before the working group, which points into it, so that the
    // group lets go of its members before the stations are freed.
    std::vector<std::unique_ptr<CStation>> m_loadedStations;
    CPoolingGroup m_group;
    float m_urbextLimit = kDefaultUrbextLimit;
    int m_mode;
    int m_methodYearChoice = 0;  // 0 "2025", 1 "2008"
    int m_methodYear;
    CDate m_yearStart;

    QRadioButton* m_radio2025 = nullptr;      // 1374
    QRadioButton* m_radio2008 = nullptr;      // 1390
    QButtonGroup* m_radios = nullptr;
    CColorStatic* m_datasetLabel = nullptr;   // 1687
    QLineEdit* m_nameEdit = nullptr;          // 1050
    QLabel* m_areaText = nullptr;             // 1629
    QCheckBox* m_customSize = nullptr;        // 1373
    CEditInt* m_sizeEdit = nullptr;           // 1015
    QCheckBox* m_dateValidation = nullptr;    // 1017
    QCheckBox* m_onlySuitable = nullptr;      // 1479
    QCheckBox* m_smallCatchment = nullptr;    // 1512
    QLabel* m_infoIcon = nullptr;             // 1646
    QLabel* m_urbextCaption = nullptr;        // 1694
    CEditFloat* m_urbextEdit = nullptr;       // 1519
    QCheckBox* m_useSupplementary = nullptr;  // 1634
    QLineEdit* m_pathEdit = nullptr;          // 1592
    QPushButton* m_browse = nullptr;          // 1616
    QPushButton* m_reset = nullptr;           // 1493
    QLabel* m_invalidPathIcon = nullptr;      // 1644
    QLabel* m_invalidPathText = nullptr;      // 1645
    QLabel* m_yearType = nullptr;             // 1072
    QLabel* m_startMonth = nullptr;           // 1051
    QPushButton* m_help = nullptr;            // 1597
    QPushButton* m_create = nullptr;          // 1449
    QPushButton* m_cancel = nullptr;          // 1446
};
