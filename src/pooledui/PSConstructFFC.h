#pragma once

// "Derive FFC": the flood-frequency-curve wizard over the pooling group of
// the site of interest. Three steps (adjust URBEXT, estimate QMED, adjust
// for urbanisation) are thin views over CDeriveFfcModel, which holds every
// rule and text and writes the choices into the group and the project.
// The donor-station choice of the QMED step needs the donor grid, which this
// version does not show yet: its button stays disabled.

#include <memory>

#include <QWizard>

#include "project/IHost.h"

class CDeriveFfcModel;
class CDocTarnelQOV;
class CPoolingGroup;

class CPSConstructFFC : public QWizard
{
public:
    // Page ids (the pages' templates).
    static constexpr int kPageAdjustURBEXT = 187;
    static constexpr int kPageEstimateQMED = 193;
    static constexpr int kPageConstructFFC = 195;

    CPSConstructFFC(CDocTarnelQOV& document, CPoolingGroup& group, QWidget* parent = nullptr);
    ~CPSConstructFFC() override;

    CDocTarnelQOV& GetDocument() const { return m_document; }
    CDeriveFfcModel& GetModel() const { return *m_model; }
    // The last step's Finish: the model's commit with the urban choice.
    void Finish(bool adjust);

private:
    CDocTarnelQOV& m_document;
    std::unique_ptr<CDeriveFfcModel> m_model;
};

// Runs the wizard through the modal hook.
HostDialogResult RunDeriveFfcWizard(CDocTarnelQOV& document, CPoolingGroup& group, QWidget* parent);

// Attaches the wizard to the derive-FFC command (the program's start calls
// it once).
void RegisterDeriveFfcWizard();
