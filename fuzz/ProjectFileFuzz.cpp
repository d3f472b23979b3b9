// A project file, opened from disk as the program opens it, with a small
// registered peak-flow dataset whose stations the pooling groups may name.
// A read that stops reports its problem; a project that opens writes a file
// that opens again without problems other than an unreadable site station.
//
// Input: the bytes of the project file.

#include "FuzzSupport.h"

#include "project/SyntheticDataset.h"
#include "project/DocTarnelQOV.h"
#include "project/FrameState.h"
#include "project/PeakFlowsDataset.h"

#include <filesystem>
#include <string>

namespace
{

using Doc = CDocTarnelQOV;

constexpr int kKnownBits = Doc::kLoadBadMethod | Doc::kLoadSettingsMissing | Doc::kLoadUnreadable |
                           Doc::kLoadSiteMissing | Doc::kLoadNoDataset | Doc::kLoadDatasetUnknown |
                           Doc::kLoadNewerFile | Doc::kLoadDatasetUnverified;
// The stopping problems that leave a load message.
constexpr int kStopsWithMessage =
    Doc::kLoadBadMethod | Doc::kLoadUnreadable | Doc::kLoadDatasetUnknown | Doc::kLoadNewerFile |
    Doc::kLoadDatasetUnverified;
constexpr int kStops = kStopsWithMessage | Doc::kLoadNoDataset;

// The frame state of the run: the synthetic dataset "Synthetic Peak Flows"
// with stations 1001 to 1003, registered once (verified by the first read).
CFrameState& Frame()
{
    static CFrameState frame;
    static bool ready = false;
    if (!ready)
    {
        SyntheticDatasetOptions options;
        options.stationCount = 3;
        options.annualMaximumYears = 12;
        options.potPeakCount = 20;
        CPeakFlowsDataset dataset;
        fuzz::Check(WriteSyntheticDataset((fuzz::ScratchFolder() / "dataset").string(), options, &dataset),
                    "the dataset is written");
        frame.GetPeakFlowsRegistry().AddDataset(dataset);
        SetFrameState(&frame);
        ready = true;
    }
    return frame;
}

int Open(Doc& document, const std::filesystem::path& path)
{
    SetProjectDocument(&document);
    const int bits = document.OpenProject(path.string());
    SetProjectDocument(nullptr);
    return bits;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::FixClock();
    Frame();
    const std::filesystem::path input = fuzz::ScratchFolder() / "input.txml";
    fuzz::WriteBytes(input, fuzz::AsText(data, size));

    Doc document;
    const int bits = Open(document, input);
    fuzz::Check((bits & ~kKnownBits) == 0, "only the documented problem bits");
    if (const int stops = bits & kStops; stops != 0)
    {
        fuzz::Check((stops & (stops - 1)) == 0, "one stopping problem at most");
        fuzz::Check(((bits & kStopsWithMessage) != 0) == !document.GetLoadErrors().empty(),
                    "a stopping problem leaves a message exactly when documented");
        if (bits & Doc::kLoadUnreadable)
            fuzz::Check(document.GetProjectPath().empty(), "an unreadable file is not the project path");
        return 0;
    }
    // A part missing (a setting element, the site) is named in a note; a
    // project read whole leaves none.
    if ((bits & (Doc::kLoadSettingsMissing | Doc::kLoadSiteMissing)) != 0)
        fuzz::Check(!document.GetLoadErrors().empty(), "a project with a part missing says which");
    else
        fuzz::Check(document.GetLoadErrors().empty(), "a project that opens leaves no load message");

    // Written and opened again: every setting element is there now.
    const std::filesystem::path saved = fuzz::ScratchFolder() / "saved.txml";
    fuzz::Check(document.WriteProjectXml(saved.string()), "an opened project writes");
    Doc again;
    const int againBits = Open(again, saved);
    fuzz::Check((againBits & ~Doc::kLoadSiteMissing) == 0, "a written project opens");
    fuzz::Check(again.GetPoolingGroupCount() == document.GetPoolingGroupCount(), "the groups come back");
    return 0;
}
