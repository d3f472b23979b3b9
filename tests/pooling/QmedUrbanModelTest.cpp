/*
 * Tests the dialog models that pick the urban adjustment factor (UAF) for a pooling group's QMED,
 * one model for the 2008 method and one for 2025. Each test opens the reference site through the
 * fixture and builds a model on the document and group. It then sets inputs and reads back the
 * formatted texts, the refusal from CheckInputs or the answer from CanCommit, or it commits and
 * checks what the group stores and which view notifications were recorded. Expected UAF texts come
 * from local helpers that restate the equations and are printed to five decimals, as the model
 * prints them. CheckCommit holds the commit steps that both method years share.
 */
#include "project/QmedUrbanModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "pooling/PoolingDatasetSupport.h"
#include "pooling/PoolingGroup.h"
#include "stations/CatchmentDescriptors.h"

namespace
{

// The 2008 and 2025 UAFs written out from their published equations (not
// the program's), for the site's BFIHOST19 (scaled) of 0.5.
double QmedUrbanTestUAF2008(double urban, double factor, double primp, double bfihost19)
{
    // fu is the impervious share of the catchment. Worked for the default site: 0.3 × 0.1567 =
    // 0.04701, and 69.366 − 65.686 × 0.5 = 36.523, so the bracket is 1 + 0.04701 × (70/36.523 − 1)
    // = 1.04309. That gives 1.04701^1.25 × 1.04309^1.33 ≈ 1.0591 × 1.0577 = 1.12023.
    const double fu = factor * urban;
    return std::pow(1.0 + fu, 1.25) * std::pow(1.0 + fu * (primp / (69.366 - 65.686 * bfihost19) - 1.0), 1.33);
}

double QmedUrbanTestUAF2025(double urbext, double bfihost19Scaled)
{
    // Worked for URBEXT 0.1 and BFIHOST19scaled 0.5: a = 0.03, 67.0674 − 31.91 = 35.1574, and the
    // bracket is 1 + 0.03 × (70/35.1574 − 1) = 1.029732. That gives 1.03^1.8838 × 1.029732^3.52 =
    // 1.17212.
    const double a = 0.3 * urbext;
    return std::pow(1.0 + a, 1.8838) * std::pow(1.0 + a * (70.0 / (67.0674 - 63.82 * bfihost19Scaled) - 1.0), 3.52);
}

std::string QmedUrbanTestText(double value)
{
    char text[32];
    // Five fixed decimals, so an expected UAF can be compared with the model's text by plain
    // string equality.
    std::snprintf(text, sizeof text, "%.5f", value);
    return text;
}

// The site of interest: the reference catchment (AREA 100, BFIHOST19 and
// BFIHOST19scaled 0.5, SAAR 1000, FARL 1) with URBEXT2000 and URBEXT2015 0.1.
class QmedUrbanModelTest : public pooling_test::PoolingDatasetTest
{
protected:
    void OpenUrbanSite(int methodYear)
    {
        // Both URBEXT years are set to 0.1, so the site is the same whichever method reads it.
        Open({}, methodYear);
        CCatchmentDescriptors& descriptors = *m_site->GetDescriptors();
        descriptors.SetURBEXT(0.1, 2000);
        descriptors.SetURBEXT(0.1, 2015);
        // The group reads URBEXT2015 under the 2025 method and URBEXT2000 otherwise.
        m_group.SetURBEXTYear(methodYear == CDocTarnelQOV::kMethodYear2025 ? 2015 : 2000);
        // The modified flag is cleared, so any later IsModified of 1 can only come from a commit.
        m_group.SetModified(0);
    }
    void CheckCommit(int year);
};

TEST_F(QmedUrbanModelTest, DefaultColumnAndStartingInputs2008)
{
    OpenUrbanSite(CDocTarnelQOV::kMethodYear2008);
    CQmedUrban2008Model model(m_document, m_group);
    const CQmedUrban2008Model::DefaultTexts texts = model.GetDefaultTexts();
    // URBAN is 1.567 × 0.1 = 0.1567. On AREA 100 that is 15.67 km² or 1567 ha, and with factor 0.3
    // the impervious area is 4.70 km².
    EXPECT_EQ(texts.urbext2000, "0.10000");
    EXPECT_EQ(texts.urban, "0.15670");
    EXPECT_EQ(texts.urbanArea, "15.67");
    EXPECT_EQ(texts.hectares, "1567.00");
    EXPECT_EQ(texts.imperviousArea, "4.70");
    EXPECT_EQ(texts.primp, "70");
    EXPECT_EQ(texts.factor, "0.300");
    EXPECT_EQ(texts.method, m_group.GetQMEDMethodName());
    // A negative QMED shows as a dash. Other values are rounded to three decimals, so 12.3456
    // becomes 12.346.
    m_group.SetQmed(-1.0);
    EXPECT_EQ(CQmedUrban2008Model(m_document, m_group).GetDefaultTexts().qmed, "-");
    m_group.SetQmed(12.3456);
    EXPECT_EQ(CQmedUrban2008Model(m_document, m_group).GetDefaultTexts().qmed, "12.346");
    EXPECT_EQ(model.GetDefaultUAFText(), QmedUrbanTestText(QmedUrbanTestUAF2008(0.1567, 0.3, 70.0, 0.5)));
    EXPECT_EQ(model.GetDefaultUAFText(), "1.12023");
    EXPECT_EQ(model.GetPrimpEditText(), "70.000");
    EXPECT_EQ(model.GetFactorEditText(), "0.300");
    EXPECT_EQ(model.GetUrbanAreaEditText(), "15.67000");
    EXPECT_FALSE(model.IsUser());

    // Stored inputs take the place of the defaults.
    m_group.SetUrbanUserDefined(1);
    m_group.SetUserPrimp(55.0);
    m_group.SetUserImperviousFactor(0.4);
    m_group.SetUserUrbanArea(12.5);
    CQmedUrban2008Model stored(m_document, m_group);
    EXPECT_TRUE(stored.IsUser());
    EXPECT_EQ(stored.GetPrimpEditText(), "55.000");
    EXPECT_EQ(stored.GetFactorEditText(), "0.400");
    EXPECT_EQ(stored.GetUrbanAreaEditText(), "12.50000");
    EXPECT_EQ(stored.GetUserUAFText(), QmedUrbanTestText(QmedUrbanTestUAF2008(0.125, 0.4, 55.0, 0.5)));
}

TEST_F(QmedUrbanModelTest, UserColumn2008)
{
    OpenUrbanSite(CDocTarnelQOV::kMethodYear2008);
    struct Case
    {
        double urbanArea;
        double factor;
        const char* urbext;
        const char* urban;
        const char* hectares;
        const char* impervious;
        std::string uaf;
    };
    // With 20 km² on AREA 100, URBAN is 0.2, URBEXT2000 is 0.2/1.567 = 0.12763 and the impervious
    // area is 6.00. A zero area or a zero factor blanks the read-outs, yet the UAF is still
    // computed, with fu = 0. A negative area blanks everything.
    const Case cases[] = {
        {20.0, 0.3, "0.12763", "0.20000", "2000.00", "6.00", QmedUrbanTestText(QmedUrbanTestUAF2008(0.2, 0.3, 70, 0.5))},
        {0.0, 0.3, "-", "-", "-", "-", QmedUrbanTestText(QmedUrbanTestUAF2008(0.0, 0.3, 70, 0.5))},
        {20.0, 0.0, "0.12763", "0.20000", "2000.00", "-", QmedUrbanTestText(QmedUrbanTestUAF2008(0.2, 0.0, 70, 0.5))},
        // More urban area than 1.567 AREA: no URBEXT2000, and above AREA no UAF.
        {160.0, 0.3, "n/a", "1.60000", "16000.00", "48.00", "-"},
        {-1.0, 0.3, "-", "-", "-", "-", "-"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.urbanArea);
        // Each case starts from a new model, so no input carries over from the case before it.
        CQmedUrban2008Model model(m_document, m_group);
        model.SetImperviousFactor(c.factor);
        model.SetUrbanArea(c.urbanArea);
        const CQmedUrban2008Model::UserTexts texts = model.GetUserTexts();
        EXPECT_EQ(texts.urbext2000, c.urbext);
        EXPECT_EQ(texts.urban, c.urban);
        EXPECT_EQ(texts.hectares, c.hectares);
        EXPECT_EQ(texts.imperviousArea, c.impervious);
        EXPECT_EQ(model.GetUserUAFText(), c.uaf);
    }
    // Pins the helper to a literal, so a change to the helper cannot shift every expectation
    // unnoticed.
    EXPECT_EQ(QmedUrbanTestText(QmedUrbanTestUAF2008(0.2, 0.3, 70, 0.5)), "1.15493");
}

TEST_F(QmedUrbanModelTest, RefusalsOfOk2008InTheirOrder)
{
    OpenUrbanSite(CDocTarnelQOV::kMethodYear2008);
    using Refusal = CQmedUrban2008Model::Refusal;
    struct Case
    {
        double primp;
        double urbanArea;
        double factor;
        Refusal refusal;
    };
    // Checks run in the order PRimp, then urban area, then factor, and only the first failure is
    // reported: 101/200/2 fails all three and reports Primp. The upper bounds are inclusive, and
    // the urban-area limit is AREA itself (100), not 1.567 × AREA.
    const Case cases[] = {
        {101.0, 200.0, 2.0, Refusal::Primp},     {-1.0, 20.0, 0.3, Refusal::Primp},
        {70.0, 100.5, 2.0, Refusal::UrbanArea},  {70.0, -1.0, 0.3, Refusal::UrbanArea},
        {70.0, 20.0, 1.5, Refusal::Factor},      {70.0, 20.0, -1.0, Refusal::Factor},
        {100.0, 100.0, 1.0, Refusal::None},      {0.0, 0.0, 0.0, Refusal::None},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.primp << " " << c.urbanArea << " " << c.factor);
        CQmedUrban2008Model model(m_document, m_group);
        model.SetPrimp(c.primp);
        model.SetUrbanArea(c.urbanArea);
        model.SetImperviousFactor(c.factor);
        // While "Default" is chosen, CheckInputs returns None whatever the inputs are.
        EXPECT_EQ(model.CheckInputs(), Refusal::None);  // "Default" checks nothing
        model.SetUser(true);
        EXPECT_EQ(model.CheckInputs(), c.refusal);
    }
    EXPECT_STREQ(CQmedUrban2008Model::RefusalText(Refusal::Primp), "PRimp must be between 0 and 100");
    EXPECT_STREQ(CQmedUrban2008Model::RefusalText(Refusal::UrbanArea),
                 "Urban area must not be greater than the catchment area");
    EXPECT_STREQ(CQmedUrban2008Model::RefusalText(Refusal::Factor), "Impervious Fraction bust be between 0 and 1");
}

