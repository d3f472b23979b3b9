// The settings ini file: reading values and sections, and the rewrites that
// must keep every other line (a refused or failed write leaves the file as
// it was).
//
// Input: the bytes of the settings file.

#include "FuzzSupport.h"

#include "project/ReturnPeriodSettings.h"
#include "project/SettingsNames.h"
#include "project/SettingsStore.h"

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace
{

// Names the probes write under (the seeds hold sections of these names too).
constexpr std::string_view kProbeSection = "Fuzz Probe";
constexpr std::string_view kProbeKey = "Key";
constexpr std::string_view kProbeValue = "value 1";
// Sections looked at before and after each rewrite.
constexpr std::size_t kMaxSectionsWatched = 5;
// Keys of a section whose value is read back one by one.
constexpr std::size_t kMaxKeysCrossChecked = 8;

std::string Lower(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    return lower;
}

bool SameNoCase(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

// Section names worth asking for: the fixed names of the program and of the
// probes, and the bracketed names at the start of the file's lines.
std::vector<std::string> SectionNames(std::string_view text)
{
    std::vector<std::string> names = {std::string(kProbeSection), std::string(SettingsString(IDS_PEAK_FLOWS_REGISTRY)),
                                      std::string(SettingsString(IDS_RETURN_PERIODS_SECTION))};
    std::size_t start = 0;
    while (start < text.size() && names.size() < kMaxSectionsWatched)
    {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        if (!line.empty() && line.front() == '[')
        {
            const std::string_view name = line.substr(1, line.find(']') == std::string_view::npos ? line.npos : line.find(']') - 1);
            const auto begin = name.find_first_not_of(" \t\r");
            if (begin != std::string_view::npos)
            {
                const std::string trimmed(name.substr(begin, name.find_last_not_of(" \t\r") - begin + 1));
                if (std::none_of(names.begin(), names.end(), [&](const std::string& n) { return SameNoCase(n, trimmed); }))
                    names.push_back(trimmed);
            }
        }
        start = end + 1;
    }
    return names;
}

struct Snapshot
{
    std::vector<std::string> names;
    std::vector<CSettingsStore::Entries> sections;
};

Snapshot TakeSnapshot(const CSettingsStore& store, const std::vector<std::string>& names)
{
    Snapshot snapshot{names, {}};
    for (const auto& name : names)
        snapshot.sections.push_back(store.ReadSection(name));
    return snapshot;
}

// Every watched section other than `changed` reads as before.
void CheckOthersKept(const CSettingsStore& store, const Snapshot& before, std::string_view changed, std::string_view what)
{
    for (std::size_t i = 0; i < before.names.size(); ++i)
    {
        if (!SameNoCase(before.names[i], changed))
            fuzz::Check(store.ReadSection(before.names[i]) == before.sections[i], what);
    }
}

void CheckReads(const CSettingsStore& store, const std::string& path, const std::vector<std::string>& names)
{
    for (const auto& name : names)
    {
        const CSettingsStore::Entries entries = store.ReadSection(name);
        std::set<std::string> keys;
        for (std::size_t i = 0; i < entries.size(); ++i)
        {
            const auto& [key, value] = entries[i];
            fuzz::Check(keys.insert(Lower(key)).second, "a section lists each key once");
            // Every ReadString reads the whole file again: the first keys and
            // the last one are enough, and keep a long section linear.
            if (i < kMaxKeysCrossChecked || i + 1 == entries.size())
                fuzz::Check(store.ReadString(name, key, "absent") == value,
                            "ReadString gives the value ReadSection lists");
        }
        (void)ReadIniSection(path, name);
    }
    fuzz::Check(store.ReadString(kProbeSection, "No Such Key", "fallback  ") == "fallback",
                "an absent key gives the default without trailing blanks");
    fuzz::Check(store.ReadInt(kProbeSection, "No Such Key", 17) == 17, "an absent key gives the default number");

    const std::vector<int> periods = ReadReturnPeriods(path);
    fuzz::Check(ParseReturnPeriods(FormatReturnPeriods(periods)) == periods, "return periods read back from their text");
}

void CheckWrite(CSettingsStore& store, const std::string& path, const std::vector<std::string>& names,
                std::string_view section, std::string_view key)
{
    const std::string fileBefore = fuzz::ReadBytes(path);
    const Snapshot before = TakeSnapshot(store, names);
    CSettingsStore::Entries sectionBefore = store.ReadSection(section);

    if (!store.WriteString(section, key, kProbeValue))
    {
        fuzz::Check(fuzz::ReadBytes(path) == fileBefore, "a refused write leaves the file as it was");
        return;
    }
    fuzz::Check(store.ReadString(section, key, "absent") == kProbeValue, "a written value reads back");
    CheckOthersKept(store, before, section, "a write keeps the other sections");

    // The section keeps its other keys, in order; a new key comes last.
    auto expected = sectionBefore;
    const auto found = std::find_if(expected.begin(), expected.end(), [&](const auto& e) { return SameNoCase(e.first, key); });
    if (found != expected.end())
        found->second = kProbeValue;
    else
        expected.emplace_back(std::string(key), std::string(kProbeValue));
    const CSettingsStore::Entries after = store.ReadSection(section);
    fuzz::Check(after.size() == expected.size(), "a write adds or changes one key of its section");
    for (std::size_t i = 0; i < after.size(); ++i)
        fuzz::Check(SameNoCase(after[i].first, expected[i].first) && after[i].second == expected[i].second,
                    "a write keeps the other keys of its section");
}

void CheckRefusals(CSettingsStore& store, const std::string& path)
{
    const std::string fileBefore = fuzz::ReadBytes(path);
    fuzz::Check(!store.WriteString(kProbeSection, "bad=key", "v"), "a key with '=' is refused");
    fuzz::Check(!store.WriteString(kProbeSection, kProbeKey, "two\nlines"), "a value with a line end is refused");
    fuzz::Check(!store.WriteString("bad]section", kProbeKey, "v"), "a section with ']' is refused");
    fuzz::Check(!store.ReplaceSection(kProbeSection, {{"ok", "v"}, {"bad\r", "v"}}), "a bad entry refuses the section");
    fuzz::Check(fuzz::ReadBytes(path) == fileBefore, "refused writes leave the file as it was");
}

void CheckSectionRewrites(CSettingsStore& store, const std::vector<std::string>& names)
{
    const CSettingsStore::Entries replacement = {{"First", "1"}, {"Second", "two words"}};
    Snapshot before = TakeSnapshot(store, names);
    fuzz::Check(store.ReplaceSection(kProbeSection, replacement), "ReplaceSection writes");
    fuzz::Check(store.ReadSection(kProbeSection) == replacement, "a replaced section reads back");
    CheckOthersKept(store, before, kProbeSection, "ReplaceSection keeps the other sections");

    before = TakeSnapshot(store, names);
    fuzz::Check(store.DeleteKey(kProbeSection, "First"), "DeleteKey writes");
    fuzz::Check(store.ReadString(kProbeSection, "First", "gone") == "gone", "a deleted key is gone");
    fuzz::Check(store.ReadString(kProbeSection, "Second") == "two words", "DeleteKey keeps the other keys");
    CheckOthersKept(store, before, kProbeSection, "DeleteKey keeps the other sections");

    before = TakeSnapshot(store, names);
    fuzz::Check(store.DeleteSection(kProbeSection), "DeleteSection writes");
    fuzz::Check(store.ReadSection(kProbeSection).empty(), "a deleted section is gone");
    CheckOthersKept(store, before, kProbeSection, "DeleteSection keeps the other sections");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = fuzz::AsText(data, size);
    const std::string path = (fuzz::ScratchFolder() / "settings.ini").string();
    fuzz::WriteBytes(path, text);
    CSettingsStore store(path);
    // Thousands of inputs a second: the rewrites need not reach the disk.
    store.SkipDiskSyncForTesting();
    const std::vector<std::string> names = SectionNames(text);

    CheckReads(store, path, names);
    CheckRefusals(store, path);
    // A key the file already has (the first of the first section that has
    // one), then a new key.
    for (const auto& name : names)
    {
        const CSettingsStore::Entries entries = store.ReadSection(name);
        if (!entries.empty())
        {
            CheckWrite(store, path, names, name, entries.front().first);
            break;
        }
    }
    CheckWrite(store, path, names, kProbeSection, kProbeKey);
    CheckSectionRewrites(store, names);

    const std::vector<int> periods = {2, 5, 10, 100};
    if (WriteReturnPeriods(store, periods))
        fuzz::Check(ReadReturnPeriods(path) == periods, "written return periods read back");
    return 0;
}
