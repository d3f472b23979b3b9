// The maximum-likelihood fit of the historical analysis on a station's
// records.

#include "SeriesTestSupport.h"
#include "TestRecordOwner.h"

#include "series/AnnualMaxima.h"
#include "series/HistoricData.h"
#include "series/HistoricLikelihood.h"
#include "series/InvertMatrix.h"
#include "series/ParameterSet.h"

#include <boost/numeric/ublas/matrix.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace series_test;

namespace
{

using Matrix = CHistoricData::Matrix;

// The exact optimum of the systematic fit of the sample station's 30 annual
// maxima (high-precision optimisation), stated with the analysis.
constexpr double kOptimumLocation = 99.87960;
constexpr double kOptimumScale = 19.44293;
constexpr double kOptimumShape = -0.106532;
constexpr double kOptimumObjective = 148.7727893;
// The exact Hessian there.
constexpr double kExactHessian[3][3] = {{0.027924, -0.014531, -0.425511},
                                        {-0.014531, 0.120434, 0.793589},
                                        {-0.425511, 0.793589, 84.430300}};

Matrix Filled(double value)
{
    Matrix m(3, 3);
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j)
            m(i, j) = value;
    return m;
}

bool AllEqual(const Matrix& m, double value)
{
    for (std::size_t i = 0; i < m.size1(); ++i)
        for (std::size_t j = 0; j < m.size2(); ++j)
            if (m(i, j) != value)
                return false;
    return m.size1() == 3 && m.size2() == 3;
}

class HistoricFittingTest : public SeriesTest
{
protected:
    void SetUp() override
    {
        SeriesTest::SetUp();
        const std::string folder = std::string(TARNEL_SOURCE_DIR) + "/samples/station-99001/99001.";
        ASSERT_EQ(m_station.GetAnnualMaxima()->LoadTextFile(folder + "AM"), 0);
        // Threshold 180, 100 period years; flows 210 and 245.5 and one event
        // without flow.
        ASSERT_EQ(m_station.GetHistoricData()->LoadTextFile(folder + "HIST"), 0);
    }

    CHistoricData& Historic() { return *m_station.GetHistoricData(); }

    HistoricFitResult Fit(int method, Matrix& hessian)
    {
        return Historic().FitGloLikelihood(method, Historic().GetCombinedSample(method, 1.0f, 0), hessian, 0, 1.0f);
    }

    TestRecordOwner m_station;
};

TEST_F(HistoricFittingTest, SystematicFitOfTheSampleStation)
{
    Matrix hessian = Filled(0.0);
    const HistoricFitResult fit = Fit(CHistoricData::kMethodSystematic, hessian);
    ASSERT_EQ(fit.status, HistoricFitResult::kFitted);
    // An independent transcription of the minimiser stops at (99.8795,
    // 19.4428, -0.10652); the exact optimum is a little away from it.
    EXPECT_NEAR(fit.location, kOptimumLocation, 0.02);
    EXPECT_NEAR(fit.scale, kOptimumScale, 0.02);
    EXPECT_NEAR(fit.shape, kOptimumShape, 0.002);
    EXPECT_EQ(fit.spare, 0.0);

    std::vector<double> values;
    for (const auto& point : Historic().GetCombinedSample(CHistoricData::kMethodSystematic, 1.0f, 0))
        values.push_back(point.value);
    const double theta[3] = {fit.location, fit.scale, fit.shape};
    EXPECT_NEAR(Historic().NegLogLikelihood(CHistoricData::kMethodSystematic, theta, values, 1.0f), kOptimumObjective,
                1e-5);

    // The step-1e-5 differences at the minimiser's point agree with the exact
    // Hessian at the optimum to about 3e-4.
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j)
            EXPECT_NEAR(hessian(i, j), kExactHessian[i][j], 1e-3) << i << "," << j;
}

