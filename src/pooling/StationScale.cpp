#include "pooling/StationScale.h"

#include "pooling/SimilarityDistance.h"
#include "stations/URBEXTValues.h"

namespace
{

// Year start of a record that was never filled.
constexpr int kDefaultStartYear = 1997;
constexpr int kDefaultStartMonth = 10;
constexpr int kDefaultStartDay = 1;
constexpr int kDefaultStartHour = 9;

}  // namespace

CStationScale::CStationScale(int supplementaryValue)
    : recordStart(kDefaultStartYear, kDefaultStartMonth, kDefaultStartDay, kDefaultStartHour, 0, 0),
      supplementary(supplementaryValue)
{
}

bool CStationScale::IsUrban(int urbextYear) const
{
    return IsUrbanised(urbext2000, urbextYear);
}

float CStationScale::CalcDistance2008(double lnAreaSite, double lnSaarSite, double farlSite, double fpextSite,
                                      bool smallCatchment)
{
    distance = static_cast<float>(CalcSimilarityDistance2008(lnAreaSite, lnSaarSite, farlSite, fpextSite, lnArea,
                                                             lnSaar, farl, fpext, smallCatchment));
    return distance;
}

float CStationScale::CalcDistance2025(double lnAreaSite, double saar9120Site, double farl2015Site,
                                      double fpextSite, double bfihost19ScaledSite)
{
    distance = static_cast<float>(CalcSimilarityDistance2025(lnAreaSite, saar9120Site, farl2015Site, fpextSite,
                                                             bfihost19ScaledSite, lnArea, saar9120, farl2015,
                                                             fpext, bfihost19Scaled));
    return distance;
}

int CompareStationScaleNames(const CStationScale& a, const CStationScale& b)
{
    return a.name.CompareNoCase(b.name);
}

int CompareStationScaleNumbers(const CStationScale& a, const CStationScale& b)
{
    const auto x = static_cast<std::int32_t>(a.number);
    const auto y = static_cast<std::int32_t>(b.number);
    return (x > y) - (x < y);
}
