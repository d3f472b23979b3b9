#pragma once

// Print-outs read back: the print dialog answered with a PDF file at the
// printer's own resolution (600 dpi when no printer is installed), the
// file's text as pdftotext gives it, its page size and count as pdfinfo
// gives them and its images as pdfimages lists them. Tests that read PDF
// files skip when the reader they use is missing.

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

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

inline bool HavePdfInfo()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty();
}

inline bool HavePdfImages()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdfimages")).isEmpty();
}

// What pdfinfo says of the file ("Pages:", "Page size:" ... one a line);
// empty when pdfinfo is missing or fails.
inline QString ReadPdfInfo(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {path});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The value after "<field>:" on pdfinfo's line of that field, trimmed
// ("842 x 595 pts (A4)" for "Page size"); empty when there is none.
inline QString PdfInfoField(const QString& info, const QString& field)
{
    for (const QString& line : info.split(QLatin1Char('\n')))
        if (line.startsWith(field + QLatin1Char(':')))
            return line.mid(field.size() + 1).trimmed();
    return {};
}

// One row of pdfimages -list: the page, the type ("image", "smask",
// "mask" ...), the size in pixels and the resolution it is drawn at (pixels
// per inch of the page).
struct PdfImageRow
{
    int page = 0;
    QString type;
    int width = 0;
    int height = 0;
    int xPpi = 0;
    int yPpi = 0;
};

// The images of the file in the order pdfimages lists them; empty when
// pdfimages is missing or fails.
inline std::vector<PdfImageRow> ReadPdfImages(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    std::vector<PdfImageRow> rows;
    // Two heading lines, then "page num type width height color comp bpc
    // enc interp object ID x-ppi y-ppi size ratio".
    const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'));
    for (qsizetype i = 2; i < lines.size(); ++i)
    {
        const QStringList fields = lines[i].simplified().split(QLatin1Char(' '));
        if (fields.size() < 14)
            continue;
        PdfImageRow row;
        row.page = fields[0].toInt();
        row.type = fields[2];
        row.width = fields[3].toInt();
        row.height = fields[4].toInt();
        row.xPpi = fields[12].toInt();
        row.yPpi = fields[13].toInt();
        rows.push_back(row);
    }
    return rows;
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
