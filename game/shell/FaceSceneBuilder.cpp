#include "game/shell/FaceSceneBuilder.h"

#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/board/MergePanelScript.h"
#include "game/board/OnEnableDisable.h"
#include "game/board/SimpleItemUseButtonScript.h"
#include "game/board/UseItemButtonScript.h"
#include "game/progression/PopUpPanelScript.h"
#include "game/shell/DisableScript.h"
#include "game/shell/HideOnStart.h"
#include "game/shell/SceneParts.h"
#include "game/shell/UIManagerScript.h"
#include "game/story/ChoiceButtonScript.h"

namespace hv {

namespace {

// Canvas units of the 1080 x 1920 canvas, origin at its centre.
constexpr Vector2 kFull{1080, 1920};
constexpr float kOutX = 1500;        // panels rest this far right while their board is closed
constexpr float kStorageOutX = 868;  // the storage row's resting place while closed
constexpr float kGridY = 84;         // the main board's offset in view
constexpr float kButtonRowY = -690;  // the item-use buttons, below the storage row

GameObject* Panel(Scene& scene, GameObject* parent, const char* name, Vector3 at) {
    GameObject* g = scene.CreateObject(name, parent);
    g->transform().SetLocalPosition(at);
    return g;
}

Button* ButtonOn(GameObject* g, Vector2 size) {
    auto* img = g->GetComponent<Image>();
    img->raycastTarget = true;
    img->size = size;
    return g->AddComponent<Button>();
}

GameObject* TextButton(Scene& scene, GameObject* parent, const char* name, const char* text, Vector2 size, Vector3 at,
                       Color color) {
    GameObject* g = Picture(scene, parent, name, "", size, at);
    g->GetComponent<Image>()->color = color;
    ButtonOn(g, size);
    Label(scene, g, "Label", {}, 44, {size.x - 20, size.y - 20})->text = text;
    return g;
}

}  // namespace

GameObject* BuildMapFace(Scene& scene, GameObject* canvas) {
    GameObject* map = Panel(scene, canvas, "Map", {});
    GameObject* ground = Picture(scene, map, "MapBackground", "", kFull, {});
    ground->GetComponent<Image>()->color = {0.55f, 0.74f, 0.47f, 1};  // meadow green
    GameObject* ui = Panel(scene, map, "MapUI", {});
    Text* title = Label(scene, ui, "MapTitle", {0, 560, 0}, 72, {800, 120});
    title->text = "Hearthvale";
    TextButton(scene, ui, "MergeAreaButton", "Play", {360, 140}, {0, -520, 0}, {0.93f, 0.62f, 0.25f, 1});
    return map;
}

MergeFaceParts BuildMergePanel(Scene& scene, GameObject* canvas) {
    GameObject* root = Panel(scene, canvas, "MergePanel", {});
    auto* panel = root->AddComponent<MergePanelScript>();
    panel->OutX = kOutX;
    panel->StorageOutX = kStorageOutX;
    panel->GridPanelY = kGridY;

    // The backdrop covers the map (and catches its taps) while a board is in.
    GameObject* bg = Picture(scene, root, "MergeBG", "", kFull, {});
    bg->GetComponent<Image>()->color = {0.97f, 0.84f, 0.68f, 1};  // apricot
    bg->GetComponent<Image>()->raycastTarget = true;
    panel->MergeBG = bg;
    GameObject* sideBg = Picture(scene, bg, "SideTaskMergeBG", "", kFull, {});
    sideBg->GetComponent<Image>()->color = {0.84f, 0.9f, 0.98f, 1};
    sideBg->SetActive(false);
    panel->SideTaskMergeBG = sideBg;
    GameObject* back = TextButton(scene, bg, "MergePanelCloseButton", "Map", {200, 100}, {-400, 650, 0},
                                  {0.35f, 0.55f, 0.8f, 1});
    back->GetComponent<Button>()->onClick.AddListener([panel] { panel->MergePanelClose(); });

    // The item-use buttons sit on the backdrop, so they serve whichever board is in.
    GameObject* thrower = Picture(scene, bg, "UseItemButton", "", {150, 150}, {-300, kButtonRowY, 0}, false);
    thrower->GetComponent<Image>()->color = {1, 0.85f, 0.55f, 1};
    auto* useItem = thrower->AddComponent<UseItemButtonScript>();
    useItem->Icon = Picture(scene, thrower, "Icon", "", {120, 120}, {})->GetComponent<Image>();
    ButtonOn(thrower, {150, 150})->onClick.AddListener([useItem] { useItem->ItemUse(); });
    panel->useItemButtonScript = useItem;

    GameObject* simple = Picture(scene, bg, "SimpleItemUseButton", "", {150, 150}, {300, kButtonRowY, 0}, false);
    simple->GetComponent<Image>()->color = {1, 0.85f, 0.55f, 1};
    auto* simpleUse = simple->AddComponent<SimpleItemUseButtonScript>();
    simpleUse->Icon = Picture(scene, simple, "Icon", "", {120, 120}, {})->GetComponent<Image>();
    GameObject* badge = Picture(scene, simple, "AmountBadge", "", {60, 60}, {55, 55, 0});
    badge->GetComponent<Image>()->color = {0.85f, 0.25f, 0.25f, 1};
    simpleUse->AmountShowObject = badge;
    simpleUse->AmountShowText = Label(scene, badge, "AmountText", {}, 34, {60, 50});
    simpleUse->TutorialHand = Picture(scene, simple, "TutorialHand", "", {70, 70}, {0, -110, 0}, false);
    ButtonOn(simple, {150, 150})->onClick.AddListener([simpleUse] { simpleUse->ItemUse(); });
    panel->simpleItemUseButtonScript = simpleUse;

    MergeFaceParts parts;
    parts.mainGridPanel = Panel(scene, root, "MergeGridPanel", {kOutX, kGridY, 0});
    panel->MergeGridPanel = parts.mainGridPanel;
    // The side-task board is built shown, so its slot sets load with the scene, and goes
    // out of view before the first frame; it is shown again while it is in.
    parts.sideGridPanel = Panel(scene, root, "SideTaskMergeGridPanel", {kOutX, 0, 0});
    parts.sideGridPanel->AddComponent<HideOnStart>();
    panel->SideTaskMergeGridPanel = parts.sideGridPanel;
    parts.storagePanel = Panel(scene, root, "MergeStoragePanel", {kStorageOutX, 0, 0});
    panel->MergeStoragePanel = parts.storagePanel;
    panel->MergeTutorialPanel = Panel(scene, root, "MergeTutorialPanel", {kOutX, 0, 0});
    panel->TaskShowPanel = Panel(scene, root, "TaskShowPanel", {kOutX, 560, 0});
    panel->MainTaskPanelPosition = Panel(scene, root, "MainTaskPanelPosition", {0, 560, 0});
    panel->SideTaskPanelPosition = Panel(scene, root, "SideTaskPanelPosition", {0, 450, 0});
    return parts;
}

void BuildUIManager(Scene& scene, GameObject* managers, GameObject* canvas, GameObject* map) {
    auto* ui = managers->AddComponent<UIManagerScript>();
    ui->AllCanvas = map;
    ui->MainCanvas = map->Find("MapUI");
    if (GameObject* popups = canvas->Find("PopUps")) ui->popUpPanelScript = popups->GetComponent<PopUpPanelScript>();
    if (GameObject* open = map->Find("MapUI/MergeAreaButton"))
        open->GetComponent<Button>()->onClick.AddListener([ui] { ui->MergeAreaOpen(0); });

    // The story panels and the templates of their dialog card and choice buttons.
    GameObject* dialog = Picture(scene, canvas, "DialogPanel", "", {1000, 520}, {0, -560, 0}, false);
    dialog->GetComponent<Image>()->color = {1, 1, 1, 0.95f};
    ui->DialogPanel = dialog;
    ui->DialogObjectSpawnParent = Panel(scene, dialog, "DialogObjectSpawnParent", {});
    GameObject* card = scene.CreatePrefab("DialogObject");
    card->AddComponent<Image>()->size = {940, 440};
    Label(scene, card, "DialogText", {0, -40, 0}, 40, {880, 300})->color = Color::Black();
    Label(scene, card, "CharacterName", {-300, 170, 0}, 40, {300, 60})->color = Color::Black();
    ui->dialogobject = card;

    GameObject* choices = Picture(scene, canvas, "ChoicePanel", "", {1000, 900}, {0, -300, 0}, false);
    choices->GetComponent<Image>()->color = {1, 1, 1, 0.95f};
    ui->ChoicePanel = choices;
    ui->ChoiceButtonParent = Panel(scene, choices, "ChoiceButtonParent", {});
    GameObject* choice = scene.CreatePrefab("ChoiceButton");
    auto* choiceImage = choice->AddComponent<Image>();
    choiceImage->size = {900, 240};
    choiceImage->color = {0.93f, 0.62f, 0.25f, 1};
    auto* choiceScript = choice->AddComponent<ChoiceButtonScript>();
    choiceScript->ChoiceButton = choice->AddComponent<Button>();
    choiceScript->QuestionText = Label(scene, choice, "QuestionText", {0, 60, 0}, 40, {860, 60});
    choiceScript->ProductSpawnParent = Panel(scene, choice, "ProductSpawnParent", {0, -40, 0});
    choiceScript->TutorialHandPosition = Panel(scene, choice, "TutorialHandPosition", {380, -60, 0});
    ui->ChoiceButton = choice;

    // The fade: dark in for the switch of faces, light out again; it hides itself after.
    GameObject* fade = Picture(scene, canvas, "FadeInFadeOutPanel", "", kFull, {}, false);
    auto* fadeImage = fade->GetComponent<Image>();
    fadeImage->color = {0.05f, 0.05f, 0.08f, 0};
    fade->AddComponent<DisableScript>();
    auto* relay = fade->AddComponent<OnEnableDisable>();
    Ref<Image> fadeRef(fadeImage);
    relay->OnEnableAction.AddListener([fadeRef] {
        Image* img = fadeRef.get();
        if (!img) return;
        img->color.a = 0;
        auto alpha = [fadeRef](float a) {
            if (Image* i = fadeRef.get()) i->color.a = a;
        };
        Tweens::Value(0, 1, 0.5f, alpha);
        Tweens::Value(1, 0, 0.5f, alpha).SetDelay(0.5f);
    });
    ui->FadeInFadeOutPanel = fade;
}

}  // namespace hv
