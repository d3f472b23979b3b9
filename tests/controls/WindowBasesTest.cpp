/*
 * Tests the window base classes: the MDI client area, program frames around views, form views and
 * a non-resizing spreadsheet frame. A fake main frame is installed as the main-frame link while
 * each test runs. It records the commands it runs and the activations it is told about. The tests
 * cover the area's background, which frame becomes active when one closes, command routing from
 * view to frame to main window, how form views fit their frame and colour their fields, and a
 * fixed frame that becomes resizable once printed.
 */
#include "controls/CommandMap.h"
#include "controls/FrmTarnelBase.h"
#include "controls/MDIClientWnd.h"
#include "controls/MainFrameLink.h"
#include "controls/SpreadGrid.h"
#include "controls/ViewBaseForm.h"
#include "project/DocTarnelQOV.h"
#include "project/ProjectDocumentScope.h"
#include "qtsupport/UiHooksTestScope.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <string>
#include <vector>

namespace
{

using tarnel_test::CUiHooksTestScope;

// The main window's side: its own commands and the activations it is told.
class CFakeMainFrame : public CIMainFrame
{
public:
    // Installs itself as the main-frame link and keeps the previous link. The destructor puts the
    // previous link back, so each test leaves the link as it found it.
    explicit CFakeMainFrame(QMdiArea& area) : m_area(area), m_previous(SetMainFrameLink(this)) {}
    ~CFakeMainFrame() override { SetMainFrameLink(m_previous); }

    // An id that is absent or mapped to false counts as disabled.
    std::map<int, bool> enabled;  // the commands the window handles
    std::vector<int> ran;
    std::vector<std::pair<bool, QMdiSubWindow*>> activations;

    CCommandState GetOwnCommandState(int id) const override
    {
        CCommandState state;
        const auto entry = enabled.find(id);
        state.enabled = entry != enabled.end() && entry->second;
        return state;
    }
    // Runs a command only if it is enabled, recording its id so a test can see what reached the
    // main window.
    bool ExecuteOwnCommand(int id) override
    {
        if (!GetOwnCommandState(id).enabled)
            return false;
        ran.push_back(id);
        return true;
    }
    // Records the window that was activated, or the one that was deactivated.
    void OnChildActivate(bool activated, QMdiSubWindow* on, QMdiSubWindow* off) override
    {
        activations.emplace_back(activated, activated ? on : off);
    }
    QMdiArea* GetMdiArea() const override { return &m_area; }

private:
    QMdiArea& m_area;
    CIMainFrame* m_previous;
};

// A form of a fixed client size with a read-only sunken edit, a plain label
// and a grid.
template <class Base>
class CTestForm : public Base
{
public:
    // The fit flag is stored in m_fitFrame, which decides whether the frame is sized to the form
    // or keeps its own size.
    explicit CTestForm(bool fit = true) : Base(200)
    {
        this->m_fitFrame = fit;
        QWidget* form = this->GetForm();
        auto* layout = new QGridLayout(form);
        readOnly = new QLineEdit(QStringLiteral("read-only"), form);
        readOnly->setReadOnly(true);
        label = new QLabel(QStringLiteral("Label"), form);
        grid = new CSpreadGrid(form);
        grid->GetSheet().SetColumnCount(2);
        grid->GetSheet().SetRowCount(2);
        grid->GetSheet().SetText(1, 1, "x");
        grid->GetSheet().SetText(2, 1, "y");
        button = new QPushButton(QStringLiteral("OK"), form);
        layout->addWidget(label, 0, 0);
        layout->addWidget(readOnly, 0, 1);
        layout->addWidget(grid, 1, 0, 1, 2);
        layout->addWidget(button, 2, 1);
        // A fixed size makes the expected view size exact: 360 by 240.
        form->setFixedSize(kFormSize);
    }
    static constexpr QSize kFormSize{360, 240};
    QLineEdit* readOnly;
    QLabel* label;
    CSpreadGrid* grid;
    QPushButton* button;
};

class WindowBasesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_area.resize(900, 700);
        m_area.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_area));
        m_area.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_area));
    }

    CDocTarnelQOV m_document;
    CProjectDocumentScope m_scope{&m_document};
    CMDIClientWnd m_area;
    // Built after the area and destroyed before it, so the link is restored while the area still
    // exists.
    CFakeMainFrame m_main{m_area};
};

TEST_F(WindowBasesTest, EmptyAreaIsLightGrey)
{
    const QImage image = m_area.grab().toImage();
    // Samples a corner, the centre and a point near the bottom-right of the 900 by 700 area.
    for (const QPoint point : {QPoint(5, 5), QPoint(450, 350), QPoint(890, 690)})
        EXPECT_EQ(image.pixelColor(point), QColor(220, 220, 220)) << point.x() << "," << point.y();
}

