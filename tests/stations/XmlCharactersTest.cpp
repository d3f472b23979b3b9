// Texts that every XML parser reads: characters XML does not allow become
// spaces, references to them are made harmless before a file is parsed, and
// a station file with such characters reads and saves as XML.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "project/TestFolders.h"
#include "text/XmlMemory.h"
#include "stations/Station.h"
#include "stations/XmlCharacters.h"

namespace
{
using namespace std::string_literals;

// One text conversion case: a name for the failure message, the input and the expected result.
struct TextCase
{
    const char* name;
    std::string text;
    std::string expected;
};

TEST(XmlCharactersTest, ToXmlTextReplacesWhatXmlDoesNotAllow)
{
    // The NUL case needs the s literal, because a plain char pointer would end the std::string at
    // that byte and drop what follows.
    const TextCase cases[] = {
        {"plain", "River Tarn at Kell", "River Tarn at Kell"},
        {"tab, line feed, carriage return kept", "a\tb\nc\r\nd", "a\tb\nc\r\nd"},
        {"vertical tab", "line\vbreak", "line break"},
        {"form feed", "page\fnext", "page next"},
        {"SOH and ESC", "\x01x\x1by", " x y"},
        {"NUL keeps what follows", "before\0after"s, "before after"},
        {"DEL is allowed", "a\x7f" "b", "a\x7f" "b"},
        {"two-byte letter", "Bont\xc3\xa9", "Bont\xc3\xa9"},
        {"four-byte character", "\xf0\x9f\x8c\x8a", "\xf0\x9f\x8c\x8a"},
        {"U+FFFE", "a\xef\xbf\xbe" "b", "a b"},
        {"U+FFFD kept", "a\xef\xbf\xbd" "b", "a\xef\xbf\xbd" "b"},
        {"encoded surrogate", "a\xed\xa0\x80" "b", "a b"},
        {"Latin-1 byte", "Caf\xe9", "Caf "},
        {"truncated sequence", "x\xc3", "x "},
        {"overlong slash", "\xc0\xaf", "  "},
    };
    for (const TextCase& c : cases)
    {
        EXPECT_EQ(ToXmlText(c.text), c.expected) << c.name;
        // IsXmlText is true exactly when ToXmlText would leave the text unchanged, so every case
        // checks both functions.
        EXPECT_EQ(IsXmlText(c.text), c.text == c.expected) << c.name;
    }
}

TEST(XmlCharactersTest, EveryC0ControlButTabLineFeedAndReturnBecomesASpace)
{
    for (int code = 0; code < 0x20; ++code)
    {
        const std::string text = "a"s + static_cast<char>(code) + "b";
        // Of the 32 C0 codes, only tab, line feed and carriage return survive.
        const bool kept = code == 0x9 || code == 0xA || code == 0xD;
        EXPECT_EQ(ToXmlText(text), kept ? text : "a b") << code;
    }
}

TEST(XmlCharactersTest, ReferencesToForbiddenCharactersBecomeSpaces)
{
    // Only numeric references to forbidden code points become &#32;, in text and attribute values
    // alike. A reference with more digits than can be held also counts as forbidden. References
    // inside CDATA or comments, allowed references, named ones and non-numeric forms are kept.
    const TextCase cases[] = {
        {"NUL", "<a>x&#0;y</a>", "<a>x&#32;y</a>"},
        {"hex vertical tab", "<a>x&#x0B;y</a>", "<a>x&#32;y</a>"},
        {"decimal form feed in attribute", "<a b=\"&#12;\"/>", "<a b=\"&#32;\"/>"},
        {"hex U+FFFF", "<a>&#xFFFF;</a>", "<a>&#32;</a>"},
        {"surrogate", "<a>&#55296;</a>", "<a>&#32;</a>"},
        {"beyond Unicode", "<a>&#x110000;</a>", "<a>&#32;</a>"},
        {"too many digits", "<a>&#99999999999999999999;</a>", "<a>&#32;</a>"},
        {"tab kept", "<a>&#9;&#x0a;&#13;</a>", "<a>&#9;&#x0a;&#13;</a>"},
        {"letters kept", "<a>&#65;&#xe9;&amp;</a>", "<a>&#65;&#xe9;&amp;</a>"},
        {"inside CDATA kept", "<a><![CDATA[&#0;]]>&#1;</a>", "<a><![CDATA[&#0;]]>&#32;</a>"},
        {"inside a comment kept", "<!-- &#0; --><a/>", "<!-- &#0; --><a/>"},
        {"not a number", "<a>&#zz;</a>", "<a>&#zz;</a>"},
    };
    for (const TextCase& c : cases)
    {
        // None when there is nothing to replace: the bytes are used as read.
        const std::optional<std::string> cleaned = CleanXmlCharacterReferences(c.text);
        EXPECT_EQ(cleaned.value_or(c.text), c.expected) << c.name;
        // A value is returned exactly when some reference was replaced.
        EXPECT_EQ(cleaned.has_value(), c.text != c.expected) << c.name;
    }
    // A UTF-16 document is not touched.
    const std::string utf16("\xff\xfe<\0a\0>\0&\0#\0" "0\0;\0"s);
    // A UTF-16 document is left alone, so nothing is returned even though it holds a reference.
    EXPECT_FALSE(CleanXmlCharacterReferences(utf16));
}

TEST(XmlCharactersTest, StationFileWithControlsReadsAndSavesAsXml)
{
    tarnel_test::TempFolder folder;
    const std::string path = folder / "27001.xml";
    // Forbidden characters appear here as references in an attribute and in a comment, and as raw
    // bytes inside CDATA. All of them must end as spaces after LoadFile.
    tarnel_test::WriteBytes(path,
                            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                            "<QOVDescriptors><GaugingStation number=\"27001\" name=\"Nidd&#11;Bridge\">"
                            "<Comments><Comment type=\"User comments\">kept&#0;after the NUL</Comment>"
                            "<Comment type=\"Notes\"><![CDATA[raw\x0b" "break\x01]]></Comment></Comments>"
                            "</GaugingStation></QOVDescriptors>\n");
    CStation station;
    ASSERT_TRUE(station.LoadFile(path, ""));
    ASSERT_GE(station.GetCommentCount(), 2);
    EXPECT_EQ(station.GetCommentText(0), "kept after the NUL");
    EXPECT_EQ(station.GetCommentText(1), "raw break");
    EXPECT_EQ(station.GetName(), "Nidd Bridge");

    const std::string saved = folder / "saved.xml";
    // The saved file must be valid XML text with no character references at all, so the cleaned
    // texts are written as plain characters.
    ASSERT_TRUE(station.SaveStationXml(saved, nullptr));
    const std::string text = tarnel_test::ReadBytes(saved);
    EXPECT_NE(text.find("kept after the NUL"), std::string::npos);
    EXPECT_TRUE(IsXmlText(text));
    EXPECT_EQ(text.find("&#"), std::string::npos);
}

// A file whose texts the cleaning rewrites (a control character in an
// attribute and in a text): each allocation refused in turn, the file reads
// with every text cleaned, or not at all for want of memory; never with a
// text the cleaning could not replace.
TEST(XmlCharactersTest, AFileReadWhileMemoryRunsOutIsCleanedOrNotRead)
{
    tarnel_test::TempFolder folder;
    const std::string path = (folder.Path() / "station.xml").string();
    // The control characters in the attribute and the text, and the &#1; reference, each become
    // one space, which gives the three blanks between "two" and "three".
    tarnel_test::WriteBytes(path, "<Station name=\"Mill\x01" "Brook\"><Note>one\x02two &#1; three</Note></Station>");
    const auto texts = [](const pugi::xml_document& document) {
        const pugi::xml_node station = document.child("Station");
        return std::string(station.attribute("name").value()) + "|" + station.child_value("Note");
    };
    std::uint64_t allocations = 0;
    {
        pugi::xml_document document;
        // A scope of 0 refuses nothing and only counts, giving the number of allocations that one
        // full load makes.
        const CXmlMemory::CFailureScope counting(0);
        ASSERT_TRUE(LoadXmlFileAsXmlText(document, path, FileSizeLimits::kStation, pugi::parse_default));
        allocations = counting.GetAllocationCount();
        ASSERT_EQ(texts(document), "Mill Brook|one two   three");
    }
    ASSERT_GT(allocations, 0u);
    int refused = 0;
    // Each n refuses the nth allocation. The last round, n = allocations + 1, lies past the count,
    // so that load should succeed.
    for (std::uint64_t n = 1; n <= allocations + 1; ++n)
    {
        SCOPED_TRACE(n);
        pugi::xml_document document;
        std::string problem;
        pugi::xml_parse_result result;
        {
            // The scope closes before the checks so that the checks' own allocations are not
            // refused.
            const CXmlMemory::CFailureScope refuse(n);
            result = LoadXmlFileAsXmlText(document, path, FileSizeLimits::kStation, pugi::parse_default,
                                          pugi::encoding_auto, &problem);
        }
        if (result)
        {
            EXPECT_EQ(texts(document), "Mill Brook|one two   three");
            continue;
        }
        ++refused;
        EXPECT_EQ(result.status, pugi::status_out_of_memory);
        EXPECT_FALSE(problem.empty());
    }
    // At least one refusal must actually make the load fail, or the loop proved nothing about
    // running out of memory.
    EXPECT_GT(refused, 0);
}

}  // namespace
