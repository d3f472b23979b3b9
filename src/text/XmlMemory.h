#pragma once

// pugixml's memory, watched. pugixml does not throw when an allocation is
// refused: the node or attribute it was making comes back empty, a value is
// left unset, and the tree goes on without them. Every allocation pugixml
// makes goes through this unit's functions (installed before main), which
// count the allocations refused in each thread. A writer takes a check
// before it builds its tree and asks it before the tree is printed, so that
// a tree that lost a part is never written.

#include <cstdint>

class CXmlMemory
{
public:
    // Makes pugixml allocate through the counting functions. Done before
    // main; calling it again does nothing.
    static void Install();
    // Counts a refusal in this thread: a tree whose building stopped at a
    // std::bad_alloc (an XPath query, which throws where the nodes do not,
    // or the writer's own strings) is no more whole than one that lost a
    // node.
    static void NoteRefusal();

    // Taken before a tree is built (and before anything it copies from is
    // made): tells whether pugixml was refused an allocation in this thread
    // since.
    class CCheck
    {
    public:
        CCheck();
        // No allocation refused since the check was taken: every tree built
        // meanwhile holds all that was put into it.
        bool IsWhole() const;
        // Throws std::bad_alloc unless IsWhole, as a text stream that could
        // not grow fails its text (CTextStream::TakeText).
        void Require() const;

    private:
        std::uint64_t m_refused;
    };

    // For tests: while an object of this class lives, pugixml's allocations
    // (in any thread) are counted from its construction and the one with
    // the given number (1 the first) is refused, as when memory runs out;
    // 0 refuses none and only counts.
    class CFailureScope
    {
    public:
        explicit CFailureScope(std::uint64_t refused);
        ~CFailureScope();
        CFailureScope(const CFailureScope&) = delete;
        CFailureScope& operator=(const CFailureScope&) = delete;

        // The allocations pugixml asked for so far, the refused one among
        // them.
        std::uint64_t GetAllocationCount() const;
        // Whether the allocation to refuse was asked for.
        bool HasRefused() const;

    private:
        std::uint64_t m_refused;
    };
};
