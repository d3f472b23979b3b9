#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

// Finds files named by datasets made on Windows, whose file system ignores
// case: a manifest may list 12345.XML for a file stored as 12345.xml.
//
// Resolve() returns the path itself when it exists. Otherwise each element
// of the path that does not exist as written is looked up in its folder
// without regard to case (ASCII letters); the match is used when exactly one
// entry matches. Folder listings are kept, so resolving many files of one
// folder lists it once; make a new object when the folders may have changed.
class CCaseInsensitiveLookup
{
public:
    std::optional<std::string> Resolve(const std::string& path);

private:
    // Folder -> lower-case entry name -> the entries of that name.
    using Listing = std::unordered_map<std::string, std::vector<std::string>>;
    const Listing& ListFolder(const std::string& folder);

    std::map<std::string, Listing> m_listings;
};

// One lookup shared by every FindPathIgnoringCase on this thread while the
// object lives, so an operation that loads many stations of one folder (a
// project, a pooling group, a donor search) lists that folder once, and a
// file missing as named costs no listing after the first. Scopes nest: an
// inner one uses the outer one's lookup. The listings go with the outermost
// scope, so the next operation sees files added in between.
class CCaseInsensitiveLookupScope
{
public:
    CCaseInsensitiveLookupScope();
    ~CCaseInsensitiveLookupScope();
    CCaseInsensitiveLookupScope(const CCaseInsensitiveLookupScope&) = delete;
    CCaseInsensitiveLookupScope& operator=(const CCaseInsensitiveLookupScope&) = delete;

    // The lookup of the scope alive on this thread, or nullptr.
    static CCaseInsensitiveLookup* Current();

private:
    std::unique_ptr<CCaseInsensitiveLookup> m_owned;  // only in the outermost scope
};

// CCaseInsensitiveLookup::Resolve through the lookup of the scope alive on
// this thread, else through a lookup of its own.
std::optional<std::string> FindPathIgnoringCase(const std::string& path);
