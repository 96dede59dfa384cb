#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/BoxCollider2D.h"
#include "engine/scene/GameObject.h"

namespace hv {

namespace {
// Used for exits, so unlike SendWhileLive it does not ask whether the pair still exists: by now it
// has left pairs_.
void SendToAll(BoxCollider2D* self, BoxCollider2D* other, int kind) {
    if (!self) return;
    GameObject* go = self->gameObject();
    // Copy: a call-in may add or remove components.
    auto comps = go->components();
    for (auto& c : comps) {
        if (c->IsDestroying()) continue;
        if (kind == 0)
            c->OnTriggerEnter2D(other);
        else if (kind == 1)
            c->OnTriggerStay2D(other);
        else
            c->OnTriggerExit2D(other);
    }
}
}  // namespace

bool Physics2D::InMask(const BoxCollider2D* c, int mask) {
    int layer = c->gameObject()->layer;
    // Shifting an int by a negative count or by its width is undefined, so the range is tested
    // first.
    return layer >= 0 && layer < 32 && (mask & (1 << layer)) != 0;
}

void Physics2D::Add(BoxCollider2D* c) {
    if (c->listed_.value) return;
    c->listed_.value = true;
    colliders_.push_back(c);
    swept_ = false;
}

void Physics2D::Remove(BoxCollider2D* c) {
    if (!c->listed_.value) return;
    auto it = std::find(colliders_.begin(), colliders_.end(), c);
    if (it == colliders_.end()) return;
    c->listed_.value = false;
    colliders_.erase(it);
    swept_ = false;
    std::vector<Pair> ended;
    std::uint64_t id = c->InstanceId();
    auto keep =
        std::stable_partition(pairs_.begin(), pairs_.end(), [id](const Pair& p) { return p.a != id && p.b != id; });
    ended.assign(keep, pairs_.end());
    pairs_.erase(keep, pairs_.end());
    for (auto& p : ended) {
        BoxCollider2D* a = p.ca.get();
        BoxCollider2D* b = p.cb.get();
        // A side whose enter has not been sent yet (the pair began in this step) never
        // heard of the pair.
        if (p.enteredA) SendToAll(a, b, 2);
        if (p.enteredB) SendToAll(b, a, 2);
    }
}

// Compares ids only, so a copied key still finds its pair. The pointer holds only until pairs_
// next changes.
Physics2D::Pair* Physics2D::Live(const Pair& key) {
    auto it = std::lower_bound(pairs_.begin(), pairs_.end(), key);
    return it != pairs_.end() && it->a == key.a && it->b == key.b ? &*it : nullptr;
}

void Physics2D::SendWhileLive(const Pair& key, bool sideA, int kind) {
    BoxCollider2D* self = sideA ? key.ca.get() : key.cb.get();
    BoxCollider2D* other = sideA ? key.cb.get() : key.ca.get();
    if (!self) return;
    // Copy: a call-in may add or remove components.
    auto comps = self->gameObject()->components();
    for (auto& c : comps) {
        // Asked again before each component, because the previous one may have removed either box;
        // Remove has then already sent the exits.
        if (!Live(key)) return;
        if (c->IsDestroying()) continue;
        if (kind == 0)
            c->OnTriggerEnter2D(other);
        else
            c->OnTriggerStay2D(other);
    }
}

bool Physics2D::SameAsLastSweep() const {
    // Matching shapes by index works because Add and Remove clear swept_, so the order is still
    // the one Sweep saw.
    if (!swept_ || sweptMoves_ != moves_ || sweptShapes_.size() != colliders_.size()) return false;
    for (std::size_t i = 0; i < colliders_.size(); ++i) {
        const BoxCollider2D* c = colliders_[i];
        const Shape& s = sweptShapes_[i];
        if (!(c->size == s.size) || !(c->offset == s.offset) || c->isTrigger != s.isTrigger) return false;
    }
    return true;
}

std::vector<Physics2D::Pair> Physics2D::Sweep() {
    struct Item {
        Rect r;
        BoxCollider2D* c;
    };
    std::vector<Item> items;
    items.reserve(colliders_.size());
    sweptShapes_.clear();
    for (auto* c : colliders_) {
        items.push_back({c->WorldRect(), c});
        sweptShapes_.push_back({c->size, c->offset, c->isTrigger});
    }
    // Noted before Step sends anything, so a move made inside a call-in makes the next step sweep
    // again.
    sweptMoves_ = moves_;
    swept_ = true;
    std::sort(items.begin(), items.end(), [](const Item& x, const Item& y) { return x.r.xMin < y.r.xMin; });
    std::vector<Pair> now;
    // Sweep along x: only boxes whose x ranges meet are tested.
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Sorted by left edge, so the search can stop early: after a box spanning 0 to 2, one
        // starting at 2.5 rules out everything later too.
        for (std::size_t j = i + 1; j < items.size() && items[j].r.xMin <= items[i].r.xMax; ++j) {
            if (!items[i].r.Overlaps(items[j].r)) continue;
            if (!items[i].c->isTrigger && !items[j].c->isTrigger) continue;
            BoxCollider2D* a = items[i].c;
            BoxCollider2D* b = items[j].c;
            if (a->gameObject() == b->gameObject()) continue;
            // The smaller id goes first, so a pair has the same key whichever box lies further
            // left.
            if (a->InstanceId() > b->InstanceId()) std::swap(a, b);
            now.push_back(Pair{a->InstanceId(), b->InstanceId(), Ref<BoxCollider2D>(a), Ref<BoxCollider2D>(b)});
        }
    }
    std::sort(now.begin(), now.end());
    return now;
}

