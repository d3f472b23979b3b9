#include "stations/Station.h"

#include "series/SeriesReading.h"

#include <ostream>

CStation::CStation()
{
    m_annualMaxima.SetOwner(this);
    m_historicData.SetOwner(this);
    m_peaksOverThreshold.SetOwner(this);
}

CStation::~CStation() = default;

void CStation::SetNumber(std::uint32_t number)
{
    if (number == m_number)
        return;
    m_number = number;
    m_modified = 1;
}

int CStation::WriteStationNumberSection(std::ostream& out) const
{
    if (!SeriesReading::IsOpenForWriting(out))
        return -1;
    SeriesReading::WriteStationNumberLines(out, m_number);
    return out.good() ? 0 : -1;
}
