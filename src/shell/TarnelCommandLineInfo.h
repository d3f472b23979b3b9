#pragma once

// The program's command line: a project file to open, or the Velmora
// automation mode in one of two forms:
//
//   tarnel                                    an empty new project
//   tarnel path                               open that project file
//   tarnel -vl -o folder -c site.xml -m true  a new project for Velmora
//   tarnel -vl -p project -o folder           an existing project for Velmora
//
// A token beginning with "-" is a flag, named by the rest of the token; every
// other token is a value, an absolute path included. Flags and values are
// collected in two lists and paired by position at the last token, so a
// value need not follow its own flag. Names and the value "true" are
// compared with letter case.
//
// Beside the automation fields the parser keeps what start-up takes from
// the usual shell parsing: the first value is the file to open, and a flag
// "p" without the automation mode asks for printing, which start-up ignores
// (the program then starts with an empty project).
//
// No toolkit is used here; start-up hands in the tokens after the program's
// name.

#include <string>
#include <string_view>
#include <vector>

class CTarnelCommandLineInfo
{
public:
    // What the usual shell parsing asks start-up to do.
    enum class ShellCommand
    {
        FileNew,    // nothing named: an empty project
        FileOpen,   // the file name names a project to open
        FilePrint,  // a flag "p" without the automation mode
    };

    // Mode values.
    static constexpr int kModeNone = 0;
    static constexpr int kModeVelmora = 1;

    // Reads every token in order (flags begin with "-").
    void ParseTokens(const std::vector<std::string>& tokens);
    // One token: its text (without the leading "-" for a flag), whether it
    // is a flag, and whether it is the last one.
    void ParseParam(std::string_view token, bool isFlag, bool isLast);

    bool HasError() const { return m_error; }
    const std::string& GetErrorText() const { return m_errorText; }
    int GetMode() const { return m_mode; }
    bool IsExistingProject() const { return m_existingProject; }
    bool GetSiteNotesFlag() const { return m_siteNotes; }
    std::string GetProjectPath() const { return m_projectPath; }
    std::string GetDescriptorPath() const { return m_descriptorPath; }
    std::string GetOutputFolder() const { return m_outputFolder; }
    std::vector<std::string> GetValues() const { return m_values; }
    std::vector<std::string> GetFlags() const { return m_flags; }

    ShellCommand GetShellCommand() const { return m_shellCommand; }
    // The first value, as typed; empty when there was none.
    const std::string& GetFileName() const { return m_fileName; }

private:
    void SetError(std::string_view text);
    void DistributeVelmoraArguments();
    void ParseShellParam(std::string_view token, bool isFlag, bool isLast);

    std::vector<std::string> m_values;
    std::vector<std::string> m_flags;
    bool m_error = false;
    std::string m_errorText;
    bool m_siteNotes = false;
    bool m_existingProject = false;
    std::string m_projectPath;
    std::string m_descriptorPath;
    std::string m_outputFolder;
    int m_mode = kModeNone;

    ShellCommand m_shellCommand = ShellCommand::FileNew;
    std::string m_fileName;
};

// What start-up does with a parsed command line, once the main window
// exists: fail with a message, or the first project to open or make.
struct CStartupProjectPlan
{
    enum class Action
    {
        Fail,                  // show message (warning icon) and end start-up
        OpenProject,           // open projectPath (as typed) now
        OpenProjectForExport,  // open projectPath for Velmora (absolute) now
        NewProjectForExport,   // after the dataset check, from descriptorPath
        NewProject,            // after the dataset check, an empty project
    };

    Action action = Action::NewProject;
    std::string message;
    bool automation = false;  // one of the Velmora modes
    std::string projectPath;
    std::string descriptorPath;
    std::string outputFolder;
    bool siteNotes = false;
};

// The start-up checks of a parsed command line: the parser's error; in the
// automation modes the named files and the output folder, made absolute and
// reported absolute when missing; a plain project file that does not exist,
// reported as typed. An empty path, or one that cannot be made absolute,
// counts as not found.
CStartupProjectPlan CheckCommandLine(const CTarnelCommandLineInfo& info);

// The path made absolute against the current folder (no length limit);
// empty when it is empty or cannot be resolved.
std::string MakeAbsolutePath(const std::string& path);
