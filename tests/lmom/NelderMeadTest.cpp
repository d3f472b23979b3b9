/*
 * Tests lmom::NelderMead on the Rosenbrock function from the start (-1.2, 1) with unit steps. One
 * run with a generous evaluation limit is checked against fixed end point, value, evaluation count
 * and restart count. A second run is cut off at ten evaluations. A table of refused settings
 * checks that nothing is evaluated and no output is written.
 */
#include "series/lmom/NelderMead.h"

#include <gtest/gtest.h>

#include <cmath>
#include <span>

namespace {

double Rosenbrock(std::span<const double> x)
{
    const double a = x[1] - x[0] * x[0];
    const double b = 1.0 - x[0];
    return 100.0 * a * a + b * b;
}

struct SimplexRun {
    double xmin[2] = {0.0, 0.0};
    double ynewlo = -1.0;
    int icount = -1;
    int numres = -1;
    int ifault = -1;
};

// n defaults to 2 to match the two-slot start, step and xmin arrays; only the refusal test passes
// another value.
SimplexRun MinimiseRosenbrock(double reqmin, int konvge, int kcount, int n = 2)
{
    SimplexRun run;
    double start[2] = {-1.2, 1.0};
    const double step[2] = {1.0, 1.0};
    lmom::NelderMead(Rosenbrock, n, start, run.xmin, run.ynewlo, reqmin, step, konvge, kcount, run.icount,
                     run.numres, run.ifault);
    return run;
}

TEST(NelderMead, RosenbrockFromTheClassicalStart)
{
    // An independent transcription of AS 47 with these settings ends at
    // (1.00099, 1.00192) with value 1.24e-6 after 157 evaluations and no
    // restart; the minimum itself is (1, 1).
    const SimplexRun run = MinimiseRosenbrock(1e-8, 10, 1000);
    EXPECT_EQ(run.ifault, lmom::kSimplexOk);
    EXPECT_NEAR(run.xmin[0], 1.0, 5e-3);
    EXPECT_NEAR(run.xmin[1], 1.0, 5e-3);
    EXPECT_NEAR(run.xmin[0], 1.00099, 1e-5);
    EXPECT_NEAR(run.xmin[1], 1.00192, 1e-5);
    EXPECT_NEAR(run.ynewlo, 1.24e-6, 0.01e-6);
    // The restart check moves xmin back and forth, which may change its last
    // digits.
    EXPECT_NEAR(run.ynewlo, Rosenbrock(run.xmin), 1e-9 * run.ynewlo);
    EXPECT_EQ(run.icount, 157);
    EXPECT_EQ(run.numres, 0);
}

TEST(NelderMead, EvaluationLimit)
{
    const SimplexRun run = MinimiseRosenbrock(1e-8, 10, 10);
    EXPECT_EQ(run.ifault, lmom::kSimplexEvaluationLimit);
    // A run stopped by the limit of 10 still reports more than 10 evaluations, as this check
    // requires.
    EXPECT_GT(run.icount, 10);
    // The best vertex of the last simplex is handed back.
    EXPECT_DOUBLE_EQ(run.ynewlo, Rosenbrock(run.xmin));
}

TEST(NelderMead, RefusedInputEvaluatesNothing)
{
    struct Case {
        const char* name;
        int n;
        double reqmin;
        int konvge;
    };
    const Case cases[] = {
        {"reqmin zero", 2, 0.0, 10},
        {"reqmin negative", 2, -1e-8, 10},
        {"reqmin not a number", 2, std::nan(""), 10},
        {"no coordinates", 0, 1e-8, 10},
        {"konvge zero", 2, 1e-8, 0},
    };
    for (const Case& c : cases) {
        int evaluations = 0;
        // Wrapping Rosenbrock lets the test count every call the minimiser makes for a refused
        // input.
        const auto counted = [&evaluations](std::span<const double> x) {
            ++evaluations;
            return Rosenbrock(x);
        };
        double start[2] = {-1.2, 1.0};
        // Outputs start at 7 so the checks below show that a refused call leaves them unwritten.
        double xmin[2] = {7.0, 7.0};
        const double step[2] = {1.0, 1.0};
        double ynewlo = 7.0;
        int icount = 7;
        int numres = 7;
        int ifault = 0;
        lmom::NelderMead(counted, c.n, start, xmin, ynewlo, c.reqmin, step, c.konvge, 1000, icount, numres, ifault);
        EXPECT_EQ(ifault, lmom::kSimplexBadInput) << c.name;
        EXPECT_EQ(evaluations, 0) << c.name;
        EXPECT_EQ(xmin[0], 7.0) << c.name;
        EXPECT_EQ(ynewlo, 7.0) << c.name;
    }
}

}  // namespace
