#pragma once
// The item-use button for queued simple items: a picture of the first queued item with a
// pulsing count badge; pressed, it throws that item onto a free cell of its board. The
// pointing hand shows until the player has used it once. Lives on the main board panel;
// set by the reward queue and by the merge panel when a board opens.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace hv {

class GameObject;
class Image;
class Text;

class SimpleItemUseButtonScript : public ComponentOf<SimpleItemUseButtonScript> {
public:
    Ref<GameObject> TutorialHand;
    Ref<GameObject> ProductIconShow;
    Ref<GameObject> AmountShowObject;
    Ref<Text> AmountShowText;
    Ref<Image> Icon;
    int GridID = 0;

    void OnEnable() override;
    void SetData(const std::string& icon, int Amount, int gridID);
    void ItemUse();
    void IconDisable();
};

}  // namespace hv
