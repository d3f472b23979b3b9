/*
 * Hands out a new printer for page counting: from a source set by SetDefaultPrinterSource, or else
 * from the system's default printer. Whenever neither gives one, the PDF printer from
 * MakeFallbackPrinter is returned.
 */
#include "controls/DefaultPrinter.h"

#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

namespace
{

DefaultPrinterSource g_source = nullptr;

std::unique_ptr<QPrinter> SystemDefaultPrinter()
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return MakeFallbackPrinter();
    return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
}

}  // namespace

std::unique_ptr<QPrinter> MakeFallbackPrinter()
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setResolution(600);
    return printer;
}

std::unique_ptr<QPrinter> GetDefaultPrinterDC()
{
    std::unique_ptr<QPrinter> printer = g_source ? g_source() : SystemDefaultPrinter();
    // A replaced source that returns null still gets the PDF printer, so the result is never null.
    return printer ? std::move(printer) : MakeFallbackPrinter();
}

DefaultPrinterSource SetDefaultPrinterSource(DefaultPrinterSource source)
{
    const DefaultPrinterSource previous = g_source;
    // The previous source is returned so that a test can put it back when it ends.
    g_source = source;
    return previous;
}
