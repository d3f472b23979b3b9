#pragma once

// The distribution of one catchment descriptor over the stations that could
// join a pooling group: bin heights (relative frequencies) over a range,
// linear or logarithmic (base 10), and the map of such metrics by descriptor
// name that the histogram pages and the report keep.

#include <QString>

#include <map>
#include <vector>

class CRFMetric
{
public:
    CRFMetric() = default;
    CRFMetric(const QString& name, std::vector<double> bins, float min, float max, bool logScale)
        : m_bins(std::move(bins)), m_min(min), m_max(max), m_name(name), m_logScale(logScale)
    {
    }

    const QString& GetName() const { return m_name; }
    // A copy of the bin heights.
    std::vector<double> GetBins() const { return m_bins; }
    float GetMin() const { return m_min; }
    float GetMax() const { return m_max; }
    bool IsLogScale() const { return m_logScale; }

private:
    std::vector<double> m_bins;
    float m_min = 0.0f;
    float m_max = 0.0f;
    QString m_name;
    bool m_logScale = false;
};

// Metrics by descriptor name, in the names' ordinary order.
using CDescriptorMetricMap = std::map<QString, CRFMetric>;

// The index of the bin of width `width` from `lower` that holds a value whose
// distance from lower is `offset`, clamped to the bins 0 .. count - 1; every
// value goes to bin 0 when the width is 0 (a range of one point).
int RFMetricBinIndex(double offset, double width, int count);
