#pragma once

// The program started on a copy of the sample project, with its windows as
// the program registers them, for the tests that drive its dialogs through
// the real windows; and the user's steps those tests share: opening a
// dialog from a command, a dashboard control or the site's details window,
// the changes made inside it, and leaving it by OK or Cancel.

#include "ProgramWindowsScope.h"
#include "shell/AppTestSupport.h"

#include "controls/SpreadGrid.h"
#include "pooledui/DlgGroupSuitabilityTab.h"
#include "pooledui/GroupMembersTabCtrl.h"
#include "pooledui/ViewGroupDashboard.h"
#include "pooling/PoolingGroup.h"
#include "project/DocTarnelQOV.h"
#include "shell/ExtTreeCtrl.h"
#include "shell/WorkgroupDlgBar.h"
#include "stations/Station.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QWizard>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

namespace pooled_test
{

// The sample project's text with each (from, to) replaced once; a from the
// text lacks fails the test.
inline std::string SampleProjectText(const std::vector<std::pair<std::string, std::string>>& replacements = {})
{
    std::string text = app_test::ReadFile(app_test::kSamples / "project" / "sample.txml");
    for (const auto& [from, to] : replacements)
    {
        const std::size_t at = text.find(from);
        if (at == std::string::npos)
        {
            ADD_FAILURE() << "the sample project has no " << from;
            continue;
        }
        text.replace(at, from.size(), to);
    }
    return text;
}

class SampleProjectTest : public app_test::ShellAppTest
{
public:
    void SetUp() override
    {
        PrepareSettings();
        m_project = m_home.Path() / "work" / "sample.txml";
        std::filesystem::create_directories(m_project.parent_path());
        ASSERT_TRUE(StartOnCopy(SampleProjectText()));
    }
    void TearDown() override
    {
        if (m_app && m_app->GetFrame())
            Frame().CloseAllChildren();
        QCoreApplication::processEvents();
    }

    // The program started afresh on the project text written to the
    // project's file, its main window shown at 1366 x 768 with the first
    // group selected.
    bool StartOnCopy(const std::string& projectText)
    {
        m_app.reset();
        QCoreApplication::processEvents();
        std::ofstream(m_project, std::ios::binary | std::ios::trunc) << projectText;
        if (!Start({QString::fromStdString(m_project.string())}) || Project() == nullptr)
            return false;
        Frame().resize(1366, 768);
        Frame().show();
        if (Project()->GetPoolingGroupCount() > 0)
            SelectGroup();
        return true;
    }

    using ShellAppTest::Frame;
    CDocTarnelQOV* Project() { return Frame().GetProject(); }
    CPoolingGroup* Group() { return Project()->GetPoolingGroupAt(0); }
    // The first group chosen in the project tree, as the user's click does.
    void SelectGroup()
    {
        CWorkgroupDlgBar& bar = *Frame().GetWorkgroupBar();
        bar.GetTreeCtrl()->setCurrentItem(bar.FindGroupItem(Group()));
        Project()->SetActivePoolingGroup(Group());
        Project()->SetCurrentStation(Project()->GetSiteOfInterest());
    }
    // The group's dashboard, opened as its tree item opens it.
    CViewGroupDashboard* Dashboard()
    {
        SelectGroup();
        QMdiSubWindow* frame = Frame().OnPooledDashboard();
        QCoreApplication::processEvents();
        return frame != nullptr ? frame->findChild<CViewGroupDashboard*>() : nullptr;
    }
    // Saves the project to its file; the bytes written, but for the time
    // of the save in the root's "created" attribute.
    std::string Save()
    {
        EXPECT_TRUE(Project()->SaveProject(CExtString()));
        std::string bytes = app_test::ReadFile(m_project);
        const std::string attribute = "created=\"";
        const std::size_t start = bytes.find(attribute);
        const std::size_t end = start == std::string::npos ? start : bytes.find('"', start + attribute.size());
        if (end != std::string::npos)
            bytes.replace(start + attribute.size(), end - start - attribute.size(), "(time of the save)");
        return bytes;
    }

