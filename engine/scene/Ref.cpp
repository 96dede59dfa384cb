#include "engine/scene/Ref.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace hv {

CopyContext*& CopyContext::Active() {
    thread_local CopyContext* active = nullptr;
    return active;
}

namespace {
// A table of up to 255 entries by the object they map, on the stack: an open-addressed
// hash of the object's address, half full at most.
class SmallIndex {
public:
    static constexpr std::size_t kMaxEntries = 255;
    template <class Entries>
    explicit SmallIndex(const Entries& entries) {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            std::size_t at = Slot(entries[i].from);
            // A later entry for the same object takes the place of the earlier one.
            while (slots_[at] != 0 && entries[slots_[at] - 1u].from != entries[i].from) at = (at + 1) % kSlots;
            slots_[at] = static_cast<std::uint8_t>(i + 1);
        }
    }
    template <class Entries>
    const typename Entries::value_type* Find(const Entries& entries, const Object* key) const {
        for (std::size_t at = Slot(key); slots_[at] != 0; at = (at + 1) % kSlots)
            if (entries[slots_[at] - 1u].from == key) return &entries[slots_[at] - 1u];
        return nullptr;
    }

private:
    static constexpr std::size_t kSlots = 512;
    static std::size_t Slot(const Object* p) {
        return static_cast<std::size_t>(((reinterpret_cast<std::uintptr_t>(p) >> 3) * 0x9E3779B97F4A7C15ull) >> 55);
    }
    std::array<std::uint8_t, kSlots> slots_{};
};
}  // namespace

void CopyContext::Fix() {
    if (refs_.empty()) return;
    // The later of two entries for one object counts. A tiny copy (a cell: a handle or two)
    // is searched from the back, where that one is found first; one of up to a few hundred
    // entries (an item view: a few dozen objects and components, as many handles) through
    // a small table; a larger one is sorted once, stably, so the later stays last.
    const std::size_t work = refs_.size() * map_.size();
    const bool indexed = work > 64 && map_.size() <= SmallIndex::kMaxEntries;
    const bool sorted = !indexed && work > 4096;
    std::optional<SmallIndex> index;
    if (indexed) index.emplace(map_);
    if (sorted)
        std::stable_sort(map_.begin(), map_.end(),
                         [](const Entry& a, const Entry& b) { return std::less<const Object*>()(a.from, b.from); });
    for (RefBase* r : refs_) {
        // A live handle's plain pointer is its target (see RefBase::live), so it is read
        // without taking a hold on the target.
        const Object* key = r->live();
        if (!key) continue;
        const Entry* to = nullptr;
        if (indexed) {
            to = index->Find(map_, key);
        } else if (sorted) {
            auto it = std::upper_bound(map_.begin(), map_.end(), key, [](const Object* k, const Entry& entry) {
                return std::less<const Object*>()(k, entry.from);
            });
            if (it != map_.begin() && (--it)->from == key) to = &*it;
        } else {
            for (auto it = map_.rbegin(); it != map_.rend(); ++it)
                if (it->from == key) {
                    to = &*it;
                    break;
                }
        }
        if (to) {
            r->ptr_ = to->to->weak_from_this();
            r->raw_ = to->to;
        }
    }
    refs_.clear();
}

}  // namespace hv
