#pragma once

// The printer that pages are counted on before a print job exists, and that
// the print dialog offers first: the system's default printer, or, when the
// machine has none, a PDF printer on A4 at 600 dpi (so that pages can still
// be counted and printed to a file). Tests replace the source.

#include <memory>

class QPrinter;

using DefaultPrinterSource = std::unique_ptr<QPrinter> (*)();

// A new printer set up for the default printer (see above); never null.
std::unique_ptr<QPrinter> GetDefaultPrinterDC();

// The PDF printer used when the machine has no default printer.
std::unique_ptr<QPrinter> MakeFallbackPrinter();

// Replaces where GetDefaultPrinterDC takes its printer from (null: the
// system's default) and returns the source in use before.
DefaultPrinterSource SetDefaultPrinterSource(DefaultPrinterSource source);
