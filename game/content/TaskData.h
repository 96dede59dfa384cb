#pragma once
// Main tasks: the records of orders, required products and rewards, the step script of a
// task, and one map area's list of tasks with the numbers that chain areas together.
// The run-time flags of a task (completed, shown) live in the task controllers.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/content/ContentPoint.h"
#include "game/content/DialogData.h"
#include "game/content/ProductRef.h"

namespace hv {

// Also the index of the reward's picture in the currency picture list.
enum class RewardName : std::int32_t { None = 0, EXP = 1, Gems = 2, Crowns = 3, Energy = 4 };

std::span<const std::string_view> RewardNameNames();

struct ProductRequiredData {
    bool InfoButtonCheck = true;
    int ProductAmount = 1;
    ProductRef productIDsData;  // always a thrown item (ItemTypeIndex 0 or more)
};

struct RewardData {
    int RewardAmount = 0;
    bool InfoButtonCheck = true;
    RewardName rewardName = RewardName::None;
    bool ProductRequiredCheck = false;         // true: an item reward, named by productIDsData
    std::optional<ProductRef> productIDsData;  // may be a thrower level (ItemTypeIndex -1)
};

struct ChoicesData {
    bool ReturnOnChoicePanel = false;
    std::string ChoiceTitle;
    std::vector<ProductRequiredData> productRequired;
    std::vector<RewardData> rewardData;
    std::vector<DialogSystem> dialogSystem;  // played after the choice is made
};

struct ChoicesDataScript {
    CharacterName characterName = CharacterName::Narrator;  // who gives the order
    std::vector<ChoicesData> choicesData;
};

// One step of a task: 0 a dialog, 1 an order with its choices.
struct LevelData {
    int OptionIndex = 0;
    DialogDataScript DialogData;
    ChoicesDataScript ChoiceData;
};

struct LevelDataScriptable {
    int GridID = 0;
    std::vector<LevelData> leveldata;
};

// The designer part of one main task.
struct TaskData {
    Point2 TaskButtonPosition;  // map world units
    LevelDataScriptable levelDataScriptable;
    int DialogTaskCounter = 0;
};

// The designer fields of one area's task manager.
struct AreaTaskData {
    int AreaID = 0;
    std::string AreaName;  // for designers and tools; the game shows no area names
    int TaskButtonSpawnAmount = 2;
    int NextTaskDataManager = -1;  // area id of the next area, -1 for none
    int NextTaskRequired = 0;
    std::vector<int> sideTasdDataManagerScript;  // side-task ids this area starts
    int NextSideTaskRequired = 5;
    std::vector<TaskData> taskdata;
};

inline constexpr int kMaxAreaId = 9;  // keys join area id and task index without separator

}  // namespace hv
