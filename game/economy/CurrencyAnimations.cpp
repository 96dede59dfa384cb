/*
 * Sends bursts of pooled pictures between rewards and counters, and credits payouts while they
 * run. A payout is a routine that starts a burst, a delayed credit and a sound for each entry,
 * then has the backdrop hidden and the payout-end listeners told. Sales and purchases use the same
 * pool with bursts of their own that credit nothing. Pictures are reused in turn, so each taking
 * raises the picture's flight number, and delayed callbacks touch a picture only while that number
 * is unchanged. Awake must run first, as it fills the pool and the lists kept beside it.
 */
#include "game/economy/CurrencyAnimations.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/board/SoundPlayer.h"
#include "game/economy/CurrencyManagerScript.h"
#include "game/economy/CurrencySoundPlayer.h"
#include "game/economy/GameCurrencyHandler.h"
#include "game/economy/PayoutEndListener.h"

namespace hv {

CurrencyAnimations* CurrencyAnimations::Instance = nullptr;

namespace {
constexpr float kMoveTime = 0.6f;
constexpr float kStagger = 0.1f;
constexpr int kBurstPictures = 5;
constexpr int kXPPerBonusPicture = 2;

float Jitter() { return Engine::Current()->random().Range(-1.0f, 1.0f); }
}  // namespace

void CurrencyAnimations::Awake() {
    Instance = this;
    // Kept index for index with FinalPos, empty targets included, so that Punch can put a counter
    // back to the size it had at the start.
    for (const auto& target : FinalPos)
        restScale_.push_back(target.get() ? target->transform().localScale() : Vector3::One());
    GameObject* tmpl = CurrImg.get();
    if (!tmpl) return;
    for (int i = 0; i < TotalImageStore; ++i) {
        GameObject* copy = scene()->Instantiate(*tmpl, gameObject());
        copy->SetActive(false);
        CurrImgStore.emplace_back(copy);
    }
    flightId_.assign(CurrImgStore.size(), 0);
}

void CurrencyAnimations::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

// The result is an index into FinalPos. Rewards without a counter of their own share OtherTarget,
// which also makes their burst a single picture.
int CurrencyAnimations::CheckRewardData(RewardName name) {
    switch (name) {
        case RewardName::EXP:
            return XPCounter;
        case RewardName::Energy:
            return EnergyCounter;
        case RewardName::Crowns:
            return CoinCounter;
        case RewardName::Gems:
            return GemCounter;
        default:
            return OtherTarget;
    }
}

int CurrencyAnimations::flightsInProgress() const {
    int n = 0;
    for (const auto& pic : CurrImgStore)
        if (GameObject* g = pic.get(); g && g->activeSelf()) ++n;
    return n;
}

std::size_t CurrencyAnimations::PoolIndex(const GameObject* pic) const {
    for (std::size_t i = 0; i < CurrImgStore.size(); ++i)
        if (CurrImgStore[i].get() == pic) return i;
    return CurrImgStore.size();
}

GameObject* CurrencyAnimations::GetCurrImage() {
    if (CurrImgStore.empty()) return nullptr;
    if (currimagecounter < 0 || static_cast<std::size_t>(currimagecounter) >= CurrImgStore.size()) currimagecounter = 0;
    std::size_t i = static_cast<std::size_t>(currimagecounter);
    // The turn moves on before the null check, so a destroyed picture costs a burst one picture
    // and not the rest.
    currimagecounter = static_cast<int>((i + 1) % CurrImgStore.size());
    GameObject* pic = CurrImgStore[i].get();
    if (!pic) return nullptr;
    // A picture still in flight leaves that flight for the new one.
    Tweens::Kill(pic);
    // From here callbacks of the earlier flight see a different number and leave the picture
    // alone.
    ++flightId_[i];
    pic->transform().SetPosition(transform().position());
    return pic;
}

GameObject* CurrencyAnimations::Target(int positionid) const {
    if (positionid < 0 || static_cast<std::size_t>(positionid) >= FinalPos.size()) return nullptr;
    return FinalPos[static_cast<std::size_t>(positionid)].get();
}

void CurrencyAnimations::Punch(GameObject* target, float duration) {
    if (!target) return;
    Tweens::Kill(target);
    // Kill can stop a punch halfway, with the counter swollen. Going back to the rest scale first
    // keeps quick punches from adding up.
    for (std::size_t i = 0; i < FinalPos.size(); ++i)
        if (FinalPos[i].get() == target) target->transform().SetLocalScale(restScale_[i]);
    Tweens::PunchScale(target, {1, 1, 1}, duration, 10, 1);
}

void CurrencyAnimations::HideLater(GameObject* pic, double seconds) {
    std::size_t i = PoolIndex(pic);
    if (i >= CurrImgStore.size()) return;
    // The timer below is not a tween, so killing the picture's tweens does not stop it; comparing
    // this number does that job.
    unsigned flight = flightId_[i];
    Ref<GameObject> ref(pic);
    Invoke(
        [this, ref, i, flight] {
            // Only the flight that still owns the picture may hide it.
            if (GameObject* g = ref.get(); g && flightId_[i] == flight) g->SetActive(false);
        },
        seconds);
}

void CurrencyAnimations::_CurrencyAnimationzzz(std::vector<GetCurrencyTypeStore> getcurrenttypestore,
                                               bool blackPanelOFF, bool TaskCompleteCheck,
                                               GameObject* SideTaskPosition) {
    RetriveRewardData = getcurrenttypestore;
    // The routine plays its own copy: a second payout started meanwhile replaces
    // RetriveRewardData but must not change what the first one credits.
    StartCoroutine(PayoutRoutine(std::move(getcurrenttypestore), TaskCompleteCheck, Ref<GameObject>(SideTaskPosition)));
    if (!blackPanelOFF)
        if (GameObject* panel = BlackPanel.get()) panel->SetActive(true);
}

// Entries start 0.7 s apart and each is credited 0.75 s after its start. With two entries the
// bursts start at 0 and 0.7, the credits come at 0.75 and 1.45 and the loop ends at 1.4, so
// payoutsRunning_ can be zero while pendingCredits_ is not. To know that everything is paid, look
// at both.
Routine CurrencyAnimations::PayoutRoutine(std::vector<GetCurrencyTypeStore> entries, bool TaskCompleteCheck,
                                          Ref<GameObject> start) {
    ++payoutsRunning_;
    for (const GetCurrencyTypeStore& entry : entries) {
        CurrencyItemAnimation(CheckRewardData(entry.rewardName), entry.Icon, false, start.get());
        if (entry.currencyCheck) ++pendingCredits_;
        StartCoroutine(CreditStep(entry));
        Invoke([] { SoundPlayer::PlaySound("gemsCollected"); }, 0.5);
        co_await WaitSeconds(0.7);
    }
    --payoutsRunning_;
    // Both ways end in one BackdropRoutine: the XP burst starts it through `panelcheck`, which is
    // false for the bursts above.
    if (TaskCompleteCheck) {
        std::string xpPicture =
            CurrencyManagerScript::Instance ? CurrencyManagerScript::Instance->CurrencyPicture(RewardName::EXP) : "";
        CurrencyItemAnimation(XPCounter, xpPicture, true, nullptr);
    } else {
        StartCoroutine(BackdropRoutine());
    }
}

// Takes the entry by value: the last credit of a payout falls after its loop, when the list it
// came from may be gone. The wait ends just after the first landing, which needs 0.1 s of pop-up
// and 0.6 s of flight.
Routine CurrencyAnimations::CreditStep(GetCurrencyTypeStore entry) {
    co_await WaitSeconds(0.75);
    if (entry.currencyCheck) {
        --pendingCredits_;
        if (CurrencyManagerScript* router = CurrencyManagerScript::Instance)
            router->CurrencyAddFunction(entry.rewardName, entry.rewardAmount);
    }
    if (GameCurrencyHandler* wallet = GameCurrencyHandler::instance) wallet->UpdateUI();
}

Routine CurrencyAnimations::CurrencySoundAfter(int positionid, double realSeconds) {
    co_await WaitRealtime(realSeconds);
    if (CurrencySoundPlayer* sound = Port<CurrencySoundPlayer>::Get()) sound->PlayFor(positionid);
}

void CurrencyAnimations::CurrencyItemAnimation(int positionid, const std::string& rewardimage, bool panelcheck,
                                               GameObject* SideTaskPosition) {
    GameObject* origin = SideTaskPosition ? SideTaskPosition : gameObject();
    const Vector3 from = origin->transform().position();
    Ref<GameObject> target(Target(positionid));
    // Shared by the pictures of this burst: they pop up together and leave one by one.
    auto delay = std::make_shared<float>(0.0f);
    const int pictures = positionid == OtherTarget ? 1 : kBurstPictures;
    for (int k = 0; k < pictures; ++k) {
        GameObject* pic = GetCurrImage();
        if (!pic) continue;
        const std::size_t i = PoolIndex(pic);
        const unsigned flight = flightId_[i];
        if (Image* img = pic->GetComponent<Image>()) img->sprite = rewardimage;
        pic->SetActive(true);
        pic->transform().SetPosition(from + Vector3{Jitter(), Jitter(), 0});
        pic->transform().SetRotation(0);
        Ref<GameObject> ref(pic);
        float size = Engine::Current()->random().Range(1.1f, 1.3f);
        // The move is started by the end of the pop-up. These completions share `delay`: the first
        // picture leaves at once, the next after 0.1 s, the fifth after 0.4 s. Each is hidden 0.6
        // s after it leaves, the fifth thus 1.0 s after its pop-up. HideLater must read `delay`
        // before it grows.
        Tweens::Scale(pic, size, 0.1f)
            .SetEase(Ease::OutSine)
            .OnComplete([this, ref, target, delay, positionid, i, flight] {
                GameObject* p = ref.get();
                // The picture can be destroyed or taken by a newer burst during the pop-up.
                if (!p || flightId_[i] != flight) return;
                if (GameObject* t = target.get()) {
                    Tweens::Move(p, t->transform().position(), kMoveTime)
                        .SetEase(Ease::InCirc)
                        .SetDelay(*delay)
                        .OnComplete([this, positionid, i, flight] {
                            // Only landings on the XP counter credit here: five pictures of 2 XP
                            // make 10. Without a target there is no move and so no credit.
                            if (flightId_[i] != flight || positionid != XPCounter) return;
                            if (CurrencyManagerScript* router = CurrencyManagerScript::Instance)
                                router->CurrencyAddFunction(RewardName::EXP, kXPPerBonusPicture);
                        });
                    Invoke([this, target] { Punch(target.get(), 0.2f); }, kMoveTime);
                }
                HideLater(p, *delay + kMoveTime);
                *delay += kStagger;
            });
    }
    StartCoroutine(CurrencySoundAfter(positionid, 0.8));
    if (panelcheck) StartCoroutine(BackdropRoutine());
}

Routine CurrencyAnimations::BackdropRoutine() {
    // Listeners are told after the backdrop has gone, and also when there is no backdrop at all.
    co_await WaitSeconds(2);
    if (GameObject* panel = BlackPanel.get()) panel->SetActive(false);
    PayoutEndListener::NotifyAll();
}

void CurrencyAnimations::_CurrencyItemAnimationOnSell(int positionid, const std::string&, GameObject* spawnPos) {
    GameObject* origin = spawnPos ? spawnPos : gameObject();
    const Vector3 from = origin->transform().position();
    Ref<GameObject> target(Target(positionid));
    float d = 0;
    // `d` grows in the loop header, so a missing picture leaves a gap in time. Pictures leave at 0
    // to 0.4 s and fly for 0.8 s, so the last is hidden at 1.2 s; the sound at 0.8 s meets the
    // first arrival.
    for (int k = 0; k < kBurstPictures; ++k, d += kStagger) {
        GameObject* pic = GetCurrImage();
        if (!pic) continue;
        if (Image* img = pic->GetComponent<Image>()) img->sprite = GemImg;
        pic->transform().SetPosition(from + Vector3{Jitter(), Jitter(), 0});
        pic->transform().SetRotation(0);
        pic->transform().SetLocalScale({1, 1, 1});
        pic->SetActive(true);
        Tweens::Scale(pic, 0.9f, 0.8f).SetEase(Ease::OutBounce).SetDelay(d);
        if (GameObject* t = target.get()) {
            Tweens::Move(pic, t->transform().position(), 0.8f).SetEase(Ease::InCirc).SetDelay(d);
            Invoke([this, target] { Punch(target.get(), 0.25f); }, 0.8);
        }
        HideLater(pic, d + 0.8);
    }
    StartCoroutine(CurrencySoundAfter(positionid, 0.8));
}

void CurrencyAnimations::_CurrencyItemAnimationOnPurchase(int positionid, const std::string& rewardimage,
                                                          GameObject* Tomove) {
    // The counter is the start here and `Tomove` the end. Without a counter the pictures begin at
    // this component, where GetCurrImage put them; without `Tomove` they appear, stay in place and
    // are hidden.
    GameObject* from = Target(positionid);
    Ref<GameObject> dest(Tomove);
    float d = 0;
    for (int k = 0; k < kBurstPictures; ++k, d += kStagger) {
        GameObject* pic = GetCurrImage();
        if (!pic) continue;
        if (Image* img = pic->GetComponent<Image>()) img->sprite = rewardimage;
        if (from) pic->transform().SetPosition(from->transform().position());
        pic->transform().SetRotation(0);
        pic->transform().SetLocalScale({1.2f, 1.2f, 1});
        pic->SetActive(true);
        if (Tomove) {
            Tweens::Move(pic, Tomove->transform().position(), 0.8f)
                .SetEase(Ease::InCirc)
                .SetDelay(d)
                .OnComplete([dest] {
                    GameObject* button = dest.get();
                    if (!button) return;
                    // Landings come 0.1 s apart but the growth takes 0.25 s, so the running tween
                    // is ended and the size reset before each new one.
                    Tweens::Kill(button);
                    button->transform().SetLocalScale({1, 1, 1});
                    Tweens::Scale(button, 1.1f, 0.25f);
                });
        }
        HideLater(pic, d + 0.8);
    }
    StartCoroutine(CurrencySoundAfter(positionid, 0.8));
}

}  // namespace hv
