#pragma once
// Governs which face of the game is up: the world map, or the merge area sliding in over
// it on the main board or the side-task board. Opens and closes the merge area with a
// short fade, locks the map camera while the map must not move, switches the music, and
// holds the flags the rest of the game reads (which board is open, whether the merge
// button may work, a merge's mark for the task bar). Makes the story panels' dialog object
// and choice buttons when it starts. One per game scene; `Instance` is set on creation
// and cleared when it goes, with the board's and the pop-ups' ports it answers.
#include <vector>

#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/board/MergeAreaState.h"
#include "game/progression/MainViewControl.h"
#include "game/story/ChoiceButtonScript.h"

namespace hv {

class GameObject;
class PopUpPanelScript;

class UIManagerScript : public ComponentOf<UIManagerScript>, private MergeAreaState, private MainViewControl {
public:
    static inline UIManagerScript* Instance = nullptr;

    // Designer-set.
    Ref<GameObject> MainCanvas;
    Ref<GameObject> AllCanvas;
    Ref<GameObject> FadeInFadeOutPanel;
    // The map's pan and zoom and its touch input: switched off while the map must not move.
    Ref<Component> mobileTouchCamera;
    Ref<Component> touchInputControl;
    Ref<PopUpPanelScript> popUpPanelScript;
    Ref<GameObject> DialogPanel;
    Ref<GameObject> dialogobject;
    Ref<GameObject> DialogObjectSpawnParent;
    Ref<GameObject> ChoicePanel;
    Ref<GameObject> ChoiceButton;
    Ref<GameObject> ChoiceButtonParent;
    double FadeWait = 0.5;

    // Run time.
    int GridID = 0;
    bool MergePanelButtonWork = true;
    bool MergePanelOpenCheck = false;
    bool tutorialPendingForTask1 = false;
    bool TaskCountAlreadyExist = false;
    Ref<GameObject> tempDialogObject;
    std::vector<ChoiceButtonStore> choicedialogbutton;
    int sectionID = 0;
    int tempchoiceIndex = 0;
    Ref<ChoiceButtonScript> tempchoicebutton;
    int CaseValueCheck = 0;
    bool ClickOnChoice = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void MergeAreaOpen(int gridID);
    void MergeAreaClose(int gridID);
    void MergeAreaClose();
    void CameraMovementStop() override;
    void CameraMovementStart() override;
    void AllPanelDisable();
    // Whether the map may move now: no lock, or its unlock has come through.
    bool CameraUnlocked() const { return !cameraLocked_; }

private:
    Routine OpenRoutine();
    Routine CloseRoutine(int gridID);
    Routine UnlockRoutine();
    void ShowMainCanvas() override;
    int OpenGridID() const override { return GridID; }
    void SetTaskCountAlreadyExist(bool on) override { TaskCountAlreadyExist = on; }
    void CloseMergeArea() override { MergeAreaClose(); }

    RoutineHandle unlock_;
    bool cameraLocked_ = false;
    Port<MergeAreaState>::Token areaPort_;
    Port<MainViewControl>::Token viewPort_;
};

}  // namespace hv
