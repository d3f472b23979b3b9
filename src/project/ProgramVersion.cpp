/*
 * Builds the program's version numbers and build identifier from build-configuration macros and
 * formats them for display and for project files.
 */
#include "project/ProgramVersion.h"

#include <fmt/format.h>

#include "project/ProgramVersionConfig.h"

namespace
{
constexpr char kVersionLabel[] = "Version";
}  // namespace

CFileVersionNumbers GetFileVersionNumbers()
{
    // The aggregate's field order is major, minor, fourth, third, so the macros are passed in that
    // order.
    return {TARNEL_VERSION_MAJOR, TARNEL_VERSION_MINOR, TARNEL_VERSION_FOURTH, TARNEL_VERSION_THIRD};
}

std::string FormatVersionString(const CFileVersionNumbers& version)
{
    // The third number is printed before the fourth even though it is stored after it.
    return fmt::format("{}: {}.{}.{:04} ({:04})", kVersionLabel, version.major, version.minor, version.third,
                       version.fourth);
}

std::string GetVersionString()
{
    return FormatVersionString(GetFileVersionNumbers());
}

std::string FormatFileVersionText(const CFileVersionNumbers& version)
{
    return fmt::format("{}.{}.{:04}", version.major, version.minor, version.third);
}

std::string GetBuildIdentifier()
{
    return TARNEL_BUILD_ID;
}
