#pragma once

// A view that shows a fixed form (its dialog-like controls) in a scroll
// area. When its frame is created the frame is fitted to the form and
// centred in the MDI area, unless the view cleared the fit-frame flag; sunken
// read-only or disabled fields are painted on white; the project document is
// cached at the initial update; preparing to print makes the frame
// resizable for good and runs the print dialog.

#include "controls/TarnelView.h"

class QScrollArea;

class CTarnelFormView : public CTarnelView
{
    Q_OBJECT

public:
    explicit CTarnelFormView(unsigned templateId, QWidget* parent = nullptr);

    unsigned GetTemplateId() const { return m_templateId; }
    // The widget holding the form's controls; its size is the form's size.
    QWidget* GetForm() const { return m_form; }
    QScrollArea* GetScrollArea() const { return m_scroll; }
    bool GetFitFrame() const { return m_fitFrame; }
    // The project document cached at the initial update.
    CDocTarnelQOV* GetProject() const { return m_project; }

    void OnFrameCreated() override;
    void OnInitialUpdate() override;
    // Grows the frame (never shrinks it) so that the whole form shows, as far
    // as the MDI area's viewport allows; for a form whose grids have grown.
    void GrowFrameToForm();
    // White backgrounds for the form's read-only, disabled and sunken fields.
    void ApplyFieldBackgrounds();

protected:
    bool OnPreparePrinting(CPrintInfo& info) override;
    // A derived view clears it in its constructor to keep its frame's size.
    bool m_fitFrame = true;

private:
    unsigned m_templateId;
    QWidget* m_form = nullptr;
    QScrollArea* m_scroll = nullptr;
    CDocTarnelQOV* m_project = nullptr;
};
