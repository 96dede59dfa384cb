#include "game/shell/SceneParts.h"

#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace hv {

GameObject* Picture(Scene& scene, GameObject* parent, const std::string& name, const std::string& sprite,
                    Vector2 size, Vector3 at, bool shown) {
    GameObject* g = scene.CreateObject(name, parent);
    g->transform().SetLocalPosition(at);
    auto* img = g->AddComponent<Image>();
    img->sprite = sprite;
    img->size = size;
    img->raycastTarget = false;
    g->SetActive(shown);
    return g;
}

Text* Label(Scene& scene, GameObject* parent, const std::string& name, Vector3 at, float fontSize,
            Vector2 size) {
    GameObject* g = scene.CreateObject(name, parent);
    g->transform().SetLocalPosition(at);
    auto* t = g->AddComponent<Text>();
    t->fontSize = fontSize;
    t->size = size;
    t->color = Color::White();
    return t;
}

}  // namespace hv
