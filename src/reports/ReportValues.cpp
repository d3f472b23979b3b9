/*
 * Computes the numbers both design-flood reports print, leaving layout to each writer. A station's
 * L-moment ratios come from its annual maxima and go through the group's urban strategy when it
 * has one. For each selected distribution code, pooled curves are fitted through the group, once
 * under a rural switch and once under an urban one. A fit's raw parameters become the shown
 * location, scale, shape, H and bound, and the at-site notes are read from the group's settings.
 */
#include "reports/ReportValues.h"

#include "pooling/DistributionBound.h"
#include "pooling/PoolingGroup.h"
#include "pooling/UrbanAdjustmentStrategy.h"
#include "pooling/UrbanAdjustmentSwitch.h"
#include "project/DocTarnelQOV.h"
#include "series/AnnualMaxima.h"
#include "series/FittingCodes.h"
#include "stations/CatchmentDescriptors.h"
#include "stations/Station.h"

CExtString EscapeXmlText(std::string_view text)
{
    CExtString escaped;
    // Reserving the input size avoids regrowth for text with nothing to escape; any escape makes
    // the result longer.
    escaped.reserve(text.size());
    for (const char c : text)
    {
        switch (c)
        {
        case '&':
            escaped += "&amp;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        case '\'':
            escaped += "&apos;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        default:
            escaped += c;
            break;
        }
    }
    return escaped;
}

namespace ReportValues
{

StationLMoments CalcStationLMoments(const CDocTarnelQOV& document, CPoolingGroup& group, CStation& station,
                                    bool nonFloodYears)
{
    StationLMoments moments;
    double l1 = 0.0, l2 = 0.0, t4 = 0.0, t5 = 0.0;
    // CalcLMoments fills its outputs by position: the third is L-skewness and the fifth L-CV,
    // while L1, L2, t4 and t5 are dropped.
    station.GetAnnualMaxima()->CalcLMoments(l1, l2, moments.lskew, t4, moments.lcv, t5,
                                            document.GetStandardisationFactor(&station),
                                            document.GetUseRejectedPeriods() != 0, nonFloodYears);
    const CCatchmentDescriptors* descriptors = station.GetDescriptors();
    // A station without descriptors is taken as URBEXT 0.
    const double urbext = descriptors != nullptr ? descriptors->GetURBEXT(group.GetURBEXTYear()) : 0.0;
    const CUrbanAdjustmentStrategy* strategy = group.GetUrbanStrategy();
    // Without an urban strategy the de-urbanised ratios equal the observed ones.
    moments.lcvDeurbanised = strategy != nullptr ? strategy->DeurbaniseLCV(moments.lcv, urbext) : moments.lcv;
    moments.lskewDeurbanised = strategy != nullptr ? strategy->DeurbaniseLSkew(moments.lskew, urbext) : moments.lskew;
    return moments;
}

FittedCurve FitCurve(CPoolingGroup& group, int code, const std::vector<double>& probabilities)
{
    FittedCurve curve;
    curve.parameters = group.FitGrowthCurve(code);
    // A fit with fewer than four parameters returns not fitted, keeping those parameters and no
    // growth factors.
    if (curve.parameters.size() < 4)
        return curve;
    curve.growthFactors = group.EvaluateGrowthCurve(code, probabilities);
    // One growth factor is needed per probability; a list of another length leaves the curve not
    // fitted.
    if (curve.growthFactors.size() != probabilities.size())
        return curve;
    curve.fitted = true;
    // Flows start as a copy of the growth factors and change only when the group has an urban
    // strategy to scale them.
    curve.flows = curve.growthFactors;
    if (CUrbanAdjustmentStrategy* strategy = group.GetUrbanStrategy())
        strategy->ScaleValues(curve.flows.data(), static_cast<int>(curve.flows.size()), 0.0, false);
    return curve;
}

std::vector<FittedDistribution> FitSelectedDistributions(const CDocTarnelQOV& document, CPoolingGroup& group,
                                                         const std::vector<double>& probabilities)
{
    std::vector<FittedDistribution> fitted;
    // Codes run from kDistributionGL to kDistributionGLNFY inclusive, so the list keeps that
    // order.
    for (int code = kDistributionGL; code <= kDistributionGLNFY; ++code)
    {
        if (!document.IsGroupDistributionSelected(code))
            continue;
        FittedDistribution distribution;
        distribution.code = code;
        {
            // Each switch lives in its own block, so it ends before the next fit starts; the rural
            // fit is always first.
            const CUrbanAdjustmentSwitch rural(group, false);
            distribution.rural = FitCurve(group, code, probabilities);
        }
        {
            const CUrbanAdjustmentSwitch urban(group, true);
            distribution.urban = FitCurve(group, code, probabilities);
        }
        fitted.push_back(std::move(distribution));
    }
    return fitted;
}

std::optional<ShownParameters> GetShownParameters(int code, std::span<const double> fit)
{
    if (fit.size() < 4)
        return std::nullopt;
    const double p0 = fit[0], p1 = fit[1], p2 = fit[2], p3 = fit[3];
    ShownParameters shown;
    // Example: mean 10, sd 2 and skew 1 give location 10 - 4 = 6, scale 1 and shape 4; a gamma of
    // shape 4 and scale 1 from 6 has that mean, sd and skew.
    if (code == kDistributionP3)
    {
        // Mean, standard deviation and skewness as the gamma form's
        // location, scale and shape.
        shown.location = p0 - 2.0 * p1 / p2;
        shown.scale = p2 * p1 / 2.0;
        shown.shape = (2.0 / p2) * (2.0 / p2);
    }
    else
    {
        shown.location = p0;
        shown.scale = p1;
        shown.shape = p2;
        // An H of exactly 0 leaves h empty.
        if (p3 != 0.0)
            shown.h = p3;
    }
    // The bound from the fit's own parameters: for P3 the mean, standard
    // deviation and skewness, whose bound is the shown location.
    double bound = 0.0;
    // Only the first three values go to the bound; when GetDistributionBound returns false the
    // bound stays empty.
    if (GetDistributionBound(code, p0, p1, p2, bound))
        shown.bound = bound;
    return shown;
}

AtSiteCurveNotes MakeAtSiteCurveNotes(const CPoolingGroup& group, bool gauged, bool suitableForPooling,
                                      int recordLength)
{
    AtSiteCurveNotes notes;
    notes.atSiteCurve = gauged && group.GetUseAtSiteGrowthCurve() && !group.IsSiteOutOfGroup();
    // Outside the at-site case every other note stays false.
    if (!notes.atSiteCurve)
        return notes;
    notes.notSuitableForPooling = !suitableForPooling;
    // Example: 4 years of record is short, 5 is not.
    notes.shortRecord = recordLength < kShortSiteRecord;
    const float limit = group.GetUrbextLimit();
    // A limit of 0 or below turns this note off whatever the site's URBEXT.
    notes.deurbanisationDiffers = limit > 0.0f && group.GetSiteURBEXT() >= limit &&
                                  group.GetDeurbaniseGroupLMoments() != group.GetDeurbaniseSiteLMoments();
    return notes;
}

}  // namespace ReportValues
