#pragma once
// Every event name the game reports, in one place, so each caller sends exactly the same
// text. Plain events go through CustomAnaltyics::CustomEvent; the task start and completion
// go through GameStartAnaltyics / LevelCompleteAnaltyics, which build their own names.
#include <string>

namespace hv {

struct AnalyticsEvents {
    static constexpr const char* First_Open = "First_Open";                // every load of the game scene
    static constexpr const char* game_start_ = "game_start_";              // first story day started in a run
    static constexpr const char* exp_reward_claim_ = "exp_reward_claim_";  // a level reward claimed
    static constexpr const char* watchad_energy_ = "watchad_energy_";      // 100 energy for a rewarded video
    static constexpr const char* buy_energy_ = "buy_energy_";              // energy bought with coins
    static constexpr const char* free_energy_ = "free_energy_";            // the free first energy refill

    // After the level number has risen; `level` is the new level.
    static std::string ExpRewardClaimLevel(int level) { return "exp_reward_claim_level_" + std::to_string(level); }
    // A storage cell bought with a rewarded video; `counter` is the purchase counter.
    static std::string StorageCellBought(int counter) { return "I_C_U_" + std::to_string(counter); }
};

}  // namespace hv