// Three program frames opened in turn, activated in the order given, then
// one closed as its close box closes it: the frame active before the closed
// one becomes active, not the next one created.
TEST_F(WindowBasesTest, ClosingAFrameActivatesTheOneActiveBeforeIt)
{
    // activated lists frame indices in the order they are activated. closed is the frame that is
    // closed, and active is the frame expected to be active afterwards.
    struct Case
    {
        const char* what;
        std::vector<int> activated;
        int closed;
        int active;  // after the close
    };
    // For example, in the third row frame 1 and then frame 0 are activated. Closing frame 0 makes
    // frame 1 active, not frame 2, which was created later.
    const Case cases[] = {
        {"the last opened, from the second", {1, 2}, 2, 1},
        {"the second, after the first", {2, 0, 1}, 1, 0},
        {"the first, with the second active before it", {1, 0}, 0, 1},
        {"one not active", {0, 2}, 1, 2},
    };
    for (const Case& c : cases)
    {
        std::vector<CFrmTarnelBase*> frames;
        for (const char* title : {"Single Site analysis dashboard", "Pooled & QMED analysis dashboard",
                                  "Growth Curve graph"})
        {
            auto* frame = new CFrmTarnelBase;
            frame->setWindowTitle(QString::fromLatin1(title));
            frame->Create({new CTarnelView});
            frames.push_back(frame);
        }
        for (int index : c.activated)
        {
            m_area.setActiveSubWindow(frames[static_cast<std::size_t>(index)]);
            QCoreApplication::processEvents();
        }
        frames[static_cast<std::size_t>(c.closed)]->close();
        QCoreApplication::processEvents();
        QMdiSubWindow* active = m_area.activeSubWindow();
        EXPECT_EQ(active ? active->windowTitle().toStdString() : std::string("none"),
                  frames[static_cast<std::size_t>(c.active)]->windowTitle().toStdString())
            << c.what;
        // The remaining frames are deleted so that each case starts with three new ones.
        for (CFrmTarnelBase* frame : frames)
            if (frame != frames[static_cast<std::size_t>(c.closed)])
                delete frame;
        QCoreApplication::processEvents();
    }
}

TEST_F(WindowBasesTest, CommandsRouteViewThenFrameThenMainWindow)
{
    // Save is enabled by the main frame and New is disabled. Every other id is disabled there.
    m_main.enabled = {{CFrmTarnelBase::kCommandSave, true}, {CFrmTarnelBase::kCommandNew, false}};
    auto* view = new CTarnelView;
    auto* frame = new CFrmTarnelBase;
    frame->setWindowTitle(QStringLiteral("Individual fittings"));
    frame->Create({view});
    m_area.setActiveSubWindow(frame);
    ASSERT_EQ(m_area.currentSubWindow(), frame);
    // Activating the frame must tell the main frame, with the frame as the activated window.
    ASSERT_FALSE(m_main.activations.empty());
    EXPECT_EQ(m_main.activations.back(), std::make_pair(true, static_cast<QMdiSubWindow*>(frame)));

    const struct
    {
        int id;
        bool handled;
        bool enabled;
    } cases[] = {
        {57634, false, false},                         // Copy: nobody handles it
        {CFrmTarnelBase::kCommandSave, true, true},    // the frame, by the main window's rule
        {CFrmTarnelBase::kCommandSaveAs, true, false}, // the main window does not enable it
        {CFrmTarnelBase::kCommandOpen, true, true},    // Open stays enabled
        {CFrmTarnelBase::kCommandNew, true, false},
        {CTarnelView::kCommandPrint, true, true},      // the view
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.id);
        CCommandState state;
        // The return value says whether anyone handled the id. The enabled state is compared only
        // for handled ids.
        EXPECT_EQ(GetRoutedCommandState(&m_area, test.id, state), test.handled);
        if (test.handled)
            EXPECT_EQ(state.enabled, test.enabled);
    }
    bool ran = false;
    EXPECT_FALSE(ExecuteRoutedCommand(&m_area, 57634, ran));
    // Execution returns whether the command was handled. ran says whether it actually ran, so Save
    // As is handled but does not run because it is disabled.
    EXPECT_TRUE(ExecuteRoutedCommand(&m_area, CFrmTarnelBase::kCommandSave, ran));
    EXPECT_TRUE(ran);
    EXPECT_TRUE(ExecuteRoutedCommand(&m_area, CFrmTarnelBase::kCommandSaveAs, ran));
    EXPECT_FALSE(ran);
    EXPECT_EQ(m_main.ran, std::vector<int>({CFrmTarnelBase::kCommandSave}));

    // The caption stays as set when the document changes its title.
    m_document.SetTitle("Renamed.tpr");
    m_document.UpdateAllViewsEx(nullptr, 0, nullptr);
    EXPECT_EQ(frame->windowTitle(), "Individual fittings");
}

