#pragma once
// Frame time as the game reads it. The engine fills it in at the start of every frame.
#include <cstdint>

namespace hv {

struct GameTime {
    double deltaTime = 0;          // scaled seconds of this frame
    double unscaledDeltaTime = 0;  // real seconds of this frame
    double timeScale = 1;
    double fixedDeltaTime = 0.02;
    double time = 0;  // scaled seconds since the engine started
    double unscaledTime = 0;
    double realtimeSinceStartup = 0;
    std::int64_t frameCount = 0;
    bool inFixedStep = false;
};

}  // namespace hv