    std::filesystem::path m_project;
    CProgramWindowsScope m_windows;
};

// What the user does to reach a dialog.
using Road = std::function<void(SampleProjectTest&)>;

// The main window's command.
inline Road Command(int id)
{
    return [id](SampleProjectTest& test) { EXPECT_TRUE(test.Frame().ExecuteCommand(id)); };
}

// The dashboard's button or check box with the control id.
inline Road DashboardControl(int id)
{
    return [id](SampleProjectTest& test) {
        CViewGroupDashboard* dashboard = test.Dashboard();
        ASSERT_NE(dashboard, nullptr);
        auto* control = dashboard->findChild<QAbstractButton*>(QString::number(id));
        ASSERT_NE(control, nullptr) << id;
        ASSERT_TRUE(control->isEnabled()) << id;
        control->click();
    };
}

// The button with the control id of the site's details window.
inline Road StationDetailsButton(int id)
{
    return [id](SampleProjectTest& test) {
        test.SelectGroup();
        QMdiSubWindow* frame = test.Frame().OnSingleSiteAnalysis();
        QCoreApplication::processEvents();
        ASSERT_NE(frame, nullptr);
        auto* button = frame->findChild<QPushButton*>(QString::number(id));
        ASSERT_NE(button, nullptr) << id;
        button->click();
    };
}

// The comment button of the group's second member on the dashboard's
// Suitability page.
inline void MemberCommentButton(SampleProjectTest& test)
{
    CViewGroupDashboard* dashboard = test.Dashboard();
    ASSERT_NE(dashboard, nullptr);
    ASSERT_NE(dashboard->GetMemberTabs(), nullptr);
    CDlgGroupSuitabilityTab& page = *dashboard->GetMemberTabs()->GetSuitabilityPage();
    emit page.GetGrid().Click(CDlgGroupSuitabilityTab::kCommentButtonColumn, 2);
}

// The dashboard's "Use at-site data" of QMED cleared: the group's QMED
// comes from its donors, and the QMED sheet has its donor pages.
inline void QmedFromDonors(SampleProjectTest& test)
{
    CViewGroupDashboard* dashboard = test.Dashboard();
    ASSERT_NE(dashboard, nullptr);
    auto* atSite = dashboard->findChild<QCheckBox*>(QStringLiteral("1576"));
    ASSERT_NE(atSite, nullptr);
    if (atSite->isChecked())
        atSite->click();
    QCoreApplication::processEvents();
    ASSERT_FALSE(test.Group()->GetUseAtSiteQMED());
}

// The OK (or Create, or Finish) and Cancel of a dialog. The pooling-group
// dialog has buttons of its own: Create and Cancel; shown for a group, one
// button "OK" that closes it as Cancel does.
inline QAbstractButton* DialogButton(QDialog& dialog, bool ok)
{
    struct Names
    {
        const char* ok;
        const char* cancel;
    };
    static const std::map<QString, Names> kOwnButtons = {{QStringLiteral("CDlgGroupMain"), {"1449", "1446"}}};
    const auto named = kOwnButtons.find(QString::fromLatin1(dialog.metaObject()->className()));
    if (named != kOwnButtons.end())
    {
        for (const char* name : {ok ? named->second.ok : named->second.cancel, named->second.cancel})
        {
            auto* button = dialog.findChild<QPushButton*>(QString::fromLatin1(name));
            if (button != nullptr && button->isVisible())
                return button;
        }
    }
    if (auto* wizard = qobject_cast<QWizard*>(&dialog))
        return wizard->button(ok ? QWizard::FinishButton : QWizard::CancelButton);
    for (QDialogButtonBox* box : dialog.findChildren<QDialogButtonBox*>())
    {
        if (QAbstractButton* button = box->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel))
            return button;
    }
    return dialog.findChild<QPushButton*>(ok ? QStringLiteral("1") : QStringLiteral("2"));
}

// A user's change in a dialog: the first check box (or unchecked radio
// button) of the page shown is clicked, else the first item of a list of
// check boxes is ticked or cleared, else the first drop-down list shows its
// next entry.
inline void ClickFirstChoice(QDialog& dialog)
{
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
    {
        if (!button->isVisible() || !button->isEnabled())
            continue;
        if (qobject_cast<QCheckBox*>(button) || (qobject_cast<QRadioButton*>(button) && !button->isChecked()))
        {
            button->click();
            return;
        }
    }
    for (QListWidget* list : dialog.findChildren<QListWidget*>())
    {
        QListWidgetItem* item = list->count() > 0 ? list->item(0) : nullptr;
        if (list->isVisible() && list->isEnabled() && item != nullptr && (item->flags() & Qt::ItemIsUserCheckable))
        {
            item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
            return;
        }
    }
    for (QComboBox* combo : dialog.findChildren<QComboBox*>())
    {
        if (combo->isVisible() && combo->isEnabled() && combo->count() > 1)
        {
            combo->setFocus();
            QTest::keyClick(combo, combo->currentIndex() + 1 < combo->count() ? Qt::Key_Down : Qt::Key_Up);
            return;
        }
    }
    ADD_FAILURE() << "nothing to change in " << dialog.metaObject()->className();
}

