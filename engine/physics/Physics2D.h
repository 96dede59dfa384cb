#pragma once
// The 2D physics world of a scene: trigger pairs with enter, stay (every fixed step) and
// exit call-ins, and point, box and ray queries against a layer mask.
//
// A pair ends at once when either box is hidden, disabled or destroyed, also from inside
// another trigger call-in of the same step: each side that had its enter gets its exit
// then, and nothing of that pair reaches it after its exit in that step.
//
// A step in which no box was added or removed, no box's size, offset or trigger flag
// changed and nothing in the scene moved keeps the pairs it had (an idle board's boxes
// are not measured again every step); the stay call-ins go out all the same.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Ref.h"

namespace hv {

class BoxCollider2D;

struct RaycastHit2D {
    BoxCollider2D* collider = nullptr;
    Vector2 point{};
    float distance = 0;
    explicit operator bool() const { return collider != nullptr; }
};

struct RaycastHit {
    BoxCollider2D* collider = nullptr;
    Vector3 point{};
    float distance = 0;
};

constexpr int kAllLayers = ~0;

class Physics2D {
public:
    void Add(BoxCollider2D* c);
    // Ends every pair of this collider with exit call-ins to both sides.
    void Remove(BoxCollider2D* c);
    // One fixed step of trigger detection.
    void Step();

    BoxCollider2D* OverlapPoint(Vector2 p, int layerMask = kAllLayers) const;
    std::vector<BoxCollider2D*> OverlapPointAll(Vector2 p, int layerMask = kAllLayers) const;
    std::vector<BoxCollider2D*> OverlapCircleAll(Vector2 centre, float radius, int layerMask = kAllLayers) const;
    // A zero direction or distance makes this a point query, as a tap test often does.
    RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = 1e30f, int layerMask = kAllLayers) const;
    // A 3D ray against the boxes, each lying in the plane z of its object.
    bool Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance = 1e30f,
                 int layerMask = kAllLayers) const;

    // The scene's move counter: every transform of the scene counts its changes here.
    std::uint64_t* moveCounter() { return &moves_; }

    std::size_t colliderCount() const { return colliders_.size(); }
    std::size_t pairCount() const { return pairs_.size(); }

private:
    struct Pair {
        std::uint64_t a, b;  // instance ids, a < b
        Ref<BoxCollider2D> ca, cb;
        bool enteredA = false, enteredB = false;  // the enter call-in reached that side
        bool operator<(const Pair& o) const { return a != o.a ? a < o.a : b < o.b; }
    };
    static bool InMask(const BoxCollider2D* c, int mask);
    // The current pair with these ids, or null once it has ended.
    Pair* Live(const Pair& key);
    // Enter or stay to one side of a current pair, component by component, as long as the
    // pair lasts.
    void SendWhileLive(const Pair& key, bool sideA, int kind);
    // The overlapping pairs of the boxes as they are now, sorted.
    std::vector<Pair> Sweep();
    // Whether the boxes are as the last sweep saw them.
    bool SameAsLastSweep() const;
    struct Shape {  // what a box's world rectangle depends on besides the transforms
        Vector2 size, offset;
        bool isTrigger;
    };
    std::vector<BoxCollider2D*> colliders_;
    std::vector<Pair> pairs_;
    std::uint64_t moves_ = 0;
    bool swept_ = false;  // the shapes and the count below are the last sweep's
    std::uint64_t sweptMoves_ = 0;
    std::vector<Shape> sweptShapes_;  // one per collider, in order
};

}  // namespace hv
