#pragma once

// "Derive FFC": the flood-frequency-curve wizard over the pooling group of
// the site of interest. Three steps (adjust URBEXT, estimate QMED, adjust
// for urbanisation) are thin views over CDeriveFfcModel, which holds every
// rule and text and writes the choices into the group and the project.

#include <memory>

#include <QWizard>
#include <QWizardPage>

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

// The steps' base: the sheet and its model.
class CPPDeriveFFCBase : public QWizardPage
{
public:
    explicit CPPDeriveFFCBase(CPSConstructFFC& sheet) : m_sheet(sheet) {}

protected:
    CDeriveFfcModel& Model() const { return m_sheet.GetModel(); }
    CPSConstructFFC& m_sheet;
};

// Runs the wizard through the modal hook.
HostDialogResult RunDeriveFfcWizard(CDocTarnelQOV& document, CPoolingGroup& group, QWidget* parent);

// Attaches the wizard to the derive-FFC command (the program's start calls
// it once).
void RegisterDeriveFfcWizard();
