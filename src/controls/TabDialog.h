#pragma once

// The base of the pages of a tab view: a child widget that takes its share
// of document updates, copies from its focused grid, prints itself and is
// told before another tab is selected. Enter and Escape never close it.

#include "controls/TNPrintingDialog.h"

#include <QWidget>

class CDocTarnelQOV;
class CIDocView;
class CObject;
class CPoolingGroup;

class CTabDialog : public QWidget, public CTNPrintingDialog
{
    Q_OBJECT

public:
    static constexpr unsigned kDefaultTemplate = 135;
    // The header of a printed tab page.
    static constexpr const char* kPageHeaderText = "TARNEL 5 - NRFA Peak Flow Data\nPrinted : %s\n%s\n\n";

    explicit CTabDialog(unsigned templateId = kDefaultTemplate);

    unsigned GetTemplateId() const { return m_templateId; }
    // The project document, cached when the page is created.
    CDocTarnelQOV* GetDocument() const { return m_document; }

    virtual void OnUpdate(CIDocView* sender, unsigned hint, CObject* object);
    // The pooling group the page holds (compared, never read, by its view);
    // none by default.
    virtual const CPoolingGroup* GetShownPoolingGroup() const { return nullptr; }
    // Copies the selection of the focused grid, when a grid has the focus.
    virtual void OnCopyGrid();
    // Draws the page on a painter (the tab view's own printing).
    virtual void PrintPage(QPainter& painter);
    // Prints one page of the part's pagination.
    using CTNPrintingDialog::PrintPage;
    virtual void OnLeavePage();
    // Makes the page a child of parent and runs OnInitDialog.
    virtual void CreatePage(QWidget* parent);

    int GetPageHeaderLines() const override;
    // The lines of text 20001 (date and station) centred, the title of the
    // page's frame centred, a rule and an empty line.
    void PrintPageHeader(CPrintLine& line) override;

protected:
    // The page's start (after it became a child of its parent): caches the
    // document. Derived pages build their contents here.
    virtual void OnInitDialog();
    void keyPressEvent(QKeyEvent* event) override;

private:
    unsigned m_templateId;
    CDocTarnelQOV* m_document = nullptr;
};

// Copies the selection of the focused widget when it is a spreadsheet grid;
// false when the focus is elsewhere.
bool CopyFocusedGrid();
