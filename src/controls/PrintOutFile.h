#pragma once

// A print-out to a file (the print dialog's print to file) is saved as the
// program saves its other files: the printer writes into a temporary file
// beside the chosen one, and only a print-out that the printer finished
// without error and that is a complete PDF replaces the chosen file. A
// folder or a write-protected file is not replaced. Printing to a printer
// goes on unchanged.

#include "files/AtomicFile.h"

#include <QPrinter>
#include <QString>

#include <string>

class CPrintOutFile
{
public:
    // The printer as the print dialog left it; nothing changes before Begin.
    explicit CPrintOutFile(QPrinter& printer);
    // Removes a temporary file that was not put in place and gives the
    // printer the chosen file name back.
    ~CPrintOutFile();
    CPrintOutFile(const CPrintOutFile&) = delete;
    CPrintOutFile& operator=(const CPrintOutFile&) = delete;

    // True when the printer prints to a file.
    bool IsToFile() const { return !m_path.isEmpty(); }
    // The file chosen in the print dialog; empty when printing to a printer.
    const QString& GetPath() const { return m_path; }

    // Before the painter begins. To a file: checks the chosen file as the
    // saves do and points the printer at a new temporary file beside it;
    // false with the reason when the file cannot be replaced. Otherwise true.
    bool Begin(std::string& reason);
    // After the painter has ended; printed tells whether the job went
    // through. To a file: the print-out replaces the chosen file when the
    // printer reports no error and the file is a complete PDF; otherwise the
    // chosen file stays as it was and the result is false with the reason.
    // Otherwise the result is printed.
    bool Finish(bool printed, std::string& reason);

    // The message shown when a print-out to the file fails, in the words of
    // the program's other saves.
    static QString FailureMessage(const QString& path, const std::string& reason);

private:
    QPrinter& m_printer;
    QString m_path;
    QPrinter::OutputFormat m_format;
    FileReplacement m_replacement;
    bool m_begun = false;
};
