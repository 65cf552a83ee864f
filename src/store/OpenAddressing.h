// The mechanics of the core's hash tables: open addressing with linear probing in one array of a
// power of two of slots, at most half full. A table fills without an allocation per entry, and a
// lookup reads one run of neighbouring slots instead of a chain of nodes spread over the heap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zam::probing {

// The slots for a table of this many entries.
inline std::size_t capacityFor(std::size_t entries)
{
    std::size_t capacity = 16;
    while (capacity < 2 * entries)
        capacity *= 2;
    return capacity;
}

// The slot that holds an entry that `matches` accepts, or else the free slot where it would go.
template <class Slot, class IsFree, class Matches>
std::size_t findSlot(const std::vector<Slot>& slots, std::uint64_t hash, IsFree isFree, Matches matches)
{
    const std::size_t mask = slots.size() - 1;
    for (std::size_t i = static_cast<std::size_t>(hash) & mask;; i = (i + 1) & mask)
        if (isFree(slots[i]) || matches(slots[i]))
            return i;
}

// Makes a slot free (`freeSlot`) and moves up the entries after it that probing would no longer
// reach from their home slot, so that no tombstones are needed.
template <class Slot, class IsFree, class HashOf>
void eraseSlot(std::vector<Slot>& slots, std::size_t hole, const Slot& freeSlot, IsFree isFree, HashOf hashOf)
{
    const std::size_t mask = slots.size() - 1;
    for (std::size_t i = (hole + 1) & mask; !isFree(slots[i]); i = (i + 1) & mask) {
        const std::size_t home = static_cast<std::size_t>(hashOf(slots[i])) & mask;
        // The entry stays when its home lies cyclically in (hole, i].
        const bool stays = hole < i ? (home > hole && home <= i) : (home > hole || home <= i);
        if (!stays) {
            slots[hole] = slots[i];
            hole = i;
        }
    }
    slots[hole] = freeSlot;
}

} // namespace zam::probing
