#pragma once
// Runs every tween of the engine. (Filled in by the tween module.)
namespace hv {
class TweenManager {
public:
    void Update(double deltaTime, double unscaledDeltaTime) {}
    void KillAll() {}
};
}  // namespace hv
