/*
 * Table tests of the path helpers: splitting a path into file name, extension, stem and folder,
 * mapping an extension to a station file kind, and deciding whether a path lies in or directly in
 * a folder. Each folder row is checked by the two free functions and by a CNormalisedFolder
 * object, and all three must agree.
 */
#include "stations/FilePaths.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

struct PathCase
{
    const char* path;
    const char* fileName;
    const char* extension;
    const char* stem;
    const char* folder;
    const char* withoutExtension;
};

// The extension is taken only after the last dot of the file name, so a dot in a folder name gives
// none. The folder keeps its trailing separator, and a path ending in a separator has an empty
// file name.
TEST(FilePathsTest, TakesPathsApart)
{
    const PathCase cases[] = {
        {"/data/54001.xml", "54001.xml", "xml", "54001", "/data/", "/data/54001"},
        {"54001.xml", "54001.xml", "xml", "54001", "", "54001"},
        {"/data/a.b.xml", "a.b.xml", "xml", "a.b", "/data/", "/data/a.b"},
        {"/data.old/file", "file", "", "file", "/data.old/", "/data.old/file"},
        {"/data/", "", "", "", "/data/", "/data/"},
        {"", "", "", "", "", ""},
    };
    for (const PathCase& c : cases)
    {
        EXPECT_EQ(GetFileName(c.path), c.fileName) << c.path;
        EXPECT_EQ(GetFileExtension(c.path), c.extension) << c.path;
        EXPECT_EQ(GetFileStem(c.path), c.stem) << c.path;
        EXPECT_EQ(GetFolderFromPath(c.path), c.folder) << c.path;
        EXPECT_EQ(RemoveFileExtension(c.path), c.withoutExtension) << c.path;
    }
}

// Extension matching ignores letter case. An empty or unknown extension, including "xml " with a
// trailing blank, gets 512, the same value as HIST.
TEST(FilePathsTest, FileKindsByExtension)
{
    const std::pair<const char*, std::uint32_t> cases[] = {
        {"QOV4", 1},  {"am", 2},   {"Pt", 4},    {"DAT", 8},   {"cd", 16}, {"Xml", 32},
        {"CSV", 64},  {"cd2", 128}, {"CD3", 256}, {"HIST", 512}, {"", 512}, {"xml ", 512},
    };
    for (const auto& [extension, kind] : cases)
        EXPECT_EQ(GetStationFileKind(extension), kind) << extension;
}

// Paths are normalised before comparison, so ".", "..", doubled separators and a trailing
// separator resolve. Folders match only as whole names and only with the same letter case. An
// empty folder holds every path, but none directly, while "." holds nothing.
TEST(FilePathsTest, FilesInFolders)
{
    struct Case
    {
        const char* path;
        const char* folder;
        bool inOrBelow;
        bool directly;
    };
    const Case cases[] = {
        {"/data/nrfa/27001.xml", "/data/nrfa", true, true},
        {"/data/nrfa/27001.xml", "/data/nrfa/", true, true},      // trailing separator
        {"/data/nrfa/./27001.xml", "/data/nrfa", true, true},     // normalised
        {"/data/other/../nrfa/27001.xml", "/data/nrfa", true, true},
        {"/data/nrfa/sub/27001.xml", "/data/nrfa", true, false},  // below, not directly
        {"/data/nrfa2/27001.xml", "/data/nrfa", false, false},    // whole folder names only
        {"/data/27001.xml", "/data/nrfa", false, false},
        {"/data/NRFA/27001.xml", "/data/nrfa", false, false},     // letter case counts
        {"", "/data/nrfa", false, false},
        {"/data/nrfa/27001.xml", "", true, false},                // no folder
        {"/27001.xml", "/", true, true},                          // the root folder
        {"/data//nrfa/27001.xml", "/data/nrfa", true, true},      // a doubled separator
        {"/data/nrfa/..", "/data/nrfa", false, false},            // ".." names the folder above
        {"/data/nrfa/sub/", "/data/nrfa", true, false},           // no file name: the folder sub
        {"nrfa/27001.xml", "nrfa", true, true},                   // relative paths
        {"27001.xml", ".", false, false},                         // "." as no folder name
    };
    for (const Case& c : cases)
    {
        // Tags all three checks with the row, since none of them prints its own message.
        SCOPED_TRACE(std::string(c.path) + " in " + c.folder);
        EXPECT_EQ(IsPathInFolder(c.path, c.folder), c.inOrBelow);
        EXPECT_EQ(IsFileDirectlyInFolder(c.path, c.folder), c.directly);
        EXPECT_EQ(CNormalisedFolder(c.folder).HoldsFileDirectly(c.path), c.directly);
    }
}

}  // namespace
