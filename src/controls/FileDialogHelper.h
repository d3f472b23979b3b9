#pragma once

// Runs the program's open and save dialogs: the caller names the kinds of
// file with the FileTypeMask bits, the helper builds the filter and hands
// back each chosen file split into folder, title and extension.

#include "text/ExtString.h"

#include <cstdint>
#include <memory>
#include <vector>

class CFileDialogEnh;
class QWidget;

class CFileDialogHelper
{
public:
    // An open dialog of mask 0 without parent.
    CFileDialogHelper();
    CFileDialogHelper(bool open, std::uint32_t typeMask, QWidget* parent);
    ~CFileDialogHelper();
    CFileDialogHelper(const CFileDialogHelper&) = delete;
    CFileDialogHelper& operator=(const CFileDialogHelper&) = delete;

    // An open dialog for exactly 1, a save dialog otherwise.
    void SetOpenDialog(int open);
    void SetFileTypes(std::uint32_t typeMask);
    // Several files may be chosen for exactly 1 (at first they may).
    void SetMultiSelect(int multiSelect);
    void SetFileName(const CExtString& fileName);
    // An empty text keeps the folder set before.
    void SetInitialDir(const CExtString& folder);

    // Builds the filter text of the mask: one "label|pattern|" line per bit
    // in the program's fixed order, "All Files" last unless kNoAllFiles is
    // set, and one more "|".
    const CExtString& BuildFilter();
    const CExtString& GetFilter() const { return m_filter; }

    // Runs the dialog (a filter only for a non-zero mask): 1 on OK, 2 on
    // cancel. The chosen files are appended to those of earlier runs.
    int DoModal();

    int GetFileCount() const { return static_cast<int>(m_titles.size()); }
    // folder + "/" + title, then "." + extension when there is one; empty
    // outside 0 to count - 1.
    CExtString GetFilePath(int index) const;
    CExtString GetFileExtension(int index) const;
    // The station file kind of the extension (StationFileKind bits).
    std::uint32_t GetFileKind(int index) const;
    // The extension of the filter line selected when the last run closed
    // ("pdf"); empty when that line names no one extension.
    const CExtString& GetSelectedExtension() const { return m_selectedExtension; }

private:
    bool IsValidIndex(int index) const { return index >= 0 && index < GetFileCount(); }

    std::unique_ptr<CFileDialogEnh> m_dialog;
    CExtString m_fileName;
    CExtString m_filter;
    CExtString m_defaultExtension;
    std::uint32_t m_flags;
    QWidget* m_parent;
    bool m_open;
    std::uint32_t m_typeMask;
    CExtString m_initialFolder;
    std::vector<CExtString> m_titles;
    std::vector<CExtString> m_folders;
    std::vector<CExtString> m_extensions;
    CExtString m_selectedExtension;
};
