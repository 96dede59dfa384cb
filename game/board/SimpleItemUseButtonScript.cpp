/*
 * Drives a button that stands for a queue of simple items. SetData stores the grid, fills in the
 * picture and count, and shows or hides the object; each time it is enabled, OnEnable restarts the
 * badge's pulse. ItemUse leaves the throw itself to MergeManager, using the grid SetData stored
 * last, so SetData has to run before a press.
 */
#include "game/board/SimpleItemUseButtonScript.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/board/MergeManager.h"
#include "game/board/SoundPlayer.h"

namespace hv {

namespace {
constexpr const char* kHandKey = "SimpleItemUseButtonTutorialHand";
void Show(GameObject* g, bool on) {
    if (g) g->SetActive(on);
}
}  // namespace

void SimpleItemUseButtonScript::OnEnable() {
    if (GameObject* badge = AmountShowObject.get()) {
        // Ends the pulse of an earlier showing, since this one loops forever and a second would
        // run on top of it. The scale then returns to 1, so the swing is from 1 to 1.2 each time.
        Tweens::Kill(badge);
        badge->SetActive(true);
        badge->transform().SetLocalScale({1, 1, 1});
        Tweens::Scale(badge, 1.2f, 0.5f).SetLoops(-1, LoopType::Yoyo);
    }
    SoundPlayer::PlaySound("GiftBoxSpwanSound");
}

void SimpleItemUseButtonScript::SetData(const std::string& icon, int Amount, int gridID) {
    GridID = gridID;
    Image* img = Icon.get();
    if (img) {
        img->sprite = icon;
        Show(img->gameObject(), true);
    }
    if (Text* t = AmountShowText.get()) t->text = std::to_string(Amount);
    // A count of 0 hides the whole button, after GridID has already been updated.
    if (Amount <= 0) {
        IconDisable();
        return;
    }
    Show(AmountShowObject.get(), true);
    gameObject()->SetActive(true);
    if (img) Show(img->gameObject(), true);
    Show(TutorialHand.get(), Engine::Current()->prefs().GetInt(kHandKey, 0) == 0);
}

void SimpleItemUseButtonScript::ItemUse() {
    MergeManager* mm = MergeManager::Instance;
    // With no free cell the press ends here: nothing is thrown and the hand's key stays unset.
    if (!mm || mm->FindEmptySlot(GridID).empty()) return;
    // The badge goes before the queue refreshes the button, so a queue with items left shows
    // its new count instead of no count at all.
    Show(AmountShowObject.get(), false);
    mm->NewItemThrow(1, gameObject(), GridID);
    SoundPlayer::PlaySound("GiftBoxTapSound");
    auto& prefs = Engine::Current()->prefs();
    if (prefs.GetInt(kHandKey, 0) == 0) {
        Show(TutorialHand.get(), false);
        prefs.SetInt(kHandKey, 1);
        prefs.RequestFlush();
    }
}

void SimpleItemUseButtonScript::IconDisable() {
    if (Image* img = Icon.get()) Show(img->gameObject(), false);
    Show(AmountShowObject.get(), false);
    gameObject()->SetActive(false);
}

}  // namespace hv
