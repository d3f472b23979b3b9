#pragma once

// A file's text printed in memory through a stream. A stream whose text can
// grow no further (not enough memory, or longer than a text can be) fails
// quietly: it sets badbit, swallows the failure and keeps only the text
// printed until then, which ends anywhere, inside an element or a number.
// So does a stream whose printing failed otherwise. TakeText gives the text
// only when the stream never failed, so that no file is ever made from part
// of its text, and otherwise says why.

#include <cstddef>
#include <ostream>
#include <streambuf>
#include <string>

class CTextStream : public std::ostream
{
public:
    CTextStream();
    CTextStream(const CTextStream&) = delete;
    CTextStream& operator=(const CTextStream&) = delete;

    // The whole text printed, which the stream then no longer holds. When
    // the stream failed the text could not be made whole, and the cause is
    // thrown: std::bad_alloc when there was not enough memory for it,
    // std::length_error when it grew longer than a text can be, and
    // std::runtime_error when printing failed for a reason of the stream's
    // own; the what() of the last two is a sentence for the user.
    std::string TakeText();

    // For tests: while an object of this class lives, every text stream
    // fails once its text would grow past the given number of bytes, as a
    // stream that can grow no further does.
    class CFailureScope
    {
    public:
        explicit CFailureScope(std::size_t largest);
        ~CFailureScope();
        CFailureScope(const CFailureScope&) = delete;
        CFailureScope& operator=(const CFailureScope&) = delete;

    private:
        std::size_t m_previous;
    };

private:
    // The text, appended to a string; a text that cannot grow fails the
    // write.
    class CBuffer : public std::streambuf
    {
    public:
        // Why the text could not grow.
        enum class Failure
        {
            None,
            OutOfMemory,
            TooLong,
        };
        std::string text;
        Failure failure = Failure::None;

    protected:
        int_type overflow(int_type c) override;
        std::streamsize xsputn(const char* bytes, std::streamsize count) override;
    };

    CBuffer m_buffer;
};
