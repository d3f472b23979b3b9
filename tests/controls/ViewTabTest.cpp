/*
 * Tests a tab view whose pages are dialogs. Each test opens a frame around a CTestTabView inside a
 * shown MDI client window, and the fixture's scope holds a project document. The test pages log
 * when they are left, record the update hints they receive and count their prints. The tests use
 * these records to check which page got updates, printing and selection. They cover creation and
 * update routing, hiding, showing and selecting pages, key handling, printing the selected page
 * only, and copy and cut from a focused grid.
 */
#include "controls/FrmTarnelBase.h"
#include "controls/MDIClientWnd.h"
#include "controls/SpreadGrid.h"
#include "controls/TabCtrlExt.h"
#include "controls/TabDialog.h"
#include "controls/ViewTab.h"
#include "project/DocTarnelQOV.h"
#include "project/ProjectDocumentScope.h"
#include "project/ViewHints.h"
#include "qtsupport/UiHooksTestScope.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <string>
#include <vector>

namespace
{

using tarnel_test::CUiHooksTestScope;

// A page that records what it is told, with a grid and a line edit.
class CTestPage : public CTabDialog
{
public:
    // The page keeps a reference to the owning view's log, so the vector must outlive the page.
    explicit CTestPage(const QString& title, std::vector<std::string>& log) : m_log(log)
    {
        setWindowTitle(title);
    }
    // Null until OnInitDialog builds the page, so tests reach it only after Open has run the
    // events.
    CSpreadGrid* grid = nullptr;
    QLineEdit* edit = nullptr;
    // Hints are appended in arrival order, which lets a test compare the whole sequence.
    std::vector<unsigned> hints;
    int printed = 0;

    void OnUpdate(CIDocView*, unsigned hint, CObject*) override { hints.push_back(hint); }
    void PrintPage(QPainter&) override { ++printed; }
    // Writing the title into the entry lets the click test check exactly which page was left.
    void OnLeavePage() override { m_log.push_back("leave " + windowTitle().toStdString()); }

protected:
    // The grid holds "a" and "b" in two cells, and the copy tests expect them back as "a\tb".
    void OnInitDialog() override
    {
        CTabDialog::OnInitDialog();
        auto* layout = new QVBoxLayout(this);
        grid = new CSpreadGrid(this);
        grid->GetSheet().SetColumnCount(2);
        grid->GetSheet().SetRowCount(2);
        grid->GetSheet().SetText(1, 1, "a");
        grid->GetSheet().SetText(2, 1, "b");
        edit = new QLineEdit(this);
        layout->addWidget(grid);
        layout->addWidget(edit);
    }

private:
    std::vector<std::string>& m_log;
};

class CTestTabView : public CViewTab
{
public:
    explicit CTestTabView(int pages)
    {
        for (int i = 0; i < pages; ++i)
        {
            // Titles come from the index: page 0 is "A", page 1 is "B", and so on.
            auto* page = new CTestPage(QString(QChar('A' + i)), log);
            AddPage(page);
            // Pages stay in creation order whatever is hidden, so pages[i] is stable while tab
            // indices shift.
            this->pages.push_back(page);
        }
    }
    std::vector<std::string> log;
    std::vector<CTestPage*> pages;
    int selections = 0;

    // Reads the tab control's texts, so a hidden page's title is absent from the result.
    QStringList Tabs() const
    {
        QStringList tabs;
        for (int i = 0; i < GetTabCtrl()->count(); ++i)
            tabs << GetTabCtrl()->tabText(i);
        return tabs;
    }

protected:
    // Counts announcements, so a test can tell a real change of page from a reselection.
    void OnPageSelected() override { ++selections; }
};

class ViewTabTest : public ::testing::Test
{
protected:
    // The window is shown and activated so that focus, clicks and key events reach the widgets.
    void SetUp() override
    {
        m_window.resize(800, 600);
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
        m_window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
    }

    // A frame with a tab view of the given number of pages in the area.
    CTestTabView* Open(int pages)
    {
        // The frame is parented to the fixture's window, and processing events lets the initial
        // update reach the view.
        auto* view = new CTestTabView(pages);
        auto* frame = new CFrmTarnelBase;
        frame->setWindowTitle(QStringLiteral("Tabs"));
        frame->Create({view}, &m_window);
        frame->resize(500, 400);
        QCoreApplication::processEvents();
        return view;
    }

