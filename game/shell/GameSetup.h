#pragma once
// What a game run needs before its scenes are built: the designer data, loaded and
// checked once per app start.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace hv {

class Engine;
struct GameContent;

struct GameSetup {
    std::filesystem::path contentDir;
    std::filesystem::path assetsDir;  // empty: the `assets` folder beside the content
    // Where a checked copy of the loaded content is kept between starts; empty: none.
    std::filesystem::path contentCacheDir;
};

// Loads the content and registers the game's scenes with the engine (the game scene is
// "Gameplay"). On bad content nothing is registered and the errors are returned.
bool RegisterGameScenes(Engine& engine, const GameSetup& setup, std::vector<std::string>* errors = nullptr);

}  // namespace hv
