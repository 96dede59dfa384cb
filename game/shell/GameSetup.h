#pragma once
// What a game run needs to know before its scenes are built: where the designer data lives.
#include <filesystem>

namespace hv {

class Engine;

struct GameSetup {
    std::filesystem::path contentDir;  // empty: the shipped content
};

// The folder of the content shipped with the game.
std::filesystem::path ShippedContentDir();

// Registers the game's scenes with the engine. The game scene is called "Gameplay".
void RegisterGameScenes(Engine& engine, const GameSetup& setup);

}  // namespace hv
