#pragma once
// What the board asks of controllers that may not be in the scene: the tutorial, the
// info panel, the task manager, the sound manager, the thrower and collectible
// controllers. Each controller sets its hooks while it lives and clears them when it
// goes; the board checks a hook before calling it, so a missing controller is simply
// not asked.
#include <array>
#include <functional>
#include <string>

#include "game/content/ItemsCategory.h"

namespace hv {

class MergeInfo;

struct BoardHooks {
    // Tutorial.
    static inline std::function<bool()> storageTipRunning;           // the storage tip owns the board
    static inline std::function<void(MergeInfo*)> simpleItemMerged;   // a simple merge happened
    static inline std::function<void(MergeInfo*)> offerStorageStep;   // an item worth storing appeared
    static inline std::function<void()> storageTipTold;               // an item went into storage
    static inline std::function<void()> queuedItemUsed;               // a queued reward was placed
    static inline std::function<void()> rewardThrowerQueued;          // a thrower reward waits in the queue
    static inline std::function<void(int throwerIndex)> throwerTapped;
    static inline std::function<void()> lessEnergyTip;
    static inline bool tutorialPresent = false;
    // Info panel.
    static inline std::function<void(MergeInfo*)> showInfo;
    static inline std::function<void()> hideInfo;
    // Tasks: whether a shown, unfinished main task needs this product.
    static inline std::function<bool(const std::string& productName)> requiredByTask;
    // Throwers and collectibles.
    static inline std::function<void(MergeInfo*)> throwFrom;          // a working thrower was tapped twice
    static inline std::function<void(MergeInfo*)> advanceRecharge;    // per-frame recharge of a tapped thrower
    static inline std::function<void(MergeInfo*)> automaticUpdate;    // per-frame work of an automatic thrower
    static inline std::function<bool(MergeInfo*)> collect;            // a collectible was used; true when taken
    static inline std::function<void(MergeInfo*)> throwerViewSetUp;   // a working thrower's view is set up
    static inline std::function<void(MergeInfo*, bool on)> idlePulse; // a working thrower's idle pulse
    static inline std::function<void(bool outOfEnergy)> energyChecked; // a tapped thrower found energy or none
    // The merge set-up of each category (false: above the top of its chain), by its value;
    // a category without a controller falls back to the board's own.
    static inline std::array<std::function<bool(MergeInfo*, int level, bool onMerging)>, 7> mergeMe;
    static std::function<bool(MergeInfo*, int, bool)>& MergeMeOf(ItemsCategory c) {
        return mergeMe[static_cast<std::size_t>(c)];
    }
    // Thrower refills (the info panel owns them): refill a thrower, returning whether it is
    // still eligible for a further refill; show a refill price on the info panel ("" hides it).
    static inline std::function<bool(MergeInfo*)> refill;
    static inline std::function<void(MergeInfo*, const std::string& price)> refillPriceShown;
    // Analytics: an event by name.
    static inline std::function<void(const std::string& name)> analyticsEvent;
    // Sound and haptics.
    static inline std::function<void(const std::string& clip)> playSound;

    static void Play(const std::string& clip) {
        if (playSound) playSound(clip);
    }
    static void Reset() {
        storageTipRunning = {};
        simpleItemMerged = {};
        offerStorageStep = {};
        storageTipTold = {};
        queuedItemUsed = {};
        rewardThrowerQueued = {};
        throwerTapped = {};
        lessEnergyTip = {};
        tutorialPresent = false;
        showInfo = {};
        hideInfo = {};
        requiredByTask = {};
        throwFrom = {};
        advanceRecharge = {};
        automaticUpdate = {};
        collect = {};
        throwerViewSetUp = {};
        idlePulse = {};
        energyChecked = {};
        for (auto& f : mergeMe) f = {};
        playSound = {};
        analyticsEvent = {};
        refill = {};
        refillPriceShown = {};
    }
};

}  // namespace hv
