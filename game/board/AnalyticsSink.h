#pragma once
// The analytics role: a plain custom event by name. Declared by the board, the lowest part
// that reports events; the scene's hookup binds it to the analytics facade while it lives.
#include <string>
#include <string_view>

#include "engine/core/Port.h"

namespace hv {

class AnalyticsSink {
public:
    static constexpr std::string_view PortName = "AnalyticsSink";
    virtual void Event(const std::string& name) = 0;

    // Sends through whoever is bound; with nobody bound the event is not reported.
    static void Send(const std::string& name) {
        if (AnalyticsSink* a = Port<AnalyticsSink>::Get()) a->Event(name);
    }

protected:
    ~AnalyticsSink() = default;
};

}  // namespace hv
