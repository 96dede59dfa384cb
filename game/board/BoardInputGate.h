#pragma once
// Whether board items may take the pointer now (not while a dialogue or the map has the
// screen). Bound by the game-state holder while it lives; with none bound they may.
#include <string_view>

#include "engine/core/Port.h"

namespace hv {

class BoardInputGate {
public:
    static constexpr std::string_view PortName = "BoardInputGate";
    virtual bool BoardTakesInput() const = 0;

    static bool Open() {
        const BoardInputGate* g = Port<BoardInputGate>::Get();
        return !g || g->BoardTakesInput();
    }

protected:
    ~BoardInputGate() = default;
};

}  // namespace hv
