// The project tree bar: its items, selection, double-click, right-click,
// removal and the way it follows the document.
// Compiled on its own: its stand-in windows carry the class names of real
// ones, as do those of the main-window command tests.

#include "ProjectWindowTestSupport.h"

#include "shell/ExtTreeCtrl.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>

namespace
{

using namespace window_test;
namespace TC = TarnelCommand;

class CViewStationDetails : public CTarnelView
{
    Q_OBJECT
};
class CViewGroupDashboard : public CTarnelView
{
    Q_OBJECT
};
class CFVChartGroupGrowth : public CTarnelView
{
    Q_OBJECT
};
class CFVChartGroupFFC : public CTarnelView
{
    Q_OBJECT
};
class CFrmStationDetails : public CFrmTarnelBase
{
    Q_OBJECT
};

QStringList ChildTexts(const QTreeWidgetItem* item)
{
    QStringList texts;
    for (int i = 0; i < item->childCount(); ++i)
        texts.push_back(item->child(i)->text(0));
    return texts;
}

QPoint TextPoint(QTreeWidget& tree, QTreeWidgetItem* item)
{
    return tree.visualItemRect(item).topLeft() + QPoint(6, 4);
}

using ProjectTreeBarTest = ProjectWindowTest;

TEST_F(ProjectTreeBarTest, ItemsOfTheSiteAndTheGroupsAndTheirCaptions)
{
    EXPECT_EQ(Bar().windowTitle(), "Project");
    EXPECT_EQ(Bar().GetSiteHeader()->text(0), "Site of Interest");
    EXPECT_EQ(Bar().GetPooledHeader()->text(0), "Pooled & QMED Analysis");
    ASSERT_EQ(Bar().GetSiteHeader()->childCount(), 1);
    EXPECT_EQ(SiteItem()->text(0).toStdString(), m_project->FormatStationLabel(m_site));
    // Sorted by name; each group lists its members; the last added is
    // selected and current.
    EXPECT_EQ(ChildTexts(Bar().GetPooledHeader()), (QStringList{"Alpha", "Beta"}));
    EXPECT_EQ(GroupItem(1)->childCount(), 2);
    EXPECT_TRUE(GroupItem(0)->isExpanded());
    EXPECT_EQ(Tree().currentItem(), GroupItem(0));
    EXPECT_EQ(m_project->GetActivePoolingGroup(), m_alpha);

    Frame().show();
    Frame().resize(900, 640);
    QCoreApplication::processEvents();
    tarnel_test::SaveScreenshot(Frame(), QStringLiteral("tree-bar-site-and-two-groups"));
}

TEST_F(ProjectTreeBarTest, RebuiltGroupKeepsItsStateAndMembersGoWhereAsked)
{
    // A collapsed group renamed: rebuilt at its new place, still collapsed,
    // selected.
    GroupItem(1)->setExpanded(false);
    m_beta->SetName("Aardvark");
    Frame().AddPoolingGroupToTree(m_beta);
    EXPECT_EQ(ChildTexts(Bar().GetPooledHeader()), (QStringList{"Aardvark", "Alpha"}));
    QTreeWidgetItem* beta = Bar().FindGroupItem(m_beta);
    ASSERT_EQ(beta, GroupItem(0));
    EXPECT_FALSE(beta->isExpanded());
    EXPECT_EQ(Tree().currentItem(), beta);
    EXPECT_EQ(beta->childCount(), 2);

    // Members: after a given member, first, last; a collapsed group stays so.
    CStation* first = m_beta->GetMemberAt(0);
    CStation* extra1 = m_project->AddStationFromFile(SampleStation(90005), false);
    CStation* extra2 = m_project->AddStationFromFile(SampleStation(90006), false);
    CStation* extra3 = m_project->AddStationFromFile(SampleStation(90007), false);
    EXPECT_TRUE(Bar().AddGroupStation(m_beta, extra1, first, false));
    EXPECT_TRUE(Bar().AddGroupStation(m_beta, extra2, nullptr, true));
    EXPECT_TRUE(Bar().AddGroupStation(m_beta, extra3, nullptr, false));
    EXPECT_FALSE(beta->isExpanded());
    const std::vector<CObject*> expected{extra2, first, extra1, m_beta->GetMemberAt(1), extra3};
    ASSERT_EQ(beta->childCount(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(CExtTreeCtrl::GetItemData(beta->child(i)), expected[static_cast<std::size_t>(i)]) << i;
    EXPECT_FALSE(Bar().AddGroupStation(m_beta, nullptr, nullptr, false));
    CPoolingGroup stranger;
    EXPECT_FALSE(Bar().AddGroupStation(&stranger, extra1, nullptr, false));

    EXPECT_TRUE(Bar().RemoveGroupStation(m_beta, extra1));
    EXPECT_FALSE(Bar().RemoveGroupStation(m_beta, extra1));
    EXPECT_EQ(beta->childCount(), 4);
}

TEST_F(ProjectTreeBarTest, SiteItemsSortByAscendingStationNumber)
{
    for (int number : {90012, 90003, 90010})
        Frame().AddStationToTree(m_project->AddStationFromFile(SampleStation(number), false));
    Bar().SortSiteItems(0, 1);
    std::vector<std::uint32_t> numbers;
    for (int i = 0; i < Bar().GetSiteHeader()->childCount(); ++i)
        numbers.push_back(dynamic_cast<CStation*>(CExtTreeCtrl::GetItemData(Bar().GetSiteHeader()->child(i)))->GetNumber());
    EXPECT_EQ(numbers, (std::vector<std::uint32_t>{90001, 90003, 90010, 90012}));
}

TEST_F(ProjectTreeBarTest, SelectionSendsTheItemsHint)
{
    Record();
    Tree().setCurrentItem(SiteItem());
    Tree().setCurrentItem(GroupItem(1)->child(1));
    Tree().setCurrentItem(GroupItem(1));
    Tree().setCurrentItem(Bar().GetPooledHeader());
    Tree().setCurrentItem(Bar().GetSiteHeader());
    const std::vector<CHint> expected{{0x7f, m_site}, {0x7f, m_beta->GetMemberAt(1)}, {0xffe80, m_beta}};
    EXPECT_EQ(Hints(), expected);
    EXPECT_EQ(m_project->GetCurrentStation(), m_beta->GetMemberAt(1));
    EXPECT_EQ(m_project->GetActivePoolingGroup(), m_beta);
}

// A double-click on an item, and Return or the keypad's Enter with it
// current, open its window; on a header nothing opens and nothing expands
// or collapses.
TEST_F(ProjectTreeBarTest, DoubleClickAndReturnOpenTheWindowOfTheItem)
{
    CScopedTemplates templates;
    templates.Add<CFrmStationDetails, CViewStationDetails>("CViewStationDetails", "CFrmStationDetails");
    templates.Add<CFrmTarnelBase, CViewGroupDashboard>("CViewGroupDashboard", "CFrmTarnelBase");
    Frame().show();
    QCoreApplication::processEvents();
    QMdiArea* area = Frame().GetMdiArea();
    using Open = void (*)(QTreeWidget& tree, QTreeWidgetItem* item);
    const struct
    {
        const char* name;
        Open open;
    } ways[] = {
        {"double-click",
         [](QTreeWidget& tree, QTreeWidgetItem* item) {
             QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, TextPoint(tree, item));
         }},
        {"Return", [](QTreeWidget& tree, QTreeWidgetItem*) { QTest::keyClick(&tree, Qt::Key_Return); }},
        {"keypad Enter",
         [](QTreeWidget& tree, QTreeWidgetItem*) { QTest::keyClick(&tree, Qt::Key_Enter, Qt::KeypadModifier); }},
    };
    for (const auto& way : ways)
    {
        SCOPED_TRACE(way.name);
        // A header: nothing opens, nothing expands or collapses.
        Record();
        QTreeWidgetItem* header = Bar().GetPooledHeader();
        Tree().setCurrentItem(header);
        way.open(Tree(), header);
        EXPECT_TRUE(header->isExpanded());
        EXPECT_TRUE(area->subWindowList().isEmpty());
        EXPECT_TRUE(Hints().empty());

        // The site: 0x7f, then the details open with 0x1.
        Tree().setCurrentItem(SiteItem());
        Hints().clear();
        way.open(Tree(), SiteItem());
        ASSERT_EQ(area->subWindowList().size(), 1);
        EXPECT_TRUE(Frame().FindOpenView("CFrmStationDetails", "CViewStationDetails"));
        EXPECT_EQ(Hints(), (std::vector<CHint>{{0x7f, m_site}, {0x1, m_site}}));

        // A group: the dashboard opens for it, then 0xffe80.
        Tree().setCurrentItem(GroupItem(1));
        Hints().clear();
        way.open(Tree(), GroupItem(1));
        EXPECT_TRUE(GroupItem(1)->isExpanded());
        ASSERT_EQ(area->subWindowList().size(), 2);
        EXPECT_EQ(area->activeSubWindow()->windowTitle(),
                  "Pooled & QMED analysis dashboard  Beta - rural. Method: 2008");
        EXPECT_EQ(Hints(), (std::vector<CHint>{{0xffe80, m_beta}}));
        Frame().CloseAllChildren();
        QCoreApplication::processEvents();
    }
}

// Shift+F10 and the menu key show the popup of the current item's kind
// below the item, as a right-click on it does; a header has none.
TEST_F(ProjectTreeBarTest, MenuKeysShowThePopupOfTheCurrentItem)
{
    Frame().show();
    QCoreApplication::processEvents();
    const struct
    {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {
        {"Shift+F10", Qt::Key_F10, Qt::ShiftModifier},
        {"menu key", Qt::Key_Menu, Qt::NoModifier},
    };
    const struct
    {
        QTreeWidgetItem* item;
        QStringList actions;
    } items[] = {
        {GroupItem(0), {"Pooled  QMED Analysis...", "", "Remove Selected Item", "", "Rename..."}},
        {GroupItem(0)->child(0), {"Single Site Analysis  Site Data...", "Summary Information..."}},
        {SiteItem(),
         {"Pooled  QMED Analysis...", "Single Site Analysis  Site Data...", "Historical Data...",
          "Summary Information...", "", "Remove Site of Interest"}},
    };
    for (const auto& key : keys)
    {
        SCOPED_TRACE(key.name);
        for (const auto& item : items)
        {
            SCOPED_TRACE(item.item->text(0).toStdString());
            Tree().setCurrentItem(item.item);
            const std::size_t shown = m_ui.menus.size();
            m_ui.ExpectPopupMenu(QString());
            QTest::keyClick(&Tree(), key.key, key.modifiers);
            ASSERT_EQ(m_ui.menus.size(), shown + 1);
            EXPECT_EQ(m_ui.menus.back().actions, item.actions);
            EXPECT_EQ(m_ui.menus.back().position,
                      Tree().viewport()->mapToGlobal(Tree().visualItemRect(item.item).bottomLeft()));
            EXPECT_EQ(Tree().currentItem(), item.item);
        }
        const std::size_t shown = m_ui.menus.size();
        Tree().setCurrentItem(Bar().GetSiteHeader());
        QTest::keyClick(&Tree(), key.key, key.modifiers);
        EXPECT_EQ(m_ui.menus.size(), shown);
    }

    // A choice runs the command on the current item.
    Tree().setCurrentItem(SiteItem());
    m_ui.ExpectPopupMenu(QStringLiteral("Remove Site of Interest"));
    m_ui.ExpectMessageBox(QMessageBox::No);
    QTest::keyClick(&Tree(), Qt::Key_Menu);
    ASSERT_FALSE(m_ui.messageBoxes.empty());
    EXPECT_TRUE(m_ui.messageBoxes.back().text.startsWith("Are you sure you want to remove the Site of Interest?"));
}

// The texts of the menu's enabled actions, in order (separators left out).
QStringList EnabledActions(const QMenu& menu)
{
    QStringList texts;
    for (const QAction* action : menu.actions())
    {
        if (!action->isSeparator() && action->isEnabled())
            texts.push_back(action->text().remove(QLatin1Char('&')));
    }
    return texts;
}

// A right-click as the user makes it: press and release at the same point.
void RightClick(QTreeWidget& tree, const QPoint& point)
{
    QTest::mousePress(tree.viewport(), Qt::RightButton, {}, point);
    QTest::mouseRelease(tree.viewport(), Qt::RightButton, {}, point);
}

TEST_F(ProjectTreeBarTest, RightClickSelectsTheItemThenShowsThePopupOfItsKind)
{
    Frame().show();
    QCoreApplication::processEvents();
    Tree().setCurrentItem(SiteItem());
    const struct
    {
        QTreeWidgetItem* item;
        QStringList actions;
        QStringList enabled;  // as the commands' rules give them once the item is selected
        const char* screenshot;
    } cases[] = {
        {GroupItem(0),
         {"Pooled  QMED Analysis...", "", "Remove Selected Item", "", "Rename..."},
         {"Pooled  QMED Analysis...", "Remove Selected Item", "Rename..."},
         "tree-popup-group"},
        {GroupItem(0)->child(0),
         {"Single Site Analysis  Site Data...", "Summary Information..."},
         {"Single Site Analysis  Site Data...", "Summary Information..."},
         "tree-popup-group-station"},
        {SiteItem(),
         {"Pooled  QMED Analysis...", "Single Site Analysis  Site Data...", "Historical Data...",
          "Summary Information...", "", "Remove Site of Interest"},
         {"Pooled  QMED Analysis...", "Single Site Analysis  Site Data...", "Historical Data...",
          "Summary Information...", "Remove Site of Interest"},
         "tree-popup-station"},
    };
    for (const auto& testCase : cases)
    {
        SCOPED_TRACE(testCase.screenshot);
        QStringList enabled;
        QTreeWidgetItem* selectedWhenShown = nullptr;
        m_ui.ExpectPopupMenu([&](QMenu& menu) -> QAction* {
            enabled = EnabledActions(menu);
            selectedWhenShown = Tree().currentItem();
            menu.adjustSize();
            tarnel_test::SaveScreenshot(menu, QString::fromLatin1(testCase.screenshot));
            return nullptr;
        });
        const QPoint point = TextPoint(Tree(), testCase.item);
        RightClick(Tree(), point);
        ASSERT_FALSE(m_ui.menus.empty());
        EXPECT_EQ(m_ui.menus.back().actions, testCase.actions);
        EXPECT_EQ(m_ui.menus.back().position, Tree().viewport()->mapToGlobal(point));
        EXPECT_EQ(selectedWhenShown, testCase.item);
        EXPECT_TRUE(testCase.item->isSelected());
        EXPECT_EQ(enabled, testCase.enabled);
    }
    // The items' selection made their station and group the current ones.
    EXPECT_EQ(m_project->GetActivePoolingGroup(), m_alpha);
    EXPECT_EQ(m_project->GetCurrentStation(), m_site);

    // A header is selected too, and gets no popup.
    const std::size_t shown = m_ui.menus.size();
    RightClick(Tree(), TextPoint(Tree(), Bar().GetPooledHeader()));
    EXPECT_EQ(m_ui.menus.size(), shown);
    EXPECT_EQ(Tree().currentItem(), Bar().GetPooledHeader());

    // Beside an item's text the selection stays and no popup shows.
    Tree().setCurrentItem(GroupItem(1));
    const QRect row = Tree().visualItemRect(GroupItem(0));
    RightClick(Tree(), QPoint(Tree().viewport()->width() - 2, row.center().y()));
    EXPECT_EQ(m_ui.menus.size(), shown);
    EXPECT_EQ(Tree().currentItem(), GroupItem(1));

    // A choice runs the command on the right-clicked item.
    m_ui.ExpectPopupMenu(QStringLiteral("Remove Site of Interest"));
    m_ui.ExpectMessageBox(QMessageBox::No);
    RightClick(Tree(), TextPoint(Tree(), SiteItem()));
    EXPECT_EQ(m_ui.messageBoxes.back().text,
              "Are you sure you want to remove the Site of Interest?\n\nPlease note that related pooling groups will "
              "be deleted.");
}

// File > Import Site in a new project puts the site in the tree without
// selecting it: a right-click on it selects it, and its popup's station
// commands are enabled at once.
TEST_F(ProjectTreeBarTest, RightClickOnAnImportedSiteEnablesItsCommands)
{
    Frame().CloseProject();
    ASSERT_TRUE(Frame().ExecuteCommand(TC::kNewProject));
    CDocTarnelQOV* project = Frame().GetProject();
    ASSERT_NE(project, nullptr);
    ASSERT_EQ(project->GetSiteOfInterest(), nullptr);
    Frame().show();
    m_ui.ExpectFileDialog(CUiFileDialogResult{true, {QString::fromStdString(SampleStation(90005))}, {}});
    ASSERT_TRUE(Frame().ExecuteCommand(TC::kImportSite));
    CStation* site = project->GetSiteOfInterest();
    ASSERT_NE(site, nullptr);
    QCoreApplication::processEvents();
    ASSERT_EQ(Bar().GetSiteHeader()->childCount(), 1);
    QTreeWidgetItem* item = SiteItem();
    ASSERT_NE(Tree().currentItem(), item);

    QStringList enabled;
    m_ui.ExpectPopupMenu([&enabled](QMenu& menu) -> QAction* {
        enabled = EnabledActions(menu);
        return nullptr;
    });
    RightClick(Tree(), TextPoint(Tree(), item));
    EXPECT_EQ(Tree().currentItem(), item);
    EXPECT_EQ(project->GetCurrentStation(), site);
    for (const char* command : {"Single Site Analysis  Site Data...", "Summary Information...", "Remove Site of Interest"})
        EXPECT_TRUE(enabled.contains(QString::fromLatin1(command))) << command << ": " << enabled.join('|').toStdString();
    project->SetModifiedFlag(false);
}

TEST_F(ProjectTreeBarTest, DeleteOnGroupsRemovesThemAndSelectsTheNeighbour)
{
    Record();
    // No: nothing changes.
    Tree().setCurrentItem(GroupItem(0));
    Hints().clear();
    m_ui.ExpectMessageBox(QMessageBox::No);
    QTest::keyClick(&Tree(), Qt::Key_Delete);
    EXPECT_EQ(m_ui.messageBoxes.back().text, "Are you sure you want to remove this Pooling-group?");
    EXPECT_EQ(m_project->GetPoolingGroupCount(), 2);
    EXPECT_TRUE(Hints().empty());

    // Yes on the first: the next one becomes current.
    m_ui.ExpectMessageBox(QMessageBox::Yes);
    QTest::keyClick(&Tree(), Qt::Key_Delete);
    EXPECT_EQ(m_project->GetPoolingGroupCount(), 1);
    ASSERT_FALSE(Hints().empty());
    EXPECT_EQ(Hints().back(), (CHint{0xffe80, m_beta}));
    EXPECT_EQ(m_project->GetActivePoolingGroup(), m_beta);
    EXPECT_EQ(ChildTexts(Bar().GetPooledHeader()), QStringList{"Beta"});

    // Yes on the last: no object, which clears the current group.
    Tree().setCurrentItem(GroupItem(0));
    m_ui.ExpectMessageBox(QMessageBox::Yes);
    QTest::keyClick(&Tree(), Qt::Key_Delete);
    EXPECT_EQ(m_project->GetPoolingGroupCount(), 0);
    EXPECT_EQ(Hints().back(), (CHint{0xffe80, nullptr}));
    EXPECT_EQ(m_project->GetActivePoolingGroup(), nullptr);
}

TEST_F(ProjectTreeBarTest, BackspaceMovesToTheParentFirst)
{
    // On a member: its group is selected and offered for removal.
    Tree().setCurrentItem(GroupItem(1)->child(0));
    m_ui.ExpectMessageBox(QMessageBox::No);
    QTest::keyClick(&Tree(), Qt::Key_Backspace);
    EXPECT_EQ(Tree().currentItem(), GroupItem(1));
    EXPECT_EQ(m_ui.messageBoxes.back().text, "Are you sure you want to remove this Pooling-group?");
    // On a group or the site: the header is selected, nothing is removed.
    for (QTreeWidgetItem* item : {GroupItem(1), SiteItem()})
    {
        Tree().setCurrentItem(item);
        QTest::keyClick(&Tree(), Qt::Key_Backspace);
        EXPECT_EQ(Tree().currentItem(), item == SiteItem() ? Bar().GetSiteHeader() : Bar().GetPooledHeader());
    }
    EXPECT_EQ(m_ui.messageBoxes.size(), 1u);
    EXPECT_EQ(m_project->GetPoolingGroupCount(), 2);
}

// Delete on the site, then Return on the removal question (Yes is its
// default), closes the project for an empty one: a modified project only
// once the save question, which says so, let it; its Cancel, and a save that
// did not write, keep the project as it was.
TEST_F(ProjectTreeBarTest, DeleteOnTheSiteAsksToSaveAModifiedProjectFirst)
{
    using Button = QMessageBox::StandardButton;
    const fs::path file = m_home.Path() / "site.txml";
    const QString saveQuestion = QStringLiteral(
        "Removing the Site of Interest closes this project and starts a new, empty one.\n\nYour Project has been "
        "modified, would you like to save the changes before it is closed?");
    struct Case
    {
        const char* name;
        bool withFile;      // saved to the file first; else Untitled
        bool modified;      // a group renamed after that
        Button saveAnswer;  // NoButton: no save question expected
        bool closed;
        bool fileHasRename;
    };
    const Case cases[] = {
        {"not modified", true, false, QMessageBox::NoButton, true, false},
        {"modified, Cancel", true, true, QMessageBox::Cancel, false, false},
        {"modified, No", true, true, QMessageBox::No, true, false},
        {"modified, Yes", true, true, QMessageBox::Yes, true, true},
        // Yes on a project without a file, the file dialog cancelled.
        {"untitled, Yes, not saved", false, true, QMessageBox::Yes, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (!m_project->GetSiteOfInterest())
        {
            // The project before was closed: the next one is built alike.
            m_project = Frame().GetProject();
            m_site = m_project->SetSiteOfInterest(SampleStation(90001));
            m_beta = AddGroup("Beta", {90002, 90003});
            m_alpha = AddGroup("Alpha", {90004});
        }
        fs::remove(file);
        if (c.withFile)
        {
            ASSERT_TRUE(m_project->SaveProject(file.string()));
        }
        if (c.modified)
            m_beta->SetName("Renamed");
        ASSERT_EQ(m_project->IsModifiedDeep(), c.modified);
        const std::string before = c.withFile ? ReadFile(file) : std::string();
        CDocTarnelQOV* project = m_project;

        m_ui.messageBoxes.clear();
        m_ui.ExpectMessageBox(QMessageBox::Yes);
        if (c.saveAnswer != QMessageBox::NoButton)
            m_ui.ExpectMessageBox(c.saveAnswer);
        if (!c.withFile)
            m_ui.ExpectFileDialog(CUiFileDialogResult{});
        Tree().setCurrentItem(SiteItem());
        QTest::keyClick(&Tree(), Qt::Key_Delete);

        ASSERT_EQ(m_ui.messageBoxes.size(), c.saveAnswer != QMessageBox::NoButton ? 2u : 1u);
        if (c.saveAnswer != QMessageBox::NoButton)
        {
            EXPECT_EQ(m_ui.messageBoxes[1].text, saveQuestion);
            EXPECT_EQ(m_ui.messageBoxes[1].buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        }
        if (c.withFile)
        {
            EXPECT_EQ(ReadFile(file).find("name=\"Renamed\"") != std::string::npos, c.fileHasRename);
            if (!c.fileHasRename)
            {
                EXPECT_EQ(ReadFile(file), before);
            }
        }
        if (c.closed)
        {
            CDocTarnelQOV* fresh = Frame().GetProject();
            ASSERT_NE(fresh, nullptr);
            EXPECT_EQ(fresh->GetStationCount(), 0);
            EXPECT_EQ(fresh->GetPoolingGroupCount(), 0);
            EXPECT_EQ(fresh->GetTitle(), "Untitled");
            EXPECT_EQ(Bar().GetSiteHeader()->childCount(), 0);
            EXPECT_EQ(Bar().GetPooledHeader()->childCount(), 0);
            m_project = fresh;
        }
        else
        {
            EXPECT_EQ(Frame().GetProject(), project);
            EXPECT_TRUE(project->IsModifiedDeep());
            EXPECT_EQ(project->GetSiteOfInterest(), m_site);
            EXPECT_EQ(Bar().GetSiteHeader()->childCount(), 1);
            EXPECT_EQ(project->GetPoolingGroupCount(), 2);
            EXPECT_EQ(m_beta->GetName(), "Renamed");
            EXPECT_EQ(Bar().GetPooledHeader()->childCount(), 2);
            // An empty project for the next case, as a plain close gives it.
            Frame().CloseProject();
            Frame().NewProject();
            m_project = Frame().GetProject();
        }
    }
}

TEST_F(ProjectTreeBarTest, FollowsTheDocumentsUpdates)
{
    Tree().setCurrentItem(GroupItem(1)->child(0));
    CStation* member = m_beta->GetMemberAt(0);
    // Bit 0x100000, or no object: nothing.
    m_project->UpdateAllViewsEx(nullptr, 0x100001, m_site);
    m_project->UpdateAllViewsEx(nullptr, 0x1, nullptr);
    EXPECT_EQ(Tree().currentItem(), GroupItem(1)->child(0));
    // A group already holding the selection: nothing.
    m_project->UpdateAllViewsEx(nullptr, 0xffe80, m_beta);
    EXPECT_EQ(Tree().currentItem(), GroupItem(1)->child(0));
    // The other group: its item.
    m_project->UpdateAllViewsEx(nullptr, 0xffe80, m_alpha);
    EXPECT_EQ(Tree().currentItem(), GroupItem(0));
    // A station: its site item; 0x200000 relabels that item only.
    const QString memberText = GroupItem(1)->child(0)->text(0);
    m_site->SetName("Renamed site");
    m_project->UpdateAllViewsEx(nullptr, 0x200000, m_site);
    EXPECT_EQ(Tree().currentItem(), SiteItem());
    EXPECT_EQ(SiteItem()->text(0).toStdString(), m_project->FormatStationLabel(m_site));
    EXPECT_TRUE(SiteItem()->text(0).contains("Renamed site"));
    EXPECT_EQ(GroupItem(1)->child(0)->text(0), memberText);
}

TEST_F(ProjectTreeBarTest, GroupWithoutCurveClosesItsCurveCharts)
{
    CScopedTemplates templates;
    templates.Add<CFrmTarnelBase, CFVChartGroupGrowth>("CFVChartGroupGrowth", "CFrmTarnelBase");
    templates.Add<CFrmTarnelBase, CFVChartGroupFFC>("CFVChartGroupFFC", "CFrmTarnelBase");
    m_alpha->SetQMEDCalculated(1);
    m_beta->SetQMEDCalculated(0);
    Tree().setCurrentItem(GroupItem(0));
    ASSERT_NE(Frame().OnGrowthCurveGraph(), nullptr);
    ASSERT_NE(Frame().OnGroupFFCGraph(), nullptr);
    EXPECT_EQ(Frame().GetMdiArea()->subWindowList().size(), 2);

    // A group with a curve: the charts stay.
    Tree().setCurrentItem(GroupItem(1)->child(0));
    m_alpha->SetQMEDCalculated(1);
    Tree().setCurrentItem(GroupItem(0));
    EXPECT_EQ(Frame().GetMdiArea()->subWindowList().size(), 2);

    // Without: one message per chart, and every chart's frame closes.
    Record();
    m_ui.ExpectMessageBox(QMessageBox::Ok);
    m_ui.ExpectMessageBox(QMessageBox::Ok);
    Tree().setCurrentItem(GroupItem(1));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(m_ui.messageBoxes.size(), 2u);
    EXPECT_EQ(m_ui.messageBoxes.front().text,
              "No Flood Frequency Curve or Growth Curve can be constructed\nfor this pooling-group.\n\nYou must run "
              "through the FFC wizard in order to have this funtionality on this pooling group.");
    EXPECT_TRUE(Frame().GetMdiArea()->subWindowList().isEmpty());
    EXPECT_EQ(Hints(), (std::vector<CHint>{{0xffe80, m_beta}}));
}

}  // namespace

#include "ProjectTreeBarTest.moc"
