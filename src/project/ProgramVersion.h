#pragma once

// The program's own version and build identifier, compiled in from the build
// configuration. The version has four numbers: major, minor, third and
// fourth (5.0.n.0).

#include <string>

// The numbers in the order the version resource gives them: the fourth
// before the third.
struct CFileVersionNumbers
{
    int major = 0;
    int minor = 0;
    int fourth = 0;
    int third = 0;
};

// The running program's version.
CFileVersionNumbers GetFileVersionNumbers();

// "Version: 5.1.0023 (0456)" for version 5.1.23.456: major, minor, the third
// number zero-padded to four digits, then the fourth in brackets, likewise.
std::string FormatVersionString(const CFileVersionNumbers& version);
// FormatVersionString of the running program.
std::string GetVersionString();

// "5.1.0023" for version 5.1.23.456: the program version as project files
// carry it (major, minor and the third number).
std::string FormatFileVersionText(const CFileVersionNumbers& version);

// Twelve hexadecimal digits naming the sources the program was built from;
// zeros when they were not taken from git.
std::string GetBuildIdentifier();
