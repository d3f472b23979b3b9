/*
 * Keeps a file's bytes in one block from the given allocation functions; resize and Assign both go
 * through Replace, which copies into the new block before freeing the old one, so a refused
 * allocation leaves the bytes as they were.
 */
#include "files/FileBytes.h"

#include <cstring>
#include <new>

void CFileBytes::resize(std::size_t size)
{
    // Shrinking keeps the block and its capacity; only growth past the capacity allocates anew.
    if (size > m_capacity)
        Replace(size, m_data, m_size);
    m_size = size;
}

void CFileBytes::Assign(const char* bytes, std::size_t size)
{
    Replace(size, bytes, size);
    m_size = size;
}

void CFileBytes::Clear() noexcept
{
    if (m_data != nullptr)
        m_free(m_data);
    m_data = nullptr;
    m_size = 0;
    m_capacity = 0;
}

char* CFileBytes::Release() noexcept
{
    char* const block = m_data;
    m_data = nullptr;
    m_size = 0;
    m_capacity = 0;
    return block;
}

void CFileBytes::Replace(std::size_t capacity, const char* bytes, std::size_t kept)
{
    // A block of no bytes is still a block: its owner may be handed it.
    char* const block = static_cast<char*>(m_allocate(capacity > 0 ? capacity : 1));
    if (block == nullptr)
        throw std::bad_alloc();
    if (kept > 0)
        std::memcpy(block, bytes, kept);
    if (m_data != nullptr)
        m_free(m_data);
    m_data = block;
    m_capacity = capacity;
}