// An empty urban-area box is its own refusal, which asks for the area; a
// typed -1 is still out of range.
TEST_F(QmedUrbanModelTest, AMissingUrbanAreaIsAskedFor2008)
{
    OpenUrbanSite(CDocTarnelQOV::kMethodYear2008);
    using Refusal = CQmedUrban2008Model::Refusal;
    CQmedUrban2008Model model(m_document, m_group);
    model.SetUser(true);
    // kNoValue stands for an empty box and is refused apart from any typed number.
    model.SetUrbanArea(CQmedUrban2008Model::kNoValue);
    EXPECT_EQ(model.CheckInputs(), Refusal::NoUrbanArea);
    EXPECT_STREQ(CQmedUrban2008Model::RefusalText(model.CheckInputs()), "Enter the urban area in km\u00b2.");
    EXPECT_EQ(model.GetUserUAFText(), "-");
    EXPECT_EQ(model.GetUserTexts().urban, "-");
    model.SetUrbanArea(-1.0);
    EXPECT_EQ(model.CheckInputs(), Refusal::UrbanArea);
}

TEST_F(QmedUrbanModelTest, CatchmentWithoutAreaGivesNoUserUAF2008)
{
    OpenUrbanSite(CDocTarnelQOV::kMethodYear2008);
    // On a zero-area catchment no URBAN can be derived, so every read-out is a dash.
    m_site->GetDescriptors()->SetArea(0.0);
    CQmedUrban2008Model model(m_document, m_group);
    model.SetUrbanArea(0.0);
    const CQmedUrban2008Model::UserTexts texts = model.GetUserTexts();
    EXPECT_EQ(texts.urbext2000, "-");
    EXPECT_EQ(texts.urban, "-");
    EXPECT_EQ(model.GetUserUAFText(), "-");
    model.SetUser(true);
    // An urban area of 0 is not above AREA 0, so the refusal is NoUAF. An area of 5 exceeds it and
    // is refused as UrbanArea first.
    EXPECT_EQ(model.CheckInputs(), CQmedUrban2008Model::Refusal::NoUAF);
    model.SetUrbanArea(5.0);
    EXPECT_EQ(model.CheckInputs(), CQmedUrban2008Model::Refusal::UrbanArea);
}

