/*
 * Drives the button of a queued thrower: SetData stores the grid and picture and shows the object,
 * and ItemUse has MergeManager throw into that grid, then reports to the tutorial if one is bound.
 * OnEnable adds a one-time hint for the first thrower.
 */
#include "game/board/UseItemButtonScript.h"

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "game/board/MergeManager.h"
#include "game/board/SoundPlayer.h"
#include "game/board/TutorialSteps.h"

namespace hv {

void UseItemButtonScript::OnEnable() {
    MergeManager* mm = MergeManager::Instance;
    if (!mm || !mm->StoreItemCheck(kFirstThrower[0], kFirstThrower[1], kFirstThrower[2], kFirstThrower[3], 0)) return;
    auto& prefs = Engine::Current()->prefs();
    if (prefs.HasKey("TextOnFirstThrower")) return;
    // Stored before the line is spoken and even when no tutorial is bound, so the hint gets a
    // single chance.
    prefs.SetInt("TextOnFirstThrower", 1);
    prefs.RequestFlush();
    if (TutorialSteps* t = Port<TutorialSteps>::Get()) t->SayOnTalkBubble("Use this thrower");
}

void UseItemButtonScript::SetData(const std::string& icon, int gridID) {
    GridID = gridID;
    if (Image* img = Icon.get()) {
        img->sprite = icon;
        img->gameObject()->SetActive(true);
    }
    gameObject()->SetActive(true);
}

void UseItemButtonScript::ItemUse() {
    MergeManager* mm = MergeManager::Instance;
    // A full grid stops the press before the throw, the tutorial steps and the sound.
    if (!mm || mm->FindEmptySlot(GridID).empty()) return;
    mm->NewItemThrow(0, gameObject(), GridID);
    if (TutorialSteps* t = Port<TutorialSteps>::Get()) {
        t->SecondThrowerPartTip();
        t->QueuedThrowerUsed();
    }
    SoundPlayer::PlaySound("PlayThrowers");
}

}  // namespace hv
