/*
 * Maps a click in a grid's button column to the station shown on the clicked row, then runs the
 * owner's action or opens the trends page for that station. DonorGridStation and MemberGridStation
 * turn a grid row into a station. Each OnClick checks the column first: false means the click was
 * in another column, and true means this column took it, even when no station matched.
 */
#include "controls/SpreadButtons.h"

#include "controls/Addresses.h"
#include "controls/UiHooks.h"
#include "pooling/DonorGroup.h"
#include "pooling/PoolingGroup.h"
#include "project/DocTarnelQOV.h"
#include "stations/Station.h"

#include <fmt/format.h>

#include <limits>

CStation* DonorGridStation(const CDonorGroup* donorGroup, int row)
{
    // Row 2 is candidate 0, rows 0 and 1 are headers, and a null group gives null.
    return donorGroup && row >= 2 ? donorGroup->GetCandidateAt(row - 2) : nullptr;
}

CStation* MemberGridStation(const CPoolingGroup* poolingGroup, int row)
{
    // Rows past the member count give null here, so the rejected rows below the members never
    // resolve as members.
    if (!poolingGroup || row < 1 || row > poolingGroup->GetStationCount())
        return nullptr;
    return poolingGroup->GetMemberAt(row - 1);
}

bool CSpreadDonorButtons::OnClick(int column, int row, const CDonorGroup* donorGroup) const
{
    if (column != m_column)
        return false;
    if (CStation* station = DonorGridStation(donorGroup, row); station && m_action)
        m_action(*station);
    return true;
}

bool CSpreadGroupButtons::OnClick(int column, int row, const CPoolingGroup* poolingGroup) const
{
    if (column != m_column)
        return false;
    if (!poolingGroup)
        return true;
    const int members = poolingGroup->GetStationCount();
    const int rejected = poolingGroup->GetRejectedStationCount();
    CStation* station = nullptr;
    // With 3 members and 2 rejected stations, rows 1 to 3 give members 0 to 2, rows 4 and 5 lie
    // between the lists, and rows 6 and 7 give rejected stations 0 and 1.
    if (row >= 1 && row <= members)
        station = MemberGridStation(poolingGroup, row);
    else if (row >= members + 3 && row <= members + rejected + 2)
        station = poolingGroup->GetRejectedStationAt(row - members - 3);
    if (station && m_action)
        m_action(*station);
    return true;
}

bool CSpreadTrendsButtons::OnDonorClick(int column, int row, const CDonorGroup* donorGroup)
{
    if (column != m_column)
        return false;
    if (const CStation* station = DonorGridStation(donorGroup, row))
        OpenTrendsPage(station->GetNumber());
    return true;
}

bool CSpreadTrendsButtons::OnGroupClick(int column, int row, const CPoolingGroup* poolingGroup)
{
    if (column != m_column)
        return false;
    // Row 0 is the header: no member -1.
    if (const CStation* station = MemberGridStation(poolingGroup, row))
        OpenTrendsPage(station->GetNumber());
    return true;
}

void OpenTrendsPage(unsigned long stationNumber)
{
    const CDocTarnelQOV* document = GetProjectDocument();
    // The dataset lookup takes a 32-bit number, so larger numbers are dropped before the cast
    // instead of being truncated.
    if (!document || stationNumber > std::numeric_limits<std::uint32_t>::max()
        || !document->IsDatasetStation(static_cast<std::uint32_t>(stationNumber)))
        return;
    // The address is a format string filled with the station number at run time, so fmt::runtime
    // skips the compile-time check.
    const std::string address = fmt::format(fmt::runtime(Addresses::kTrendsExplorerPage), stationNumber);
    if (!CUiHooks::OpenUrl(QString::fromStdString(address)))
        CUiHooks::MessageBox(nullptr,
                             QStringLiteral("There has been a problem running your browser. Ensure that you have a "
                                            "working browser installed"),
                             QStringLiteral("Error Contacting NRFA"), QMessageBox::NoIcon, QMessageBox::Ok);
}
