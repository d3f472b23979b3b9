// Typed, unconfirmed work in the station window (the details and the record
// pages in edit mode) and in the historical data window, under the updates
// other windows send through the document: an update about the station
// shown keeps the work as typed; one that shows another station asks the
// window's own question first (Yes keeps the work in the project, No puts
// it back, Cancel keeps the window on its station with the work).

#include "SitePageTestSupport.h"

#include "controls/DlgEditModeControl.h"
#include "controls/EditFloat.h"
#include "controls/EditInt.h"
#include "controls/SpreadGrid.h"
#include "controls/UiHooks.h"
#include "pooling/PoolingGroup.h"
#include "project/ViewHints.h"
#include "qtsupport/QuietUiHandler.h"
#include "series/Date.h"
#include "series/HistoricData.h"
#include "series/StationValue.h"
#include "shell/DocTemplates.h"
#include "siteui/DlgAMStationRecords.h"
#include "siteui/DlgPOTStationRecord.h"
#include "siteui/FrmStationDetails.h"
#include "siteui/HistoricDataViews.h"
#include "siteui/SiteFrames.h"
#include "siteui/SiteSettingsEditors.h"
#include "siteui/SiteViews.h"
#include "siteui/ViewStationDetails.h"
#include "siteui/ViewStationHistoricData.h"
#include "siteui/ViewTabDetails.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

#include <fstream>
#include <functional>
#include <string>

namespace
{

using site_page_test::SitePageTest;

// Typed into the details' location field. The details holder's held and stored checks compare
// against it, so it must differ from the fixture station's own location.
constexpr const char* kTypedLocation = "Below the weir";
// Given to the second station. A Cancel row passes only when the question's text contains it, that
// is, when the question names the station the window would move to.
constexpr const char* kOtherName = "Other Beck";

// Answers every three-way question with answer and keeps its text; any
// other box with its first of Yes and OK.
class CQuestionUi final : public tarnel_test::CQuietUiHandler
{
public:
    // Installs this object as the UI handler and keeps the one it replaced, which the destructor
    // puts back. Copying is deleted so that restore happens once, and nested handlers must end in
    // reverse order of their start.
    CQuestionUi() : m_previous(CUiHooks::InstallHandler(this)) {}
    ~CQuestionUi() override { CUiHooks::InstallHandler(m_previous); }
    CQuestionUi(const CQuestionUi&) = delete;
    CQuestionUi& operator=(const CQuestionUi&) = delete;

    QMessageBox::StandardButton MessageBox(const CUiMessageBoxCall& call) override
    {
        // Only a box offering Yes, No and Cancel together counts as the window's question: it is
        // recorded and gets answer. A Yes/No box, for example, falls through to the branch below.
        if ((call.buttons & QMessageBox::Yes) && (call.buttons & QMessageBox::No) &&
            (call.buttons & QMessageBox::Cancel))
        {
            questions << call.text;
            return answer;
        }
        others << call.text;
        // Yes is preferred to OK: a Yes/No box gets Yes, an OK-only box gets OK, and a box with
        // neither gets Cancel. Its text is kept in others for failure messages.
        for (QMessageBox::StandardButton button : {QMessageBox::Yes, QMessageBox::Ok})
            if (call.buttons & button)
                return button;
        return QMessageBox::Cancel;
    }
    // Dialogs are not shown; each reports 0, the value of Qt's QDialog::Rejected.
    int RunDialog(QDialog&) override { return 0; }

    // Cancel until something sets it; the test loop and TearDown set it before each event or
    // close.
    QMessageBox::StandardButton answer = QMessageBox::Cancel;
    QStringList questions;
    QStringList others;

private:
    CUiHandler* m_previous;
};

// Fixture with two stations in one document: the fixture's station, rebuilt fresh for each row of
// the test, and a second one the tree can switch to. m_ui answers every box raised while the
// fixture lives.
class EditsUnderOtherWindowsHintsTest : public SitePageTest
{
public:
    using SitePageTest::Frame;
    using SitePageTest::m_doc;
    using SitePageTest::m_station;

