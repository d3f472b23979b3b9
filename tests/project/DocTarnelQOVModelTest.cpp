// The project document's data model: a new project's settings, the ranges of
// the setters, the curve grid, the return periods on their scales, the
// fitting selections and the pass-throughs of the current pooling group.

#include "project/DocTarnelQOV.h"

#include "pooling/PoolingGroup.h"
#include "project/FrameState.h"
#include "series/BootstrapStore.h"
#include "stations/Station.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace
{

// Makes the document the open project for the life of the object.
class ModelOpenProject
{
public:
    // Saves the previous open project returned by SetProjectDocument and restores it on
    // destruction, so tests leave the global as they found it.
    explicit ModelOpenProject(CDocTarnelQOV* document) : m_before(SetProjectDocument(document)) {}
    ~ModelOpenProject() { SetProjectDocument(m_before); }

private:
    CDocTarnelQOV* m_before;
};

TEST(DocTarnelQOVModelTest, NewProjectSettings)
{
    // The frame state is cleared only while the document is built, so its defaults come from no
    // frame state; the donor group size of 10 depends on this.
    CFrameState* const before = SetFrameState(nullptr);
    CDocTarnelQOV doc;
    SetFrameState(before);

    EXPECT_EQ(doc.GetMethodYear(), 2025);
    EXPECT_FALSE(doc.IsMethodYearLocked());
    EXPECT_EQ(doc.GetMethodText(), "Method: 2025");
    EXPECT_EQ(doc.GetResamplingCount(), 199);
    EXPECT_EQ(doc.GetConfidenceLevel(), 95);
    int minimum = 0;
    int maximum = 0;
    // The range is returned through the two reference parameters.
    doc.GetCIRange(minimum, maximum);
    EXPECT_EQ(minimum, 80);
    EXPECT_EQ(maximum, 95);
    EXPECT_EQ(doc.GetCIDisplay(), 1u);
    EXPECT_EQ(doc.GetSeedUseTime(), 1);
    int fitting = 0;
    int technique = 0;
    int skewness = -1;
    doc.GetSiteCISettings(fitting, technique, skewness);
    EXPECT_EQ(fitting, 8);
    EXPECT_EQ(technique, 4);
    EXPECT_EQ(skewness, 0);
    EXPECT_EQ(doc.GetPotDispersion(), 1.38);
    EXPECT_EQ(doc.GetHeterogeneitySimulations(), 500);
    EXPECT_EQ(doc.GetCurvePointCount(), 25);
    EXPECT_EQ(doc.GetReducedVariate(), 0);
    EXPECT_EQ(doc.GetUsePotQmed(), 1);
    EXPECT_EQ(doc.GetUseRejectedPeriods(), 0);
    // Nine colour slots, 0 to 8: distribution colour i starts as i, and every map colour starts at
    // 15.
    for (int i = 0; i < 9; ++i)
    {
        EXPECT_EQ(doc.GetDistributionColour(i), i);
        EXPECT_EQ(doc.GetMapColour(i), 15);
    }
    EXPECT_EQ(doc.GetCoastlineColour(), 0);
    EXPECT_EQ(doc.GetCoastlinePenWidth(), 1);
    EXPECT_EQ(doc.GetMemberColour(), 9);
    EXPECT_EQ(doc.GetMarkerSize(), 10000);
    EXPECT_EQ(doc.GetSupplementaryStationColour(), 9);
    EXPECT_EQ(doc.GetEditedStationColour(), 13);
    EXPECT_EQ(doc.GetCurveLineOptionA(), 2);
    EXPECT_EQ(doc.GetCurveLineOptionB(), 0);
    EXPECT_EQ(doc.GetCurveLineOptionC(), 0);
    EXPECT_EQ(doc.GetSiteStandardisation(), 1);
    EXPECT_EQ(doc.GetPooledStandardisation(), 1);
    EXPECT_EQ(doc.GetHistoricStandardiseMode(), 3);
    EXPECT_EQ(doc.GetMaxDonorGroupSize(), 10);  // no frame state
    EXPECT_EQ(doc.GetDonorDialogOption(), 1);
    EXPECT_EQ(doc.GetGroupOption(), 1);
    // All bits set is the file version of a project that has never been read.
    EXPECT_EQ(doc.GetFileVersion(), 0xFFFFFFFFu);
    EXPECT_FALSE(doc.HasSelectedFittings());
    EXPECT_FALSE(doc.HasSelectedGroupFittings());
    EXPECT_EQ(doc.GetActivePoolingGroup(), nullptr);
    EXPECT_EQ(doc.GetHost(), nullptr);
    // The document's own flag is clear while the deep check, which also asks the settings records,
    // reports modified.
    EXPECT_FALSE(doc.IsModified());
    // The settings records start modified until the project is saved or read.
    EXPECT_TRUE(doc.IsModifiedDeep());
}

TEST(DocTarnelQOVModelTest, SettersRefuseOutOfRangeValues)
{
    struct Case
    {
        const char* name;
        std::function<void(CDocTarnelQOV&)> change;
        std::function<bool(const CDocTarnelQOV&)> unchanged;
    };
    const auto display = [](const CDocTarnelQOV& d) { return d.GetCIDisplay() == 1u; };
    const auto colour0 = [](const CDocTarnelQOV& d) { return d.GetDistributionColour(0) == 0; };
    const auto lineA = [](const CDocTarnelQOV& d) { return d.GetCurveLineOptionA() == 2; };
    const Case refused[] = {
        {"display 3", [](CDocTarnelQOV& d) { d.SetCIDisplay(3); }, display},
        {"colour slot 9", [](CDocTarnelQOV& d) { d.SetDistributionColour(9, 3); }, colour0},
        {"colour 16", [](CDocTarnelQOV& d) { d.SetDistributionColour(0, 16); }, colour0},
        {"line -1", [](CDocTarnelQOV& d) { d.SetCurveLineOptionA(-1); }, lineA},
    };
    // Each refused change runs on a fresh document and must leave both the value and the modified
    // flag untouched.
    for (const Case& c : refused)
    {
        CDocTarnelQOV doc;
        c.change(doc);
        EXPECT_TRUE(c.unchanged(doc)) << c.name;
        EXPECT_FALSE(doc.IsModified()) << c.name;
    }

    CDocTarnelQOV doc;
    // An accepted value marks the document modified.
    doc.SetCIDisplay(2);
    EXPECT_EQ(doc.GetCIDisplay(), 2u);
    EXPECT_TRUE(doc.IsModified());
    doc.SetDistributionColour(8, 15);
    EXPECT_EQ(doc.GetDistributionColour(8), 15);
    // Reads outside slots 0 to 8 give 0.
    EXPECT_EQ(doc.GetDistributionColour(9), 0);
    EXPECT_EQ(doc.GetDistributionColour(-1), 0);
    doc.SetMapColour(7, 4);
    // Slot 9 is refused, so reading it gives 0 while slot 7 keeps 4.
    doc.SetMapColour(9, 4);
    EXPECT_EQ(doc.GetMapColour(7), 4);
    EXPECT_EQ(doc.GetMapColour(9), 0);
}

TEST(DocTarnelQOVModelTest, StandardisationSettersUseTheRecords)
{
    CDocTarnelQOV doc;
    // Clearing first makes the deep flag reflect only the calls that follow.
    doc.ClearSettingsModified();
    // 4 is refused: the value stays 1 and no record becomes modified.
    doc.SetSiteStandardisation(4);
    EXPECT_EQ(doc.GetSiteStandardisation(), 1);
    EXPECT_FALSE(doc.IsModifiedDeep());
    doc.SetSiteStandardisation(3);
    int option = -1;
    // GetSiteStandardiseMode returns the mode and also writes the option; both are 3.
    EXPECT_EQ(doc.GetSiteStandardiseMode(option), 3);
    EXPECT_EQ(option, 3);
    EXPECT_TRUE(doc.GetSiteStandardiseRecord().IsModified());
    EXPECT_TRUE(doc.IsModifiedDeep());

    // The pooled and historic setters change what their getters return.
    doc.SetPooledStandardiseMode(0);
    EXPECT_EQ(doc.GetPooledStandardisation(), 0);
    doc.SetHistoricStandardiseMode(1);
    EXPECT_EQ(doc.GetHistoricStandardiseMode(), 1);
}

// Curve grid with the largest return period 1000. Expected positions by
// hand: logistic ln(999) = 6.906755, Gumbel -ln(-ln(0.999)) = 6.907255; the
// step is single precision, hence the tolerance.
TEST(DocTarnelQOVModelTest, CurveGrid)
{
    CDocTarnelQOV doc;
    // Required because GetMaxReducedVariate returns 0 when no project is open, as the next test
    // shows.
    ModelOpenProject open(&doc);
    struct Case
    {
        int kind;
        double first;
        double last;
        int start;
        double atT2;
        std::function<double(double)> probability;
    };
    // Kind 0 (logistic) starts at -5 with curve start 5 and has position 0 at T = 2 (ln 1). Kind 1
    // (Gumbel) starts at -2 with curve start 2 and has -ln(ln 2) = 0.366513 at T = 2.
    const Case cases[] = {
        {0, -5.0, 6.906755, 5, 0.0, [](double x) { return 1.0 / (1.0 + std::exp(-x)); }},
        {1, -2.0, 6.907255, 2, 0.366513, [](double x) { return std::exp(-std::exp(-x)); }},
    };
    for (const Case& c : cases)
    {
        doc.BuildCurvePositions(c.kind);
        EXPECT_EQ(doc.GetReducedVariate(), c.kind);
        const std::vector<double> x = doc.GetCurvePositions();
        const std::vector<double> p = doc.GetCurveProbabilities();
        ASSERT_EQ(x.size(), 25u);
        ASSERT_EQ(p.size(), 25u);
        EXPECT_NEAR(x.front(), c.first, 1e-5) << c.kind;
        EXPECT_NEAR(x.back(), c.last, 1e-5) << c.kind;
        // Each probability is the distribution function at its position: 1/(1+e^-x) for kind 0,
        // exp(-e^-x) for kind 1.
        for (std::size_t i = 0; i < x.size(); ++i)
            EXPECT_NEAR(p[i], c.probability(x[i]), 1e-12) << c.kind << " #" << i;
        // ln 999 = 6.907 rounds up to 7 for both kinds.
        EXPECT_EQ(doc.GetMaxReducedVariate(), 7) << c.kind;
        EXPECT_EQ(doc.GetCurveStart(), c.start);
        EXPECT_NEAR(doc.GetReducedVariateAtT2(), c.atT2, 1e-6);

        // T = 100: ln 99 = 4.595 and 4.600 both round up to 5; the changed
        // list rebuilds the grid on the next call.
        doc.SetReturnPeriods({2, 10, 100});
        EXPECT_EQ(doc.GetMaxReducedVariate(), 5) << c.kind;
        EXPECT_NEAR(doc.GetCurvePositions().back(), c.kind == 0 ? std::log(99.0) : 4.600149, 1e-5) << c.kind;
        // Restoring T = 1000 brings back the original last position.
        doc.SetReturnPeriods({2, 10, 100, 1000});
        EXPECT_NEAR(doc.GetCurvePositions().back(), c.last, 1e-5) << c.kind;
    }

    // Kinds other than 0 and 1 change nothing.
    doc.BuildCurvePositions(2);
    // Kind 2 is ignored, so the reduced variate stays at 1 from the Gumbel case.
    EXPECT_EQ(doc.GetReducedVariate(), 1);

    // Both 9 and 101 are refused, so the count stays 25 and the grid keeps 25 points, while 10
    // below is accepted.
    doc.SetCurvePointCount(9);
    doc.SetCurvePointCount(101);
    EXPECT_EQ(doc.GetCurvePointCount(), 25);
    EXPECT_EQ(doc.GetCurvePositions().size(), 25u);
    doc.BuildCurvePositions(0);
    // Changing the point count rebuilds the grid: 10 points from -5 to ln 999, with matching
    // probabilities.
    doc.SetCurvePointCount(10);
    const std::vector<double> ten = doc.GetCurvePositions();
    ASSERT_EQ(ten.size(), 10u);
    EXPECT_NEAR(ten.front(), -5.0, 1e-12);
    EXPECT_NEAR(ten.back(), std::log(999.0), 1e-5);
    EXPECT_EQ(doc.GetCurveProbabilities().size(), 10u);
}

TEST(DocTarnelQOVModelTest, MaxReducedVariateNeedsAnOpenProject)
{
    CDocTarnelQOV doc;
    ModelOpenProject none(nullptr);
    // With no open project the largest reduced variate is 0.
    EXPECT_EQ(doc.GetMaxReducedVariate(), 0);
}

TEST(DocTarnelQOVModelTest, ReturnPeriodsOnTheirScales)
{
    CDocTarnelQOV doc;
    doc.SetReturnPeriods({1, 2, 100});
    // Hand values: T = 1 is raised to 1.00001; probabilities 1 - 1/T;
    // logistic ln(T - 1); Gumbel -ln(-ln(1 - 1/T)).
    const double t1 = 1.00001;
    struct Case
    {
        int kind;
        int scale;
        std::vector<double> expected;
    };
    // Scales 0 and 7 both return the periods themselves, scale 1 returns probabilities, and scale
    // 2 returns reduced variates for the current kind.
    const Case cases[] = {
        {0, 0, {t1, 2.0, 100.0}},
        {0, 7, {t1, 2.0, 100.0}},
        {0, 1, {1.0 - 1.0 / t1, 0.5, 0.99}},
        {0, 2, {std::log(t1 - 1.0), 0.0, std::log(99.0)}},
        {1, 2, {-std::log(-std::log(1.0 - 1.0 / t1)), 0.366512920581664, 4.600149226776579}},
    };
    for (const Case& c : cases)
    {
        doc.BuildCurvePositions(c.kind);
        const std::vector<double> values = doc.GetReturnPeriods(c.scale);
        ASSERT_EQ(values.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_NEAR(values[i], c.expected[i], 1e-9) << c.kind << "/" << c.scale << " #" << i;
    }
    // The largest return period is the last of the three, 100.
    EXPECT_EQ(doc.GetLargestReturnPeriod(), 100);
}

TEST(DocTarnelQOVModelTest, FittingSelections)
{
    CDocTarnelQOV doc;
    // The defaults pick codes 0, 2 and 6 with option 2; every other code has option 0 and is
    // neither selected nor enabled for groups.
    doc.SetDefaultFittings();
    for (int code = 0; code < 7; ++code)
    {
        const bool chosen = code == 0 || code == 2 || code == 6;
        EXPECT_EQ(doc.GetSelectedFittingOption(code), chosen ? 2 : 0) << code;
        EXPECT_EQ(doc.GetFittingSelection(code, 2, 0), chosen) << code;
        EXPECT_EQ(doc.IsGroupDistributionSelected(code), chosen) << code;
        EXPECT_EQ(doc.IsGroupDistributionEnabled(code), chosen) << code;
    }
    EXPECT_TRUE(doc.HasSelectedFittings());
    EXPECT_TRUE(doc.HasSelectedGroupFittings());
    // Code 9 is not selected by default, and code 8 can be selected directly.
    EXPECT_FALSE(doc.IsGroupDistributionSelected(9));
    doc.SetGroupDistributionSelected(8, true);
    EXPECT_TRUE(doc.IsGroupDistributionSelected(8));

    // User distributions count up to the first record without a name.
    tag_user_parameters included;
    included.name = "A";
    tag_user_parameters excluded = included;
    excluded.excluded = tag_user_parameters::kExcluded;
    tag_user_parameters unnamed;
    // Of the three records before the unnamed one, the excluded record is not counted, giving 2;
    // the fifth record lies past the stop.
    doc.SetUserFittings({included, excluded, included, unnamed, included});
    EXPECT_TRUE(doc.HasUserFittings());
    EXPECT_EQ(doc.CountUserFittings(), 2);
}

TEST(DocTarnelQOVModelTest, GroupSiteDistributionOption)
{
    CDocTarnelQOV doc;
    EXPECT_EQ(doc.GetGroupSiteDistOption(), 0);  // logistic, pooled by median
    doc.BuildCurvePositions(1);
    EXPECT_EQ(doc.GetGroupSiteDistOption(), 2);  // Gumbel, distribution index 1
    doc.GetGroupSiteDistRecord().SetDistributionIndex(0);
    EXPECT_EQ(doc.GetGroupSiteDistOption(), 1);
    doc.BuildCurvePositions(0);
    // The option stays 1 after the pooled standardisation mode is set to 0, so it follows the
    // distribution index here.
    doc.SetPooledStandardiseMode(0);
    EXPECT_EQ(doc.GetGroupSiteDistOption(), 1);
}

// With no active group, the setters change nothing and the getters return 1.0, 1.0 and 0. Once a
// group is active they read and write that group.
TEST(DocTarnelQOVModelTest, CurrentGroupPassThroughs)
{
    CDocTarnelQOV doc;
    doc.SetGroupUAF(3.0);
    doc.SetGroupFfcQmed(40.0);
    doc.SetGroupFfcDerived(1);
    EXPECT_EQ(doc.GetGroupUAF(), 1.0);
    EXPECT_EQ(doc.GetGroupFfcQmed(), 1.0);
    EXPECT_EQ(doc.IsGroupFfcDerived(), 0);

    auto owned = std::make_unique<CPoolingGroup>();
    CPoolingGroup* group = owned.get();
    ASSERT_TRUE(doc.AppendPoolingGroup(owned));
    // Sending this update with the group makes it the active group, as the next check requires.
    doc.UpdateAllViewsEx(nullptr, 0x800, group);
    ASSERT_EQ(doc.GetActivePoolingGroup(), group);
    doc.SetGroupUAF(1.25);
    doc.SetGroupFfcQmed(40.0);
    doc.SetGroupFfcDerived(1);
    EXPECT_EQ(group->GetUrbanAdjustmentFactor(), 1.25);
    EXPECT_EQ(doc.GetGroupUAF(), 1.25);
    EXPECT_EQ(doc.GetGroupFfcQmed(), 40.0);
    EXPECT_EQ(doc.IsGroupFfcDerived(), 1);
}

TEST(DocTarnelQOVModelTest, ListsAndTexts)
{
    CDocTarnelQOV doc;
    EXPECT_FALSE(doc.HasPoolingGroups());
    EXPECT_EQ(doc.GetPoolingGroupAt(0), nullptr);
    std::unique_ptr<CPoolingGroup> none;
    // A null group is refused.
    EXPECT_FALSE(doc.AppendPoolingGroup(none));
    auto group = std::make_unique<CPoolingGroup>();
    ASSERT_TRUE(doc.AppendPoolingGroup(group));
    // A successful append takes the group and leaves the caller's pointer empty.
    EXPECT_EQ(group, nullptr);
    EXPECT_TRUE(doc.HasPoolingGroups());
    EXPECT_NE(doc.GetPoolingGroupAt(0), nullptr);
    EXPECT_EQ(doc.GetPoolingGroupAt(1), nullptr);
    // Indexes outside the list give null rather than failing.
    EXPECT_EQ(doc.GetPoolingGroupAt(-1), nullptr);

    doc.SetProjectPath("/data/projects/Mill Brook.v2.txml");
    // The stem drops the folder and only the last extension, keeping ".v2".
    EXPECT_EQ(doc.GetProjectStem(), "Mill Brook.v2");
    doc.SetMethodYear(2008);
    EXPECT_EQ(doc.GetMethodText(), "Method: 2008");

    CPeakFlowsDataset dataset;
    CPeakFlowsManifestEntry entry(27001);
    dataset.GetManifest().AddEntry(entry);
    doc.SetPeakFlowsDataset(dataset);
    // Only numbers listed in the dataset's manifest count as dataset stations.
    EXPECT_TRUE(doc.IsDatasetStation(27001));
    EXPECT_FALSE(doc.IsDatasetStation(27002));
}

TEST(DocTarnelQOVModelTest, ModifiedDeepAndClearing)
{
    CDocTarnelQOV doc;
    doc.ClearSettingsModified();
    EXPECT_FALSE(doc.IsModifiedDeep());

    struct Case
    {
        const char* name;
        std::function<void(CDocTarnelQOV&)> change;
    };
    // Each change must set the deep flag, and ClearSettingsModified must reset it, for the
    // document and for each of the four records.
    const Case cases[] = {
        {"document", [](CDocTarnelQOV& d) { d.SetUsePotQmed(0); }},
        {"return periods", [](CDocTarnelQOV& d) { d.SetReturnPeriods({2, 200}); }},
        {"site fittings", [](CDocTarnelQOV& d) { d.SetSelectedFittingOption(1, 4); }},
        {"site standardisation", [](CDocTarnelQOV& d) { d.SetSiteStandardisation(3); }},
        {"user fittings", [](CDocTarnelQOV& d) { d.SetUserFittings({}); }},
    };
    for (const Case& c : cases)
    {
        c.change(doc);
        EXPECT_TRUE(doc.IsModifiedDeep()) << c.name;
        doc.ClearSettingsModified();
        EXPECT_FALSE(doc.IsModifiedDeep()) << c.name;
    }

    // Records outside the four leave the question alone.
    doc.SetPooledStandardiseMode(0);
    doc.SetHistoricStandardiseMode(1);
    // The pooled and historic standardisation records are not part of the deep check.
    EXPECT_FALSE(doc.IsModifiedDeep());

    auto group = std::make_unique<CPoolingGroup>();
    CPoolingGroup* added = group.get();
    doc.AppendPoolingGroup(group);
    EXPECT_TRUE(doc.IsModifiedDeep());  // a new group is modified
    // Clearing the group's own flag clears the deep check again, so groups are counted in it.
    added->SetModified(0);
    EXPECT_FALSE(doc.IsModifiedDeep());
}

// Destroying the open project's document sets the open project to null and empties the shared
// bootstrap store.
TEST(DocTarnelQOVModelTest, ClosingReleasesTheStoredBootstrapResults)
{
    CStation station;
    BootstrapKey key;
    key.station = &station;
    key.scale = 2.0f;
    CBootstrapStore& store = CBootstrapStore::Instance();
    {
        // The open project's document.
        CDocTarnelQOV doc;
        // Not restored by hand: the document's destruction resets the open project, as checked
        // after the block.
        SetProjectDocument(&doc);
        // Two points are stored, with the key naming the local station.
        store.StoreBounds(key, {1.0, 2.0}, {3.0, 4.0}, 1);
        ASSERT_EQ(store.GetPointCount(), 2);
    }
    EXPECT_EQ(GetProjectDocument(), nullptr);
    EXPECT_EQ(store.GetPointCount(), 0);
    EXPECT_EQ(store.GetStation(), nullptr);
}

} // namespace
