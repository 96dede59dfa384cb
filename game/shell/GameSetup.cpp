#include "game/shell/GameSetup.h"

#include "engine/core/Engine.h"
#include "game/content/ContentLoader.h"
#include "game/shell/GameSceneBuilder.h"
#include "game/shell/GameUiKinds.h"

namespace hv {

bool RegisterGameScenes(Engine& engine, const GameSetup& setup, std::vector<std::string>* errors) {
    auto content = std::make_shared<GameContent>();
    std::vector<ContentError> found;
    ContentLoadOptions options = GameContentOptions();
    options.assetsDir = setup.assetsDir;
    options.cacheDir = setup.contentCacheDir;
    if (!LoadContent(setup.contentDir, options, *content, found)) {
        if (errors)
            for (const auto& e : found) errors->push_back(e.ToString());
        return false;
    }
    std::shared_ptr<const GameContent> shared = std::move(content);
    engine.RegisterScene("Gameplay", [shared](Scene& scene) { GameSceneBuilder(shared).Build(scene); });
    return true;
}

}  // namespace hv
