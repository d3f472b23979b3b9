#pragma once

// The flow-variability page of the QMED estimation sheet: Q5, Q10 and the
// base flow index, and the QMED they give with the site's descriptors.

#include "pooledui/PPQmedBase.h"

class CDocTarnelQOV;
class CEditFloat;
class QLineEdit;

class CDlgQmedFlow : public CPPQmedBase
{
    Q_OBJECT

public:
    static constexpr unsigned kTemplate = 112;

    CDlgQmedFlow(CDocTarnelQOV* document, CPoolingGroup* group);

    void OnInitDialog() override;
    void OnSetActive() override;
    bool OnKillActive() override;
    void OnOK() override;

    CEditFloat* GetQ5Edit() const { return m_q5; }
    CEditFloat* GetQ10Edit() const { return m_q10; }
    CEditFloat* GetBFIEdit() const { return m_bfi; }
    QLineEdit* GetResultEdit() const { return m_result; }

private:
    void ReadInputs();
    void OnInputChanged();
    void FillResult();

    CDocTarnelQOV* m_document;
    CEditFloat* m_q5 = nullptr;
    CEditFloat* m_q10 = nullptr;
    CEditFloat* m_bfi = nullptr;
    QLineEdit* m_result = nullptr;
    bool m_filling = false;
};
