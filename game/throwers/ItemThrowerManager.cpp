/*
 * Decides whether a tapped thrower throws and into which cell, and keeps its clock, refill offer
 * and indicator in step with its life. A tap arrives through the port at ThrowFrom and goes on to
 * ThrowItem, which leaves the flight and the loss of life to the base class, then redraws the view
 * and charges energy. At zero life the clock shows, and EnergyRegainUpdate fills it frame by frame
 * until the life returns. Merges go through ItemThrowerMergeMe, which the view set-up also calls
 * with the merge effects off. The state of a thrower lives in its Merge record, shared by all
 * these steps.
 */
#include "game/throwers/ItemThrowerManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/board/ItemSlotInfo.h"
#include "game/board/MergeAreaState.h"
#include "game/board/MergeInfo.h"
#include "game/board/MergeManager.h"
#include "game/board/MergeMaxLevelScript.h"
#include "game/board/SoundPlayer.h"
#include "game/economy/CurrencyHeaderScript.h"
#include "game/economy/EnergyItemManager.h"
#include "game/throwers/ThrowerTutorial.h"

namespace hv {

ItemThrowerManager* ItemThrowerManager::instance = nullptr;

namespace {

void Show(const Ref<GameObject>& part, bool on) {
    if (GameObject* g = part.get()) g->SetActive(on);
}

// Rounds to the nearest whole number, then pads: 4.6 gives "05" and 12.2 gives "12".
std::string TwoDigits(double v) {
    const long n = std::lround(v);
    return (n >= 0 && n < 10 ? "0" : "") + std::to_string(n);
}

}  // namespace

void ItemThrowerManager::Awake() {
    instance = this;
    port_ = Port<ThrowerController>::Bind(*this);
}

void ItemThrowerManager::Start() {
    // The board builds its views from the save (or the designer's start items) without
    // landing or merging them, so no one else gives them the working thrower set-up: a
    // recharging thrower would count on behind a hidden clock, with no refill offered.
    MergeManager* mm = MergeManager::Instance;
    if (!mm) return;
    for (std::size_t g = 0; g < mm->gridSlot.size(); ++g)
        for (MergeInfo* v : mm->ItemsOf(static_cast<int>(g))) {
            const Merge& r = v->merge;
            if (!r.AmIItemThrower() || !r.StartThrowItem) continue;
            if (r.ThrowerDestroyCheck && r.ThrowerCurrentLife <= 0) {
                // The app was left within the two seconds between this thrower's last throw
                // and its removal: it goes now, as it would have then, and its cell is free.
                RemoveNow(v);
                continue;
            }
            v->SetMergeItem();
        }
}

void ItemThrowerManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void ItemThrowerManager::ThrowFrom(MergeInfo* MI) {
    MergeManager* mm = MergeManager::Instance;
    if (!MI || !mm) return;
    const Merge& m = MI->merge;
    ThrowItem(MI, m.MainItemIndex, m.ThrowerIndex, m.ItemTypeIndex, m.MergeLevelIndex, MergeAreaState::OpenGrid());
}

// ---- Throwing ------------------------------------------------------------------------------

void ItemThrowerManager::ThrowItem(MergeInfo* MI, int MainItemIndex, int throwerIndex, int itemtypeindex,
                                   int throwerMergeID, int gridID) {
    MergeManager* mm = MergeManager::Instance;
    if (!MI || !mm) return;
    const std::vector<ItemSlotInfo*> empty = mm->FindEmptySlot(gridID);
    const bool tutorialAllows = ThrowerTutorial::ThrowAllowed();
    // A full board refuses whatever the tutorial says. Against the tutorial the counter decides:
    // at 0 and 1 the throw goes ahead, at 2 it is refused. Throws the tutorial allowed count too,
    // so they use up the same allowance.
    if (empty.empty() || !(tutorialAllows || counter < kThrowsAllowedAgainstTutorial)) {
        // Refused: nothing is spent, and the notice stays until the next press on an item.
        Show(MI->gridFullPanel, true);
        return;
    }
    ++counter;
    ItemSlotInfo* target = GetNearestSlot(MI, empty);
    ThrowItemAnimation(target, MI, MainItemIndex, throwerIndex, itemtypeindex, throwerMergeID, "Thrown Item", gridID);
    // Must follow the throw, which has just lowered the life this reads; before it, the last throw
    // would still show the thrower as ready.
    UpdateTimerImage(MI);
    const bool free = MainItemIndex == kFreeThrowerFamily && throwerIndex == kFreeThrowerLine;
    if (!free)
        if (EnergyItemManager* energy = EnergyItemManager::instance) energy->ConsumeEnergy(gridID);
    SoundPlayer::PlaySound("PlayBoxtap");
}

ItemSlotInfo* ItemThrowerManager::GetNearestSlot(const MergeInfo* MI,
                                                 const std::vector<ItemSlotInfo*>& emptyslots) const {
    if (!MI) return nullptr;
    const Vector3 from = MI->transform().position();
    ItemSlotInfo* best = nullptr;
    // Also the search limit: a cell this far away or farther is not chosen, and with no candidate
    // the result is null.
    float bestDistance = 1'000'000.0f;
    for (ItemSlotInfo* cell : emptyslots) {
        if (!cell) continue;
        const Vector3 at = cell->transform().position();
        // Measured in the plane; a difference in z does not count.
        const float d = std::hypot(at.x - from.x, at.y - from.y);
        // Strictly nearer only: of equally near cells the first in board order wins.
        if (d < bestDistance) {
            bestDistance = d;
            best = cell;
        }
    }
    return best;
}

void ItemThrowerManager::EnergyChecked(bool outOfEnergy) {
    CurrencyHeaderScript* header = CurrencyHeaderScript::instance;
    if (!header) return;
    // The old pulse ends before a new one may start, so repeated calls never leave two endless
    // tweens scaling the same button.
    header->StopLessEnergyPulse();
    GameObject* button = header->LessEneryBtn.get();
    if (!button) return;
    button->SetActive(outOfEnergy);
    if (outOfEnergy) header->lessEnergyPulse = Tweens::Scale(button, 1.3f, 0.5f).SetLoops(-1, LoopType::Yoyo);
}

// ---- Clock and recharge ----------------------------------------------------------------------

void ItemThrowerManager::UpdateTimerImage(MergeInfo* m) {
    if (!m) return;
    const Merge& r = m->merge;
    if (Image* clock = m->TimerClockImage.get()) {
        // An earlier fill may still be running and would go on writing the same fill amount.
        Tweens::Kill(clock);
        // A life of 3 out of 12 fills a quarter of the clock; a total of zero counts as empty
        // instead of dividing by it.
        const float share =
            r.ThrowerTotalLife > 0
                ? std::clamp(static_cast<float>(r.ThrowerCurrentLife) / static_cast<float>(r.ThrowerTotalLife), 0.0f,
                             1.0f)
                : 0.0f;
        Tweens::Fill(clock, share, kClockFillSeconds).SetEase(Ease::Linear);
    }
    // One flag drives all three parts: the indicator shows while there is life, the clock and the
    // offer when there is none.
    const bool ready = r.ThrowerCurrentLife > 0;
    Show(m->ItemThrowerIndicatorImage, ready);
    Show(m->TimerClockObject, !ready);
    Show(m->throwerPurchasePanel, !ready);
}

void ItemThrowerManager::EnergyRegainUpdate(MergeInfo* m) {
    if (!m) return;
    Merge& r = m->merge;
    // Counts up from zero to ThrowerEnergyFillTime, despite its name. The speed scales it: at
    // speed 2 a fill time of 60 passes in 30 seconds.
    r.TimeLeft += static_cast<float>(Engine::Current()->time().deltaTime) * r.ThrowerEnergyRegainSpeed;
    if (Image* clock = m->TimerClockImage.get())
        clock->fillAmount =
            r.ThrowerEnergyFillTime > 0 ? std::clamp(r.TimeLeft / r.ThrowerEnergyFillTime, 0.0f, 1.0f) : 1.0f;
    if (r.TimeLeft >= r.ThrowerEnergyFillTime) {
        // The whole life comes back at once; there is no partial recharge.
        r.ThrowerCurrentLife = r.ThrowerTotalLife;
        // Reset before the text below is written, so the frame that completes a recharge shows the
        // full fill time again.
        r.TimeLeft = 0;
        UpdateTimerImage(m);
        m->SaveThrowerTime();
        r.TimerSaveCheck = false;
    }
    if (Text* text = m->TimerText.get()) text->text = RechargeText(r.ThrowerEnergyFillTime - r.TimeLeft);
}

// Takes progress units, not real seconds: 125 splits into 2 whole minutes and a rest of 5, giving
// "02 : 05".
std::string ItemThrowerManager::RechargeText(float remaining) {
    const double r = remaining;
    return TwoDigits(std::floor(r / 60.0)) + " : " + TwoDigits(std::fmod(r, 60.0));
}

// ---- Set-up and merging ----------------------------------------------------------------------

void ItemThrowerManager::ThrowerViewSetUp(MergeInfo* MI) {
    if (!MI) return;
    // All three parts go on first; UpdateTimerImage then hides those that do not fit the current
    // life.
    Show(MI->TimerClockObject, true);
    Show(MI->throwerPurchasePanel, true);
    Show(MI->ItemThrowerIndicatorImage, true);
    UpdateTimerImage(MI);
    // Passing false skips the merge block, which is the part that calls back into this set-up, so
    // the two do not recurse.
    ItemThrowerMergeMe(MI, MI->merge.MergeLevelIndex, false);
}

bool ItemThrowerManager::ItemThrowerMergeMe(MergeInfo* MI, int id, bool onmerging) {
    MergeManager* mm = MergeManager::Instance;
    const ProductDataMainScriptable* cat = mm ? mm->productDataMainScriptable() : nullptr;
    if (!MI || !cat) return false;
    Merge& r = MI->merge;
    const std::size_t levels = cat->LevelCount(r.MainItemIndex, r.ThrowerIndex, -1);
    // Refused before anything is changed: with 5 levels, ids 0 to 4 pass, and 5 returns false with
    // the record untouched.
    if (id < 0 || static_cast<std::size_t>(id) >= levels) return false;
    // The new level has to be in the record before ThrowerViewSetUp runs further down, as that
    // reads the level back from it.
    r.MergeLevelIndex = id;
    MI->ApplyPicture();
    if (onmerging) {
        MergeMaxLevelScript::MergeMaxLevelStore(r.MainItemIndex, r.ThrowerIndex, r.ItemTypeIndex, id);
        MergeAreaState::MergeMadeItem();
        if (r.StartThrowItem) MI->SetIdlePulse(true);
        SoundPlayer::PlaySound("PlayMergeSound");
        const SpriteData* lvl = cat->ThrowerLevel(r.MainItemIndex, r.ThrowerIndex, id);
        if (lvl && lvl->StartThrowItem) {
            // Set before the view set-up; once on, the flag is not cleared here, so the charging
            // below also covers a thrower that was already working.
            r.StartThrowItem = true;
            ThrowerViewSetUp(MI);
            MI->CheckData();
        }
        if (r.StartThrowItem && lvl) {
            // A merged working thrower is always fully charged.
            r.ThrowerCurrentLife = lvl->ThrowerCurrentLife;
            r.ThrowerTotalLife = lvl->MaxThrowItem;
            r.ThrowerEnergyRegainSpeed = lvl->ThrowerEnergyRegainSpeed;
            // A negative fill time from the level data becomes zero, which the recharge treats as
            // complete at once.
            r.ThrowerEnergyFillTime = std::max(lvl->ThrowerEnergyFillTime, 0.0f);
            r.FirstTimeDataSet = true;
            r.TimeLeft = 0;
            // The set-up above drew the view from the life before this charge, so a used-up
            // thrower could still be showing its clock and offer.
            Show(MI->throwerPurchasePanel, false);
            Show(MI->TimerClockObject, false);
            Show(MI->ItemThrowerIndicatorImage, true);
        }
        Engine::Current()->haptics().Vibrate("medium");
        MI->MergePop();
        if (r.IAmLock) MI->AdjustLock(false);
    }
    MI->CheckData();
    return true;
}

}  // namespace hv
