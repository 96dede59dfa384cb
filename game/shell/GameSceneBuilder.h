#pragma once
// Builds the game scene from the content, the way a designer's scene would hold it: the
// camera, the canvas, the boards with their cells, the item template, and every
// controller with its designer-set fields. Numbers come from the content, not from here,
// except the template's own layout.
#include <memory>

namespace hv {

class GameObject;
class Scene;
struct GameContent;
struct SlotSetData;
class SetOfItemManager;

class GameSceneBuilder {
public:
    explicit GameSceneBuilder(std::shared_ptr<const GameContent> content) : content_(std::move(content)) {}
    void Build(Scene& scene);

private:
    GameObject* BuildItemTemplate(Scene& scene);
    SetOfItemManager* BuildSlotSet(Scene& scene, GameObject* parent, const SlotSetData& data);
    GameObject* StorageCellTemplate(Scene& scene);
    std::shared_ptr<const GameContent> content_;
    GameObject* storageCell_ = nullptr;
};

}  // namespace hv
