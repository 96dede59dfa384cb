#include "game/board/MergeInfoStorage.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "game/board/ItemSlotInfo.h"
#include "game/board/MergeInfo.h"
#include "game/board/MergeManager.h"
#include "game/board/SaveDataScript.h"
#include "game/board/SetOfItemManager.h"
#include "game/board/SoundPlayer.h"
#include "game/content/GameConstraints.h"

namespace hv {

namespace {
constexpr int kStorageId = GameConstraints::StorageId;
constexpr int kReleasedOrder = 3;  // the draw order of an item at rest after a release
}  // namespace

void MergeInfoStorage::AddToStack(MergeInfo& item) {
    const std::string name = item.ProductName();
    SaveDataScript::IntSaveData(name, SaveDataScript::IntGetSaveData(name) + 1);
    if (auto* mm = MergeManager::Instance) ++mm->storageChanges;
    if (auto* mm = MergeManager::Instance)
        if (auto* storage = mm->SetOfItemManagerStore.get()) storage->SlotAmountShow(name);
    SoundPlayer::PlaySound("InventoryItemPlaceSound");
}

void MergeInfoStorage::TakeFromStack(MergeInfo& item) {
    const std::string name = item.ProductName();
    const int count = SaveDataScript::IntGetSaveData(name) - 1;
    SaveDataScript::IntSaveData(name, count < 0 ? 0 : count);
    auto* mm = MergeManager::Instance;
    if (mm) ++mm->storageChanges;
    ItemSlotInfo* prev = item.PreviousItemSlotInfo.get();
    if (!mm || !prev) return;
    SetOfItemManager* owner = prev->setofitemmanager.get();
    if (count > 0 && !prev->MergeItemStore) {
        // The stack stays: a fresh copy of the item stands in the storage cell again.
        GameObject* copy = item.scene()->Instantiate(*item.gameObject(), prev->gameObject());
        copy->transform().SetLocalPosition({0, 0, 0});
        copy->transform().SetLocalScale({0.5f, 0.5f, 1});
        copy->SetActive(true);
        MergeInfo* v = copy->GetComponent<MergeInfo>();
        v->merge = item.merge;
        v->merge.IAmStore = true;
        v->merge.Empty = false;
        v->SlotID = kStorageId;
        v->Slot = prev;
        v->PreviousItemSlotInfo = prev;
        // The copy shares nothing animated with the item: its picture rests, and the
        // handles it was copied with belong to the item's tweens.
        v->scaleTween_ = {};
        v->pulseTween_ = {};
        v->pulseKind_ = MergeInfo::PicturePulse::None;
        if (Image* pic = v->spriterenderer.get()) pic->size = v->PictureRestSize();
        v->drag = v->pretouch = false;
        v->notready = v->MoveToOriginCheck = false;
        v->myoriginalposition = {0, 0, 0};
        copy->overrideSorting = true;
        copy->sortingOrder = kReleasedOrder;
        v->Show(v->ItemSelectImage, false);
        prev->MergeItemStore = v;
        prev->EmptyMe(false);
    }
    if (owner) owner->SlotAmountShow("");
}

}  // namespace hv
