// A tree that lost a part to a refused allocation is never written: each of
// pugixml's allocations refused in turn (CXmlMemory::CFailureScope) through
// the package save, the single XML report, the HTML report and the PDF
// report's pages either changes nothing in what is written or fails the
// save with its box and leaves nothing.

#include "HtmlReportTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "project/TestFolders.h"
#include "reports/HtmlReportWriter.h"
#include "text/XmlMemory.h"

namespace
{
using tarnel_test::FolderDifferences;
using tarnel_test::FolderFiles;
using tarnel_test::ReadFolder;
namespace fs = std::filesystem;
using html_test::HtmlReportTest;

std::vector<std::string> Texts(const std::vector<report_test::CReportShell::Message>& messages)
{
    std::vector<std::string> texts;
    for (const auto& message : messages)
        texts.push_back(message.text);
    return texts;
}

class RefusedXmlAllocationTest : public HtmlReportTest
{
protected:
    // A station of the sample dataset, read from its file: its stored
    // checksum is worked out from the station as read, when first needed.
    CStation* LoadStation(CDocTarnelQOV& document, int number)
    {
        auto station = std::make_unique<CStation>();
        EXPECT_TRUE(station->LoadFile(fmt::format("{}/samples/dataset/{}.xml", TARNEL_SOURCE_DIR, number)));
        CStation* added = station.get();
        document.AddStation(station, false);
        return added;
    }

    // A modified package project writing into the folder: the site and two
    // groups of dataset stations read from their files, so that each
    // station's checksum is worked out during the save.
    CDocTarnelQOV& PackageProject(const fs::path& folder)
    {
        CDocTarnelQOV& document = NewPackageDocument(folder);
        CStation* site = LoadStation(document, 90001);
        CStation* b = LoadStation(document, 90002);
        CStation* c = LoadStation(document, 90003);
        CStation* d = LoadStation(document, 90004);
        AddGroup(document, site, {site, b, c});
        AddGroup(document, site, {site, c, d});
        // The same seed in every run.
        document.SetSeedUseTime(0);
        document.SetRandomSeed(12345);
        document.SetModifiedFlag(true);
        return document;
    }
};

TEST_F(RefusedXmlAllocationTest, APackageSaveIsWholeOrFailsWithItsBox)
{
    // Without a refusal: the project file and two reports.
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
        whole = ReadFolder(folder.Path());
        ASSERT_EQ(whole.size(), 3u);
        ASSERT_TRUE(m_shell.messages.empty());
        // The stations are as read: none is marked modified.
        EXPECT_EQ(whole["2026_03_05_1407_09.txml"].find("modified=\"true\""), std::string::npos);
    }
    ASSERT_GT(allocations, 0u);

    int failures = 0;
    for (std::uint64_t n = 1; n <= allocations; ++n)
    {
        SCOPED_TRACE(n);
        tarnel_test::TempFolder folder;
        m_shell.messages.clear();
        CDocTarnelQOV& document = PackageProject(folder.Path());
        bool saved = false;
        {
            const CXmlMemory::CFailureScope refuse(n);
            saved = document.SaveProject("");
        }
        if (saved)
        {
            EXPECT_EQ(FolderDifferences(ReadFolder(folder.Path()), whole), "");
            EXPECT_TRUE(m_shell.messages.empty());
        }
        else
        {
            ++failures;
            EXPECT_TRUE(fs::is_empty(folder.Path()));
            EXPECT_EQ(Texts(m_shell.messages),
                      std::vector<std::string>{"Unable to save project file " +
                                               (folder.Path() / "2026_03_05_1407_09.txml").string() +
                                               ". There was not enough memory to finish the save."});
            EXPECT_TRUE(document.IsModified());
            // Nothing of the failed save stays behind in the project: saved
            // again, it is the whole set, its stations as read.
            m_shell.messages.clear();
            EXPECT_TRUE(document.SaveProject(""));
            EXPECT_EQ(FolderDifferences(ReadFolder(folder.Path()), whole), "");
        }
        m_shell.document = nullptr;
        m_documents.clear();
    }
    // Every allocation of the save builds a tree that is written.
    EXPECT_EQ(failures, static_cast<int>(allocations));
}

