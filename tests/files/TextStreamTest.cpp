// A text printed in memory is given only whole: a stream that could not
// hold all of it refuses to give the part it holds.

#include "files/TextStream.h"

#include <gtest/gtest.h>

#include <new>
#include <string>

namespace
{

TEST(TextStream, GivesTheWholeTextPrinted)
{
    CTextStream stream;
    stream << "<Value flow=\"" << 12.5 << "\" />" << '\n';
    stream.write("end", 3);
    EXPECT_EQ(stream.TakeText(), "<Value flow=\"12.5\" />\nend");
    // The text was taken: the stream holds none.
    EXPECT_EQ(stream.TakeText(), "");
}

TEST(TextStream, AStreamThatCouldNotHoldItsTextGivesNone)
{
    // The text (28 bytes) stops growing at its room: in the middle of a
    // block, at a single character, one byte short.
    struct Case
    {
        const char* name;
        std::size_t room;
        bool whole;
    };
    const Case cases[] = {
        {"cut inside a block", 10, false},
        {"cut at a single character", 20, false},
        {"cut one byte short", 27, false},
        {"room for all of it", 28, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const CTextStream::CFailureScope scope(c.room);
        CTextStream stream;
        stream << "<Value distribution=" << 'G' << "EV" << " />\n" << '.';
        if (c.whole)
            EXPECT_EQ(stream.TakeText(), "<Value distribution=GEV />\n.");
        else
            EXPECT_THROW(stream.TakeText(), std::bad_alloc);
    }
    // The scope gone, streams grow again.
    CTextStream stream;
    stream << std::string(100, 'x');
    EXPECT_EQ(stream.TakeText().size(), 100u);
}

}  // namespace
