#pragma once
// Builds the two faces of the game scene: the world map (the home screen, with the button
// that opens the merge area) and the merge panel that slides the boards in over it, with
// its item-use buttons and back button; then the UI manager with the fade panel and the
// story panels' templates. The boards' own cells are built by the game scene builder into
// the panels made here.
namespace hv {

class GameObject;
class Scene;

struct MergeFaceParts {
    GameObject* mainGridPanel = nullptr;  // the main board's grid goes in here
    GameObject* sideGridPanel = nullptr;  // the side-task board's grid
    GameObject* storagePanel = nullptr;   // the storage row
};

// The map face; call first, so it is drawn under everything else.
GameObject* BuildMapFace(Scene& scene, GameObject* canvas);
MergeFaceParts BuildMergePanel(Scene& scene, GameObject* canvas);
// Call last: the fade panel covers everything drawn before it.
void BuildUIManager(Scene& scene, GameObject* managers, GameObject* canvas, GameObject* map);

}  // namespace hv
