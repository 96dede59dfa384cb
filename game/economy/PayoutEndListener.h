#pragma once
// Who closes up when a payout's backdrop routine ends, keyed by role and asked in key
// order: the level reward panel closes itself if a level-up was taken there (and asks for
// an interstitial), the task controller finishes a marked task completion, the side-task
// completion panel closes if it is marked complete. Each checks its own mark; each binds
// its key while it lives.
#include <string_view>

#include "engine/core/Port.h"

namespace hv {

class PayoutEndListener {
public:
    static constexpr std::string_view PortName = "PayoutEndListener";
    enum Key : int { LevelPanel = 0, TaskComplete = 1, SideTaskComplete = 2, KeyCount = 3 };
    virtual void PayoutEnded() = 0;

    // Tells every bound listener, in key order.
    static void NotifyAll() {
        for (int k = 0; k < KeyCount; ++k)
            if (PayoutEndListener* l = Port<PayoutEndListener>::Get(k)) l->PayoutEnded();
    }

protected:
    ~PayoutEndListener() = default;
};

}  // namespace hv
