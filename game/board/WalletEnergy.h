#pragma once
// The wallet's energy as the board asks it before a thrower throws. Bound by the wallet
// while it lives; without it the board reads the stored energy itself.
#include <string_view>

#include "engine/core/Port.h"

namespace hv {

class WalletEnergy {
public:
    static constexpr std::string_view PortName = "WalletEnergy";
    virtual int EnergyOf(int gridID) const = 0;

protected:
    ~WalletEnergy() = default;
};

}  // namespace hv
