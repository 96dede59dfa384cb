/*
 * Passes timeline building on to the Sequence behind the handle and returns the handle for
 * chaining; if that sequence is gone, the call does nothing.
 */
#include "engine/tween/SequenceHandle.h"

namespace hv {

SequenceHandle SequenceHandle::Append(const PlayableHandle& h) {
    // An expired handle locks to null, which the sequence refuses, so the rest of the chain still
    // builds.
    return Build([&](Sequence& s) { s.Append(h.lock()); });
}

SequenceHandle SequenceHandle::Join(const PlayableHandle& h) {
    return Build([&](Sequence& s) { s.Join(h.lock()); });
}

SequenceHandle SequenceHandle::Insert(float at, const PlayableHandle& h) {
    return Build([&](Sequence& s) { s.Insert(at, h.lock()); });
}

SequenceHandle SequenceHandle::AppendCallback(std::function<void()> fn) {
    return Build([&](Sequence& s) { s.AppendCallback(std::move(fn)); });
}

SequenceHandle SequenceHandle::InsertCallback(float at, std::function<void()> fn) {
    return Build([&](Sequence& s) { s.InsertCallback(at, std::move(fn)); });
}

SequenceHandle SequenceHandle::AppendInterval(float seconds) {
    return Build([&](Sequence& s) { s.AppendInterval(seconds); });
}

}  // namespace hv
