// The similarity distance of a station to a site of interest, from the
// station's own catchment descriptors.

#include "stations/Station.h"

#include <cmath>

#include "pooling/SimilarityDistance.h"
#include "stations/CatchmentDescriptors.h"

float CStation::CalcDistance2008(double lnAreaSite, double lnSaarSite, double farlSite, double fpextSite,
                                 bool smallCatchment) const
{
    const CCatchmentDescriptors* d = GetDescriptors();
    // Without descriptors every value falls back to 0; log(0) is minus infinity and the distance
    // is then not finite, which IsDistanceBefore puts last.
    const double area = d != nullptr ? d->GetArea() : 0.0;
    const double saar = d != nullptr ? d->GetSAAR() : 0.0;
    const double farl = d != nullptr ? d->GetFARL() : 0.0;
    const double fpext = d != nullptr ? d->GetFPEXT() : 0.0;
    // The station's area and SAAR are logged here, while the site's arrive already logged; the
    // result is already float-rounded, so the cast changes nothing.
    return static_cast<float>(CalcSimilarityDistance2008(lnAreaSite, lnSaarSite, farlSite, fpextSite, std::log(area),
                                                         std::log(saar), farl, fpext, smallCatchment));
}

float CStation::GetPoolingDistance(double lnAreaSite, double saar9120Site, double farl2015Site, double fpextSite,
                                   double bfihost19ScaledSite) const
{
    const CCatchmentDescriptors* d = GetDescriptors();
    const double area = d != nullptr ? d->GetArea() : 0.0;
    // SAAR9120 and BFIHOST19scaled stay unlogged: a zero in either divides by zero in the 2025
    // measure.
    const double saar9120 = d != nullptr ? d->GetSAAR9120() : 0.0;
    const double farl2015 = d != nullptr ? d->GetFARL2015() : 0.0;
    const double fpext = d != nullptr ? d->GetFPEXT() : 0.0;
    const double bfihost = d != nullptr ? d->GetBFIHOST19Scaled() : 0.0;
    // Only the area is logged for the 2025 measure; the site's area arrives already logged.
    return static_cast<float>(CalcSimilarityDistance2025(lnAreaSite, saar9120Site, farl2015Site, fpextSite,
                                                         bfihost19ScaledSite, std::log(area), saar9120, farl2015,
                                                         fpext, bfihost));
}