    CDocTarnelQOV m_document;
    // Declared after the document and before the window, so the window and its frames are
    // destroyed first.
    CProjectDocumentScope m_scope{&m_document};
    CMDIClientWnd m_window;
};

TEST_F(ViewTabTest, CreationUpdatesAndEmptyView)
{
    CTestTabView* view = Open(3);
    EXPECT_TRUE(m_document.HasView(view));
    EXPECT_EQ(view->Tabs(), QStringList({"A", "B", "C"}));
    EXPECT_EQ(view->GetShownPage(), view->pages[0]);
    EXPECT_TRUE(view->pages[0]->isVisible());
    EXPECT_FALSE(view->pages[1]->isVisible());
    EXPECT_EQ(view->pages[0]->GetDocument(), &m_document);
    // The initial update's hint 0 reaches the selected page only.
    EXPECT_EQ(view->pages[0]->hints, std::vector<unsigned>({0u}));
    EXPECT_TRUE(view->pages[1]->hints.empty());

    // The plain closing hint does not reach the pages. With an extra bit set, it reaches the
    // selected page as 0x100001.
    m_document.UpdateAllViewsEx(nullptr, ViewHint::kViewClosing, nullptr);
    m_document.UpdateAllViewsEx(nullptr, ViewHint::kViewClosing | 1u, nullptr);
    EXPECT_EQ(view->pages[0]->hints, std::vector<unsigned>({0u, 0x100001u}));
    EXPECT_TRUE(view->pages[1]->hints.empty());
    EXPECT_EQ(view->pages[0]->GetPageHeaderLines(), 7);

    // A view with no pages must take updates and commands without a page to pass them to.
    CTestTabView* empty = Open(0);
    EXPECT_EQ(empty->GetTabCtrl()->count(), 0);
    EXPECT_EQ(empty->GetCurrentPage(), nullptr);
    m_document.UpdateAllViewsEx(nullptr, 1u, nullptr);
    bool ran = false;
    // Copy still reports itself handled even though there is no page to copy from.
    EXPECT_TRUE(empty->GetCommandMap().Execute(CViewTab::kCommandCopy, ran));

    // The close hint closes the frames once the walk is over.
    QPointer<CFrmTarnelBase> frame = view->GetParentFrame();
    m_document.UpdateAllViewsEx(nullptr, ViewHint::kCloseFrame, nullptr);
    // The frame still exists right after the hint. Only the deferred-delete pass removes it, and
    // then the document has no views left.
    EXPECT_FALSE(frame.isNull());
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frame.isNull());
    EXPECT_TRUE(m_document.GetViews().empty());
}

