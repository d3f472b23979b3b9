// pugixml's refused allocations are seen: a tree that lost a part to one is
// never taken for whole.

#include "text/XmlMemory.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <thread>

#include <pugixml.hpp>

namespace
{

// A tree of many elements with long texts (each text its own allocation,
// the elements filling pages); the number of elements the tree holds.
int BuildTree(pugi::xml_document& document)
{
    pugi::xml_node root = document.append_child("Values");
    const std::string text(20000, 'x');
    for (int i = 0; i < 40; ++i)
        root.append_child("Value").text().set(text.c_str());
    int count = 0;
    for (const pugi::xml_node value : root.children("Value"))
        count += std::string_view(value.text().get()).size() == text.size() ? 1 : 0;
    return count;
}

TEST(XmlMemory, ATreeThatLostAnAllocationIsNotWhole)
{
    // The whole run's allocations, counted without refusing any.
    std::uint64_t allocations = 0;
    {
        const CXmlMemory::CFailureScope counting(0);
        const CXmlMemory::CCheck check;
        pugi::xml_document document;
        EXPECT_EQ(BuildTree(document), 40);
        EXPECT_TRUE(check.IsWhole());
        EXPECT_NO_THROW(check.Require());
        allocations = counting.GetAllocationCount();
        EXPECT_FALSE(counting.HasRefused());
    }
    // 40 texts of their own at least.
    ASSERT_GE(allocations, 40u);

    // Each allocation refused in turn: the tree lacks a part (pugixml says
    // nothing) and the check sees it.
    for (std::uint64_t n = 1; n <= allocations; ++n)
    {
        SCOPED_TRACE(n);
        const CXmlMemory::CFailureScope refuse(n);
        const CXmlMemory::CCheck check;
        pugi::xml_document document;
        EXPECT_LT(BuildTree(document), 40);
        EXPECT_TRUE(refuse.HasRefused());
        EXPECT_FALSE(check.IsWhole());
        EXPECT_THROW(check.Require(), std::bad_alloc);
    }

    // A refusal before the check was taken, or in another thread, is none
    // of its business; with the scope gone nothing is refused.
    {
        const CXmlMemory::CFailureScope refuse(1);
        pugi::xml_document lost;
        BuildTree(lost);
        const CXmlMemory::CCheck check;
        pugi::xml_document document;
        EXPECT_EQ(BuildTree(document), 40);
        EXPECT_TRUE(check.IsWhole());
    }
    {
        const CXmlMemory::CCheck check;
        {
            const CXmlMemory::CFailureScope refuse(1);
            std::thread([] {
                pugi::xml_document document;
                BuildTree(document);
            }).join();
        }
        pugi::xml_document document;
        EXPECT_EQ(BuildTree(document), 40);
        EXPECT_TRUE(check.IsWhole());
    }
}

TEST(XmlMemory, AParseThatIsRefusedMemorySaysSo)
{
    const std::string text = "<Values><Value>" + std::string(50000, 'x') + "</Value></Values>";
    const CXmlMemory::CFailureScope refuse(1);
    pugi::xml_document document;
    EXPECT_EQ(document.load_buffer(text.data(), text.size()).status, pugi::status_out_of_memory);
}

}  // namespace
