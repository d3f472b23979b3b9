#include "controls/PrintOutFile.h"

#include "series/PdfFileCheck.h"

#include <QFile>
#include <QFileInfo>

#include <fmt/format.h>

namespace
{

constexpr char kPrintFailedMessage[] = "Unable to print to file {}. {}";

}  // namespace

CPrintOutFile::CPrintOutFile(QPrinter& printer)
    : m_printer(printer), m_path(printer.outputFileName()), m_format(printer.outputFormat())
{
}

CPrintOutFile::~CPrintOutFile()
{
    DiscardFileReplacement(m_replacement);
    if (m_begun)
    {
        m_printer.setOutputFileName(m_path);
        m_printer.setOutputFormat(m_format);
    }
}

bool CPrintOutFile::Begin(std::string& reason)
{
    if (!IsToFile())
        return true;
    if (!BeginFileReplacement(QFile::encodeName(m_path).toStdString(), m_replacement, &reason))
        return false;
    // The temporary name has no ".pdf" ending, so the printer keeps the
    // format chosen in the dialog.
    m_printer.setOutputFileName(QFile::decodeName(QByteArray::fromStdString(m_replacement.temp)));
    m_printer.setOutputFormat(m_format);
    m_begun = true;
    return true;
}

bool CPrintOutFile::Finish(bool printed, std::string& reason)
{
    if (!m_begun)
        return printed;
    const std::string shown = m_path.toStdString();
    // A full disk or a file-size limit cuts the file short without the
    // printer noticing: the file itself must be whole.
    const bool whole = m_format == QPrinter::PdfFormat
                           ? IsCompletePdfFile(m_replacement.temp)
                           : QFileInfo(QFile::decodeName(QByteArray::fromStdString(m_replacement.temp))).size() > 0;
    if (m_printer.printerState() == QPrinter::Error)
        reason = fmt::format("Cannot write '{}': the printer reported an error", shown);
    else if (!printed || !whole)
        reason = fmt::format("Cannot write '{}': the print-out is incomplete", shown);
    else if (CommitFileReplacement(m_replacement, &reason))
        return true;
    DiscardFileReplacement(m_replacement);
    return false;
}

QString CPrintOutFile::FailureMessage(const QString& path, const std::string& reason)
{
    return QString::fromStdString(fmt::format(kPrintFailedMessage, path.toStdString(), reason));
}
