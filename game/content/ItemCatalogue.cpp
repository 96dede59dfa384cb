/*
 * Resolves the four catalogue indices into pointers by walking the tree one bounds-checked step at
 * a time. The other lookups all begin with Line, so a wrong family or line ends as null, or as a
 * count of 0, before anything deeper is touched. The returned pointers point into the catalogue's
 * own vectors and stay valid only while those are left unchanged.
 */
#include "game/content/ItemCatalogue.h"

namespace hv {

namespace {
template <class T>
const T* At(const std::vector<T>& items, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= items.size()) return nullptr;
    return &items[static_cast<std::size_t>(index)];
}
}  // namespace

const ItemSpritesCategory* ProductDataMainScriptable::Line(int mainItemIndex, int throwerIndex) const {
    const ItemSprites* family = At(itemSprites, mainItemIndex);
    return family ? At(family->itemSpritesCategory, throwerIndex) : nullptr;
}

const ProductIDsData* ProductDataMainScriptable::Product(int mainItemIndex, int throwerIndex, int itemTypeIndex,
                                                         int mergeLevelIndex) const {
    const ItemSpritesCategory* line = Line(mainItemIndex, throwerIndex);
    if (!line) return nullptr;
    if (itemTypeIndex == -1) {
        const SpriteData* level = At(line->spriteData, mergeLevelIndex);
        return level ? &level->productIDsData : nullptr;
    }
    const MergeSprites* type = At(line->MergeSprites, itemTypeIndex);
    if (!type) return nullptr;
    const MergeItemData* item = At(type->MergeItem, mergeLevelIndex);
    return item ? &item->productIDsData : nullptr;
}

const ProductIDsData* ProductDataMainScriptable::Product(const ProductRef& ref) const {
    return Product(ref.MainThrowerIndex, ref.ThrowerIndex, ref.ItemTypeIndex, ref.ItemMergeLevel);
}

const SpriteData* ProductDataMainScriptable::ThrowerLevel(int mainItemIndex, int throwerIndex,
                                                          int mergeLevelIndex) const {
    const ItemSpritesCategory* line = Line(mainItemIndex, throwerIndex);
    return line ? At(line->spriteData, mergeLevelIndex) : nullptr;
}

// The highest valid merge level is this count minus one; an existing but empty chain also gives 0.
std::size_t ProductDataMainScriptable::LevelCount(int mainItemIndex, int throwerIndex, int itemTypeIndex) const {
    const ItemSpritesCategory* line = Line(mainItemIndex, throwerIndex);
    if (!line) return 0;
    if (itemTypeIndex == -1) return line->spriteData.size();
    const MergeSprites* type = At(line->MergeSprites, itemTypeIndex);
    return type ? type->MergeItem.size() : 0;
}

}  // namespace hv
