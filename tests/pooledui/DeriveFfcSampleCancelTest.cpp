// The Derive FFC wizard on the sample project's group (site 90001, QMED from
// its annual maxima, six donors, URBEXT2000 from the descriptors) with the
// group's dashboard open. Leaving the wizard by Escape, Cancel or the close
// box, after any of its Next presses, leaves the project as the wizard found
// it: a save writes the bytes of the save before, the project is not marked
// modified, and the dashboard shows the QMED the group holds. Finish applies
// the choices.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QTest>
#include <QWizard>

#include <fmt/format.h>

#include "PooledFixture.h"
#include "controls/EditFloat.h"
#include "controls/FrmTarnelBase.h"
#include "controls/SpreadGrid.h"
#include "pooledui/PSConstructFFC.h"
#include "pooledui/ViewGroupDashboard.h"
#include "pooling/DonorGroup.h"
#include "pooling/PoolingGroup.h"
#include "pooling/QMEDCalc.h"
#include "project/DocTarnelQOV.h"
#include "project/FrameState.h"
#include "project/PeakFlowsDataset.h"
#include "project/PeakFlowsRegistry.h"
#include "project/ProjectDocumentScope.h"
#include "project/TestFolders.h"
#include "project/ViewHints.h"
#include "qtsupport/UiHooksTestScope.h"
#include "shell/QmedDialogRunners.h"
#include "stations/Station.h"

namespace
{

namespace fs = std::filesystem;

// Both the reference dataset and the project come from this folder; the project is copied into a
// temp folder before opening, so the test's saves never write into the sample.
const fs::path kCancelSampleRoot = fs::path(TARNEL_SOURCE_DIR) / "samples";

// Finds a child by object name on the page with the given id. If it is missing, it records a
// non-fatal failure naming the page and id, and returns the pointer as found.
template <typename Widget>
Widget* SampleWizardChild(QWizard& wizard, int page, const char* id)
{
    auto* widget = wizard.page(page)->findChild<Widget*>(QString::fromLatin1(id));
    EXPECT_NE(widget, nullptr) << page << " " << id;
    return widget;
}

// The donors of a group, by number, in order.
std::vector<std::uint32_t> SampleDonorNumbers(const CPoolingGroup& group)
{
    // Stays empty when the group has no current donor group; otherwise it keeps the donor list's
    // order, so a comparison also checks the order.
    std::vector<std::uint32_t> numbers;
    if (const CDonorGroup* donors = group.GetCurrentDonorGroup())
        for (const auto& donor : donors->GetDonorList())
            numbers.push_back(donor->GetStation()->GetNumber());
    return numbers;
}

// Opens the sample project with its first pooling group active and that group's dashboard open in
// an MDI area. The derive-FFC runner is registered, so RunWizard shows the real wizard through the
// hooks.
class DeriveFfcSampleCancelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Installs this test's frame state and keeps the previous one for TearDown. The dataset
        // below is registered in this frame's registry, so this call must come first.
        m_previousFrame = SetFrameState(&m_frame);
        CPeakFlowsDataset dataset;
        dataset.SetFolder((kCancelSampleRoot / "dataset").string());
        ASSERT_TRUE(dataset.ReadManifest());
        dataset.SetDefault(true);
        m_frame.GetPeakFlowsRegistry().AddDataset(dataset);
        const fs::path project = m_folder.Path() / "sample.txml";
        fs::copy_file(kCancelSampleRoot / "project" / "sample.txml", project);
        // OpenProject returns 0 on success; any other value stops SetUp before the group lookup.
        ASSERT_EQ(m_document.OpenProject(project.string()), 0);
        m_group = m_document.GetPoolingGroupAt(0);
        ASSERT_NE(m_group, nullptr);
        m_document.SetActivePoolingGroup(m_group);
        // From here on, RunQmedDialog(DeriveFFC) opens the wizard. TearDown clears the runner
        // again with an empty one.
        RegisterDeriveFfcWizard();

