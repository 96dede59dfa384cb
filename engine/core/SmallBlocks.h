#pragma once
// A heap for the game's small blocks: scene objects, components, their lists and the
// short texts of the content. A start makes some five thousand of them, and the general
// allocator spends about 170 instructions and a header on each; here a block costs a
// few dozen instructions and no header.
//
// The heap reserves one range of address space (pages are only given memory when first
// touched) and cuts it into slabs. Each slab serves one size class, from 16 to 512
// bytes; a block comes from its class's free list or the end of its class's newest slab,
// and goes back onto that free list. A block's class is found from its address alone, so
// a free needs no size and no header. Memory is kept for reuse by its class, never given
// back. Blocks are aligned as operator new's are (16 bytes).
//
// Allocate returns nullptr for a size above kLargest or once the range is used up; the
// caller then takes the block from the general allocator, and Owns tells the two apart
// when the block is freed. One lock serves every thread, and none is taken while the
// process has only one: a start builds its scene before any other thread exists.
#include <atomic>
#include <cstddef>
#include <cstdint>

#if __has_include(<sys/single_threaded.h>)
#include <sys/single_threaded.h>
#define HV_KNOWS_SINGLE_THREADED 1
#endif

namespace hv {

class SmallBlocks {
public:
    static constexpr std::size_t kLargest = 512;
    static constexpr std::size_t kSlabBytes = std::size_t{64} * 1024;
    static constexpr std::size_t kMaxSlabs = 1024;  // 64 MiB of address space at most
    // A heap of at least kHugeHeapSlabs slabs keeps its first kSmallPageSlabs slabs on
    // ordinary pages and puts the next ones, from the next huge-page boundary, on one huge
    // page where the system grants it: a process that makes a few hundred blocks (a command
    // that prints its usage) touches a page or two, and one that builds a scene takes its
    // thousands of blocks in one fault instead of a hundred and more. Slabs beyond that page
    // are on ordinary pages again.
    static constexpr std::size_t kHugePage = std::size_t{2} * 1024 * 1024;
    static constexpr std::size_t kSlabsPerHugePage = kHugePage / kSlabBytes;
    static constexpr std::size_t kSmallPageSlabs = 4;
    static constexpr std::size_t kHugeHeapSlabs = 4 * kSlabsPerHugePage;
    static constexpr int kClasses = 24;

    // A heap of `slabs` slabs (at most kMaxSlabs); its range is reserved at the first
    // Allocate.
    explicit constexpr SmallBlocks(std::size_t slabs)
        : slabs_(slabs < kMaxSlabs ? slabs : kMaxSlabs),
          split_(slabs_ >= kHugeHeapSlabs),
          slots_(split_ ? slabs_ + kSlabsPerHugePage - kSmallPageSlabs : slabs_) {}
    // Gives the range back: every block must be gone by then.
    ~SmallBlocks();
    SmallBlocks(const SmallBlocks&) = delete;
    SmallBlocks& operator=(const SmallBlocks&) = delete;

    // The common case alone, small enough to need no saved registers: a block of a class
    // with one free or room left in its slab, while the process has one thread. Null when
    // that is not the case (Allocate then decides).
    void* AllocateFast(std::size_t n) {
        if (n > kLargest || Shared()) return nullptr;
        const int c = ClassOf(n);
        if (void* p = free_[c]) {
            free_[c] = *static_cast<void**>(p);
            return p;
        }
        if (cursor_[c] == limit_[c]) return nullptr;
        void* p = cursor_[c];
        cursor_[c] += kSizes[c];
        return p;
    }
    // Frees p when it is this heap's and the process has one thread; false otherwise.
    bool FreeFast(void* p) {
        if (!Owns(p) || Shared()) return false;
        const int c = classOf_[SlabOf(p)] - 1;
        *static_cast<void**>(p) = free_[c];
        free_[c] = p;
        return true;
    }

    void* Allocate(std::size_t n) {
        if (n > kLargest) return nullptr;
        const int c = ClassOf(n);
        const bool shared = Shared();
        if (shared) Lock();
        void* p = free_[c];
        if (p != nullptr) {
            free_[c] = *static_cast<void**>(p);
        } else if (cursor_[c] != limit_[c] || NewSlab(c)) {
            p = cursor_[c];
            cursor_[c] += kSizes[c];
        }
        if (shared) Unlock();
        return p;
    }
    bool Owns(const void* p) const {
        const char* b = base_.load(std::memory_order_acquire);
        const char* c = static_cast<const char*>(p);
        return b != nullptr && c >= b && c < b + slots_ * kSlabBytes;
    }
    // p must come from this heap's Allocate.
    void Free(void* p) {
        const int c = classOf_[SlabOf(p)] - 1;
        const bool shared = Shared();
        if (shared) Lock();
        *static_cast<void**>(p) = free_[c];
        free_[c] = p;
        if (shared) Unlock();
    }
    // The usable size of a block of this heap.
    std::size_t BlockSize(const void* p) const;

    // The size every request of n bytes is served with (n <= kLargest).
    static constexpr std::size_t ClassSize(std::size_t n) { return kSizes[ClassOf(n)]; }

    // Fork from a threaded program: the lock is held across the fork, so the child never
    // starts with it taken by a thread it does not have.
    void LockForFork() { Lock(); }
    void UnlockAfterFork() { Unlock(); }

private:
    static constexpr std::uint16_t kSizes[kClasses] = {16,  32,  48,  64,  80,  96,  112, 128, 144, 160, 176, 192,
                                                       208, 224, 240, 256, 288, 320, 352, 384, 416, 448, 480, 512};
    static constexpr int ClassOf(std::size_t n) {
        if (n <= 256) return n == 0 ? 0 : static_cast<int>((n - 1) / 16);
        return 16 + static_cast<int>((n - 257) / 32);
    }
    std::size_t SlabOf(const void* p) const {
        return static_cast<std::size_t>(static_cast<const char*>(p) - base_.load(std::memory_order_relaxed)) /
               kSlabBytes;
    }
    // Whether another thread may run: the C library clears its flag before it starts a
    // second thread and never sets it again, so a thread that reads it set is alone and
    // stays alone for as long as it does not start one itself.
    static bool Shared() {
#ifdef HV_KNOWS_SINGLE_THREADED
        return !__libc_single_threaded;
#else
        return true;
#endif
    }
    bool NewSlab(int c);  // with the lock held (or alone)
    void Lock() {
        if (lock_.test_and_set(std::memory_order_acquire)) WaitForLock();
    }
    void WaitForLock();
    void Unlock() { lock_.clear(std::memory_order_release); }

    std::atomic_flag lock_;
    std::atomic<char*> base_{nullptr};
    bool reserveFailed_ = false;
    std::size_t slabs_;
    // Whether the heap is split into an ordinary part and a huge part, and how many places
    // of a slab's size its range spans (the gap before the huge part included).
    bool split_;
    std::size_t slots_;
    std::size_t usedSlabs_ = 0;
    void* free_[kClasses] = {};
    char* cursor_[kClasses] = {};
    char* limit_[kClasses] = {};
    std::uint8_t classOf_[kMaxSlabs + kSlabsPerHugePage] = {};  // by place: its slab's class + 1; 0 while unused
};

}  // namespace hv
