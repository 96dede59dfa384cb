#pragma once
// What the thrower controllers ask of the tutorial, which may not be in the scene. The
// tutorial sets these while it lives and clears them when it goes; a missing tutorial is
// simply not asked, and then never forbids a throw.
#include <functional>

namespace hv {

class MergeInfo;

struct ThrowerHooks {
    // Whether the tutorial lets a tapped thrower throw now.
    static inline std::function<bool()> itemThrowAllowed;
    // A thrower level was reached by a merge.
    static inline std::function<void()> throwerMergedSecondTime;
    // A merge made a working thrower: point at it with the tap hand.
    static inline std::function<void()> tapHandShow;
    // A thrower above its first level was set up: the merge hand's lesson is over.
    static inline std::function<void()> mergeHandComplete;

    static void Reset() {
        itemThrowAllowed = {};
        throwerMergedSecondTime = {};
        tapHandShow = {};
        mergeHandComplete = {};
    }
};

}  // namespace hv
