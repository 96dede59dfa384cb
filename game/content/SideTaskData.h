#pragma once
// Side tasks: timed events on the side-task board, each a list of sub-tasks with an end
// reward, chained so that finishing (or beginning) one starts the next.
#include <string>
#include <vector>

#include "game/content/ContentPoint.h"
#include "game/content/DialogData.h"
#include "game/content/TaskData.h"

namespace hv {

struct SideSubTask {
    CharacterName characterName = CharacterName::Narrator;  // the entry's portrait
    std::vector<ProductRequiredData> productRequiredData;
    std::vector<RewardData> rewardData;  // only currency entries are paid
};

struct SideTaskDataScriptable {
    std::string EventName;
    std::string Description;
    std::string EventIcon;   // picture name
    std::string ButtonIcon;  // picture name
    int SideTaskID = 0;
    int GridID = 1;
    float TaskStartTimer = 0.0f;
    std::string TaskStartTimerSaveString = "TaskStartTimerSaveString";
    int TaskCompleteDuration = 3600;
    std::string TaskCompleteDurationSaveString = "TaskCompleteDurationSaveString";
    std::vector<RewardData> StartRewardData;  // every entry is given as an item
    std::vector<RewardData> EndRewardGetData;
    std::vector<SideSubTask> sideSubTask;
    bool NextTaskShowAfterComplete = false;
};

// One side task's controller on the map: its data, where it stands, what it starts next.
struct SideTaskData {
    SideTaskDataScriptable sideTaskDataScriptable;
    Point2 MapPosition;                              // map world units
    std::vector<int> NextSideTaskDataManagerScript;  // side-task ids
};

inline constexpr int kMaxSideTaskId = 9;  // keys join side-task id and sub-task index

}  // namespace hv