void Physics2D::Step() {
    // Unchanged boxes overlap as they did: the current pairs are the sweep's answer (a pair
    // ended since would have come with a Remove, which forces a new sweep).
    std::vector<Pair> now = SameAsLastSweep() ? pairs_ : Sweep();
    std::vector<Pair> previous = std::move(pairs_);
    // Pairs that go on keep what they were told.
    for (std::size_t i = 0, j = 0; i < previous.size() && j < now.size();) {
        // Both lists are sorted, so one walk finds the common pairs. With previous (1,2), (1,5)
        // and now (1,5), (2,3), only (1,5) inherits its flags.
        if (previous[i] < now[j])
            ++i;
        else if (now[j] < previous[i])
            ++j;
        else {
            now[j].enteredA = previous[i].enteredA;
            now[j].enteredB = previous[i].enteredB;
            ++i, ++j;
        }
    }
    pairs_ = now;
    // Call-ins last, on handles: a call-in may hide, move or destroy anything. A pair ended
    // by a call-in (Remove) is gone from pairs_ and gets nothing more in this step.
    std::size_t i = 0, j = 0;
    // The same walk again, now sending: in that example (1,2) gets exits, (1,5) gets stays, and
    // (2,3) gets enters and then stays.
    while (i < previous.size() || j < now.size()) {
        if (j == now.size() || (i < previous.size() && previous[i] < now[j])) {
            if (previous[i].enteredA) SendToAll(previous[i].ca.get(), previous[i].cb.get(), 2);
            if (previous[i].enteredB) SendToAll(previous[i].cb.get(), previous[i].ca.get(), 2);
            ++i;
            continue;
        }
        if (i < previous.size() && !(now[j] < previous[i])) ++i;  // the same pair, going on
        const Pair& key = now[j++];
        for (bool sideA : {true, false}) {
            Pair* live = Live(key);
            if (!live) break;
            bool& entered = sideA ? live->enteredA : live->enteredB;
            if (entered) continue;
            // Set before sending, so a Remove from inside the enter call-in still sends this side
            // its exit. That call-in may change pairs_, hence the fresh Live for the other side.
            entered = true;
            SendWhileLive(key, sideA, 0);
        }
        SendWhileLive(key, true, 1);
        SendWhileLive(key, false, 1);
    }
}

