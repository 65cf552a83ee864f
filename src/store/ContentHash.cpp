/*
 * Folds bytes into four 64-bit lanes, 32 bytes at a time, and keeps a short tail in pending_
 * between calls, so the same bytes give the same result however they are split across add calls.
 * result() is const and combines the lanes, the total length and the waiting tail without changing
 * the state, so more bytes may still be added after it.
 */
#include "store/ContentHash.h"

#include <algorithm>
#include <cstring>

namespace zam {

namespace {

    constexpr std::uint64_t kPrime1 = 0x9E3779B185EBCA87ull;
    constexpr std::uint64_t kPrime2 = 0xC2B2AE3D27D4EB4Full;

    std::uint64_t rotl(std::uint64_t x, int r)
    {
        return (x << r) | (x >> (64 - r));
    }

    std::uint64_t round(std::uint64_t lane, std::uint64_t word)
    {
        return rotl(lane + word * kPrime2, 31) * kPrime1;
    }

    std::uint64_t load64(const unsigned char* p)
    {
        std::uint64_t word;
        std::memcpy(&word, p, sizeof word);
        return word;
    }

} // namespace

void ContentHash::add(std::string_view bytes)
{
    // An empty view may hold no pointer at all, which memcpy must not be given.
    if (bytes.empty())
        return;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t size = bytes.size();
    total_ += size;
    // The partial block from the last call is filled first. If it is still short of 32 bytes the
    // call returns, so the lanes only ever take whole blocks in stream order.
    if (pendingSize_ > 0) {
        const std::size_t take = std::min(size, sizeof pending_ - pendingSize_);
        std::memcpy(pending_ + pendingSize_, p, take);
        pendingSize_ += take;
        p += take;
        size -= take;
        if (pendingSize_ < sizeof pending_)
            return;
        for (int lane = 0; lane < 4; ++lane)
            lanes_[lane] = round(lanes_[lane], load64(pending_ + 8 * lane));
        pendingSize_ = 0;
    }
    for (; size >= 32; p += 32, size -= 32) {
        lanes_[0] = round(lanes_[0], load64(p));
        lanes_[1] = round(lanes_[1], load64(p + 8));
        lanes_[2] = round(lanes_[2], load64(p + 16));
        lanes_[3] = round(lanes_[3], load64(p + 24));
    }
    // Fewer than 32 bytes are left here; they wait in pending_ for the next add or for result().
    std::memcpy(pending_, p, size);
    pendingSize_ = size;
}

std::uint64_t ContentHash::result() const
{
    std::uint64_t h = rotl(lanes_[0], 1) + rotl(lanes_[1], 7) + rotl(lanes_[2], 12) + rotl(lanes_[3], 18);
    h ^= total_ * kPrime1;
    // The bytes that did not fill a block of 32, one at a time.
    for (std::size_t i = 0; i < pendingSize_; ++i)
        h = rotl(h ^ (pending_[i] * kPrime2), 11) * kPrime1;
    h ^= h >> 33;
    h *= kPrime2;
    h ^= h >> 29;
    return h;
}

// A one-shot hash of the bytes, equal to feeding them to a ContentHash in any number of pieces.
std::uint64_t contentHash(std::string_view bytes)
{
    ContentHash hash;
    hash.add(bytes);
    return hash.result();
}

} // namespace zam