TEST_F(RefusedXmlAllocationTest, APlainProjectSaveKeepsTheOldFile)
{
    tarnel_test::TempFolder folder;
    const fs::path path = folder.Path() / "project.txml";
    std::string whole;
    std::uint64_t allocations = 0;
    {
        CDocTarnelQOV& document = NewDocument();
        MakeProject(document);
        const CXmlMemory::CFailureScope counting(0);
        ASSERT_TRUE(document.WriteProjectXml(path.string()));
        allocations = counting.GetAllocationCount();
        whole = tarnel_test::ReadBytes(path);
    }
    for (std::uint64_t n = 1; n <= allocations; ++n)
    {
        SCOPED_TRACE(n);
        tarnel_test::WriteBytes(path, "old project");
        m_shell.messages.clear();
        m_documents.clear();
        CDocTarnelQOV& document = NewDocument();
        MakeProject(document);
        document.SetModifiedFlag(true);
        {
            const CXmlMemory::CFailureScope refuse(n);
            EXPECT_FALSE(document.SaveProject(path.string()));
        }
        EXPECT_EQ(tarnel_test::ReadBytes(path), "old project");
        EXPECT_EQ(ReadFolder(folder.Path()).size(), 1u);
        EXPECT_EQ(Texts(m_shell.messages),
                  std::vector<std::string>{"Unable to save project file " + path.string() +
                                           ". There was not enough memory to finish the save."});
        EXPECT_TRUE(document.IsModified());
    }
}

TEST_F(RefusedXmlAllocationTest, ASingleXmlReportIsWholeOrKeepsTheOldFile)
{
    tarnel_test::TempFolder folder;
    CDocTarnelQOV& document = NewDocument();
    CPoolingGroup* group = MakeProject(document);
    // A site name the report's cleaning rewrites: a refusal while it is
    // cleaned fails the report too.
    ASSERT_NE(group->GetSiteOfInterest(), nullptr);
    group->GetSiteOfInterest()->SetName("Tarn\x01 site");
    const fs::path path = folder.Path() / "report.xml";
    std::uint64_t allocations = 0;
    {
        const CXmlMemory::CFailureScope counting(0);
        ASSERT_TRUE(document.CreateXmlReport(*group, path.string()));
        allocations = counting.GetAllocationCount();
    }
    const std::string whole = tarnel_test::ReadBytes(path);
    ASSERT_NE(whole.find("<Name>Tarn  site</Name>"), std::string::npos);
    ASSERT_GT(allocations, 0u);
    for (std::uint64_t n = 1; n <= allocations; ++n)
    {
        SCOPED_TRACE(n);
        tarnel_test::WriteBytes(path, "old report");
        m_shell.messages.clear();
        bool saved = false;
        {
            const CXmlMemory::CFailureScope refuse(n);
            saved = document.CreateXmlReport(*group, path.string());
        }
        EXPECT_EQ(ReadFolder(folder.Path()).size(), 1u);
        if (saved)
        {
            EXPECT_TRUE(tarnel_test::ReadBytes(path) == whole);
            EXPECT_TRUE(m_shell.messages.empty());
            continue;
        }
        EXPECT_EQ(tarnel_test::ReadBytes(path), "old report");
        EXPECT_EQ(Texts(m_shell.messages),
                  std::vector<std::string>{"Unable to save report file " + path.string() +
                                           ". There was not enough memory to make the report."});
    }
}

