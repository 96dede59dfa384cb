#pragma once
// The world map: its buildings with their stage pictures, and for every area and task
// the buildings that completing the task moves one stage on.
#include <string>
#include <vector>

#include "game/content/ContentPoint.h"

namespace hv {

struct BuildingData {
    std::string Name;  // how tasks refer to the building
    Point2 Position;   // map world units
    float ScaleSpeed = 0.25f;
    std::vector<std::string> BuildingSprite;  // stage pictures; "" hides the building at that stage
    Point3 ParticleScale{1.0f, 1.0f, 1.0f};
};

struct MapArea {
    std::vector<std::string> mapData;  // building names
};

struct MapAreaData {
    std::vector<MapArea> mapArea;  // position = task index within the area
};

struct MapAreaScript {
    std::string Background;  // picture name of the map ground
    std::vector<BuildingData> buildings;
    std::vector<MapAreaData> mapAreaData;  // position = area id

    const BuildingData* Building(const std::string& name) const;
};

}  // namespace hv
