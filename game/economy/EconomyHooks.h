#pragma once
// What the wallet, the energy timer, the payout flights and the level-up ask of
// controllers that may not be in the scene: the sound manager, the analytics facade, the
// board's product count, the out-of-energy panel, and the panels that close when a
// payout ends. Each owner sets its hooks while it lives and clears them when it goes;
// callers check a hook before using it, so a missing controller is simply not asked.
#include <functional>
#include <string>

namespace hv {

struct EconomyHooks {
    // Sound manager: the sources by their own names ("ClickSound", "XpBarFill",
    // "gemsCollected"), and the currency sound list by the flight's position id.
    static inline std::function<void(const std::string& source)> playSound;
    static inline std::function<void(int positionid)> playCurrencySound;
    // Analytics facade: a plain custom event.
    static inline std::function<void(const std::string& eventName)> customEvent;
    // Board: how many items of the product are held on grid `gridID` (storage included
    // for grid 0).
    static inline std::function<int(const std::string& productName, int gridID)> howManyItemAvailable;
    // Out-of-energy panel: its header energy button action.
    static inline std::function<void()> lessEnergyBtn;
    // When a payout's backdrop routine ends, in this order: the level reward panel closes
    // itself if a level-up was taken there (and asks for an interstitial), the task
    // controller finishes a marked task completion, the side-task completion panel closes
    // if it is marked complete. Each owner checks its own mark.
    static inline std::function<void()> levelPanelPayoutEnd;
    static inline std::function<void()> taskCompletePayoutEnd;
    static inline std::function<void()> sideTaskCompletePayoutEnd;

    static void Play(const std::string& source) {
        if (playSound) playSound(source);
    }
    static void Event(const std::string& name) {
        if (customEvent) customEvent(name);
    }
    static void Reset() {
        playSound = {};
        playCurrencySound = {};
        customEvent = {};
        howManyItemAvailable = {};
        lessEnergyBtn = {};
        levelPanelPayoutEnd = {};
        taskCompletePayoutEnd = {};
        sideTaskCompletePayoutEnd = {};
    }
};

}  // namespace hv
