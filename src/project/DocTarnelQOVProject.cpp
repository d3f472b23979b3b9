// The method year, the project's station list and site of interest, the
// supplementary-folder choice, the project's peak-flow dataset and the views
// of the project document.

#include "project/DocTarnelQOV.h"

#include <algorithm>

#include "project/IHost.h"
#include "stations/Station.h"

bool CDocTarnelQOV::SetMethodYear(int year)
{
    // An unknown year is refused and the current year stays; the result says whether the year was
    // taken.
    if (!IsKnownMethodYear(year))
        return false;
    m_methodYear = year;
    return true;
}

CStation* CDocTarnelQOV::GetStationAt(int index) const
{
    // An index out of range gives null rather than failing.
    if (index < 0 || index >= GetStationCount())
        return nullptr;
    return m_stations[static_cast<std::size_t>(index)].get();
}

CStation* CDocTarnelQOV::FindStation(std::uint32_t number) const
{
    // This is a linear scan, and with duplicate numbers the first station added wins.
    for (const std::unique_ptr<CStation>& station : m_stations)
    {
        if (station->GetNumber() == number)
            return station.get();
    }
    return nullptr;
}

int CDocTarnelQOV::AddStation(std::unique_ptr<CStation>& station, bool notifyTree)
{
    // An empty pointer adds nothing and returns 0. Otherwise the document takes ownership and the
    // caller's pointer is left empty.
    if (!station)
        return 0;
    m_stations.push_back(std::move(station));
    if (notifyTree && m_host)
        m_host->AddStationToTree(m_stations.back().get());
    return 1;
}

void CDocTarnelQOV::SelectSupplementaryFolder()
{
    if (m_host == nullptr)
        return;
    // The dialog edits copies, so a cancelled choice leaves both settings untouched. Only an
    // accepted choice marks the folder as confirmed.
    bool use = m_useSupplementaryData;
    CExtString folder = m_supplementaryFolder;
    if (!m_host->ChooseSupplementaryFolder(use, folder))
        return;
    m_useSupplementaryData = use;
    m_supplementaryFolder = folder;
    m_supplementaryFolderConfirmed = true;
}
