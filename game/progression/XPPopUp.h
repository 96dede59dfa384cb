#pragma once
// The XP pop-up, opened from the header's XP button: the XP progress toward the next
// level-up, its bar, and the rewards that level-up pays. It fills itself every time it
// is shown; its complete button is shown by the header exactly while a level-up is
// available. Its reward rows are copies of a row template, made the first time it is
// shown: an "Icon" picture, a "DescriptionText" label and an "AmountText" label.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace hv {

class GameObject;
class Image;
class Text;

class XPPopUp : public ComponentOf<XPPopUp> {
public:
    // Designer-set.
    Ref<Text> XPProgressTest;
    Ref<GameObject> XPCompleteButton;
    Ref<Image> XPFillBar;
    Ref<GameObject> taskRewardShowScript;  // row template
    Ref<GameObject> RewardParent;
    int MaxButtonSpawn = 3;

    // Run time.
    std::vector<Ref<GameObject>> TempTaskRewardShowScript;

    void OnEnable() override;
};

}  // namespace hv
