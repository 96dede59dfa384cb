/*
 * Runs the switch between map and merge area as timed routines around one fade. Opening sets its
 * flags at once, locks the camera and swaps the view after FadeWait; closing swaps back, waits a
 * second time and then asks for the camera's release. GridID carries the board's number through
 * both and returns to 0 once closed. The camera lock is a flag plus at most one pending unlock
 * routine, so the latest stop or start call decides.
 */
#include "game/shell/UIManagerScript.h"

#include "engine/core/Engine.h"
#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "game/board/MergePanelScript.h"
#include "game/board/SoundPlayer.h"
#include "game/board/TutorialSteps.h"
#include "game/economy/GameCurrencyHandler.h"
#include "game/progression/PopUpPanelScript.h"

namespace hv {

namespace {
void Show(const Ref<GameObject>& g, bool on) {
    if (GameObject* o = g.get()) o->SetActive(on);
}
void Enable(const Ref<Component>& c, bool on) {
    if (Component* o = c.get()) o->SetEnabled(on);
}
void RefreshHeader() {
    if (GameCurrencyHandler* wallet = GameCurrencyHandler::instance) wallet->UpdateUI();
}
}  // namespace

void UIManagerScript::Awake() {
    Instance = this;
    areaPort_ = Port<MergeAreaState>::Bind(*this);
    viewPort_ = Port<MainViewControl>::Bind(*this);
}

void UIManagerScript::OnDestroy() {
    // Only the current holder clears the pointer, so a successor that has already set it in its
    // own Awake is left in place.
    if (Instance == this) Instance = nullptr;
}

void UIManagerScript::Start() {
    // One dialog object serves the whole story; three choice buttons serve every choice
    // panel. Made once, hidden until a story step fills them.
    Scene* s = scene();
    if (GameObject* tmpl = dialogobject.get()) {
        GameObject* copy = s->Instantiate(*tmpl, DialogObjectSpawnParent.get());
        copy->transform().SetLocalPosition({0, 0, 0});
        copy->SetActive(false);
        tempDialogObject = copy;
    }
    if (GameObject* tmpl = ChoiceButton.get()) {
        for (int i = 0; i < 3; ++i) {
            GameObject* copy = s->Instantiate(*tmpl, ChoiceButtonParent.get());
            auto* choice = copy->GetComponent<ChoiceButtonScript>();
            if (!choice) choice = copy->AddComponent<ChoiceButtonScript>();
            choice->ButtonID = i;
            if (!choice->ChoiceButton) choice->ChoiceButton = copy->GetComponent<Button>();
            // Copies are appended in ID order, so position and ButtonID agree, 0 to 2.
            choicedialogbutton.emplace_back(choice, true);
            copy->SetActive(false);
        }
    }
}

void UIManagerScript::MergeAreaOpen(int gridID) {
    // The info panel goes even when the opening is refused.
    if (PopUpPanelScript* popups = popUpPanelScript.get()) Show(popups->InfoPanel, false);
    if (!MergePanelButtonWork) return;
    Engine::Current()->haptics().Vibrate("medium");
    GridID = gridID;
    // Set before the fade, so readers see the area as open 0.5 s (the default FadeWait) before the
    // board appears.
    MergePanelOpenCheck = true;
    // A one-time request, honoured only for board 0. The flag is cleared before the port is looked
    // up, so it is used up even when no tutorial is bound.
    if (gridID == 0 && tutorialPendingForTask1) {
        tutorialPendingForTask1 = false;
        if (TutorialSteps* t = Port<TutorialSteps>::Get()) {
            t->StartTaskBarTutorial();
            t->AllowInfoPanelTutorial();
        }
    }
    StartCoroutine(OpenRoutine());
}

Routine UIManagerScript::OpenRoutine() {
    CameraMovementStop();
    Show(FadeInFadeOutPanel, true);
    co_await WaitSeconds(FadeWait);
    RefreshHeader();
    if (MergePanelScript* panel = MergePanelScript::Instance) panel->GridOpen(GridID);
    Show(AllCanvas, false);
    SoundPlayer::PlaySound("PlayBgForMergingBoard");
}

void UIManagerScript::MergeAreaClose(int gridID) {
    GridID = gridID;
    MergeAreaClose();
}

void UIManagerScript::MergeAreaClose() {
    MergePanelOpenCheck = false;
    SoundPlayer::PlaySound("ClickSound");
    // The number goes in by value, so a change of GridID during the fade does not alter which
    // board GridClose gets.
    StartCoroutine(CloseRoutine(GridID));
}

Routine UIManagerScript::CloseRoutine(int gridID) {
    Show(FadeInFadeOutPanel, true);
    co_await WaitSeconds(FadeWait);
    Show(AllCanvas, true);
    SoundPlayer::PlaySound("PlayBgForMAp");
    if (MergePanelScript* panel = MergePanelScript::Instance) panel->GridClose(gridID);
    GridID = 0;
    RefreshHeader();
    // With FadeWait at 0.5, the main canvas returns 1.0 s after the closing began, and the camera
    // is free one frame after that.
    co_await WaitSeconds(FadeWait);
    Show(MainCanvas, true);
    CameraMovementStart();
}

void UIManagerScript::CameraMovementStop() {
    // An unlock still waiting for its frame must be cancelled here, or it would lift the lock set
    // below.
    StopCoroutine(unlock_);
    unlock_ = {};
    cameraLocked_ = true;
    Enable(touchInputControl, false);
    Enable(mobileTouchCamera, false);
}

void UIManagerScript::CameraMovementStart() {
    // Replacing a pending unlock keeps one at most, so a single stop call can cancel it.
    StopCoroutine(unlock_);
    unlock_ = StartCoroutine(UnlockRoutine());
}

Routine UIManagerScript::UnlockRoutine() {
    // A frame's grace: a lock asked for later in the same frame (a story panel shown right
    // after the map was released) cancels this and wins.
    co_await NextFrame();
    // The routine is about to end, so its handle is dropped and a later stop or start does not act
    // on a finished routine.
    unlock_ = {};
    cameraLocked_ = false;
    Enable(mobileTouchCamera, true);
    Enable(touchInputControl, true);
}

void UIManagerScript::ShowMainCanvas() { Show(MainCanvas, true); }

void UIManagerScript::AllPanelDisable() {
    Show(DialogPanel, false);
    Show(ChoicePanel, false);
    Show(MainCanvas, false);
    if (MergePanelScript* panel = MergePanelScript::Instance) panel->MergeAreaCloseFunction();
    CameraMovementStart();
}

}  // namespace hv
