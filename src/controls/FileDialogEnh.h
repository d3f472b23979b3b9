#pragma once

// The program's open and save file dialog, run through the hooks. The filter
// is the program's text form "label|pattern|label|pattern|...|"; a save dialog
// gives a name typed without an extension the extension of the selected
// filter line.

#include "text/ExtString.h"

#include <cstdint>
#include <vector>

class QWidget;

class CFileDialogEnh
{
public:
    // Dialog flags, as the program's callers pass them.
    static constexpr std::uint32_t kAllowMultiSelect = 0x200;

    CFileDialogEnh(bool open, const CExtString& defaultExtension, const CExtString& fileName, std::uint32_t flags,
                   const CExtString& filter, QWidget* parent, std::uint32_t typeMask);

    void SetInitialFolder(const CExtString& folder) { m_initialFolder = folder; }

    // Runs the dialog: 1 (OK) or 2 (cancel).
    int DoModal();

    // The chosen files as full paths, after OK.
    const std::vector<CExtString>& GetPaths() const { return m_paths; }
    // The extension of the filter line selected when the dialog closed
    // ("pdf"); empty when that line names no one extension.
    const CExtString& GetSelectedExtension() const { return m_selectedExtension; }
    std::uint32_t GetTypeMask() const { return m_typeMask; }

    // The Qt filter lines of a filter text: the label with its bracketed part
    // replaced by the pattern ("PDF (*pdf)|*.pdf|" gives "PDF (*.pdf)"),
    // "*.*" becoming "*".
    static std::vector<CExtString> ToQtFilters(const CExtString& filter);

private:
    bool m_open;
    CExtString m_defaultExtension;
    CExtString m_fileName;
    std::uint32_t m_flags;
    CExtString m_filter;
    QWidget* m_parent;
    std::uint32_t m_typeMask;
    CExtString m_initialFolder;
    std::vector<CExtString> m_paths;
    CExtString m_selectedExtension;
};
