#pragma once
// Reward payouts shown as bursts of small pictures flying to the header counters, and
// credited to the wallet in step with them; also the sell flight (gems to their counter)
// and the purchase flight (from a counter to a button). Pictures come from a pool made
// when the component is created and are used in turn; a picture still flying when its
// turn comes again jumps to its new flight. At the end of a payout a backdrop routine
// hides the dark backdrop and closes the panels that are marked as waiting for it.
// One per game scene.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/economy/GetCurrencyTypeStore.h"

namespace hv {

class GameObject;

class CurrencyAnimations : public ComponentOf<CurrencyAnimations> {
public:
    static CurrencyAnimations* Instance;

    // Fly targets by position id.
    enum Position { XPCounter = 0, EnergyCounter = 1, CoinCounter = 2, GemCounter = 3, OtherTarget = 4 };

    // Designer-set.
    int TotalImageStore = 20;
    Ref<GameObject> CurrImg;  // template of one flying picture
    std::vector<Ref<GameObject>> FinalPos;
    Ref<GameObject> BlackPanel;
    std::string GemImg;  // picture of the sell flight
    Ref<GameObject> SideTaskTransform;

    // Run time.
    std::vector<Ref<GameObject>> CurrImgStore;
    int currimagecounter = 0;
    std::vector<GetCurrencyTypeStore> RetriveRewardData;

    void Awake() override;
    void OnDestroy() override;

    // Plays a payout and credits its currency entries; SideTaskPosition (or this object
    // when null) is where the pictures appear.
    void _CurrencyAnimationzzz(std::vector<GetCurrencyTypeStore> getcurrenttypestore, bool blackPanelOFF,
                               bool TaskCompleteCheck, GameObject* SideTaskPosition);
    // One burst of pictures (5, or 1 for position 4) to FinalPos[positionid].
    void CurrencyItemAnimation(int positionid, const std::string& rewardimage, bool panelcheck,
                               GameObject* SideTaskPosition);
    void _CurrencyItemAnimationOnSell(int positionid, const std::string& rewardimage, GameObject* spawnPos);
    void _CurrencyItemAnimationOnPurchase(int positionid, const std::string& rewardimage, GameObject* Tomove);
    GameObject* GetCurrImage();

    static int CheckRewardData(RewardName name);
    static int getDirection(RewardName name) { return CheckRewardData(name); }

    // Pictures flying now, and payout entries not yet credited (for the driver's dump).
    int flightsInProgress() const;
    int pendingCredits() const { return pendingCredits_; }
    bool payoutRunning() const { return payoutsRunning_ > 0; }

private:
    Routine PayoutRoutine(std::vector<GetCurrencyTypeStore> entries, bool TaskCompleteCheck, Ref<GameObject> start);
    Routine CreditStep(GetCurrencyTypeStore entry);
    Routine CurrencySoundAfter(int positionid, double realSeconds);
    Routine BackdropRoutine();
    GameObject* Target(int positionid) const;
    // Puts a fly target back at its resting size and punches it.
    void Punch(GameObject* target, float duration);
    void HideLater(GameObject* pic, double seconds);
    std::size_t PoolIndex(const GameObject* pic) const;

    std::vector<Vector3> restScale_;
    std::vector<unsigned> flightId_;  // per pooled picture: which flight owns it now
    int pendingCredits_ = 0;
    int payoutsRunning_ = 0;
};

}  // namespace hv
