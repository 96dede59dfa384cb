#pragma once
// The header at the top of the screen: the coin, gem, XP and energy counters, the XP bar
// and icon, the energy countdown, and the anchors that flying currency pictures head
// for. It holds no amounts of its own; the wallet fills it (UpdateUI). Its buttons open
// the out-of-energy panel and the XP pop-up. One per game scene.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/TweenHandle.h"

namespace hv {

class GameObject;
class Image;
class Text;
class XPPopUp;

class CurrencyHeaderScript : public ComponentOf<CurrencyHeaderScript> {
public:
    static CurrencyHeaderScript* instance;

    // Designer-set.
    Ref<GameObject> CoinAnimationParent;
    Ref<GameObject> GemAnimationParent;
    Ref<GameObject> XPAnimationParent;
    Ref<GameObject> EnergyAnimationParent;
    Ref<Text> CoinText;
    Ref<Text> GemText;
    Ref<Text> EXPPointText;
    Ref<Text> EXPLevelText;
    Ref<Text> EnergyText;
    Ref<Image> XPFiller;
    Ref<Image> XpIcon;
    std::string BlueXP = "xp_blue";
    std::string GoldXP = "xp_gold";
    Ref<GameObject> XPButton;
    Ref<GameObject> XPEffectParticle;
    Ref<GameObject> XPLevelCompleteEffect;
    Ref<GameObject> EXPTutorialHand;
    Ref<XPPopUp> _XPPopupScript;
    Ref<GameObject> LessEnergyTutorial;
    Ref<GameObject> LessEneryBtn;
    Ref<GameObject> NotEnoughEnergyText;
    Ref<GameObject> EnergyTimer;
    Ref<Text> EnergyTimerText;

    // The out-of-energy button's pulse, started by whoever finds the open grid empty;
    // the energy timer stops and rewinds it when a point comes back.
    TweenHandle lessEnergyPulse;

    void Awake() override;
    void OnDestroy() override;

    // Header buttons.
    void LessEnergyButton();
    void XpPopUpOpen();
    void XpPopUpClose();

    // Parts of the wallet's refresh.
    void ShowXPCompleteButton(bool on);
    // The XP-full display: complete button, a short particle burst, the gold icon with
    // its pulse and sound, and the hand while no level-up has ever been taken.
    void StartXPFullDisplay(bool levelRewardEverClaimed);
    void StopXPIconPulse();
    void StopLessEnergyPulse();
    bool xpIconPulsing() const { return xpPulse_.IsActive(); }

private:
    void ShowXPPopUp(bool on);
    TweenHandle xpPulse_;
};

}  // namespace hv
