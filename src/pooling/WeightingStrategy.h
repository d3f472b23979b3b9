#pragma once

// The weights of a pooling group's members for the pooled L-CV and
// L-skewness, computed separately for each from the members' weighting
// terms (CStationWeight). With c_i, b_i the terms of record i and
// S = sum over every record of 1 / (c_j + b_j):
//
//   gauged (the site of interest, with terms c1, b1, is among the records):
//     the site:        w = b1 / (c1 + b1) + c1 / ((c1 + b1)^2 S)
//     every other i:   w_i = c1 / ((c1 + b1) (c_i + b_i) S)
//   ungauged:          w_i = (1 / (c_i + b_i)) / S
//
// Both sets sum to 1 (gauged: when the site is among the records; otherwise
// they sum to c1 / (c1 + b1), which is why the pooling group weighs a site
// without L-moments of its own as ungauged).

#include <vector>

class CStationWeight;

class CWeightingStrategy
{
public:
    virtual ~CWeightingStrategy() = default;

    // Fills both weight arrays with count entries, one for each of the first
    // count records (count is clamped to the number of records); the sums S
    // run over every record. site is the record of the site of interest
    // (used by the gauged weights only; it is recognised among the records
    // by its station number).
    virtual void Compute(int count, const std::vector<CStationWeight>& records, const CStationWeight& site) = 0;

    const std::vector<double>& GetLCVWeights() const { return m_lcvWeights; }
    const std::vector<double>& GetLSkewWeights() const { return m_lskewWeights; }

protected:
    std::vector<double> m_lskewWeights;
    std::vector<double> m_lcvWeights;
};

// The site of interest has a record of its own and receives an enhanced
// weight.
class CGaugedWeightingStrategy : public CWeightingStrategy
{
public:
    void Compute(int count, const std::vector<CStationWeight>& records, const CStationWeight& site) override;
};

// Every member is weighted by its own terms only.
class CUnGaugedWeightingStrategy : public CWeightingStrategy
{
public:
    void Compute(int count, const std::vector<CStationWeight>& records, const CStationWeight& site) override;
};
