// Donor stations read from the dataset while a project is opened: groups
// whose sites lie at the same distance from a donor share the one station
// loaded, a group that changes a candidate changes only its own copy, and
// the project written after opening is the same to the byte as before the
// stations were shared.

#include "pooling/DonorGroup.h"
#include "pooling/PoolingGroup.h"
#include "project/DocTarnelQOV.h"
#include "project/FrameState.h"
#include "project/MD5.h"
#include "project/PeakFlowsDataset.h"
#include "project/PeakFlowsRegistry.h"
#include "project/ProjectDocumentScope.h"
#include "ProjectFileTestSupport.h"
#include "ScriptedShell.h"
#include "series/Date.h"
#include "stations/Station.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace
{

namespace fs = std::filesystem;

const fs::path kSharedSamples = fs::path(TARNEL_SOURCE_DIR) / "samples";

// 2026-12-15 06:00:00 UTC.
constexpr std::time_t kSharedCreated = 1797314400;

// The sample group's QMED donors ("Donors" in the project file): ten
// candidates, the first six selected; the last, 90016, is also a member of
// the group.
constexpr int kSharedCandidates = 10;
constexpr int kSharedSelectedDonors = 6;
const std::string kSharedMember = "90016";

CDateTime SharedReadingDay()
{
    return CDateTime(2026, 12, 15, 12, 0, 0);
}

std::string ReadSharedText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The sample project with its group three times, named "Group 1" to
// "Group 3". The groups of a project share its site.
std::string ThreeGroupProject()
{
    const std::string sample = ReadSharedText(kSharedSamples / "project" / "sample.txml");
    const std::size_t start = sample.find("\t\t<PoolingGroup ");
    const std::size_t end = sample.find("</PoolingGroup>", start) + std::string("</PoolingGroup>\n").size();
    const std::string group = sample.substr(start, end - start);
    std::string groups;
    for (int number = 1; number <= 3; ++number)
    {
        std::string copy = group;
        const std::string sampleName = "name=\"Sample group\"";
        copy.replace(copy.find(sampleName), sampleName.size(), fmt::format("name=\"Group {}\"", number));
        groups += copy;
    }
    return sample.substr(0, start) + groups + sample.substr(end);
}

class SharedDonorStationsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!fs::exists(kSharedSamples / "dataset" / "manifest.xml"))
            GTEST_SKIP() << "no sample dataset";
        m_previousFrame = SetFrameState(&m_frame);
        m_frameSet = true;
        m_frame.SetHost(&m_shell);
        m_frame.SetMessageService(&m_shell);
        m_dataset.SetFolder((kSharedSamples / "dataset").string());
        ASSERT_TRUE(m_dataset.ReadManifest());
        m_dataset.SetDefault(true);
        m_frame.GetPeakFlowsRegistry().AddDataset(m_dataset);
        m_previousClock = SetLocalClock(SharedReadingDay);
        m_project = m_folder.Path() / "three groups.txml";
        std::ofstream(m_project, std::ios::binary) << ThreeGroupProject();
    }

    void TearDown() override
    {
        if (!m_frameSet)
            return;
        SetLocalClock(m_previousClock);
        SetFrameState(m_previousFrame);
    }

    CFrameState m_frame;
    CFrameState* m_previousFrame = nullptr;
    bool m_frameSet = false;
    LocalClockFunction m_previousClock = nullptr;
    tarnel_test::CScriptedShell m_shell;
    tarnel_test::TempFolder m_folder;
    CPeakFlowsDataset m_dataset;
    fs::path m_project;
};

