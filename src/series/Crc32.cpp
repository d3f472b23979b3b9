/*
 * Computes the CRC-32 of the bytes with Boost's crc_32_type in one pass.
 */
#include "series/Crc32.h"

#include <boost/crc.hpp>

std::uint32_t ComputeCrc32(std::string_view bytes)
{
    boost::crc_32_type crc;
    crc.process_bytes(bytes.data(), bytes.size());
    return crc.checksum();
}