BoxCollider2D* Physics2D::OverlapPoint(Vector2 p, int layerMask) const {
    // The latest-added box wins, which is the one drawn last among equals.
    for (auto it = colliders_.rbegin(); it != colliders_.rend(); ++it)
        if (InMask(*it, layerMask) && (*it)->WorldRect().Contains(p)) return *it;
    return nullptr;
}

std::vector<BoxCollider2D*> Physics2D::OverlapPointAll(Vector2 p, int layerMask) const {
    std::vector<BoxCollider2D*> out;
    for (auto* c : colliders_)
        if (InMask(c, layerMask) && c->WorldRect().Contains(p)) out.push_back(c);
    return out;
}

std::vector<BoxCollider2D*> Physics2D::OverlapCircleAll(Vector2 centre, float radius, int layerMask) const {
    std::vector<BoxCollider2D*> out;
    for (auto* c : colliders_) {
        if (!InMask(c, layerMask)) continue;
        Rect r = c->WorldRect();
        // Gap to the box along x, zero within its range: for a box from 2 to 4 and a centre at 1,
        // max(1, 0, -3) gives 1.
        float dx = std::max({r.xMin - centre.x, 0.0f, centre.x - r.xMax});
        float dy = std::max({r.yMin - centre.y, 0.0f, centre.y - r.yMax});
        if (dx * dx + dy * dy <= radius * radius) out.push_back(c);
    }
    return out;
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) const {
    RaycastHit2D best;
    float len = direction.Length();
    if (len == 0 || distance <= 0) {
        if (auto* c = OverlapPoint(origin, layerMask)) best = {c, origin, 0};
        return best;
    }
    Vector2 d{direction.x / len, direction.y / len};
    float bestT = distance;
    for (auto* c : colliders_) {
        if (!InMask(c, layerMask)) continue;
        Rect r = c->WorldRect();
        // The stretch of ray inside the box, narrowed per axis. Starting at 0 makes an origin
        // inside the box hit at distance 0; ending at bestT drops boxes beyond the nearest hit.
        float t0 = 0, t1 = bestT;
        bool hit = true;
        for (int axis = 0; axis < 2 && hit; ++axis) {
            float o = axis ? origin.y : origin.x, dd = axis ? d.y : d.x;
            float lo = axis ? r.yMin : r.xMin, hi = axis ? r.yMax : r.xMax;
            if (std::fabs(dd) < 1e-12f) {
                if (o < lo || o > hi) hit = false;
            } else {
                float a = (lo - o) / dd, b = (hi - o) / dd;
                // A ray going left meets the high edge first: from 6 towards a box from 2 to 4, a
                // is 4 and b is 2 until swapped.
                if (a > b) std::swap(a, b);
                t0 = std::max(t0, a);
                t1 = std::min(t1, b);
                if (t0 > t1) hit = false;
            }
        }
        // The second test admits a first hit at exactly the full distance. On a tie the box added
        // earlier stays.
        if (hit && (t0 < bestT || !best.collider)) {
            bestT = t0;
            best = {c, {origin.x + d.x * t0, origin.y + d.y * t0}, t0};
        }
    }
    return best;
}

bool Physics2D::Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance, int layerMask) const {
    float len = direction.Length();
    if (len == 0) return false;
    Vector3 d = direction * (1.0f / len);
    bool found = false;
    float bestT = maxDistance;
    for (auto* c : colliders_) {
        if (!InMask(c, layerMask)) continue;
        float z = c->gameObject()->transform().position().z;
        float t;
        // A ray parallel to the planes counts only for boxes in its own plane, and only its
        // starting point is tested.
        if (std::fabs(d.z) < 1e-12f) {
            if (std::fabs(origin.z - z) > 1e-6f) continue;
            t = 0;
        } else {
            t = (z - origin.z) / d.z;
        }
        // Equal distances pass, so here the box added last wins a tie.
        if (t < 0 || t > bestT) continue;
        Vector3 p = origin + d * t;
        if (!c->WorldRect().Contains(p.xy())) continue;
        bestT = t;
        found = true;
        if (hit) *hit = {c, p, t};
    }
    return found;
}

}  // namespace hv