TEST_F(RefusedXmlAllocationTest, AnHtmlReportAndThePdfPagesAreWholeOrNotSaved)
{
    struct Case
    {
        const char* name;
        bool forPdf;
    };
    const Case cases[] = {{"HTML report", false}, {"PDF report's pages", true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_documents.clear();
        CDocTarnelQOV& document = NewDocument();
        CPoolingGroup* group = MakeProject(document);
        // As the PDF report writes them: the page with its charts, the header
        // and footer pages; the HTML report only its page.
        const auto write = [&](const fs::path& folder) {
            CHtmlReportWriter writer(nullptr);
            if (!c.forPdf)
                return writer.Save(*group, (folder / "report.html").string(), false, false);
            return writer.Save(*group, (folder / "report.html").string(), true, true) &&
                   writer.WriteHeaderPage((folder / "header.html").string()) &&
                   writer.WriteFooterPage((folder / "footer.html").string());
        };
        std::uint64_t allocations = 0;
        FolderFiles whole;
        {
            tarnel_test::TempFolder folder;
            const CXmlMemory::CFailureScope counting(0);
            ASSERT_TRUE(write(folder.Path()));
            allocations = counting.GetAllocationCount();
            whole = ReadFolder(folder.Path());
        }
        ASSERT_EQ(whole.size(), c.forPdf ? 3u : 1u);
        for (std::uint64_t n = 1; n <= allocations; ++n)
        {
            SCOPED_TRACE(n);
            tarnel_test::TempFolder folder;
            m_shell.messages.clear();
            bool saved = false;
            {
                const CXmlMemory::CFailureScope refuse(n);
                saved = write(folder.Path());
            }
            const FolderFiles written = ReadFolder(folder.Path());
            if (saved)
            {
                EXPECT_EQ(FolderDifferences(written, whole), "");
                EXPECT_TRUE(m_shell.messages.empty());
                continue;
            }
            // The pages before the one that failed are whole; it is not
            // there, nor is any page after it.
            ASSERT_EQ(m_shell.messages.size(), 1u);
            const std::vector<std::string> order = {"report.html", "header.html", "footer.html"};
            std::size_t failed = 0;
            while (failed < order.size() && written.contains(order[failed]))
            {
                EXPECT_EQ(written.at(order[failed]), whole.at(order[failed])) << order[failed];
                ++failed;
            }
            ASSERT_LT(failed, order.size());
            EXPECT_EQ(written.size(), failed);
            const fs::path path = folder.Path() / order[failed];
            EXPECT_EQ(m_shell.messages[0].text,
                      failed == 0 ? "Unable to save report file " + path.string() +
                                        ". There was not enough memory to make the report."
                                  : "Unable to save report header file " + path.string());
        }
    }
}

// The report's chart images are written only once its page is whole: a
// report that fails for want of memory leaves an earlier report's images as
// they were.
TEST_F(RefusedXmlAllocationTest, AFailedHtmlReportWritesNoChartImages)
{
    CDocTarnelQOV& document = NewDocument();
    CPoolingGroup* group = MakeProject(document);
    tarnel_test::TempFolder folder;
    const std::string path = (folder.Path() / "report.html").string();
    std::uint64_t allocations = 0;
    {
        const CXmlMemory::CFailureScope counting(0);
        ASSERT_TRUE(CHtmlReportWriter(nullptr).Save(*group, path, true, false));
        allocations = counting.GetAllocationCount();
    }
    ASSERT_EQ(m_shell.calls.size(), 1u);
    int failures = 0;
    for (std::uint64_t n = 1; n <= allocations; ++n)
    {
        SCOPED_TRACE(n);
        m_shell.calls.clear();
        m_shell.messages.clear();
        bool saved = false;
        {
            const CXmlMemory::CFailureScope refuse(n);
            saved = CHtmlReportWriter(nullptr).Save(*group, path, true, false);
        }
        EXPECT_EQ(m_shell.calls.size(), saved ? 1u : 0u);
        failures += saved ? 0 : 1;
    }
    EXPECT_GT(failures, 0);
}

// Memory running out in the PDF arrangement of the page (its queries throw
// where the tree's nodes do not) fails the page as a refused node does: no
// page is written and the reason says so.
TEST_F(RefusedXmlAllocationTest, APdfLayoutOutOfMemoryFailsThePage)
{
    CDocTarnelQOV& document = NewDocument();
    CPoolingGroup* group = MakeProject(document);
    tarnel_test::TempFolder folder;
    const fs::path path = folder.Path() / "report.html";
    const CHtmlReportWriter::PdfLayout previous =
        CHtmlReportWriter::SetPdfLayout([](pugi::xml_node) { throw std::bad_alloc(); });
    std::string reason;
    bool saved = true;
    {
        CHtmlReportWriter writer(nullptr);
        writer.SetFailureReason(&reason);
        saved = writer.Save(*group, path.string(), false, true);
    }
    CHtmlReportWriter::SetPdfLayout(previous);
    EXPECT_FALSE(saved);
    EXPECT_EQ(reason, "There was not enough memory to make the report.");
    EXPECT_TRUE(ReadFolder(folder.Path()).empty());
    EXPECT_TRUE(m_shell.messages.empty());
}

}  // namespace
