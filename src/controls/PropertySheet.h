#pragma once

// A tabbed property sheet: one page per tab, with OK, Cancel and Apply (no
// Help button). A page is initialised when it is first shown (the sheet
// grows to fit it), and only pages that have been shown are written. A page
// may refuse to be left (OnKillActive): the tab stays, and OK and Apply are
// refused the same way. Apply writes every shown page in page order
// (OnApply) and keeps the sheet open, OK the same through OnOK; Apply
// becomes available once a page says it was changed (SetModified). Cancel
// writes nothing; what Apply wrote stays.

#include <QDialog>
#include <QWidget>

#include <vector>

class CPropertySheetBase;
class QDialogButtonBox;
class QPushButton;
class QStackedWidget;
class QTabBar;

class CPropertyPageBase : public QWidget
{
    Q_OBJECT

public:
    // The title is the page's tab text.
    explicit CPropertyPageBase(const QString& title, QWidget* parent = nullptr);

    bool IsInitialised() const { return m_initialised; }
    // Runs OnInitDialog once.
    void EnsureInitialised();
    // Whether the page has been the current one (only such pages are
    // written).
    bool WasShown() const { return m_shown; }
    void SetShown() { m_shown = true; }

    // Builds and fills the page's controls (once, when first shown).
    virtual void OnInitDialog() {}
    // The page becomes the current one.
    virtual void OnSetActive() {}
    // The page is to be left (or the sheet to be closed with OK or Apply):
    // false keeps it.
    virtual bool OnKillActive() { return true; }
    // Writes the page's values on OK.
    virtual void OnOK() {}
    // Writes the page's values on Apply; by default as OK does.
    virtual void OnApply() { OnOK(); }

    // Marks the page changed, which makes the sheet's Apply available.
    void SetModified(bool modified = true);
    bool IsModified() const { return m_modified; }

signals:
    void modifiedChanged();

private:
    bool m_initialised = false;
    bool m_shown = false;
    bool m_modified = false;
};

class CPropertySheetBase : public QDialog
{
    Q_OBJECT

public:
    explicit CPropertySheetBase(const QString& caption, QWidget* parent = nullptr);

    // Appends a page (the sheet owns it).
    void AddPage(CPropertyPageBase* page);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CPropertyPageBase* GetPage(int index) const;
    CPropertyPageBase* GetActivePage() const;
    int GetActiveIndex() const { return m_active; }
    // Changes the tab as a click on it would; false when the current page
    // refused to be left.
    bool SetActivePage(int index);

    // Runs the sheet modally (through the UI hooks): QDialog::Accepted after
    // OK, else Rejected.
    int DoModal();

    // The buttons' actions.
    bool OnApply();
    void OnOK();

    QTabBar* GetTabBar() const { return m_tabs; }
    QPushButton* GetApplyButton() const { return m_apply; }

protected:
    // Shows the first page; the sheets hand their pages what they need
    // before.
    virtual void OnInitDialog();

private:
    void OnTabChanged(int index);
    // OK, Cancel and Apply last in the Tab order, after the pages' fields.
    void PutButtonsLast();
    void UpdateApply();
    bool WritePages(bool apply);
    void FitShownPage();

    QTabBar* m_tabs = nullptr;
    QStackedWidget* m_stack = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
    QPushButton* m_apply = nullptr;
    std::vector<CPropertyPageBase*> m_pages;
    int m_active = -1;
};
