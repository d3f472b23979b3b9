#pragma once

// The weighting terms of one member of a pooling group. A member's pooled
// weight balances the sampling error of its own record (c: the shorter the
// record, the larger) against its dissimilarity to the site of interest (b:
// the further away in the similarity distance, the larger). With n the
// member's counted annual maxima and d its similarity distance:
//
//   term         2008                          2025
//   c L-CV       0.02609 / (n - 1)             0.05932 / (n - 1)
//   c L-skew     0.2743 / (n - 2)              0.3844 / (n - 2)
//   b L-CV       0.0047 sqrt(d) + 0.00115      0.021 (1 - exp(-d / 9.6966))
//   b L-skew     0.0219 (1 - exp(-d / 0.236))  0.02311 (1 - exp(-d / 0.3693))
//
// The four terms are computed together on the first access to any of them.
// A record of fewer than three values, or a distance that is not a finite
// number, gives terms that are not finite or not positive (HasUsableTerms
// says so); such a record cannot be weighted.

#include <cstdint>

class CStation;

class CStationWeight
{
public:
    // The member, its similarity distance to the site, whether values inside
    // rejected periods count, and the method year (2025, or 2008 for any
    // other). The record length is read from the station's annual maxima on
    // first access; the station is not owned.
    CStationWeight(CStation* station, double distance, bool useRejectedPeriods, int methodYear);
    // A record of a known length (the station number identifies the site).
    CStationWeight(std::uint32_t stationNumber, int recordLength, double distance, int methodYear);

    double GetCLCV() const;
    double GetCLSkew() const;
    double GetBLCV() const;
    double GetBLSkew() const;
    // 1 / (c + b) and its square.
    double GetWeightLCV() const;
    double GetWeightLSkew() const;
    double GetWeightLCVSquared() const;
    double GetWeightLSkewSquared() const;
    // Whether all four terms are finite, both c terms positive and both b
    // terms not negative (a record of at least three values at a finite,
    // non-negative distance).
    bool HasUsableTerms() const;

    std::uint32_t GetStationNumber() const { return m_number; }
    double GetDistance() const { return m_distance; }
    int GetRecordLength() const;

private:
    void Compute() const;

    CStation* m_station = nullptr;
    std::uint32_t m_number = 0;
    double m_distance = 0.0;
    bool m_useRejectedPeriods = false;
    int m_methodYear = 0;
    mutable int m_recordLength = 0;
    mutable bool m_computed = false;
    mutable double m_cLcv = 0.0;
    mutable double m_cLSkew = 0.0;
    mutable double m_bLcv = 0.0;
    mutable double m_bLSkew = 0.0;
};