        m_area.resize(1300, 1000);
        m_area.show();
        m_dashboard = new CViewGroupDashboard;
        auto* frame = new CFrmTarnelBase;
        frame->Create({m_dashboard}, &m_area);
        // The first processEvents lets the new frame and view settle. The group hint then fills
        // the dashboard, and the second processEvents lets the labels show the group's values
        // before any test reads them.
        QCoreApplication::processEvents();
        m_document.UpdateAllViewsEx(nullptr, ViewHint::kGroupBits, m_group);
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        // Clears the runner so that later tests do not open this wizard. The sub-windows and the
        // active group go before the previous frame state is restored.
        SetQmedDialogRunner(QmedDialog::DeriveFFC, {});
        for (QMdiSubWindow* window : m_area.subWindowList())
            delete window;
        m_document.SetActivePoolingGroup(nullptr);
        SetFrameState(m_previousFrame);
    }

    // Writes the project into the temp folder and returns the file's bytes. Two saves of an
    // unchanged project compare equal because the fixed clock stamps both with the same time.
    std::string Save(const char* name)
    {
        const fs::path path = m_folder.Path() / name;
        EXPECT_TRUE(m_document.WriteProjectXml(path.string()));
        return tarnel_test::ReadBytes(path);
    }
    // Dashboard labels are named by numeric id. A missing label records a failure and gives an
    // empty string, which then fails the caller's comparison.
    QString DashboardText(int id) const
    {
        auto* label = m_dashboard->findChild<QLabel*>(QString::number(id));
        EXPECT_NE(label, nullptr) << id;
        return label != nullptr ? label->text() : QString();
    }
    // Runs without a parent. The result is Ok after Finish and Cancel after any way of leaving.
    HostDialogResult RunWizard() { return RunQmedDialog(QmedDialog::DeriveFFC, m_document, *m_group, nullptr); }

    // Every save writes the time of the save.
    pooledui_test::CFixedClockScope m_clock{CDateTime(2026, 12, 16, 9, 30, 0)};
    CFrameState m_frame;
    CFrameState* m_previousFrame = nullptr;
    tarnel_test::TempFolder m_folder;
    CDocTarnelQOV m_document;
    // Declared after m_document, so the scope is built on a document that already exists and is
    // destroyed before it.
    CProjectDocumentScope m_scope{&m_document};
    CPoolingGroup* m_group = nullptr;
    QMdiArea m_area;
    CViewGroupDashboard* m_dashboard = nullptr;
    tarnel_test::CUiHooksTestScope m_hooks;
};

// The steps of a case, from the first step to where the wizard is left.
void SampleUserValue55(QWizard& wizard)
{
    // From the URBEXT step (187) to the QMED step (193); 1209 picks the typed QMED, which the
    // second Next takes to the last step (195).
    wizard.next();
    SampleWizardChild<QRadioButton>(wizard, 193, "1209")->click();
    SampleWizardChild<CEditFloat>(wizard, 193, "1254")->setText("55");
    wizard.next();
}

void SampleFirstDonor(QWizard& wizard)
{
    wizard.next();
    SampleWizardChild<QRadioButton>(wizard, 193, "1374")->click();
    // Clicks column 1 of row 2, the first candidate below the site's row. The read-out 1383 then
    // leaves "NA" because a donor's QMED is shown.
    emit SampleWizardChild<CSpreadGrid>(wizard, 193, "1375")->Click(1, 2);
    EXPECT_NE(SampleWizardChild<QLabel>(wizard, 193, "1383")->text(), "NA");
    wizard.next();
}

void SampleUserURBEXTAndDescriptors(QWizard& wizard)
{
    // "Yes" on the URBEXT step, then the user URBEXT inside the method box (188); 1208 on the QMED
    // step picks the descriptors.
    SampleWizardChild<QRadioButton>(wizard, 187, "1236")->click();
    QWidget* method = SampleWizardChild<QWidget>(wizard, 187, "188");
    method->findChild<QRadioButton*>(QStringLiteral("1237"))->click();  // a user URBEXT
    method->findChild<CEditFloat*>(QStringLiteral("1242"))->setText("0.3");
    wizard.next();
    SampleWizardChild<QRadioButton>(wizard, 193, "1208")->click();
    wizard.next();
}

void SampleUserValueNextBack(QWizard& wizard)
{
    SampleUserValue55(wizard);
    // Back from 195 leaves the wizard on 193, which is the page its case expects.
    wizard.back();
}