TEST_F(SharedDonorStationsTest, GroupsShareTheDonorStationsTheyRead)
{
    CDocTarnelQOV document;
    const CProjectDocumentScope scope(&document);
    ASSERT_EQ(document.OpenProject(m_project.string()), 0);
    ASSERT_EQ(document.GetPoolingGroupCount(), 3);
    const CDonorGroup* first = document.GetPoolingGroupAt(0)->GetCurrentDonorGroup();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->GetCandidateCount(), kSharedCandidates);
    EXPECT_EQ(first->GetDonorList().GetCount(), kSharedSelectedDonors);
    for (int g = 1; g < 3; ++g)
    {
        const CDonorGroup* other = document.GetPoolingGroupAt(g)->GetCurrentDonorGroup();
        ASSERT_NE(other, nullptr);
        ASSERT_EQ(other->GetCandidateCount(), kSharedCandidates);
        for (int i = 0; i < kSharedCandidates; ++i)
        {
            SCOPED_TRACE(fmt::format("group {} candidate {}", g, i));
            EXPECT_EQ(other->GetCandidateAt(i), first->GetCandidateAt(i));
            EXPECT_TRUE(other->IsCandidateShared(i));
            // Each group's donors point into its candidates.
            EXPECT_EQ(other->GetDonorList().ContainsStation(other->GetCandidateAt(i)), i < kSharedSelectedDonors);
        }
    }
    for (int i = 0; i < kSharedCandidates; ++i)
    {
        const CStation* candidate = first->GetCandidateAt(i);
        EXPECT_EQ(candidate->GetDistance(), first->GetDistanceTo(*candidate));
        EXPECT_EQ(candidate->GetModifiedFlag(), 0);
        // A donor that is also a member is two stations: the project's member
        // and the dataset's copy.
        EXPECT_NE(document.FindStation(candidate->GetNumber()), candidate);
    }
    // Outside reading each load is a station of its own.
    const std::shared_ptr<CStation> again = document.LoadDonorStation(first->GetCandidateAt(0)->GetNumber(), *first);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again.get(), first->GetCandidateAt(0));
    EXPECT_EQ(again->GetDistance(), first->GetCandidateAt(0)->GetDistance());
}

TEST_F(SharedDonorStationsTest, AnEditedCandidateIsTheGroupsOwnCopy)
{
    CDocTarnelQOV document;
    const CProjectDocumentScope scope(&document);
    ASSERT_EQ(document.OpenProject(m_project.string()), 0);
    ASSERT_EQ(document.GetPoolingGroupCount(), 3);
    CDonorGroup* first = document.GetPoolingGroupAt(0)->GetCurrentDonorGroup();
    const CDonorGroup* second = document.GetPoolingGroupAt(1)->GetCurrentDonorGroup();
    ASSERT_TRUE(first != nullptr && second != nullptr);
    CStation* shared = first->GetCandidateAt(0);
    ASSERT_NE(shared, nullptr);
    ASSERT_TRUE(first->GetDonorList().ContainsStation(shared));
    const CExtString name = shared->GetName();
    const double distance = shared->GetDistance();
    const std::uint32_t checksum = shared->ComputeChecksum();

    CStation* own = first->GetEditableCandidate(0);
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, shared);
    EXPECT_FALSE(first->IsCandidateShared(0));
    EXPECT_EQ(own->GetNumber(), shared->GetNumber());
    EXPECT_EQ(own->GetDistance(), distance);
    EXPECT_EQ(own->ComputeChecksum(), checksum);
    // The group's donor now points at its own copy.
    ASSERT_NE(first->GetDonorList().GetAt(0), nullptr);
    EXPECT_EQ(first->GetDonorList().GetAt(0)->GetStation(), own);

    own->SetName("Edited in one group");
    own->GetAnnualMaxima();  // what an edit of the series goes through
    EXPECT_EQ(own->GetName(), "Edited in one group");
    EXPECT_EQ(second->GetCandidateAt(0), shared);
    EXPECT_EQ(shared->GetName(), name);
    EXPECT_EQ(shared->ComputeChecksum(), checksum);
    // Its own copy is handed out again without another copy.
    EXPECT_EQ(first->GetEditableCandidate(0), own);
}

