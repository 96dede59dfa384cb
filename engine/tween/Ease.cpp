#include "engine/tween/Ease.h"

#include <cmath>

namespace hv {

namespace {

constexpr float kPi = 3.14159265358979323846f;
// The usual back overshoot: the curve peaks about 10% past its end value.
constexpr float kBackOvershoot = 1.70158f;

float OutBounce(float t) {
    // Four parabolic arcs of shrinking height, the last one landing exactly on 1.
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

}  // namespace

float detail::EvaluateCurve(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InCirc:
            return 1 - std::sqrt(1 - t * t);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::OutBack: {
            const float u = t - 1;
            return 1 + u * u * ((kBackOvershoot + 1) * u + kBackOvershoot);
        }
        case Ease::InBounce:
            return 1 - OutBounce(1 - t);
        case Ease::OutBounce:
            return OutBounce(t);
    }
    return t;
}

}  // namespace hv
