#include "game/economy/CurrencyHeaderScript.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/economy/EconomyHooks.h"
#include "game/progression/XPPopUp.h"

namespace hv {

CurrencyHeaderScript* CurrencyHeaderScript::instance = nullptr;

void CurrencyHeaderScript::Awake() { instance = this; }

void CurrencyHeaderScript::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void CurrencyHeaderScript::ShowXPPopUp(bool on) {
    if (XPPopUp* popup = _XPPopupScript.get()) popup->gameObject()->SetActive(on);
}

void CurrencyHeaderScript::LessEnergyButton() {
    if (EconomyHooks::lessEnergyBtn) EconomyHooks::lessEnergyBtn();
    EconomyHooks::Play("ClickSound");
    ShowXPPopUp(false);
}

void CurrencyHeaderScript::XpPopUpOpen() {
    ShowXPPopUp(true);
    EconomyHooks::Play("ClickSound");
}

void CurrencyHeaderScript::XpPopUpClose() {
    ShowXPPopUp(false);
    EconomyHooks::Play("ClickSound");
}

void CurrencyHeaderScript::ShowXPCompleteButton(bool on) {
    if (XPPopUp* popup = _XPPopupScript.get())
        if (GameObject* button = popup->XPCompleteButton.get()) button->SetActive(on);
}

void CurrencyHeaderScript::StartXPFullDisplay(bool levelRewardEverClaimed) {
    ShowXPCompleteButton(true);
    if (GameObject* particle = XPEffectParticle.get()) {
        particle->SetActive(true);
        Ref<GameObject> burst(particle);
        Invoke([burst] {
            if (GameObject* g = burst.get()) g->SetActive(false);
        }, 2.0);
    }
    if (Image* icon = XpIcon.get()) {
        icon->sprite = GoldXP;
        xpPulse_.Kill();
        xpPulse_ = Tweens::Scale(icon->gameObject(), 1.3f, 0.5f).SetLoops(-1, LoopType::Yoyo);
    }
    EconomyHooks::Play("XpBarFill");
    if (!levelRewardEverClaimed)
        if (GameObject* hand = EXPTutorialHand.get()) hand->SetActive(true);
}

void CurrencyHeaderScript::StopXPIconPulse() {
    // Rewinding puts the icon back at the size it had before the pulse began.
    xpPulse_.Rewind();
    xpPulse_.Kill();
}

void CurrencyHeaderScript::StopLessEnergyPulse() {
    lessEnergyPulse.Rewind();
    lessEnergyPulse.Kill();
}

}  // namespace hv
