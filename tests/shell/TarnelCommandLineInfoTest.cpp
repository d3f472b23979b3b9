// The command line: the parser and the start-up checks, run in a temporary
// folder holding "proj.txml", "site.xml" and the folder "out".

#include "shell/TarnelCommandLineInfo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;
using Action = CStartupProjectPlan::Action;

// Runs the test in a fresh folder and returns to the old one afterwards.
class CommandLineTest : public ::testing::Test
{
protected:
    // Every case depends on this folder layout: "out" as an output folder, small project and
    // descriptor files, and two named pipes. Changing into the folder makes relative tokens
    // resolve inside it.
    void SetUp() override
    {
        m_previous = fs::current_path();
        // The process id in the name keeps parallel test processes from sharing or deleting each
        // other's folder.
        m_folder = fs::temp_directory_path() / ("tarnel-cmdline-" + std::to_string(::getpid()));
        fs::create_directories(m_folder / "out");
        std::ofstream(m_folder / "proj.txml") << "<Project/>";
        std::ofstream(m_folder / "site.xml") << "<QOVDescriptors/>";
        // Asserted because the named-pipe cases below expect these entries to exist as FIFOs, not
        // as regular files.
        ASSERT_EQ(::mkfifo((m_folder / "pipe.txml").c_str(), 0600), 0);
        ASSERT_EQ(::mkfifo((m_folder / "pipe.xml").c_str(), 0600), 0);
        // Done last, after the old directory is saved in m_previous, so that TearDown can return
        // there.
        fs::current_path(m_folder);
    }
    void TearDown() override
    {
        // Leaves the folder before deleting it, so the process is not left inside a removed
        // directory.
        fs::current_path(m_previous);
        fs::remove_all(m_folder);
    }
    std::string Absolute(const std::string& name) const { return (m_folder / name).string(); }

    fs::path m_previous;
    fs::path m_folder;
};

// One row: the tokens, the expected plan action and message, and the paths the plan should give
// when it does not fail.
struct CommandLineCase
{
    const char* name;
    std::vector<std::string> tokens;
    Action action;
    std::string message;       // for Fail; "{abs}" stands for the temporary folder
    std::string projectPath;   // "{abs}" likewise
    // Also run through Expand, like the other expected path strings.
    std::string descriptorPath;
    std::string outputFolder;
    // Defaults to false, so rows that leave it out expect no site notes.
    bool siteNotes = false;
};

// Replaces only the first "{abs}". For example, "{abs}/out" with folder "/tmp/tarnel-cmdline-42"
// becomes "/tmp/tarnel-cmdline-42/out". Text without the marker, including an empty string, comes
// back unchanged.
std::string Expand(const std::string& text, const std::string& folder)
{
    const std::string marker = "{abs}";
    std::string result = text;
    if (const auto at = result.find(marker); at != std::string::npos)
        result.replace(at, marker.size(), folder);
    return result;
}

