#pragma once
// One interstitial slot: loads an ad (see AdSlot for the rule), shows it when asked and loads
// the next one when it closes, destroying the closed one.
#include <memory>

#include "game/services/AdSlot.h"

namespace hv {

class Interstitial final : public AdSlot {
public:
    Interstitial();
    Interstitial(const Interstitial& o) = default;
    std::shared_ptr<Component> Clone() const override { return std::make_shared<Interstitial>(*this); }

    void ShowAd();
    // Loaded; when not and no load is running, starts one (and still answers false).
    bool isAdAvailable() { return AvailableOrLoad(); }
};

}  // namespace hv
