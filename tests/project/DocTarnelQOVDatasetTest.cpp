// Stations of the project's peak-flow dataset loaded by number.

#include "project/DocTarnelQOV.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pooling/PoolingDatasetSupport.h"
#include "pooling/PoolingTestSupport.h"
#include "project/PeakFlowsManifest.h"
#include "project/TestFolders.h"
#include "stations/Station.h"

namespace
{

using pooling_test::MakeDatasetStation;

// Each test uses a temporary folder, and the document's messages go to a recorder so warnings can
// be compared as text.
class DocTarnelQOVDatasetTest : public ::testing::Test
{
protected:
    void SetUp() override { m_document.SetMessageService(&m_messages); }

    // Writes the station file (and its AM file) under the stem and lists the
    // given files for station 27001 in the project's dataset.
    void Register(const SyntheticStation& station, const std::string& stem,
                  const std::vector<std::pair<int, std::string>>& files)
    {
        std::string error;
        // ASSERT inside this void helper returns only from the helper, so the test goes on and
        // fails at its own checks.
        ASSERT_TRUE(WriteSyntheticStation(Folder(), station, true, false, stem, &error)) << error;
        // A new dataset replaces the previous one on each call, so every case sees only its own
        // manifest entry.
        CPeakFlowsDataset dataset;
        dataset.SetFolder(CExtString(Folder()));
        // The manifest entry is always for 27001, whatever station was written, which lets a
        // number mismatch be tested.
        CPeakFlowsManifestEntry entry(27001);
        for (const auto& [kind, name] : files)
            entry.AddFile(kind, CExtString(name), CExtString());
        dataset.GetManifest().AddEntry(entry);
        m_document.SetPeakFlowsDataset(dataset);
    }

    std::string Folder() const { return m_folder.Path().string(); }

    tarnel_test::TempFolder m_folder;
    CDocTarnelQOV m_document;
    tarnel_test::CRecordingMessages m_messages;
};

// The warning expected whenever station 27001 cannot be loaded.
const std::string kNotLoaded27001 = "Failed to load NRFA station number 27001 from Peak Flow Dataset.";

TEST_F(DocTarnelQOVDatasetTest, LoadsTheListedStationFile)
{
    Register(MakeDatasetStation(27001, 1.0, 20), "27001", {{kPeakFlowsFileXml, "27001.xml"}});
    // The loaded station is returned as an owned pointer.
    const std::unique_ptr<CStation> station = m_document.LoadDatasetStation(27001);
    ASSERT_NE(station, nullptr);
    EXPECT_EQ(station->GetNumber(), 27001u);
    EXPECT_EQ(station->GetRecordLength(0), 20);
    // Handed to the caller, not to the project.
    EXPECT_EQ(m_document.GetStationCount(), 0);
    EXPECT_TRUE(m_messages.texts.empty());
}

TEST_F(DocTarnelQOVDatasetTest, FailuresWarnAndGiveNothing)
{
    // Same station with its name emptied; loading it must fail.
    SyntheticStation nameless = MakeDatasetStation(27001, 1.0, 20);
    nameless.name = "";
    struct Case
    {
        const char* what;
        SyntheticStation station;
        std::string stem;
        std::vector<std::pair<int, std::string>> files;
        std::uint32_t number;
        std::function<std::string(const std::string& folder)> message;
    };
    // This message does not depend on the folder.
    const auto notLoaded = [](const std::string&) { return kNotLoaded27001; };
    const Case cases[] = {
        {"only an AM file listed", MakeDatasetStation(27001, 1.0, 20), "27001", {{kPeakFlowsFileAm, "27001.AM"}},
         27001, notLoaded},
        {"not in the manifest", MakeDatasetStation(27001, 1.0, 20), "27001", {{kPeakFlowsFileXml, "27001.xml"}},
         27005,
         [](const std::string&) { return std::string("Failed to load NRFA station number 27005 from Peak Flow "
                                                      "Dataset."); }},
        {"listed file missing", MakeDatasetStation(27001, 1.0, 20), "27001", {{kPeakFlowsFileXml, "other.xml"}},
         27001, notLoaded},
        {"station without a name", nameless, "27001", {{kPeakFlowsFileXml, "27001.xml"}}, 27001, notLoaded},
        {"file of another station", MakeDatasetStation(27002, 1.0, 20), "27001", {{kPeakFlowsFileXml, "27001.xml"}},
         27001,
         [](const std::string& folder) {
             return "The Peak Flow Dataset statuin file '" + folder +
                    "/27001.xml' does not contain expected station number '27001'";
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_messages.texts.clear();
        // Register rewrites the files and dataset for every case.
        Register(c.station, c.stem, c.files);
        EXPECT_EQ(m_document.LoadDatasetStation(c.number), nullptr);
        // Each failure produces exactly one message, and it is a warning. The mismatch message
        // includes the folder path.
        EXPECT_EQ(m_messages.texts, std::vector<std::string>{c.message(Folder())});
        EXPECT_EQ(m_messages.icons.back(), CIMessageService::Icon::Warning);
        // Written files are removed after each case so the next case cannot load a leftover;
        // remove returns false without error for a file that does not exist.
        std::filesystem::remove(m_folder / "27001.xml");
        std::filesystem::remove(m_folder / "27001.AM");
    }
}

// The manifest lists 27001.XML while the file on disk is 27001.xml, and the load must still
// succeed.
TEST_F(DocTarnelQOVDatasetTest, FileNameInAnotherLetterCase)
{
    // Manifests are written on Windows, where names ignore letter case.
    Register(MakeDatasetStation(27001, 1.0, 20), "27001", {{kPeakFlowsFileXml, "27001.XML"}});
    const std::unique_ptr<CStation> station = m_document.LoadDatasetStation(27001);
    ASSERT_NE(station, nullptr);
    EXPECT_EQ(station->GetNumber(), 27001u);
    EXPECT_TRUE(m_messages.texts.empty());
}

}  // namespace