TEST_F(CommandLineTest, TokensGiveTheFirstProjectOrTheMessage)
{
    // In the -vl modes the expected paths are absolute, built from the working folder, while a
    // bare project token keeps the form it was typed in. Flags and values pair by position: "-o -c
    // -m out site.xml true" gives out, site.xml and true. "TRUE" does not count as true, and "-VL"
    // is read as no mode, so "out" is taken as a project name.
    const std::vector<CommandLineCase> cases = {
        {"nothing", {}, Action::NewProject, "", "", "", ""},
        {"existing project", {"proj.txml"}, Action::OpenProject, "", "proj.txml", "", ""},
        {"missing project, as typed", {"gone.txml"}, Action::Fail, "Project file not found at gone.txml", "", "", ""},
        {"new project mode, two pairs", {"-vl", "-o", "out", "-c", "site.xml"}, Action::Fail,
         "Velmora new project mode requires 3 arguments", "", "", ""},
        {"unknown third flag ignored", {"-vl", "-o", "out", "-c", "site.xml", "-x", "y"},
         Action::NewProjectForExport, "", "", "{abs}/site.xml", "{abs}/out", false},
        {"values paired by position", {"-vl", "-o", "-c", "-m", "out", "site.xml", "true"},
         Action::NewProjectForExport, "", "", "{abs}/site.xml", "{abs}/out", true},
        {"site notes compared with case", {"-vl", "-o", "out", "-c", "site.xml", "-m", "TRUE"},
         Action::NewProjectForExport, "", "", "{abs}/site.xml", "{abs}/out", false},
        {"VL in capitals is no automation", {"-VL", "-o", "out", "-c", "site.xml", "-m", "true"}, Action::Fail,
         "Project file not found at out", "", "", ""},
        {"-c with -p", {"-vl", "-p", "proj.txml", "-c", "x"}, Action::Fail,
         "Invalid argument -c when opening an existing project", "", "", ""},
        {"-m with -p", {"-vl", "-p", "proj.txml", "-m", "x"}, Action::Fail,
         "Invalid argument -m when opening an existing project", "", "", ""},
        {"existing project mode, one pair", {"-vl", "-p", "proj.txml"}, Action::Fail,
         "Velmora existing project mode requires 2 arguments", "", "", ""},
        {"existing project mode", {"-vl", "-p", "proj.txml", "-o", "out"}, Action::OpenProjectForExport, "",
         "{abs}/proj.txml", "", "{abs}/out"},
        {"existing project mode, project missing", {"-vl", "-p", "gone.txml", "-o", "out"}, Action::Fail,
         "Project file not found at {abs}/gone.txml", "", "", ""},
        {"existing project mode, folder missing", {"-vl", "-p", "proj.txml", "-o", "none"}, Action::Fail,
         "Output directory not found at {abs}/none", "", "", ""},
        {"new project mode, descriptors missing", {"-vl", "-o", "out", "-c", "gone.xml", "-m", "true"},
         Action::Fail, "Catchment descriptors file not found at {abs}/gone.xml", "", "", ""},
        {"new project mode, folder missing", {"-vl", "-o", "none", "-c", "site.xml", "-m", "true"}, Action::Fail,
         "Output directory not found at {abs}/none", "", "", ""},
        {"absolute path is a value", {"{abs}/proj.txml"}, Action::OpenProject, "", "{abs}/proj.txml", "", ""},
        {"-p without -vl prints, so nothing opens", {"-p", "proj.txml"}, Action::NewProject, "", "", "", ""},
        // A named pipe (as a socket or a device) is there but cannot be read:
        // its reader's words, not "not found".
        {"project is a named pipe", {"pipe.txml"}, Action::Fail,
         "The project pipe.txml could not be read: it is a named pipe, not a regular file", "", "", ""},
        {"existing project mode, project is a named pipe", {"-vl", "-p", "pipe.txml", "-o", "out"}, Action::Fail,
         "The project {abs}/pipe.txml could not be read: it is a named pipe, not a regular file", "", "", ""},
        {"new project mode, descriptors a named pipe", {"-vl", "-o", "out", "-c", "pipe.xml", "-m", "true"},
         Action::Fail,
         "Catchment descriptors file {abs}/pipe.xml could not be read: it is a named pipe, not a regular file", "",
         "", ""},
    };

    // The same folder expands both the input tokens and the expected strings, so the absolute-path
    // rows stay correct whatever temporary folder is used.
    const std::string folder = m_folder.string();
    for (const CommandLineCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<std::string> tokens;
        for (const std::string& token : c.tokens)
            tokens.push_back(Expand(token, folder));
        CTarnelCommandLineInfo info;
        info.ParseTokens(tokens);
        // CheckCommandLine looks at the file system relative to the working directory, which the
        // fixture has set to the test folder.
        const CStartupProjectPlan plan = CheckCommandLine(info);
        EXPECT_EQ(plan.action, c.action);
        EXPECT_EQ(plan.message, Expand(c.message, folder));
        // A failing plan is judged only by its action and message; its path fields are not
        // compared.
        if (c.action == Action::Fail)
            continue;
        EXPECT_EQ(plan.projectPath, Expand(c.projectPath, folder));
        EXPECT_EQ(plan.descriptorPath, Expand(c.descriptorPath, folder));
        EXPECT_EQ(plan.outputFolder, Expand(c.outputFolder, folder));
        EXPECT_EQ(plan.siteNotes, c.siteNotes);
        // Automation is expected for exactly the two ForExport actions and for no other.
        EXPECT_EQ(plan.automation, c.action == Action::OpenProjectForExport || c.action == Action::NewProjectForExport);
    }
}

// Parsing only, with no file-system check, so it needs no fixture.
TEST(CommandLineInfo, FlagsAndValuesAreKeptInTheirOwnOrder)
{
    CTarnelCommandLineInfo info;
    info.ParseTokens({"-vl", "-o", "-c", "-m", "out", "site.xml", "true"});
    // "-vl" sets the mode and does not appear among the flags.
    EXPECT_EQ(info.GetMode(), CTarnelCommandLineInfo::kModeVelmora);
    // Flags are kept without their leading dash, in the order typed, in a list separate from the
    // values.
    EXPECT_EQ(info.GetFlags(), (std::vector<std::string>{"o", "c", "m"}));
    EXPECT_EQ(info.GetValues(), (std::vector<std::string>{"out", "site.xml", "true"}));
    // No "-p" was given, so the parsed line does not ask for an existing project.
    EXPECT_FALSE(info.IsExistingProject());
    EXPECT_FALSE(info.HasError());
}

}  // namespace
