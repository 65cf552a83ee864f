// The fingerprint that tells whether a database file is still the one the editor read or wrote.
#include "store/ContentHash.h"

#include <gtest/gtest.h>

#include <string>

namespace zam {
namespace {

    std::string sampleBytes(std::size_t size)
    {
        std::string bytes(size, '\0');
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<char>((i * 131 + 7) % 251);
        return bytes;
    }

    // A file saved piece by piece must hash as the same file read back in one piece, wherever the
    // pieces happen to be cut.
    TEST(ContentHash, PiecesHashAsTheWholeWhereverTheyAreCut)
    {
        const std::string bytes = sampleBytes(1000);
        const std::uint64_t whole = contentHash(bytes);
        for (const std::size_t piece : { 1u, 3u, 7u, 31u, 32u, 33u, 64u, 999u }) {
            ContentHash hash;
            for (std::size_t at = 0; at < bytes.size(); at += piece)
                hash.add(std::string_view(bytes).substr(at, piece));
            EXPECT_EQ(hash.result(), whole) << "pieces of " << piece;
        }
    }

    TEST(ContentHash, AnyChangedByteOrLengthChangesTheHash)
    {
        const std::string bytes = sampleBytes(100);
        const std::uint64_t original = contentHash(bytes);
        for (std::size_t at : { 0u, 31u, 32u, 63u, 96u, 99u }) {
            std::string changed = bytes;
            changed[at] = static_cast<char>(changed[at] ^ 1);
            EXPECT_NE(contentHash(changed), original) << "byte " << at;
        }
        EXPECT_NE(contentHash(bytes + '\0'), original);
        EXPECT_NE(contentHash(bytes.substr(0, 99)), original);
        EXPECT_NE(contentHash(""), contentHash(std::string(1, '\0')));
    }

} // namespace
} // namespace zam
