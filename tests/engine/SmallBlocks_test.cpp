#include "engine/core/SmallBlocks.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <random>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Sanitizers.h"

namespace hv {
namespace {

bool Aligned16(const void* p) { return reinterpret_cast<std::uintptr_t>(p) % 16 == 0; }

TEST(SmallBlocks, EverySizeGetsAnAlignedBlockOfItsClassThatNeighboursDoNotOverlap) {
    SmallBlocks heap(32);
    struct Case {
        std::size_t n;
        std::size_t block;
    };
    const Case cases[] = {{0, 16},    {1, 16},    {15, 16},   {16, 16},   {17, 32},   {100, 112},
                          {240, 240}, {256, 256}, {257, 288}, {300, 320}, {511, 512}, {512, 512}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(SmallBlocks::ClassSize(c.n), c.block);
        void* a = heap.Allocate(c.n);
        void* b = heap.Allocate(c.n);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(heap.Owns(a));
        EXPECT_TRUE(Aligned16(a));
        EXPECT_TRUE(Aligned16(b));
        EXPECT_EQ(heap.BlockSize(a), c.block);
        // Both blocks filled whole: neither write reaches the other.
        std::memset(a, 0xAA, c.block);
        std::memset(b, 0x55, c.block);
        const auto* pa = static_cast<const unsigned char*>(a);
        for (std::size_t i = 0; i < c.block; ++i) ASSERT_EQ(pa[i], 0xAA) << i;
        heap.Free(a);
        heap.Free(b);
    }
}

TEST(SmallBlocks, LargeSizesAndForeignBlocksAreNotItsOwn) {
    SmallBlocks heap(4);
    EXPECT_EQ(heap.Allocate(SmallBlocks::kLargest + 1), nullptr);
    int onStack = 0;
    EXPECT_FALSE(heap.Owns(&onStack));  // nothing reserved yet
    void* p = heap.Allocate(8);
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(heap.Owns(&onStack));
    std::vector<char> elsewhere(64);
    EXPECT_FALSE(heap.Owns(elsewhere.data()));
    heap.Free(p);
}

TEST(SmallBlocks, AFreedBlockServesItsClassAgainAndNoOther) {
    SmallBlocks heap(4);
    void* a = heap.Allocate(40);
    void* b = heap.Allocate(40);
    heap.Free(a);
    void* other = heap.Allocate(200);
    EXPECT_NE(other, a);
    EXPECT_EQ(heap.Allocate(33), a);  // same class (48 bytes)
    EXPECT_NE(heap.Allocate(48), b);  // b is still in use
}

TEST(SmallBlocks, AUsedUpRangeAnswersNullUntilABlockOfTheClassIsFreed) {
    SmallBlocks heap(2);
    const std::size_t perSlab = SmallBlocks::kSlabBytes / 512;
    std::vector<void*> big;
    for (std::size_t i = 0; i < perSlab; ++i) big.push_back(heap.Allocate(512));
    for (void* p : big) ASSERT_NE(p, nullptr);
    void* small = heap.Allocate(16);  // takes the second and last slab
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(heap.Allocate(512), nullptr);  // its class's slab is full and none is left
    EXPECT_EQ(heap.Allocate(64), nullptr);   // a class with no slab yet
    EXPECT_NE(heap.Allocate(16), nullptr);   // the small class still has room
    heap.Free(big[7]);
    EXPECT_EQ(heap.Allocate(500), big[7]);
}

// A heap big enough for huge pages: its first slabs on ordinary pages at the start of the
// range, the next ones from the next huge-page boundary on, every slab its own class's and
// every one of them usable, and no more slabs than asked for.
TEST(SmallBlocks, ALargeHeapPutsItsFirstSlabsApartFromTheRest) {
    SmallBlocks heap(SmallBlocks::kHugeHeapSlabs);
    std::vector<unsigned char*> firsts;
    // One block of a class of its own per slab (a 512-byte block fills its slab in 128).
    const std::size_t perSlab = SmallBlocks::kSlabBytes / 512;
    std::vector<void*> blocks;
    for (std::size_t slab = 0; slab < SmallBlocks::kHugeHeapSlabs; ++slab) {
        for (std::size_t i = 0; i < perSlab; ++i) {
            auto* p = static_cast<unsigned char*>(heap.Allocate(512));
            ASSERT_NE(p, nullptr) << slab;
            if (i == 0) firsts.push_back(p);
            blocks.push_back(p);
            ASSERT_TRUE(heap.Owns(p));
            ASSERT_EQ(heap.BlockSize(p), 512u);
        }
    }
    EXPECT_EQ(heap.Allocate(512), nullptr);  // every slab in use
    EXPECT_EQ(heap.Allocate(16), nullptr);
    const auto at = [&](std::size_t slab) { return reinterpret_cast<std::uintptr_t>(firsts[slab]); };
    const std::uintptr_t base = at(0);
    EXPECT_EQ(base % SmallBlocks::kHugePage, 0u);
    for (std::size_t slab = 1; slab < SmallBlocks::kSmallPageSlabs; ++slab)
        EXPECT_EQ(at(slab) - base, slab * SmallBlocks::kSlabBytes) << slab;
    EXPECT_EQ(at(SmallBlocks::kSmallPageSlabs) - base, SmallBlocks::kHugePage);
    EXPECT_EQ(at(SmallBlocks::kHugeHeapSlabs - 1) - at(SmallBlocks::kSmallPageSlabs),
              (SmallBlocks::kHugeHeapSlabs - 1 - SmallBlocks::kSmallPageSlabs) * SmallBlocks::kSlabBytes);
    // Written whole, and freed into a class that serves them again.
    for (void* p : blocks) std::memset(p, 0x5A, 512);
    heap.Free(blocks.back());
    EXPECT_EQ(heap.Allocate(512), blocks.back());
    int onStack = 0;
    EXPECT_FALSE(heap.Owns(&onStack));
}

TEST(SmallBlocks, AHeapWithNoRoomServesNothing) {
    SmallBlocks heap(0);
    EXPECT_EQ(heap.Allocate(16), nullptr);
}

// Threads allocating and freeing at once, some blocks freed by a thread other than the
// one that took them: every live block keeps what its owner wrote.
TEST(SmallBlocks, ThreadsShareTheHeapWithoutHandingOutALiveBlockTwice) {
    SmallBlocks heap(256);
    constexpr int kThreads = 4;
    constexpr int kRounds = 20000;
    std::vector<std::vector<void*>> handedOver(kThreads);
    std::vector<std::thread> threads;
    std::atomic<int> faults{0};
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            std::mt19937 rng(static_cast<unsigned>(t));
            std::vector<std::pair<unsigned char*, std::size_t>> live;
            for (int i = 0; i < kRounds; ++i) {
                const std::size_t n = 1 + rng() % SmallBlocks::kLargest;
                auto* p = static_cast<unsigned char*>(heap.Allocate(n));
                if (p == nullptr) {
                    ++faults;
                    continue;
                }
                std::memset(p, t + 1, n);
                live.emplace_back(p, n);
                if (live.size() > 64) {
                    const std::size_t k = rng() % live.size();
                    auto [q, m] = live[k];
                    for (std::size_t j = 0; j < m; ++j) {
                        if (q[j] != t + 1) {
                            ++faults;
                            break;
                        }
                    }
                    live.erase(live.begin() + static_cast<std::ptrdiff_t>(k));
                    heap.Free(q);
                }
            }
            for (auto [q, m] : live) handedOver[t].push_back(q);
        });
    }
    for (std::thread& th : threads) th.join();
    // Each thread's last blocks are freed by another thread.
    std::vector<std::thread> freers;
    for (int t = 0; t < kThreads; ++t) {
        freers.emplace_back([&, t] {
            for (void* p : handedOver[(t + 1) % kThreads]) heap.Free(p);
        });
    }
    for (std::thread& th : freers) th.join();
    EXPECT_EQ(faults.load(), 0);
}

// The program's own operator new keeps the language's promises on failure. (Sanitizer
// builds keep the library's, which stops the program on a request this large.)
TEST(GlobalNew, AFailedRequestThrowsOrAnswersNull) {
    if (kSanitizedBuild) GTEST_SKIP() << "sanitizer builds keep the library's operator new";
    const std::size_t huge = std::size_t{1} << 62;
    EXPECT_THROW(static_cast<void>(::operator new(huge)), std::bad_alloc);
    EXPECT_EQ(::operator new(huge, std::nothrow), nullptr);
    EXPECT_EQ(::operator new[](huge, std::nothrow), nullptr);
    void* small = ::operator new(24, std::nothrow);
    ASSERT_NE(small, nullptr);
    ::operator delete(small);
    ::operator delete(nullptr);
}

}  // namespace
}  // namespace hv
