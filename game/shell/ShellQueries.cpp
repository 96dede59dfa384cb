/*
 * Takes a snapshot of the visible interface as ordered JSON. It gathers candidate panels from the
 * UI manager, the merge panel and the pop-up manager, the last two only if they exist, then
 * filters the list down to what is in view. Keys and names come out in the order they are added
 * here.
 */
#include "game/shell/ShellQueries.h"

#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/board/MergePanelScript.h"
#include "game/board/SimpleItemUseButtonScript.h"
#include "game/board/UseItemButtonScript.h"
#include "game/progression/PopUpPanelScript.h"
#include "game/shell/UIManagerScript.h"

namespace hv {

nlohmann::ordered_json DumpPanels() {
    UIManagerScript* ui = UIManagerScript::Instance;
    if (!ui) return nullptr;
    nlohmann::ordered_json j;
    // The face follows AllCanvas, which an opening hides only after its fade, so during that time
    // the dump says Map while mergeAreaOpen is already true.
    const bool map = ui->AllCanvas && ui->AllCanvas->activeInHierarchy();
    j["face"] = map ? "Map" : "MergeArea";
    j["grid"] = ui->GridID;
    j["mergeAreaOpen"] = ui->MergePanelOpenCheck;
    j["cameraLocked"] = !ui->CameraUnlocked();
    std::vector<GameObject*> panels = {ui->MainCanvas.get(), ui->FadeInFadeOutPanel.get(), ui->DialogPanel.get(),
                                       ui->ChoicePanel.get()};
    if (MergePanelScript* p = MergePanelScript::Instance) {
        for (GameObject* g : {p->MergeBG.get(), p->SideTaskMergeBG.get(), p->MergeGridPanel.get(),
                              p->SideTaskMergeGridPanel.get(), p->MergeStoragePanel.get()})
            panels.push_back(g);
        // These two refs lead to components, so each is tested before its object is asked for;
        // plain object refs may go in null and are dropped by the filter below.
        if (auto* b = p->useItemButtonScript.get()) panels.push_back(b->gameObject());
        if (auto* b = p->simpleItemUseButtonScript.get()) panels.push_back(b->gameObject());
    }
    if (PopUpPanelScript* p = PopUpPanelScript::Instance)
        for (GameObject* g : {p->eXPPanelScript.get(), p->InfoPanel.get(), p->TaskCompletePanel.get(),
                              p->LessEnergyPanel.get(), p->SideTaskPanel.get(), p->sideTaskCompletePanelScript.get()})
            panels.push_back(g);
    nlohmann::ordered_json shown = nlohmann::ordered_json::array();
    // The board panels rest out of view while their board is closed: shown means in view.
    MergePanelScript* mp = MergePanelScript::Instance;
    for (GameObject* g : panels) {
        if (!g || !g->activeInHierarchy()) continue;
        if (mp &&
            (g == mp->MergeGridPanel.get() || g == mp->SideTaskMergeGridPanel.get() ||
             g == mp->MergeStoragePanel.get()) &&
            g->transform().localPosition().x != 0)
            continue;
        shown.push_back(g->name);
    }
    // Looked up by path, so renaming or moving an object on that path drops the pop-up from the
    // dump without an error.
    if (GameObject* xp = ui->scene() ? ui->scene()->Find("Canvas/PopUps/XPPopUp") : nullptr;
        xp && xp->activeInHierarchy())
        shown.push_back(xp->name);
    j["shown"] = std::move(shown);
    return j;
}

}  // namespace hv
