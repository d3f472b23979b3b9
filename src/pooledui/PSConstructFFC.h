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

protected:
    // Next: the step's own check, then the next step is filled before the
    // wizard turns to it (CPPDeriveFFCBase::PrepareStep).
    bool validateCurrentPage() override;

private:
    // Next and Back: Qt's page turn, ended whole when it fails. A failure
    // (memory running out) is told in one box, and the wizard shows the
    // step it is on with its buttons.
    void TurnPage(bool forward);
    // Finish under the command guard: the model's Finish happens whole or
    // leaves the project as it was, and each failure is told in one box.
    // A failure before the store keeps the wizard on its last step, whole,
    // for Finish again or Cancel; one after it ends the wizard.
    void FinishWhole();
    // After a page turn that failed part way: the wizard's body and only
    // the current step shown, and the buttons that step has.
    void ShowCurrentStepWhole();

    CDocTarnelQOV& m_document;
    std::unique_ptr<CDeriveFfcModel> m_model;
};

// The steps' base: the sheet and its model.
class CPPDeriveFFCBase : public QWizardPage
{
public:
    explicit CPPDeriveFFCBase(CPSConstructFFC& sheet) : m_sheet(sheet) {}

    // Fills the step from the model before the wizard turns to it. Filling
    // may fail (memory running out): it is done while the wizard still
    // shows the step before, which then stays whole with all its buttons,
    // and Next tries again; the page turn itself does nothing that can fail.
    virtual void PrepareStep() {}

protected:
    CDeriveFfcModel& Model() const { return m_sheet.GetModel(); }
    CPSConstructFFC& m_sheet;
};

// Runs the wizard through the modal hook.
HostDialogResult RunDeriveFfcWizard(CDocTarnelQOV& document, CPoolingGroup& group, QWidget* parent);

// Attaches the wizard to the derive-FFC command (the program's start calls
// it once).
void RegisterDeriveFfcWizard();