TEST_F(HistoricFittingTest, ReturnPeriodRowsOfTheSystematicFit)
{
    Matrix hessian;
    const HistoricFitResult fit = Fit(CHistoricData::kMethodSystematic, hessian);
    ASSERT_EQ(fit.status, HistoricFitResult::kFitted);
    Matrix covariance;
    ASSERT_TRUE(InvertMatrix(hessian, covariance));

    // T = 2, 10, 100 at the exact optimum: estimates 99.880, 148.014, 215.141,
    // standard deviations 6.350, 12.469, 40.423 (stated with the analysis);
    // the minimiser's point is within 0.5 % and 2 % of them.
    const std::vector<double> p = {1.0 / 2, 1.0 / 10, 1.0 / 100};
    const double estimate[] = {99.880, 148.014, 215.141};
    const double sd[] = {6.350, 12.469, 40.423};
    std::vector<HistoricCurvePoint> rows;
    EXPECT_EQ(CHistoricData::CalcQuantileBounds(p, fit, covariance, rows, 0), 0);
    ASSERT_EQ(rows.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
    {
        EXPECT_NEAR(rows[i].estimate, estimate[i], 0.005 * estimate[i]) << i;
        EXPECT_NEAR((rows[i].upper - rows[i].estimate) / 1.96, sd[i], 0.02 * sd[i]) << i;
        EXPECT_NEAR((rows[i].estimate - rows[i].lower) / 1.96, sd[i], 0.02 * sd[i]) << i;
    }
}

TEST_F(HistoricFittingTest, MinimiserOnTheRecord)
{
    // Settings of the fit from the start values (86.92032, 27.78793, 0.1): an
    // independent transcription of the minimiser takes 193 evaluations and 3
    // restarts.
    std::vector<double> values;
    for (const auto& point : Historic().GetCombinedSample(CHistoricData::kMethodSystematic, 1.0f, 0))
        values.push_back(point.value);
    const HistoricParameters start = HistoricStartValues(values);
    double point[3] = {start[0], start[1], start[2]};
    double best[3];
    const double step[3] = {1.0, 1.0, 1.0};
    double value = 0.0;
    int icount = 0;
    int numres = 0;
    int ifault = -1;
    Historic().NelderMead(CHistoricData::kMethodSystematic, 3, point, best, value, 1e-8, step, 10, 10000, icount,
                          numres, ifault, values, 1.0f);
    EXPECT_EQ(ifault, 0);
    EXPECT_EQ(icount, 193);
    EXPECT_EQ(numres, 3);
    EXPECT_NEAR(value, kOptimumObjective, 1e-5);

    // Evaluation limit.
    point[0] = start[0];
    point[1] = start[1];
    point[2] = start[2];
    Historic().NelderMead(CHistoricData::kMethodSystematic, 3, point, best, value, 1e-8, step, 10, 50, icount, numres,
                          ifault, values, 1.0f);
    EXPECT_EQ(ifault, 2);
}

TEST_F(HistoricFittingTest, StatusRules)
{
    struct Case
    {
        const char* name;
        int method;
        float threshold;
        int periodYears;
        double tolerance;
        int status;
    };
    const Case cases[] = {
        // The systematic method ignores threshold and period years.
        {"systematic, threshold unset", 0, -1.0f, -1, 1e-8, HistoricFitResult::kFitted},
        {"with flow, no period years", 1, 180.0f, 0, 1e-8, HistoricFitResult::kNotFitted},
        {"with flow, threshold 0", 1, 0.0f, 100, 1e-8, HistoricFitResult::kNotFitted},
        {"event only, period unset", 2, 180.0f, -1, 1e-8, HistoricFitResult::kNotFitted},
        {"event only, threshold unset", 2, -1.0f, 100, 1e-8, HistoricFitResult::kNotFitted},
        // Two flows, three historical values in all.
        {"with flow, more flows than years", 1, 180.0f, 1, 1e-8, HistoricFitResult::kNotFitted},
        {"event only, more events than years", 2, 180.0f, 2, 1e-8, HistoricFitResult::kNotFitted},
        {"event only, as many events as years", 2, 180.0f, 3, 1e-8, HistoricFitResult::kFitted},
        // The start distribution (86.92, 27.79, 0.1) is bounded at about
        // 364.8: a threshold above makes the with-flow objective not a number.
        {"with flow, threshold outside the start support", 1, 400.0f, 100, 1e-8,
         HistoricFitResult::kStartNotFinite},
        {"minimiser refuses tolerance 0", 0, 180.0f, 100, 0.0, HistoricFitResult::kNotFitted},
        {"unknown method", 3, 180.0f, 100, 1e-8, HistoricFitResult::kNotFitted},
    };
    for (const Case& c : cases)
    {
        Historic().SetPerceptionThreshold(c.threshold);
        Historic().SetPeriodYears(c.periodYears);
        Historic().SetTolerance(c.tolerance);
        Matrix hessian = Filled(7.0);
        const HistoricFitResult fit = Fit(c.method, hessian);
        EXPECT_EQ(fit.status, c.status) << c.name;
        EXPECT_EQ(fit.spare, 0.0) << c.name;
        if (c.status != HistoricFitResult::kFitted)
        {
            EXPECT_EQ(fit.location, 0.0) << c.name;
            EXPECT_EQ(fit.scale, 0.0) << c.name;
            EXPECT_EQ(fit.shape, 0.0) << c.name;
            EXPECT_TRUE(AllEqual(hessian, 7.0)) << c.name;
        }
        else
        {
            EXPECT_GT(fit.scale, 0.0) << c.name;
            EXPECT_FALSE(AllEqual(hessian, 7.0)) << c.name;
        }
    }
}

TEST_F(HistoricFittingTest, UnusableSamples)
{
    Matrix hessian = Filled(7.0);
    EXPECT_EQ(Historic().FitGloLikelihood(0, {}, hessian, 0, 1.0f).status, HistoricFitResult::kNotFitted);
    // One systematic value has no sample variance for the start values.
    CHistoricData::CombinedSample one = {{100.0f, CHistoricData::kOriginSystematic},
                                         {210.0f, CHistoricData::kOriginHistorical}};
    EXPECT_EQ(Historic().FitGloLikelihood(1, one, hessian, 0, 1.0f).status, HistoricFitResult::kNotFitted);

    // 99 values near 100 and one of 100000: the outlier lies 9.9 standard
    // deviations above the mean, beyond the upper bound of the start
    // distribution (mean + 7.35 standard deviations for shape 0.1), and every
    // vertex of the first simplex is outside the domain. The minimiser stops
    // at once on equal penalty values; that is no fit.
    CHistoricData::CombinedSample outlier;
    for (int i = 0; i < 99; ++i)
        outlier.push_back({100.0f + 0.01f * i, CHistoricData::kOriginSystematic});
    outlier.push_back({100000.0f, CHistoricData::kOriginSystematic});
    const HistoricFitResult fit = Historic().FitGloLikelihood(0, outlier, hessian, 0, 1.0f);
    EXPECT_EQ(fit.status, HistoricFitResult::kNotFitted);
    EXPECT_EQ(fit.location, 0.0);
    EXPECT_TRUE(AllEqual(hessian, 7.0));
}

TEST_F(HistoricFittingTest, EveryMethodOnTheSampleStation)
{
    // The optima of the three likelihoods for the sample station (threshold
    // 180, 100 period years, flows 210 and 245.5 and one event), found by
    // solving for a zero gradient in 30-digit arithmetic (mpmath); the
    // systematic one is the stated exact optimum. The historical floods agree
    // with the systematic fit (about three floods above 180 in 100 years), so
    // the fits move only a little.
    struct Case
    {
        int method;
        double location;
        double scale;
        double shape;
        double objective;
    };
    const Case cases[] = {
        {CHistoricData::kMethodSystematic, 99.87959928, 19.44292782, -0.106531833, 148.772789642},
        {CHistoricData::kMethodWithFlow, 98.60866677, 18.78963969, -0.1023102552, 160.316152516},
        {CHistoricData::kMethodEventOnly, 99.81591993, 19.33763668, -0.1022954593, 150.255228514},
    };
    for (const Case& c : cases)
    {
        Matrix hessian;
        const HistoricFitResult fit = Fit(c.method, hessian);
        ASSERT_EQ(fit.status, HistoricFitResult::kFitted) << c.method;
        EXPECT_NEAR(fit.location, c.location, 0.02) << c.method;
        EXPECT_NEAR(fit.scale, c.scale, 0.02) << c.method;
        EXPECT_NEAR(fit.shape, c.shape, 0.002) << c.method;

        std::vector<double> values;
        for (const auto& point : Historic().GetCombinedSample(c.method, 1.0f, 0))
            values.push_back(point.value);
        const double theta[3] = {fit.location, fit.scale, fit.shape};
        EXPECT_NEAR(Historic().NegLogLikelihood(c.method, theta, values, 1.0f), c.objective, 1e-5) << c.method;
    }
}

TEST_F(HistoricFittingTest, FitWithHistoricDataAsParameterSet)
{
    Matrix hessian;
    const ParameterSet set = Historic().FitWithHistoricData(CHistoricData::kMethodSystematic, &hessian, false, 0.0f);
    ASSERT_EQ(set.status, ParameterSet::kFitted);
    EXPECT_NEAR(set.p1, kOptimumLocation, 0.02);
    EXPECT_NEAR(set.p2, kOptimumScale, 0.02);
    EXPECT_NEAR(set.p3, kOptimumShape, 0.002);
    EXPECT_EQ(set.p4, 0.0);
    EXPECT_NEAR(hessian(2, 2), kExactHessian[2][2], 1e-3);

    // No Hessian wanted; scaled flows: the location and scale scale with
    // them, the shape stays.
    const ParameterSet scaled = Historic().FitWithHistoricData(CHistoricData::kMethodSystematic, nullptr, false, 100.0f);
    ASSERT_EQ(scaled.status, ParameterSet::kFitted);
    EXPECT_NEAR(scaled.p1, kOptimumLocation / 100.0, 0.0005);
    EXPECT_NEAR(scaled.p2, kOptimumScale / 100.0, 0.0005);
    EXPECT_NEAR(scaled.p3, kOptimumShape, 0.002);

    Historic().SetPeriodYears(0);
    EXPECT_EQ(Historic().FitWithHistoricData(CHistoricData::kMethodWithFlow, nullptr, false, 0.0f).status,
              ParameterSet::kNotFitted);
}

} // namespace
