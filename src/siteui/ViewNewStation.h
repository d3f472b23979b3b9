#pragma once

// The "New site" form: builds a site template from typed values or from an
// imported station file (name, a unique number, location, country, grid
// reference, centroid, area, the key catchment descriptors, the suitability
// for QMED and pooling and a user comment) and saves it as a station file
// set through the project's export. The template station belongs to the
// view; it is never added to the project.

#include "controls/ViewBaseForm.h"
#include "project/NewSiteForm.h"

#include <QStringList>

#include <memory>

class CEditFloat;
class CEditInt;
class CStation;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class CViewNewStation : public CViewBaseForm
{
    Q_OBJECT

public:
    static constexpr unsigned kFormId = 401;
    static constexpr int kFrameWidth = 600;
    static constexpr int kFrameHeight = 810;

    explicit CViewNewStation(QWidget* parent = nullptr);
    ~CViewNewStation() override;

    void OnInitialUpdate() override;
    // Document hints are ignored.
    void OnUpdate(CIDocView*, unsigned, CObject*) override {}

    // Validates and, when that passes, writes the form into the template
    // station and exports it; a successful export closes the frame.
    void OnSave();
    void OnCancel();
    // The first failing check shows its message and takes the focus to its
    // box; false then.
    bool Validate();
    // Replaces the template with a chosen station file and refills the form
    // from it. A cancelled dialog, or a file that cannot be loaded (told in
    // a box), leaves the template and the typed form as they were.
    void OnImportDescriptors();
    void FillFromTemplate();
    // Leaving the name box: an empty number box gets the name's number.
    void OnNameKillFocus();
    // Whether the number box holds a number the form filled in (from the
    // name or an import) that the user has not clicked into or typed.
    bool IsNumberFilledByForm() const { return m_numberFilledByForm; }

    // The close question: a form that differs from the one that opened and
    // is not saved as a station holds the user's work. Yes saves the
    // station as Save does (a refused check or a cancelled file dialog
    // keeps the window open), No drops the form; the form's own Cancel
    // drops it without a question.
    bool HoldsUnconfirmedWork() const override;
    bool QueryClose() override;

    CStation& GetTemplateStation() const { return *m_station; }
    // The form's texts and mirrored values as they are now.
    CNewSiteForm ReadForm() const;
    const CNewSiteForm& GetMirroredValues() const { return m_values; }
    // The box of a control id; null for none.
    QWidget* GetControl(int id) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CEditFloat* AddFloatBox(int id);
    CEditInt* AddIntBox(int id);
    void CloseFrameLater();
    // The form fills the number box; its first click selects the number.
    void FillNumber(std::uint32_t number);
    // Validates, writes the form into the template station and exports it;
    // true when the station was saved.
    bool SaveSite();
    // Every box's text and choice, in the form's order.
    QStringList FormTexts() const;

    std::unique_ptr<CStation> m_station;
    CNewSiteForm m_values;
    // The form as it opened or was last saved; dropped by the form's Cancel.
    QStringList m_confirmedTexts;
    bool m_dropped = false;
    bool m_numberFilledByForm = false;

    QLineEdit* m_name = nullptr;         // 1592
    QLineEdit* m_number = nullptr;       // 1649
    QLineEdit* m_location = nullptr;     // 1650
    QComboBox* m_country = nullptr;      // 1652
    QLineEdit* m_gridX = nullptr;        // 1648
    QLineEdit* m_gridY = nullptr;        // 1516
    QLineEdit* m_centroidX = nullptr;    // 1653
    QLineEdit* m_centroidY = nullptr;    // 1517
    CEditFloat* m_area = nullptr;        // 1629
    CEditFloat* m_bfihost19 = nullptr;   // 1665
    CEditFloat* m_bfihost19Scaled = nullptr;  // 1670
    CEditInt* m_saar6190 = nullptr;      // 1667
    CEditInt* m_saar9120 = nullptr;      // 1671
    CEditFloat* m_fpext = nullptr;       // 1666
    CEditFloat* m_farl = nullptr;        // 1668
    CEditFloat* m_farl2015 = nullptr;    // 1672
    CEditFloat* m_urbext2000 = nullptr;  // 1669
    CEditFloat* m_urbext2015 = nullptr;  // 1673
    QCheckBox* m_qmed = nullptr;         // 1512
    QCheckBox* m_pooling = nullptr;      // 1513
    QPlainTextEdit* m_comment = nullptr; // 1654
    QPushButton* m_import = nullptr;     // 1446
    QPushButton* m_help = nullptr;       // 1616
    QLabel* m_link = nullptr;            // 1662
    QPushButton* m_save = nullptr;       // 1
    QPushButton* m_cancel = nullptr;     // 2
};