    void SetUp() override
    {
        // Saved before any setup and restored after the base teardown, so a separator changed
        // during the test does not carry into later tests.
        m_separator = CDate::GetSeparator();
        SitePageTest::SetUp();
        // The frame, editor and view registrations let OnSingleSiteAnalysis and OnHistoricalData
        // create their windows.
        RegisterSiteFrames();
        RegisterSiteSettingsEditors();
        RegisterSiteViews();
        RegisterHistoricDataViews();
        // Built with number 27002 and cleared of its modified flag after renaming, so it enters
        // the project as an unedited station distinct from the fixture's.
        auto other = site_page_test::MakeFixtureStation(27002);
        other->SetName(kOtherName);
        other->ClearModified();
        m_other = AddStation(std::move(other));
        // Making the frame Qt's active window lets setFocus in Type take effect before keys are
        // sent.
        QApplication::setActiveWindow(&Frame());
    }
    void TearDown() override
    {
        // Whatever is still held is dropped by the close.
        m_ui.answer = QMessageBox::No;
        // Events are processed after the close so that work it queued has run before the factories
        // are registered again and the base teardown runs.
        Frame().CloseAllChildren();
        QCoreApplication::processEvents();
        RegisterDocTemplateFactory("CViewStationDetails", "CFrmStationDetails", {});
        RegisterDocTemplateFactory("CViewTabSiteSummary", "CFrmSiteSummary", {});
        SitePageTest::TearDown();
        CDate::SetSeparator(m_separator);
    }

    CFrmStationDetails* Details()
    {
        // An open station window is reused as found, whatever station it shows. Only when none is
        // open is the fixture's station made current and a window opened for it.
        auto* frame = qobject_cast<CFrmStationDetails*>(Frame().GetMdiArea()->findChild<CFrmStationDetails*>());
        if (!frame)
        {
            m_doc->SetCurrentStation(m_station);
            frame = qobject_cast<CFrmStationDetails*>(Frame().OnSingleSiteAnalysis());
            QCoreApplication::processEvents();
        }
        return frame;
    }
    CViewStationHistoricData* Historic()
    {
        if (auto* view = Frame().GetMdiArea()->findChild<CViewStationHistoricData*>())
            return view;
        m_doc->SetCurrentStation(m_station);
        QMdiSubWindow* frame = Frame().OnHistoricalData();
        // Null when the frame opens no window; otherwise the view inside the new sub-window.
        QCoreApplication::processEvents();
        return frame ? frame->findChild<CViewStationHistoricData*>() : nullptr;
    }
    static void Type(QLineEdit& edit, const char* text)
    {
        edit.setFocus();
        // Selecting all first makes the keys replace the edit's whole text; without it they would
        // be added to what is already there.
        edit.selectAll();
        QTest::keyClicks(&edit, QString::fromUtf8(text));
    }
    // Historic floods at the station with their threshold and period
    // applied, as a user leaves them.
    void GiveHistoricData(CViewStationHistoricData& view)
    {
        // Two dated flood values are imported, then threshold 850 and period 130 are typed and
        // applied. Afterwards the view must hold nothing unapplied and the station's threshold
        // must be 850, the value the historical holder's untouched check expects. The failure
        // message lists any other boxes shown during apply.
        const auto events = m_home.Path() / "events.csv";
        std::ofstream(events) << "12/03/1880,900\n05/01/1890,950.5\n";
        view.ImportFile(events.string());
        Type(view.GetThresholdEdit(), "850");
        Type(view.GetPeriodEdit(), "130");
        view.OnApply();
        ASSERT_FALSE(view.IsEdited()) << m_ui.others.join("\n").toStdString();
        ASSERT_EQ(m_station->GetHistoricData()->GetPerceptionThreshold(), 850.0f);
    }
    static float FirstValue(const CBaseRecord& record)
    {
        CStationValue value;
        // Gives -1 when the record has no value at index 0, so a missing value never matches the
        // 999, 99, 120.5 or 80 the holders compare with.
        return record.GetValue(0, value) ? value.GetValue() : -1.0f;
    }