TEST_F(DeriveFfcSampleCancelTest, LeavingTheWizardLeavesTheProjectAsItWas)
{
    // What the group holds: its at-site QMED and six selected donors.
    ASSERT_EQ(m_group->GetQMEDMethod(), QMEDAnnualMaxima);
    ASSERT_TRUE(m_group->GetUseAtSiteQMED());
    const std::vector<std::uint32_t> donors = {90040, 90022, 90014, 90024, 90039, 90021};
    ASSERT_EQ(SampleDonorNumbers(*m_group), donors);
    ASSERT_EQ(DashboardText(1528), "Method: Annual Maxima");
    // The dashboard shows QMED to three decimals, e.g. 12.3456 as "12.346", so the label must
    // equal the group's value formatted the same way.
    const QString shownQmed = DashboardText(1581);
    ASSERT_EQ(shownQmed.toStdString(), fmt::format("{:.3f}", m_group->GetQmed()));
    const std::string before = Save("before.txml");
    // The first save must leave the project unmarked; otherwise each case's unmodified check would
    // be meaningless.
    ASSERT_FALSE(m_document.IsModifiedDeep());

    enum class Leave
    {
        Escape,
        Cancel,
        CloseBox
    };
    struct Case
    {
        const char* name;
        void (*steps)(QWizard&);
        int page;  // where the wizard is left
        Leave leave;
    };
    const Case cases[] = {
        {"user value 55, Escape on the last step", SampleUserValue55, 195, Leave::Escape},
        {"a donor from the grid, Escape on the last step", SampleFirstDonor, 195, Leave::Escape},
        {"a donor from the grid, Cancel on the last step", SampleFirstDonor, 195, Leave::Cancel},
        {"user URBEXT 0.3 and the descriptors, close box on the last step", SampleUserURBEXTAndDescriptors, 195,
         Leave::CloseBox},
        {"user value 55, Next, Back, Escape on the QMED step", SampleUserValueNextBack, 193, Leave::Escape},
    };
    // Every case runs on the same fixture, so each one also proves that the cases before it left
    // nothing behind.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The callback runs while the wizard is shown. Its return value, the dialog's result after
        // leaving, is what the runner turns into a HostDialogResult.
        m_hooks.ExpectDialog([&c](QDialog& dialog) {
            auto& wizard = static_cast<QWizard&>(dialog);
            c.steps(wizard);
            // Confirms that the steps reached the intended page, so each way of leaving is tried
            // where the case says.
            EXPECT_EQ(wizard.currentId(), c.page);
            switch (c.leave)
            {
            case Leave::Escape:
                QTest::keyClick(&wizard, Qt::Key_Escape);
                break;
            case Leave::Cancel:
                wizard.button(QWizard::CancelButton)->click();
                break;
            case Leave::CloseBox:
                wizard.close();
                break;
            }
            EXPECT_FALSE(wizard.isVisible());
            return dialog.result();
        });
        EXPECT_EQ(RunWizard(), HostDialogResult::Cancel);
        QCoreApplication::processEvents();
        EXPECT_EQ(m_group->GetQMEDMethod(), QMEDAnnualMaxima);
        EXPECT_TRUE(m_group->GetUseAtSiteQMED());
        EXPECT_EQ(SampleDonorNumbers(*m_group), donors);
        EXPECT_FALSE(m_document.IsModifiedDeep());
        // Compares the whole files; EXPECT_TRUE reports only the mismatch, without printing both
        // files' bytes.
        EXPECT_TRUE(Save("after.txml") == before);
        EXPECT_EQ(DashboardText(1528), "Method: Annual Maxima");
        EXPECT_EQ(DashboardText(1581), shownQmed);
    }

    // Finish applies the choice: the typed QMED, saved as the group's.
    m_hooks.ExpectDialog([](QDialog& dialog) {
        auto& wizard = static_cast<QWizard&>(dialog);
        SampleUserValue55(wizard);
        wizard.button(QWizard::FinishButton)->click();
        return dialog.result();
    });
    EXPECT_EQ(RunWizard(), HostDialogResult::Ok);
    EXPECT_TRUE(m_document.IsModifiedDeep());
    EXPECT_EQ(DashboardText(1528), "Method: User Defined");
    EXPECT_EQ(DashboardText(1581), "55.000");
    const std::string after = Save("finished.txml");
    // The saved file holds the method's number and the typed value written with six decimals.
    EXPECT_NE(after.find("<EstimationMethod>5</EstimationMethod>"), std::string::npos);
    EXPECT_NE(after.find("<UserDefinedValue>55.000000</UserDefinedValue>"), std::string::npos);
}

