#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

namespace hv {
namespace {

struct EaseCase {
    const char* name;
    Ease ease;
    float atHalf;
};

// Reference values of the standard curves at the midpoint.
const EaseCase kCases[] = {
    {"Linear", Ease::Linear, 0.5f},          {"InQuad", Ease::InQuad, 0.25f},
    {"OutQuad", Ease::OutQuad, 0.75f},       {"InCirc", Ease::InCirc, 0.1339746f},  // 1 - sqrt(3/4)
    {"OutSine", Ease::OutSine, 0.7071068f},                                         // sin(pi/4)
    {"OutBack", Ease::OutBack, 1.0876975f},                                         // overshoot 1.70158
    {"InBounce", Ease::InBounce, 0.234375f}, {"OutBounce", Ease::OutBounce, 0.765625f},
};

TEST(Ease, StartHalfwayAndEndMatchTheStandardCurves) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(Evaluate(c.ease, 0), 0);
        EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.atHalf, 1e-6);
        EXPECT_FLOAT_EQ(Evaluate(c.ease, 1), 1);
        // Progress outside 0..1 (a late frame, a rounding step) never extrapolates.
        EXPECT_FLOAT_EQ(Evaluate(c.ease, -0.5f), 0);
        EXPECT_FLOAT_EQ(Evaluate(c.ease, 1.5f), 1);
    }
}

TEST(Ease, OutBackOvershootsByAboutTenPercentAndBouncesStayInRange) {
    float backPeak = 0, bounceMin = 1, bounceMax = 0;
    for (int i = 0; i <= 1000; ++i) {
        const float t = i / 1000.0f;
        backPeak = std::max(backPeak, Evaluate(Ease::OutBack, t));
        for (Ease e : {Ease::InBounce, Ease::OutBounce}) {
            bounceMin = std::min(bounceMin, Evaluate(e, t));
            bounceMax = std::max(bounceMax, Evaluate(e, t));
        }
    }
    EXPECT_NEAR(backPeak, 1.0998f, 1e-3);
    EXPECT_GE(bounceMin, 0.0f);
    EXPECT_LE(bounceMax, 1.0f + 1e-6f);
    // The bounce arcs meet the floor: at each landing the curve touches 1.
    EXPECT_NEAR(Evaluate(Ease::OutBounce, 1 / 2.75f), 1.0f, 1e-5);
    EXPECT_NEAR(Evaluate(Ease::OutBounce, 2 / 2.75f), 1.0f, 1e-5);
}

}  // namespace
}  // namespace hv
