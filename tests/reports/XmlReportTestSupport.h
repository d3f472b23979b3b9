#pragma once

// A setting for the XML report tests: a fixed clock, fresh project documents
// made the open project, stations with annual maxima and descriptors, and
// pooling groups built from them; helpers that read the built report back.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <pugixml.hpp>

#include "pooling/PoolingGroup.h"
#include "pooling/PoolingGroupTestSupport.h"
#include "pooling/UrbanAdjustmentStrategy.h"
#include "project/DocTarnelQOV.h"
#include "project/IHost.h"
#include "stations/IMessageService.h"
#include "reports/XmlReportWriter.h"
#include "series/Date.h"
#include "stations/Station.h"
#include "stations/Suitability.h"

namespace report_test
{

// The clock of every report test: 5 March 2026 14:07:09.
inline CDateTime FixedNow()
{
    return CDateTime(2026, 3, 5, 14, 7, 9);
}
inline constexpr char kFixedCreated[] = "05-03-2026 14:07:09";

// Flows of the test stations (annual maxima, one per water year).
inline const std::vector<float> kFlowsA = {31.2f, 45.8f, 27.4f, 60.1f, 38.9f, 52.3f, 29.7f, 41.0f, 70.6f, 35.5f};
inline const std::vector<float> kFlowsB = {12.0f, 18.5f, 9.7f, 25.3f, 14.1f, 16.8f, 11.2f, 30.4f, 13.9f, 20.0f};
inline const std::vector<float> kFlowsC = {80.2f, 95.1f, 120.7f, 70.3f, 88.8f, 101.5f, 150.2f, 92.4f, 85.0f};

// The program's services as the report needs them: message boxes that are
// recorded (answered OK), the package mode's report hook, which forwards to
// the document's own report when a document is set, and the chart writer,
// whose calls are recorded ("report charts <folder> <prefix>"; no images).
class CReportShell : public CIHost, public CIMessageService
{
public:
    struct Message
    {
        std::string text;
        Icon icon;
        Buttons buttons;
    };
    Answer ShowMessage(std::string_view text, Icon icon, Buttons buttons) override
    {
        messages.push_back({std::string(text), icon, buttons});
        return Answer::Ok;
    }
    std::vector<CExtString> PromptForFiles(const CFileDialogRequest&) override { return {}; }
    CExtString GetLastSaveDirectory() const override { return {}; }
    void SetLastSaveDirectory(const CExtString&) override {}
    bool CreateXmlReport(CPoolingGroup& group, const CExtString& path, std::string& reason) override
    {
        return document != nullptr && document->CreatePackageXmlReport(group, path, reason);
    }
    bool WriteReportCharts(CPoolingGroup&, const CExtString& folder, const CExtString& prefix) override
    {
        calls.push_back(fmt::format("report charts {} {}", folder, prefix));
        return true;
    }

    CDocTarnelQOV* document = nullptr;
    std::vector<Message> messages;
    std::vector<std::string> calls;
};

class ReportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_previousClock = SetLocalClock(&FixedNow);
        m_previousDocument = SetProjectDocument(nullptr);
    }
    void TearDown() override
    {
        m_documents.clear();
        SetProjectDocument(m_previousDocument);
        SetLocalClock(m_previousClock);
    }

    // A fresh project of the method year, with the shell, the default
    // fitting selection (pooled: GL, GEV and KAP3), return periods 2, 5 and
    // 10 and few simulations, made the open project.
    CDocTarnelQOV& NewDocument(int methodYear = CDocTarnelQOV::kMethodYear2008)
    {
        m_documents.push_back(std::make_unique<CDocTarnelQOV>());
        CDocTarnelQOV& document = *m_documents.back();
        SetProjectDocument(&document);
        document.SetMethodYear(methodYear);
        document.SetHost(&m_shell);
        document.SetMessageService(&m_shell);
        document.SetDefaultFittings();
        document.SetReturnPeriods({2, 5, 10});
        document.SetHeterogeneitySimulations(20);
        return document;
    }

    // A fresh project (NewDocument) that the shell answers for, in the
    // package mode with the folder as its output folder.
    CDocTarnelQOV& NewPackageDocument(const std::filesystem::path& folder)
    {
        CDocTarnelQOV& document = NewDocument(CDocTarnelQOV::kMethodYear2008);
        m_shell.document = &document;
        document.SetExportMode(true);
        document.SetExportFolder(folder.string());
        return document;
    }

    // A station of the project with the flows as annual maxima, suitable for
    // pooling and QMED; AREA 100 + number % 100.
    CStation* AddStation(CDocTarnelQOV& document, std::uint32_t number, const std::vector<float>& flows,
                         pooling_test::CatchmentValues values = {})
    {
        if (values.area == 100.0)
            values.area = 100.0 + number % 100;
        std::unique_ptr<CStation> station = pooling_test::MakeStation(number, values);
        station->SetLocation("Upper Reach");
        pooling_test::AddAnnualMaxima(*station, flows);
        station->GetSuitability()->SetSuitableForPooling(true, true);
        station->GetSuitability()->SetSuitableForQmed(true, true);
        station->ClearModified();
        CStation* added = station.get();
        document.AddStation(station, false);
        return added;
    }

    // A group of the project for the site and the members (the site first
    // when it is among them), its QMED 40 and UAF 1.25, urban adjustment off
    // and not modified.
    CPoolingGroup* AddGroup(CDocTarnelQOV& document, CStation* site, const std::vector<CStation*>& members)
    {
        auto group = std::make_unique<CPoolingGroup>();
        group->SetName("Report group");
        group->SetSubjectStation(site);
        for (CStation* member : members)
            group->AddStation(member);
        group->SetUrbanStrategy(false);
        group->SetQmed(40.0);
        group->SetQMEDCalculated(1);
        group->SetUrbanAdjustmentFactor(1.25);
        group->SetModified(0);
        CPoolingGroup* added = group.get();
        document.AppendPoolingGroup(group);
        if (document.GetSiteOfInterest() == nullptr)
            document.SetSiteOfInterest(site);
        return added;
    }

    // The usual project: a gauged site 1001 and members 1002 and 1003.
    CPoolingGroup* MakeProject(CDocTarnelQOV& document)
    {
        CStation* site = AddStation(document, 1001, kFlowsA);
        CStation* b = AddStation(document, 1002, kFlowsB);
        CStation* c = AddStation(document, 1003, kFlowsC);
        return AddGroup(document, site, {site, b, c});
    }

    static pugi::xml_document Build(CPoolingGroup& group)
    {
        CXmlReportWriter writer;
        return writer.BuildReport(group);
    }
    // The text of the first node the XPath selects; "<none>" when none.
    static std::string Text(const pugi::xml_node& root, const char* xpath)
    {
        const pugi::xpath_node found = root.select_node(xpath);
        if (!found)
            return "<none>";
        if (found.attribute())
            return found.attribute().value();
        return found.node().text().get();
    }
    static std::size_t Count(const pugi::xml_node& root, const char* xpath)
    {
        return root.select_nodes(xpath).size();
    }
    // The names of the element's children, in order.
    static std::vector<std::string> ChildNames(const pugi::xml_node& element)
    {
        std::vector<std::string> names;
        for (const pugi::xml_node child : element.children())
            names.emplace_back(child.name());
        return names;
    }

    CReportShell m_shell;
    std::vector<std::unique_ptr<CDocTarnelQOV>> m_documents;

private:
    LocalClockFunction m_previousClock = nullptr;
    CDocTarnelQOV* m_previousDocument = nullptr;
};

}  // namespace report_test
