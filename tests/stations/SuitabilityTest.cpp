/*
 * Checks CSuitability, which holds a pooling and a QMED usage flag, each with notes. It reads them
 * from a Usages element, writes them back, and tracks whether an edit has changed anything. The
 * tests cover the default entries, the modified flag for quiet and edited sets, the text rules for
 * reading the suitable attribute, and the order and escaping of the written output.
 */
#include "stations/Suitability.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <sstream>

namespace
{

std::string PrintSuitability(const pugi::xml_node& node)
{
    std::ostringstream out;
    // An empty indent and format_raw keep line breaks and added whitespace out of the output, so
    // the whole subtree compares as one exact string.
    node.print(out, "", pugi::format_raw);
    return out.str();
}

// The two entries differ in id (0 and 1) and in missing bit (0x1 and 0x2), and an unset QMED entry
// reads as "NO".
TEST(SuitabilityTest, Defaults)
{
    const CSuitability suitability;
    EXPECT_FALSE(suitability.IsSuitableForPooling());
    EXPECT_FALSE(suitability.IsSuitableForQmed());
    EXPECT_FALSE(suitability.IsModified());
    EXPECT_EQ(suitability.GetPoolingEntry().GetName(), "POOLING");
    EXPECT_EQ(suitability.GetPoolingEntry().GetId(), 0);
    EXPECT_EQ(suitability.GetPoolingEntry().GetMissingBits(), 0x1u);
    EXPECT_EQ(suitability.GetQmedEntry().GetName(), "QMED");
    EXPECT_EQ(suitability.GetQmedEntry().GetId(), 1);
    EXPECT_EQ(suitability.GetQmedEntry().GetMissingBits(), 0x2u);
    EXPECT_EQ(suitability.GetQmedEntry().GetText(), "NO");
}

TEST(SuitabilityTest, QuietAndEditedStores)
{
    CSuitability suitability;
    // The second argument decides whether the change counts as an edit. true stores it quietly, so
    // IsModified stays false. false marks the object modified, as the pooling call below shows.
    EXPECT_TRUE(suitability.SetSuitableForQmed(true, true));
    EXPECT_TRUE(suitability.IsSuitableForQmed());
    EXPECT_FALSE(suitability.IsModified());
    EXPECT_TRUE(suitability.SetSuitableForPooling(true, false));
    EXPECT_TRUE(suitability.IsModified());
    suitability.ClearModified();
    EXPECT_FALSE(suitability.IsModified());
}

struct UsageCase
{
    const char* name;
    const char* xml;
    bool pooling;
    bool qmed;
    const char* qmedNotes;
};

TEST(SuitabilityTest, ReadsUsages)
{
    // Type matching ignores case, but suitable must be "yes" in any case with nothing added. An
    // empty suitable skips the whole element, notes included, so the notes stay empty. An unknown
    // type is ignored, yet ReadXml still returns true.
    const UsageCase cases[] = {
        {"lower-case type and value", R"(<Usages><Usage type="qmed" suitable="yes" notes="n"/></Usages>)", false,
         true, "n"},
        {"trailing blank is not yes", R"(<Usages><Usage type="QMED" suitable="Yes "/></Usages>)", false, false, ""},
        {"both", R"(<Usages><Usage type="QMED" suitable="Yes"/><Usage type="Pooling" suitable="YES"/></Usages>)",
         true, true, ""},
        {"empty suitable is skipped", R"(<Usages><Usage type="QMED" suitable="" notes="x"/></Usages>)", false, false,
         ""},
        {"unknown type", R"(<Usages><Usage type="Other" suitable="Yes"/></Usages>)", false, false, ""},
        {"true is not yes", R"(<Usages><Usage type="Pooling" suitable="true"/></Usages>)", false, false, ""},
    };
    for (const UsageCase& c : cases)
    {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(c.xml)) << c.name;
        CSuitability suitability;
        EXPECT_TRUE(suitability.ReadXml(doc.child("Usages"))) << c.name;
        EXPECT_EQ(suitability.IsSuitableForPooling(), c.pooling) << c.name;
        EXPECT_EQ(suitability.IsSuitableForQmed(), c.qmed) << c.name;
        EXPECT_EQ(suitability.GetQmedNotes(), c.qmedNotes) << c.name;
        // Reading never marks the object modified, whatever it sets.
        EXPECT_FALSE(suitability.IsModified()) << c.name;
    }
}

TEST(SuitabilityTest, WritesUsagesQmedFirst)
{
    CSuitability suitability;
    suitability.SetSuitableForPooling(true, false);
    suitability.SetPoolingNotes("Long record & stable");
    pugi::xml_document doc;
    // QMED is written first even though only pooling was set. An unset entry is written as "No"
    // with no notes attribute, and pugixml escapes the ampersand in the notes.
    suitability.WriteXml(doc);
    EXPECT_EQ(PrintSuitability(doc), R"(<Usages><Usage type="QMED" suitable="No"/><Usage type="Pooling" suitable="Yes" )"
                          R"(notes="Long record &amp; stable"/></Usages>)");
}

}  // namespace
