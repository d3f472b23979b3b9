/*
 * Tests of the pooling-group dialog. Each test opens a pooled project through the fixture and
 * builds the dialog on the fixture's document and site. It finds controls by their numeric object
 * names, drives them with clicks and setText, then checks the widgets, the dialog's working group,
 * its result code and the document. Messages go through m_ask, which records their texts and
 * returns queued answers; view updates land in m_view's hints and objects; the hooks scope records
 * folder browsers, help urls and dialogs. A refused click is checked by comparing the group's XML
 * before and after, so a refusal must leave the working group exactly as it was.
 */
#include "pooledui/DlgGroupMain.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <pugixml.hpp>

#include "PooledFixture.h"
#include "controls/ColorStatic.h"
#include "pooledui/PooledDialogRunners.h"
#include "pooling/DonorGroup.h"
#include "pooling/PoolingGroup.h"
#include "project/DocTarnelQOV.h"
#include "qtsupport/UiHooksTestScope.h"
#include "series/AnnualMaxima.h"
#include "series/StationValue.h"
#include "shell/PoolingGroupDialogRunner.h"
#include "stations/CatchmentDescriptors.h"
#include "stations/Station.h"

namespace
{

using pooledui_test::CFixedClockScope;
using Answer = CIMessageService::Answer;

// Looks up a descendant of the given type by object name. When there is none, it adds a non-fatal
// failure naming the id and returns null.
template <typename Widget>
Widget* Child(QWidget& parent, const char* id)
{
    auto* widget = parent.findChild<Widget*>(QString::fromLatin1(id));
    EXPECT_NE(widget, nullptr) << id;
    return widget;
}

// Tries a line edit, then a label, then any button under the id, and the first match gives the
// text. An id found as none of these adds a failure and returns an empty string.
QString TextOf(QWidget& parent, const char* id)
{
    if (auto* edit = parent.findChild<QLineEdit*>(QString::fromLatin1(id)))
        return edit->text();
    if (auto* label = parent.findChild<QLabel*>(QString::fromLatin1(id)))
        return label->text();
    if (auto* button = parent.findChild<QAbstractButton*>(QString::fromLatin1(id)))
        return button->text();
    ADD_FAILURE() << "no control " << id;
    return {};
}

bool Enabled(QWidget& parent, const char* id)
{
    return Child<QWidget>(parent, id)->isEnabled();
}

bool Checked(QWidget& parent, const char* id)
{
    return Child<QAbstractButton>(parent, id)->isChecked();
}

// Saves the group with its own SaveXml and returns the text, a whole-group fingerprint that can be
// compared before and after an action.
std::string GroupXml(CPoolingGroup& group)
{
    pugi::xml_document document;
    group.SaveXml(document);
    std::ostringstream text;
    document.save(text);
    return text.str();
}

class DlgGroupMainTest : public pooledui_test::PooledFixture
{
protected:
    // New-group mode with no source group; the subject defaults to the fixture's site, so passing
    // null gives the usual dialog.
    std::unique_ptr<CDlgGroupMain> NewDialog(CStation* subject = nullptr)
    {
        return std::make_unique<CDlgGroupMain>(&m_document, nullptr, subject ? subject : m_site,
                                               CDlgGroupMain::kModeNewGroup);
    }

    // A failed ASSERT here ends only this void helper, and the calling test goes on.
    void SetSiteArea(double area) { ASSERT_TRUE(m_site->GetDescriptors()->SetArea(area)); }

