#pragma once
// Builds the game scene from the content, the way a designer's scene would hold it: the
// camera, the canvas and every controller with its designer-set fields.
#include "game/shell/GameSetup.h"

namespace hv {

class Scene;

class GameSceneBuilder {
public:
    explicit GameSceneBuilder(GameSetup setup) : setup_(std::move(setup)) {}
    void Build(Scene& scene);

private:
    GameSetup setup_;
};

}  // namespace hv
