#pragma once

// A registered peak-flow dataset of hand-made stations for the pooling-group
// builder and element tests: each station is written as a station file with
// its annual-maximum and peaks-over-threshold files, and the dataset record
// lists them in its manifest.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "pooling/PoolingGroup.h"
#include "pooling/PoolingTestSupport.h"
#include "project/SyntheticDataset.h"
#include "project/DocTarnelQOV.h"
#include "project/PeakFlowsDataset.h"
#include "project/PeakFlowsManifest.h"
#include "project/TestFolders.h"
#include "stations/Station.h"

namespace pooling_test
{

// The tests' reference catchment (tarnel_test::StationDescriptors: AREA 100
// km2, SAAR 1000 mm, FARL 1, FPEXT 0.05, BFIHOST19 0.5, rural) with AREA
// multiplied by areaFactor and the centroid number % 100 km east, so
// that its 2008 and 2025 distances to the reference grow with |ln areaFactor|,
// and with the given number of annual maxima (10, 11, 12, 10, ... m3/s).
inline SyntheticStation MakeDatasetStation(std::uint32_t number, double areaFactor, int years)
{
    SyntheticStation s = tarnel_test::StationDescriptors();
    s.number = number;
    s.name = "Test Water " + std::to_string(number);
    s.location = "Gauge " + std::to_string(number);
    s.area *= areaFactor;
    s.centroidEasting += number % 100 * 1000;
    s.firstWaterYear = 1970;
    for (int y = 0; y < years; ++y)
        s.annualMaxima.push_back(10.0 + y % 3);
    return s;
}

// Writes the stations into folder and fills dataset with the folder and a
// manifest listing each station's files (a peaks-over-threshold file only
// for a station with peaks, so that short records take QMED from their
// annual maxima).
inline void WriteDataset(const std::string& folder, const std::vector<SyntheticStation>& stations,
                         CPeakFlowsDataset& dataset)
{
    std::filesystem::create_directories(folder);
    dataset = CPeakFlowsDataset();
    dataset.SetFolder(CExtString(folder));
    for (const SyntheticStation& s : stations)
    {
        std::string error;
        const bool withPot = !s.potPeaks.empty();
        ASSERT_TRUE(WriteSyntheticStation(folder, s, true, withPot, std::string(), &error)) << error;
        CPeakFlowsManifestEntry entry(s.number);
        const std::string stem = std::to_string(s.number);
        entry.AddFile(kPeakFlowsFileXml, CExtString(stem + ".xml"), CExtString());
        entry.AddFile(kPeakFlowsFileAm, CExtString(stem + ".AM"), CExtString());
        if (withPot)
            entry.AddFile(kPeakFlowsFilePt, CExtString(stem + ".PT"), CExtString());
        dataset.GetManifest().AddEntry(entry);
    }
}

// A project whose dataset holds the site of interest, station 1000 (the
// reference catchment), and the stations a test gives; the group's subject
// is the site. Messages and views are recorded.
class PoolingDatasetTest : public ::testing::Test
{
protected:
    void Open(std::vector<SyntheticStation> stations, int methodYear = CDocTarnelQOV::kMethodYear2008,
              int siteYears = 20)
    {
        stations.insert(stations.begin(), MakeDatasetStation(1000, 1.0, siteYears));
        WriteDataset(DatasetFolder(), stations, m_dataset);
        m_document.SetPeakFlowsDataset(m_dataset);
        ASSERT_TRUE(m_document.SetMethodYear(methodYear));
        m_document.SetMessageService(&m_messages);
        m_document.AddView(&m_view);
        m_site = AddProjectStation(1000);
        m_document.SetSiteOfInterest(m_site);
        m_group.SetSubjectStation(m_site);
    }

    std::string DatasetFolder() const { return m_folder / "dataset"; }
    std::string StationPath(std::uint32_t number) const
    {
        return DatasetFolder() + "/" + std::to_string(number) + ".xml";
    }

    // A station loaded from its dataset file, not owned by the project.
    static std::unique_ptr<CStation> LoadStation(const std::string& path)
    {
        auto station = std::make_unique<CStation>();
        EXPECT_TRUE(station->LoadFile(path)) << path;
        return station;
    }

    // The dataset station, loaded from its file and added to the project.
    CStation* AddProjectStation(std::uint32_t number) { return AddToProject(LoadStation(StationPath(number))); }

    CStation* AddToProject(std::unique_ptr<CStation> station)
    {
        CStation* raw = station.get();
        m_document.AddStation(station, false);
        return raw;
    }

    tarnel_test::TempFolder m_folder;
    CPeakFlowsDataset m_dataset;
    CDocTarnelQOV m_document;
    CProjectDocumentScope m_project{&m_document};
    tarnel_test::CRecordingMessages m_messages;
    tarnel_test::CHintRecordingView m_view;
    CStation* m_site = nullptr;
    CPoolingGroup m_group;
};

}  // namespace pooling_test
