#include "game/board/MergeInfo.h"

#include "engine/ui/Image.h"
#include "game/board/MergeManager.h"

namespace hv {

void MergeInfo::AdjustLock(bool lock) {
    merge.IAmLock = lock;
    if (auto* web = WebSprite.get()) web->SetActive(lock);
    if (auto* img = spriterenderer.get()) img->color = lock ? Color{1, 1, 1, 0.47f} : Color{1, 1, 1, 1};
}

void MergeInfo::AdjustCoverLock(bool lock) {
    merge.IAMCoverd = lock;
    if (auto* cover = CoverdSprite.get()) cover->SetActive(lock);
}

void MergeInfo::ApplyPicture() {
    auto* img = spriterenderer.get();
    auto* mm = MergeManager::Instance;
    if (!img || !mm) return;
    if (const ProductIDsData* p = mm->Product(merge.Identity())) img->sprite = p->ProductSprite;
}

void MergeInfo::SetMergeItem() {
    ApplyPicture();
    merge.Empty = false;
}

std::string MergeInfo::ThrowerTimeKey() const {
    return ThrowerTimeSave + std::to_string(merge.MainItemIndex) + std::to_string(merge.ThrowerIndex) +
           std::to_string(merge.ItemTypeIndex) + std::to_string(merge.MergeLevelIndex);
}

}  // namespace hv
