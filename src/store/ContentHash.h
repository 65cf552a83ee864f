// A fast 64-bit fingerprint of file contents, fed piece by piece, so that the editor can tell a
// file it wrote or read from one another program changed without keeping a copy of the bytes. It is
// no defence against a deliberate collision: it only answers "is this still the file we had?".
#pragma once

#include <cstdint>
#include <string_view>

namespace zam {

class ContentHash {
public:
    void add(std::string_view bytes);
    std::uint64_t result() const;

private:
    void mix(std::uint64_t word);

    // Four lanes run side by side, so that one multiplication does not wait for the one before.
    std::uint64_t lanes_[4]
        = { 0x9E3779B97F4A7C15ull, 0xC2B2AE3D27D4EB4Full, 0x165667B19E3779F9ull, 0x27D4EB2F165667C5ull };
    unsigned char pending_[32] = {};
    std::size_t pendingSize_ = 0;
    std::uint64_t total_ = 0;
};

std::uint64_t contentHash(std::string_view bytes);

} // namespace zam
