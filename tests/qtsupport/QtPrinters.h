/*
 * Lets googletest show a failing QString in quotes and a QStringList as quoted items in braces.
 */
#pragma once

// Readable test failure messages for Qt's text types.

#include <ostream>

#include <QString>
#include <QStringList>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList& list, std::ostream* out)
{
    *out << '{';
    // Only items after the first get a comma before them, so {"a", "b"} prints without a trailing
    // comma.
    for (qsizetype i = 0; i < list.size(); ++i)
        *out << (i ? ", \"" : "\"") << list[i].toStdString() << '"';
    *out << '}';
}
