/*
 * Computes both generations of the similarity distance as weighted Euclidean norms of scaled
 * descriptor differences, and orders distances for ranking. Each squared term is summed in double,
 * the root is taken, and the result is passed through float; callers sort with IsDistanceBefore.
 */
#include "pooling/SimilarityDistance.h"

#include <cmath>

namespace
{

// 2008 measure: weights and standard deviations of the terms.
constexpr double kSmallAreaScale = 1.264;
// The small-catchment form uses area and SAAR only, unweighted, with scales of its own.
constexpr double kSmallSaarScale = 0.349;
constexpr double kAreaWeight2008 = 3.2;
constexpr double kAreaScale2008 = 1.28;
constexpr double kSaarWeight2008 = 0.5;
constexpr double kSaarScale2008 = 0.37;
constexpr double kFarlWeight2008 = 0.1;
constexpr double kFarlScale2008 = 0.05;
constexpr double kFpextWeight2008 = 0.2;
constexpr double kFpextScale2008 = 0.04;

// 2025 measure.
constexpr double kAreaScale2025 = 1.3207;
constexpr double kSaarScale2025 = 0.3566;
constexpr double kFarlScale2025 = 0.0976;
constexpr double kFpextScale2025 = 0.0439;
constexpr double kBfihostScale2025 = 0.661;
constexpr double kAreaWeight2025 = 1.74;
constexpr double kSaarWeight2025 = 1.63;
constexpr double kFarlWeight2025 = 0.26;
constexpr double kFpextWeight2025 = 0.55;
constexpr double kBfihostWeight2025 = 0.82;
constexpr double kSaarReciprocalScale = 1000.0;

double Square(double x)
{
    return x * x;
}

double RoundToFloat(double x)
{
    // The float-rounded value is widened back, so the result has float precision though typed
    // double.
    return static_cast<float>(x);
}

}  // namespace

double CalcSimilarityDistance2008(double lnAreaSite, double lnSaarSite, double farlSite, double fpextSite,
                                  double lnAreaStation, double lnSaarStation, double farlStation,
                                  double fpextStation, bool smallCatchment)
{
    const double dA = lnAreaSite - lnAreaStation;
    const double dS = lnSaarSite - lnSaarStation;
    if (smallCatchment)
        return RoundToFloat(std::sqrt(Square(dA / kSmallAreaScale) + Square(dS / kSmallSaarScale)));
    const double dF = farlSite - farlStation;
    const double dP = fpextSite - fpextStation;
    return RoundToFloat(std::sqrt(kAreaWeight2008 * Square(dA / kAreaScale2008) +
                                  kSaarWeight2008 * Square(dS / kSaarScale2008) +
                                  kFarlWeight2008 * Square(dF / kFarlScale2008) +
                                  kFpextWeight2008 * Square(dP / kFpextScale2008)));
}

double CalcSimilarityDistance2025(double lnAreaSite, double saar9120Site, double farl2015Site, double fpextSite,
                                  double bfihost19ScaledSite, double lnAreaStation, double saar9120Station,
                                  double farl2015Station, double fpextStation, double bfihost19ScaledStation)
{
    const double x1 = (lnAreaSite - lnAreaStation) / kAreaScale2025;
    // SAAR9120 enters as 1000 / SAAR, so a zero on either side makes x2 infinite or NaN.
    const double x2 =
        (kSaarReciprocalScale / saar9120Site - kSaarReciprocalScale / saar9120Station) / kSaarScale2025;
    // FARL2015 is compared through the difference of its squares, not of its values.
    const double x3 = (Square(farl2015Site) - Square(farl2015Station)) / kFarlScale2025;
    const double x4 = (fpextSite - fpextStation) / kFpextScale2025;
    // BFIHOST19scaled is compared through reciprocals, so a zero on either side makes x5 not
    // finite.
    const double x5 = (1.0 / bfihost19ScaledSite - 1.0 / bfihost19ScaledStation) / kBfihostScale2025;
    return RoundToFloat(std::sqrt(kAreaWeight2025 * Square(x1) + kSaarWeight2025 * Square(x2) +
                                  kFarlWeight2025 * Square(x3) + kFpextWeight2025 * Square(x4) +
                                  kBfihostWeight2025 * Square(x5)));
}

bool IsDistanceBefore(double a, double b)
{
    const bool aFinite = std::isfinite(a);
    const bool bFinite = std::isfinite(b);
    if (aFinite && bFinite)
        return a < b;
    // When both are not finite, neither precedes the other, which keeps them equivalent; a NaN
    // never reaches the < comparison above.
    return aFinite && !bFinite;
}
