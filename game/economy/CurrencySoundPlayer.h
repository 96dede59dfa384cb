#pragma once
// The sound of a currency flight landing, named by the counter it flies to (0 XP, 1
// energy, 2 coins, 3 gems, 4 anything else). Bound by the scene's sound hookup while it
// lives; with nobody bound the flights land silently.
#include <string_view>

#include "engine/core/Port.h"

namespace hv {

class CurrencySoundPlayer {
public:
    static constexpr std::string_view PortName = "CurrencySoundPlayer";
    virtual void PlayFor(int positionid) = 0;

protected:
    ~CurrencySoundPlayer() = default;
};

}  // namespace hv
