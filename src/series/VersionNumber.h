#pragma once

// A four-part version number major.minor.build.revision, written and read as
// "a.b.c.d". Ordered field by field in that order.

#include <compare>
#include <string>
#include <string_view>

struct VersionNumber
{
    int Major = 0;
    int Minor = 0;
    int Build = 0;
    int Revision = 0;

    VersionNumber() = default;
    VersionNumber(int major, int minor, int build, int revision)
        : Major(major), Minor(minor), Build(build), Revision(revision)
    {
    }
    // Reads up to four dot-separated integers from the start of text; fields
    // that do not read stay 0 ("7.1" is 7.1.0.0, "x" is 0.0.0.0, "7.x.3" is
    // 7.0.0.0). Blanks before a number are skipped; a number out of the int
    // range ends the reading.
    explicit VersionNumber(std::string_view text);

    // "a.b.c.d"
    std::string ToString() const;

    friend bool operator==(const VersionNumber&, const VersionNumber&) = default;
    friend auto operator<=>(const VersionNumber&, const VersionNumber&) = default;
};