    tarnel_test::CUiHooksTestScope m_hooks;
};

TEST_F(DlgGroupMainTest, NewGroupDefaults)
{
    OpenPooledProject(CDocTarnelQOV::kMethodYear2008);
    SetSiteArea(25.0);
    // The clock is fixed at 14:07:31 and the default name shows 14:07, so seconds are dropped from
    // the name's date.
    CFixedClockScope clock(CDateTime(2024, 3, 5, 14, 7, 31));
    auto dialog = NewDialog();
    EXPECT_EQ(dialog->windowTitle(), "Pooled & QMED development");
    EXPECT_EQ(TextOf(*dialog, "1050"), "1000 (05-03-2024 14:07)");
    EXPECT_EQ(Child<QLineEdit>(*dialog, "1050")->maxLength(), 50);
    EXPECT_EQ(TextOf(*dialog, "1519"), "0.030");
    auto* dataset = Child<CColorStatic>(*dialog, "1687");
    EXPECT_EQ(dataset->text().toStdString(), m_document.GetPeakFlowsDataset().GetVersionText());
    EXPECT_EQ(dataset->GetTextColor(), QColor(89, 89, 89));
    // Two decimals and the unit, as the station window and the reports give it.
    EXPECT_EQ(TextOf(*dialog, "1629"), QString("25.00 km") + QChar(0x00B2));
    // With custom size and supplementary data off by default, the size field, the folder field and
    // the browse button all start disabled.
    EXPECT_TRUE(Checked(*dialog, "1479"));
    EXPECT_FALSE(Enabled(*dialog, "1015"));
    EXPECT_FALSE(Enabled(*dialog, "1592"));
    EXPECT_FALSE(Enabled(*dialog, "1616"));
    EXPECT_TRUE(Child<QWidget>(*dialog, "1645")->isHidden());
    EXPECT_TRUE(Child<QWidget>(*dialog, "1644")->isHidden());
    EXPECT_EQ(Child<QWidget>(*dialog, "1646")->toolTip(),
              "Use 'small catchment' distance measure and defaults to 1 QMED donor station");
    EXPECT_TRUE(Checked(*dialog, "1390"));
    EXPECT_FALSE(Checked(*dialog, "1374"));
    // The gauged site is the working group's first member.
    ASSERT_EQ(dialog->GetWorkingGroup().GetStationCount(), 1);
    EXPECT_EQ(dialog->GetWorkingGroup().GetMemberAt(0), m_site);
}

TEST_F(DlgGroupMainTest, DefaultNameOfAGeneratedNumberUsesTheLocationAndIsCutTo50)
{
    OpenPooledProject(CDocTarnelQOV::kMethodYear2025);
    CFixedClockScope clock(CDateTime(2024, 3, 5, 14, 7, 0));
    struct Case
    {
        std::string location;
        std::string name;
    };
    const std::string longLocation(60, 'L');
    // "Lower Weir (05-03-2024 14:07)" is 29 characters and fits whole. The 60-character location
    // alone passes 50, so the cut leaves its first 50 letters and no date at all.
    const Case cases[] = {{"Lower Weir", "Lower Weir (05-03-2024 14:07)"}, {longLocation, longLocation.substr(0, 50)}};
    // Each case writes its own file, so the second load never reads the first case's station.
    int file = 0;
    for (const Case& c : cases)
    {
        // A station file without its number gets a generated one.
        std::ifstream in(StationPath(2001));
        std::stringstream text;
        text << in.rdbuf();
        pugi::xml_document xml;
        ASSERT_TRUE(xml.load_string(text.str().c_str()));
        // Takes the first node with a number attribute, whatever its element name. Removing that
        // attribute is what makes LoadFile generate a number, as the next assertions require.
        pugi::xml_node gauging = xml.find_node([](pugi::xml_node node) { return node.attribute("number"); });
        ASSERT_TRUE(gauging);
        gauging.remove_attribute("number");
        gauging.attribute("location").set_value(c.location.c_str());
        const std::string path = m_folder / ("generated" + std::to_string(file++) + ".xml");
        xml.save_file(path.c_str());
        // The station is declared before the dialog, so the dialog is destroyed first at the end
        // of each iteration.
        auto station = std::make_unique<CStation>();
        ASSERT_TRUE(station->LoadFile(path));
        ASSERT_TRUE(station->IsNumberGenerated());
        auto dialog = NewDialog(station.get());
        EXPECT_EQ(TextOf(*dialog, "1050").toStdString(), c.name);
    }
}

// A name pasted with a line break is one line as it lands and as the group
// holds it (the rename dialog takes names the same way).
TEST_F(DlgGroupMainTest, APastedTwoLineNameBecomesOneLine)
{
    OpenPooledProject(CDocTarnelQOV::kMethodYear2025, 20);
    auto dialog = NewDialog();
    auto* name = Child<QLineEdit>(*dialog, "1050");
    name->selectAll();
    // insert replaces the selected text, as a paste would, and the line break comes back as a
    // space.
    name->insert(QStringLiteral("North\nSouth"));  // what a paste does
    EXPECT_EQ(name->text(), "North South");
    Child<QPushButton>(*dialog, "1449")->click();
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->GetWorkingGroup().GetName(), "North South");
}

