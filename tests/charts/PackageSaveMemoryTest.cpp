// The package save with its images drawn, while pugixml is refused one
// allocation (each in turn at first, then with a stride): the whole set,
// images included, equals a save without faults byte for byte, or the save
// fails with its one box and leaves nothing. A refusal while the charts are
// drawn (a station working out its checksum as its annual maxima are read
// for the pooled growth curve) is no chart without curves.

#include "reports/XmlReportTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "charts/PackageChartWriter.h"
#include "pooling/StationScale.h"
#include "project/TestFolders.h"
#include "SweptStationPool.h"
#include "text/XmlMemory.h"

namespace
{
using tarnel_test::FolderDifferences;
using tarnel_test::FolderFiles;
using tarnel_test::ReadFolder;

namespace fs = std::filesystem;

// The report shell with the program's package chart writer.
class CImageShell : public report_test::CReportShell
{
public:
    std::unique_ptr<CIPackageCharts> BeginPackageCharts(const CExtString& folder, int) override
    {
        auto writer = std::make_unique<CPackageChartWriter>("", folder);
        writer->SetStationPool(&pool);
        return writer;
    }

    std::vector<CStationScale> pool = chart_test::SweptStationPool(30);
};

class PackageSaveMemoryTest : public report_test::ReportTest
{
protected:
    // A station of the sample dataset read from its file: its stored
    // checksum is worked out when first something may change it.
    CStation* LoadStation(CDocTarnelQOV& document, int number)
    {
        auto station = std::make_unique<CStation>();
        EXPECT_TRUE(station->LoadFile(fmt::format("{}/samples/dataset/{}.xml", TARNEL_SOURCE_DIR, number)));
        CStation* added = station.get();
        document.AddStation(station, false);
        return added;
    }

    // A modified package project of the site and two groups of sample
    // stations, writing into the folder with its images.
    CDocTarnelQOV& PackageProject(const fs::path& folder)
    {
        CDocTarnelQOV& document = NewPackageDocument(folder);
        m_images.messages.clear();
        m_images.document = &document;
        document.SetHost(&m_images);
        document.SetMessageService(&m_images);
        CStation* site = LoadStation(document, 90001);
        CStation* b = LoadStation(document, 90002);
        CStation* c = LoadStation(document, 90003);
        CStation* d = LoadStation(document, 90004);
        AddGroup(document, site, {site, b, c});
        AddGroup(document, site, {site, c, d});
        document.SetSeedUseTime(0);
        document.SetRandomSeed(12345);
        document.SetModifiedFlag(true);
        return document;
    }

    CImageShell m_images;
};

TEST_F(PackageSaveMemoryTest, ASaveWithItsImagesIsWholeOrFailsWithItsBox)
{
    std::uint64_t allocations = 0;
    FolderFiles whole;
    {
        tarnel_test::TempFolder folder;
        CDocTarnelQOV& document = PackageProject(folder.Path());
        {
            const CXmlMemory::CFailureScope counting(0);
            ASSERT_TRUE(document.SaveProject(""));
            allocations = counting.GetAllocationCount();
        }
        ASSERT_TRUE(m_images.messages.empty()) << m_images.messages.front().text;
        whole = ReadFolder(folder.Path());
        m_images.document = nullptr;
        m_documents.clear();
    }
    // The project file, two reports and the images of both groups.
    std::size_t images = 0;
    for (const auto& [name, bytes] : whole)
        images += name.ends_with(".png") ? 1 : 0;
    ASSERT_GT(images, 10u);
    ASSERT_EQ(whole.size(), images + 3);
    ASSERT_GT(allocations, 0u);

    // Every point at first (the charts are drawn first), then a stride.
    for (std::uint64_t n = 1; n <= allocations; n += n < 40 ? 1 : 23)
    {
        SCOPED_TRACE(n);
        tarnel_test::TempFolder folder;
        CDocTarnelQOV& document = PackageProject(folder.Path());
        bool saved = false;
        {
            const CXmlMemory::CFailureScope refuse(n);
            saved = document.SaveProject("");
        }
        if (saved)
        {
            EXPECT_EQ(FolderDifferences(ReadFolder(folder.Path()), whole), "");
            EXPECT_TRUE(m_images.messages.empty());
        }
        else
        {
            EXPECT_TRUE(fs::is_empty(folder.Path()));
            ASSERT_EQ(m_images.messages.size(), 1u);
            EXPECT_NE(m_images.messages[0].text.find("There was not enough memory"), std::string::npos)
                << m_images.messages[0].text;
            EXPECT_TRUE(document.IsModified());
        }
        m_images.document = nullptr;
        m_documents.clear();
    }
}

}  // namespace
