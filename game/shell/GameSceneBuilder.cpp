#include "game/shell/GameSceneBuilder.h"

#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace hv {

void GameSceneBuilder::Build(Scene& scene) {
    GameObject* cam = scene.CreateObject("Main Camera");
    cam->transform().SetLocalPosition({0, 0, -10});
    cam->AddComponent<Camera>();
    cam->AddComponent<CameraWidthKeeper>();

    // The UI canvas: 1080 x 1920 canvas units mapped onto the 10-unit-wide camera view.
    GameObject* canvas = scene.CreateObject("Canvas");
    canvas->overrideSorting = true;
    canvas->sortingOrder = 100;
    canvas->transform().SetLocalScale({10.0f / 1080, 10.0f / 1080, 1});
    GameObject* title = scene.CreateObject("Title", canvas);
    title->transform().SetLocalPosition({0, 800, 0});
    auto* text = title->AddComponent<Text>();
    text->text = "Hearthvale";
    text->fontSize = 72;
    text->size = {900, 120};
}

}  // namespace hv