TEST_F(ViewTabTest, ShowHideSelectAndKeys)
{
    CTestTabView* view = Open(3);
    CTestPage* a = view->pages[0];
    CTestPage* b = view->pages[1];
    CTestPage* c = view->pages[2];

    // Hiding or showing a page twice returns false the second time and changes nothing.
    EXPECT_TRUE(view->HidePage(b));
    EXPECT_FALSE(view->HidePage(b));
    EXPECT_EQ(view->Tabs(), QStringList({"A", "C"}));
    // After the hide, no page counts as shown until a page is selected again.
    EXPECT_EQ(view->GetShownPage(), nullptr);
    EXPECT_TRUE(view->ShowPage(b));
    EXPECT_FALSE(view->ShowPage(b));
    EXPECT_EQ(view->Tabs(), QStringList({"A", "B", "C"}));
    EXPECT_EQ(view->GetCurrentPage(), a);
    EXPECT_EQ(view->FindTab(c), 2);
    // Indices past the last tab and negative indices both give null.
    EXPECT_EQ(view->GetPageAtTab(3), nullptr);
    EXPECT_EQ(view->GetPageAtTab(-1), nullptr);
    view->SelectPage(a);

    // A user's click: the old page is left and hidden, the new one shown,
    // focused and announced once.
    const int before = view->selections;
    view->log.clear();
    // Clicks the centre of tab 2, page C, as a user would.
    QTest::mouseClick(view->GetTabCtrl(), Qt::LeftButton, {}, view->GetTabCtrl()->tabRect(2).center());
    EXPECT_EQ(view->log, std::vector<std::string>({"leave A"}));
    EXPECT_FALSE(a->isVisible());
    EXPECT_TRUE(c->isVisible());
    EXPECT_TRUE(c->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == c);
    EXPECT_EQ(view->selections, before + 1);
    // Reselecting the page already shown does not announce it again.
    view->SelectPage(c);
    EXPECT_EQ(view->selections, before + 1);

    // Ctrl+Tab wraps forward, Ctrl+Shift+Tab back; Enter and Escape stay in
    // the page.
    const struct
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int expectedTab;
        bool consumed;
    } keys[] = {
        {Qt::Key_Tab, Qt::ControlModifier, 0, true},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 2, true},
        {Qt::Key_Tab, Qt::ControlModifier, 0, true},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 2, true},
        {Qt::Key_Return, Qt::NoModifier, 2, true},
        {Qt::Key_Escape, Qt::NoModifier, 2, true},
        {Qt::Key_A, Qt::NoModifier, 2, false},
    };
    for (const auto& key : keys)
    {
        QKeyEvent event(QEvent::KeyPress, key.key, key.modifiers);
        // Streaming the key code labels a failure with the row that caused it.
        EXPECT_EQ(view->PreTranslateKey(event), key.consumed) << key.key;
        EXPECT_EQ(view->GetTabCtrl()->currentIndex(), key.expectedTab) << key.key;
        EXPECT_EQ(view->GetShownPage(), view->GetPageAtTab(key.expectedTab)) << key.key;
    }
    EXPECT_TRUE(view->GetParentFrame()->isVisible());
    // Escape and Return sent to the page itself must neither hide it nor close the frame.
    QTest::keyClick(c, Qt::Key_Escape);
    QTest::keyClick(c, Qt::Key_Return);
    EXPECT_TRUE(c->isVisible());
}

TEST_F(ViewTabTest, PrintsTheSelectedPageOnly)
{
    CTestTabView* view = Open(3);
    view->HidePage(view->pages[1]);
    // With B hidden, tab 1 is page C, so the shown page is pages[2].
    view->SelectTab(1);
    ASSERT_EQ(view->GetShownPage(), view->pages[2]);

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("page.pdf"));
    int maxPage = 0;
    CUiHooksTestScope hooks;
    // Stands in for the user: the hook sends the print to a PDF in the temporary folder, records
    // the page range and accepts.
    hooks.ExpectDialog([&](QDialog& dialog) {
        auto& print = dynamic_cast<QPrintDialog&>(dialog);
        print.printer()->setOutputFormat(QPrinter::PdfFormat);
        print.printer()->setOutputFileName(path);
        maxPage = print.maxPage();
        return int(QDialog::Accepted);
    });
    bool ran = false;
    EXPECT_TRUE(view->GetCommandMap().Execute(CTarnelView::kCommandPrint, ran));
    EXPECT_TRUE(ran);
    // A maximum page of 1 shows that only the selected page was offered for printing.
    EXPECT_EQ(maxPage, 1);
    EXPECT_EQ(view->pages[0]->printed, 0);
    EXPECT_EQ(view->pages[1]->printed, 0);
    EXPECT_EQ(view->pages[2]->printed, 1);
    EXPECT_GT(QFileInfo(path).size(), 0);
}

TEST_F(ViewTabTest, CopyAndCutFromTheFocusedGrid)
{
    CTestTabView* view = Open(2);
    CTestPage* page = view->pages[0];
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Each command is checked twice: first with the line edit focused, then with the grid focused.
    for (const int command : {CViewTab::kCommandCopy, CViewTab::kCommandCut})
    {
        SCOPED_TRACE(command);
        clipboard->setText(QStringLiteral("before"));
        page->edit->setFocus();
        bool ran = false;
        // With the edit focused, the command must leave the clipboard as it was.
        view->GetCommandMap().Execute(command, ran);
        EXPECT_EQ(clipboard->text(), "before");

        page->grid->setFocus();
        page->grid->SelectBlock({1, 1, 2, 1});
        view->GetCommandMap().Execute(command, ran);
        EXPECT_EQ(clipboard->text(), "a\tb");
        // Cut copies like Copy and leaves the cell text in place.
        EXPECT_EQ(page->grid->GetSheet().GetText(1, 1), "a");
        EXPECT_EQ(page->grid->GetSheet().GetText(2, 1), "b");
    }
}

}  // namespace
