// A peak-flow dataset's "manifest.xml", read from a dataset folder as the
// program reads it, then the dataset checked against it.
//
// Input: the bytes of "manifest.xml".

#include "FuzzSupport.h"

#include "project/PeakFlowsDataset.h"

#include <filesystem>
#include <string>

namespace
{

// Checking hashes every listed file: keep a run fast on big inputs.
constexpr std::size_t kMaxStationsVerified = 64;
constexpr std::uint32_t kLeftoverStation = 424242;
constexpr const char* kLeftoverFile = "../leftover.xml";

bool ClimbsOut(const std::string& fileName)
{
    for (const auto& element : std::filesystem::path(fileName))
    {
        if (element == "..")
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::filesystem::path folder = fuzz::ScratchFolder() / "dataset";
    std::filesystem::create_directories(folder);
    fuzz::WriteBytes(folder / "manifest.xml", fuzz::AsText(data, size));

    CPeakFlowsDataset dataset;
    // A first read from a folder without a manifest leaves one problem, which
    // the next read appends to.
    dataset.SetFolder((folder / "missing").string());
    fuzz::Check(!dataset.ReadManifest() && dataset.GetProblems().size() == 1, "a missing manifest is a problem");
    // A station left from the earlier read: reading empties the stations first.
    // Its file climbs out of the folder, which no manifest read may accept.
    dataset.GetManifest().GetEntry(kLeftoverStation).AddFile(kPeakFlowsFileXml, kLeftoverFile, "");

    dataset.SetFolder(folder.string());
    const bool read = dataset.ReadManifest();
    CExtStringArray after = dataset.GetProblems();
    fuzz::Check(!after.empty() && after.front().rfind("Manifest file not found at '", 0) == 0,
                "a read keeps the earlier problems");
    after.erase(after.begin());
    if (!read)
    {
        fuzz::Check(after.size() == 1 && !after.front().empty(), "a failed read gives one message");
        fuzz::Check(dataset.GetManifest().GetEntries().empty(), "a failed read lists no station");
        return 0;
    }
    fuzz::Check(after.empty(), "a successful read gives no message");
    fuzz::Check(!dataset.GetName().empty() && !dataset.GetVersionText().empty() && !dataset.GetReleaseDate().empty() &&
                    !dataset.GetManifest().GetUrl().empty(),
                "a read manifest has its four attributes");
    fuzz::Check(dataset.GetManifest().GetName() == dataset.GetName(), "the dataset is named after its manifest");

    const CPeakFlowsManifest::Entries entries = dataset.GetManifest().GetEntries();
    for (const auto& [number, entry] : entries)
    {
        fuzz::Check(entry.GetStationNumber() == number, "an entry is filed under its own number");
        for (const auto& [kind, file] : entry.GetFiles())
        {
            fuzz::Check(kind >= kPeakFlowsFileXml && kind <= kPeakFlowsFilePt, "a file has a known kind");
            fuzz::Check(file.GetKind() == kind, "a file is filed under its own kind");
            fuzz::Check(file.GetFileName() != kLeftoverFile, "a read empties the stations first");
            fuzz::Check(!ClimbsOut(file.GetFileName()), "a listed file stays inside the dataset folder");
        }
    }

    if (entries.size() <= kMaxStationsVerified)
    {
        const bool verified = dataset.Verify();
        fuzz::Check(verified == dataset.IsVerified(), "the verified flag is the result");
        fuzz::Check(verified == dataset.GetProblems().empty(), "a check fails with a message");
        const CExtString report = dataset.FormatLoadErrors();
        fuzz::Check(report.rfind("Unable to load Peak Flow Dataset", 0) == 0, "the report has its heading");
    }
    return 0;
}
