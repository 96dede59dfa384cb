#include "engine/scene/Ref.h"

#include <algorithm>
#include <functional>

namespace hv {

CopyContext*& CopyContext::Active() {
    thread_local CopyContext* active = nullptr;
    return active;
}

void CopyContext::Fix() {
    if (refs_.empty()) return;
    // A small copy (an item view: a few dozen entries, a few handles) is searched from the
    // back, where the later of two entries for one object is found first; a large one is
    // sorted once. Stable: of two entries for one object, the later stays last.
    const bool sorted = refs_.size() * map_.size() > 4096;
    if (sorted)
        std::stable_sort(map_.begin(), map_.end(),
                         [](const Entry& a, const Entry& b) { return std::less<const Object*>()(a.from, b.from); });
    for (RefBase* r : refs_) {
        // A live handle's plain pointer is its target (see RefBase::live), so it is read
        // without taking a hold on the target.
        const Object* key = r->live();
        if (!key) continue;
        const Entry* to = nullptr;
        if (sorted) {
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
            r->ptr_ = to->toRef;
            r->raw_ = to->to;
        }
    }
    refs_.clear();
}

}  // namespace hv
