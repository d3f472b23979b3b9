#pragma once

// The places a save into a chosen file is refused at, laid in a folder, with
// the reason the file writer gives for each. The tests run as root, so the
// places refuse by what lies there, not by permissions: a missing folder, a
// file in place of the folder, a folder in place of the file, and an existing
// write-protected file.

#include <string>
#include <vector>

namespace tarnel_test
{

struct RefusedSaveTarget
{
    std::string name;    // for the test's trace
    std::string path;    // the file chosen
    std::string reason;  // WriteFileAtomically's words for it
};

// Lays the places in folder (a folder of the test's own, empty) for files
// ending in extension (".png").
std::vector<RefusedSaveTarget> LayRefusedSaveTargets(const std::string& folder, const std::string& extension);

// Expects the folder as LayRefusedSaveTargets left it: the kept files with
// their old bytes, the folder in place of the file empty, and nothing added
// (no temporary file, no new name).
void ExpectRefusedSaveTargetsKept(const std::string& folder, const std::string& extension);

}  // namespace tarnel_test
