#pragma once

// Urban adjustment of a pooling group's growth curve and flows. Pooled growth
// curves describe rural catchments: for an urbanised site the pooled L-CV and
// L-skewness are urbanised before the curve is fitted, flows are scaled by
// QMED times the urban adjustment factor (UAF), and the observed L-moments of
// the site and the other members may first be de-urbanised.
//
// Each pooling group owns one strategy of the kind of the project's method
// year: CUrbanAdjustmentStrategyV4 (2008, on URBAN from URBEXT2000) and
// CUrbanAdjustmentStrategy2025 (on URBEXT2015). The urbanising operations act
// only when the group's urban adjustment is selected; the de-urbanising ones
// leave that decision to their callers.
//
// A negative or non-finite adjustment variable (an invalid user-defined
// urbanisation) leaves every L-moment unchanged.

#include <memory>

class CPoolingGroup;
class CURBEXTValues;

class CUrbanAdjustmentStrategy
{
public:
    // Reads the site's URBEXT record of urbextYear from the group's site of
    // interest (an empty record without a site), as it is when the strategy
    // is made: whoever changes the site's URBEXT inputs makes the group's
    // strategy anew. Neither is owned.
    CUrbanAdjustmentStrategy(CPoolingGroup* group, int urbextYear);
    CUrbanAdjustmentStrategy(const CUrbanAdjustmentStrategy&) = delete;
    CUrbanAdjustmentStrategy& operator=(const CUrbanAdjustmentStrategy&) = delete;
    virtual ~CUrbanAdjustmentStrategy();

    // Scales flows into the site's flows: before the group's first QMED
    // estimate returns 0 and changes nothing; with skip returns 1 and changes
    // nothing; else multiplies each value by QMED (times the UAF when the
    // adjustment is selected) and returns count. x is not used.
    virtual int ScaleValues(double* values, int count, double x, bool skip);
    virtual double UrbaniseLCV(double lcv) const = 0;
    virtual double UrbaniseLSkew(double lskew) const = 0;
    // De-urbanises a member's L-CV or L-skewness by its URBEXT u.
    virtual double DeurbaniseLCV(double lcv, double urbext) const = 0;
    virtual double DeurbaniseSiteLCV(double lcv) const = 0;
    virtual double DeurbaniseLSkew(double lskew, double urbext) const = 0;
    virtual double DeurbaniseSiteLSkew(double lskew) const = 0;

    const CURBEXTValues& GetSiteURBEXTValues() const { return *m_siteUrbext; }

protected:
    // The group's urban adjustment is selected.
    bool IsSelected() const;

    CPoolingGroup* m_group;
    std::unique_ptr<CURBEXTValues> m_siteUrbext;
};

// 2008 method, on URBAN (1.567 URBEXT2000), taken in single precision:
//   urbanise:    L-CV x 0.68654^U,       (L-skew + 1) x 1.096017^U - 1
//   de-urbanise: L-CV / 0.68654^U,       (L-skew + 1) / 1.096017^U - 1
// with U the site's URBAN, or 1.567 u for a member's URBEXT u.
class CUrbanAdjustmentStrategyV4 : public CUrbanAdjustmentStrategy
{
public:
    static constexpr int kURBEXTYear = 2000;
    static constexpr double kURBANPerURBEXT = 1.567;
    static constexpr double kLcvBase = 0.68654;
    static constexpr double kLSkewBase = 1.096017;

    explicit CUrbanAdjustmentStrategyV4(CPoolingGroup* group);

    double UrbaniseLCV(double lcv) const override;
    double UrbaniseLSkew(double lskew) const override;
    double DeurbaniseLCV(double lcv, double urbext) const override;
    double DeurbaniseSiteLCV(double lcv) const override;
    double DeurbaniseLSkew(double lskew, double urbext) const override;
    double DeurbaniseSiteLSkew(double lskew) const override;

    // URBAN of the site as a float: 1.567 x the site's URBEXT2000 in use (the
    // one the wizard adjusted, else the descriptor), or, with a
    // user-defined urbanisation, urban area / AREA (-1 unless AREA > 0 and the
    // urban area >= 0).
    float GetURBAN() const;
};

// 2025 method, on URBEXT X (the group's user URBEXT when user defined, else
// the site's URBEXT2015 in use): urbanise L-CV x 0.5269^X; de-urbanise L-CV /
// 0.5269^u. L-skewness is never adjusted.
class CUrbanAdjustmentStrategy2025 : public CUrbanAdjustmentStrategy
{
public:
    static constexpr int kURBEXTYear = 2015;
    static constexpr double kLcvBase = 0.5269;

    explicit CUrbanAdjustmentStrategy2025(CPoolingGroup* group);

    double UrbaniseLCV(double lcv) const override;
    double UrbaniseLSkew(double lskew) const override { return lskew; }
    double DeurbaniseLCV(double lcv, double urbext) const override;
    double DeurbaniseSiteLCV(double lcv) const override;
    double DeurbaniseLSkew(double lskew, double) const override { return lskew; }
    double DeurbaniseSiteLSkew(double lskew) const override { return lskew; }

    // X as above.
    double GetURBEXT() const;
};
