#include "game/shell/GameSetup.h"

#include "engine/core/Engine.h"
#include "game/shell/GameSceneBuilder.h"

namespace hv {

std::filesystem::path ShippedContentDir() {
#ifdef HV_SHIPPED_CONTENT_DIR
    return HV_SHIPPED_CONTENT_DIR;
#else
    return "content";
#endif
}

void RegisterGameScenes(Engine& engine, const GameSetup& setup) {
    GameSetup resolved = setup;
    if (resolved.contentDir.empty()) resolved.contentDir = ShippedContentDir();
    engine.RegisterScene("Gameplay", [resolved](Scene& scene) { GameSceneBuilder(resolved).Build(scene); });
}

}  // namespace hv
