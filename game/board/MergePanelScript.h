#pragma once
// The screen layer that holds the two boards: slides the main board, its storage row and
// the tutorial layer in and out, does the same for the side-task board, moves the task row
// to the anchor of the board shown and sets the item-use buttons for it. One per game
// scene; `Instance` is set on creation. The merge background starts hidden.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace hv {

class GameObject;
class ParticleSystem;
class SimpleItemUseButtonScript;
class UseItemButtonScript;

class MergePanelScript : public ComponentOf<MergePanelScript> {
public:
    static MergePanelScript* Instance;

    // Designer-set.
    Ref<GameObject> TaskShowPanel;
    Ref<GameObject> MainTaskPanelPosition;
    Ref<GameObject> SideTaskPanelPosition;
    float Y_Value = 84.5f;
    Ref<GameObject> SideTaskMergeBG;
    Ref<GameObject> SideTaskMergeGridPanel;
    Ref<GameObject> MergeBG;
    Ref<GameObject> MergeGridPanel;
    Ref<GameObject> MergeStoragePanel;
    Ref<GameObject> MergeTutorialPanel;
    Ref<UseItemButtonScript> useItemButtonScript;
    Ref<SimpleItemUseButtonScript> simpleItemUseButtonScript;
    Ref<ParticleSystem> Confetti;
    // Where the panels rest: in view (the board's own offset) and out of it, to the right.
    float GridPanelY = 84;
    float OutX = 1500;
    float StorageOutX = 868;
    float SlideDelay = 0.35f;
    float SlideTime = 0.3f;
    float StorageSlideTime = 1;

    // Run time.
    int currentGridID = 0;

    void Awake() override;
    void OnDestroy() override;

    void GridOpen(int GridID);
    void GridClose(int GridID);
    void MergeAreaOpenFunction();
    void MergeAreaCloseFunction();
    void SideTaskMergeAreaOpenFunction();
    void SideTaskMergeAreaCloseFunction();
    // The back button: a medium haptic, then the merge area closes.
    void MergePanelClose();
};

}  // namespace hv
