// A text printed in memory is given only whole: a stream that could not
// hold all of it refuses to give the part it holds.

#include "files/TextStream.h"

#include <gtest/gtest.h>

#include <limits>
#include <functional>
#include <new>
#include <stdexcept>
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

TEST(TextStream, AStreamThatFailedSaysWhy)
{
    // Each cause of a failed stream is named, not all taken for want of
    // memory: memory (a text that could not grow), a text longer than any
    // text can be (the length asked for passes the largest a string can
    // hold, refused before a byte is read), and printing that failed for a
    // reason of the stream's own.
    struct Case
    {
        const char* name;
        std::function<void(CTextStream&)> fail;
        std::string thrown;
    };
    const char byte = 'x';
    const Case cases[] = {
        {"not enough memory",
         [](CTextStream& stream) {
             const CTextStream::CFailureScope scope(4);
             stream << "<Report/>";
         },
         "std::bad_alloc"},
        {"longer than a text can be",
         [&byte](CTextStream& stream) { stream.write(&byte, std::numeric_limits<std::streamsize>::max()); },
         "The file's text is longer than a text in memory can be."},
        {"printing failed", [](CTextStream& stream) { stream.setstate(std::ios_base::failbit); },
         "The file's text could not be printed whole."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CTextStream stream;
        stream << "<Report>";
        c.fail(stream);
        std::string thrown = "nothing";
        try
        {
            stream.TakeText();
        }
        catch (const std::bad_alloc&)
        {
            thrown = "std::bad_alloc";
        }
        catch (const std::exception& error)
        {
            thrown = error.what();
        }
        EXPECT_EQ(thrown, c.thrown);
    }
}

}  // namespace
