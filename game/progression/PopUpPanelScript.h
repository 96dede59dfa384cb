#pragma once
// The pop-up holder: the one place through which the game opens and closes its modal
// panels (level reward, item info, main-task completion, out-of-energy, side task and
// side-task completion). It shows and hides the panel objects it is given and lets a
// panel fill itself through the port that panel binds while it lives; a panel that is not
// part of the scene is simply not opened. One per game scene; `Instance` is set when it
// first starts.
#include <span>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/content/TaskData.h"

namespace hv {

class GameObject;

class PopUpPanelScript final : public ComponentOf<PopUpPanelScript> {
public:
    static PopUpPanelScript* Instance;

    // Designer-set panel objects.
    Ref<GameObject> eXPPanelScript;
    Ref<GameObject> InfoPanel;
    Ref<GameObject> TaskCompletePanel;
    Ref<GameObject> InnerPanel;
    Ref<GameObject> LessEnergyPanel;
    Ref<GameObject> SideTaskPanel;
    Ref<GameObject> sideTaskCompletePanelScript;

    void Start() override;
    void OnDestroy() override;

    void EXPPanelOpen();
    void InfoPanelOpen(int mainitemthrower, int throwerindex, int itemtypeindex, int itemmergelevel);
    void InfoPanelClose();
    void TaskCompletePanelOpen();
    void TaskCompletePanelClose();
    void LessEnergyPanelOpen();
    void LessEnergyPanelClose();
    void SidePanelOpen();
    void SidePanelClose();
    void SideTaskCompletePanelOpen(int gridID, int currentTaskValue, int TotalTaskValue,
                                   std::span<const RewardData> rewarddata, int subtaskid);
    void SideTaskCompletePanelClose();
};

}  // namespace hv
