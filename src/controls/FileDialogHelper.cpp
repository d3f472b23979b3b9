/*
 * Collects dialog settings, builds the filter text from the type mask, and runs a CFileDialogEnh
 * created afresh for each DoModal and released after it. Each accepted path is split into three
 * parallel vectors of folders, titles and extensions. The getters read these vectors by index.
 * Runs append to the vectors and never clear them.
 */
#include "controls/FileDialogHelper.h"

#include "controls/FileDialogEnh.h"
#include "project/IHost.h"
#include "stations/FilePaths.h"

namespace
{

// Explorer style, several files, no read-only box, confirm overwriting.
constexpr std::uint32_t kDefaultFlags = 0x80206;

struct FilterLine
{
    std::uint32_t bit;
    const char* text;
};

// The filter lines in the order they appear.
constexpr FilterLine kFilterLines[] = {
    {FileTypeMask::kProject, "TARNEL project (*.txml)|*.txml|"},
    {8, "Station detail (*.cd)|*.cd|"},
    {128, "Station detail (*cd3)|*.cd3|"},
    {256, "Station detail (*.cd2)|*.cd2|"},
    {FileTypeMask::kPdf, "PDF (*pdf)|*.pdf|"},
    {FileTypeMask::kHtml, "HTML (*html)|*.html|"},
    {FileTypeMask::kAnnualMaxima, "Annual Maxima (*.am)|*.am|"},
    {FileTypeMask::kXml, "XML (*xml)|*.xml|"},
    {FileTypeMask::kPeaksOverThreshold, "Peak Over Threshold (*.pt)|*.pt|"},
    {16, "Tarnel V1 (*.dat)|*.dat|"},
    {FileTypeMask::kCsv, "Comma Separated File (*.csv)|*.csv|"},
};
constexpr const char* kAllFilesLine = "All Files (*.*)|*.*|";

}  // namespace

CFileDialogHelper::CFileDialogHelper() : CFileDialogHelper(true, 0, nullptr) {}

CFileDialogHelper::CFileDialogHelper(bool open, std::uint32_t typeMask, QWidget* parent)
    : m_flags(kDefaultFlags), m_parent(parent), m_open(open), m_typeMask(typeMask)
{
}

CFileDialogHelper::~CFileDialogHelper() = default;

void CFileDialogHelper::SetOpenDialog(int open)
{
    // Any value other than 1, including 0 and 2, makes a save dialog.
    m_open = open == 1;
}

void CFileDialogHelper::SetFileTypes(std::uint32_t typeMask)
{
    m_typeMask = typeMask;
}

void CFileDialogHelper::SetMultiSelect(int multiSelect)
{
    if (multiSelect == 1)
        m_flags |= CFileDialogEnh::kAllowMultiSelect;
    else
        m_flags &= ~CFileDialogEnh::kAllowMultiSelect;
}

void CFileDialogHelper::SetFileName(const CExtString& fileName)
{
    m_fileName = fileName;
}

void CFileDialogHelper::SetInitialDir(const CExtString& folder)
{
    if (!folder.empty())
        m_initialFolder = folder;
}

const CExtString& CFileDialogHelper::BuildFilter()
{
    // The filter is rebuilt from scratch each time. Lines come in the fixed order of kFilterLines,
    // whatever the order of the bits in the mask.
    m_filter.clear();
    for (const FilterLine& line : kFilterLines)
        if (m_typeMask & line.bit)
            m_filter += line.text;
    if (!(m_typeMask & FileTypeMask::kNoAllFiles))
        m_filter += kAllFilesLine;
    // Each line already ends in "|", so this extra bar closes the text with "||".
    m_filter += '|';
    return m_filter;
}

int CFileDialogHelper::DoModal()
{
    m_dialog.reset();
    // With mask 0 the filter is not rebuilt, so the dialog gets the filter of an earlier
    // BuildFilter, or an empty one.
    if (m_typeMask != 0)
        BuildFilter();
    m_dialog = std::make_unique<CFileDialogEnh>(m_open, m_defaultExtension, m_fileName, m_flags, m_filter, m_parent,
                                                m_typeMask);
    m_dialog->SetInitialFolder(m_initialFolder);
    const int result = m_dialog->DoModal();
    // The selected extension is kept after cancel as well.
    m_selectedExtension = m_dialog->GetSelectedExtension();
    if (result == 1)
    {
        for (const CExtString& path : m_dialog->GetPaths())
        {
            // Folder before the last "/"; the name split at its last ".".
            const std::size_t slash = path.rfind('/');
            const CExtString folder = slash == std::string::npos ? CExtString(".") : CExtString(path.substr(0, slash));
            const std::string name = slash == std::string::npos ? std::string(path) : path.substr(slash + 1);
            const std::size_t dot = name.rfind('.');
            m_folders.push_back(folder);
            m_titles.emplace_back(dot == std::string::npos ? name : name.substr(0, dot));
            m_extensions.emplace_back(dot == std::string::npos ? std::string() : name.substr(dot + 1));
        }
    }
    // The dialog lives only for the length of the run. The results are held in the helper's own
    // vectors.
    m_dialog.reset();
    return result;
}

CExtString CFileDialogHelper::GetFilePath(int index) const
{
    if (!IsValidIndex(index))
        return {};
    const auto i = static_cast<std::size_t>(index);
    CExtString path = m_folders[i] + "/" + m_titles[i];
    if (!m_extensions[i].empty())
        path += "." + m_extensions[i];
    return path;
}

CExtString CFileDialogHelper::GetFileExtension(int index) const
{
    return IsValidIndex(index) ? m_extensions[static_cast<std::size_t>(index)] : CExtString();
}

std::uint32_t CFileDialogHelper::GetFileKind(int index) const
{
    // An invalid index gives an empty extension, and that empty extension is what
    // GetStationFileKind receives.
    return GetStationFileKind(GetFileExtension(index));
}
