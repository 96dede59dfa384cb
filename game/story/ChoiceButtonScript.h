#pragma once
// One choice button of the story's choice panel: its number among the three, the button,
// the title label, the rows of products the choice asks for and where the tutorial's hand
// points at it. Made three times from a template when the UI manager starts.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace hv {

class Button;
class GameObject;
class Text;

class ChoiceButtonScript final : public ComponentOf<ChoiceButtonScript> {
public:
    int ButtonID = 0;
    Ref<Button> ChoiceButton;
    Ref<Text> QuestionText;
    Ref<GameObject> ProductSpawnParent;
    Ref<GameObject> TutorialHandPosition;
};

// A choice button as the UI manager keeps it: the button and whether its choice is shown
// and its dialog not yet counted as played.
struct ChoiceButtonStore {
    Ref<ChoiceButtonScript> ChoiceDialogButton;
    bool ChoiceDialogCheck = false;
    ChoiceButtonStore(ChoiceButtonScript* button, bool check) : ChoiceDialogButton(button), ChoiceDialogCheck(check) {}
};

}  // namespace hv
