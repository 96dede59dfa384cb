// The program's operator new and delete: small blocks come from the game's own heap
// (engine/core/SmallBlocks.h), larger ones and any the heap cannot serve from malloc.
// Linked into the game, its tests and its benchmarks; sanitizer and fuzzing builds keep
// the library's own, so their checks see every block.
#include <cstdlib>
#include <new>

#include <pthread.h>

#include "engine/core/SmallBlocks.h"

namespace {

// Never destroyed: blocks are still freed by destructors that run after any of ours.
union Heap {
    hv::SmallBlocks blocks;
    constexpr Heap() : blocks(hv::SmallBlocks::kMaxSlabs) {}
    ~Heap() {}
};
constinit Heap g_heap;

void LockForFork() { g_heap.blocks.LockForFork(); }
void UnlockAfterFork() { g_heap.blocks.UnlockAfterFork(); }

// Registered from a static constructor, never while the heap's lock is held (the
// registration takes the C library's own lock, which fork's handlers run under).
[[maybe_unused]] const int g_forkHandlers = ::pthread_atfork(LockForFork, UnlockAfterFork, UnlockAfterFork);

void* FromMalloc(std::size_t n) {
    for (;;) {
        if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
        std::new_handler h = std::get_new_handler();
        if (h == nullptr) throw std::bad_alloc();
        h();
    }
}

// Everything but the common case, out of line: the common case is then a handful of
// instructions with no registers to save, and a start takes some five thousand blocks.
[[gnu::noinline]] void* NewSlow(std::size_t n) {
    if (void* p = g_heap.blocks.Allocate(n)) return p;
    return FromMalloc(n);
}

[[gnu::noinline]] void DeleteSlow(void* p) noexcept {
    if (g_heap.blocks.Owns(p)) {
        g_heap.blocks.Free(p);
    } else {
        std::free(p);
    }
}

inline void* New(std::size_t n) {
    if (void* p = g_heap.blocks.AllocateFast(n)) return p;
    return NewSlow(n);
}

inline void Delete(void* p) noexcept {
    if (p == nullptr || g_heap.blocks.FreeFast(p)) return;
    DeleteSlow(p);
}

}  // namespace

void* operator new(std::size_t n) { return New(n); }
void* operator new[](std::size_t n) { return New(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return New(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return New(n);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept { Delete(p); }
void operator delete[](void* p) noexcept { Delete(p); }
void operator delete(void* p, std::size_t) noexcept { Delete(p); }
void operator delete[](void* p, std::size_t) noexcept { Delete(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Delete(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Delete(p); }
