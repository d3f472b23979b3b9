#pragma once

// A project with a pooling group for the group-chart tests: the site of
// interest (station 1000) and members 1001 onwards whose annual maxima and
// peaks over threshold the tests choose, so that they work out the expected
// L-moment ratios and seasonality by hand.

#include "pooling/PoolingDatasetSupport.h"

#include <cstdint>
#include <string>
#include <vector>

namespace group_charts_test
{

// Five annual maxima a x (1, 2, 3, 4, s), s > 4. By hand, with the
// probability-weighted moments b0 = (10 + s) / 5, b1 = (5 + s) / 5,
// b2 = (2.5 + s) / 5 and b3 = (1 + s) / 5 (times a): l1 = (10 + s) / 5,
// l2 = s / 5, l3 = l4 = (s - 5) / 5, so L-CV = s / (10 + s) and
// t3 = t4 = (s - 5) / s, whatever the scale a.
inline std::vector<double> RatioSeries(double s, double a = 10.0)
{
    return {a * 1, a * 2, a * s, a * 3, a * 4};
}
inline double RatioLcv(double s)
{
    return s / (10 + s);
}
inline double RatioSkew(double s)
{
    return (s - 5) / s;
}

// A dataset station with the given annual maxima (one a water year from
// 1970) and, when given, peaks over threshold on days after 1 October 1970.
inline SyntheticStation GroupStation(std::uint32_t number, std::vector<double> maxima,
                                     std::vector<int> potDays = {})
{
    SyntheticStation s = pooling_test::MakeDatasetStation(number, 1.0 + 0.1 * (number % 100), 0);
    s.annualMaxima = std::move(maxima);
    for (std::size_t i = 0; i < potDays.size(); ++i)
    {
        s.potDayOffsets.push_back(potDays[i]);
        s.potPeaks.push_back(50.0 + static_cast<double>(i));
    }
    s.potThreshold = 20.0;
    return s;
}

class GroupChartsTest : public pooling_test::PoolingDatasetTest
{
protected:
    // Writes the dataset of the site and the stations and opens the project
    // with the site as the document's and the group's site of interest.
    void OpenGroupProject(const SyntheticStation& site, const std::vector<SyntheticStation>& stations,
                          int methodYear = CDocTarnelQOV::kMethodYear2008)
    {
        std::vector<SyntheticStation> all = {site};
        all.insert(all.end(), stations.begin(), stations.end());
        pooling_test::WriteDataset(DatasetFolder(), all, m_dataset);
        m_document.SetPeakFlowsDataset(m_dataset);
        ASSERT_TRUE(m_document.SetMethodYear(methodYear));
        m_document.SetMessageService(&m_messages);
        m_document.AddView(&m_view);
        m_site = AddProjectStation(site.number);
        m_document.SetSiteOfInterest(m_site);
        m_group.SetSubjectStation(m_site);
        m_group.SetName(CExtString("Test group"));
    }

    // Adds the project's stations of the numbers to the group, in this order.
    void AddMembers(const std::vector<std::uint32_t>& numbers)
    {
        for (std::uint32_t number : numbers)
        {
            CStation* station = number == m_site->GetNumber() ? m_site : AddProjectStation(number);
            ASSERT_TRUE(m_group.AddStation(station)) << number;
        }
    }
};

}  // namespace group_charts_test
