#include "text/CaseInsensitiveLookup.h"

#include <dirent.h>

#include <algorithm>
#include <filesystem>
#include <string_view>

namespace fs = std::filesystem;

namespace
{

std::string LowerAscii(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; });
    return text;
}

bool Exists(const fs::path& path)
{
    std::error_code ec;
    return fs::exists(path, ec);
}

thread_local CCaseInsensitiveLookup* t_scopeLookup = nullptr;

struct FolderCloser
{
    void operator()(DIR* folder) const { ::closedir(folder); }
};

} // namespace

const CCaseInsensitiveLookup::Listing& CCaseInsensitiveLookup::ListFolder(const std::string& folder)
{
    const auto found = m_listings.find(folder);
    if (found != m_listings.end())
        return found->second;

    // Read with the system's own calls: the standard library's directory
    // iterator ends the program when memory runs out inside it, where here
    // std::bad_alloc reaches whoever asked (a listing cut short would make
    // a file that is there look missing).
    Listing listing;
    const std::unique_ptr<DIR, FolderCloser> entries(::opendir(folder.empty() ? "." : folder.c_str()));
    if (entries)
    {
        while (const dirent* entry = ::readdir(entries.get()))
        {
            const std::string_view name = entry->d_name;
            if (name == "." || name == "..")
                continue;
            std::string kept(name);
            listing[LowerAscii(kept)].push_back(std::move(kept));
        }
    }
    return m_listings.emplace(folder, std::move(listing)).first->second;
}

std::optional<std::string> CCaseInsensitiveLookup::Resolve(const std::string& path)
{
    if (path.empty())
        return std::nullopt;
    if (Exists(path))
        return path;

    const fs::path formed(path);
    // A file of a folder listed already (as written) is looked up in that
    // listing: the folders on its way exist, so none is asked again. This is
    // what a station load meets for every series file it does not find.
    if (const std::string name = formed.filename().string(); !name.empty() && name != "." && name != "..")
    {
        if (const auto listed = m_listings.find(formed.parent_path().string()); listed != m_listings.end())
        {
            const auto matches = listed->second.find(LowerAscii(name));
            if (matches == listed->second.end() || matches->second.size() != 1)
                return std::nullopt;
            const fs::path candidate = formed.parent_path() / matches->second.front();
            if (!Exists(candidate))
                return std::nullopt;
            return candidate.string();
        }
    }
    fs::path current = formed.root_path();
    for (const fs::path& element : formed.relative_path())
    {
        const std::string name = element.string();
        if (name.empty())
            continue;  // a trailing separator
        fs::path candidate = current / element;
        if (name != "." && name != ".." && !Exists(candidate))
        {
            const Listing& listing = ListFolder(current.string());
            const auto matches = listing.find(LowerAscii(name));
            if (matches == listing.end() || matches->second.size() != 1)
                return std::nullopt;
            candidate = current / matches->second.front();
        }
        current = std::move(candidate);
    }
    if (!Exists(current))
        return std::nullopt;
    return current.string();
}

CCaseInsensitiveLookupScope::CCaseInsensitiveLookupScope()
{
    if (t_scopeLookup == nullptr)
    {
        m_owned = std::make_unique<CCaseInsensitiveLookup>();
        t_scopeLookup = m_owned.get();
    }
}

CCaseInsensitiveLookupScope::~CCaseInsensitiveLookupScope()
{
    if (m_owned)
        t_scopeLookup = nullptr;
}

CCaseInsensitiveLookup* CCaseInsensitiveLookupScope::Current()
{
    return t_scopeLookup;
}

std::optional<std::string> FindPathIgnoringCase(const std::string& path)
{
    if (CCaseInsensitiveLookup* shared = CCaseInsensitiveLookupScope::Current())
        return shared->Resolve(path);
    CCaseInsensitiveLookup lookup;
    return lookup.Resolve(path);
}
