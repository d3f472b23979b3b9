#pragma once

// The form-view bases. CViewBaseForm is the base of the dialog-like views:
// Save and Save As are the main window's commands, with its rules.
// CFVNonResizing is the base of the fixed-layout result views: Copy and Cut
// copy the selection of the focused grid. CFVSpreadSheet adds the print state
// of its pages.

#include "controls/FormPrintState.h"
#include "controls/TarnelFormView.h"

class CViewBaseForm : public CTarnelFormView
{
    Q_OBJECT

public:
    static constexpr int kCommandSave = 57603;
    static constexpr int kCommandSaveAs = 57604;

    explicit CViewBaseForm(unsigned templateId, QWidget* parent = nullptr);
};

class CFVNonResizing : public CTarnelFormView
{
    Q_OBJECT

public:
    static constexpr int kCommandCopy = 57634;
    static constexpr int kCommandCut = 57635;

    explicit CFVNonResizing(unsigned templateId, QWidget* parent = nullptr);
};

class CFVSpreadSheet : public CFVNonResizing
{
    Q_OBJECT

public:
    explicit CFVSpreadSheet(unsigned templateId, QWidget* parent = nullptr);

    // Where each printed page begins, kept by the view's printing (empty
    // until it prints).
    CFormPrintState& GetPrintState() { return m_printState; }
    const CFormPrintState& GetPrintState() const { return m_printState; }

private:
    CFormPrintState m_printState;
};
