// The donor-adjusted QMED of the calculator's station.

#include "pooling/QMEDCalc.h"

#include <cmath>
#include <vector>

#include <fmt/format.h>

#include "pooling/DonorAdjustment.h"
#include "pooling/DonorGroup.h"
#include "stations/GridReference.h"
#include "stations/Station.h"

namespace
{

// Converts the km returned by CalcGridDistance to metres, and metres back to km for the weights
// matrix.
constexpr double kMetresPerKm = 1000.0;
// The distance (m) taken between two different donors at one centroid, so
// that the weights system stays solvable.
constexpr double kSameLocationDistance = 1.0;

// Both slots take station numbers, cast to int.
constexpr const char* kSameLocationMessage =
    "Station {} and Station {} are at the same location. Please consider whether it is appropriate to use both "
    "stations within the donor adjustment method.";
constexpr const char* kWeightsFailedMessage =
    "The donor weights could not be computed for the chosen donors, so no donor-adjusted QMED is available.";
constexpr const char* kInvalidInputMessage =
    "The donor-adjusted QMED could not be calculated: the site or a chosen donor has no valid QMED.";

}  // namespace

double CQMEDCalc::GetDonorCorrelation(double distanceKm) const
{
    return CalcDonorCorrelation(m_methodYear, distanceKm);
}

double CQMEDCalc::GetCentroidDistance(const CStation& a, const CStation& b)
{
    CGridReference centroidA;
    CGridReference centroidB;
    CStation::GetCentroid(a.GetDescriptors(), centroidA);
    CStation::GetCentroid(b.GetDescriptors(), centroidB);
    // The grid distance comes in km, so it is multiplied by 1000 to give metres.
    return CDonorGroup::CalcGridDistance(centroidA, centroidB) * kMetresPerKm;
}

// Runs the full calculation and discards the weights.
double CQMEDCalc::CalcDonorQMED(const CDonorStationList& donors, double& factorialStandardError, bool& sameLocation,
                                CExtString& message) const
{
    std::vector<double> weights;
    return CalcDonorQMED(donors, factorialStandardError, sameLocation, message, weights);
}

double CQMEDCalc::CalcDonorQMED(const CDonorStationList& donors, double& factorialStandardError, bool& sameLocation,
                                CExtString& message, std::vector<double>& weights) const
{
    // Cleared first, so weights from an earlier call never survive a failure.
    weights.clear();
    const std::size_t n = donors.size();
    // Checks every donor before any work: a single null entry fails the whole call with both
    // sentinels.
    for (const std::shared_ptr<CDonorStation>& donor : donors)
    {
        if (!donor || donor->GetStation() == nullptr)
        {
            factorialStandardError = kDonorQmedFailure;
            message = kInvalidInputMessage;
            return kDonorQmedFailure;
        }
    }
    std::vector<DonorQmedTerm> terms(n);
    // An n by n row-major matrix of centroid distances in km.
    std::vector<double> betweenKm(n * n, 0.0);
    // Reported only with a result.
    bool coincident = false;
    CExtString coincidentMessage;
    for (std::size_t i = 0; i < n; ++i)
    {
        const CStation* station = donors[i]->GetStation();
        for (std::size_t j = 0; j < n; ++j)
        {
            const CStation* other = donors[j]->GetStation();
            double metres = GetCentroidDistance(*station, *other);
            // Donors at one centroid get 1 m. With three donors where donors 0 and 2 coincide,
            // entries [2] and [6] become 0.001, and because the loop visits i=2, j=0 last, the
            // message names station 2 then station 0.
            if (i != j && metres == 0.0)
            {
                metres = kSameLocationDistance;
                coincident = true;
                coincidentMessage = fmt::format(kSameLocationMessage, static_cast<int>(station->GetNumber()),
                                      static_cast<int>(other->GetNumber()));
            }
            betweenKm[i * n + j] = metres / kMetresPerKm;
        }

        // Uses the same flag and method year as the site, so each donor's observed QMED follows
        // the same rules; the const_cast only satisfies the constructor's non-const parameter.
        CQMEDCalc donorCalc(const_cast<CStation*>(station), m_useRejectedPeriods, m_methodYear);
        terms[i].distanceKm = station->GetDistance();
        terms[i].observedQmed =
            donors[i]->GetUseDeurbanised() ? donorCalc.GetDeurbanisedObservedQMED() : donorCalc.GetObservedQMED(0);
        terms[i].descriptorQmed = GetCDsQMEDFor(station);
    }

    // The site's own descriptor QMED is the base that the donor terms correct.
    const DonorQmedResult result = CalcDonorAdjustedQmed(m_methodYear, GetCDsQMED(), terms, betweenKm);
    factorialStandardError = result.factorialStandardError;
    if (result.status == DonorQmedResult::kSolved)
        weights = result.weights;
    // Messages are chosen in precedence order: singular weights, then other failures, then the
    // same-location note. sameLocation is set only with a solved result.
    if (result.status == DonorQmedResult::kSingular)
    {
        message = kWeightsFailedMessage;
    }
    else if (result.status != DonorQmedResult::kSolved)
    {
        message = kInvalidInputMessage;
    }
    else if (coincident)
    {
        sameLocation = true;
        message = coincidentMessage;
    }
    return result.qmed;
}

double CQMEDCalc::CalcSingleDonorQMED(const CStation& donor) const
{
    const float site = GetCDsQMED();
    const float observed = CQMEDCalc(const_cast<CStation*>(&donor), m_useRejectedPeriods, m_methodYear)
                               .GetObservedQMED(0);
    const float descriptors = GetCDsQMEDFor(&donor);
    // Written as !(x > 0) so that zero, negative values, the sentinels and NaN are all rejected.
    if (!(site > 0.0f) || !(observed > 0.0f) || !(descriptors > 0.0f))
        return kDonorQmedFailure;
    const double rho = GetDonorCorrelation(donor.GetDistance());
    // For example, a site value of 20, an observed value of 30, a descriptor value of 25 and a rho
    // of 0.5 give 20 × 1.2^0.5 ≈ 21.9.
    return static_cast<double>(site) *
           std::pow(static_cast<double>(observed) / static_cast<double>(descriptors), rho);
}
