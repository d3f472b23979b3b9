#pragma once

// A view that is a row of tabs with one page each. The derived view adds its
// pages in its constructor; the pages are created with the view, a page is
// shown when it has a tab, and the page of the selected tab is the one the
// view shows, tells of document updates, copies from and prints. A user's
// tab click leaves the old page and selects the new one; a selection made by
// the program sends no notification.

#include "controls/KeyRouting.h"
#include "controls/TarnelView.h"

#include <vector>

class CTabCtrlExt;
class CTabDialog;

class CViewTab : public CTarnelView, public CIKeyRouting
{
    Q_OBJECT

public:
    static constexpr int kCommandCopy = 57634;
    static constexpr int kCommandCut = 57635;
    static constexpr int kMaxTabText = 49;
    static constexpr int kMaxShownTabText = 255;

    explicit CViewTab(QWidget* parent = nullptr);
    // Deletes the tab strip and every page.
    ~CViewTab() override;

    // Appends a page (owned); before the view is created.
    void AddPage(CTabDialog* page);
    const std::vector<CTabDialog*>& GetPages() const { return m_pages; }
    CTabCtrlExt* GetTabCtrl() const { return m_tabs; }

    CTabDialog* GetCurrentPage() const;
    CTabDialog* GetPageAtTab(int index) const;
    int FindTab(const CTabDialog* page) const;
    void SelectPage(CTabDialog* page);
    void SelectTab(int index);
    bool ShowPage(CTabDialog* page);
    bool HidePage(CTabDialog* page);
    // The page last shown by a selection; null after ShowPage or HidePage.
    CTabDialog* GetShownPage() const { return m_current; }

    // Creates the pages and their tabs once (also on the first show).
    void CreateView();

    void OnInitialUpdate() override;
    // The close-frame hint closes the view's frame (with a pooling group,
    // when one of its pages shows that group); 0x100000 is ignored; every
    // other hint goes to the current page.
    void OnUpdate(CIDocView* sender, unsigned hint, CObject* object) override;
    // Whether any page, shown or not, holds the group.
    bool ShowsPoolingGroup(const CPoolingGroup& group) const override;
    void OnDraw(QPainter& painter) override;
    // Ctrl+Tab and Ctrl+Shift+Tab cycle the tabs; Enter and Escape are
    // swallowed unless a grid cell of the page is being edited.
    bool PreTranslateKey(QKeyEvent& event) override;

protected:
    // After every page selection.
    virtual void OnPageSelected() {}
    bool OnPreparePrinting(CPrintInfo& info) override;

    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void InsertTab(int index, CTabDialog* page, int maxText);
    // Gives the tab strip its height (it has none without tabs) and the
    // selected page the area below it.
    void PlaceTabStrip();
    QRect DisplayArea() const;
    void OnTabChanged(int index);
    // Whether the focus is in the editor of a grid cell inside this view.
    bool IsEditingGridCell() const;

    CTabCtrlExt* m_tabs = nullptr;
    std::vector<CTabDialog*> m_pages;
    CTabDialog* m_current = nullptr;
    bool m_created = false;
};
