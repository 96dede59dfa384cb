#pragma once
// Everything the designer sets, as loaded from one content folder. Built once by the
// content loader and then shared read-only by the scene builder and the controllers.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/ui/UiLayout.h"
#include "game/content/AmountTables.h"
#include "game/content/BoardLayout.h"
#include "game/content/Characters.h"
#include "game/content/EconomyValues.h"
#include "game/content/ItemCatalogue.h"
#include "game/content/LevelRewards.h"
#include "game/content/MapData.h"
#include "game/content/PanelLimits.h"
#include "game/content/RemoteDefaults.h"
#include "game/content/SideTaskData.h"
#include "game/content/TaskData.h"
#include "game/content/Theme.h"

namespace hv {

struct GameContent {
    ProductDataMainScriptable catalogue;
    BoardLayout board;
    AmountTables amounts;
    EconomyValues economy;
    PanelLimits panels;
    RemoteDefaults remoteDefaults;
    GameRequiredData gameRequiredData;
    std::vector<AreaTaskData> areas;  // position = AreaID
    MapAreaScript map;
    std::vector<SideTaskData> sideTasks;  // position = SideTaskID
    EXPRewardDataScriptable levelRewards;
    std::map<std::string, UiLayout> ui;  // scene and panel layouts by file stem ("header")
    Theme theme;

    std::filesystem::path contentDir;
    std::filesystem::path assetsDir;

    // The file of a picture named in the content.
    std::filesystem::path PicturePath(const std::string& pictureName) const;
};

}  // namespace hv
