#include "game/shell/GameSetup.h"

#include "engine/core/Engine.h"
#include "game/content/ContentLoader.h"
#include "game/shell/GameSceneBuilder.h"

namespace hv {

std::filesystem::path ShippedContentDir() {
#ifdef HV_SHIPPED_CONTENT_DIR
    return HV_SHIPPED_CONTENT_DIR;
#else
    return "content";
#endif
}

bool RegisterGameScenes(Engine& engine, const GameSetup& setup, std::vector<std::string>* errors) {
    auto content = std::make_shared<GameContent>();
    std::vector<ContentError> found;
    std::filesystem::path dir = setup.contentDir.empty() ? ShippedContentDir() : setup.contentDir;
    // Content folders made for tests or mods may share the shipped pictures.
    ContentLoadOptions options;
    std::error_code ec;
    if (!std::filesystem::is_directory(dir.parent_path() / "assets", ec))
        options.assetsDir = ShippedContentDir().parent_path() / "assets";
    if (!LoadContent(dir, options, *content, found)) {
        if (errors)
            for (const auto& e : found) errors->push_back(e.ToString());
        return false;
    }
    std::shared_ptr<const GameContent> shared = std::move(content);
    engine.RegisterScene("Gameplay", [shared](Scene& scene) { GameSceneBuilder(shared).Build(scene); });
    return true;
}

}  // namespace hv
