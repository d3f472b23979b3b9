// The PDF report's page while memory runs out (operator new throwing
// std::bad_alloc at each point in turn): the page the converter would print
// is whole, or the report fails with one box and leaves no page. Memory that
// runs out in the regional figures (the members' discordancy, the pooled
// L-moments) is no empty column and no "L-CV" without a value.

#include "HtmlReportTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "project/TestFolders.h"
#include "reports/HtmlReportWriter.h"
#include "stations/AllocationCountdown.h"

namespace
{
namespace fs = std::filesystem;
using alloc_test::CAllocationCountdown;
using html_test::HtmlReportTest;

class ReportPageMemoryTest : public HtmlReportTest
{
};

TEST_F(ReportPageMemoryTest, ThePdfPageIsWholeOrTheReportFailsWithOneBox)
{
    // A site and five members, so that the page shows their discordancy.
    CDocTarnelQOV& document = NewDocument();
    std::vector<CStation*> members;
    const std::vector<float>* flows[] = {&report_test::kFlowsA, &report_test::kFlowsB, &report_test::kFlowsC};
    for (std::uint32_t i = 0; i < 6; ++i)
    {
        std::vector<float> scaled = *flows[i % 3];
        for (float& flow : scaled)
            flow *= 1.0f + 0.37f * static_cast<float>(i / 3);
        scaled.push_back(25.0f + 3.0f * static_cast<float>(i));
        members.push_back(AddStation(document, 1001 + i, scaled));
    }
    CPoolingGroup* group = AddGroup(document, members[0], members);
    // The path is made before the memory runs out.
    const auto write = [&](const CExtString& page) {
        CHtmlReportWriter writer(nullptr);
        return writer.Save(*group, page, true, true);
    };
    // The members' statistics are made afresh in every run.
    const auto forget = [&] {
        for (int i = 0; i < document.GetStationCount(); ++i)
            document.GetStationAt(i)->GetAnnualMaxima()->InvalidateStatistics();
    };
    std::uint64_t allocations = 0;
    std::string whole;
    {
        tarnel_test::TempFolder folder;
        forget();
        const CAllocationCountdown counting(0);
        const CExtString page((folder.Path() / "report.html").string());
        ASSERT_TRUE(write(page));
        allocations = counting.GetAllocationCount();
        whole = tarnel_test::ReadBytes(folder.Path() / "report.html");
    }
    ASSERT_TRUE(m_shell.messages.empty());
    ASSERT_GT(allocations, 0u);
    int failures = 0;
    // Every point where the figures are worked out, then a stride.
    for (std::uint64_t n = 1; n <= allocations; n += n < 1500 ? 1 : 3)
    {
        SCOPED_TRACE(n);
        tarnel_test::TempFolder folder;
        const fs::path page = folder.Path() / "report.html";
        const CExtString pagePath(page.string());
        m_shell.messages.clear();
        forget();
        bool saved = false;
        {
            const CAllocationCountdown refuse(n);
            saved = write(pagePath);
        }
        if (saved)
        {
            EXPECT_TRUE(tarnel_test::ReadBytes(page) == whole);
            EXPECT_TRUE(m_shell.messages.empty());
            continue;
        }
        ++failures;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder.Path()))
            ADD_FAILURE() << "left behind: " << entry.path().filename().string();
        ASSERT_EQ(m_shell.messages.size(), 1u);
        // (With the reason when the page could not be made; the page's text
        // that could not be made whole gives the box without one.)
        EXPECT_TRUE(m_shell.messages[0].text.starts_with("Unable to save report file " + page.string()))
            << m_shell.messages[0].text;
    }
    EXPECT_GT(failures, 0);
}

}  // namespace
