// The "PoolingGroup" element of a project file, read into a new group of a
// project whose peak-flow dataset is a small synthetic one (stations 1000 to
// 1006, the site of interest 1000), as the project reader reads it.
//
// Input: an XML text; its "PoolingGroup" element (the root or a child of the
// root) is read. The promise: the reader answers 0 and leaves the group
// unmodified, whatever the element holds, without a crash or a leak.

#include "FuzzSupport.h"

#include "pooling/PoolingGroup.h"
#include "project/SyntheticDataset.h"
#include "project/DocTarnelQOV.h"
#include "project/PeakFlowsDataset.h"
#include "project/ProjectDocumentScope.h"
#include "stations/Station.h"

#include <filesystem>
#include <memory>
#include <string>

#include <pugixml.hpp>

namespace
{

constexpr const char* kElement = "PoolingGroup";
constexpr std::uint32_t kSiteNumber = 1000;

// The dataset, written once per process.
const CPeakFlowsDataset& Dataset()
{
    static const CPeakFlowsDataset dataset = [] {
        SyntheticDatasetOptions options;
        options.stationCount = 7;
        options.firstNumber = kSiteNumber;
        options.annualMaximumYears = 20;
        options.potPeakCount = 20;
        CPeakFlowsDataset written;
        std::string error;
        const bool ok = WriteSyntheticDataset((fuzz::ScratchFolder() / "dataset").string(), options, &written, &error);
        fuzz::Check(ok, "the synthetic dataset is written");
        return written;
    }();
    return dataset;
}

pugi::xml_node FindElement(const pugi::xml_document& document)
{
    const pugi::xml_node root = document.document_element();
    if (std::string_view(root.name()) == kElement)
        return root;
    return root.child(kElement);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::FixClock();
    pugi::xml_document document;
    if (!document.load_buffer(data, size, pugi::parse_default, pugi::encoding_auto))
        return 0;
    const pugi::xml_node element = FindElement(document);
    if (!element)
        return 0;

    // A fresh project for each input: the reader adds stations to it.
    CDocTarnelQOV project;
    project.SetPeakFlowsDataset(Dataset());
    const CProjectDocumentScope open(&project);
    std::unique_ptr<CStation> site = project.LoadDatasetStation(kSiteNumber);
    fuzz::Check(site != nullptr, "the site of interest loads from the dataset");
    CStation* subject = site.get();
    project.AddStation(site, false);
    project.SetSiteOfInterest(subject);
    {
        CPoolingGroup group;
        group.SetSubjectStation(subject);
        fuzz::Check(group.LoadXml(element) == 0, "reading a pooling group answers 0");
        fuzz::Check(group.IsModified() == 0, "a group as read is not modified");
        // The group as read can be written.
        pugi::xml_document written;
        group.SaveXml(written);
        fuzz::Check(static_cast<bool>(written.child(kElement)), "a group as read writes its element");
    }
    return 0;
}
