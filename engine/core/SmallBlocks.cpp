#include "engine/core/SmallBlocks.h"

#include <thread>

#include <sys/mman.h>

namespace hv {

SmallBlocks::~SmallBlocks() {
    char* b = base_.load(std::memory_order_relaxed);
    if (b != nullptr) ::munmap(b, slabs_ * kSlabBytes);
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
        void* m = ::mmap(nullptr, slabs_ * kSlabBytes, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (m == MAP_FAILED) {
            reserveFailed_ = true;
            return false;
        }
        b = static_cast<char*>(m);
        base_.store(b, std::memory_order_release);
    }
    if (usedSlabs_ == slabs_) return false;
    const std::size_t slab = usedSlabs_++;
    classOf_[slab] = static_cast<std::uint8_t>(c + 1);
    cursor_[c] = b + slab * kSlabBytes;
    // The slab's tail shorter than a block stays unused.
    limit_[c] = cursor_[c] + (kSlabBytes / kSizes[c]) * kSizes[c];
    return true;
}

std::size_t SmallBlocks::BlockSize(const void* p) const { return kSizes[classOf_[SlabOf(p)] - 1]; }

}  // namespace hv
