/*
 * Reads and edits an ini-style settings file line by line, keeping each line it does not change as
 * written. Every read loads the whole file through LoadLines and parses lines on demand with
 * ParseLine; sections and keys match without regard to ASCII case, and of duplicates the first
 * counts. Every change takes the lock file beside the settings file, loads the lines only then,
 * edits the line vector and writes it all back with SaveLines, using the file's first line end.
 * ReadIniSection reads through the Boost property-tree ini reader and falls back to the store's
 * own reader when that reader throws.
 */
#include "project/SettingsStore.h"

#include "files/AtomicFile.h"
#include "files/FileLock.h"
#include "files/ReadOnlyFile.h"
#include "filekinds/FileKinds.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <filesystem>
#include <limits>
#include <sstream>
#include <unordered_set>

#include <boost/property_tree/ini_parser.hpp>
#include <boost/property_tree/ptree.hpp>

namespace
{

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr char kCommentStart = ';';
// The property-tree reader takes this for a comment too.
constexpr char kOtherCommentStart = '#';
constexpr char kQuote = '"';
constexpr std::string_view kLockSuffix = ".lock";
constexpr char kSectionOpen = '[';
constexpr char kSectionClose = ']';
constexpr char kKeyValueSeparator = '=';
// The same six characters that isspace accepts in the C locale.
constexpr std::string_view kBlanks = " \t\r\n\v\f";
// Why a file could not be read when the reader gives no reason.
constexpr std::string_view kUnreadableProblem = "it could not be read";

// An all-blank text gives an empty view; otherwise the span from the first to the last non-blank,
// so "  a b \r" gives "a b".
std::string_view Trim(std::string_view text)
{
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

std::string_view TrimRight(std::string_view text)
{
    const auto last = text.find_last_not_of(kBlanks);
    return last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
}

// A value inside one pair of double quotes loses them.
std::string_view Unquote(std::string_view value)
{
    if (value.size() >= 2 && value.front() == kQuote && value.back() == kQuote)
        return value.substr(1, value.size() - 2);
    return value;
}

// The text of a value in the file: quoted when the readers would otherwise
// not give it back as it is (blanks at its ends, or quotes around it).
std::string QuoteIfNeeded(std::string_view value)
{
    // A value with a blank at either end, or starting and ending with a quote, gets one more pair
    // of quotes; the reader's Trim and Unquote then strip only that outer pair and give the value
    // back whole. An empty value stays empty.
    const bool blankEnds = !value.empty() && (Trim(value).size() != value.size());
    if (blankEnds || Unquote(value).size() != value.size())
        return kQuote + std::string(value) + kQuote;
    return std::string(value);
}

// The lock taken around every change of a settings file: on the lock file
// beside it.
CFileLock LockSettingsFile(const std::string& path)
{
    return CFileLock(path + std::string(kLockSuffix));
}

char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    // Lengths must match first; only A to Z fold, so any other byte, including each byte of a
    // multibyte character, must be equal.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

// The lines of an ini file, kept as written (without their line ends), with
// the line end to use when the file is written again.
struct IniLines
{
    std::vector<std::string> lines;
    // This stays "\n" when the loaded text has no line end at all, as for a missing, empty or
    // one-line file.
    std::string eol = "\n";
};

enum class LineKind
{
    Blank,
    Comment,
    Section,
    Key,
    Other
};

struct ParsedLine
{
    LineKind kind = LineKind::Other;
    std::string_view name;   // section or key name, trimmed
    std::string_view value;  // key value, trimmed
};

// first marks the file's first line, the only one whose leading kUtf8Bom prefix is dropped before
// parsing. Only ';' marks a comment here.
ParsedLine ParseLine(std::string_view raw, bool first)
{
    if (first && raw.substr(0, kUtf8Bom.size()) == kUtf8Bom)
        raw.remove_prefix(kUtf8Bom.size());
    const std::string_view text = Trim(raw);
    ParsedLine parsed;
    if (text.empty())
        parsed.kind = LineKind::Blank;
    else if (text.front() == kCommentStart)
        parsed.kind = LineKind::Comment;
    else if (text.front() == kSectionOpen)
    {
        parsed.kind = LineKind::Section;
        const auto close = text.find(kSectionClose);
        // The name is what lies between '[' and the first ']', trimmed, and runs to the line's end
        // when there is no ']': "[ Main Options ]x" names "Main Options" and "[abc" names "abc".
        parsed.name = Trim(text.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
    }
    else if (const auto eq = text.find(kKeyValueSeparator); eq != std::string_view::npos)
    {
        parsed.kind = LineKind::Key;
        // The split is at the first '=', so the value may hold more: "a = b=c" gives name "a" and
        // value "b=c".
        parsed.name = Trim(text.substr(0, eq));
        parsed.value = Unquote(Trim(text.substr(eq + 1)));
    }
    return parsed;
}

// Reads the file's lines. Nothing (and true) when the file does not exist;
// false when it exists but cannot be read, problem (when given) then telling
// why.
bool LoadLines(const std::string& path, IniLines& out, std::string* problem = nullptr)
{
    // out is reset first, so a missing or failed file leaves no lines from an earlier use.
    out = IniLines{};
    CReadOnlyFile file(path, FileSizeLimits::kSettings);
    const auto fail = [&] {
        if (problem)
            *problem = DescribeReadProblem(file);
        return false;
    };
    if (!file.IsOpen())
    {
        // Only ENOENT on a path not flagged IsNotRegular counts as an absent file, read as no
        // lines; every other open failure fails.
        if (!file.IsNotRegular() && file.GetError() == ENOENT)
            return true;
        return fail();
    }
    std::string content;
    if (!file.ReadRest(content))
        return fail();

    std::size_t start = 0;
    bool eolChosen = false;
    while (start < content.size())
    {
        auto end = content.find('\n', start);
        if (end == std::string::npos)
            end = content.size();
        std::size_t lineEnd = end;
        // A "\r" just before the line's end goes with the end, not the line text.
        const bool crlf = lineEnd > start && content[lineEnd - 1] == '\r';
        if (crlf)
            --lineEnd;
        // Only a line that ends in "\n" can choose the line end; the first such line sets it for
        // the whole file on writing.
        if (!eolChosen && end < content.size())
        {
            out.eol = crlf ? "\r\n" : "\n";
            eolChosen = true;
        }
        out.lines.emplace_back(content, start, lineEnd - start);
        // A trailing "\n" gives no empty last line, since the loop stops once start reaches the
        // size; "a\n\nb" gives "a", "" and "b".
        start = end + 1;
    }
    return true;
}

bool SaveLines(const std::string& path, const IniLines& ini, bool syncToDisk)
{
    std::string content;
    for (const auto& line : ini.lines)
    {
        content += line;
        // Every line, the last included, gets the line end, so a saved file with any lines ends
        // with one.
        content += ini.eol;
    }
    return WriteFileAtomically(path, content, nullptr, syncToDisk);
}

// The half-open range of lines of one section: its header and the lines up
// to the next header.
struct SectionRange
{
    std::size_t header;
    std::size_t end;
};

// Gives every section of the name in file order; each range ends at the next header of any name,
// or at the file's end.
std::vector<SectionRange> FindSections(const IniLines& ini, std::string_view section)
{
    std::vector<SectionRange> found;
    bool inside = false;
    for (std::size_t i = 0; i < ini.lines.size(); ++i)
    {
        const ParsedLine parsed = ParseLine(ini.lines[i], i == 0);
        if (parsed.kind != LineKind::Section)
            continue;
        if (inside)
        {
            found.back().end = i;
            inside = false;
        }
        // Duplicate headers give one range each: in a 7-line file with [A] at 0, [B] at 3 and [a]
        // at 5, "a" gives {0,3} and {5,7}.
        if (EqualsNoCase(parsed.name, section))
        {
            found.push_back({i, ini.lines.size()});
            inside = true;
        }
    }
    return found;
}

// Reads and single-key changes use only the first of duplicate sections; ReplaceSection handles
// them all.
std::optional<SectionRange> FindFirstSection(const IniLines& ini, std::string_view section)
{
    const auto all = FindSections(ini, section);
    if (all.empty())
        return std::nullopt;
    return all.front();
}

std::optional<std::size_t> FindKey(const IniLines& ini, const SectionRange& range, std::string_view key)
{
    // The search starts after the header, and the first matching key wins.
    for (std::size_t i = range.header + 1; i < range.end; ++i)
    {
        const ParsedLine parsed = ParseLine(ini.lines[i], false);
        if (parsed.kind == LineKind::Key && EqualsNoCase(parsed.name, key))
            return i;
    }
    return std::nullopt;
}

bool HasLineBreak(std::string_view text)
{
    // The explicit length 3 keeps the NUL in the set; a view built from the literal alone would
    // stop before it.
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// Refuses names the file could not give back as written: blanks at either end, a line break or
// NUL, a ']' in the section, an '=' in the key, or a key starting with '[', ';' or '#', which
// readers take for a header or a comment.
bool IsWritableName(std::string_view section, std::string_view key)
{
    const std::string_view trimmedSection = Trim(section);
    const std::string_view trimmedKey = Trim(key);
    return !trimmedSection.empty() && !trimmedKey.empty() && !HasLineBreak(section) && !HasLineBreak(key) &&
           trimmedSection.size() == section.size() && trimmedKey.size() == key.size() &&
           section.find(kSectionClose) == std::string_view::npos &&
           key.find(kKeyValueSeparator) == std::string_view::npos && trimmedKey.front() != kSectionOpen &&
           trimmedKey.front() != kCommentStart && trimmedKey.front() != kOtherCommentStart;
}

// Makes the same choice as ReadString: the first section of the name, and for each key its first
// line, later duplicates being dropped.
CSettingsStore::Entries SectionEntries(const IniLines& ini, std::string_view section)
{
    CSettingsStore::Entries entries;
    const auto range = FindFirstSection(ini, section);
    if (!range)
        return entries;
    // The names seen so far, lower-cased: a set, not a search of the entries
    // per line, so that a long section reads in linear time.
    std::unordered_set<std::string> seen;
    for (std::size_t i = range->header + 1; i < range->end; ++i)
    {
        const ParsedLine parsed = ParseLine(ini.lines[i], false);
        if (parsed.kind != LineKind::Key)
            continue;
        std::string folded(parsed.name);
        std::transform(folded.begin(), folded.end(), folded.begin(), LowerAscii);
        if (seen.insert(std::move(folded)).second)
            entries.emplace_back(std::string(parsed.name), std::string(parsed.value));
    }
    return entries;
}

} // namespace

CSettingsStore::CSettingsStore(std::string path) : m_path(std::move(path)) {}

// The error code keeps exists from throwing; a failed check, such as one in a folder that cannot
// be searched, reads as absent.
bool CSettingsStore::Exists() const
{
    std::error_code ec;
    return std::filesystem::exists(m_path, ec);
}

std::string CSettingsStore::DescribeReadProblem() const
{
    IniLines ini;
    std::string problem;
    if (LoadLines(m_path, ini, &problem))
        return {};
    // An empty result means the file loaded or is absent; a failure with no reason from the reader
    // gets the general phrase.
    return problem.empty() ? std::string(kUnreadableProblem) : problem;
}

std::string CSettingsStore::ReadString(std::string_view section, std::string_view key, std::string_view defaultValue) const
{
    IniLines ini;
    if (LoadLines(m_path, ini))
    {
        if (const auto range = FindFirstSection(ini, section))
        {
            if (const auto line = FindKey(ini, *range, key))
                return std::string(ParseLine(ini.lines[*line], *line == 0).value);
        }
    }
    // A missing file, section or key gives the default trimmed at its right end only, so a leading
    // blank in it stays.
    return std::string(TrimRight(defaultValue));
}

int CSettingsStore::ReadInt(std::string_view section, std::string_view key, int defaultValue) const
{
    const std::string text = ReadString(section, key);
    // An empty value counts as absent, the same as a missing key.
    if (text.empty())
        return defaultValue;

    std::string_view digits = text;
    bool negative = false;
    if (digits.front() == '+' || digits.front() == '-')
    {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    // The magnitude is read unsigned and the sign applied afterwards, so that
    // the most negative int still fits and a second sign is no number.
    unsigned long long magnitude = 0;
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    // No digits after the sign, as in "x" or "--1", gives 0 and not the default.
    if (result.ec == std::errc::invalid_argument)
        return 0;
    constexpr auto kMaxMagnitude = static_cast<unsigned long long>(std::numeric_limits<int>::max());
    // Text after the digits is ignored, so "12ab" gives 12. With a 32-bit int the limit is one
    // higher when negative: "-2147483648" passes as 2147483648 and becomes the smallest int
    // through long long, while "2147483648" gives the default.
    if (result.ec == std::errc::result_out_of_range || magnitude > kMaxMagnitude + (negative ? 1 : 0))
        return defaultValue;
    return negative ? static_cast<int>(-static_cast<long long>(magnitude)) : static_cast<int>(magnitude);
}

CSettingsStore::Entries CSettingsStore::ReadSection(std::string_view section) const
{
    IniLines ini;
    // An unreadable file reads as an empty section, the same as a missing one.
    if (!LoadLines(m_path, ini))
        return {};
    return SectionEntries(ini, section);
}

bool CSettingsStore::WriteString(std::string_view section, std::string_view key, std::string_view value)
{
    // The check comes before locking, so a name or value the file could not hold never touches it.
    if (!IsWritableName(section, key) || HasLineBreak(value))
        return false;
    const CFileLock lock = LockSettingsFile(m_path);
    IniLines ini;
    // Loading only after the lock is held makes the edit start from the latest content; a missing
    // file loads as no lines and the save creates it.
    if (!lock.IsHeld() || !LoadLines(m_path, ini))
        return false;

    const std::string text = QuoteIfNeeded(value);
    if (const auto range = FindFirstSection(ini, section))
    {
        if (const auto line = FindKey(ini, *range, key))
        {
            // Keep the key as it is spelt in the file.
            const std::string name(ParseLine(ini.lines[*line], false).name);
            // The old line is rewritten whole, so blanks around '=' are not kept: "Key = 1"
            // becomes "Key=2".
            ini.lines[*line] = name + kKeyValueSeparator + text;
        }
        else
        {
            // After the section's last non-blank line.
            std::size_t at = range->end;
            // Trailing blank lines stay after the new key, keeping the gap before the next
            // section: in [S], "a=1", a blank line, [T], the key goes right after "a=1".
            while (at > range->header + 1 && ParseLine(ini.lines[at - 1], false).kind == LineKind::Blank)
                --at;
            ini.lines.insert(ini.lines.begin() + static_cast<std::ptrdiff_t>(at),
                             std::string(Trim(key)) + kKeyValueSeparator + text);
        }
    }
    else
    {
        // A blank line goes before the new section unless the file is empty or already ends with
        // one.
        if (!ini.lines.empty() && ParseLine(ini.lines.back(), ini.lines.size() == 1).kind != LineKind::Blank)
            ini.lines.emplace_back();
        ini.lines.push_back(kSectionOpen + std::string(Trim(section)) + kSectionClose);
        ini.lines.push_back(std::string(Trim(key)) + kKeyValueSeparator + text);
    }
    return SaveLines(m_path, ini, m_syncToDisk);
}

bool CSettingsStore::WriteInt(std::string_view section, std::string_view key, int value)
{
    // std::to_string gives plain decimal digits with only a leading '-', which ReadInt reads back.
    return WriteString(section, key, std::to_string(value));
}

bool CSettingsStore::DeleteKey(std::string_view section, std::string_view key)
{
    const CFileLock lock = LockSettingsFile(m_path);
    IniLines ini;
    if (!lock.IsHeld() || !LoadLines(m_path, ini))
        return false;
    const auto range = FindFirstSection(ini, section);
    // A missing section has nothing to delete; that counts as success and writes nothing.
    if (!range)
        return true;
    // Lines through the first matching header are copied as they are; after it only that section's
    // lines are filtered, so each line of the key there goes, duplicates included.
    std::vector<std::string> kept(ini.lines.begin(), ini.lines.begin() + static_cast<std::ptrdiff_t>(range->header + 1));
    for (std::size_t i = range->header + 1; i < ini.lines.size(); ++i)
    {
        if (i < range->end)
        {
            const ParsedLine parsed = ParseLine(ini.lines[i], false);
            if (parsed.kind == LineKind::Key && EqualsNoCase(parsed.name, key))
                continue;
        }
        kept.push_back(ini.lines[i]);
    }
    // An unchanged line count means no key matched, and the file is not rewritten.
    if (kept.size() == ini.lines.size())
        return true;
    ini.lines = std::move(kept);
    return SaveLines(m_path, ini, m_syncToDisk);
}

bool CSettingsStore::DeleteSection(std::string_view section)
{
    // An empty list makes ReplaceSection drop every section of the name.
    return ReplaceSection(section, {});
}

bool CSettingsStore::ReplaceSection(std::string_view section, const Entries& entries)
{
    // Every entry is checked before locking; one bad name or value refuses the whole replacement.
    for (const auto& [key, value] : entries)
    {
        if (!IsWritableName(section, key) || HasLineBreak(value))
            return false;
    }
    const CFileLock lock = LockSettingsFile(m_path);
    IniLines ini;
    if (!lock.IsHeld() || !LoadLines(m_path, ini))
        return false;

    std::vector<std::string> replacement;
    // No entries give no header, so the section goes instead of remaining empty.
    if (!entries.empty())
    {
        replacement.push_back(kSectionOpen + std::string(Trim(section)) + kSectionClose);
        for (const auto& [key, value] : entries)
            replacement.push_back(std::string(Trim(key)) + kKeyValueSeparator + QuoteIfNeeded(value));
    }

    const auto ranges = FindSections(ini, section);
    if (ranges.empty())
    {
        // Deleting a section that is not there writes nothing and succeeds.
        if (replacement.empty())
            return true;
        if (!ini.lines.empty() && ParseLine(ini.lines.back(), ini.lines.size() == 1).kind != LineKind::Blank)
            ini.lines.emplace_back();
        ini.lines.insert(ini.lines.end(), replacement.begin(), replacement.end());
        return SaveLines(m_path, ini, m_syncToDisk);
    }

    std::vector<std::string> kept;
    std::size_t next = 0;
    // Lines outside the matching sections are copied; each matching section is left out, and the
    // replacement takes the first one's place, so duplicates become one section.
    for (std::size_t r = 0; r < ranges.size(); ++r)
    {
        const auto& range = ranges[r];
        kept.insert(kept.end(), ini.lines.begin() + static_cast<std::ptrdiff_t>(next),
                    ini.lines.begin() + static_cast<std::ptrdiff_t>(range.header));
        if (r == 0 && !replacement.empty())
        {
            kept.insert(kept.end(), replacement.begin(), replacement.end());
            // The blank lines that separated the old section from the next.
            std::size_t blankStart = range.end;
            while (blankStart > range.header + 1 &&
                   ParseLine(ini.lines[blankStart - 1], false).kind == LineKind::Blank)
                --blankStart;
            kept.insert(kept.end(), ini.lines.begin() + static_cast<std::ptrdiff_t>(blankStart),
                        ini.lines.begin() + static_cast<std::ptrdiff_t>(range.end));
        }
        next = range.end;
    }
    kept.insert(kept.end(), ini.lines.begin() + static_cast<std::ptrdiff_t>(next), ini.lines.end());
    // When the first removed section began the file, its kUtf8Bom prefix went with it, so the
    // prefix goes back on whatever line is now first.
    if (ranges.front().header == 0 && ini.lines.front().substr(0, kUtf8Bom.size()) == kUtf8Bom && !kept.empty() &&
        kept.front().substr(0, kUtf8Bom.size()) != kUtf8Bom)
        kept.front().insert(0, kUtf8Bom);
    ini.lines = std::move(kept);
    return SaveLines(m_path, ini, m_syncToDisk);
}

bool SettingsNamesEqual(std::string_view a, std::string_view b)
{
    // Lets other files match names the way the store does, without regard to ASCII case.
    return EqualsNoCase(a, b);
}

CSettingsStore::Entries ReadIniSection(const std::string& path, std::string_view section)
{
    std::string content;
    // When ReadRegularFile fails, the result is an empty list and no reason is kept.
    if (!ReadRegularFile(path, content, FileSizeLimits::kSettings))
        return {};
    try
    {
        boost::property_tree::ptree tree;
        std::istringstream in(content);
        boost::property_tree::ini_parser::read_ini(in, tree);
        // The section name matches as the store matches it, without regard to
        // case (the store writes into "[return periods]" when the file spells
        // it so); of sections differing in case only, the first counts. Keys
        // above the first section are no section (the reader drops empty
        // sections, so a node without children is such a key).
        const auto found = std::find_if(tree.begin(), tree.end(), [&](const auto& child) {
            return !child.second.empty() && EqualsNoCase(child.first, section);
        });
        if (found == tree.end())
            return {};
        CSettingsStore::Entries entries;
        for (const auto& [key, child] : found->second)
            entries.emplace_back(key, std::string(Unquote(child.data())));
        return entries;
    }
    catch (const boost::property_tree::ptree_error&)
    {
        // When the property-tree reader throws on the content, the store's line reader reads the
        // section instead, loading the file from path again.
        return CSettingsStore(path).ReadSection(section);
    }
}
