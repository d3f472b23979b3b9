// The printed output gives pugixml's own print of the tree the tree output
// builds from the same calls, inside a larger tree as the station checksum
// uses it.

#include "text/XmlOutput.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <pugixml.hpp>

namespace
{
class CStringWriter : public pugi::xml_writer
{
public:
    void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
    std::string text;
};

// Prints with an empty indent string, so each node sits on its own line with nothing before it and
// the tree's text can be cut just before the closing tag of Outer.
std::string Print(const pugi::xml_document& document)
{
    CStringWriter writer;
    document.print(writer, "", pugi::format_indent, pugi::encoding_auto, 0);
    return writer.text;
}

// A document <Outer><First/>...</Outer> with the elements written after
// First, once through the tree and once printed after the tree's text.
void ExpectSamePrint(const std::function<void(CXmlOutput&)>& write, const char* what)
{
    pugi::xml_document tree;
    pugi::xml_node outer = tree.append_child("Outer");
    outer.append_child("First");
    // Taken before any element is written, so it holds only Outer and First; this is the text the
    // printed output continues from.
    const std::string withoutElements = Print(tree);
    // The tree output is given Outer, and the elements it writes are expected to follow First
    // inside it.
    CXmlTreeOutput treeOutput(outer);
    write(treeOutput);
    const std::string expected = Print(tree);

    const std::string end = "\n</Outer>\n";
    ASSERT_TRUE(withoutElements.ends_with(end));
    // Drops "</Outer>\n" but keeps the newline before it: for "<Outer>\n<First />\n</Outer>\n" the
    // end is 10 characters, and cutting 9 leaves "<Outer>\n<First />\n".
    std::string printed = withoutElements.substr(0, withoutElements.size() - end.size() + 1);
    CXmlPrintOutput printOutput(printed, false);
    write(printOutput);
    // The printed output appends to the same string, so adding the closing tag back must give
    // exactly pugixml's print of the tree.
    printed += end;
    EXPECT_EQ(printed, expected) << what;
}

TEST(XmlOutputTest, PrintedTextIsPugixmlsPrintOfTheSameTree)
{
    const struct
    {
        const char* what;
        std::function<void(CXmlOutput&)> write;
    } cases[] = {
        {"empty element", [](CXmlOutput& out) { out.StartElement("A"); out.EndElement(); }},
        {"attributes",
         [](CXmlOutput& out) {
             out.StartElement("A");
             out.Attribute("x", "1");
             out.Attribute("y", "");
             out.EndElement();
         }},
        {"text", [](CXmlOutput& out) { out.StartElement("A"); out.Text("12.5"); out.EndElement(); }},
        {"empty text", [](CXmlOutput& out) { out.StartElement("A"); out.Text(""); out.EndElement(); }},
        {"nesting and siblings",
         [](CXmlOutput& out) {
             out.StartElement("A");
             out.StartElement("B");
             out.Attribute("v", "b");
             out.EndElement();
             out.StartElement("C");
             out.StartElement("D");
             out.Text("d");
             out.EndElement();
             out.StartElement("E");
             out.EndElement();
             out.EndElement();
             out.StartElement("F");
             out.EndElement();
             out.EndElement();
             out.StartElement("G");
             out.Text("g");
             out.EndElement();
         }},
        {"zero byte ends a value",
         [](CXmlOutput& out) {
             out.StartElement("A");
             // pugixml takes values as C strings, so the tree keeps only "ab" and "ef"; the
             // printed output must end each value at the zero byte the same way.
             out.Attribute("x", std::string_view("ab\0cd", 5));
             out.Text(std::string_view("ef\0gh", 5));
             out.EndElement();
         }},
    };
    for (const auto& c : cases)
        ExpectSamePrint(c.write, c.what);
}

TEST(XmlOutputTest, EveryByteIsEscapedAsPugixmlEscapesIt)
{
    std::string everyByte;
    // Starts at 1 because a zero byte would end the value, as the zero-byte case shows.
    for (int c = 1; c < 256; ++c)
        everyByte += static_cast<char>(c);
    ExpectSamePrint(
        [&](CXmlOutput& out) {
            out.StartElement("A");
            out.Attribute("x", everyByte);
            out.StartElement("B");
            out.Text(everyByte);
            out.EndElement();
            out.EndElement();
        },
        "every byte");
}
TEST(XmlOutputTest, FlushedPiecesMakeTheWholeText)
{
    const auto write = [](CXmlOutput& out) {
        out.StartElement("Values");
        // 3000 elements make the text long enough that the flushed output must hand over more than
        // one piece.
        for (int i = 0; i < 3000; ++i)
        {
            out.StartElement("Value");
            out.Attribute("flow", std::to_string(i));
            out.EndElement();
        }
        out.EndElement();
    };
    std::string whole;
    // With no callback, the whole text stays in the string.
    CXmlPrintOutput wholeOutput(whole, true);
    write(wholeOutput);

    std::string pieces;
    int flushes = 0;
    std::string text;
    // With a callback, pieces go to it and the string is expected to be left empty.
    CXmlPrintOutput flushed(text, true, [&](std::string_view piece) {
        pieces.append(piece);
        ++flushes;
    });
    write(flushed);
    // Hands over whatever is still held, without which the pieces would lack the end of the text.
    flushed.Flush();
    EXPECT_EQ(pieces, whole);
    EXPECT_GT(flushes, 1);
    EXPECT_TRUE(text.empty());
}
}  // namespace
