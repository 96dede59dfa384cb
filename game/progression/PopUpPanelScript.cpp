/*
 * Switches panel objects on and off, treating an unset panel as nothing to open. The main-task
 * completion panel also drives the main view: opening it stops the camera, and closing it restarts
 * the camera and brings back the main canvas once the shrink tween has ended. Ports are looked up
 * at each call, so a listener may come and go between calls.
 */
#include "game/progression/PopUpPanelScript.h"

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/progression/LessEnergyPanelData.h"
#include "game/progression/LevelRewardPanelOpener.h"
#include "game/progression/MainViewControl.h"

namespace hv {

PopUpPanelScript* PopUpPanelScript::Instance = nullptr;

namespace {
void Show(const Ref<GameObject>& panel, bool on) {
    if (GameObject* g = panel.get()) g->SetActive(on);
}
void Medium() { Engine::Current()->haptics().Vibrate("medium"); }
}  // namespace

void PopUpPanelScript::Start() { Instance = this; }

void PopUpPanelScript::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void PopUpPanelScript::EXPPanelOpen() {
    if (LevelRewardPanelOpener* panel = Port<LevelRewardPanelOpener>::Get()) panel->PanelOpen();
}

void PopUpPanelScript::InfoPanelOpen(int mainitemthrower, int throwerindex, int itemtypeindex, int itemmergelevel) {
    if (!InfoPanel) return;
    Show(InfoPanel, true);
}

void PopUpPanelScript::InfoPanelClose() {
    Medium();
    Show(InfoPanel, false);
}

void PopUpPanelScript::TaskCompletePanelOpen() {
    // Checked before the camera is stopped; otherwise a missing panel would leave the camera
    // frozen with nothing on screen to close.
    if (!TaskCompletePanel) return;
    if (MainViewControl* view = Port<MainViewControl>::Get()) view->CameraMovementStop();
    Show(TaskCompletePanel, true);
}

void PopUpPanelScript::TaskCompletePanelClose() {
    Medium();
    Ref<GameObject> panel = TaskCompletePanel;
    Ref<GameObject> inner = InnerPanel;
    // Captures the two panel handles and not `this`, so the callback does not touch the holder
    // when it runs half a second later. The inner scale goes back to 1 after the panel is hidden,
    // so the reset is not seen and the next opening starts at full size.
    auto finish = [panel, inner] {
        Show(panel, false);
        if (MainViewControl* view = Port<MainViewControl>::Get()) {
            view->CameraMovementStart();
            view->ShowMainCanvas();
        }
        if (GameObject* g = inner.get()) g->transform().SetLocalScale({1, 1, 1});
    };
    if (!panel) return;
    if (GameObject* g = inner.get()) {
        // The panel stays active while its inner part shrinks to 0.8 over 0.5 s; without an inner
        // part there is nothing to animate and it closes at once.
        Tweens::Scale(g, 0.8f, 0.5f).SetEase(Ease::InQuad).OnComplete(finish);
    } else {
        finish();
    }
}

void PopUpPanelScript::LessEnergyPanelOpen() {
    if (!LessEnergyPanel) return;
    Show(LessEnergyPanel, true);
    if (LessEnergyPanelData* data = Port<LessEnergyPanelData>::Get()) data->UpdateLessPanelData();
}

void PopUpPanelScript::LessEnergyPanelClose() { Show(LessEnergyPanel, false); }

void PopUpPanelScript::SidePanelOpen() {
    if (!SideTaskPanel) return;
    Show(SideTaskPanel, true);
}

void PopUpPanelScript::SidePanelClose() { Show(SideTaskPanel, false); }

void PopUpPanelScript::SideTaskCompletePanelOpen(int gridID, int currentTaskValue, int TotalTaskValue,
                                                 std::span<const RewardData> rewarddata, int subtaskid) {
    if (!sideTaskCompletePanelScript) return;
    Show(sideTaskCompletePanelScript, true);
}

void PopUpPanelScript::SideTaskCompletePanelClose() { Show(sideTaskCompletePanelScript, false); }

}  // namespace hv
