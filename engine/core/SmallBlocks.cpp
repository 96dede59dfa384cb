#include "engine/core/SmallBlocks.h"

#include <cstdint>
#include <thread>

#include <sys/mman.h>

namespace hv {

SmallBlocks::~SmallBlocks() {
    char* b = base_.load(std::memory_order_relaxed);
    if (b != nullptr) ::munmap(b, slots_ * kSlabBytes);
}

void SmallBlocks::WaitForLock() {
    for (int spins = 0; lock_.test_and_set(std::memory_order_acquire);) {
        // The holder runs a few dozen instructions; a holder taken off its core is waited
        // for without burning this one.
        if (++spins > 64) std::this_thread::yield();
    }
}

bool SmallBlocks::NewSlab(int c) {
    char* b = base_.load(std::memory_order_relaxed);
    if (b == nullptr) {
        if (reserveFailed_ || slabs_ == 0) return false;
        // NORESERVE: address space only; a page takes memory when it is first written.
        // A split heap is reserved with room to start on a huge-page boundary, and the room
        // is given back.
        const std::size_t bytes = slots_ * kSlabBytes;
        const std::size_t room = split_ ? kHugePage : 0;
        void* m =
            ::mmap(nullptr, bytes + room, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (m == MAP_FAILED) {
            reserveFailed_ = true;
            return false;
        }
        b = static_cast<char*>(m);
        if (split_) {
            const std::size_t skip = (kHugePage - reinterpret_cast<std::uintptr_t>(m) % kHugePage) % kHugePage;
            if (skip != 0) ::munmap(m, skip);
            if (room != skip) ::munmap(b + skip + bytes, room - skip);
            b += skip;
            // One huge page, for what a scene's build makes; a heap that grows past it goes
            // on in ordinary pages, so a long run's memory grows by what it uses. Only a
            // request: where the system grants huge pages on request, or not at all, the
            // page stays ordinary pages and works the same.
            ::madvise(b + kHugePage, kHugePage, MADV_HUGEPAGE);
        }
        base_.store(b, std::memory_order_release);
    }
    if (usedSlabs_ == slabs_) return false;
    const std::size_t slab = usedSlabs_++;
    // The first few slabs of a split heap fill the start of its first huge page's worth,
    // the others follow from the second.
    const std::size_t place = split_ && slab >= kSmallPageSlabs ? slab - kSmallPageSlabs + kSlabsPerHugePage : slab;
    classOf_[place] = static_cast<std::uint8_t>(c + 1);
    cursor_[c] = b + place * kSlabBytes;
    // The slab's tail shorter than a block stays unused.
    limit_[c] = cursor_[c] + (kSlabBytes / kSizes[c]) * kSizes[c];
    return true;
}

std::size_t SmallBlocks::BlockSize(const void* p) const { return kSizes[classOf_[SlabOf(p)] - 1]; }

}  // namespace hv
