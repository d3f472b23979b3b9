/*
 * Prints a file's text into a string held by the stream's own buffer, and records in the buffer
 * why the text stopped growing. Single characters from overflow and runs of bytes both go through
 * xsputn. That function caps each append at a process-wide size limit, which CFailureScope sets
 * and restores. It turns a caught std::bad_alloc or std::length_error into a recorded Failure and
 * returns a short count, and std::ostream then sets badbit. TakeText reads the recorded cause
 * before the stream state, so a specific exception is thrown ahead of the generic runtime_error.
 */
#include "files/TextStream.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <new>
#include <stdexcept>

namespace
{

constexpr char kTooLongMessage[] = "The file's text is longer than a text in memory can be.";
constexpr char kPrintFailedMessage[] = "The file's text could not be printed whole.";

// The size past which every text stream fails (CTextStream::CFailureScope).
std::atomic<std::size_t> g_largestText{std::numeric_limits<std::size_t>::max()};

}  // namespace

// The buffer is a member and is built after the std::ostream base, so the base starts with no
// buffer and is attached to it here, once it exists.
CTextStream::CTextStream() : std::ostream(nullptr)
{
    rdbuf(&m_buffer);
}

std::string CTextStream::TakeText()
{
    // The buffer's own cause is checked before good(), so a growth failure throws its specific
    // exception rather than the generic one.
    switch (m_buffer.failure)
    {
    case CBuffer::Failure::OutOfMemory:
        throw std::bad_alloc();
    case CBuffer::Failure::TooLong:
        throw std::length_error(kTooLongMessage);
    case CBuffer::Failure::None:
        break;
    }
    if (!good())
        throw std::runtime_error(kPrintFailedMessage);
    // Clearing after the move leaves the buffer empty, since a moved-from string's contents are
    // unspecified.
    std::string text = std::move(m_buffer.text);
    m_buffer.text.clear();
    return text;
}

// exchange installs the new limit and keeps the old one, so nested scopes restore their limits in
// reverse order.
CTextStream::CFailureScope::CFailureScope(std::size_t largest) : m_previous(g_largestText.exchange(largest)) {}

CTextStream::CFailureScope::~CFailureScope()
{
    g_largestText = m_previous;
}

CTextStream::CBuffer::int_type CTextStream::CBuffer::overflow(int_type c)
{
    // An eof argument is only a flush request: it succeeds without writing anything.
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    const char byte = traits_type::to_char_type(c);
    // One byte goes through xsputn so that it meets the same cap and failure recording as longer
    // runs.
    return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
}

std::streamsize CTextStream::CBuffer::xsputn(const char* bytes, std::streamsize count)
{
    const std::size_t largest = g_largestText.load(std::memory_order_relaxed);
    // The min stops an unsigned wrap: with largest 10 and 4 bytes held, room is 6; with 12 held,
    // room is 0, not a huge number.
    const std::size_t room = largest - std::min(largest, text.size());
    const std::size_t taken = std::min(static_cast<std::size_t>(count), room);
    try
    {
        text.append(bytes, taken);
    }
    catch (const std::bad_alloc&)
    {
        failure = Failure::OutOfMemory;
        // A short count, here 0, makes std::ostream set badbit, so the stream fails quietly.
        return 0;
    }
    catch (const std::length_error&)
    {
        failure = Failure::TooLong;
        return 0;
    }
    // The room of a failure scope ran out: as if memory had.
    if (taken < static_cast<std::size_t>(count))
        failure = Failure::OutOfMemory;
    return static_cast<std::streamsize>(taken);
}
