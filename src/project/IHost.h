#pragma once

// The services of the program's main window that the core needs: file
// prompts and the remembered folders. The Qt program implements it; tests use
// doubles that answer from a script.

#include <cstdint>
#include <vector>

#include "series/ExtString.h"

// File-type bits of the file dialogs: each bit adds one line to the dialog's
// filter; kNoAllFiles leaves out the "All Files" line.
namespace FileTypeMask
{
inline constexpr std::uint32_t kProject = 1;       // "TARNEL project (*.txml)"
inline constexpr std::uint32_t kAnnualMaxima = 2;  // "Annual Maxima (*.am)"
inline constexpr std::uint32_t kPeaksOverThreshold = 4;
inline constexpr std::uint32_t kNoAllFiles = 32;
inline constexpr std::uint32_t kCsv = 64;
inline constexpr std::uint32_t kXml = 512;         // "XML (*xml)|*.xml|"
inline constexpr std::uint32_t kHtml = 1024;
inline constexpr std::uint32_t kPdf = 2048;
// Station XML import and export: XML files only.
inline constexpr std::uint32_t kStationXml = kXml | kNoAllFiles;
}  // namespace FileTypeMask

// What a file dialog is asked to show.
struct CFileDialogRequest
{
    bool open = true;             // false: a save dialog
    std::uint32_t typeMask = 0;   // FileTypeMask bits
    bool multiSelect = false;
    CExtString initialFolder;     // ignored when empty
    CExtString fileName;          // the name offered
};

class CIHost
{
public:
    virtual ~CIHost() = default;

    // Runs a file dialog. The full paths of the chosen files; empty when the
    // user cancelled.
    virtual std::vector<CExtString> PromptForFiles(const CFileDialogRequest& request) = 0;

    // The folder of the last save ("Main Options", "LastSaveDirectory").
    virtual CExtString GetLastSaveDirectory() const = 0;
    virtual void SetLastSaveDirectory(const CExtString& folder) = 0;

    // Runs the supplementary-folder dialog ("Additional pooling data"),
    // starting from the given use flag and folder. True on OK, with the
    // chosen flag and folder stored into the arguments; false on Cancel,
    // arguments unchanged. A shell without the dialog answers Cancel.
    virtual bool ChooseSupplementaryFolder(bool& useFolder, CExtString& folder)
    {
        (void)useFolder;
        (void)folder;
        return false;
    }
};
