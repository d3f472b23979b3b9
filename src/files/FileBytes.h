#pragma once

// A file's bytes in memory that is not cleared before the file fills it
// (a std::string writes every byte of its room once before the read writes
// it again), taken from a pair of allocation functions: malloc and free, or
// those of a parser that can take the block over and free it itself when
// it is done, so that the bytes are never copied for it.

#include <cstddef>
#include <cstdlib>

class CFileBytes
{
public:
    using AllocateFunction = void* (*)(std::size_t size);
    using FreeFunction = void (*)(void* block);

    explicit CFileBytes(AllocateFunction allocate = &std::malloc, FreeFunction free = &std::free) noexcept
        : m_allocate(allocate), m_free(free)
    {
    }
    ~CFileBytes() { Clear(); }
    CFileBytes(const CFileBytes&) = delete;
    CFileBytes& operator=(const CFileBytes&) = delete;

    char* data() noexcept { return m_data; }
    const char* data() const noexcept { return m_data; }
    std::size_t size() const noexcept { return m_size; }
    bool empty() const noexcept { return m_size == 0; }

    // Makes the size `size`: the bytes up to the old size are kept, those
    // after it are not set (not cleared). Room is made anew, for just
    // `size` bytes, only when the block is too small: the caller that
    // grows it step by step asks for room that grows geometrically
    // (CReadOnlyFile::ReadRest). Throws std::bad_alloc, the bytes as they
    // were, when the allocation function refuses the room.
    void resize(std::size_t size);
    // The bytes replaced by a copy of `size` bytes at `bytes`, in a block of
    // just that size. Throws std::bad_alloc, the bytes as they were, when
    // the allocation function refuses it.
    void Assign(const char* bytes, std::size_t size);
    // Frees the block; the object then holds no bytes.
    void Clear() noexcept;
    // Gives the block to the caller, who frees it with the free function
    // given (null when there is none); the object then holds no bytes.
    char* Release() noexcept;

private:
    // A block of `capacity` bytes holding the first `kept` bytes of this
    // one, in place of this one.
    void Replace(std::size_t capacity, const char* bytes, std::size_t kept);

    AllocateFunction m_allocate;
    FreeFunction m_free;
    char* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};
