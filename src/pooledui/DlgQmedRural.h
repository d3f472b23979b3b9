#pragma once

// The method page of the QMED estimation sheet: one radio per method with
// the QMED it would give for the site of interest, and the inputs of the
// user-defined and channel-width methods.

#include <array>

#include "pooledui/PPQmedBase.h"
#include "text/ExtString.h"

class CDocTarnelQOV;
class CEditFloat;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CDlgQmedRural : public CPPQmedBase
{
    Q_OBJECT

public:
    static constexpr unsigned kTemplate = 338;

    CDlgQmedRural(CDocTarnelQOV* document, CPoolingGroup* group);

    void OnInitDialog() override;
    void OnSetActive() override;
    bool OnKillActive() override;
    void OnOK() override;

    int GetRadioIndex() const { return m_radioIndex; }
    // As a click on the radio of the index.
    void ClickRadio(int index);
    bool HasDonorWarning() const { return m_donorWarning; }
    const CExtString& GetDonorWarningMessage() const { return m_donorWarningMessage; }

    // All seven previews, then the texts.
    void CalculatePreviews();
    void CalculateDonorPreview();
    void FillTexts();

private:
    void UpdateParameterControls();
    void OnRadioClicked(int index);
    void OnChannelWidthChanged();
    void ShowMessage(const std::string& text);

    CDocTarnelQOV* m_document;
    int m_radioIndex = 0;
    bool m_donorWarning = false;
    CExtString m_donorWarningMessage;
    QButtonGroup* m_radios = nullptr;
    std::array<QRadioButton*, 7> m_radioButtons{};
    QLineEdit* m_amEdit = nullptr;
    QLineEdit* m_potEdit = nullptr;
    // Beside the AM and POT figures: they are the gauged QMED ÷ UAF.
    QLabel* m_amNote = nullptr;
    QLabel* m_potNote = nullptr;
    CEditFloat* m_userEdit = nullptr;
    QLineEdit* m_cdEdit = nullptr;
    QLineEdit* m_channelEdit = nullptr;
    CEditFloat* m_widthEdit = nullptr;
    QLineEdit* m_flowEdit = nullptr;
    QLineEdit* m_donorEdit = nullptr;
    QPushButton* m_editDonors = nullptr;
    QPushButton* m_editFlow = nullptr;
    QLabel* m_donorCount = nullptr;
    bool m_filling = false;
};
