/*
 * Answers taps on the header's buttons and switches the XP-full display on and off. The wallet
 * decides when: its UpdateUI calls StartXPFullDisplay once when XP reaches the need, and
 * StopXPIconPulse on refreshes that find XP below it. Calls for the pop-up and the complete button
 * are passed on to the LevelProgression port and do nothing while none is bound.
 */
#include "game/economy/CurrencyHeaderScript.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/board/SoundPlayer.h"
#include "game/economy/EnergyButtonHandler.h"
#include "game/economy/LevelProgression.h"

namespace hv {

CurrencyHeaderScript* CurrencyHeaderScript::instance = nullptr;

void CurrencyHeaderScript::Awake() { instance = this; }

// The pointer is cleared only while it still names this object, so a header that woke later stays
// reachable when an older one is destroyed.
void CurrencyHeaderScript::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void CurrencyHeaderScript::ShowXPPopUp(bool on) {
    // The pop-up belongs to the progression above; it shows and hides it.
    if (LevelProgression* progression = Port<LevelProgression>::Get()) progression->ShowXPPopUp(on);
}

void CurrencyHeaderScript::LessEnergyButton() {
    if (EnergyButtonHandler* panel = Port<EnergyButtonHandler>::Get()) panel->LessEnergyBtn();
    SoundPlayer::PlaySound("ClickSound");
    ShowXPPopUp(false);
}

void CurrencyHeaderScript::XpPopUpOpen() {
    ShowXPPopUp(true);
    SoundPlayer::PlaySound("ClickSound");
}

void CurrencyHeaderScript::XpPopUpClose() {
    ShowXPPopUp(false);
    SoundPlayer::PlaySound("ClickSound");
}

void CurrencyHeaderScript::ShowXPCompleteButton(bool on) {
    if (LevelProgression* progression = Port<LevelProgression>::Get()) progression->ShowXPCompleteButton(on);
}

void CurrencyHeaderScript::StartXPFullDisplay(bool levelRewardEverClaimed) {
    ShowXPCompleteButton(true);
    if (GameObject* particle = XPEffectParticle.get()) {
        particle->SetActive(true);
        // The callback holds a Ref and asks it again after 2 seconds, because the particle may be
        // gone by then.
        Ref<GameObject> burst(particle);
        Invoke(
            [burst] {
                if (GameObject* g = burst.get()) g->SetActive(false);
            },
            2.0);
    }
    if (Image* icon = XpIcon.get()) {
        icon->sprite = GoldXP;
        // A pulse still running is ended before its handle is overwritten; otherwise the old tween
        // would go on scaling the icon with no handle left to stop it.
        xpPulse_.Kill();
        xpPulse_ = Tweens::Scale(icon->gameObject(), 1.3f, 0.5f).SetLoops(-1, LoopType::Yoyo);
    }
    SoundPlayer::PlaySound("XpBarFill");
    if (!levelRewardEverClaimed)
        if (GameObject* hand = EXPTutorialHand.get()) hand->SetActive(true);
}

void CurrencyHeaderScript::StopXPIconPulse() {
    // Rewinding puts the icon back at the size it had before the pulse began.
    xpPulse_.Rewind();
    // Killing comes last, since a killed tween can no longer be rewound.
    xpPulse_.Kill();
}

void CurrencyHeaderScript::StopLessEnergyPulse() {
    lessEnergyPulse.Rewind();
    lessEnergyPulse.Kill();
}

}  // namespace hv
