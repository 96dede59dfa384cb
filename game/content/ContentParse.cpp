#include "game/content/ContentParse.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <set>
#include <string_view>
#include <system_error>

#include "engine/platform/FolderFiles.h"
#include "game/content/GameConstraints.h"

namespace hv::content_parse {

using content_json::Child;
using content_json::Need;
using content_json::ObjectReader;
using content_json::ReadFloat;
using content_json::ReadFloatAt;
using content_json::ReadInt;
using content_json::ReadIntAt;
using content_json::TakeFloat;
using content_json::TakeInt;

namespace {

// Two values at this ceiling add up to 2,000,000,000, which still fits a 32-bit int; three do not.
constexpr std::int64_t kBig = 1'000'000'000;  // ceiling for prices, amounts and counts

// Product names are also preference keys (storage stack counts), so they must not meet
// the game's own keys. Prefix keys are followed by ids, e.g. "SideTask3".
constexpr std::array<std::string_view, 40> kReservedKeys = {
    GameConstraints::CanUserBuyFreeRecharge,
    GameConstraints::ClearAllPref,
    "ClickOnChoiceButtonTutorial",
    "ClickOnMainTaskButton",
    GameConstraints::Coins,
    "CollectedFreeEnergy",
    "Current_Day",
    "Current_Day_Save",
    "DialogTutorial",
    GameConstraints::Energy,
    GameConstraints::FirstTimeEXPRewardClaim,
    "First_Time_Reward_Claim",
    "First_Time_Task_Panel_Hand_Animation",
    GameConstraints::Gems,
    GameConstraints::RewardQueue,
    GameConstraints::StorageIndex,
    GameConstraints::StorageCellTutorial,
    "InfoPanelTutorial",
    "ItemStoreSaveData",
    GameConstraints::ItemsCreationCount,
    GameConstraints::LessEnergy,
    GameConstraints::Level,
    GameConstraints::LevelProgression,
    "MAPANIMATION",
    GameConstraints::ThrownItemsFromWholeLine,
    "MergeTableTapHandAnimation",
    GameConstraints::ReduceTimeEnergy,
    GameConstraints::StorageCellsBought,
    "SecondTimePartMerge",
    "Second_Time_Task_Panel_Hand_Animation",
    "SideTaskTutorial",
    "SimpleItemUseButtonTutorialHand",
    "SimpleMergeItemStore",
    "StorageItemUseTutorial",
    "Tap_On_Currency_Thrower",
    "Tap_On_Second_Thrower",
    "TaskPanelCloseButtonFirstTime",
    "TextOnFirstThrower",
    GameConstraints::TimerEnergy,
    "To_Be_Continue_Text",
};
constexpr std::array<std::string_view, 13> kReservedPrefixes = {
    GameConstraints::GameVersion,
    GameConstraints::SetItems,
    "ItemMaxLevelStore",
    GameConstraints::ThrowerTimeSave,
    "TaskCCompleteString",
    "CompleteTaskCompleteString",
    "CurrentBuyEnergyCrownRequired",
    "SideTask",
    "TaskStartTimerSaveString",
    "TaskCompleteDurationSaveString",
    GameConstraints::TotalLevelProgression,
    "userConsent",
    "SideTaskDataSave",
};

// A name is reserved if it equals a fixed key, or if it starts with a reserved prefix and the rest
// is only digits and '-'. "SideTask3" and "SideTask1-2" are reserved, "SideTasks" is not. The
// comparison is case-sensitive.
bool IsReservedKey(const std::string& name) {
    for (std::string_view key : kReservedKeys) {
        if (name == key) return true;
    }
    for (std::string_view prefix : kReservedPrefixes) {
        if (name.size() >= prefix.size() && name.compare(0, prefix.size(), prefix) == 0) {
            // Starts true so that a name equal to the bare prefix, which has no characters left to
            // test, is reserved too.
            bool idsOnly = true;
            for (std::size_t i = prefix.size(); i < name.size(); ++i) {
                // isdigit is undefined for negative values, which a plain char can hold for
                // non-ASCII bytes, hence the cast.
                if (!std::isdigit(static_cast<unsigned char>(name[i])) && name[i] != '-') idsOnly = false;
            }
            // A failed prefix must not end the search, because a longer one may still match.
            // "SideTaskDataSave1" fails for "SideTask", as "DataSave1" is no id, and is then
            // caught by "SideTaskDataSave" with the rest "1".
            if (idsOnly) return true;
        }
    }
    return false;
}

// The readers of a member's value below take the reader holding it and the member's key,
// and write the member's path only for a message.
bool ReadPoint2(const ObjectReader& at, std::string_view key, const json& v, Point2& out) {
    const FileErrors& e = at.errors();
    if (!v.is_array() || v.size() != 2) {
        e.Add(at.PathOf(key), "must be a position [x, y]");
        return false;
    }
    Point2 p;
    const bool ok = (TakeFloat(v[0], p.x, -1e9, 1e9) || ReadFloatAt(e, v[0], at.PathOf(key), 0, p.x)) &&
                    (TakeFloat(v[1], p.y, -1e9, 1e9) || ReadFloatAt(e, v[1], at.PathOf(key), 1, p.y));
    if (ok) out = p;
    return ok;
}

bool ReadPoint3(const ObjectReader& at, std::string_view key, const json& v, Point3& out) {
    const FileErrors& e = at.errors();
    if (!v.is_array() || v.size() != 3) {
        e.Add(at.PathOf(key), "must be a vector [x, y, z]");
        return false;
    }
    Point3 p;
    const bool ok = (TakeFloat(v[0], p.x, -1e9, 1e9) || ReadFloatAt(e, v[0], at.PathOf(key), 0, p.x)) &&
                    (TakeFloat(v[1], p.y, -1e9, 1e9) || ReadFloatAt(e, v[1], at.PathOf(key), 1, p.y)) &&
                    (TakeFloat(v[2], p.z, -1e9, 1e9) || ReadFloatAt(e, v[2], at.PathOf(key), 2, p.z));
    if (ok) out = p;
    return ok;
}

// A product reference: {"MainThrowerIndex", "ThrowerIndex", "ItemTypeIndex", "ItemMergeLevel"}
// or the short form [family, line, type, level].
bool ReadProductRef(const ObjectReader& at, std::string_view key, const json& v, ProductRef& out) {
    const FileErrors& e = at.errors();
    ProductRef ref;
    if (v.is_array()) {
        if (v.size() != 4) {
            e.Add(at.PathOf(key), "a product reference is [family, line, type, level]");
            return false;
        }
        const auto read = [&](std::size_t i, int& field, std::int64_t lo) {
            return TakeInt(v[i], field, lo, kBig) || ReadIntAt(e, v[i], at.PathOf(key), i, field, lo, kBig);
        };
        const bool ok = read(0, ref.MainThrowerIndex, 0) && read(1, ref.ThrowerIndex, 0) &&
                        read(2, ref.ItemTypeIndex, -1) && read(3, ref.ItemMergeLevel, 0);
        if (ok) out = ref;
        return ok;
    }
    ObjectReader o(e, v, at, key);
    if (!o.ok()) return false;
    bool ok = o.Int("MainThrowerIndex", ref.MainThrowerIndex, 0, kBig, Need::Required);
    ok = o.Int("ThrowerIndex", ref.ThrowerIndex, 0, kBig, Need::Required) && ok;
    ok = o.Int("ItemTypeIndex", ref.ItemTypeIndex, -1, kBig, Need::Required) && ok;
    ok = o.Int("ItemMergeLevel", ref.ItemMergeLevel, 0, kBig, Need::Required) && ok;
    if (ok) out = ref;
    return ok;
}

std::string RefText(const ProductRef& r) {
    return "(" + std::to_string(r.MainThrowerIndex) + ", " + std::to_string(r.ThrowerIndex) + ", " +
           std::to_string(r.ItemTypeIndex) + ", " + std::to_string(r.ItemMergeLevel) + ")";
}

// ThrownItem is for what an order asks the player to hand in, where a thrower level is refused.
// AnyProduct is for rewards, start items and queued items, which may be throwers as well.
enum class RefKind { AnyProduct, ThrownItem };

// Checks that a reference resolves in the catalogue (when the catalogue could be read).
// `path` gives the reference's path, asked for only when there is a fault.
template <class PathOf>
void CheckRefAt(ParseContext& ctx, const FileErrors& e, const PathOf& path, const ProductRef& ref, RefKind kind) {
    if (kind == RefKind::ThrownItem && ref.ItemTypeIndex < 0) {
        e.Add(path(), "a required product must be a thrown item (ItemTypeIndex 0 or more), not a thrower level");
        return;
    }
    if (ctx.catalogueLoaded && !ctx.content.catalogue.Product(ref)) {
        e.Add(path(), "product " + RefText(ref) + " does not exist in the catalogue");
    }
}

void CheckRef(ParseContext& ctx, const ObjectReader& at, std::string_view key, const ProductRef& ref, RefKind kind) {
    CheckRefAt(
        ctx, at.errors(), [&] { return at.PathOf(key); }, ref, kind);
}

bool ReadRefField(ParseContext& ctx, ObjectReader& o, std::string_view key, ProductRef& out, RefKind kind) {
    const json* v = o.Get(key, Need::Required);
    if (!v || !ReadProductRef(o, key, *v, out)) return false;
    CheckRef(ctx, o, key, out, kind);
    return true;
}

// `key` names the member of `at` the fault is reported at; empty: `at` itself.
void CheckCharacter(ParseContext& ctx, const FileErrors& e, const ObjectReader& at, std::string_view key,
                    CharacterName who, int expression, bool needPortrait) {
    if (!ctx.charactersLoaded) return;
    const auto path = [&] { return key.empty() ? at.path() : at.PathOf(key); };
    const auto& cast = ctx.content.gameRequiredData.AllCharacters.characterdatascriptable;
    const auto index = static_cast<std::size_t>(who);
    const std::string name(CharacterNameNames()[index]);
    if (index >= cast.size()) {
        e.Add(path(), "character " + name + " is not in the character list");
        return;
    }
    if (!needPortrait) return;
    const auto& sprites = cast[index].ExpressionSprites;
    const std::string expr(ExpressionNameNames()[static_cast<std::size_t>(expression)]);
    if (static_cast<std::size_t>(expression) >= sprites.size() ||
        sprites[static_cast<std::size_t>(expression)].empty()) {
        e.Add(path(), "character " + name + " has no " + expr + " expression picture");
    }
}

void ParseDialogLine(ParseContext& ctx, const FileErrors& e, const json& v, const ObjectReader& list,
                     std::string_view key, std::size_t index, DialogSystem& line) {
    ObjectReader o(e, v, list, key, index);
    if (!o.ok()) return;
    const bool named = o.Enum("characterName", line.characterName, CharacterNameNames(), Need::Required);
    const bool expressed = o.Enum("expressionName", line.expressionName, ExpressionNameNames()) ||
                           !o.Get("expressionName", Need::Optional);
    o.Enum("imageSize", line.imageSize, ImageSizeNames());
    o.Enum("imagePosition", line.imagePosition, ImagePositionNames());
    o.Enum("imageDirection", line.imageDirection, ImageDirectionNames());
    o.Enum("Narrator", line.Narrator, NarratorCheckNames());
    o.String("Dialog", line.Dialog, Need::Required, false);
    if (line.Narrator == NarratorCheck::Narrator) {
        // A narrator card takes its name from character 0 and shows no portrait.
        CheckCharacter(ctx, e, o, "Narrator", CharacterName::Narrator, 0, false);
    } else if (named && expressed) {
        CheckCharacter(ctx, e, o, {}, line.characterName, static_cast<int>(line.expressionName), true);
    }
}

void ParseDialogLines(ParseContext& ctx, ObjectReader& o, std::string_view key, std::vector<DialogSystem>& out,
                      Need need) {
    const json* a = o.Array(key, need);
    if (!a) return;
    out.resize(a->size());
    for (std::size_t i = 0; i < a->size(); ++i) ParseDialogLine(ctx, o.errors(), (*a)[i], o, key, i, out[i]);
}

void ParseRequired(ParseContext& ctx, const FileErrors& e, const json& v, const ObjectReader& list,
                   std::string_view key, std::size_t index, ProductRequiredData& out) {
    ObjectReader o(e, v, list, key, index);
    if (!o.ok()) return;
    o.Bool("InfoButtonCheck", out.InfoButtonCheck);
    o.Int("ProductAmount", out.ProductAmount, 1, 1000, Need::Required);
    ReadRefField(ctx, o, "productIDsData", out.productIDsData, RefKind::ThrownItem);
}

// AlwaysItem is used for the start rewards of side tasks: they need a product reference whatever
// ProductRequiredCheck says. Normal lets that flag decide between an item and a currency.
enum class RewardUse { Normal, AlwaysItem };

void ParseReward(ParseContext& ctx, const FileErrors& e, const json& v, const ObjectReader& list, std::string_view key,
                 std::size_t index, RewardData& out, RewardUse use) {
    ObjectReader o(e, v, list, key, index);
    if (!o.ok()) return;
    o.Int("RewardAmount", out.RewardAmount, 1, kBig, Need::Required);
    o.Bool("InfoButtonCheck", out.InfoButtonCheck);
    o.Enum("rewardName", out.rewardName, RewardNameNames());
    o.Bool("ProductRequiredCheck", out.ProductRequiredCheck);
    const bool isItem = out.ProductRequiredCheck || use == RewardUse::AlwaysItem;
    if (isItem) {
        ProductRef ref;
        if (ReadRefField(ctx, o, "productIDsData", ref, RefKind::AnyProduct)) out.productIDsData = ref;
        if (use == RewardUse::AlwaysItem && !out.ProductRequiredCheck) {
            e.Add(o.PathOf("ProductRequiredCheck"),
                  "a start reward is always given as an item: set ProductRequiredCheck to true");
        }
    } else {
        if (const json* p = o.Get("productIDsData", Need::Optional); p && !p->is_null()) {
            ProductRef ref;
            if (ReadProductRef(o, "productIDsData", *p, ref)) {
                CheckRef(ctx, o, "productIDsData", ref, RefKind::AnyProduct);
                out.productIDsData = ref;
            }
        }
        if (out.rewardName == RewardName::None) {
            e.Add(o.PathOf("rewardName"), "a currency reward must name its currency (EXP, Gems, Crowns or Energy)");
        }
    }
}

void ParseRewardList(ParseContext& ctx, ObjectReader& o, std::string_view key, std::vector<RewardData>& out,
                     std::size_t maxCount, const std::string& limitWhy, RewardUse use = RewardUse::Normal,
                     Need need = Need::Optional) {
    const json* a = o.Array(key, need);
    if (!a) return;
    if (a->size() > maxCount) {
        o.errors().Add(o.PathOf(key), "at most " + std::to_string(maxCount) + " rewards per list (" + limitWhy + ")");
    }
    out.resize(a->size());
    for (std::size_t i = 0; i < a->size(); ++i) ParseReward(ctx, o.errors(), (*a)[i], o, key, i, out[i], use);
}

void ParseRequiredList(ParseContext& ctx, ObjectReader& o, std::string_view key, std::vector<ProductRequiredData>& out,
                       std::size_t maxCount, Need need = Need::Optional) {
    const json* a = o.Array(key, need);
    if (!a) return;
    if (a->size() > maxCount) {
        o.errors().Add(o.PathOf(key), "at most " + std::to_string(maxCount) +
                                          " required products per order (the panels have that many rows)");
    }
    out.resize(a->size());
    for (std::size_t i = 0; i < a->size(); ++i) ParseRequired(ctx, o.errors(), (*a)[i], o, key, i, out[i]);
}

// Reads a limit from the settings, so settings have to be parsed before any file with reward
// lists. The clamp matters for the cast: a negative int would turn into a huge size_t and the
// limit would never apply.
std::size_t RewardRowLimit(const ParseContext& ctx) {
    return static_cast<std::size_t>(std::max(0, ctx.content.panels.TaskCompleteRewardMaxSpawn));
}

std::size_t ProductRowLimit(const ParseContext& ctx) {
    const PanelLimits& p = ctx.content.panels;
    // The same order is shown in several panels, so the one with the fewest rows decides. If the
    // two settings were 6 and 4 and the fixed choice rows 5, an order could ask for at most 4
    // products.
    int limit = std::min({p.TaskCompleteRequiredProductMaxSpawn, p.SPriteAddCount, panel_fixed::kChoiceProductRows});
    return static_cast<std::size_t>(std::max(0, limit));
}

// ---------------------------------------------------------------- catalogue

// Where the catalogue holds the product at `r`: a thrower level's (type -1) or an item
// type's level. Written out only for a message, so each product keeps its place as four
// numbers rather than as a path.
std::string CataloguePath(const ProductRef& r) {
    std::string path =
        "/itemSprites/" + std::to_string(r.MainThrowerIndex) + "/itemSpritesCategory/" + std::to_string(r.ThrowerIndex);
    if (r.ItemTypeIndex == -1) return path + "/spriteData/" + std::to_string(r.ItemMergeLevel) + "/productIDsData";
    return path + "/MergeSprites/" + std::to_string(r.ItemTypeIndex) + "/MergeItem/" +
           std::to_string(r.ItemMergeLevel) + "/productIDsData";
}

// The product at member "productIDsData" of `parent` (its path written only for a message).
void ParseProduct(ParseContext& ctx, const FileErrors& e, const json& v, const ObjectReader& parent,
                  const ProductRef& position, ProductIDsData& out) {
    ObjectReader o(e, v, parent, "productIDsData");
    if (!o.ok()) return;
    if (o.String("ProductName", out.ProductName, Need::Required, false)) {
        const auto [it, inserted] = ctx.productNames.emplace(out.ProductName, position);
        if (!inserted) {
            e.Add(o.PathOf("ProductName"), "product name \"" + out.ProductName + "\" is already used at " +
                                               CataloguePath(it->second) +
                                               " (names are keys: tasks and storage count items by name)");
        }
        if (IsReservedKey(out.ProductName)) {
            e.Add(o.PathOf("ProductName"),
                  "product name \"" + out.ProductName + "\" is one of the game's own save keys; choose another name");
        }
    }
    if (o.String("ProductSprite", out.ProductSprite, Need::Required, false)) {
        ctx.Picture(
            e, [&] { return o.PathOf("ProductSprite"); }, out.ProductSprite);
    }
    o.Enum("itemcategory", out.itemcategory, ItemsCategoryNames());
    const std::array<std::pair<const char*, int ProductIDsData::*>, 4> indices = {{
        {"MainThrowerIndex", &ProductIDsData::MainThrowerIndex},
        {"ThrowerIndex", &ProductIDsData::ThrowerIndex},
        {"ItemTypeIndex", &ProductIDsData::ItemTypeIndex},
        {"ItemMergeLevel", &ProductIDsData::ItemMergeLevel},
    }};
    const std::array<int, 4> expected = {position.MainThrowerIndex, position.ThrowerIndex, position.ItemTypeIndex,
                                         position.ItemMergeLevel};
    for (std::size_t i = 0; i < indices.size(); ++i) {
        int& field = out.*(indices[i].second);
        if (o.Int(indices[i].first, field, -1, kBig, Need::Required) && field != expected[i]) {
            e.Add(o.PathOf(indices[i].first),
                  std::string(indices[i].first) + " is " + std::to_string(field) + " but the product sits at " +
                      std::to_string(expected[i]) +
                      " (a product's four indices must equal its position in the catalogue)");
        }
    }
    o.Int("DuplicatePrice", out.DuplicatePrice, 0, kBig);
    o.Int("SellPrice", out.SellPrice, 0, kBig);

    const bool thrower = position.ItemTypeIndex == -1;
    if (thrower && !IsThrowerCategory(out.itemcategory)) {
        e.Add(o.PathOf("itemcategory"), "a thrower level must have the category ItemThrower or AutomaticItemThrower");
    }
    if (!thrower && IsThrowerCategory(out.itemcategory)) {
        e.Add(o.PathOf("itemcategory"), "a thrown item cannot be a thrower; thrower levels belong in spriteData");
    }
    if (!thrower) {
        const bool collectibleFamily = position.MainThrowerIndex == catalogue_ids::kCollectibleFamily;
        if (collectibleFamily) {
            // The info panel and the amount tables take the kind from the type index.
            static constexpr std::array<ItemsCategory, 4> kOrder = {ItemsCategory::XP, ItemsCategory::Crystal,
                                                                    ItemsCategory::Crown, ItemsCategory::Energy};
            const auto t = static_cast<std::size_t>(position.ItemTypeIndex);
            if (t < kOrder.size() && out.itemcategory != kOrder[t]) {
                e.Add(o.PathOf("itemcategory"), "collectible type " + std::to_string(t) + " must have the category " +
                                                    std::string(ItemsCategoryName(kOrder[t])) +
                                                    " (family 2 types are in the order XP, gems, coins, energy)");
            }
        } else if (IsCollectibleCategory(out.itemcategory)) {
            e.Add(o.PathOf("itemcategory"), "collectible categories belong to family 2 only");
        }
    }
}

// The level at element `index` of `line`'s "spriteData" (its path written only for a message).
void ParseThrowerLevel(ParseContext& ctx, const FileErrors& e, const json& v, const ObjectReader& line,
                       std::size_t index, const ProductRef& position, SpriteData& out) {
    ObjectReader o(e, v, line, "spriteData", index);
    if (!o.ok()) return;
    o.Bool("StartThrowItem", out.StartThrowItem);
    o.Float("ThrowerEnergyRegainSpeed", out.ThrowerEnergyRegainSpeed, 0.0, 1e6);
    o.Float("ThrowerEnergyFillTime", out.ThrowerEnergyFillTime, 0.0, 1e9);
    o.Int("MaxThrowItem", out.MaxThrowItem, 0, 1'000'000);
    o.Int("ThrowerCurrentLife", out.ThrowerCurrentLife, 0, 1'000'000);
    o.Int("ThrowItemMinLevel", out.ThrowItemMinLevel, 0, 1000);
    o.Int("ThrowItemMaxLevel", out.ThrowItemMaxLevel, 0, 1000);
    o.IntArray("ThrowerPricesArray", out.ThrowerPricesArray, 0, kBig);
    if (const json* p = o.Get("productIDsData", Need::Required)) {
        ParseProduct(ctx, e, *p, o, position, out.productIDsData);
    }
    if (out.ThrowItemMaxLevel < out.ThrowItemMinLevel) {
        e.Add(o.PathOf("ThrowItemMaxLevel"), "ThrowItemMaxLevel (exclusive) must not be below ThrowItemMinLevel");
    }
    if (out.ThrowerCurrentLife > out.MaxThrowItem) {
        e.Add(o.PathOf("ThrowerCurrentLife"), "a thrower cannot start with more life than MaxThrowItem");
    }
    if (out.StartThrowItem) {
        if (out.MaxThrowItem < 1) e.Add(o.PathOf("MaxThrowItem"), "a working thrower needs at least one throw");
        if (out.ThrowerCurrentLife < 1) {
            e.Add(o.PathOf("ThrowerCurrentLife"), "a working thrower must start with at least one throw");
        }
    }
    const int limit = ctx.content.economy.InfoPanelHandler.perDayPurchaseCounter;
    if (static_cast<std::int64_t>(out.ThrowerPricesArray.size()) < static_cast<std::int64_t>(limit) + 1) {
        e.Add(o.PathOf("ThrowerPricesArray"),
              "needs at least perDayPurchaseCounter + 1 = " + std::to_string(limit + 1) +
                  " prices (one per refill a thrower may buy, and the next)");
    }
}

void ParseLine(ParseContext& ctx, const FileErrors& e, const json& v, const std::string& path, int family,
               int lineIndex, ItemSpritesCategory& out) {
    ObjectReader o(e, v, path);
    if (!o.ok()) return;
    o.String("ItemName", out.ItemName, Need::Required, false);
    o.Bool("ThrowerDestory", out.ThrowerDestory);
    o.Bool("AutoThrowerCheck", out.AutoThrowerCheck);
    const auto chainLimit = static_cast<std::size_t>(std::max(1, ctx.content.panels.MaxInfoItemSpawn));
    const auto chainWhy = [&] {
        return "at most " + std::to_string(chainLimit) + " levels per chain (the chain panel has that many entries)";
    };
    if (const json* levels = o.Array("spriteData", Need::Required)) {
        if (levels->empty()) e.Add(o.PathOf("spriteData"), "a thrower line needs at least one level");
        if (levels->size() > chainLimit) e.Add(o.PathOf("spriteData"), chainWhy());
        out.spriteData.resize(levels->size());
        for (std::size_t i = 0; i < levels->size(); ++i) {
            ParseThrowerLevel(ctx, e, (*levels)[i], o, i, ProductRef{family, lineIndex, -1, static_cast<int>(i)},
                              out.spriteData[i]);
        }
    }
    if (const json* types = o.Array("MergeSprites", Need::Optional)) {
        const std::string typesPath = o.PathOf("MergeSprites");
        if (family == catalogue_ids::kCollectibleFamily && types->size() > 4) {
            e.Add(typesPath, "a collectible line has at most 4 types (XP, gems, coins, energy)");
        }
        out.MergeSprites.resize(types->size());
        for (std::size_t t = 0; t < types->size(); ++t) {
            ObjectReader to(e, (*types)[t], Child(typesPath, t));
            if (!to.ok()) continue;
            const json* chain = to.Array("MergeItem", Need::Required);
            if (!chain) continue;
            if (chain->empty()) e.Add(to.PathOf("MergeItem"), "an item type needs at least one level");
            if (chain->size() > chainLimit) e.Add(to.PathOf("MergeItem"), chainWhy());
            out.MergeSprites[t].MergeItem.resize(chain->size());
            for (std::size_t l = 0; l < chain->size(); ++l) {
                ObjectReader lo(e, (*chain)[l], to, "MergeItem", l);
                if (const json* p = lo.Get("productIDsData", Need::Required)) {
                    ParseProduct(ctx, e, *p, lo,
                                 ProductRef{family, lineIndex, static_cast<int>(t), static_cast<int>(l)},
                                 out.MergeSprites[t].MergeItem[l].productIDsData);
                }
            }
        }
    }
    bool works = false;
    for (const SpriteData& level : out.spriteData) works = works || level.StartThrowItem;
    if (works && out.MergeSprites.empty()) {
        e.Add(o.PathOf("MergeSprites"), "a line with a working thrower level needs at least one item type to throw");
    }
}

}  // namespace

bool ParseContext::PictureNameIsPlain(const std::string& name) {
    bool plain = !name.empty() && name.size() <= 64;
    for (char c : name) {
        if (!(std::islower(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) || c == '_')) {
            plain = false;
        }
    }
    return plain;
}

namespace {

// FNV-1a: picture names are short, and the table is built and asked once per start.
std::size_t NameHash(std::string_view name) {
    std::uint64_t h = 14695981039346656037ull;
    for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return static_cast<std::size_t>(h ^ (h >> 29));
}

}  // namespace

ParseContext::SpriteFolder ParseContext::LookAtSprites() {
    if (spriteFolder_ != SpriteFolder::NotLooked) return spriteFolder_;
    // One listing of the folder instead of a file lookup per picture: a start checks a
    // few hundred names, and each lookup is a system call. The names are kept in one text
    // with a table of where each starts, and found by their hash: no string per picture,
    // and one comparison per question instead of a dozen.
    constexpr std::string_view kPng = ".png";
    std::vector<std::pair<std::uint32_t, std::uint32_t>> spans;  // start and length in spriteText_
    const FolderFiles::ListResult listed =
        FolderFiles::ForEachEntry(content.assetsDir / "sprites", [&](std::string_view n, bool regular) {
            if (regular && n.size() > kPng.size() && n.substr(n.size() - kPng.size()) == kPng) {
                spans.emplace_back(static_cast<std::uint32_t>(spriteText_.size()),
                                   static_cast<std::uint32_t>(n.size() - kPng.size()));
                spriteText_.append(n.data(), n.size() - kPng.size());
            }
        });
    if (listed == FolderFiles::ListResult::NotAFolder) return spriteFolder_ = SpriteFolder::Missing;
    std::size_t slots = 16;
    while (slots < 2 * spans.size()) slots *= 2;
    spriteSlots_.assign(slots, 0);
    spriteNames_.clear();
    spriteNames_.reserve(spans.size());
    for (const auto& [start, length] : spans) {
        const std::string_view name(spriteText_.data() + start, length);
        std::size_t at = NameHash(name) & (slots - 1);
        bool known = false;
        while (spriteSlots_[at] != 0) {
            if (spriteNames_[spriteSlots_[at] - 1] == name) known = true;
            if (known) break;
            at = (at + 1) & (slots - 1);
        }
        if (known) continue;
        spriteNames_.push_back(name);
        spriteSlots_[at] = static_cast<std::uint32_t>(spriteNames_.size());
    }
    return spriteFolder_ = listed == FolderFiles::ListResult::Done ? SpriteFolder::Listed : SpriteFolder::NotListed;
}

bool ParseContext::SpriteListed(std::string_view name) const {
    const std::size_t mask = spriteSlots_.size() - 1;
    for (std::size_t at = NameHash(name) & mask; spriteSlots_[at] != 0; at = (at + 1) & mask) {
        if (spriteNames_[spriteSlots_[at] - 1] == name) return true;
    }
    return false;
}

bool ParseContext::PictureFound(const std::string& name) {
    switch (LookAtSprites()) {
        case SpriteFolder::Missing:
            return true;  // the missing folder is the one fault reported, not each picture in it
        case SpriteFolder::Listed:
            // Names are plain file names here (checked before), so the listing answers.
            return SpriteListed(name);
        default: {
            // A listing cut short: each name is looked up on its own.
            auto it = spritesLookedUp_.find(name);
            if (it == spritesLookedUp_.end()) {
                std::error_code ec;
                it = spritesLookedUp_.emplace(name, std::filesystem::is_regular_file(content.PicturePath(name), ec))
                         .first;
            }
            return it->second;
        }
    }
}

void ParseCatalogue(ParseContext& ctx, const FileErrors& e, const json& root) {
    ObjectReader o(e, root, "");
    if (!o.ok()) return;
    const json* families = o.Array("itemSprites", Need::Required);
    if (!families) return;
    if (families->size() < 3) {
        e.Add(o.PathOf("itemSprites"), "the catalogue needs at least 3 families (family 2 holds the collectibles)");
    }
    auto& out = ctx.content.catalogue.itemSprites;
    out.resize(families->size());
    for (std::size_t f = 0; f < families->size(); ++f) {
        ObjectReader fo(e, (*families)[f], o, "itemSprites", f);
        if (!fo.ok()) continue;
        fo.String("ProductType", out[f].ProductType);
        fo.String("ThrowerDescription", out[f].ThrowerDescription);
        fo.String("ThrowerDescriptionMax", out[f].ThrowerDescriptionMax);
        const json* lines = fo.Array("itemSpritesCategory", Need::Required);
        if (!lines) continue;
        if (lines->empty()) e.Add(fo.PathOf("itemSpritesCategory"), "a family needs at least one thrower line");
        out[f].itemSpritesCategory.resize(lines->size());
        for (std::size_t l = 0; l < lines->size(); ++l) {
            ParseLine(ctx, e, (*lines)[l], Child(fo.PathOf("itemSpritesCategory"), l), static_cast<int>(f),
                      static_cast<int>(l), out[f].itemSpritesCategory[l]);
        }
    }
}

// ---------------------------------------------------------------- settings, economy, cast

void ParseSettings(ParseContext& ctx, const FileErrors& e, const json& root) {
    ObjectReader o(e, root, "");
    if (!o.ok()) return;
    if (const json* p = o.Get("panels", Need::Required)) {
        ObjectReader po(e, *p, o, "panels");
        PanelLimits& l = ctx.content.panels;
        po.Int("TaskCompleteRequiredProductMaxSpawn", l.TaskCompleteRequiredProductMaxSpawn, 1, 100);
        po.Int("TaskCompleteRewardMaxSpawn", l.TaskCompleteRewardMaxSpawn, 1, 100);
        po.Int("SPriteAddCount", l.SPriteAddCount, 1, 100);
        po.Int("EXPPanelMaxButtonSpawn", l.EXPPanelMaxButtonSpawn, 1, 100);
        po.Int("XPPopUpMaxButtonSpawn", l.XPPopUpMaxButtonSpawn, 1, 100);
        po.Int("MaxInfoItemSpawn", l.MaxInfoItemSpawn, 1, 100);
        po.Int("noOfPrefabsOfEach", l.noOfPrefabsOfEach, 1, 100);
    }
    if (const json* r = o.Get("RemoteValues", Need::Required)) {
        ObjectReader ro(e, *r, o, "RemoteValues");
        RemoteDefaults& d = ctx.content.remoteDefaults;
        ro.Int("AdDelay", d.AdDelay, 0, 86'400);
        ro.Int("FirstAdLvl", d.FirstAdLvl, 1, 10'000);
        ro.Int("FreeThrowerChargeValue", d.FreeThrowerChargeValue, 0, 1'000'000);
    }
    ctx.settingsLoaded = true;
}

namespace {
void ParseAmountTable(ObjectReader& o, AmountIncreaseFactorScriptable& out) {
    const json* t = o.Get("amountIncreaseFactorScriptable", Need::Required);
    if (!t) return;
    ObjectReader to(o.errors(), *t, o, "amountIncreaseFactorScriptable");
    if (to.IntArray("AmountIncreaseFactor", out.AmountIncreaseFactor, 0, kBig, Need::Required) &&
        out.AmountIncreaseFactor.empty()) {
        o.errors().Add(to.PathOf("AmountIncreaseFactor"), "an amount table needs at least one entry");
    }
}

void ParseCollectibleManager(const FileErrors& e, ObjectReader& parent, std::string_view key,
                             CollectibleManagerData& out) {
    const json* m = parent.Get(key, Need::Required);
    if (!m) return;
    ObjectReader o(e, *m, parent, key);
    if (!o.ok()) return;
    ParseAmountTable(o, out.amountIncreaseFactorScriptable);
    o.String("ItemDiscription", out.ItemDiscription);
    o.String("ReachedMaximumUpgrade", out.ReachedMaximumUpgrade);
}
}  // namespace

void ParseEconomy(ParseContext& ctx, const FileErrors& e, const json& root) {
    ObjectReader o(e, root, "");
    if (!o.ok()) return;
    EconomyValues& ev = ctx.content.economy;
    if (const json* g = o.Get("GameKeys", Need::Required)) {
        ObjectReader go(e, *g, o, "GameKeys");
        // A threshold of 1 never grows (1 + 1 / 2 is 1), so every level would come at once.
        go.Int("StartEXPPointsRequired", ev.GameKeys.StartEXPPointsRequired, 2, kBig);
        go.Int("StartCoins", ev.GameKeys.StartCoins, 0, kBig);
        go.Int("StartGems", ev.GameKeys.StartGems, 0, kBig);
        std::vector<int> energy;
        if (go.IntArray("StartEnergy", energy, 0, kBig)) {
            if (energy.size() != 2)
                e.Add(go.PathOf("StartEnergy"), "needs one start energy per grid (2 entries)");
            else
                ev.GameKeys.StartEnergy = {energy[0], energy[1]};
        }
    }
    if (const json* m = o.Get("EnergyItemManager", Need::Required)) {
        ObjectReader mo(e, *m, o, "EnergyItemManager");
        if (mo.ok()) {
            mo.Float("totaltime", ev.EnergyItemManager.totaltime, 0.001, 1e7);
            mo.Int("BuyEnergyDiamondRequired", ev.EnergyItemManager.BuyEnergyDiamondRequired, 0, kBig);
            mo.Int("BuyTotalEnergy", ev.EnergyItemManager.BuyTotalEnergy, 1, kBig);
            ParseAmountTable(mo, ctx.content.amounts.EnergyItemManager);
        }
    }
    ParseCollectibleManager(e, o, "CoinItemManager", ctx.content.amounts.CoinItemManager);
    ParseCollectibleManager(e, o, "GemItemManager", ctx.content.amounts.GemItemManager);
    ParseCollectibleManager(e, o, "XPItemManager", ctx.content.amounts.XPItemManager);
    if (const json* m = o.Get("InfoPanelHandler", Need::Required)) {
        ObjectReader mo(e, *m, o, "InfoPanelHandler");
        mo.Int("timerBuyAmount", ev.InfoPanelHandler.timerBuyAmount, 0, kBig);
        mo.Int("perDayPurchaseCounter", ev.InfoPanelHandler.perDayPurchaseCounter, 0, 1000);
        mo.Bool("throwerDuplicate", ev.InfoPanelHandler.throwerDuplicate);
    }
    if (const json* c = o.Get("CurrencySprite", Need::Required)) {
        ObjectReader co(e, *c, o, "CurrencySprite");
        if (co.StringArray("CurrencySprite", ev.CurrencySprite.CurrencySprite, Need::Required)) {
            const auto& list = ev.CurrencySprite.CurrencySprite;
            if (list.size() != RewardNameNames().size()) {
                e.Add(co.PathOf("CurrencySprite"),
                      "needs one picture per reward kind: None (may be \"\"), EXP, Gems, Crowns, Energy");
            }
            for (std::size_t i = 0; i < list.size(); ++i) {
                const auto path = [&] { return Child(co.PathOf("CurrencySprite"), i); };
                if (i == 0 && list[i].empty()) continue;
                if (list[i].empty())
                    e.Add(path(), "reward kind " + std::string(RewardNameNames()[std::min(i, std::size_t{4})]) +
                                      " needs a picture");
                else
                    ctx.Picture(e, path, list[i]);
            }
        }
    }
    ctx.economyLoaded = true;
}

void ParseCharacters(ParseContext& ctx, const FileErrors& e, const json& root) {
    ObjectReader o(e, root, "");
    if (!o.ok()) return;
    const json* list = o.Array("characterdatascriptable", Need::Required);
    if (!list) return;
    if (list->size() > CharacterNameNames().size()) {
        e.Add(o.PathOf("characterdatascriptable"),
              "more entries than there are characters (" + std::to_string(CharacterNameNames().size()) + ")");
    }
    auto& out = ctx.content.gameRequiredData.AllCharacters.characterdatascriptable;
    out.resize(list->size());
    for (std::size_t i = 0; i < list->size(); ++i) {
        ObjectReader co(e, (*list)[i], o, "characterdatascriptable", i);
        co.String("CharacterName", out[i].CharacterName, Need::Required, false);
        if (co.StringArray("ExpressionSprites", out[i].ExpressionSprites, Need::Required)) {
            if (out[i].ExpressionSprites.size() > ExpressionNameNames().size()) {
                e.Add(co.PathOf("ExpressionSprites"), "at most one picture per expression (Default, Happy, Sad)");
            }
            for (std::size_t x = 0; x < out[i].ExpressionSprites.size(); ++x) {
                if (!out[i].ExpressionSprites[x].empty()) {
                    ctx.Picture(
                        e, [&] { return Child(co.PathOf("ExpressionSprites"), x); }, out[i].ExpressionSprites[x]);
                }
            }
        }
    }
    ctx.charactersLoaded = true;
}

// ---------------------------------------------------------------- boards

namespace {

void CheckMergeRecord(const FileErrors& e, const json& v, const ObjectReader& list, std::size_t index) {
    // The board reads these records with its own type; here only their shape is checked,
    // so that reading them cannot fail there.
    ObjectReader o(e, v, list, "merge", index);
    if (!o.ok()) return;
    bool b = false;
    int i = 0;
    float f = 0;
    // Keys as views with their lengths written in: a pointer to text would be measured
    // at every record.
    using namespace std::string_view_literals;
    for (const std::string_view key : {"StartThrowItem"sv, "ThrowerDestroyCheck"sv, "Empty"sv, "IAmLock"sv,
                                       "IAmStore"sv, "IAMCoverd"sv, "FirstTimeDataSet"sv, "TimerSaveCheck"sv}) {
        o.Bool(key, b);
    }
    for (const std::string_view key : {"MainItemIndex"sv, "ThrowerIndex"sv, "ItemTypeIndex"sv, "MergeLevelIndex"sv})
        o.Int(key, i, -1, kBig);
    o.Int("GridID", i, 0, 1);
    for (const std::string_view key : {"ThrowerCurrentLife"sv, "ThrowerTotalLife"sv, "counter"sv})
        o.Int(key, i, 0, kBig);
    for (const std::string_view key : {"ThrowerEnergyRegainSpeed"sv, "ThrowerEnergyFillTime"sv, "TimeLeft"sv})
        o.Float(key, f, 0.0, 1e9);
    o.Int("itemcategory", i, 0, 6);
}

// The members of a cell's record in the order the board writes them. A record kept as text
// in this order (and in the board's number shapes) is read back by the board's fast
// reader; any other text is still read, by the parser, to the same record.
constexpr std::string_view kMergeRecordOrder[] = {"StartThrowItem",
                                                  "ThrowerDestroyCheck",
                                                  "MainItemIndex",
                                                  "ThrowerIndex",
                                                  "ItemTypeIndex",
                                                  "MergeLevelIndex",
                                                  "GridID",
                                                  "ThrowerCurrentLife",
                                                  "ThrowerTotalLife",
                                                  "ThrowerEnergyRegainSpeed",
                                                  "ThrowerEnergyFillTime",
                                                  "Empty",
                                                  "IAmLock",
                                                  "IAmStore",
                                                  "IAMCoverd",
                                                  "counter",
                                                  "TimeLeft",
                                                  "FirstTimeDataSet",
                                                  "TimerSaveCheck",
                                                  "itemcategory"};

// A record's compact text: the board's members in its order, then any others as they come.
std::string MergeRecordText(const json& v) {
    if (!v.is_object()) return v.ToOrderedJson().dump();
    nlohmann::ordered_json ordered = nlohmann::ordered_json::object();
    for (const std::string_view key : kMergeRecordOrder) {
        if (const json* member = v.Find(key)) ordered[std::string(key)] = member->ToOrderedJson();
    }
    for (const content_json::Member& m : v) {
        if (std::find(std::begin(kMergeRecordOrder), std::end(kMergeRecordOrder), m.key) == std::end(kMergeRecordOrder))
            ordered[std::string(m.key)] = m.value->ToOrderedJson();
    }
    return ordered.dump();
}

// Whether two values would be written as the same text (a float's sign of zero included).
bool SameText(const json& a, const json& b) {
    using Kind = json::Kind;
    if (a.kind() != b.kind() || a.size() != b.size()) return false;
    switch (a.kind()) {
        case Kind::Null:
            return true;
        case Kind::Bool:
            return a.boolean() == b.boolean();
        case Kind::Unsigned:
            return a.unsigned_value() == b.unsigned_value();
        case Kind::Integer:
            return a.integer_value() == b.integer_value();
        case Kind::Float: {
            const double x = a.number(), y = b.number();
            return std::memcmp(&x, &y, sizeof x) == 0;
        }
        case Kind::String:
            return a.text() == b.text();
        case Kind::Array:
            for (std::size_t i = 0; i < a.size(); ++i)
                if (!SameText(a[i], b[i])) return false;
            return true;
        case Kind::Object:
            for (const content_json::Member *p = a.begin(), *q = b.begin(); p != a.end(); ++p, ++q)
                if (p->key != q->key || !SameText(*p->value, *q->value)) return false;
            return true;
    }
    return false;
}

// `o` reads the slot set (a grid's element or the storage row); its path is written out
// only for a message.
void ParseSlotSet(ParseContext& ctx, const FileErrors& e, ObjectReader& o, int gridId, SlotSetData& out) {
    if (!o.ok()) return;
    const bool storage = gridId < 0;
    o.Int("id", out.id, 0, 1'000'000, Need::Required);
    o.Bool("EmptySlot", out.EmptySlot);
    o.Bool("isStorage", out.isStorage);
    if (storage && (!out.isStorage || out.id != GameConstraints::StorageId)) {
        e.Add(o.path(), "the storage row must have isStorage true and id 100");
    }
    if (!storage && out.isStorage) e.Add(o.PathOf("isStorage"), "only the storage row is a storage slot set");
    if (!storage && out.id == GameConstraints::StorageId)
        e.Add(o.PathOf("id"), "id 100 is reserved for the storage row");

    if (const json* cells = o.Array("itemPositionData", Need::Required)) {
        if (cells->empty()) e.Add(o.PathOf("itemPositionData"), "a slot set needs at least one cell");
        out.itemPositionData.resize(cells->size());
        for (std::size_t i = 0; i < cells->size(); ++i) {
            ObjectReader co(e, (*cells)[i], o, "itemPositionData", i);
            co.Bool("ItemAvaliable", out.itemPositionData[i].ItemAvaliable);
            if (const json* p = co.Get("ItemsPositions", Need::Required)) {
                ReadPoint2(co, "ItemsPositions", *p, out.itemPositionData[i].ItemsPositions);
            }
        }
    }
    const std::size_t cellCount = out.itemPositionData.size();
    if (storage && cellCount != static_cast<std::size_t>(board_ids::kStorageDesignerCells)) {
        e.Add(o.PathOf("itemPositionData"),
              "the storage row has exactly 3 designer cells (bought cells are counted from there)");
    }

    if (const json* items = o.Array("StartItems", Need::Required)) {
        if (items->size() != cellCount) {
            e.Add(o.PathOf("StartItems"),
                  "needs one start item entry per cell position (" + std::to_string(cellCount) + ")");
        }
        out.StartItems.resize(items->size());
        for (std::size_t i = 0; i < items->size(); ++i) {
            ObjectReader so(e, (*items)[i], o, "StartItems", i);
            if (!so.ok()) continue;
            StartItems_& item = out.StartItems[i];
            so.Enum("ItemCategories", item.ItemCategories, ItemsCategoryNames());
            so.Bool("IAmCoverd", item.IAmCoverd);
            so.Bool("IAmLocked", item.IAmLocked);
            so.Int("GridID", item.GridID, 0, 1);
            const bool placed = i < cellCount && out.itemPositionData[i].ItemAvaliable;
            if (const json* p = so.Get("productIDsData", placed ? Need::Required : Need::Optional);
                p && !p->is_null()) {
                ProductRef ref;
                if (ReadProductRef(so, "productIDsData", *p, ref)) {
                    CheckRef(ctx, so, "productIDsData", ref, RefKind::AnyProduct);
                    item.productIDsData = ref;
                }
            }
            if (!placed) continue;
            if (storage) {
                e.Add(so.path(),
                      "the storage row starts empty (stored items carry a stack count a start item has not)");
                continue;
            }
            if (item.GridID != gridId) {
                e.Add(so.PathOf("GridID"),
                      "a start item's GridID must be the grid it lies on (" + std::to_string(gridId) + ")");
            }
            if (item.productIDsData && ctx.catalogueLoaded) {
                const ProductRef& r = *item.productIDsData;
                if (r.ItemTypeIndex == -1) {
                    const SpriteData* level =
                        ctx.content.catalogue.ThrowerLevel(r.MainThrowerIndex, r.ThrowerIndex, r.ItemMergeLevel);
                    // Setting up a working thrower above level 0 tells the tutorial a merge
                    // happened, which would skip its first merge steps at the very first load.
                    if (level && level->StartThrowItem && r.ItemMergeLevel > 0) {
                        e.Add(so.PathOf("productIDsData"),
                              "no working thrower above level index 0 on a start board "
                              "(loading one advances the tutorial's merge count)");
                    }
                }
            }
        }
    }

    if (const json* my = o.Get("myitems", Need::Required)) {
        ObjectReader mo(e, *my, o, "myitems");
        if (const json* merge = mo.Array("merge", Need::Required)) {
            if (merge->size() != cellCount) {
                e.Add(mo.PathOf("merge"),
                      "myitems needs one record per cell position (" + std::to_string(cellCount) + ")");
            }
            out.myitems.merge.reserve(out.myitems.merge.size() + merge->size());
            for (std::size_t i = 0; i < merge->size(); ++i) {
                CheckMergeRecord(e, (*merge)[i], mo, i);
                // Most cells hold the record of the cell before them (an empty cell).
                if (i > 0 && SameText((*merge)[i], (*merge)[i - 1]) && !out.myitems.merge.empty()) {
                    out.myitems.merge.push_back(out.myitems.merge.back());
                    continue;
                }
                std::string text = MergeRecordText((*merge)[i]);
                auto& records = out.myitems.records;
                auto seen = std::find(records.begin(), records.end(), text);
                if (seen == records.end()) seen = records.insert(records.end(), std::move(text));
                out.myitems.merge.push_back(static_cast<std::uint32_t>(seen - records.begin()));
            }
        }
        if (const json* slots = mo.Array("Slot", Need::Required)) {
            if (slots->size() != cellCount) {
                e.Add(mo.PathOf("Slot"),
                      "myitems needs one cell state per cell position (" + std::to_string(cellCount) + ")");
            }
            out.myitems.Slot.resize(slots->size());
            for (std::size_t i = 0; i < slots->size(); ++i) {
                ObjectReader so(e, (*slots)[i], mo, "Slot", i);
                so.Bool("Empty", out.myitems.Slot[i].Empty);
            }
        }
    }

    if (const json* buttons = o.Array("buyInventoryBox", Need::Optional)) {
        if (!storage && !buttons->empty()) e.Add(o.PathOf("buyInventoryBox"), "only the storage row has buy buttons");
        out.buyInventoryBox.resize(buttons->size());
        for (std::size_t i = 0; i < buttons->size(); ++i) {
            ObjectReader bo(e, (*buttons)[i], o, "buyInventoryBox", i);
            if (const json* p = bo.Get("prices_Scriptable", Need::Required)) {
                ObjectReader po(e, *p, bo, "prices_Scriptable");
                auto& prices = out.buyInventoryBox[i].prices_Scriptable.PricePerPurchase;
                if (po.IntArray("PricePerPurchase", prices, 0, kBig, Need::Required) && prices.empty()) {
                    e.Add(po.PathOf("PricePerPurchase"), "a price list needs at least one price (the first is shown)");
                }
            }
        }
    }
    if (storage && out.buyInventoryBox.empty())
        e.Add(o.PathOf("buyInventoryBox"), "the storage row needs at least one buy button");
    if (const json* p = o.Get("buyButtonPosition", Need::Optional)) {
        if (!storage) e.Add(o.PathOf("buyButtonPosition"), "only the storage row has a buy button");
        ReadPoint2(o, "buyButtonPosition", *p, out.buyButtonPosition);
    }
}

// A cell of a grid: its slot set, its place in that set's positions, and where it lies.
struct CellAt {
    std::size_t set = 0;
    std::size_t cell = 0;
    Point2 at;
};

// `pathOf(cell)` names a cell, written out only for a message.
template <class PathOf>
void CheckCellSpacing(const FileErrors& e, const std::vector<CellAt>& cells, const PathOf& pathOf) {
    // Trigger boxes are 75 x 75 canvas units; closer cells would catch each other's drops.
    for (std::size_t i = 0; i < cells.size(); ++i) {
        for (std::size_t j = i + 1; j < cells.size(); ++j) {
            const float dx = cells[i].at.x - cells[j].at.x;
            const float dy = cells[i].at.y - cells[j].at.y;
            if (std::fabs(dx) < 75.0f && std::fabs(dy) < 75.0f) {
                e.Add(pathOf(cells[j]),
                      "cell overlaps the cell at " + pathOf(cells[i]) + " (cells need 75 canvas units)");
            }
        }
    }
}

}  // namespace

void ParseBoards(ParseContext& ctx, const FileErrors& e, const json& root) {
    ObjectReader o(e, root, "");
    if (!o.ok()) return;
    BoardLayout& b = ctx.content.board;
    o.Int("Id", b.Id, 0, 9);
    o.Int("storageLimitPerBox", b.storageLimitPerBox, 1, 1000);
    o.Float("cellSpacing", b.cellSpacing, 75.0, 1000.0);
    std::set<int> ids;
    if (const json* grids = o.Array("gridSlot", Need::Required)) {
        if (grids->size() != static_cast<std::size_t>(board_ids::kGridCount)) {
            e.Add(o.PathOf("gridSlot"), "needs exactly 2 grids: 0 the main board, 1 the side-task board");
        }
        b.gridSlot.resize(grids->size());
        for (std::size_t g = 0; g < grids->size(); ++g) {
            ObjectReader go(e, (*grids)[g], o, "gridSlot", g);
            const json* sets = go.Array("SetOfItemManagers", Need::Required);
            if (!sets) continue;
            if (sets->empty()) e.Add(go.PathOf("SetOfItemManagers"), "a grid needs at least one slot set");
            b.gridSlot[g].SetOfItemManagers.resize(sets->size());
            std::vector<CellAt> cells;
            for (std::size_t s = 0; s < sets->size(); ++s) {
                SlotSetData& set = b.gridSlot[g].SetOfItemManagers[s];
                {
                    ObjectReader so(e, (*sets)[s], go, "SetOfItemManagers", s);
                    ParseSlotSet(ctx, e, so, static_cast<int>(g), set);
                }
                if (!ids.insert(set.id).second)
                    e.Add(Child(Child(go.PathOf("SetOfItemManagers"), s), "id"),
                          "slot set id " + std::to_string(set.id) + " is used twice (ids are save keys)");
                for (std::size_t c = 0; c < set.itemPositionData.size(); ++c)
                    cells.push_back(CellAt{s, c, set.itemPositionData[c].ItemsPositions});
            }
            CheckCellSpacing(e, cells, [&](const CellAt& c) {
                return Child(Child(Child(go.PathOf("SetOfItemManagers"), c.set), "itemPositionData"), c.cell);
            });
        }
    }
    if (const json* s = o.Get("SetOfItemManagerStore", Need::Required)) {
        {
            ObjectReader so(e, *s, o, "SetOfItemManagerStore");
            ParseSlotSet(ctx, e, so, -1, b.SetOfItemManagerStore);
        }
        std::vector<CellAt> cells;
        for (std::size_t c = 0; c < b.SetOfItemManagerStore.itemPositionData.size(); ++c)
            cells.push_back(CellAt{0, c, b.SetOfItemManagerStore.itemPositionData[c].ItemsPositions});
        CheckCellSpacing(e, cells, [&](const CellAt& c) {
            return Child(Child(o.PathOf("SetOfItemManagerStore"), "itemPositionData"), c.cell);
        });
    }
    if (const json* queue = o.Array("gridItemStore", Need::Optional)) {
        if (!queue->empty() && queue->size() != static_cast<std::size_t>(board_ids::kGridCount)) {
            e.Add(o.PathOf("gridItemStore"), "the reward queue is empty or has one entry per grid (2)");
        }
        b.gridItemStore.resize(queue->size());
        for (std::size_t g = 0; g < queue->size(); ++g) {
            ObjectReader go(e, (*queue)[g], o, "gridItemStore", g);
            const json* lists = go.Array("allItemStore", Need::Required);
            if (!lists) continue;
            if (lists->size() != 2) e.Add(go.PathOf("allItemStore"), "needs two lists: 0 throwers, 1 simple items");
            b.gridItemStore[g].allItemStore.resize(lists->size());
            for (std::size_t l = 0; l < lists->size(); ++l) {
                ObjectReader lo(e, (*lists)[l], go, "allItemStore", l);
                const json* entries = lo.Array("itemstore", Need::Required);
                if (!entries) continue;
                auto& out = b.gridItemStore[g].allItemStore[l].itemstore;
                out.resize(entries->size());
                for (std::size_t i = 0; i < entries->size(); ++i) {
                    ObjectReader io(e, (*entries)[i], lo, "itemstore", i);
                    if (!io.ok()) continue;
                    ItemStoreData& it = out[i];
                    bool ok = io.Int("GridID", it.GridID, 0, 1, Need::Required);
                    ok = io.Int("MainItemIndex", it.MainItemIndex, 0, kBig, Need::Required) && ok;
                    ok = io.Int("ThrowerIndex", it.ThrowerIndex, 0, kBig, Need::Required) && ok;
                    ok = io.Int("ItemTypeIndex", it.ItemTypeIndex, -1, kBig, Need::Required) && ok;
                    ok = io.Int("MergeLevelIndex", it.MergeLevelIndex, 0, kBig, Need::Required) && ok;
                    if (!ok) continue;
                    if (it.GridID != static_cast<int>(g))
                        e.Add(io.PathOf("GridID"), "a queued item's GridID must be its grid");
                    if ((l == 0) != (it.ItemTypeIndex == -1)) {
                        e.Add(io.PathOf("ItemTypeIndex"),
                              "list 0 queues thrower levels (type -1), list 1 thrown items");
                    }
                    CheckRefAt(
                        ctx, e, [&] { return io.path(); },
                        ProductRef{it.MainItemIndex, it.ThrowerIndex, it.ItemTypeIndex, it.MergeLevelIndex},
                        RefKind::AnyProduct);
                }
            }
        }
    }
}

// ---------------------------------------------------------------- map

void ParseMap(ParseContext& ctx, const FileErrors& e, const json& root) {
    ObjectReader o(e, root, "");
    if (!o.ok()) return;
    MapAreaScript& m = ctx.content.map;
    if (o.String("Background", m.Background, Need::Required, false))
        ctx.Picture(
            e, [&] { return o.PathOf("Background"); }, m.Background);
    std::set<std::string> names;
    if (const json* list = o.Array("buildings", Need::Required)) {
        m.buildings.resize(list->size());
        for (std::size_t i = 0; i < list->size(); ++i) {
            ObjectReader bo(e, (*list)[i], o, "buildings", i);
            if (!bo.ok()) continue;
            BuildingData& b = m.buildings[i];
            if (bo.String("Name", b.Name, Need::Required, false) && !names.insert(b.Name).second) {
                e.Add(bo.PathOf("Name"), "building name \"" + b.Name + "\" is used twice");
            }
            if (const json* p = bo.Get("Position", Need::Required)) ReadPoint2(bo, "Position", *p, b.Position);
            // The task flow takes the first building's end and waits 2 s for the others,
            // so the four scale steps of a change must fit into 2 s.
            bo.Float("ScaleSpeed", b.ScaleSpeed, 0.0, 0.5);
            if (bo.StringArray("BuildingSprite", b.BuildingSprite, Need::Required)) {
                if (b.BuildingSprite.empty()) e.Add(bo.PathOf("BuildingSprite"), "a building needs at least one stage");
                for (std::size_t s = 0; s < b.BuildingSprite.size(); ++s) {
                    if (!b.BuildingSprite[s].empty())
                        ctx.Picture(
                            e, [&] { return Child(bo.PathOf("BuildingSprite"), s); }, b.BuildingSprite[s]);
                }
            }
            if (const json* p = bo.Get("ParticleScale", Need::Optional))
                ReadPoint3(bo, "ParticleScale", *p, b.ParticleScale);
        }
    }
    if (const json* areas = o.Array("mapAreaData", Need::Required)) {
        if (areas->size() > static_cast<std::size_t>(kMaxAreaId) + 1) {
            e.Add(o.PathOf("mapAreaData"), "at most 10 areas (area ids 0 to 9)");
        }
        m.mapAreaData.resize(areas->size());
        for (std::size_t a = 0; a < areas->size(); ++a) {
            ObjectReader ao(e, (*areas)[a], o, "mapAreaData", a);
            const json* tasks = ao.Array("mapArea", Need::Required);
            if (!tasks) continue;
            m.mapAreaData[a].mapArea.resize(tasks->size());
            for (std::size_t t = 0; t < tasks->size(); ++t) {
                ObjectReader to(e, (*tasks)[t], ao, "mapArea", t);
                if (!to.StringArray("mapData", m.mapAreaData[a].mapArea[t].mapData, Need::Required)) continue;
                const auto& list = m.mapAreaData[a].mapArea[t].mapData;
                for (std::size_t k = 0; k < list.size(); ++k) {
                    if (!names.count(list[k])) {
                        e.Add(Child(to.PathOf("mapData"), k), "no building is named \"" + list[k] + "\"");
                    }
                }
            }
        }
    }
}

// ---------------------------------------------------------------- side tasks

void ParseSideTasks(ParseContext& ctx, const FileErrors& e, const json& root) {
    ObjectReader o(e, root, "");
    if (!o.ok()) return;
    const json* list = o.Array("sideTasks", Need::Required);
    if (!list) return;
    if (list->size() > static_cast<std::size_t>(kMaxSideTaskId) + 1) {
        e.Add(o.PathOf("sideTasks"), "at most 10 side tasks (ids 0 to 9 keep their save keys apart)");
    }
    auto& out = ctx.content.sideTasks;
    out.resize(list->size());
    const std::size_t rewardLimit = RewardRowLimit(ctx);
    for (std::size_t i = 0; i < list->size(); ++i) {
        ObjectReader to(e, (*list)[i], o, "sideTasks", i);
        if (!to.ok()) continue;
        SideTaskData& st = out[i];
        if (const json* p = to.Get("MapPosition", Need::Required)) ReadPoint2(to, "MapPosition", *p, st.MapPosition);
        to.IntArray("NextSideTaskDataManagerScript", st.NextSideTaskDataManagerScript, 0, kMaxSideTaskId);
        const json* dv = to.Get("sideTaskDataScriptable", Need::Required);
        if (!dv) continue;
        ObjectReader d(e, *dv, to, "sideTaskDataScriptable");
        if (!d.ok()) continue;
        SideTaskDataScriptable& s = st.sideTaskDataScriptable;
        d.String("EventName", s.EventName, Need::Required, false);
        d.String("Description", s.Description, Need::Required, false);
        if (d.String("EventIcon", s.EventIcon, Need::Required, false))
            ctx.Picture(
                e, [&] { return d.PathOf("EventIcon"); }, s.EventIcon);
        if (d.String("ButtonIcon", s.ButtonIcon, Need::Required, false))
            ctx.Picture(
                e, [&] { return d.PathOf("ButtonIcon"); }, s.ButtonIcon);
        if (d.Int("SideTaskID", s.SideTaskID, 0, kBig, Need::Required)) {
            if (s.SideTaskID > kMaxSideTaskId) {
                e.Add(d.PathOf("SideTaskID"), "side-task ids stay within 0 to 9 so that their save keys stay apart");
            } else if (s.SideTaskID != static_cast<int>(i)) {
                e.Add(d.PathOf("SideTaskID"),
                      "SideTaskID must equal the side task's position in the list (" + std::to_string(i) + ")");
            }
        }
        d.Int("GridID", s.GridID, 0, 1);
        d.Float("TaskStartTimer", s.TaskStartTimer, -1e9, 1e9);
        d.String("TaskStartTimerSaveString", s.TaskStartTimerSaveString, Need::Optional, false);
        d.Int("TaskCompleteDuration", s.TaskCompleteDuration, 1, kBig);
        d.String("TaskCompleteDurationSaveString", s.TaskCompleteDurationSaveString, Need::Optional, false);
        d.Bool("NextTaskShowAfterComplete", s.NextTaskShowAfterComplete);
        ParseRewardList(ctx, d, "StartRewardData", s.StartRewardData, rewardLimit, "the reward rows",
                        RewardUse::AlwaysItem);
        ParseRewardList(ctx, d, "EndRewardGetData", s.EndRewardGetData, rewardLimit,
                        "the completion panel's reward rows", RewardUse::Normal, Need::Required);
        if (s.EndRewardGetData.empty() && d.Get("EndRewardGetData", Need::Optional)) {
            e.Add(d.PathOf("EndRewardGetData"),
                  "needs at least one end reward (its picture is the event button's icon)");
        }
        if (const json* subs = d.Array("sideSubTask", Need::Required)) {
            if (subs->empty()) e.Add(d.PathOf("sideSubTask"), "a side task needs at least one sub-task");
            s.sideSubTask.resize(subs->size());
            for (std::size_t k = 0; k < subs->size(); ++k) {
                ObjectReader ko(e, (*subs)[k], d, "sideSubTask", k);
                if (!ko.ok()) continue;
                SideSubTask& sub = s.sideSubTask[k];
                if (ko.Enum("characterName", sub.characterName, CharacterNameNames(), Need::Required)) {
                    CheckCharacter(ctx, e, ko, "characterName", sub.characterName, 0, true);
                }
                ParseRequiredList(ctx, ko, "productRequiredData", sub.productRequiredData, ProductRowLimit(ctx),
                                  Need::Required);
                if (sub.productRequiredData.empty() && ko.Get("productRequiredData", Need::Optional)) {
                    e.Add(ko.PathOf("productRequiredData"), "a sub-task asks for at least one product");
                }
                ParseRewardList(ctx, ko, "rewardData", sub.rewardData, rewardLimit, "the task bar's reward rows");
            }
        }
    }
}

// ---------------------------------------------------------------- areas and tasks

void ParseArea(ParseContext& ctx, const FileErrors& e, const json& root, AreaTaskData& a) {
    ObjectReader o(e, root, "");
    if (!o.ok()) return;
    if (o.Int("AreaID", a.AreaID, 0, kBig, Need::Required) && a.AreaID > kMaxAreaId) {
        e.Add(o.PathOf("AreaID"), "area ids stay within 0 to 9 so that task save keys stay apart");
    }
    o.String("AreaName", a.AreaName);
    o.Int("TaskButtonSpawnAmount", a.TaskButtonSpawnAmount, 1, 100);
    o.Int("NextTaskDataManager", a.NextTaskDataManager, -1, kMaxAreaId);
    o.Int("NextTaskRequired", a.NextTaskRequired, 0, kBig);
    o.IntArray("sideTasdDataManagerScript", a.sideTasdDataManagerScript, 0, kMaxSideTaskId);
    o.Int("NextSideTaskRequired", a.NextSideTaskRequired, 0, kBig);
    const json* tasks = o.Array("taskdata", Need::Required);
    if (!tasks) return;
    if (tasks->empty()) e.Add(o.PathOf("taskdata"), "an area needs at least one task");
    a.taskdata.resize(tasks->size());
    const std::size_t rewardLimit = RewardRowLimit(ctx);
    const std::size_t productLimit = ProductRowLimit(ctx);
    for (std::size_t t = 0; t < tasks->size(); ++t) {
        ObjectReader to(e, (*tasks)[t], o, "taskdata", t);
        if (!to.ok()) continue;
        TaskData& task = a.taskdata[t];
        if (const json* p = to.Get("TaskButtonPosition", Need::Required))
            ReadPoint2(to, "TaskButtonPosition", *p, task.TaskButtonPosition);
        to.Int("DialogTaskCounter", task.DialogTaskCounter, 0, 1000);
        const json* lv = to.Get("levelDataScriptable", Need::Required);
        if (!lv) continue;
        ObjectReader lo(e, *lv, to, "levelDataScriptable");
        if (!lo.ok()) continue;
        lo.Int("GridID", task.levelDataScriptable.GridID, 0, 1);
        const json* steps = lo.Array("leveldata", Need::Required);
        if (!steps) continue;
        auto& leveldata = task.levelDataScriptable.leveldata;
        leveldata.resize(steps->size());
        for (std::size_t s = 0; s < steps->size(); ++s) {
            ObjectReader so(e, (*steps)[s], lo, "leveldata", s);
            if (!so.ok()) continue;
            LevelData& step = leveldata[s];
            if (so.Int("OptionIndex", step.OptionIndex, content_json::kIntMin, content_json::kIntMax, Need::Required) &&
                step.OptionIndex != 0 && step.OptionIndex != 1) {
                e.Add(so.PathOf("OptionIndex"), "OptionIndex is 0 (dialog) or 1 (order); other values stall the task");
            }
            if (const json* dd = so.Get("DialogData", Need::Optional)) {
                ObjectReader ddo(e, *dd, so, "DialogData");
                ParseDialogLines(ctx, ddo, "dialogSystem", step.DialogData.dialogSystem, Need::Required);
            }
            if (const json* cd = so.Get("ChoiceData", step.OptionIndex == 1 ? Need::Required : Need::Optional)) {
                ObjectReader co(e, *cd, so, "ChoiceData");
                if (!co.ok()) continue;
                if (co.Enum("characterName", step.ChoiceData.characterName, CharacterNameNames(),
                            step.OptionIndex == 1 ? Need::Required : Need::Optional)) {
                    CheckCharacter(ctx, e, co, "characterName", step.ChoiceData.characterName, 0, true);
                }
                if (const json* choices = co.Array("choicesData", Need::Required)) {
                    if (choices->size() > static_cast<std::size_t>(panel_fixed::kChoiceButtons)) {
                        e.Add(co.PathOf("choicesData"),
                              "at most 3 choices per order step (the choice panel has 3 buttons)");
                    }
                    auto& out = step.ChoiceData.choicesData;
                    out.resize(choices->size());
                    for (std::size_t c = 0; c < choices->size(); ++c) {
                        ObjectReader ch(e, (*choices)[c], co, "choicesData", c);
                        if (!ch.ok()) continue;
                        ch.Bool("ReturnOnChoicePanel", out[c].ReturnOnChoicePanel);
                        ch.String("ChoiceTitle", out[c].ChoiceTitle, Need::Required, false);
                        ParseRequiredList(ctx, ch, "productRequired", out[c].productRequired, productLimit);
                        ParseRewardList(ctx, ch, "rewardData", out[c].rewardData, rewardLimit,
                                        "the completion panel's reward rows");
                        ParseDialogLines(ctx, ch, "dialogSystem", out[c].dialogSystem, Need::Optional);
                    }
                }
            }
            if (step.OptionIndex == 0 && step.DialogData.dialogSystem.empty() && step.ChoiceData.choicesData.empty()) {
                e.Add(so.path(), "a dialog step needs at least one line");
            }
            if (step.OptionIndex == 1 && step.ChoiceData.choicesData.empty()) {
                e.Add(so.PathOf("ChoiceData"), "an order step needs at least one choice");
            }
        }
        if (leveldata.size() < 2) {
            e.Add(lo.PathOf("leveldata"), "a main task needs at least two steps (step 1 is its order)");
        } else if (leveldata[1].OptionIndex != 1) {
            e.Add(Child(Child(lo.PathOf("leveldata"), 1), "OptionIndex"),
                  "step 1 of a main task must be its order step (OptionIndex 1): the task bar is filled from it");
        }
        if (!leveldata.empty() && task.DialogTaskCounter >= static_cast<int>(leveldata.size())) {
            e.Add(to.PathOf("DialogTaskCounter"), "the starting step must be one of the task's steps");
        }
    }
}

// ---------------------------------------------------------------- level rewards

void ParseLevelRewards(ParseContext& ctx, const FileErrors& e, const json& root) {
    ObjectReader o(e, root, "");
    if (!o.ok()) return;
    const json* list = o.Array("eXPRewardData", Need::Required);
    if (!list) return;
    auto& out = ctx.content.levelRewards.eXPRewardData;
    out.resize(list->size());
    const auto limit = static_cast<std::size_t>(
        std::min(ctx.content.panels.EXPPanelMaxButtonSpawn, ctx.content.panels.XPPopUpMaxButtonSpawn));
    for (std::size_t i = 0; i < list->size(); ++i) {
        ObjectReader lo(e, (*list)[i], o, "eXPRewardData", i);
        if (!lo.ok()) continue;
        ParseRewardList(ctx, lo, "rewardData", out[i].rewardData, limit, "the level reward panel's rows",
                        RewardUse::Normal, Need::Required);
    }
}

}  // namespace hv::content_parse
