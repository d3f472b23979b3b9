/*
 * Turns the stored dialog settings into a CUiFileDialogCall, runs it through CUiHooks, and keeps
 * the chosen paths and the extension of the selected filter. The constructor only stores settings.
 * SetInitialFolder must come before DoModal. Each DoModal drops the paths of the previous run
 * before it fills them again.
 */
#include "controls/FileDialogEnh.h"

#include "controls/UiHooks.h"

namespace
{

QString ToQString(const CExtString& text)
{
    return QString::fromStdString(text);
}

CExtString FromQString(const QString& text)
{
    return CExtString(text.toUtf8().toStdString());
}

}  // namespace

CFileDialogEnh::CFileDialogEnh(bool open, const CExtString& defaultExtension, const CExtString& fileName,
                               std::uint32_t flags, const CExtString& filter, QWidget* parent,
                               std::uint32_t typeMask)
    : m_open(open),
      m_defaultExtension(defaultExtension),
      m_fileName(fileName),
      m_flags(flags),
      m_filter(filter),
      m_parent(parent),
      m_typeMask(typeMask)
{
}

std::vector<CExtString> CFileDialogEnh::ToQtFilters(const CExtString& filter)
{
    std::vector<CExtString> lines;
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Splits at every "|". Because start moves past the final bar, a trailing "|" adds no empty
    // part: "a|b||" gives "a", "b", "".
    while (start < filter.size())
    {
        const std::size_t bar = filter.find('|', start);
        const std::size_t end = bar == std::string::npos ? filter.size() : bar;
        parts.emplace_back(filter.substr(start, end - start));
        start = end + 1;
    }
    // Parts are taken in label and pattern pairs. An odd part left over at the end, such as the
    // single empty part of a closing "||", is ignored.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2)
    {
        const std::string& label = parts[i];
        std::string pattern = parts[i + 1];
        if (label.empty() && pattern.empty())
            break;  // the closing "||"
        // Patterns joined by ";" are joined by blanks instead.
        for (char& c : pattern)
            if (c == ';')
                c = ' ';
        if (pattern == "*.*")
            pattern = "*";
        const std::size_t open = label.rfind('(');
        // The label is cut after its last "(" and then closed with the pattern and ")": "PDF
        // (*pdf)" with "*.pdf" gives "PDF (*.pdf)". A label without "(" gets " (" appended first.
        std::string line = open == std::string::npos ? label + " (" : label.substr(0, open + 1);
        lines.emplace_back(line + pattern + ")");
    }
    return lines;
}

int CFileDialogEnh::DoModal()
{
    CUiFileDialogCall call;
    call.parent = m_parent;
    call.caption = m_open ? QStringLiteral("Open") : QStringLiteral("Save As");
    call.mode = !m_open ? CUiFileDialogCall::Mode::Save
                        : ((m_flags & kAllowMultiSelect) ? CUiFileDialogCall::Mode::OpenFiles
                                                         : CUiFileDialogCall::Mode::OpenFile);
    call.directory = ToQString(m_initialFolder);
    call.fileName = ToQString(m_fileName);
    for (const CExtString& line : ToQtFilters(m_filter))
        call.nameFilters.push_back(ToQString(line));
    call.extensionFromFilter = !m_open;

    m_paths.clear();
    const CUiFileDialogResult result = CUiHooks::RunFileDialog(call);
    // The selected extension is taken even when the user cancels.
    m_selectedExtension = FromQString(CUiHooks::FilterExtension(result.selectedFilter));
    // A run that is cancelled, or accepted with no file, returns 2 and leaves m_paths empty.
    if (!result.accepted || result.files.isEmpty())
        return 2;
    for (QString path : result.files)
    {
        if (!m_open)
        {
            // A name without an extension takes the selected filter's one,
            // else the default extension.
            const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
            if (!name.contains(QLatin1Char('.')))
            {
                QString extension = CUiHooks::FilterExtension(result.selectedFilter);
                // The default extension is used only when no filter line was selected at all. A
                // selected line that names no single extension leaves the name as typed.
                if (extension.isEmpty() && result.selectedFilter.isEmpty())
                    extension = ToQString(m_defaultExtension);
                if (!extension.isEmpty())
                    path += QLatin1Char('.') + extension;
            }
        }
        m_paths.push_back(FromQString(path));
    }
    return 1;
}
