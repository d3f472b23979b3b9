/*
 * Maps an offset to its histogram bin.
 */
#include "charts/RFMetric.h"

#include <algorithm>
#include <cmath>

int RFMetricBinIndex(double offset, double width, int count)
{
    if (count <= 0)
        return -1;
    // Negative or NaN widths and non-finite offsets also give bin 0.
    if (!(width > 0) || !std::isfinite(offset))
        return 0;
    const double index = std::trunc(offset / width);
    return static_cast<int>(std::clamp(index, 0.0, static_cast<double>(count - 1)));
}
