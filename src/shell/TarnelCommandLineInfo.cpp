/*
 * Turns the tokens after the program's name into a flag list, a value list, a mode and a shell
 * command, then judges that state against the file system to give start-up a plan. Each token
 * passes through ParseParam and then ParseShellParam, in order. At the last token in the Velmora
 * mode, DistributeVelmoraArguments pairs flags with values by position and sets the paths and
 * errors. CheckCommandLine reads those errors before anything else.
 */
#include "shell/TarnelCommandLineInfo.h"

#include "project/DocTarnelQOV.h"
#include "files/ReadOnlyFile.h"
#include "filekinds/FileKinds.h"

#include <filesystem>
#include <system_error>

#include <fmt/format.h>

namespace
{

constexpr std::string_view kFlagVelmora = "vl";
constexpr std::string_view kFlagProject = "p";
constexpr std::string_view kFlagOutput = "o";
constexpr std::string_view kFlagDescriptors = "c";
constexpr std::string_view kFlagSiteNotes = "m";
constexpr std::string_view kValueTrue = "true";

constexpr std::string_view kNewProjectArguments = "Velmora new project mode requires 3 arguments";
constexpr std::string_view kExistingProjectArguments = "Velmora existing project mode requires 2 arguments";
constexpr std::string_view kInvalidDescriptors = "Invalid argument -c when opening an existing project";
constexpr std::string_view kInvalidSiteNotes = "Invalid argument -m when opening an existing project";
constexpr const char* kProjectNotFound = "Project file not found at {}";
constexpr const char* kDescriptorsNotFound = "Catchment descriptors file not found at {}";
constexpr const char* kOutputNotFound = "Output directory not found at {}";
constexpr const char* kDescriptorsUnreadable = "Catchment descriptors file {} could not be read: {}";

// Uses the error_code overload, so a path that cannot be inspected reads as absent rather than
// throwing; an empty path is refused before the filesystem is asked.
bool IsExistingFile(const std::string& path)
{
    if (path.empty())
        return false;
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// Whether something other than a folder is at the path: a file that is no
// regular file (a named pipe, a socket, a device) is there, yet cannot be
// read, which its reader says in its own words rather than "not found".
bool IsNonFolderEntry(const std::string& path)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    return !error && std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

// The message for a project file that is not a regular file: the load's
// words where something is at the path, else "not found".
std::string MissingProjectMessage(const std::string& path)
{
    std::string problem;
    // The load's text is used only when the project check fails; if the check passes, or nothing
    // is at the path, the not-found text follows.
    if (IsNonFolderEntry(path) && !CDocTarnelQOV::CheckProjectFile(path, problem))
        return problem;
    return fmt::format(kProjectNotFound, path);
}

std::string MissingDescriptorsMessage(const std::string& path)
{
    if (IsNonFolderEntry(path))
    {
        // Only a refusal by the reader, under the station size limit, gives its own wording; every
        // other outcome reads as not found.
        const CReadOnlyFile file(path, FileSizeLimits::kStation);
        if (file.IsRefused())
            return fmt::format(kDescriptorsUnreadable, path, file.DescribeProblem());
    }
    return fmt::format(kDescriptorsNotFound, path);
}

bool IsExistingFolder(const std::string& path)
{
    if (path.empty())
        return false;
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

}  // namespace

void CTarnelCommandLineInfo::ParseTokens(const std::vector<std::string>& tokens)
{
    for (std::size_t i = 0; i < tokens.size(); ++i)
    {
        const std::string& token = tokens[i];
        // A lone "-" is a flag with an empty name, and an empty token is a value; with no tokens
        // ParseParam never runs, so nothing is distributed and the shell command stays FileNew.
        const bool isFlag = !token.empty() && token.front() == '-';
        ParseParam(isFlag ? std::string_view(token).substr(1) : std::string_view(token), isFlag,
                   i + 1 == tokens.size());
    }
}

void CTarnelCommandLineInfo::ParseParam(std::string_view token, bool isFlag, bool isLast)
{
    // "-vl" joins neither list, so it does not count towards the pairs: "-vl -o out -c site.xml -m
    // true" leaves flags o, c, m and values out, site.xml, true.
    if (isFlag && token == kFlagVelmora)
    {
        m_mode = kModeVelmora;
    }
    else if (isFlag)
    {
        m_flags.emplace_back(token);
        // "-p" selects the existing-project form wherever it stands, before or after "-vl".
        if (token == kFlagProject)
            m_existingProject = true;
    }
    else
    {
        m_values.emplace_back(token);
    }

    // Pairing waits for the last token, when both lists are complete; the mode may have been set
    // by any earlier token or by this one.
    if (isLast && m_mode == kModeVelmora)
        DistributeVelmoraArguments();

    // Every token, "-vl" included, also goes through the shell parsing, so in the automation mode
    // the first value still becomes the file name.
    ParseShellParam(token, isFlag, isLast);
}

void CTarnelCommandLineInfo::SetError(std::string_view text)
{
    m_error = true;
    m_errorText = text;
}

void CTarnelCommandLineInfo::DistributeVelmoraArguments()
{
    // Position, not adjacency, pairs them: "-vl -o -p out proj" gives output folder out and
    // project proj.
    const std::size_t required = m_existingProject ? 2 : 3;
    if (m_flags.size() != required || m_values.size() != required)
    {
        SetError(m_existingProject ? kExistingProjectArguments : kNewProjectArguments);
        return;
    }
    // An unknown flag is counted but ignored, and a repeated flag keeps its last value: "-vl -o a
    // -o b -o c" gives output folder c and leaves the descriptor path empty.
    for (std::size_t i = 0; i < m_flags.size(); ++i)
    {
        const std::string& name = m_flags[i];
        const std::string& value = m_values[i];
        if (name == kFlagOutput)
        {
            m_outputFolder = value;
        }
        else if (name == kFlagDescriptors)
        {
            m_descriptorPath = value;
            if (m_existingProject)
                SetError(kInvalidDescriptors);
        }
        else if (name == kFlagProject)
        {
            m_projectPath = value;
        }
        else if (name == kFlagSiteNotes)
        {
            // Only the exact lower-case "true" turns the notes on.
            m_siteNotes = value == kValueTrue;
            if (m_existingProject)
                SetError(kInvalidSiteNotes);
        }
    }
}

// The part of the usual shell parsing that start-up relies on.
void CTarnelCommandLineInfo::ParseShellParam(std::string_view token, bool isFlag, bool isLast)
{
    if (isFlag)
    {
        // "tarnel -p file" thus ends as FilePrint, which CheckCommandLine sends to the NewProject
        // case.
        if (token == kFlagProject)
            m_shellCommand = ShellCommand::FilePrint;
    }
    else if (m_fileName.empty())
    {
        m_fileName = token;
    }
    if (isLast && m_shellCommand == ShellCommand::FileNew && !m_fileName.empty())
        m_shellCommand = ShellCommand::FileOpen;
}

std::string MakeAbsolutePath(const std::string& path)
{
    if (path.empty())
        return {};
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error)
        return {};
    return absolute.string();
}

CStartupProjectPlan CheckCommandLine(const CTarnelCommandLineInfo& info)
{
    CStartupProjectPlan plan;
    // Keeps the fields already set, such as automation, and returns a copy of the plan.
    const auto fail = [&plan](std::string message) {
        plan.action = CStartupProjectPlan::Action::Fail;
        plan.message = std::move(message);
        return plan;
    };
    if (info.HasError())
        return fail(info.GetErrorText());

    if (info.GetMode() == CTarnelCommandLineInfo::kModeVelmora)
    {
        plan.automation = true;
        plan.outputFolder = MakeAbsolutePath(info.GetOutputFolder());
        if (info.IsExistingProject())
        {
            plan.projectPath = MakeAbsolutePath(info.GetProjectPath());
            // The project is checked before the output folder, so when both are missing only the
            // project is reported.
            if (!IsExistingFile(plan.projectPath))
                return fail(MissingProjectMessage(plan.projectPath));
            if (!IsExistingFolder(plan.outputFolder))
                return fail(fmt::format(kOutputNotFound, plan.outputFolder));
            plan.action = CStartupProjectPlan::Action::OpenProjectForExport;
            return plan;
        }
        plan.descriptorPath = MakeAbsolutePath(info.GetDescriptorPath());
        plan.siteNotes = info.GetSiteNotesFlag();
        if (!IsExistingFile(plan.descriptorPath))
            return fail(MissingDescriptorsMessage(plan.descriptorPath));
        if (!IsExistingFolder(plan.outputFolder))
            return fail(fmt::format(kOutputNotFound, plan.outputFolder));
        plan.action = CStartupProjectPlan::Action::NewProjectForExport;
        return plan;
    }

    if (info.GetShellCommand() == CTarnelCommandLineInfo::ShellCommand::FileOpen)
    {
        // Kept as typed for opening and for the message; only the existence check uses the
        // absolute form.
        plan.projectPath = info.GetFileName();
        if (!IsExistingFile(MakeAbsolutePath(plan.projectPath)))
            return fail(MissingProjectMessage(plan.projectPath));
        plan.action = CStartupProjectPlan::Action::OpenProject;
        return plan;
    }
    plan.action = CStartupProjectPlan::Action::NewProject;
    return plan;
}
