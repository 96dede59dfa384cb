#pragma once
// A timeline of tweens, nested sequences and callbacks, played as one: it has its own
// delay, loops, ease (Linear unless set), callbacks and target, and its duration is the
// end of its last element.
//
// Lifecycle: built right after it is made, before it first plays; additions after that
// are refused, since the layout of a timeline that is already running cannot change under
// it. A tween added to it leaves the TweenManager and is driven only by the sequence,
// with the timing it had when added (its delay becomes a gap before it). Elements are
// visited in start order going forwards and in reverse going backwards, so two tweens of
// the same value in a row hand over cleanly even when one frame jumps past both.
// Callbacks run whenever playback reaches them, in either direction.
//
// A sequence ends quietly (no more callbacks, no OnComplete) when its own target is gone,
// or when every tween in it, nested ones included, animates a target and all of those
// targets are gone: its callbacks were there for what it animated.
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/Playable.h"

namespace hv {

class Sequence final : public Playable {
public:
    Sequence();

    // After everything already there.
    void Append(std::shared_ptr<Playable> p);
    // At the start of the element added last.
    void Join(std::shared_ptr<Playable> p);
    // At `at` seconds from the start of the sequence.
    void Insert(double at, std::shared_ptr<Playable> p);
    void AppendCallback(std::function<void()> fn);
    void InsertCallback(double at, std::function<void()> fn);
    void AppendInterval(double seconds);

    int KillByTarget(std::uint64_t targetId, bool complete) override;
    bool Animates(std::uint64_t targetId) const override;
    bool Lost() const override;

protected:
    void Render(int loop, double local, bool fire) override;
    void OnLoopWrap() override;
    void OnRewound() override;
    bool WalksLoops() const override { return true; }

private:
    struct Element {
        double start;
        double length;
        std::shared_ptr<Playable> child;  // null for a callback
        std::function<void()> callback;
    };

    bool Accepts(const Playable* p) const;
    // Counts the tweens in this timeline (nested sequences included) and those of them
    // still playing for something: no target, or a target that is still there.
    void CountTweens(int& tweens, int& live) const;
    void Place(double at, std::shared_ptr<Playable> p);
    void PlaceCallback(double at, std::function<void()> fn);
    void Add(Element e);
    void MoveTo(double position, bool fire);

    std::vector<Element> elements_;  // by start; equal starts keep the order they were added in
    double lastStart_ = 0;
    // Where the timeline was last shown; below zero before it first plays, so callbacks at
    // time zero run too.
    double position_ = -1;
};

}  // namespace hv
