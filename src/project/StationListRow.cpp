/*
 * Shared cell-text helpers for station list rows: three-decimal numbers and Yes/No.
 */
#include "project/StationListRow.h"

#include <fmt/format.h>

std::string FormatFixed3(double value)
{
    return fmt::format("{:.3f}", value);
}

const char* YesNoText(bool flag)
{
    return flag ? "Yes" : "No";
}
