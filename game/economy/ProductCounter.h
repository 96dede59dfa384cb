#pragma once
// How many items of a product the board holds on a grid (storage included for grid 0), as
// the wallet asks when a task's requirements are checked. Bound by the scene's hookup,
// which counts on the board; with nobody bound nothing is held.
#include <string>
#include <string_view>

#include "engine/core/Port.h"

namespace hv {

class ProductCounter {
public:
    static constexpr std::string_view PortName = "ProductCounter";
    virtual int HowManyItemAvailable(const std::string& productName, int gridID) const = 0;

protected:
    ~ProductCounter() = default;
};

}  // namespace hv