// At 2008 the option is enabled up to 40 km² (40.0 yes, 40.1 no) and starts checked at 25. At 2025
// it is always off, and it is also off when there is no site at all.
TEST_F(DlgGroupMainTest, SmallCatchmentOption)
{
    struct Case
    {
        int methodYear;
        double area;  // 0: no site
        bool enabled;
        bool checked;
    };
    const Case cases[] = {{2008, 25.0, true, true},  {2008, 40.0, true, false}, {2008, 40.1, false, false},
                          {2025, 25.0, false, false}, {2025, 100.0, false, false}, {2008, 0.0, false, false}};
    OpenPooledProject(CDocTarnelQOV::kMethodYear2008);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.methodYear << " " << c.area);
        // The same open project switches its method year for each case, so each dialog reads the
        // year afresh.
        ASSERT_TRUE(m_document.SetMethodYear(c.methodYear));
        std::unique_ptr<CDlgGroupMain> dialog;
        if (c.area > 0.0)
        {
            SetSiteArea(c.area);
            dialog = NewDialog();
        }
        else
            dialog = std::make_unique<CDlgGroupMain>(&m_document, nullptr, nullptr, 0);
        EXPECT_EQ(Enabled(*dialog, "1512"), c.enabled);
        EXPECT_EQ(Checked(*dialog, "1512"), c.checked);
    }
}

TEST_F(DlgGroupMainTest, MethodYearCaptionSizeAndSwitch)
{
    OpenPooledProject(CDocTarnelQOV::kMethodYear2008);
    SetSiteArea(20.0);
    auto dialog = NewDialog();
    EXPECT_EQ(TextOf(*dialog, "1694"), "Include stations with URBEXT2000 <");
    EXPECT_EQ(TextOf(*dialog, "1015"), "500");
    EXPECT_TRUE(Checked(*dialog, "1512"));

    // A custom size is replaced by the 2025 default when the method changes.
    Child<QCheckBox>(*dialog, "1373")->click();
    EXPECT_TRUE(Enabled(*dialog, "1015"));
    // The custom size of 300 is set here so that the switch below can be seen to replace it with
    // 800.
    Child<QLineEdit>(*dialog, "1015")->setText("300");
    Child<QRadioButton>(*dialog, "1374")->click();
    EXPECT_EQ(dialog->GetMethodYear(), 2025);
    EXPECT_EQ(TextOf(*dialog, "1694"), "Include stations with URBEXT2015 <");
    EXPECT_EQ(TextOf(*dialog, "1015"), "800");
    EXPECT_FALSE(Enabled(*dialog, "1512"));
    EXPECT_FALSE(Checked(*dialog, "1512"));
    EXPECT_TRUE(Enabled(*dialog, "1374"));
    EXPECT_TRUE(Enabled(*dialog, "1390"));

    // Once the project's year is locked, new dialogs disable both method radios. The dialog built
    // before the lock is not checked again.
    m_document.LockMethodYear();
    auto locked = NewDialog();
    EXPECT_FALSE(Enabled(*locked, "1374"));
    EXPECT_FALSE(Enabled(*locked, "1390"));
}

TEST_F(DlgGroupMainTest, YearTypeFollowsTheSitesYearStart)
{
    struct Case
    {
        int month;  // 0: the site has no annual maxima
        const char* type;
        const char* startMonth;
    };
    const Case cases[] = {{10, "Water year", "October"},
                          {1, "Calender year", "January"},
                          {4, "User defined year", "April"},
                          {0, "Water year", "October"}};
    OpenPooledProject(CDocTarnelQOV::kMethodYear2025);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        CStation station;
        station.SetNumber(777);
        if (c.month != 0)
        {
            // The OR lets month 10 through even when SetYearStart returns false. Any other month
            // must be accepted.
            ASSERT_TRUE(station.GetAnnualMaxima()->SetYearStart(CDate(1997, c.month, 1, 9, 0, 0)) || c.month == 10);
            // One annual maximum gives the site a series, so the dialog reads its year start. With
            // month 0 there is no series, and the dialog falls back to a water year from October.
            auto value = std::make_unique<CStationValue>(CDate(2000, 2, 1, 9, 0, 0), 12.5f);
            ASSERT_TRUE(station.GetAnnualMaxima()->AddValue(value));
        }
        auto dialog = NewDialog(&station);
        EXPECT_EQ(TextOf(*dialog, "1072"), c.type);
        EXPECT_EQ(TextOf(*dialog, "1051"), c.startMonth);
        EXPECT_EQ(dialog->GetYearStart().GetMonth(), c.month == 0 ? 10 : c.month);
    }
}

