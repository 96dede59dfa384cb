/*
 * Loads the faces and overlays layouts into the canvas and connects their nodes to the scripts
 * that act on them. BuildFaces returns its nodes, and BuildUIManager needs them to find the map
 * and its merge button, so it has to run second. Nodes are looked up by path, so renaming one in a
 * layout means changing the path here too.
 */
#include "game/shell/FaceSceneBuilder.h"

#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/board/MergePanelScript.h"
#include "game/board/OnEnableDisable.h"
#include "game/board/SimpleItemUseButtonScript.h"
#include "game/board/UseItemButtonScript.h"
#include "game/progression/PopUpPanelScript.h"
#include "game/shell/SceneParts.h"
#include "game/shell/UIManagerScript.h"

namespace hv {

UiBuilder::Nodes BuildFaces(Scene& scene, const GameContent& content, GameObject* canvas) {
    UiBuilder::Nodes faces = BuildLayout(scene, content, "faces", canvas);
    auto* panel = faces.Get<MergePanelScript>("MergePanel");
    faces.Get<Button>("MergePanel/MergeBG/MergePanelCloseButton")->onClick.AddListener([panel] {
        panel->MergePanelClose();
    });
    // The item-use buttons sit on the backdrop, so they serve whichever board is in.
    const char* useItemPath = "MergePanel/MergeBG/UseItemButton";
    auto* useItem = faces.Get<UseItemButtonScript>(useItemPath);
    faces.Get<Button>(useItemPath)->onClick.AddListener([useItem] { useItem->ItemUse(); });
    const char* simplePath = "MergePanel/MergeBG/SimpleItemUseButton";
    auto* simpleUse = faces.Get<SimpleItemUseButtonScript>(simplePath);
    faces.Get<Button>(simplePath)->onClick.AddListener([simpleUse] { simpleUse->ItemUse(); });
    return faces;
}

void BuildUIManager(Scene& scene, const GameContent& content, GameObject* managers, GameObject* canvas,
                    const UiBuilder::Nodes& faces) {
    auto* ui = managers->AddComponent<UIManagerScript>();
    ui->AllCanvas = faces.Get("Map");
    ui->MainCanvas = faces.Get("Map/MapUI");
    // The pop-up holder comes from the layout that BuildEconomy adds to this canvas; if that has
    // not run yet, the pointer is left as it was.
    if (GameObject* popups = canvas->Find("PopUps")) ui->popUpPanelScript = popups->GetComponent<PopUpPanelScript>();
    faces.Get<Button>("Map/MapUI/MergeAreaButton")->onClick.AddListener([ui] { ui->MergeAreaOpen(0); });

    // The story panels and the templates of their dialog card and choice buttons.
    const UiBuilder::Nodes overlays = BuildLayout(scene, content, "overlays", canvas);
    ui->DialogPanel = overlays.Get("DialogPanel");
    ui->DialogObjectSpawnParent = overlays.Get("DialogPanel/DialogObjectSpawnParent");
    ui->dialogobject = overlays.Get("DialogObject");
    ui->ChoicePanel = overlays.Get("ChoicePanel");
    ui->ChoiceButtonParent = overlays.Get("ChoicePanel/ChoiceButtonParent");
    ui->ChoiceButton = overlays.Get("ChoiceButton");

    // The fade: dark in for the switch of faces, light out again; it hides itself after.
    GameObject* fade = overlays.Get("FadeInFadeOutPanel");
    // The listener and the tween steps hold a Ref and test it at each use, since a tween may still
    // be running when the image is gone.
    Ref<Image> fadeRef(fade->GetComponent<Image>());
    fade->GetComponent<OnEnableDisable>()->OnEnableAction.AddListener([fadeRef] {
        Image* img = fadeRef.get();
        if (!img) return;
        // Starts clear at once, whatever alpha the image was left with.
        img->color.a = 0;
        auto alpha = [fadeRef](float a) {
            if (Image* i = fadeRef.get()) i->color.a = a;
        };
        // Alpha rises from 0 to 1 in the first half second; the second tween waits that long, then
        // brings it back to 0, so the fade takes one second in all.
        Tweens::Value(0, 1, 0.5f, alpha);
        Tweens::Value(1, 0, 0.5f, alpha).SetDelay(0.5f);
    });
    ui->FadeInFadeOutPanel = fade;
}

}  // namespace hv
