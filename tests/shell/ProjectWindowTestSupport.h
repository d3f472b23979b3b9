#pragma once

// The main window with a project for the tests of its commands, its tree bar
// and its options: the sample dataset's station 90001 as the site of
// interest and two pooling groups ("Beta" with 90002 and 90003, "Alpha"
// with 90004) built in the test; a recorder of the document's hints; stub
// views registered under the program's view kinds for the test's life.

#include "AppTestSupport.h"

#include "controls/FrmTarnelBase.h"
#include "controls/TarnelView.h"
#include "pooling/PoolingGroup.h"
#include "project/DocTarnelQOV.h"
#include "project/IDocView.h"
#include "shell/DocTemplates.h"
#include "shell/WorkgroupDlgBar.h"
#include "stations/Station.h"

#include <QCoreApplication>
#include <QTreeWidget>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace window_test
{

using namespace app_test;

struct CHint
{
    unsigned hint;
    CObject* object;
    bool operator==(const CHint& other) const { return hint == other.hint && object == other.object; }
};

inline std::ostream& operator<<(std::ostream& out, const CHint& hint)
{
    return out << "{0x" << std::hex << hint.hint << std::dec << ", " << static_cast<const void*>(hint.object) << "}";
}

// Records every update of the document it joins (first in its view list).
class CHintRecorder : public CIDocView
{
public:
    explicit CHintRecorder(CDocTarnelQOV& document) : m_document(&document) { document.AddView(this); }
    ~CHintRecorder() override
    {
        if (GetProjectDocument() == m_document)
            m_document->RemoveView(this);
    }
    CHintRecorder(const CHintRecorder&) = delete;
    CHintRecorder& operator=(const CHintRecorder&) = delete;
    void OnUpdate(CIDocView*, unsigned hint, CObject* object) override { hints.push_back({hint, object}); }

    std::vector<CHint> hints;

private:
    CDocTarnelQOV* m_document;
};

// Registers factories for template rows and takes them off again.
class CScopedTemplates
{
public:
    CScopedTemplates() = default;
    ~CScopedTemplates()
    {
        for (const auto& [view, frame] : m_rows)
            RegisterDocTemplateFactory(view, frame, {});
    }
    CScopedTemplates(const CScopedTemplates&) = delete;
    CScopedTemplates& operator=(const CScopedTemplates&) = delete;

    template <class Frame, class View>
    void Add(std::string_view viewClass, std::string_view frameClass)
    {
        EXPECT_TRUE(RegisterDocTemplateFactory(viewClass, frameClass, MakeFrameFactory<Frame, View>()));
        m_rows.emplace_back(viewClass, frameClass);
    }

private:
    std::vector<std::pair<std::string_view, std::string_view>> m_rows;
};

inline std::string SampleStation(int number)
{
    return (kSamples / "dataset" / (std::to_string(number) + ".xml")).string();
}

class ProjectWindowTest : public ShellAppTest
{
protected:
    void SetUp() override
    {
        PrepareSettings();
        ASSERT_TRUE(Start());
        ASSERT_TRUE(Frame().ExecuteCommand(TarnelCommand::kNewProject));
        m_project = Frame().GetProject();
        ASSERT_NE(m_project, nullptr);
        m_site = m_project->SetSiteOfInterest(SampleStation(90001));
        ASSERT_NE(m_site, nullptr);
        m_beta = AddGroup("Beta", {90002, 90003});
        m_alpha = AddGroup("Alpha", {90004});
        QCoreApplication::processEvents();
    }

    void TearDown() override
    {
        m_recorder.reset();
        Frame().CloseAllChildren();
        QCoreApplication::processEvents();
    }

    // A group of the project with the stations as members, shown in the
    // tree (which selects it).
    CPoolingGroup* AddGroup(const char* name, std::initializer_list<int> numbers)
    {
        auto group = std::make_unique<CPoolingGroup>();
        group->SetName(name);
        group->SetSubjectStation(m_site);
        for (int number : numbers)
        {
            CStation* station = m_project->AddStationFromFile(SampleStation(number), false);
            EXPECT_NE(station, nullptr);
            group->AddStation(station);
        }
        CPoolingGroup* added = group.get();
        EXPECT_TRUE(m_project->AppendPoolingGroup(group));
        Frame().AddPoolingGroupToTree(added);
        return added;
    }

    CHintRecorder& Record()
    {
        m_recorder = std::make_unique<CHintRecorder>(*m_project);
        return *m_recorder;
    }
    std::vector<CHint>& Hints() { return m_recorder->hints; }

    CWorkgroupDlgBar& Bar() { return *Frame().GetWorkgroupBar(); }
    QTreeWidget& Tree() { return *Bar().GetTree(); }
    QTreeWidgetItem* SiteItem() { return Bar().GetSiteHeader()->child(0); }
    QTreeWidgetItem* GroupItem(int index) { return Bar().GetPooledHeader()->child(index); }

    CDocTarnelQOV* m_project = nullptr;
    CStation* m_site = nullptr;
    CPoolingGroup* m_beta = nullptr;
    CPoolingGroup* m_alpha = nullptr;
    std::unique_ptr<CHintRecorder> m_recorder;
};

}  // namespace window_test
