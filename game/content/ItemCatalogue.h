#pragma once
// The item catalogue: every thing that can lie on a board, as one tree of families,
// thrower lines, thrower levels, thrown item types and their merge chains. Loaded once
// from content and only read afterwards. An item is identified by four indices into
// this tree (family, line, type or -1 for the thrower itself, merge level); lookups
// index the arrays directly and return null for an identity outside them, so a stale
// saved record can be recognised instead of followed.
#include <cstddef>
#include <string>
#include <vector>

#include "game/content/ItemsCategory.h"
#include "game/content/ProductRef.h"

namespace hv {

// One product of the catalogue. Its four indices always equal its own position in the
// tree (the loader refuses content where they do not).
struct ProductIDsData {
    std::string ProductName;    // display name, and the key tasks and storage counts use
    std::string ProductSprite;  // picture name (assets/sprites/<name>.png)
    ItemsCategory itemcategory = ItemsCategory::SimpleMergeItem;
    int MainThrowerIndex = 0;
    int ThrowerIndex = 0;
    int ItemTypeIndex = 0;
    int ItemMergeLevel = 0;
    int DuplicatePrice = 2;
    int SellPrice = 2;

    ProductRef Ref() const { return {MainThrowerIndex, ThrowerIndex, ItemTypeIndex, ItemMergeLevel}; }
};

// One merge level of a thrower line: a working thrower when StartThrowItem is set,
// otherwise a thrower part that must be merged further.
struct SpriteData {
    bool StartThrowItem = false;
    float ThrowerEnergyRegainSpeed = 1.0f;
    float ThrowerEnergyFillTime = 10.0f;
    int MaxThrowItem = 30;
    int ThrowerCurrentLife = 30;
    int ThrowItemMinLevel = 0;
    int ThrowItemMaxLevel = 0;  // exclusive
    ProductIDsData productIDsData;
    std::vector<int> ThrowerPricesArray{1, 2, 3, 4, 5, 6, 7};
};

// One level of a thrown item type.
struct MergeItemData {
    ProductIDsData productIDsData;
};

// One item type a line throws: its merge chain, lowest level first.
struct MergeSprites {
    std::vector<MergeItemData> MergeItem;
};

// One thrower line: the thrower's own levels and the item types it throws.
struct ItemSpritesCategory {
    std::string ItemName;
    bool ThrowerDestory = false;
    bool AutoThrowerCheck = false;
    std::vector<SpriteData> spriteData;
    std::vector<::hv::MergeSprites> MergeSprites;
};

// One family of thrower lines. Family 2 holds the collectibles.
struct ItemSprites {
    std::string ProductType;
    std::string ThrowerDescription;
    std::string ThrowerDescriptionMax;
    std::vector<ItemSpritesCategory> itemSpritesCategory;
};

// The catalogue root.
struct ProductDataMainScriptable {
    std::vector<ItemSprites> itemSprites;

    // The thrower line (family, line), or null when outside the tree.
    const ItemSpritesCategory* Line(int mainItemIndex, int throwerIndex) const;
    // The product of an identity, or null when any index is outside the tree.
    const ProductIDsData* Product(int mainItemIndex, int throwerIndex, int itemTypeIndex, int mergeLevelIndex) const;
    const ProductIDsData* Product(const ProductRef& ref) const;
    // The thrower level record of (family, line, level), or null.
    const SpriteData* ThrowerLevel(int mainItemIndex, int throwerIndex, int mergeLevelIndex) const;
    // Number of levels of the chain an identity belongs to (spriteData for type -1,
    // the type's MergeItem otherwise); 0 when the chain does not exist.
    std::size_t LevelCount(int mainItemIndex, int throwerIndex, int itemTypeIndex) const;
};

// A second catalogue-shaped asset kind that the game carries but never reads.
struct MergeItemScriptable {
    std::vector<ItemSpritesCategory> itemSpritesCategory;
};

// Fixed places in the catalogue that game code refers to by number.
namespace catalogue_ids {
inline constexpr int kCollectibleFamily = 2;
inline constexpr int kFreeThrowerLine = 0;      // family 2: throws without energy
inline constexpr int kCurrencyThrowerLine = 1;  // family 2: type 0 level 0 is the bonus item
inline constexpr ProductRef kBonusItem{2, 1, 0, 0};
inline constexpr ProductRef kTutorialPart{0, 0, -1, 2};        // two lie free on the start board
inline constexpr ProductRef kTutorialBuriedPart{0, 0, -1, 3};  // one lies buried on it
inline constexpr ProductRef kFirstWorkingThrower{0, 0, -1, 4};
inline constexpr ProductRef kRewardThrower{0, 5, -1, 4};
}  // namespace catalogue_ids

}  // namespace hv
