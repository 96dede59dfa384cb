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
                         [](const auto& a, const auto& b) { return std::less<const Object*>()(a.first, b.first); });
    for (RefBase* r : refs_) {
        auto sp = r->ptr_.lock();
        if (!sp) continue;
        const Object* key = sp.get();
        const std::weak_ptr<Object>* to = nullptr;
        if (sorted) {
            auto it = std::upper_bound(map_.begin(), map_.end(), key, [](const Object* k, const auto& entry) {
                return std::less<const Object*>()(k, entry.first);
            });
            if (it != map_.begin() && (--it)->first == key) to = &it->second;
        } else {
            for (auto it = map_.rbegin(); it != map_.rend(); ++it)
                if (it->first == key) {
                    to = &it->second;
                    break;
                }
        }
        if (to) {
            r->ptr_ = *to;
            r->raw_ = to->lock().get();
        }
    }
    refs_.clear();
}

}  // namespace hv
