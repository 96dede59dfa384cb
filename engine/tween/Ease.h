#pragma once
// The named easing curves a tween can use. Each maps linear progress 0..1 to eased
// progress, with 0 -> 0 and 1 -> 1; OutBack overshoots past 1 on the way. Tweens ease
// with OutQuad unless told otherwise: it starts fast and settles softly, which reads
// well for the short UI moves that make up most of the game's tweening.
namespace hv {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InCirc,
    OutSine,
    OutBack,
    InBounce,
    OutBounce,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;

namespace detail {
float EvaluateCurve(Ease ease, float t);
}

// Eased progress for linear progress t. t outside 0..1 is clamped, so a curve is never
// asked to extrapolate. Inline for the two curves most tweens use, as every tween calls
// this every frame.
inline float Evaluate(Ease ease, float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    if (ease == Ease::OutQuad) return t * (2 - t);
    if (ease == Ease::Linear) return t;
    return detail::EvaluateCurve(ease, t);
}

}  // namespace hv
