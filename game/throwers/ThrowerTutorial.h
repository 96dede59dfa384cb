#pragma once
// What the thrower controllers ask of the tutorial: whether a tapped thrower may throw
// now. Bound by the tutorial while it lives; with no tutorial bound a throw is never
// forbidden.
#include <string_view>

#include "engine/core/Port.h"

namespace hv {

class ThrowerTutorial {
public:
    static constexpr std::string_view PortName = "ThrowerTutorial";
    virtual bool ItemThrowAllowed() const = 0;

    static bool ThrowAllowed() {
        const ThrowerTutorial* t = Port<ThrowerTutorial>::Get();
        return !t || t->ItemThrowAllowed();
    }

protected:
    ~ThrowerTutorial() = default;
};

}  // namespace hv
