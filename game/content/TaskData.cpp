/*
 * Holds the reward names, ordered so that each index equals its RewardName value.
 */
#include "game/content/TaskData.h"

#include <array>

namespace hv {

namespace {
constexpr std::array<std::string_view, 5> kRewardNames = {"None", "EXP", "Gems", "Crowns", "Energy"};
}  // namespace

std::span<const std::string_view> RewardNameNames() { return kRewardNames; }

}  // namespace hv