TEST_F(DlgGroupMainTest, DateValidationClickPutsBackTheSizeAndSupplementaryFolder)
{
    OpenPooledProject(CDocTarnelQOV::kMethodYear2025);
    const std::string folder = m_folder / "supplementary";
    std::filesystem::create_directories(folder);
    m_document.SetSupplementaryData(true, CExtString(folder));
    auto dialog = NewDialog();
    EXPECT_TRUE(Checked(*dialog, "1634"));
    Child<QCheckBox>(*dialog, "1373")->click();
    Child<QLineEdit>(*dialog, "1015")->setText("250");
    // Supplementary data is turned off and its folder edited, so the date-validation click can be
    // seen to restore both from the document, along with the 2025 size of 800.
    Child<QCheckBox>(*dialog, "1634")->click();
    Child<QLineEdit>(*dialog, "1592")->setText("/elsewhere");
    Child<QCheckBox>(*dialog, "1017")->click();
    EXPECT_EQ(TextOf(*dialog, "1015"), "800");
    EXPECT_TRUE(Checked(*dialog, "1634"));
    EXPECT_EQ(TextOf(*dialog, "1592").toStdString(), folder);
}

TEST_F(DlgGroupMainTest, UrbextOutsideZeroToOneIsRefusedAndNothingIsStored)
{
    OpenPooledProject(CDocTarnelQOV::kMethodYear2008);
    // Empty, 0, -0.1 and 1.001 are all refused, while 1.0 below is accepted, so the accepted range
    // is greater than 0 up to and including 1.
    for (const char* text : {"", "0", "-0.1", "1.001"})
    {
        SCOPED_TRACE(text);
        auto dialog = NewDialog();
        // GetWorkingGroup returns a const reference and GroupXml takes a non-const one, hence the
        // cast.
        const std::string before = GroupXml(const_cast<CPoolingGroup&>(dialog->GetWorkingGroup()));
        const bool modifiedBefore = m_document.IsModified();
        Child<QLineEdit>(*dialog, "1519")->setText(QString::fromLatin1(text));
        // Clears earlier messages, so only this click's messages are compared.
        m_ask.shown.clear();
        Child<QPushButton>(*dialog, "1449")->click();
        // A refusal must not lock the method year, touch the modified flag or change the working
        // group.
        ASSERT_EQ(m_ask.Texts(), std::vector<std::string>{"URBEXT value must be between 0 and 1"});
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
        EXPECT_FALSE(m_document.IsMethodYearLocked());
        EXPECT_EQ(m_document.IsModified(), modifiedBefore);
        EXPECT_EQ(GroupXml(const_cast<CPoolingGroup&>(dialog->GetWorkingGroup())), before);
    }
    auto dialog = NewDialog();
    Child<QLineEdit>(*dialog, "1519")->setText("1.0");
    m_ask.shown.clear();
    Child<QPushButton>(*dialog, "1449")->click();
    EXPECT_TRUE(m_ask.shown.empty());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

TEST_F(DlgGroupMainTest, CustomSizeMustBeAPositiveWholeNumberOfYears)
{
    OpenPooledProject(CDocTarnelQOV::kMethodYear2008);
    const std::string refused =
        "The pooling group size must be a whole number of years greater than 0 (for example 500).";
    struct Case
    {
        const char* text;
        bool accepted;
    };
    // Zero, empty and negative sizes each give the one refusal text, and 500 is stored as the
    // target years.
    for (const Case& c : {Case{"0", false}, Case{"", false}, Case{"-5", false}, Case{"500", true}})
    {
        SCOPED_TRACE(c.text);
        auto dialog = NewDialog();
        const std::string before = GroupXml(const_cast<CPoolingGroup&>(dialog->GetWorkingGroup()));
        Child<QAbstractButton>(*dialog, "1373")->click();
        ASSERT_TRUE(Enabled(*dialog, "1015"));
        Child<QLineEdit>(*dialog, "1015")->setText(QString::fromLatin1(c.text));
        m_ask.shown.clear();
        Child<QPushButton>(*dialog, "1449")->click();
        if (c.accepted)
        {
            EXPECT_TRUE(m_ask.shown.empty());
            EXPECT_EQ(dialog->result(), QDialog::Accepted);
            EXPECT_EQ(dialog->GetWorkingGroup().GetTargetYears(), 500);
            continue;
        }
        ASSERT_EQ(m_ask.Texts(), std::vector<std::string>{refused});
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
        EXPECT_EQ(GroupXml(const_cast<CPoolingGroup&>(dialog->GetWorkingGroup())), before);
    }
}

TEST_F(DlgGroupMainTest, SupplementaryFolderMustBeAnExistingFolder)
{
    OpenPooledProject(CDocTarnelQOV::kMethodYear2008);
    const std::string plainFile = m_folder / "plain.txt";
    std::ofstream(plainFile) << "not a folder";
    // An empty path, a missing folder and a plain file are all refused without a message box.
    // Instead, controls 1645 and 1644 are shown and the dialog stays open.
    for (const std::string& path : {std::string(), m_folder / "missing", plainFile})
    {
        SCOPED_TRACE(path);
        auto dialog = NewDialog();
        Child<QCheckBox>(*dialog, "1634")->click();
        EXPECT_TRUE(Enabled(*dialog, "1592"));
        Child<QLineEdit>(*dialog, "1592")->setText(QString::fromStdString(path));
        m_ask.shown.clear();
        Child<QPushButton>(*dialog, "1449")->click();
        EXPECT_TRUE(m_ask.shown.empty());
        EXPECT_FALSE(Child<QWidget>(*dialog, "1645")->isHidden());
        EXPECT_FALSE(Child<QWidget>(*dialog, "1644")->isHidden());
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
        EXPECT_FALSE(m_document.IsMethodYearLocked());
    }
}

// customSize 0 keeps the method year's default size; target and urbextYear are what the built
// group must hold.
struct CreateCase
{
    int methodYear;
    int customSize;  // 0: the method year's default
    int target;
    int urbextYear;
};

class DlgGroupMainCreate : public DlgGroupMainTest, public testing::WithParamInterface<CreateCase>
{
};

// Default sizes are 500 for 2008 and 800 for 2025, with URBEXT years 2000 and 2015; the third case
// overrides 2008's size with 300.
INSTANTIATE_TEST_SUITE_P(MethodYears, DlgGroupMainCreate,
                         testing::Values(CreateCase{2008, 0, 500, 2000}, CreateCase{2025, 0, 800, 2015},
                                         CreateCase{2008, 300, 300, 2000}));

TEST_P(DlgGroupMainCreate, StoresTheSettingsAndBuilds)
{
    const CreateCase& c = GetParam();
    OpenPooledProject(c.methodYear, 20);
    auto dialog = NewDialog();
    // A click on "Date validation" puts the size back: before the size.
    Child<QCheckBox>(*dialog, "1017")->click();
    // Reads the checkbox after the click, so the expected value is whatever state the click left.
    const int validation = Checked(*dialog, "1017") ? 1 : 0;
    if (c.customSize != 0)
    {
        Child<QCheckBox>(*dialog, "1373")->click();
        Child<QLineEdit>(*dialog, "1015")->setText(QString::number(c.customSize));
    }
    // One URBEXT entry of 0.050 sets both the group's URBEXT limit and its donor URBEXT maximum.
    Child<QLineEdit>(*dialog, "1519")->setText("0.050");
    Child<QLineEdit>(*dialog, "1050")->setText("My group");
    Child<QPushButton>(*dialog, "1449")->click();
    ASSERT_EQ(dialog->result(), QDialog::Accepted);

    const CPoolingGroup& group = dialog->GetWorkingGroup();
    EXPECT_EQ(group.GetTargetYears(), c.target);
    EXPECT_EQ(group.GetURBEXTYear(), c.urbextYear);
    EXPECT_FLOAT_EQ(group.GetUrbextLimit(), 0.05f);
    EXPECT_FLOAT_EQ(group.GetDonorURBEXTMax(), 0.05f);
    EXPECT_EQ(group.GetName(), "My group");
    EXPECT_EQ(group.GetDateValidation(), validation);
    EXPECT_EQ(group.GetOnlySuitableForPooling(), 1);
    EXPECT_EQ(group.GetYearType(), "Water year");
    EXPECT_EQ(group.GetYearStart().GetMonth(), 10);
    EXPECT_EQ(group.GetYearStart().GetDay(), 1);
    // Creating a group locks the project's method year and leaves supplementary data off with an
    // empty folder.
    EXPECT_EQ(m_document.GetMethodYear(), c.methodYear);
    EXPECT_TRUE(m_document.IsMethodYearLocked());
    EXPECT_FALSE(m_document.UsesSupplementaryData());
    EXPECT_TRUE(m_document.GetSupplementaryFolder().empty());
    if (c.methodYear == 2025)
        EXPECT_TRUE(m_document.GetPooledFittingsRecord().IsSelected(7));
    // The gauged site leads with distance 0.
    ASSERT_GT(group.GetStationCount(), 1);
    EXPECT_EQ(group.GetMemberAt(0), m_site);
    EXPECT_EQ(group.GetMemberDistances().front(), 0.0);

    // A second dialog shows the method radios disabled.
    auto again = NewDialog();
    EXPECT_FALSE(Enabled(*again, "1374"));
    EXPECT_FALSE(Enabled(*again, "1390"));
}

TEST_F(DlgGroupMainTest, TheGroupsUrbextLimitDecidesTheRejectedList)
{
    // A pool station suitable for pooling but not for QMED, with URBEXT2000
    // 0.04, as near as the nearest members: the only-suitable build leaves it
    // out as a member; the rejected list takes it only when the group's limit
    // lets it through.
    SyntheticStation candidate = pooledui_test::PooledFixture::FixtureStation(0);
    candidate.number = 3001;
    candidate.name = "Candidate Water";
    candidate.location = "Gauge 3001";
    candidate.annualMaxima = FixtureSeries(4);
    candidate.suitableForQmed = false;
    candidate.urbext2000 = 0.04;
    struct Case
    {
        const char* limit;
        bool rejected;
    };
    // The candidate is added to the project beside the fixture's stations, and eight is passed on
    // to the fixture.
    OpenPooledProject(CDocTarnelQOV::kMethodYear2008, 8, {candidate});
    for (const Case& c : {Case{"0.050", true}, Case{"0.030", false}})
    {
        SCOPED_TRACE(c.limit);
        auto dialog = NewDialog();
        Child<QCheckBox>(*dialog, "1373")->click();
        // The custom size is set for both limits, so only the URBEXT limit differs between the two
        // cases.
        Child<QLineEdit>(*dialog, "1015")->setText("60");
        Child<QLineEdit>(*dialog, "1519")->setText(c.limit);
        Child<QPushButton>(*dialog, "1449")->click();
        ASSERT_EQ(dialog->result(), QDialog::Accepted);
        CPoolingGroup result;
        // Copies the dialog's group into the local one, which is emptied of stations before it
        // goes out of scope at the end of each iteration.
        dialog->GetPoolingGroup(result);
        EXPECT_FALSE(result.IsMemberNumber(3001));
        result.RebuildRejectedStations();
        EXPECT_EQ(result.IsRejectedStation(3001), c.rejected);
        result.RemoveAllStations();
    }
}

TEST_F(DlgGroupMainTest, GetPoolingGroupHandsLoadedMembersToTheProject)
{
    OpenPooledProject(CDocTarnelQOV::kMethodYear2025, 15);
    // GetPoolingGroup hands the dialog's loaded stations to the document: the station list grows
    // by their count, the dialog's list empties and no view update is sent.
    const std::size_t stationsBefore = m_document.GetStationList().size();
    auto dialog = NewDialog();
    Child<QPushButton>(*dialog, "1449")->click();
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    const CPoolingGroup& working = dialog->GetWorkingGroup();
    ASSERT_GT(working.GetStationCount(), 2);
    ASSERT_FALSE(dialog->GetLoadedStations().empty());
    const std::size_t loaded = dialog->GetLoadedStations().size();
    // Clears the view records made while building, so only updates from the handover would show.
    m_view.hints.clear();
    m_view.objects.clear();

    auto result = std::make_unique<CPoolingGroup>();
    dialog->GetPoolingGroup(*result);
    EXPECT_EQ(m_document.GetStationList().size(), stationsBefore + loaded);
    EXPECT_TRUE(dialog->GetLoadedStations().empty());
    EXPECT_TRUE(m_view.hints.empty());
    EXPECT_EQ(result->GetMembers(), working.GetMembers());
    EXPECT_EQ(result->GetTargetYears(), working.GetTargetYears());
    EXPECT_EQ(result->GetName(), working.GetName());
    ASSERT_NE(result->GetCurrentDonorGroup(), nullptr);
    // Each member is now the document's own station object, found by its number.
    for (CStation* member : result->GetMembers())
        EXPECT_EQ(m_document.FindStation(member->GetNumber()), member);

    // The adopted stations and the result outlive the dialog.
    dialog.reset();
    for (CStation* member : result->GetMembers())
        EXPECT_FALSE(member->GetName().empty());
    result->RemoveAllStations();
}

TEST_F(DlgGroupMainTest, ViewModeShowsTheGroupAndChangesNothing)
{
    struct Case
    {
        int methodYear;
        int target;
        bool custom;
    };
    OpenPooledProject(CDocTarnelQOV::kMethodYear2025);
    AddMembers({m_site->GetNumber(), Number(1), Number(2)});
    // The custom box is checked only when the target differs from the year's default: 300 against
    // 2025's 800. 2008 with 500 is its default and stays unchecked.
    for (const Case& c : {Case{2025, 800, false}, Case{2025, 300, true}, Case{2008, 500, false}})
    {
        SCOPED_TRACE(testing::Message() << c.methodYear << " " << c.target);
        ASSERT_TRUE(m_document.SetMethodYear(c.methodYear));
        m_group.SetTargetYears(c.target);
        m_group.SetName("Viewed group");
        m_group.SetUrbextLimit(0.045f);
        // Both flags are cleared first, so any change the dialog made would show afterwards.
        m_group.SetModified(0);
        m_document.SetModifiedFlag(false);
        const std::string before = GroupXml(m_group);
        const std::size_t links = Station(Number(1))->GetPoolingGroups().size();

        {
            CDlgGroupMain dialog(&m_document, &m_group, m_site, CDlgGroupMain::kModeView);
            for (const char* id : {"1479", "1373", "1017", "1512", "1015", "1051", "1050", "1072", "1519", "1634",
                                   "1592", "1616", "1493", "1374", "1390"})
                EXPECT_FALSE(Enabled(dialog, id)) << id;
            EXPECT_TRUE(Child<QWidget>(dialog, "1449")->isHidden());
            EXPECT_EQ(TextOf(dialog, "1446"), "OK");
            EXPECT_EQ(Checked(dialog, "1373"), c.custom);
            EXPECT_EQ(TextOf(dialog, "1015"), QString::number(c.target));
            EXPECT_EQ(TextOf(dialog, "1050"), "Viewed group");
            EXPECT_EQ(TextOf(dialog, "1519"), "0.045");
            // While the view dialog is open, station 1 holds one more pooling-group link, and the
            // link is gone after the dialog closes.
            EXPECT_EQ(Station(Number(1))->GetPoolingGroups().size(), links + 1);
            Child<QPushButton>(dialog, "1446")->click();
            EXPECT_EQ(dialog.result(), QDialog::Rejected);
        }
        EXPECT_EQ(GroupXml(m_group), before);
        EXPECT_EQ(m_group.IsModified(), 0);
        EXPECT_FALSE(m_document.IsModified());
        EXPECT_EQ(Station(Number(1))->GetPoolingGroups().size(), links);
    }
}

TEST_F(DlgGroupMainTest, ResetSupplementaryFolder)
{
    OpenPooledProject(CDocTarnelQOV::kMethodYear2025);
    // Cancel keeps the read folder and its locked controls. Ok clears the read flag, enables the
    // checkbox, folder and browse, disables reset and sends one view update with a null object.
    for (const Answer answer : {Answer::Cancel, Answer::Ok})
    {
        // The folder is set and marked as read anew for each answer, so Ok in the second case
        // starts from the same state as Cancel.
        m_document.SetSupplementaryData(true, CExtString(m_folder / "supplementary"));
        m_document.SetSupplementaryRead();
        auto dialog = NewDialog();
        EXPECT_FALSE(Enabled(*dialog, "1634"));
        EXPECT_FALSE(Enabled(*dialog, "1592"));
        EXPECT_FALSE(Enabled(*dialog, "1616"));
        EXPECT_TRUE(Enabled(*dialog, "1493"));
        m_ask.shown.clear();
        m_ask.answers = {answer};
        m_view.hints.clear();
        m_view.objects.clear();
        Child<QPushButton>(*dialog, "1493")->click();
        ASSERT_EQ(m_ask.shown.size(), 1u);
        EXPECT_EQ(m_ask.shown[0].text,
                  "Are you sure you want to reset the supplementary data folder? This will remove all current "
                  "pooling groups, project pooling group station edits and any previous project supplementary "
                  "folder station data.");
        EXPECT_EQ(m_ask.shown[0].buttons, CIMessageService::Buttons::OkCancel);
        const bool reset = answer == Answer::Ok;
        EXPECT_EQ(m_document.IsSupplementaryRead(), !reset);
        EXPECT_EQ(Enabled(*dialog, "1634"), reset);
        EXPECT_EQ(Enabled(*dialog, "1592"), reset);
        EXPECT_EQ(Enabled(*dialog, "1616"), reset);
        EXPECT_EQ(Enabled(*dialog, "1493"), !reset);
        if (reset)
        {
            ASSERT_EQ(m_view.hints.size(), 1u);
            EXPECT_EQ(m_view.hints[0], 0xFFE80);
            EXPECT_EQ(m_view.objects[0], nullptr);
        }
        else
            EXPECT_TRUE(m_view.hints.empty());
    }
}

TEST_F(DlgGroupMainTest, BrowseStartsAtTheLastFolderAndKeepsTheChoice)
{
    OpenPooledProject(CDocTarnelQOV::kMethodYear2025);
    m_frame.SetLastSupplementaryDir("/data/last");
    auto dialog = NewDialog();
    Child<QCheckBox>(*dialog, "1634")->click();
    Child<QLineEdit>(*dialog, "1592")->setText("/typed");
    // An empty answer means the browser chose nothing: the typed text and the frame's last folder
    // both stay as they were.
    m_hooks.ExpectFolder("");
    Child<QPushButton>(*dialog, "1616")->click();
    ASSERT_EQ(m_hooks.folderBrowsers.size(), 1u);
    EXPECT_EQ(m_hooks.folderBrowsers[0].caption, "Select the directory to load supplementary station data from");
    EXPECT_EQ(m_hooks.folderBrowsers[0].directory, "/data/last");
    EXPECT_EQ(TextOf(*dialog, "1592"), "/typed");
    EXPECT_EQ(m_frame.GetLastSupplementaryDirectory(), "/data/last");

    // A chosen folder goes into both the folder field and the frame's last folder.
    m_hooks.ExpectFolder("/data/chosen");
    Child<QPushButton>(*dialog, "1616")->click();
    EXPECT_EQ(TextOf(*dialog, "1592"), "/data/chosen");
    EXPECT_EQ(m_frame.GetLastSupplementaryDirectory(), "/data/chosen");
}

TEST_F(DlgGroupMainTest, HelpOpensThePooledSummaryPage)
{
    OpenPooledProject(CDocTarnelQOV::kMethodYear2025);
    auto dialog = NewDialog();
    Child<QPushButton>(*dialog, "1597")->click();
    ASSERT_EQ(m_hooks.urls.size(), 1);
    EXPECT_TRUE(m_hooks.urls[0].endsWith("/Pooled-&-QMED-Analysis/Summary/")) << m_hooks.urls[0].toStdString();
}

// The core's two roads to the dialog: a new group through the registered
// runner, and the settings of an existing group in view mode.
TEST_F(DlgGroupMainTest, TheProjectCreatesAndViewsGroupsThroughTheRegisteredRunner)
{
    OpenPooledProject(CDocTarnelQOV::kMethodYear2025, 12);
    // Registering puts the dialog runner in place, and the forwarding host records each call's
    // mode, source group and subject.
    RegisterPooledDialogs();
    pooledui_test::CForwardingHost host;
    m_document.SetHost(&host);

    // The hook answers the next dialog shown: it checks the dialog's object name and clicks
    // Create.
    m_hooks.ExpectDialog([](QDialog& dialog) {
        EXPECT_EQ(dialog.objectName(), "266");
        dialog.findChild<QPushButton*>("1449")->click();
        return QDialog::Accepted;
    });
    CPoolingGroup* created = m_document.NewPoolingGroup();
    ASSERT_NE(created, nullptr);
    EXPECT_GT(created->GetStationCount(), 1);
    // Mode 0 is the new-group road.
    EXPECT_EQ(host.modes, std::vector<int>{0});

    // A null group shows no dialog, and the host still has one recorded call.
    m_document.ViewPoolingGroupSettings(nullptr);
    EXPECT_EQ(host.modes.size(), 1u);
    const std::string before = GroupXml(*created);
    m_hooks.ExpectDialog([](QDialog& dialog) {
        EXPECT_TRUE(dialog.findChild<QPushButton*>("1449")->isHidden());
        return QDialog::Rejected;
    });
    m_document.ViewPoolingGroupSettings(created);
    EXPECT_EQ(host.modes, (std::vector<int>{0, 1}));
    EXPECT_EQ(host.sources.back(), created);
    EXPECT_EQ(host.subjects.back(), m_site);
    EXPECT_EQ(GroupXml(*created), before);

    // The host and the runner are cleared, so later tests in the process do not reach this test's
    // host or dialog.
    m_document.SetHost(nullptr);
    SetPoolingGroupDialogRunner({});
}

}  // namespace
