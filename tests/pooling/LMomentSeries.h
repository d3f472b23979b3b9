#pragma once

// Annual maxima with chosen sample L-moments, for tests whose expected
// values are stated in L-moments (worked weighting cases, published regional
// examples).
//
// The sample L-moments of a sorted sample are linear in its values:
// l_{r+1} = sum_i w_r(i) x_(i), with w_r the weights of the unbiased
// estimators (b_k = n^-1 sum_i C(i-1, k) / C(n-1, k) x_(i), l1 = b0,
// l2 = 2b1 - b0, l3 = 6b2 - 6b1 + b0, l4 = 20b3 - 30b2 + 12b1 - b0,
// l5 = 70b4 - 140b3 + 90b2 - 20b1 + b0; Hosking & Wallis 1997, eq. 2.3-2.4).
// The sample built here is x_i = l1 + c1 s_i + c2 (s_i^2 - mean) + c3 s_i^3
// + c4 (s_i^4 - mean) on the evenly spaced s_i in [-1, 1]. The odd terms
// are antisymmetric and so move only l2 and l4, the even ones only l3 and l5
// (the weights of l2 and l4 are antisymmetric about the middle, those of l3
// and l5 symmetric), so c1, c3 and c2, c4 solve two 2 x 2 systems. The
// result is used only when it is strictly increasing (then it is its own
// sorted order and the linear relation holds).

#include <array>
#include <cstddef>
#include <vector>

namespace lmoment_series
{

// Weights w_r(i), r = 0..4, of the first five sample L-moments of n sorted values.
inline std::array<std::vector<double>, 5> SampleLMomentWeights(int n)
{
    // Coefficients of b0..b4 in l1..l5.
    constexpr double p[5][5] = {{1, 0, 0, 0, 0},
                                {-1, 2, 0, 0, 0},
                                {1, -6, 6, 0, 0},
                                {-1, 12, -30, 20, 0},
                                {1, -20, 90, -140, 70}};
    std::array<std::vector<double>, 5> w;
    for (auto& row : w)
        row.assign(static_cast<std::size_t>(n), 0.0);
    for (int i = 0; i < n; ++i)
    {
        double b[5];
        for (int k = 0; k < 5; ++k)
        {
            double ratio = 1.0;  // C(i, k) / C(n - 1, k)
            for (int j = 0; j < k; ++j)
                ratio *= static_cast<double>(i - j) / static_cast<double>(n - 1 - j);
            b[k] = ratio / n;
        }
        for (int r = 0; r < 5; ++r)
            for (int k = 0; k < 5; ++k)
                w[static_cast<std::size_t>(r)][static_cast<std::size_t>(i)] += p[r][k] * b[k];
    }
    return w;
}

inline double Dot(const std::vector<double>& a, const std::vector<double>& b)
{
    double s = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i)
        s += a[i] * b[i];
    return s;
}

// n values (ascending) whose sample mean, L-CV, t3, t4 and t5 are the given
// ones up to single-precision rounding; empty when the construction does
// not give an increasing sample.
inline std::vector<float> SampleWithLMoments(int n, double l1, double lcv, double t3, double t4, double t5)
{
    const auto w = SampleLMomentWeights(n);
    std::vector<double> s(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        s[static_cast<std::size_t>(i)] = (i - (n - 1) / 2.0) / ((n - 1) / 2.0);
    std::array<std::vector<double>, 4> terms;
    for (int j = 0; j < 4; ++j)
    {
        auto& t = terms[static_cast<std::size_t>(j)];
        t.resize(s.size());
        double mean = 0.0;
        for (std::size_t i = 0; i < s.size(); ++i)
        {
            double v = 1.0;
            for (int e = 0; e <= j; ++e)
                v *= s[i];
            t[i] = v;
            mean += v / n;
        }
        if (j % 2 == 1)  // even powers: centred so that the mean stays l1
            for (double& v : t)
                v -= mean;
    }
    const double l2 = lcv * l1;
    // Solves [a11 a12; a21 a22] (x, y) = (r1, r2).
    const auto solve = [](double a11, double a12, double a21, double a22, double r1, double r2) {
        const double det = a11 * a22 - a12 * a21;
        return std::array<double, 2>{(r1 * a22 - a12 * r2) / det, (a11 * r2 - a21 * r1) / det};
    };
    const auto odd = solve(Dot(w[1], terms[0]), Dot(w[1], terms[2]), Dot(w[3], terms[0]), Dot(w[3], terms[2]), l2,
                           t4 * l2);
    const auto even = solve(Dot(w[2], terms[1]), Dot(w[2], terms[3]), Dot(w[4], terms[1]), Dot(w[4], terms[3]),
                            t3 * l2, t5 * l2);
    std::vector<float> x(s.size());
    for (std::size_t i = 0; i < s.size(); ++i)
    {
        x[i] = static_cast<float>(l1 + odd[0] * terms[0][i] + even[0] * terms[1][i] + odd[1] * terms[2][i] +
                                  even[1] * terms[3][i]);
        if (i > 0 && !(x[i] > x[i - 1]))
            return {};
    }
    return x;
}

}  // namespace lmoment_series
