#include "game/progression/PopUpPanelScript.h"

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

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
    if (hooks.expPanelOpen) hooks.expPanelOpen();
}

void PopUpPanelScript::InfoPanelOpen(int mainitemthrower, int throwerindex, int itemtypeindex, int itemmergelevel) {
    if (!InfoPanel) return;
    Show(InfoPanel, true);
    if (hooks.infoPanelShow) hooks.infoPanelShow(mainitemthrower, throwerindex, itemtypeindex, itemmergelevel);
}

void PopUpPanelScript::InfoPanelClose() {
    Medium();
    Show(InfoPanel, false);
}

void PopUpPanelScript::TaskCompletePanelOpen() {
    if (!TaskCompletePanel) return;
    if (hooks.cameraMovementStop) hooks.cameraMovementStop();
    Show(TaskCompletePanel, true);
}

void PopUpPanelScript::TaskCompletePanelClose() {
    Medium();
    Ref<GameObject> panel = TaskCompletePanel;
    Ref<GameObject> inner = InnerPanel;
    auto finish = [panel, inner] {
        Show(panel, false);
        if (hooks.cameraMovementStart) hooks.cameraMovementStart();
        if (hooks.showMainCanvas) hooks.showMainCanvas();
        if (GameObject* g = inner.get()) g->transform().SetLocalScale({1, 1, 1});
    };
    if (!panel) return;
    if (GameObject* g = inner.get()) {
        Tweens::Scale(g, 0.8f, 0.5f).SetEase(Ease::InQuad).OnComplete(finish);
    } else {
        finish();
    }
}

void PopUpPanelScript::LessEnergyPanelOpen() {
    if (!LessEnergyPanel) return;
    Show(LessEnergyPanel, true);
    if (hooks.lessEnergyPanelRefresh) hooks.lessEnergyPanelRefresh();
}

void PopUpPanelScript::LessEnergyPanelClose() { Show(LessEnergyPanel, false); }

void PopUpPanelScript::SidePanelOpen() {
    if (!SideTaskPanel) return;
    Show(SideTaskPanel, true);
    if (Engine::Current()->prefs().GetInt("SideTaskTutorial", 0) == 1 && hooks.hideSideTaskFirstOpenTutorial)
        hooks.hideSideTaskFirstOpenTutorial();
}

void PopUpPanelScript::SidePanelClose() { Show(SideTaskPanel, false); }

void PopUpPanelScript::SideTaskCompletePanelOpen(int gridID, int currentTaskValue, int TotalTaskValue,
                                                 std::span<const RewardData> rewarddata, int subtaskid) {
    if (!sideTaskCompletePanelScript) return;
    Show(sideTaskCompletePanelScript, true);
    if (hooks.sideTaskCompleteSetData)
        hooks.sideTaskCompleteSetData(gridID, currentTaskValue, TotalTaskValue, rewarddata, subtaskid);
}

void PopUpPanelScript::SideTaskCompletePanelDataUpdate(int currentTaskValue) {
    if (hooks.sideTaskCompleteProgress) hooks.sideTaskCompleteProgress(currentTaskValue);
}

void PopUpPanelScript::SideTaskCompletePanelClose() { Show(sideTaskCompletePanelScript, false); }

}  // namespace hv
