/*
 * Finds a building by exact name; the first of any duplicates wins, and unknown names give null.
 */
#include "game/content/MapData.h"

namespace hv {

const BuildingData* MapAreaScript::Building(const std::string& name) const {
    for (const BuildingData& building : buildings) {
        if (building.Name == name) return &building;
    }
    return nullptr;
}

}  // namespace hv