TEST_F(QmedUrbanModelTest, KindsAndValues2025)
{
    OpenUrbanSite(CDocTarnelQOV::kMethodYear2025);
    CQmedUrban2025Model model(m_document, m_group);
    EXPECT_EQ(model.GetURBEXT2015Text(), "0.10000");
    EXPECT_EQ(model.GetDefaultUAFText(), QmedUrbanTestText(QmedUrbanTestUAF2025(0.1, 0.5)));
    EXPECT_EQ(model.GetDefaultUAFText(), "1.17212");
    EXPECT_STREQ(CQmedUrban2025Model::KindText(0), "URBEXT");
    EXPECT_STREQ(CQmedUrban2025Model::KindText(1), "URBAN proportion");
    EXPECT_STREQ(CQmedUrban2025Model::KindText(2), "OS Open Built Up Extents proportion");
    model.SetUser(true);
    struct Case
    {
        int kind;
        double value;
        const char* urbext;
        const char* urban;
        const char* builtUp;
        std::string uaf;
    };
    // Kind 0 takes the value as URBEXT. Kind 1 scales it by 0.7806 (0.5 gives 0.39030) and kind 2
    // by 0.6469 (0.5 gives 0.32345). Values outside 0..1 blank all texts and block the commit.
    const Case cases[] = {
        {0, 0.2, "0.20000", "-", "-", QmedUrbanTestText(QmedUrbanTestUAF2025(0.2, 0.5))},
        {1, 0.5, "0.39030", "0.50000", "-", QmedUrbanTestText(QmedUrbanTestUAF2025(0.5 * 0.7806, 0.5))},
        {2, 0.5, "0.32345", "-", "0.50000", QmedUrbanTestText(QmedUrbanTestUAF2025(0.5 * 0.6469, 0.5))},
        {0, 1.2, "-", "-", "-", "-"},
        {0, -1.0, "-", "-", "-", "-"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.value);
        model.SetKindAndValue(c.kind, c.value);
        const CQmedUrban2025Model::UserTexts texts = model.GetUserTexts();
        EXPECT_EQ(texts.urbext, c.urbext);
        EXPECT_EQ(texts.urban, c.urban);
        EXPECT_EQ(texts.builtUp, c.builtUp);
        EXPECT_EQ(model.GetUserUAFText(), c.uaf);
        EXPECT_EQ(model.CanCommit(), c.value >= 0.0 && c.value <= 1.0);
    }
    EXPECT_EQ(QmedUrbanTestText(QmedUrbanTestUAF2025(0.2, 0.5)), "1.36764");
    // "Default" may always commit; a value's read-outs need "User Defined".
    model.SetUser(false);
    // Turning "User Defined" off allows a commit again, and it blanks the user read-outs even for
    // a valid value.
    EXPECT_TRUE(model.CanCommit());
    model.SetKindAndValue(0, 0.2);
    EXPECT_EQ(model.GetUserTexts().urbext, "-");
    EXPECT_EQ(model.GetUserUAFText(), "-");
}

