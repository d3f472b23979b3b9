#pragma once

// A setting for project-file tests: a small synthetic peak-flow dataset in a
// temporary folder, registered with a frame state whose shell is a scripted
// shell, and helpers that write project files from literal text.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "ScriptedShell.h"
#include "TestFolders.h"
#include "project/SyntheticDataset.h"
#include "project/DocTarnelQOV.h"
#include "project/FrameState.h"
#include "project/PeakFlowsDataset.h"

namespace tarnel_test
{

// The name of the synthetic dataset's manifest.
inline constexpr char kSyntheticDatasetName[] = "Synthetic Peak Flows";

class ProjectFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_previousFrame = SetFrameState(&m_frame);
        m_previousDocument = SetProjectDocument(nullptr);
        m_frame.SetHost(&m_shell);
        m_frame.SetMessageService(&m_shell);
        SyntheticDatasetOptions options;
        options.stationCount = 4;
        options.annualMaximumYears = 20;
        options.potPeakCount = 30;
        options.manifestVersion = m_datasetVersion;
        std::string error;
        ASSERT_TRUE(WriteSyntheticDataset(DatasetFolder(), options, &m_dataset, &error)) << error;
        m_frame.GetPeakFlowsRegistry().AddDataset(m_dataset);
    }
    void TearDown() override
    {
        m_documents.clear();
        SetProjectDocument(m_previousDocument);
        SetFrameState(m_previousFrame);
    }

    std::string DatasetFolder() const { return m_folder / "dataset"; }
    std::string File(std::string_view name) const { return m_folder / name; }

    // A fresh document with the shell, made the open project for the life of
    // the test.
    CDocTarnelQOV& NewDocument()
    {
        m_documents.push_back(std::make_unique<CDocTarnelQOV>());
        SetProjectDocument(m_documents.back().get());
        return *m_documents.back();
    }

    // A fresh 2008 project of the synthetic dataset.
    CDocTarnelQOV& NewProject2008()
    {
        CDocTarnelQOV& document = NewDocument();
        document.SetPeakFlowsDataset(m_dataset);
        document.SetMethodYear(CDocTarnelQOV::kMethodYear2008);
        return document;
    }

    // Writes a project file with the given root attributes and body.
    std::string WriteProject(std::string_view name, std::string_view rootAttributes, std::string_view body) const
    {
        const std::string path = File(name);
        WriteBytes(path, ProjectText(rootAttributes, body));
        return path;
    }
    static std::string ProjectText(std::string_view rootAttributes, std::string_view body)
    {
        return fmt::format("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                           "<Project {}>\n{}</Project>\n",
                           rootAttributes, body);
    }
    // The usual root attributes of a 2008 project of the synthetic dataset.
    static std::string Attributes2008()
    {
        return fmt::format("version=\"6\" tarnelVersion=\"5.0.0000\" tarnelMethod=\"2008\" peakFlowsDataset=\"{}\"",
                           kSyntheticDatasetName);
    }
    // A complete settings part: return periods, options and a site of
    // interest without a station.
    static std::string SettingsBody()
    {
        return "<SupplementaryStationPath active=\"false\" />\n"
               "<ReturnPeriods><ReturnPeriod>2</ReturnPeriod><ReturnPeriod>50</ReturnPeriod></ReturnPeriods>\n"
               "<Options><ConfidenceIntervals><Resampling>999</Resampling><Min>80</Min><Max>95</Max>"
               "<Confidence>90</Confidence><SeedUseTime>false</SeedUseTime><Seed>42</Seed><Display>2</Display>"
               "</ConfidenceIntervals><POTDispersion>1.5</POTDispersion>"
               "<UseQOVRejectedPORs>true</UseQOVRejectedPORs><EstimateQMEDFromPOT>false</EstimateQMEDFromPOT>"
               "</Options>\n"
               "<SiteOfInterest><Standardise>3</Standardise></SiteOfInterest>\n";
    }

    TempFolder m_folder;
    CScriptedShell m_shell;
    CFrameState m_frame;
    CPeakFlowsDataset m_dataset;
    CExtString m_datasetVersion = "13.0.4.0";
    std::vector<std::unique_ptr<CDocTarnelQOV>> m_documents;

private:
    CFrameState* m_previousFrame = nullptr;
    CDocTarnelQOV* m_previousDocument = nullptr;
};

// The zone TZ=UTC for the life of the object (local time = UTC); the old
// zone is put back afterwards.
class UtcZone
{
public:
    UtcZone() { ::tzset(); }
    ~UtcZone() = default;

private:
    struct TzsetAtExit
    {
        ~TzsetAtExit() { ::tzset(); }
    } m_resetZone;  // ends after the variable below is put back
    ScopedEnv m_zone{"TZ", "UTC"};
};

} // namespace tarnel_test