TEST_F(WindowBasesTest, FormViewsFitTheirFrameAndPaintFieldsWhite)
{
    auto* view = new CTestForm<CViewBaseForm>;
    auto* frame = new CFrmTarnelBase;
    frame->Create({view});
    QCoreApplication::processEvents();
    EXPECT_EQ(view->size(), (CTestForm<CViewBaseForm>::kFormSize));
    // The expected position centres the frame in the viewport using integer division.
    const QPoint centred((m_area.viewport()->width() - frame->width()) / 2,
                         (m_area.viewport()->height() - frame->height()) / 2);
    EXPECT_EQ(frame->pos(), centred);
    EXPECT_EQ(view->GetProject(), &m_document);
    // Read-only fields are painted white, while labels keep the palette of a default label.
    EXPECT_EQ(view->readOnly->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(view->label->palette(), QLabel().palette());
    tarnel_test::SaveScreenshot(m_area, QStringLiteral("form-view-fitted"));

    // A view that keeps its frame's own size and place.
    auto* kept = new CTestForm<CViewBaseForm>(false);
    auto* keptFrame = new CFrmTarnelBase;
    keptFrame->resize(300, 200);
    keptFrame->Create({kept});
    QCoreApplication::processEvents();
    EXPECT_EQ(keptFrame->size(), QSize(300, 200));
    EXPECT_NE(keptFrame->pos(), QPoint((m_area.viewport()->width() - 300) / 2, (m_area.viewport()->height() - 200) / 2));
}

TEST_F(WindowBasesTest, FixedFrameBecomesResizableWhenPrinting)
{
    using Form = CTestForm<CFVSpreadSheet>;
    // Made as a template row makes it.
    auto* frame = qobject_cast<CFrmNonResizing*>(MakeFrameFactory<CFrmNonResizing, Form>()(m_document));
    ASSERT_NE(frame, nullptr);
    QCoreApplication::processEvents();
    EXPECT_TRUE(HasViewOfKind<CFVNonResizing>(*frame));
    EXPECT_FALSE(HasViewOfKind<CViewBaseForm>(*frame));
    EXPECT_EQ(frame->mdiArea(), &m_area);
    auto* view = static_cast<Form*>(frame->GetViews().front());
    // No page breaks are recorded before anything has been printed.
    EXPECT_TRUE(view->GetPrintState().nextPageStarts.empty());
    EXPECT_FALSE(frame->IsResizable());
    // Equal minimum and maximum sizes fix the frame, and neither a maximize nor a help button is
    // shown.
    EXPECT_EQ(frame->minimumSize(), frame->maximumSize());
    EXPECT_FALSE(frame->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(frame->windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
    EXPECT_EQ(view->size(), Form::kFormSize);

    QTemporaryDir folder;
    CUiHooksTestScope hooks;
    hooks.ExpectDialog([&](QDialog& dialog) {
        auto& print = dynamic_cast<QPrintDialog&>(dialog);
        print.printer()->setOutputFormat(QPrinter::PdfFormat);
        print.printer()->setOutputFileName(folder.filePath(QStringLiteral("form.pdf")));
        return int(QDialog::Accepted);
    });
    // Printing through the hook makes the frame resizable, and growing the frame by 50 by 50 then
    // grows the view by the same amount.
    EXPECT_TRUE(view->OnFilePrint());
    EXPECT_TRUE(frame->IsResizable());
    EXPECT_NE(frame->minimumSize(), frame->maximumSize());
    EXPECT_TRUE(frame->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    frame->resize(frame->size() + QSize(50, 50));
    EXPECT_EQ(view->size(), Form::kFormSize + QSize(50, 50));

    // Copy and Cut from the focused grid only.
    QClipboard* clipboard = QGuiApplication::clipboard();
    // With the button focused the clipboard stays unchanged. With the grid focused both commands
    // copy "x\ty", and Cut leaves the cells as they were.
    for (const int command : {CFVNonResizing::kCommandCopy, CFVNonResizing::kCommandCut})
    {
        clipboard->setText(QStringLiteral("before"));
        view->button->setFocus();
        bool ran = false;
        ExecuteRoutedCommand(&m_area, command, ran);
        EXPECT_EQ(clipboard->text(), "before");
        view->grid->setFocus();
        view->grid->SelectBlock({1, 1, 2, 1});
        EXPECT_TRUE(ExecuteRoutedCommand(&m_area, command, ran));
        EXPECT_EQ(clipboard->text(), "x\ty");
        EXPECT_EQ(view->grid->GetSheet().GetText(1, 1), "x");
    }
}

}  // namespace