// The project BuildProjectXml gives after opening is the file it was read
// from, but for its creation stamp (kSharedCreated in UTC), as it was before
// donor stations were shared; the dataset folder's path is replaced.
TEST_F(SharedDonorStationsTest, TheProjectWrittenAfterOpeningIsUnchanged)
{
    const tarnel_test::UtcZone utc;
    CDocTarnelQOV document;
    const CProjectDocumentScope scope(&document);
    ASSERT_EQ(document.OpenProject(m_project.string()), 0);
    ASSERT_EQ(document.GetPoolingGroupCount(), 3);
    std::string written = document.BuildProjectXml(kSharedCreated);
    const std::string folder = (kSharedSamples / "dataset").string();
    for (std::size_t at = written.find(folder); at != std::string::npos; at = written.find(folder, at))
        written.replace(at, folder.size(), "{folder}");
    std::string expected = ThreeGroupProject();
    const std::string stamp = "created=\"";
    const std::size_t created = expected.find(stamp);
    ASSERT_NE(created, std::string::npos);
    const std::size_t from = created + stamp.size();
    expected.replace(from, expected.find('"', from) - from, "15-12-2026 06:00:00");
    EXPECT_EQ(written, expected);
}

// A donor station whose file holds an entry it cannot use, read by every
// group (and as the project's member of that number), is told once, in the
// load notes of the opening, not in a box for each group that reads it.
TEST_F(SharedDonorStationsTest, LoadWarningsAreToldOnceForTheOpening)
{
    const fs::path copy = m_folder.Path() / "dataset";
    fs::copy(kSharedSamples / "dataset", copy);
    {
        std::string series = ReadSharedText(copy / (kSharedMember + ".AM"));
        series.insert(series.rfind("[END]"), "not a date, 12.5\n");
        std::ofstream(copy / (kSharedMember + ".AM"), std::ios::binary | std::ios::trunc) << series;
        // The manifest's digest of the changed file, so that the dataset
        // still verifies.
        const std::string digest = MD5(ReadSharedText(copy / (kSharedMember + ".AM"))).hexdigest();
        std::string manifest = ReadSharedText(copy / "manifest.xml");
        const std::size_t entry = manifest.find("<station number=\"" + kSharedMember + "\">");
        const std::size_t am = manifest.find("\">" + kSharedMember + ".AM<", entry);
        ASSERT_TRUE(entry != std::string::npos && am != std::string::npos);
        manifest.replace(am - 32, 32, digest);
        std::ofstream(copy / "manifest.xml", std::ios::binary | std::ios::trunc) << manifest;
    }
    CPeakFlowsDataset dataset;
    dataset.SetFolder(copy.string());
    ASSERT_TRUE(dataset.ReadManifest());
    dataset.SetDefault(true);
    m_frame.GetPeakFlowsRegistry().RemoveDataset(m_dataset.GetName());
    m_frame.GetPeakFlowsRegistry().AddDataset(dataset);

    CDocTarnelQOV document;
    const CProjectDocumentScope scope(&document);
    ASSERT_EQ(document.OpenProject(m_project.string()), 0);
    ASSERT_EQ(document.GetPoolingGroupCount(), 3);
    const auto warns = [](const std::string& text) {
        return text.find(kSharedMember) != std::string::npos && text.find("not a date") != std::string::npos;
    };
    for (const tarnel_test::CScriptedShell::Message& message : m_shell.messages)
        EXPECT_FALSE(warns(message.text)) << message.text;
    EXPECT_EQ(std::count_if(document.GetLoadErrors().begin(), document.GetLoadErrors().end(), warns), 1);
    // The shared station is the one that warned.
    const CStation* donor = nullptr;
    const CDonorGroup* donors = document.GetPoolingGroupAt(0)->GetCurrentDonorGroup();
    for (int i = 0; donors != nullptr && i < donors->GetCandidateCount(); ++i)
    {
        if (std::to_string(donors->GetCandidateAt(i)->GetNumber()) == kSharedMember)
            donor = donors->GetCandidateAt(i);
    }
    ASSERT_NE(donor, nullptr);
    EXPECT_EQ(donor->GetLoadWarnings().size(), 1u);
    EXPECT_EQ(document.GetPoolingGroupAt(2)->GetCurrentDonorGroup()->GetCandidateAt(kSharedCandidates - 1), donor);
}

}  // namespace