// The text typed at the end of the edit with the object name.
inline void TypeAtEnd(QDialog& dialog, const char* editName, const QString& text)
{
    auto* edit = dialog.findChild<QWidget*>(QString::fromLatin1(editName));
    ASSERT_NE(edit, nullptr) << editName;
    edit->setFocus();
    if (auto* line = qobject_cast<QLineEdit*>(edit))
        line->end(false);
    QTest::keyClicks(edit, text);
}

// A comment's dialog: " Weir rebuilt in 1998." typed.
inline void TypeComment(QDialog& dialog)
{
    TypeAtEnd(dialog, "1592", QStringLiteral(" Weir rebuilt in 1998."));
}

// The rename dialog: " (checked)" typed after the name.
inline void TypeName(QDialog& dialog)
{
    TypeAtEnd(dialog, "1396", QStringLiteral(" (checked)"));
}

// The QMED sheet: "User Defined Value" with 30 typed.
inline void UserQmed30(QDialog& dialog)
{
    auto* method = dialog.findChild<QRadioButton*>(QStringLiteral("1509"));
    auto* value = dialog.findChild<QLineEdit*>(QStringLiteral("1254"));
    ASSERT_TRUE(method != nullptr && value != nullptr);
    ASSERT_TRUE(method->isEnabled());
    method->click();
    value->setFocus();
    value->selectAll();
    QTest::keyClicks(value, QStringLiteral("30"));
}

// A list of distributions filled: "Select all".
inline void SelectAllDistributions(QDialog& dialog)
{
    auto* button = dialog.findChild<QPushButton*>(QStringLiteral("1129"));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled());
    button->click();
}

// The Derive FFC wizard: its first page as it opens ("No"), Next, a
// user-defined QMED of 55, Next: its last page.
inline void DeriveWithUserQmed55(QDialog& dialog)
{
    auto* wizard = qobject_cast<QWizard*>(&dialog);
    ASSERT_NE(wizard, nullptr);
    wizard->next();
    QWizardPage* qmed = wizard->page(193);
    ASSERT_NE(qmed, nullptr);
    ASSERT_EQ(wizard->currentPage(), qmed);
    qmed->findChild<QRadioButton*>(QStringLiteral("1209"))->click();
    qmed->findChild<QLineEdit*>(QStringLiteral("1254"))->setText(QStringLiteral("55"));
    wizard->next();
    QCoreApplication::processEvents();
    ASSERT_EQ(wizard->currentId(), 195);
}

// What of the project counts as modified, for a failure's message.
inline std::string WhatIsModified(CDocTarnelQOV& project)
{
    std::string parts;
    const auto add = [&parts](bool modified, const std::string& what) {
        if (modified)
            parts += (parts.empty() ? "" : ", ") + what;
    };
    for (int i = 0; i < project.GetPoolingGroupCount(); ++i)
        add(project.GetPoolingGroupAt(i)->IsModified() != 0, "group " + project.GetPoolingGroupAt(i)->GetName());
    for (const auto& station : project.GetStationList())
        add(station->HasUnsavedChanges(), "station " + std::to_string(station->GetNumber()));
    add(project.IsModified(), "the document's flag");
    add(project.GetReturnPeriodsRecord().IsModified(), "return periods");
    add(project.GetSiteFittingsRecord().IsModified(), "site fittings");
    add(project.GetSiteStandardiseRecord().IsModified(), "site standardisation");
    add(project.GetUserFittingsRecord().IsModified(), "user fittings");
    return parts.empty() ? "nothing" : parts;
}

// The first line where the two saves differ, for a failure's message.
inline std::string FirstDifference(const std::string& before, const std::string& after)
{
    std::size_t at = 0;
    while (at < before.size() && at < after.size() && before[at] == after[at])
        ++at;
    const std::size_t start = before.rfind('\n', at);
    const std::size_t line = start == std::string::npos ? 0 : start + 1;
    return "before: " + before.substr(line, before.find('\n', at) - line) +
           "\nafter:  " + after.substr(line, after.find('\n', at) - line);
}

}  // namespace pooled_test
