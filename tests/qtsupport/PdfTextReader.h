#pragma once

// Print-outs read back: the print dialog answered with a PDF file at the
// printer's own resolution (600 dpi when no printer is installed), and the
// file's text as pdftotext gives it. Tests that read PDF files skip when
// pdftotext is missing.

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include <functional>

namespace tarnel_test
{

inline bool HavePdfToText()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

// The text of a PDF file (pages separated by form feeds, the layout kept);
// empty when pdftotext is missing or fails.
inline QString ReadPdfText(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!process.waitForFinished(30000))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

inline int ReadPdfPageCount(const QString& path)
{
    return static_cast<int>(ReadPdfText(path).count(QLatin1Char('\f')));
}

// A script for the print dialog: OK, printing to the PDF file on the page size.
inline std::function<int(QDialog&)> PrintToPdf(const QString& path, QPageSize::PageSizeId size = QPageSize::A4)
{
    return [path, size](QDialog& dialog) {
        QPrinter* printer = dynamic_cast<QPrintDialog&>(dialog).printer();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(path);
        printer->setPageSize(QPageSize(size));
        return static_cast<int>(QDialog::Accepted);
    };
}

// Keeps a copy of the print-out for a look, as the screenshots are kept
// (in TARNEL_SCREENSHOT_DIR; nothing when it is unset).
inline void KeepPrintOut(const QString& path, const QString& name)
{
    const QString shots = qEnvironmentVariable("TARNEL_SCREENSHOT_DIR");
    if (!shots.isEmpty())
    {
        QFile::remove(QDir(shots).filePath(name));
        QFile::copy(path, QDir(shots).filePath(name));
    }
}

}  // namespace tarnel_test
