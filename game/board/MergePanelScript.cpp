#include "game/board/MergePanelScript.h"

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/board/MergeAreaState.h"
#include "game/board/MergeManager.h"

namespace hv {

MergePanelScript* MergePanelScript::Instance = nullptr;

namespace {
void Show(const Ref<GameObject>& g, bool on) {
    if (GameObject* o = g.get()) o->SetActive(on);
}
// A move out is a snap: it also ends a slide in that is still waiting for its delay, which
// would otherwise bring the board back after it closed.
void Snap(const Ref<GameObject>& g, Vector3 local) {
    if (GameObject* o = g.get()) {
        Tweens::Kill(o);
        o->transform().SetLocalPosition(local);
    }
}
}  // namespace

void MergePanelScript::Awake() {
    Instance = this;
    Show(MergeBG, false);
}

void MergePanelScript::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void MergePanelScript::GridOpen(int GridID) {
    currentGridID = GridID;
    GameObject* row = TaskShowPanel.get();
    if (GridID == 1) {
        SideTaskMergeAreaOpenFunction();
        if (GameObject* at = SideTaskPanelPosition.get(); row && at)
            row->transform().SetPosition(at->transform().position());
    } else if (GridID == 0) {
        MergeAreaOpenFunction();
        if (GameObject* at = MainTaskPanelPosition.get(); row && at)
            row->transform().SetPosition(at->transform().position());
    }
    if (MergeManager* mm = MergeManager::Instance) mm->ShowItemUseData(GridID);
}

void MergePanelScript::GridClose(int GridID) {
    currentGridID = GridID;
    if (GridID == 1)
        SideTaskMergeAreaCloseFunction();
    else if (GridID == 0)
        MergeAreaCloseFunction();
}

void MergePanelScript::MergeAreaOpenFunction() {
    // Hidden and shown again, so what sits on the board (the item-use buttons) runs its
    // shown call-ins each time the board comes in.
    Show(MergeGridPanel, false);
    Show(MergeGridPanel, true);
    if (GameObject* g = MergeGridPanel.get()) {
        Tweens::Kill(g);
        Tweens::LocalMove(g, {0, GridPanelY, 0}, SlideTime).SetDelay(SlideDelay);
    }
    if (GameObject* g = MergeTutorialPanel.get()) {
        Tweens::Kill(g);
        Tweens::LocalMove(g, {0, 0, 0}, SlideTime).SetDelay(SlideDelay);
    }
    if (GameObject* g = MergeStoragePanel.get()) {
        Tweens::Kill(g);
        Vector3 p = g->transform().localPosition();
        Tweens::LocalMove(g, {0, p.y, p.z}, StorageSlideTime);
    }
    Show(MergeBG, true);
}

void MergePanelScript::MergeAreaCloseFunction() {
    Snap(MergeGridPanel, {OutX, GridPanelY, 0});
    Snap(MergeTutorialPanel, {OutX, 0, 0});
    if (GameObject* g = MergeStoragePanel.get()) {
        Vector3 p = g->transform().localPosition();
        Snap(MergeStoragePanel, {StorageOutX, p.y, p.z});
    }
    Show(MergeBG, false);
}

void MergePanelScript::SideTaskMergeAreaOpenFunction() {
    // The side-task board is hidden while out, so what runs on it does not run under the
    // main board's panels.
    Show(SideTaskMergeGridPanel, true);
    if (GameObject* g = SideTaskMergeGridPanel.get()) {
        Tweens::Kill(g);
        Tweens::LocalMove(g, {0, 0, 0}, SlideTime).SetDelay(SlideDelay);
    }
    Show(SideTaskMergeBG, true);
    Show(MergeBG, true);
}

void MergePanelScript::SideTaskMergeAreaCloseFunction() {
    Snap(SideTaskMergeGridPanel, {OutX, 0, 0});
    Show(SideTaskMergeGridPanel, false);
    Show(SideTaskMergeBG, false);
    Show(MergeBG, false);
}

void MergePanelScript::MergePanelClose() {
    Engine::Current()->haptics().Vibrate("medium");
    if (MergeAreaState* area = Port<MergeAreaState>::Get()) area->CloseMergeArea();
}

}  // namespace hv