TEST_F(QmedUrbanModelTest, CappedUAF2025)
{
    OpenUrbanSite(CDocTarnelQOV::kMethodYear2025);
    CCatchmentDescriptors& descriptors = *m_site->GetDescriptors();
    descriptors.SetURBEXT(0.5, 2015);
    descriptors.SetBFIHOST19Scaled(0.9);
    // The unclamped UAF here is about 13.42. The model shows 10.00000, so its default UAF is
    // capped at 10.
    ASSERT_GT(QmedUrbanTestUAF2025(0.5, 0.9), 13.4);
    CQmedUrban2025Model model(m_document, m_group);
    EXPECT_EQ(model.GetDefaultUAFText(), "10.00000");
    EXPECT_EQ(model.GetUserTexts().urbext, "-");
}

// Commits "User Defined" (2008: PRimp 60, factor 0.25, urban area 20; 2025:
// URBAN proportion 0.5), the same again, then "Default".
void QmedUrbanModelTest::CheckCommit(int year)
{
    {
        OpenUrbanSite(year);
        const bool is2025 = year == CDocTarnelQOV::kMethodYear2025;
        // The user UAF uses URBAN 20/100 = 0.2 with factor 0.25 and PRimp 60 under 2008. Under
        // 2025 it uses URBEXT 0.5 × 0.7806.
        const double userUAF = is2025 ? QmedUrbanTestUAF2025(0.5 * 0.7806, 0.5)
                                      : QmedUrbanTestUAF2008(0.2, 0.25, 60.0, 0.5);
        const double defaultUAF = is2025 ? QmedUrbanTestUAF2025(0.1, 0.5) : QmedUrbanTestUAF2008(0.1567, 0.3, 70, 0.5);
        auto commit = [&](bool user, double area) {
            // The recorded view traffic is cleared, so each commit's notifications are checked on
            // their own. The area argument is used only by the 2008 model.
            m_view.hints.clear();
            m_view.objects.clear();
            if (is2025)
            {
                CQmedUrban2025Model model(m_document, m_group);
                model.SetUser(user);
                model.SetKindAndValue(1, 0.5);
                model.Commit();
            }
            else
            {
                CQmedUrban2008Model model(m_document, m_group);
                model.SetUser(user);
                model.SetPrimp(60.0);
                model.SetImperviousFactor(0.25);
                model.SetUrbanArea(area);
                model.Commit();
            }
        };

        commit(true, 20.0);
        EXPECT_NEAR(m_group.GetUrbanAdjustmentFactor(), userUAF, 1e-5);
        EXPECT_EQ(m_group.IsUrbanUserDefined(), 1);
        EXPECT_EQ(m_group.IsModified(), 1);
        // A changing commit sends exactly one update, with this hint and the group as its object.
        EXPECT_EQ(m_view.hints, std::vector<int>{0xFFE80});
        ASSERT_EQ(m_view.objects.size(), 1u);
        EXPECT_EQ(m_view.objects[0], static_cast<CObject*>(&m_group));
        if (is2025)
        {
            EXPECT_EQ(m_group.GetUserValueType(), 1);
            EXPECT_DOUBLE_EQ(m_group.GetUrbanUserValue(), 0.5);
        }
        else
        {
            EXPECT_DOUBLE_EQ(m_group.GetPRimp(), 60.0);
            EXPECT_DOUBLE_EQ(m_group.GetImperviousFactor(), 0.25);
            EXPECT_DOUBLE_EQ(m_group.GetUrbanArea(), 20.0);
        }
        // The group's own recomputation gives the UAF the dialog showed.
        m_group.CalcUAF();
        EXPECT_NEAR(m_group.GetUrbanAdjustmentFactor(), userUAF, 1e-5);

        // The same choice again does not mark the group.
        m_group.SetModified(0);
        // Repeating an identical user-defined commit leaves the group unmarked.
        commit(true, 20.0);
        EXPECT_EQ(m_group.IsModified(), 0);

        // "Default" clears the flag and keeps the stored inputs.
        commit(false, 30.0);
        EXPECT_NEAR(m_group.GetUrbanAdjustmentFactor(), defaultUAF, 1e-5);
        EXPECT_EQ(m_group.IsUrbanUserDefined(), 0);
        EXPECT_EQ(m_group.IsModified(), 1);
        if (is2025)
            EXPECT_DOUBLE_EQ(m_group.GetUrbanUserValue(), 0.5);
        else
            EXPECT_DOUBLE_EQ(m_group.GetUrbanArea(), 20.0);
        EXPECT_FALSE(m_group.GetDashboardFlag());
    }
}

