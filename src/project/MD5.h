#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

#include "files/ReadOnlyFile.h"

// MD5 message digest as defined by RFC 1321 (R. Rivest, 1992).
//
// Feed bytes with update(), then call finalize() once; hexdigest() then gives
// the 16-byte digest as 32 lower-case hexadecimal digits. The constructor from
// a text feeds the text and finalizes at once. Used to check dataset and
// station files against the checksums published with them.
class MD5
{
public:
    using size_type = std::uint32_t;

    MD5();
    // Digest of the text's bytes; the object is finalized on return.
    explicit MD5(std::string_view text);

    // Appends input; every completed 64-byte block is transformed at once.
    // Input after finalize() is ignored.
    void update(const unsigned char* input, size_type length);
    void update(const char* input, size_type length);

    // Appends the padding and the bit length and stores the digest. Only the
    // first call has an effect; the object then takes no more input.
    MD5& finalize();

    // 32 lower-case hexadecimal digits, or an empty text before finalize().
    std::string hexdigest() const;

    friend std::ostream& operator<<(std::ostream& out, const MD5& md5);

private:
    static constexpr std::size_t kBlockSize = 64;

    void init();
    void transform(const unsigned char block[kBlockSize]);

    bool m_finalized = false;
    unsigned char m_buffer[kBlockSize];  // bytes not yet transformed
    std::uint32_t m_count[2];            // number of input bits, low word first
    std::uint32_t m_state[4];            // A, B, C, D
    unsigned char m_digest[16];
};

// The MD5 digest of a file's bytes as 32 lower-case hexadecimal digits. The
// file is read in binary blocks of 256 KiB. Returns an empty text when the
// path is not a regular file of at most limit.largest bytes (CReadOnlyFile),
// the file cannot be opened or a read fails, so the result never matches a
// checksum by accident; problem, when given, then receives why
// (CReadOnlyFile::DescribeProblem).
std::string ComputeFileMd5(const std::string& path, const FileSizeLimit& limit, std::string* problem = nullptr);
