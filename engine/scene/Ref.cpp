/*
 * Re-points handles copied with a template: those whose live target was mapped move to its copy,
 * others keep the target they had.
 */
#include "engine/scene/Ref.h"

namespace hv {

CopyContext*& CopyContext::Active() {
    thread_local CopyContext* active = nullptr;
    return active;
}

void CopyContext::Fix() {
    for (RefBase* r : refs_) {
        auto sp = r->ptr_.lock();
        if (!sp) continue;
        auto it = map_.find(sp.get());
        if (it != map_.end()) {
            r->ptr_ = it->second;
            r->raw_ = it->second.lock().get();
        }
    }
    refs_.clear();
}

}  // namespace hv
