#include "game/board/MergeInfo.h"

#include <cmath>
#include <optional>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/board/AutomaticThrowerController.h"
#include "game/board/BoardInputGate.h"
#include "game/board/CollectibleController.h"
#include "game/board/DropLight.h"
#include "game/board/ItemSlotInfo.h"
#include "game/board/MergeInfoStorage.h"
#include "game/board/MergeManager.h"
#include "game/board/MergeMaxLevelScript.h"
#include "game/board/SaveDataScript.h"
#include "game/board/SetOfItemManager.h"
#include "game/board/SimpleItemThrower.h"
#include "game/board/SoundPlayer.h"
#include "game/board/Tags.h"
#include "game/board/TaskEvents.h"
#include "game/board/ThrowerClock.h"
#include "game/board/ThrowerController.h"
#include "game/content/GameConstraints.h"

namespace hv {

namespace {
constexpr int kStorageId = GameConstraints::StorageId;
// The orders rise from released to pressed to dragged, so the view in hand is drawn over the ones
// at rest.
constexpr int kPressedOrder = 500;
constexpr int kDraggedOrder = 1000;
constexpr int kReleasedOrder = 3;

// The merge set-up of a category whose controller is in the scene; none when the board's
// own rule applies.
std::optional<bool> ControllerMerge(MergeInfo* MI, int level, bool onMerging) {
    const ItemsCategory c = MI->merge.itemcategory;
    if (c == ItemsCategory::ItemThrower) {
        if (auto* t = Port<ThrowerController>::Get()) return t->MergeMe(MI, level, onMerging);
    } else if (c == ItemsCategory::AutomaticItemThrower) {
        if (auto* a = Port<AutomaticThrowerController>::Get()) return a->MergeMe(MI, level, onMerging);
    } else if (IsCollectibleCategory(c)) {
        if (auto* k = CollectibleController::For(c)) return k->MergeMe(MI, level, onMerging);
    }
    return std::nullopt;
}

Vector3 PointerWorld() {
    Vector2 p = Engine::Current()->input().pointerWorld();
    return {p.x, p.y, 0};
}

void DrawAt(GameObject* g, int order) {
    g->overrideSorting = true;
    g->sortingOrder = order;
}
// Only the override is cleared; the order number set by DrawAt stays behind until the next call.
void NormalDrawOrder(GameObject* g) { g->overrideSorting = false; }
}  // namespace

// ---- Set-up and pictures ---------------------------------------------------------------

void MergeInfo::Awake() {
    if (!col2D) col2D = gameObject()->GetComponent<BoxCollider2D>();
    gameObject()->tag = Tags::Mergeable;
    // This position is the home that MoveToOriginalPosition returns to until SetMergeItem or
    // MoveIntoCell sets another.
    myoriginalposition = transform().localPosition();
    myoriginalscale = transform().localScale();
}

void MergeInfo::OnEnable() {
    Show(ItemSelectImage, false);
    StartCoroutine(CheckDataLater());
    ThrowerClock::CatchUp(*this);
}

void MergeInfo::OnDisable() {
    if (!pressDipped_) return;
    scaleTween_.Kill();
    pressDipped_ = false;
    transform().SetLocalScale({kBoardScale, kBoardScale, 1});
}

// The record is read half a second after the enable, so the marks follow what it holds by then,
// not what it held when the view came up.
Routine MergeInfo::CheckDataLater() {
    co_await WaitSeconds(0.5);
    CheckData();
}

// The flag, the web and the picture's opacity (0.47 locked, 1 free) change together here. Setting
// merge.IAmLock alone would leave the view looking as it did before.
void MergeInfo::AdjustLock(bool lock) {
    merge.IAmLock = lock;
    Show(WebSprite, lock);
    if (auto* img = spriterenderer.get()) img->color = lock ? Color{1, 1, 1, 0.47f} : Color{1, 1, 1, 1};
}

void MergeInfo::AdjustCoverLock(bool lock) {
    merge.IAMCoverd = lock;
    Show(CoverdSprite, lock);
}

void MergeInfo::ApplyPicture() {
    auto* img = spriterenderer.get();
    auto* mm = MergeManager::Instance;
    if (!img || !mm) return;
    if (const ProductIDsData* p = mm->Product(merge.Identity())) img->sprite = p->ProductSprite;
    // A purse or a battery does not say by its picture alone what it gives: its kind's mark does.
    Show(CoinMark, merge.itemcategory == ItemsCategory::Crown);
    Show(GemMark, merge.itemcategory == ItemsCategory::Crystal);
    Show(EnergyMark, merge.itemcategory == ItemsCategory::Energy);
}

// The name is built from all four indices and is also the key of the saved stack count, so a
// change of level can make it point at another stack.
std::string MergeInfo::ProductName() const {
    auto* mm = MergeManager::Instance;
    return mm ? mm->ProductName(merge.MainItemIndex, merge.ThrowerIndex, merge.ItemTypeIndex, merge.MergeLevelIndex)
              : std::string();
}

bool MergeInfo::selected() const { return ItemSelectImage && ItemSelectImage->activeSelf(); }

// Needs a filled record and a view already in place, because the current position becomes its
// home. A thrower that is not working yet gets only its picture. Everything else but a working
// thrower goes through MergeAction with onMerging false, which in the shared rule sets level and
// picture without sound, pop or new life.
void MergeInfo::SetMergeItem() {
    myoriginalposition = transform().localPosition();
    myoriginalscale = transform().localScale();
    if (merge.AmIItemThrower()) {
        if (merge.StartThrowItem)
            ThrowerDataSet();
        else
            ApplyPicture();
    } else {
        if (merge.AmIAmutomaticItemThrower()) {
            Show(TimerClockObject, true);
            Show(throwerPurchasePanel, true);
        }
        MergeAction(merge.MergeLevelIndex, false);
    }
    // From here on MoveIntoCell centres the view in its cell, which it does not do for a record
    // marked empty.
    merge.Empty = false;
}

void MergeInfo::ThrowerDataSet() {
    if (auto* t = Port<ThrowerController>::Get()) {
        t->ViewSetUp(this);
        return;
    }
    Show(TimerClockObject, true);
    Show(throwerPurchasePanel, true);
    Show(ThrowerIndicator, true);
    // The clock shows the share of life left: 3 of 12 fills 0.25. A total of 0 gives 0 instead of
    // a division by zero.
    if (auto* clock = TimerClockImage.get())
        clock->fillAmount = merge.ThrowerTotalLife > 0 ? static_cast<float>(merge.ThrowerCurrentLife) /
                                                             static_cast<float>(merge.ThrowerTotalLife)
                                                       : 0.0f;
    MergeAction(merge.MergeLevelIndex, false);
}

// ---- The category merge actions ---------------------------------------------------------

bool MergeInfo::MergeAction(int level, bool onMerging) {
    // The first taker decides: the simple item thrower, then the category's controller, then the
    // rule below. Once one of them has answered, the rest of this method does not run, so a change
    // to the shared rule does not reach items that have a controller.
    if (merge.AmISimpleMergeType() && SimpleItemThrower::instance)
        return SimpleItemThrower::instance->SimpleItemMergeMe(this, level, onMerging);
    if (std::optional<bool> byController = ControllerMerge(this, level, onMerging)) return *byController;
    auto* mm = MergeManager::Instance;
    const ProductDataMainScriptable* cat = mm ? mm->productDataMainScriptable() : nullptr;
    if (!cat) return false;
    const std::size_t levels = cat->LevelCount(merge.MainItemIndex, merge.ThrowerIndex, merge.ItemTypeIndex);
    // Turned away before anything is written: with 5 levels, level 4 passes and level 5 returns
    // false. MergeObjects relies on that to keep both items.
    if (level < 0 || static_cast<std::size_t>(level) >= levels) return false;
    // Must be set before ApplyPicture, which looks the product up by the whole identity, level
    // included.
    merge.MergeLevelIndex = level;
    ApplyPicture();
    const bool automatic = merge.AmIAmutomaticItemThrower();
    if (merge.AmIItemThrower()) {
        const SpriteData* lvl = cat->ThrowerLevel(merge.MainItemIndex, merge.ThrowerIndex, level);
        if (onMerging && lvl && lvl->StartThrowItem) {
            // The merge made a working thrower: it starts with that level's life and recharge.
            merge.StartThrowItem = true;
            merge.ThrowerCurrentLife = lvl->ThrowerCurrentLife;
            merge.ThrowerTotalLife = lvl->MaxThrowItem;
            merge.ThrowerEnergyRegainSpeed = lvl->ThrowerEnergyRegainSpeed;
            merge.ThrowerEnergyFillTime = lvl->ThrowerEnergyFillTime;
            merge.FirstTimeDataSet = true;
            merge.TimeLeft = 0;
            Show(TimerClockObject, false);
        }
        if (onMerging) SetIdlePulse(merge.StartThrowItem);
    } else if (automatic && onMerging) {
        // An automatic thrower grows by a fixed step at each merge instead of taking the values of
        // its new level: life 3 of 5 becomes 4 of 6, and a fill time of 2.0 becomes 2.1.
        merge.ThrowerCurrentLife += 1;
        merge.ThrowerTotalLife += 1;
        merge.ThrowerEnergyRegainSpeed += 0.1f;
        merge.ThrowerEnergyFillTime = std::max(merge.ThrowerEnergyFillTime + 0.1f, 0.0f);
    }
    if (onMerging) {
        // Automatic throwers skip the level record, the sound, the vibration and the pop.
        if (!automatic) {
            MergeMaxLevelScript::MergeMaxLevelStore(merge.MainItemIndex, merge.ThrowerIndex, merge.ItemTypeIndex,
                                                    level);
            const bool xpClip = merge.AMICoin() || merge.AMIGem() || merge.AMIEnergy();
            SoundPlayer::PlaySound(xpClip ? "XpMergeSound" : "PlayMergeSound");
            Engine::Current()->haptics().Vibrate("medium");
            MergePop();
        }
        // The view merged onto may be a locked one; a successful merge is what frees it and takes
        // its web away.
        if (merge.IAmLock) AdjustLock(false);
    }
    // CheckData reads StartThrowItem, so it has to follow the block that may have set it.
    if (merge.AmIItemThrower()) CheckData();
    return true;
}

// ---- Press, drag, release ---------------------------------------------------------------

void MergeInfo::ItemFirstTouch() {
    auto* mm = MergeManager::Instance;
    if (!mm) return;
    MergeInfo* current = mm->CurrentSelectedItem.get();
    // preObj is set at the end of a release. When it already names this view, the selection and
    // its mark stay as they are, which is what lets a second tap find the item selected.
    const bool releasedLast = preObj.get() == gameObject();
    if (current && !releasedLast) {
        current->Show(current->ItemSelectImage, false);
        current->Show(current->gridFullPanel, false);
        current->Show(current->throwerPurchasePanel, false);
    }
    if (releasedLast) return;
    mm->CurrentSelectedItem = this;
    Show(ItemSelectImage, false);
    Show(gridFullPanel, false);
}

void MergeInfo::OnMouseDown_() {
    if (MoveToOriginCheck || notready || !BoardInputGate::Open()) return;
    DrawAt(gameObject(), kPressedOrder);
    previousTapPosition = PointerWorld();
    ItemFirstTouch();
    Show(ThrowerIndicator, false);
    if (!merge.IAmLock && merge.ItemTypeIndex != -1) SoundPlayer::PlaySound("ItemSelectSound");
    pretouch = true;
    pressedHere_ = true;
    PressDip();
}

void MergeInfo::Update() {
    const bool pressed = std::exchange(pressedHere_, false);
    if (MoveToOriginCheck || notready) return;
    MergeUpdate();
    if (!BoardInputGate::Open() || merge.IAmLock || merge.IAMCoverd) return;
    Input& in = Engine::Current()->input();
    if (drag) {
        Vector3 p = PointerWorld();
        if (Vector3::Distance(p, previousTapPosition) < 0.1f) return;
        transform().SetPosition({p.x, p.y, 0});
        DrawAt(gameObject(), kDraggedOrder);
        if (!lifted_) {
            lifted_ = true;
            EndPressDip();
            if (DropLight* light = DropLight::Instance) light->Follow(this);
        }
    } else if (pretouch && (pressed || in.GetMouseButtonDown())) {
        if (pressed) drag = true;
        for (BoxCollider2D* hit : scene()->physics().OverlapPointAll(in.pointerWorld()))
            if (hit == col2D.get()) drag = true;
    }
}

void MergeInfo::OnTriggerStay2D(BoxCollider2D* other) {
    // Only the view in hand takes note of contacts; without the drag check a resting view could
    // record the dragged one as its own partner.
    if (!drag || notready || !other) return;
    GameObject* g = other->gameObject();
    if (g->CompareTag(Tags::Mergeable)) {
        MergeInfo* m = g->GetComponent<MergeInfo>();
        if (!m || m == this || !MyEquivalent(*m)) return;
        collidemergeobj = m;
        readytomerge = true;
        // A touched partner or cell makes the release count as a move, so OnMouseUp_ neither
        // throws nor cashes the item in.
        ObjectWasMoving = true;
    } else if (g->CompareTag(Tags::Slot)) {
        collideslotobj = g->GetComponent<ItemSlotInfo>();
        readtoswap = true;
        ObjectWasMoving = true;
    }
}

void MergeInfo::OnTriggerExit2D(BoxCollider2D* other) {
    if (!other) return;
    GameObject* g = other->gameObject();
    if (g->CompareTag(Tags::Mergeable)) {
        // Leaving one item forgets the partner even if another is still touched; the next stay
        // callback from that other one notes it again.
        collidemergeobj.reset();
        readytomerge = false;
    } else if (g->CompareTag(Tags::Slot)) {
        // The cell reference stays set. It is readtoswap that tells the release whether the cell
        // still counts.
        readtoswap = false;
    }
}

MergeInfo::ReleaseChoice MergeInfo::ChooseRelease() const {
    auto* mm = MergeManager::Instance;
    if (!mm) return {};
    const int n = SaveDataScript::IntGetSaveData(ProductName());
    const int L = mm->storageLimitPerBox;
    MergeInfo* target = collidemergeobj.get();
    ItemSlotInfo* cell = collideslotobj.get();
    if (readytomerge && target && (n < L || !target->InStorage())) return {target, nullptr};
    if (readtoswap && cell && !(n >= L && cell->ParentID == kStorageId && !InStorage())) return {nullptr, cell};
    return {};
}

MergeInfo::DropTarget MergeInfo::CurrentDropTarget() const {
    const ReleaseChoice choice = ChooseRelease();
    if (choice.into) return {DropKind::Move, choice.into};
    MergeInfo* m = choice.onto;
    if (!m || !m->Slot) return {};
    // Onto a stored item the drop joins its stack, whatever the level.
    if (m->InStorage()) return {DropKind::Move, m->Slot.get()};
    // The same checks as the merge itself: the category's rules, and a level above it in
    // the target's chain.
    if (m->merge.itemcategory != merge.itemcategory) return {};
    const ProductDataMainScriptable* cat = MergeManager::Instance->productDataMainScriptable();
    if (!cat) return {};
    const std::size_t levels = cat->LevelCount(m->merge.MainItemIndex, m->merge.ThrowerIndex, m->merge.ItemTypeIndex);
    if (merge.MergeLevelIndex < 0 || static_cast<std::size_t>(merge.MergeLevelIndex) + 1 >= levels) return {};
    return {DropKind::Merge, m->Slot.get()};
}

void MergeInfo::OnMouseUp_() {
    // The press dip ends with the press, whatever the release itself may do.
    EndPressDip();
    lifted_ = false;
    if (MoveToOriginCheck || notready || !BoardInputGate::Open()) return;
    drag = false;
    pretouch = false;
    auto* mm = MergeManager::Instance;
    if (!mm) return;
    const unsigned storageBefore = mm->storageChanges;
    if (gameObject()->activeInHierarchy()) {
        MergeInfo* target = collidemergeobj.get();
        const ReleaseChoice choice = ChooseRelease();
        if (choice.onto) {
            MergeObjects(choice.onto);
        } else if (choice.into) {
            MoveIntoCell(choice.into);
        } else {
            if (readytomerge && target) StartCoroutine(ShowNoticeFor(target->cellLimitFullPanel, 1));
            if (readtoswap)
                if (auto* storage = mm->SetOfItemManagerStore.get())
                    if (MergeInfo* shown = storage->GetMergeItemFromStorage(ProductName()))
                        shown->StartCoroutine(shown->ShowNoticeFor(shown->cellLimitFullPanel, 1));
            MoveToOriginalPosition();
        }
        DrawAt(gameObject(), kReleasedOrder);
        const bool tapped = Vector3::Distance(PointerWorld(), previousTapPosition) < 0.2f;
        if (merge.AmIItemThrower() && merge.StartThrowItem && !ObjectWasMoving && gameObject()->activeInHierarchy() &&
            merge.ThrowerCurrentLife > 0 && !merge.IAmStore && tapped) {
            ThrowerController* thrower = Port<ThrowerController>::Get();
            if (mm->LessEnergyCheck()) {
                if (thrower) thrower->EnergyChecked(false);
                if (selected() && thrower) thrower->ThrowFrom(this);
            } else {
                if (Engine::Current()->prefs().GetInt(GameConstraints::LessEnergy, 0) == 1) mm->LessEnergyFunction();
                if (thrower) thrower->EnergyChecked(true);
            }
        } else if (!ObjectWasMoving && tapped) {
            // A drag that found no cell is not a tap: a collectible carried over a full
            // cell and let go must go back, not be cashed in.
            OnTap();
        }
    }
    readytomerge = readtoswap = ObjectWasMoving = false;
    // A stack count changed: the cells it describes go into the same commit.
    if (mm->storageChanges != storageBefore) mm->CommitBoard();
    Show(ItemSelectImage, true);
    preObj = gameObject();
    TaskEvents::TaskProductDataUpdate(merge.GridID);
    mm->FindOutItemsThatReadyToMerge();
}

Routine MergeInfo::ShowNoticeFor(Ref<GameObject> notice, double seconds) {
    if (GameObject* g = notice.get()) g->SetActive(true);
    co_await WaitSeconds(seconds);
    // Looked up again because the notice may have gone during the wait.
    if (GameObject* g = notice.get()) g->SetActive(false);
}

// ---- Merge, move, use --------------------------------------------------------------------

void MergeInfo::MergeObjects(MergeInfo* m) {
    auto* mm = MergeManager::Instance;
    if (!m || !mm) return;
    // Both pulses stop before the checks below, so even a refused merge ends the hint.
    StopBounceItem();
    m->StopBounceItem();
    if (m->merge.itemcategory != merge.itemcategory) return;
    if ((merge.AmISimpleMergeType() || merge.AmIItemThrower()) &&
        (m->merge.ThrowerIndex != merge.ThrowerIndex || m->merge.MainItemIndex != merge.MainItemIndex))
        return;
    const int lambda = merge.MergeLevelIndex;
    const bool automatic = merge.AmIAmutomaticItemThrower();
    if (m->InStorage()) {
        // Joins the stack, whatever its level.
        SaveStorageData();
        // The stack count is raised before this, while the view still carries the record that
        // names the stack.
        mm->DisableThisItem(this, Slot.get());
        if (!automatic) {
            SlotID = kStorageId;
            merge.IAmStore = true;
        }
    } else if (InStorage()) {
        // The target takes the higher level and this view is given up: two items of level 2 ask
        // for level 3 on the target. If the target refuses, as the shared rule does at the top
        // level, the stack count stays untouched and this view returns to its storage cell.
        if (m->MergeAction(lambda + 1, true)) {
            // Pool first: the stack's fresh copy then takes the storage cell this view leaves.
            mm->DisableThisItem(this, Slot.get());
            RemoveStorageData();
        } else {
            MoveToOriginalPosition();
        }
    } else {
        // Sent home before the merge is tried, so a refusal needs no step of its own. On success
        // the view is given up before the trip is over.
        MoveToOriginalPosition();
        if (m->MergeAction(lambda + 1, true)) mm->DisableThisItem(this, Slot.get());
    }
    for (MergeInfo* v : {this, m}) {
        v->Show(v->ItemSelectImage, false);
        v->Show(v->gridFullPanel, false);
        v->Show(v->throwerPurchasePanel, false);
    }
}

void MergeInfo::MoveIntoCell(ItemSlotInfo* S) {
    auto* mm = MergeManager::Instance;
    // Both the flag and the reference must show the cell empty; otherwise nothing changes and an
    // item standing there keeps its place.
    if (!S || !S->slotInfo.Empty || S->MergeItemStore || !mm) return;
    // The old cell is let go before the new one is taken. Slot and the cell's MergeItemStore must
    // name each other, and EmptyMe must follow them, or the cell left behind would stay closed to
    // dragged items.
    if (ItemSlotInfo* old = Slot.get()) {
        old->MergeItemStore.reset();
        old->EmptyMe(true);
    }
    Slot = S;
    S->MergeItemStore = this;
    S->EmptyMe(false);
    gameObject()->SetParent(S->gameObject(), true);
    // Asked now because the branches below change the storage flag and SlotID.
    const bool fromBoard = !InStorage();
    if (S->ParentID == kStorageId) {
        if (fromBoard) {
            merge.IAmStore = true;
            SlotID = kStorageId;
            StopBounceItem();
            DrawAt(gameObject(), kReleasedOrder);
            if (merge.ItemTypeIndex == -1) {
                SetIdlePulse(false);
                Show(ThrowerIndicator, false);
            }
            // Asked before this item is added, or the count would already include it. With a count
            // of 0 the item stays as the visible view of a new stack; with 3 the count goes up and
            // the view is given back.
            const bool stacked = SaveDataScript::IntGetSaveData(ProductName()) > 0;
            SaveStorageData();
            if (stacked) mm->DisableThisItem(this, S);
        }
        PreviousItemSlotInfo = S;
    } else if (!fromBoard) {
        merge.IAmStore = false;
        SlotID = S->ParentID;
        if (merge.ItemTypeIndex == -1) {
            SetIdlePulse(merge.StartThrowItem);
            TakeOutThrower();
        }
        // By now the storage cell has been emptied above and this view has left it, so the stack's
        // next copy can stand there.
        RemoveStorageData();
    }
    if (!merge.Empty) {
        // The view is a child of the cell by now, so local zero is the cell's own position and
        // becomes the new home.
        transform().SetLocalPosition({0, 0, 0});
        transform().SetLocalRotation(0);
        myoriginalposition = {0, 0, 0};
        NormalDrawOrder(gameObject());
    }
}

void MergeInfo::MoveToOriginalPosition() {
    if (auto* box = col2D.get()) box->SetEnabled(false);
    // This flag and the disabled box keep the view out of presses and contacts for the 0.35
    // seconds of the trip. Only the completion callback undoes the two, so anything that cuts the
    // tween short has to restore both itself.
    MoveToOriginCheck = true;
    // The callback holds a Ref because the view may be gone before the tween ends; it then does
    // nothing.
    Ref<MergeInfo> self(this);
    Tweens::LocalMove(gameObject(), myoriginalposition, 0.35f).SetEase(Ease::Linear).OnComplete([self] {
        MergeInfo* v = self.get();
        if (!v) return;
        NormalDrawOrder(v->gameObject());
        if (auto* box = v->col2D.get()) box->SetEnabled(true);
        v->MoveToOriginCheck = false;
    });
}

void MergeInfo::BackToOriginAfterMerging() {
    notready = true;
    MoveToOriginalPosition();
    // Down again before the tween has finished; from here MoveToOriginCheck alone keeps input out
    // until the view is home.
    notready = false;
    ApplyPicture();
}

void MergeInfo::OnTap() {
    // The release that calls this has just sent the item home, so its move-back flag is
    // always up here; an item that was really waiting was turned away when released.
    if (notready || !selected() || merge.IAmStore) return;
    const bool collectible = merge.AMICoin() || merge.AMIGem() || merge.AMIXP() || merge.AMIEnergy();
    if (CollectibleController* kind = collectible ? CollectibleController::For(merge.itemcategory) : nullptr) {
        // Collect gets the view while it still stands in its cell; only then is it given back.
        // Without a controller for the category nothing is collected and the item stays.
        kind->Collect(this);
        if (auto* mm = MergeManager::Instance) mm->DisableThisItem(this, Slot.get());
    }
}

// ---- Per frame, marks, thrower time -------------------------------------------------------

void MergeInfo::MergeUpdate() {
    if (merge.AmIAmutomaticItemThrower()) {
        if (auto* a = Port<AutomaticThrowerController>::Get()) a->UpdateThrower(this);
        return;
    }
    // A thrower recharges only while it works, stands on the board, has finished its take-out and
    // lacks life: 4 of 5 goes on, 5 of 5 stops.
    if (!merge.AmIItemThrower() || merge.ThrowerDestroyCheck || !merge.StartThrowItem || !UnStoreCheck ||
        merge.IAmStore || merge.ThrowerCurrentLife >= merge.ThrowerTotalLife)
        return;
    // The first frame of a recharge starts the time at 0 and saves it. The flag keeps later frames
    // from starting it over.
    if (!merge.TimerSaveCheck) {
        merge.TimeLeft = 0;
        merge.TimerSaveCheck = true;
        SaveThrowerTime();
    }
    if (auto* t = Port<ThrowerController>::Get()) t->AdvanceRecharge(this);
}

void MergeInfo::CheckData() {
    // A working thrower on the board keeps its marks as they are, and in storage its two
    // indicators go off. Other items fall through and lose the indicator and the required marks.
    if (merge.AmIAmutomaticItemThrower() || (merge.AmIItemThrower() && merge.StartThrowItem)) {
        if (merge.IAmStore) {
            Show(ThrowerIndicator, false);
            Show(ItemThrowerIndicatorImage, false);
        }
        return;
    }
    Show(ThrowerIndicator, false);
    // No task asks for board products yet, so no item shows the "required" mark.
    Show(RequiredItemTick, false);
    Show(RequiredItemBG, false);
}

std::string MergeInfo::ThrowerTimeKey() const { return ThrowerClock::KeyOf(*this); }

void MergeInfo::SaveThrowerTime() const { ThrowerClock::Save(*this); }

void MergeInfo::purchasePanelButtonDecider(bool check) {
    // An item type of -1 is what MoveIntoCell also treats as a thrower; for other items the call
    // does nothing.
    if (merge.ItemTypeIndex != -1) return;
    if (Text* t = throwerPurchasePanelPriceText.get()) t->text = "Free";
    refillButtonUsable = check;
}

void MergeInfo::SetIdlePulse(bool on) {
    if (auto* t = Port<ThrowerController>::Get()) t->IdlePulse(this, on);
}

// ---- Hints --------------------------------------------------------------------------------

void MergeInfo::BounceItemReadyToMerge(float speed) {
    // The speed argument is passed on as the seconds of one swing, so a larger number pulses more
    // slowly. The picture waits 1 second, then grows to 1.2 times its rest size and back.
    PulsePicture(PicturePulse::Hint, 1.2f, speed, Ease::InBounce, 1);
}

void MergeInfo::StopBounceItem() {
    // The hint shares its tween with the other kinds of pulse, and those must go on running when a
    // hint ends.
    if (pulseKind_ == PicturePulse::Hint) StopPicturePulse();
}

// ---- Animated sizes -------------------------------------------------------------------------

TweenHandle MergeInfo::ScaleTo(float to, float seconds, Ease ease) {
    pressDipped_ = false;
    scaleTween_.Kill();
    scaleTween_ = Tweens::Scale(gameObject(), to, seconds).SetEase(ease);
    return scaleTween_;
}

void MergeInfo::PressDip() {
    ScaleTo(kBoardScale * kPressDip, kPressSeconds);
    pressDipped_ = true;
}

void MergeInfo::EndPressDip() {
    if (pressDipped_) ScaleTo(kBoardScale, kPressSeconds);
}

void MergeInfo::MergePop() {
    // Killed before the scale drops to 0, so that an older tween cannot write over the start of
    // the pop.
    scaleTween_.Kill();
    transform().SetLocalScale({0, 0, 1});
    ScaleTo(kBoardScale, 0.5f, Ease::OutBack);
}

Vector2 MergeInfo::PictureRestSize() const {
    // Every view is a copy of the board's item template, so the template's picture is the
    // size a pulse grows from and returns to, whatever a copy was doing when it was made.
    if (MergeManager* mm = MergeManager::Instance)
        if (GameObject* tmpl = mm->ItemPrefab.get())
            if (const Image* img = tmpl->GetComponent<Image>()) return img->size;
    const Image* picture = spriterenderer.get();
    return picture ? picture->size : Vector2{};
}

void MergeInfo::PulsePicture(PicturePulse kind, float to, float seconds, Ease ease, float delay) {
    // One pulse at a time: the old one ends and the size is back at rest before a new one starts.
    StopPicturePulse();
    Image* picture = spriterenderer.get();
    if (!picture || kind == PicturePulse::None) return;
    const Vector2 rest = PictureRestSize();
    Ref<Image> pic(picture);
    pulseKind_ = kind;
    // The tween runs a factor, not a size: with a rest size of 80 x 60 and a target of 1.2 the
    // picture swings between 80 x 60 and 96 x 72. The endless loop ends only when the tween is
    // killed.
    pulseTween_ = Tweens::Value(1.0f, to, seconds,
                                [pic, rest](float s) {
                                    if (Image* p = pic.get()) p->size = {rest.x * s, rest.y * s};
                                })
                      .SetTarget(picture)
                      .SetEase(ease)
                      .SetLoops(-1, LoopType::Yoyo)
                      .SetDelay(delay);
}

void MergeInfo::StopPicturePulse() {
    // The kill precedes the size reset below, so no later tween step can undo it.
    pulseTween_.Kill();
    pulseTween_ = {};
    pulseKind_ = PicturePulse::None;
    if (Image* picture = spriterenderer.get()) picture->size = PictureRestSize();
}

// ---- Storage stacks -------------------------------------------------------------------------

void MergeInfo::SaveStorageData() { MergeInfoStorage::AddToStack(*this); }

void MergeInfo::RemoveStorageData() { MergeInfoStorage::TakeFromStack(*this); }

void MergeInfo::TakeOutThrower() {
    // A new take-out replaces one still waiting, so an older routine cannot raise UnStoreCheck too
    // early.
    if (takeOut_) StopCoroutine(takeOut_);
    takeOut_ = StartCoroutine(TakeOutRoutine());
}

Routine MergeInfo::TakeOutRoutine() {
    // Down until the next frame, which keeps MergeUpdate from recharging on values that are being
    // reset here.
    UnStoreCheck = false;
    Show(ItemThrowerIndicatorImage, true);
    merge.TimeLeft = 0;
    // A working thrower comes out of storage drained and has to recharge: 4 of 5 becomes 0 of 5.
    // Throwers of main item 2 keep their life.
    if (merge.MainItemIndex != 2 && merge.StartThrowItem) {
        Show(TimerClockObject, true);
        merge.ThrowerCurrentLife = 0;
    }
    if (auto* clock = TimerClockImage.get()) clock->fillAmount = 0;
    if (!merge.StartThrowItem) Show(ItemThrowerIndicatorImage, false);
    co_await NextFrame();
    UnStoreCheck = true;
}

}  // namespace hv
