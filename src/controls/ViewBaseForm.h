#pragma once

// The form-view bases. CViewBaseForm is the base of the dialog-like views:
// Save and Save As save the project document as the menu does.
// CFVNonResizing is the base of the fixed-layout result views: Copy and Cut
// copy the selection of the focused grid. CFVSpreadSheet adds the first grid
// row of each printed page.

#include "controls/TarnelFormView.h"

#include <memory>
#include <vector>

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

    // The first grid row of each printed page; null until the view's
    // printing fills it.
    const std::vector<int>* GetPageStarts() const { return m_pageStarts.get(); }
    void SetPageStarts(std::unique_ptr<std::vector<int>> starts) { m_pageStarts = std::move(starts); }

private:
    std::unique_ptr<std::vector<int>> m_pageStarts;
};