TEST_F(QmedUrbanModelTest, CommitStoresTheChoiceAndTellsTheViews2008)
{
    CheckCommit(CDocTarnelQOV::kMethodYear2008);
}

TEST_F(QmedUrbanModelTest, CommitStoresTheChoiceAndTellsTheViews2025)
{
    CheckCommit(CDocTarnelQOV::kMethodYear2025);
}

TEST_F(QmedUrbanModelTest, CappedCommitRaisesTheDashboardFlag2025)
{
    OpenUrbanSite(CDocTarnelQOV::kMethodYear2025);
    m_site->GetDescriptors()->SetBFIHOST19Scaled(0.9);
    ASSERT_GT(QmedUrbanTestUAF2025(1.0, 0.9), 10.0);
    ASSERT_LT(QmedUrbanTestUAF2025(0.1, 0.9), 10.0);
    for (const double value : {1.0, 0.1})
    {
        SCOPED_TRACE(value);
        CQmedUrban2025Model model(m_document, m_group);
        model.SetUser(true);
        model.SetKindAndValue(0, value);
        model.Commit();
        // The flag rises only when the UAF is capped. Commits run in the order 1.0 then 0.1, so
        // the second commit also shows the flag dropping again on the same group.
        EXPECT_EQ(m_group.GetDashboardFlag(), value == 1.0);
        EXPECT_NEAR(m_group.GetUrbanAdjustmentFactor(), std::min(10.0, QmedUrbanTestUAF2025(value, 0.9)), 1e-5);
    }
}

}  // namespace