// The QMED step names the QMED the group has when the wizard opens, as the
// dashboard shows it, and, with the donor grid, the donors a donor chosen
// there replaces at Finish; nothing when the group has that donor alone.
TEST_F(DeriveFfcSampleCancelTest, TheQmedStepSaysWhatTheGroupHasAndWhatADonorReplaces)
{
    // In the group's donor order, as the wizard's note lists it.
    const std::string sixDonors = "90040, 90022, 90014, 90024, 90039, 90021";
    // The group's QMED from its six donors, shown on the dashboard.
    m_group->SetQMEDMethod(QMEDDonorStations);
    // Recomputes QMED under the donor method, and the group hint makes the dashboard show it
    // before the test reads it.
    m_group->RecalculateQMED();
    m_document.UpdateAllViewsEx(nullptr, ViewHint::kGroupBits, m_group);
    QCoreApplication::processEvents();
    ASSERT_EQ(DashboardText(1528), "Method: Donor Station(s)");
    const std::string sixDonorQmed = DashboardText(1581).toStdString();
    ASSERT_GT(std::stod(sixDonorQmed), 0.0);

    std::string chosenQmed;
    std::uint32_t chosen = 0;
    m_hooks.ExpectDialog([&](QDialog& dialog) {
        auto& wizard = static_cast<QWizard&>(dialog);
        wizard.next();
        // With the group's method already donor, the QMED step opens on the donor choice. With six
        // donors, no row is chosen, so the read-out is "NA".
        EXPECT_TRUE(SampleWizardChild<QRadioButton>(wizard, 193, "1374")->isChecked());
        EXPECT_EQ(SampleWizardChild<QLabel>(wizard, 193, "1383")->text(), "NA");
        EXPECT_EQ(SampleWizardChild<QLabel>(wizard, 193, "groupQmed")->text().toStdString(),
                  "The group's QMED now: Donor Station(s) (6 donors), rural " + sixDonorQmed + ".");
        auto* replaced = SampleWizardChild<QLabel>(wizard, 193, "donorReplaced");
        const std::string replacesSix = "Finish replaces the group's 6 donor stations (" + sixDonors +
                                        ") with the one chosen here, and the QMED they give now (rural " +
                                        sixDonorQmed + ") with its QMED.";
        EXPECT_TRUE(replaced->isVisible());
        EXPECT_EQ(replaced->text().toStdString(), replacesSix);
        auto* grid = SampleWizardChild<CSpreadGrid>(wizard, 193, "1375");
        emit grid->Click(1, 2);
        chosenQmed = SampleWizardChild<QLabel>(wizard, 193, "1383")->text().toStdString();
        // stoul reads the leading digits of the cell text, e.g. "3010 (Test Water ...)" gives
        // 3010.
        chosen = static_cast<std::uint32_t>(std::stoul(grid->GetSheet().GetText(1, 2)));
        EXPECT_TRUE(replaced->isVisible());
        EXPECT_EQ(replaced->text().toStdString(), replacesSix);
        // Another choice: the note goes with the grid.
        SampleWizardChild<QRadioButton>(wizard, 193, "1195")->click();
        EXPECT_FALSE(replaced->isVisible());
        SampleWizardChild<QRadioButton>(wizard, 193, "1374")->click();
        EXPECT_TRUE(replaced->isVisible());
        wizard.next();
        SampleWizardChild<QRadioButton>(wizard, 195, "1256")->click();
        wizard.button(QWizard::FinishButton)->click();
        return dialog.result();
    });
    EXPECT_EQ(RunWizard(), HostDialogResult::Ok);
    // Finish leaves exactly the clicked donor. Its QMED, read out on the step, is what the
    // dashboard then shows.
    EXPECT_EQ(SampleDonorNumbers(*m_group), std::vector<std::uint32_t>{chosen});
    EXPECT_EQ(DashboardText(1581).toStdString(), chosenQmed);
    EXPECT_NE(chosenQmed, sixDonorQmed);

    // The group now has the chosen donor alone: the step starts with it
    // chosen, its QMED read out, and replaces nothing.
    m_hooks.ExpectDialog([&](QDialog& dialog) {
        auto& wizard = static_cast<QWizard&>(dialog);
        // The group now holds one donor, so the step opens with that donor chosen. Its QMED is
        // read out, and the replacement note stays empty and hidden, even after clicking the same
        // row.
        wizard.next();
        EXPECT_EQ(SampleWizardChild<QLabel>(wizard, 193, "groupQmed")->text().toStdString(),
                  "The group's QMED now: Donor Station(s) (1 donor), rural " + chosenQmed + ".");
        EXPECT_EQ(SampleWizardChild<QLabel>(wizard, 193, "1383")->text().toStdString(), chosenQmed);
        auto* replaced = SampleWizardChild<QLabel>(wizard, 193, "donorReplaced");
        EXPECT_EQ(replaced->text().toStdString(), "");
        EXPECT_FALSE(replaced->isVisible());
        emit SampleWizardChild<CSpreadGrid>(wizard, 193, "1375")->Click(1, 2);
        EXPECT_FALSE(replaced->isVisible());
        wizard.button(QWizard::CancelButton)->click();
        return dialog.result();
    });
    // Cancel here ends the test with the single-donor group unchanged.
    EXPECT_EQ(RunWizard(), HostDialogResult::Cancel);
}

}  // namespace