    // Set in SetUp and kept across rows; only m_station is replaced per row.
    CStation* m_other = nullptr;
    CQuestionUi m_ui;

private:
    char m_separator = ' ';
};

using Test = EditsUnderOtherWindowsHintsTest;

// A window holding typed work on the fixture's station.
struct CHolder
{
    // Shown in each row's trace together with the event's name.
    const char* name;
    std::function<void(Test&)> hold;
    // The window shows the station given, still holding the work as typed.
    std::function<bool(Test&, const CStation*)> held;
    // The work is in the station (kept within the project).
    std::function<bool(Test&)> stored;
    // The station is as before the work (put back).
    std::function<bool(Test&)> untouched;
    // The window shows the station given.
    std::function<bool(Test&, const CStation*)> shows;
};

// Enters edit mode through the panel's Edit button and types into the field named 1002. Held
// requires the view and its panel still editing, the panel enabled and the typed text intact.
// Untouched expects the fixture's own location.
CHolder DetailsHolder()
{
    return {"the station details with a location typed",
            [](Test& test) {
                CViewStationDetails& view = *test.Details()->GetView();
                auto* edit = view.GetEditModePanel()->findChild<QPushButton*>(QStringLiteral("buttonEdit"));
                ASSERT_NE(edit, nullptr);
                QTest::mouseClick(edit, Qt::LeftButton);
                ASSERT_TRUE(view.IsEditing());
                Test::Type(*view.findChild<QLineEdit*>(QStringLiteral("1002")), kTypedLocation);
            },
            [](Test& test, const CStation* station) {
                CFrmStationDetails* frame = test.Details();
                CViewStationDetails& view = *frame->GetView();
                return view.GetStation() == station && view.IsEditing() && view.GetEditModePanel()->IsEditing() &&
                       view.GetEditModePanel()->isEnabled() &&
                       view.findChild<QLineEdit*>(QStringLiteral("1002"))->text() == QLatin1String(kTypedLocation);
            },
            [](Test& test) { return test.m_station->GetLocation() == kTypedLocation; },
            [](Test& test) { return test.m_station->GetLocation() == "Mill Bridge"; },
            [](Test& test, const CStation* station) { return test.Details()->GetView()->GetStation() == station; }};
}

// Edits through the panel's OnEdit and commits 999 at grid cell (3, 1). Held reads 999 as the
// station's first annual maximum while still editing, so committed cells reach the station at
// once. Stored expects 999 with editing ended; untouched expects the fixture's 120.5 with editing
// ended.
CHolder AmHolder()
{
    return {"the annual maxima page with a value typed",
            [](Test& test) {
                CDlgAMStationRecords& page = *test.Details()->GetTabView()->GetAmPage();
                page.GetEditModePanel()->OnEdit();
                ASSERT_TRUE(page.IsEditing());
                ASSERT_TRUE(page.GetValuesGrid().CommitUserText(3, 1, "999"));
            },
            [](Test& test, const CStation* station) {
                CDlgAMStationRecords& page = *test.Details()->GetTabView()->GetAmPage();
                return page.GetStation() == station && test.Details()->GetView()->GetStation() == station &&
                       page.IsEditing() && Test::FirstValue(*test.m_station->GetAnnualMaxima()) == 999.0f;
            },
            [](Test& test) {
                CFrmStationDetails* frame = test.Details();
                return !frame->GetTabView()->GetAmPage()->IsEditing() &&
                       Test::FirstValue(*test.m_station->GetAnnualMaxima()) == 999.0f;
            },
            [](Test& test) {
                return !test.Details()->GetTabView()->GetAmPage()->IsEditing() &&
                       Test::FirstValue(*test.m_station->GetAnnualMaxima()) == 120.5f;
            },
            [](Test& test, const CStation* station) {
                return test.Details()->GetTabView()->GetAmPage()->GetStation() == station &&
                       test.Details()->GetView()->GetStation() == station;
            }};
}

// The peaks-over-threshold page is made current first, with events processed, before editing. 99
// then goes into cell (2, 1) and is checked at once as the station's first peak; untouched expects
// the fixture's 80.
CHolder PotHolder()
{
    return {"the peaks-over-threshold page with a value typed",
            [](Test& test) {
                CViewTabDetails& tabs = *test.Details()->GetTabView();
                CDlgPOTStationRecord& page = *tabs.GetPotPage();
                tabs.SelectPage(&page);
                QCoreApplication::processEvents();
                ASSERT_EQ(tabs.GetCurrentPage(), &page);
                page.GetEditModePanel()->OnEdit();
                ASSERT_TRUE(page.IsEditing());
                ASSERT_TRUE(page.GetValuesGrid().CommitUserText(2, 1, "99"));
                ASSERT_EQ(Test::FirstValue(*test.m_station->GetPeakOverThreshold()), 99.0f);
            },
            [](Test& test, const CStation* station) {
                CDlgPOTStationRecord& page = *test.Details()->GetTabView()->GetPotPage();
                return page.GetStation() == station && test.Details()->GetView()->GetStation() == station &&
                       page.IsEditing() && Test::FirstValue(*test.m_station->GetPeakOverThreshold()) == 99.0f;
            },
            [](Test& test) {
                return !test.Details()->GetTabView()->GetPotPage()->IsEditing() &&
                       Test::FirstValue(*test.m_station->GetPeakOverThreshold()) == 99.0f;
            },
            [](Test& test) {
                return !test.Details()->GetTabView()->GetPotPage()->IsEditing() &&
                       Test::FirstValue(*test.m_station->GetPeakOverThreshold()) == 80.0f;
            },
            [](Test& test, const CStation* station) {
                // A page the tab view no longer shows takes the station when
                // it is chosen again.
                CViewTabDetails& tabs = *test.Details()->GetTabView();
                return (tabs.GetPotPage()->GetStation() == station || tabs.GetCurrentPage() != tabs.GetPotPage()) &&
                       test.Details()->GetView()->GetStation() == station;
            }};
}

// Applying data first gives a known threshold of 850. Then 875 is typed but not applied, and an
// enabled Apply button shows the held work. Yes must leave 875 on the station, No must leave 850.
CHolder HistoricHolder()
{
    return {"the historical data with a threshold typed",
            [](Test& test) {
                CViewStationHistoricData* view = test.Historic();
                ASSERT_NE(view, nullptr);
                test.GiveHistoricData(*view);
                Test::Type(view->GetThresholdEdit(), "875");
                ASSERT_TRUE(view->GetApplyButton().isEnabled());
            },
            [](Test& test, const CStation* station) {
                CViewStationHistoricData* view = test.Historic();
                return view->GetStation() == station && view->GetThresholdEdit().text() == QStringLiteral("875") &&
                       view->GetApplyButton().isEnabled();
            },
            [](Test& test) { return test.m_station->GetHistoricData()->GetPerceptionThreshold() == 875.0f; },
            [](Test& test) { return test.m_station->GetHistoricData()->GetPerceptionThreshold() == 850.0f; },
            [](Test& test, const CStation* station) { return test.Historic()->GetStation() == station; }};
}

// What another window does while the work is held.
struct CEvent
{
    // Shown in the row's trace.
    const char* name;
    std::function<void(Test&)> run;
};

// The station's own update, as a catchment descriptor saved, the general
// options' OK, the Derive FFC wizard's Finish and the Station Manager's
// edit send it.
CEvent StationUpdate()
{
    return {"an update of the station (a descriptor saved, options, a wizard's Finish)", [](Test& test) {
                // A null sender with the station-details hint about the fixture's own station,
                // which is the station the held window already shows.
                test.m_doc->UpdateAllViewsEx(nullptr, ViewHint::kStationDetails, test.m_station);
            }};
}

CEvent HistoricOpened()
{
    return {"the Historical Data window opened", [](Test& test) {
                // Making the fixture station current first means the opened window is about the
                // same station the held work is on.
                test.m_doc->SetCurrentStation(test.m_station);
                ASSERT_NE(test.Frame().OnHistoricalData(), nullptr);
            }};
}

CEvent DetailsOpened()
{
    return {"the station window opened", [](Test& test) {
                test.m_doc->SetCurrentStation(test.m_station);
                ASSERT_NE(test.Frame().OnSingleSiteAnalysis(), nullptr);
            }};
}

CEvent StationSaved()
{
    return {"the station's edits saved in another pane", [](Test& test) {
                // The saved and details bits combined, about the fixture station.
                test.m_doc->UpdateAllViewsEx(nullptr, ViewHint::kStationSaved | ViewHint::kStationDetails,
                                             test.m_station);
            }};
}

CEvent Standardised()
{
    return {"the single-site standardisation changed", [](Test& test) {
                // A standardisation hint about the fixture station; the table pairs it only with
                // the historical holder.
                test.m_doc->UpdateAllViewsEx(nullptr, ViewHint::kSiteStandardisation, test.m_station);
            }};
}

CEvent GroupAdded()
{
    return {"a pooling group added", [](Test& test) {
                auto group = std::make_unique<CPoolingGroup>();
                // The raw pointer is taken before the call because the unique_ptr is passed to
                // AppendPoolingGroup, which may take it over. The hint then names the added group.
                CPoolingGroup* added = group.get();
                ASSERT_TRUE(test.m_doc->AppendPoolingGroup(group));
                test.m_doc->UpdateAllViewsEx(nullptr, ViewHint::kGroupCreated | ViewHint::kGroupBits, added);
            }};
}

// Another station chosen in the project tree (the tree's own update).
CEvent OtherStation()
{
    return {"another station chosen in the tree", [](Test& test) {
                // Station bits about m_other. This is the only event in the table whose rows
                // expect a question.
                test.m_doc->UpdateAllViewsEx(nullptr, ViewHint::kStationBits, test.m_other);
            }};
}

// Used as an index into answers in the test, so the order of its values must match that array.
enum class Outcome
{
    Kept,         // no question; the work stays as typed
    AskedCancel,  // the question came; Cancel keeps the window on its station with the work
    AskedYes,     // the question came; Yes keeps the work in the project and the window moves on
    AskedNo,      // the question came; No puts the station back and the window moves on
};

struct CRow
{
    CHolder holder;
    CEvent event;
    Outcome outcome;
};

TEST_F(EditsUnderOtherWindowsHintsTest, AnotherWindowsUpdateKeepsTypedWorkOrAsksFirst)
{
    const CRow rows[] = {
        {DetailsHolder(), HistoricOpened(), Outcome::Kept},
        {DetailsHolder(), StationUpdate(), Outcome::Kept},
        {DetailsHolder(), StationSaved(), Outcome::Kept},
        {DetailsHolder(), GroupAdded(), Outcome::Kept},
        {DetailsHolder(), OtherStation(), Outcome::AskedCancel},
        {DetailsHolder(), OtherStation(), Outcome::AskedYes},
        {DetailsHolder(), OtherStation(), Outcome::AskedNo},
        {AmHolder(), OtherStation(), Outcome::AskedCancel},
        {AmHolder(), OtherStation(), Outcome::AskedYes},
        {AmHolder(), OtherStation(), Outcome::AskedNo},
        {PotHolder(), OtherStation(), Outcome::AskedCancel},
        {PotHolder(), OtherStation(), Outcome::AskedNo},
        {HistoricHolder(), DetailsOpened(), Outcome::Kept},
        {HistoricHolder(), HistoricOpened(), Outcome::Kept},
        {HistoricHolder(), StationUpdate(), Outcome::Kept},
        {HistoricHolder(), Standardised(), Outcome::Kept},
        {HistoricHolder(), OtherStation(), Outcome::AskedCancel},
        {HistoricHolder(), OtherStation(), Outcome::AskedYes},
        {HistoricHolder(), OtherStation(), Outcome::AskedNo},
    };
    // Indexed by Outcome. Kept and AskedCancel answer Cancel, so a question raised where none is
    // expected leaves the window as it was. AskedYes answers Yes, and AskedNo answers No.
    const QMessageBox::StandardButton answers[] = {QMessageBox::Cancel, QMessageBox::Cancel, QMessageBox::Yes,
                                                   QMessageBox::No};
    for (const CRow& row : rows)
    {
        // The outcome is printed as its index, from 0 for Kept up to 3 for AskedNo.
        SCOPED_TRACE(testing::Message() << row.holder.name << " / " << row.event.name << " / "
                                        << static_cast<int>(row.outcome));
        // Every row starts from the fixture's station, unedited, with no
        // window open and no group.
        m_ui.answer = QMessageBox::No;
        // Closing with No drops any work the previous row left held.
        Frame().CloseAllChildren();
        QCoreApplication::processEvents();
        // Removes the first group until none remain, undoing GroupAdded.
        while (m_doc->GetPoolingGroupCount() > 0)
            m_doc->RemovePoolingGroup(m_doc->GetPoolingGroupAt(0));
        // A new fixture station replaces the old one, so each row's checks run against a different
        // m_station pointer that carries the fixture's values.
        auto fresh = site_page_test::MakeFixtureStation();
        m_doc->RemoveStation(m_station);
        m_station = AddStation(std::move(fresh));
        m_doc->SetCurrentStation(m_station);

        // An ASSERT failing inside a hold lambda only returns from the lambda. The fatal failure
        // is therefore checked here, ending the test before the event runs on work that was never
        // held.
        row.holder.hold(*this);
        if (HasFatalFailure())
            return;
        // Cleared after hold so only questions raised by the event are counted. The answer is set
        // just before the event for the same reason.
        m_ui.questions.clear();
        m_ui.answer = answers[static_cast<int>(row.outcome)];
        row.event.run(*this);
        // Runs work the update queued before the checks look at the windows.
        QCoreApplication::processEvents();

        switch (row.outcome)
        {
        case Outcome::Kept:
            EXPECT_TRUE(m_ui.questions.isEmpty()) << m_ui.questions.join("\n").toStdString();
            EXPECT_TRUE(row.holder.held(*this, m_station));
            break;
        case Outcome::AskedCancel:
            EXPECT_EQ(m_ui.questions.size(), 1);
            // With any count but one, the row's remaining checks are skipped: front() would be
            // invalid on an empty list, and the later checks would mislead.
            if (m_ui.questions.size() != 1)
                continue;
            EXPECT_TRUE(m_ui.questions.front().contains(QLatin1String(kOtherName)))
                << m_ui.questions.front().toStdString();
            // Cancel keeps the window on the fixture's station with the work, even though the tree
            // asked for the other station.
            EXPECT_TRUE(row.holder.held(*this, m_station));
            // The same station chosen again is asked about again.
            m_ui.questions.clear();
            // The event is sent again with answer still Cancel. A second question shows the
            // earlier choice was not remembered.
            row.event.run(*this);
            QCoreApplication::processEvents();
            EXPECT_EQ(m_ui.questions.size(), 1);
            EXPECT_TRUE(row.holder.held(*this, m_station));
            break;
        case Outcome::AskedYes:
            EXPECT_EQ(m_ui.questions.size(), 1);
            if (m_ui.questions.size() != 1)
                continue;
            // Yes keeps the work in the station, and both the window and the document's current
            // station move to the other station.
            EXPECT_TRUE(row.holder.stored(*this));
            EXPECT_TRUE(row.holder.shows(*this, m_other));
            EXPECT_EQ(m_doc->GetCurrentStation(), m_other);
            break;
        case Outcome::AskedNo:
            EXPECT_EQ(m_ui.questions.size(), 1);
            if (m_ui.questions.size() != 1)
                continue;
            // No puts the station back to its fixture values, yet the window still moves on to the
            // other station.
            EXPECT_TRUE(row.holder.untouched(*this));
            EXPECT_TRUE(row.holder.shows(*this, m_other));
            EXPECT_EQ(m_doc->GetCurrentStation(), m_other);
            break;
        }
    }
}

}  // namespace
