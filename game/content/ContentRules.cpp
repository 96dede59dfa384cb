#include "game/content/ContentRules.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <set>
#include <system_error>

#include "engine/platform/FolderFiles.h"

namespace hv::content_rules {

using content_json::Child;
using content_json::FileErrors;
using content_parse::ParseContext;

namespace {

std::string LinePath(int family, int line) {
    return "/itemSprites/" + std::to_string(family) + "/itemSpritesCategory/" + std::to_string(line);
}

// An ItemTypeIndex of -1 means the reference is to a thrower level, which lives in spriteData;
// other values select a merge chain. So (0, 0, -1, 2) gives
// /itemSprites/0/itemSpritesCategory/0/spriteData/2, and (2, 1, 0, 0) gives
// /itemSprites/2/itemSpritesCategory/1/MergeSprites/0/MergeItem/0.
std::string ProductPath(const ProductRef& r) {
    std::string path = LinePath(r.MainThrowerIndex, r.ThrowerIndex);
    if (r.ItemTypeIndex == -1) return path + "/spriteData/" + std::to_string(r.ItemMergeLevel);
    return path + "/MergeSprites/" + std::to_string(r.ItemTypeIndex) + "/MergeItem/" + std::to_string(r.ItemMergeLevel);
}

std::string RefText(const ProductRef& r) {
    return "(" + std::to_string(r.MainThrowerIndex) + ", " + std::to_string(r.ThrowerIndex) + ", " +
           std::to_string(r.ItemTypeIndex) + ", " + std::to_string(r.ItemMergeLevel) + ")";
}

// Adds at most one error: a missing level is reported at the path where it would stand, and a
// level with the wrong StartThrowItem at that field. The null test has to come first because the
// second branch dereferences the level.
void RequireThrowerLevel(const ProductDataMainScriptable& cat, const FileErrors& e, const ProductRef& r, bool working,
                         const std::string& why) {
    const SpriteData* level = cat.ThrowerLevel(r.MainThrowerIndex, r.ThrowerIndex, r.ItemMergeLevel);
    if (!level) {
        e.Add(ProductPath(r), "thrower " + RefText(r) + " must exist: " + why);
    } else if (level->StartThrowItem != working) {
        e.Add(Child(ProductPath(r), "StartThrowItem"),
              "thrower " + RefText(r) + " must be " + (working ? "a working thrower" : "a thrower part") + ": " + why);
    }
}

// Takes null as "no working level", so callers can pass the result of a line lookup straight in
// and a missing line gets the same error as a line of mere parts.
bool LineHasWorkingLevel(const ItemSpritesCategory* line) {
    if (!line) return false;
    for (const SpriteData& level : line->spriteData) {
        if (level.StartThrowItem) return true;
    }
    return false;
}

// These places are fixed in code by number, so moving or reordering lines in the catalogue breaks
// them even when the catalogue is valid in itself. The expected kind matters as much as the
// presence: the tutorial's two parts must not be working throwers, while the level they lead to
// must be.
void CheckCatalogueIdentities(ParseContext& ctx) {
    const FileErrors e(kCatalogueFile, ctx.errors);
    const ProductDataMainScriptable& cat = ctx.content.catalogue;
    using namespace catalogue_ids;
    const std::string tutorial = "the tutorial's first merges need parts at levels 2 and 3 and a working level 4";
    RequireThrowerLevel(cat, e, kTutorialPart, false, tutorial);
    RequireThrowerLevel(cat, e, kTutorialBuriedPart, false, tutorial);
    RequireThrowerLevel(cat, e, kFirstWorkingThrower, true, tutorial);
    // The reward thrower of the first order and its tips; a test catalogue with fewer than
    // six lines in family 0 simply has none of them.
    if (!cat.itemSprites.empty() && cat.itemSprites[0].itemSpritesCategory.size() > 5) {
        RequireThrowerLevel(cat, e, kRewardThrower, true, "the reward-thrower tips point at it");
    }
    if (!LineHasWorkingLevel(cat.Line(kCollectibleFamily, kFreeThrowerLine))) {
        e.Add(LinePath(kCollectibleFamily, kFreeThrowerLine),
              "family 2 line 0 must be the free thrower, with a working level");
    }
    if (!LineHasWorkingLevel(cat.Line(kCollectibleFamily, kCurrencyThrowerLine))) {
        e.Add(LinePath(kCollectibleFamily, kCurrencyThrowerLine),
              "family 2 line 1 must be the currency thrower, with a working level");
    }
    // Reported at the line and not at the item, with the full reference given in the message.
    if (!cat.Product(kBonusItem)) {
        e.Add(LinePath(kCollectibleFamily, kCurrencyThrowerLine),
              "the bonus item (2, 1, 0, 0) must exist: high simple merges throw it");
    }
}

// An item's level in its chain is its index into the amount table of its category, so the table
// must reach the chain's last level. With a chain of 6 levels and a table of 4 entries, levels 0
// to 3 pass and level 4 gives the error. The error is filed under the catalogue, where the chain
// is, though the message names economy.json as the place of the table.
void CheckAmountTables(ParseContext& ctx) {
    // The tables come from economy.json; without it their lengths would say nothing about the
    // designer's data.
    if (!ctx.economyLoaded) return;
    const FileErrors e(kCatalogueFile, ctx.errors);
    const AmountTables& t = ctx.content.amounts;
    const auto& cat = ctx.content.catalogue;
    for (std::size_t f = 0; f < cat.itemSprites.size(); ++f) {
        for (std::size_t l = 0; l < cat.itemSprites[f].itemSpritesCategory.size(); ++l) {
            const auto& line = cat.itemSprites[f].itemSpritesCategory[l];
            for (std::size_t ty = 0; ty < line.MergeSprites.size(); ++ty) {
                const auto& chain = line.MergeSprites[ty].MergeItem;
                for (std::size_t k = 0; k < chain.size(); ++k) {
                    const ProductIDsData& p = chain[k].productIDsData;
                    const std::vector<int>* table = nullptr;
                    const char* name = "";
                    // The category is read from each item, not from the chain. Categories without
                    // a table here leave the pointer null and are passed over.
                    switch (p.itemcategory) {
                        case ItemsCategory::Crown:
                            table = &t.CoinItemManager.amountIncreaseFactorScriptable.AmountIncreaseFactor;
                            name = "CoinItemManager";
                            break;
                        case ItemsCategory::Crystal:
                            table = &t.GemItemManager.amountIncreaseFactorScriptable.AmountIncreaseFactor;
                            name = "GemItemManager";
                            break;
                        case ItemsCategory::XP:
                            table = &t.XPItemManager.amountIncreaseFactorScriptable.AmountIncreaseFactor;
                            name = "XPItemManager";
                            break;
                        case ItemsCategory::Energy:
                            table = &t.EnergyItemManager.AmountIncreaseFactor;
                            name = "EnergyItemManager";
                            break;
                        default:
                            break;
                    }
                    if (table && k >= table->size()) {
                        const ProductRef r{static_cast<int>(f), static_cast<int>(l), static_cast<int>(ty),
                                           static_cast<int>(k)};
                        e.Add(ProductPath(r), std::string("the amount table of ") + name + " in economy.json has " +
                                                  std::to_string(table->size()) +
                                                  " entries; it must be at least as long as this chain (" +
                                                  std::to_string(chain.size()) + " levels)");
                        // This stands outside the switch, so it leaves the loop over the chain's
                        // levels; the next chain is still checked.
                        break;  // one error per chain
                    }
                }
            }
        }
    }
}

// Looks at the main board, gridSlot[0], for the parts that the tutorial merges. Having no boards
// at all ends the check quietly, as gridSlot[0] could not be read.
void CheckStartBoard(ParseContext& ctx) {
    const FileErrors e(kBoardsFile, ctx.errors);
    const BoardLayout& b = ctx.content.board;
    if (b.gridSlot.empty()) return;
    using namespace catalogue_ids;
    // The tutorial's merge hand takes the first two level-2 parts of line 0 it finds on the
    // main board, in slot-set and cell order; they must lie there free to be dragged.
    int parts = 0;
    bool buried = false;
    const auto& sets = b.gridSlot[0].SetOfItemManagers;
    for (std::size_t s = 0; s < sets.size(); ++s) {
        if (!sets[s].EmptySlot) continue;
        // StartItems and itemPositionData are matched by index, so the scan stops at the shorter
        // of the two.
        for (std::size_t c = 0; c < sets[s].StartItems.size() && c < sets[s].itemPositionData.size(); ++c) {
            const StartItems_& item = sets[s].StartItems[c];
            if (!sets[s].itemPositionData[c].ItemAvaliable || !item.productIDsData) continue;
            const std::string path =
                "/gridSlot/0/SetOfItemManagers/" + std::to_string(s) + "/StartItems/" + std::to_string(c);
            // A locked or covered part still counts, so it gives the error about being free and
            // not also the one about too few parts. Once two are found, further parts are ignored:
            // with three on the board and the third covered, there is no error. The scan order
            // must stay the same as the tutorial's own, or the wrong two would be judged.
            if (*item.productIDsData == kTutorialPart && parts < 2) {
                ++parts;
                if (item.IAmLocked || item.IAmCoverd) {
                    e.Add(path,
                          "the first two level-2 parts of line 0 on the main board must be free (not locked or "
                          "covered): the tutorial drags them");
                }
            }
            // Presence is enough for this part; unlike the two above, it may be locked or covered.
            if (*item.productIDsData == kTutorialBuriedPart) buried = true;
        }
    }
    if (parts < 2) {
        e.Add("/gridSlot/0",
              "the main board must start with two thrower parts (0, 0, -1, 2) for the tutorial's first merge");
    }
    if (!buried) {
        e.Add("/gridSlot/0",
              "the main board must start with a thrower part (0, 0, -1, 3) for the tutorial's second merge");
    }
}

// Checks the links that start areas and side tasks, in both directions: a link must lead to
// something that exists, and what exists must be started by something. areaFiles is indexed like
// the areas, so it needs an entry for each of them.
void CheckAreas(ParseContext& ctx, const std::vector<std::string>& areaFiles) {
    const auto& areas = ctx.content.areas;
    const int sideCount = static_cast<int>(ctx.content.sideTasks.size());
    std::set<int> named;
    for (std::size_t i = 0; i < areas.size(); ++i) {
        const AreaTaskData& a = areas[i];
        const FileErrors e(areaFiles[i], ctx.errors);
        const int taskCount = static_cast<int>(a.taskdata.size());
        // A negative value means that no area follows, and then NextTaskRequired is not checked
        // either.
        if (a.NextTaskDataManager >= 0) {
            if (a.NextTaskDataManager == a.AreaID) {
                e.Add("/NextTaskDataManager", "an area cannot start itself");
            } else if (static_cast<std::size_t>(a.NextTaskDataManager) >= areas.size()) {
                e.Add("/NextTaskDataManager", "there is no area " + std::to_string(a.NextTaskDataManager));
            } else {
                // Links that are refused are not recorded, so an area named just by itself is also
                // reported below as never starting.
                named.insert(a.NextTaskDataManager);
            }
            // Checked even when the target is wrong, so both mistakes show in one run. With 4
            // tasks, 1 to 4 are accepted.
            if (a.NextTaskRequired < 1 || a.NextTaskRequired > taskCount) {
                e.Add("/NextTaskRequired", "must be from 1 to the area's task count (" + std::to_string(taskCount) +
                                               "), or the next area never starts");
            }
        }
        for (std::size_t k = 0; k < a.sideTasdDataManagerScript.size(); ++k) {
            if (a.sideTasdDataManagerScript[k] >= sideCount) {
                e.Add(Child("/sideTasdDataManagerScript", k),
                      "there is no side task " + std::to_string(a.sideTasdDataManagerScript[k]));
            }
        }
        // A requirement equal to the task count is fine, as it is met when the last task is done.
        // It matters just for areas that list side tasks.
        if (!a.sideTasdDataManagerScript.empty() && a.NextSideTaskRequired > taskCount) {
            e.Add("/NextSideTaskRequired", "more completed tasks than the area has (" + std::to_string(taskCount) +
                                               "): its side tasks would never start");
        }
    }
    // Starts at 1 because area 0 needs no other area to name it. With three areas where area 0
    // names 1 and area 1 names none, area 2 is reported.
    for (std::size_t i = 1; i < areas.size(); ++i) {
        if (!named.count(static_cast<int>(i))) {
            FileErrors(areaFiles[i], ctx.errors)
                .Add("/AreaID", "area " + std::to_string(i) + " never starts: no area names it as NextTaskDataManager");
        }
    }
    // Side tasks are started by an area or by another side task.
    std::set<int> started;
    // Numbers beyond the last side task may get in here; they have been reported above and are
    // never looked up, since the final loop stays below sideCount.
    for (const AreaTaskData& a : areas)
        started.insert(a.sideTasdDataManagerScript.begin(), a.sideTasdDataManagerScript.end());
    const FileErrors se(kSideTasksFile, ctx.errors);
    for (std::size_t i = 0; i < ctx.content.sideTasks.size(); ++i) {
        const auto& next = ctx.content.sideTasks[i].NextSideTaskDataManagerScript;
        for (std::size_t k = 0; k < next.size(); ++k) {
            const std::string path =
                "/sideTasks/" + std::to_string(i) + "/NextSideTaskDataManagerScript/" + std::to_string(k);
            if (next[k] >= sideCount)
                se.Add(path, "there is no side task " + std::to_string(next[k]));
            else if (next[k] == static_cast<int>(i))
                se.Add(path, "a side task cannot start itself");
            else
                started.insert(next[k]);
        }
    }
    // Needs its own pass after the links are collected, because a later side task may start an
    // earlier one.
    for (int i = 0; i < sideCount; ++i) {
        if (!started.count(i)) {
            se.Add("/sideTasks/" + std::to_string(i),
                   "side task " + std::to_string(i) + " never starts: no area or side task starts it");
        }
    }
}

// Map areas are matched to task areas by index. The first loop must finish before the buildings
// are judged, since tasks of several areas can renovate the same building.
void CheckMap(ParseContext& ctx) {
    const FileErrors e(kMapFile, ctx.errors);
    const MapAreaScript& m = ctx.content.map;
    const auto& areas = ctx.content.areas;
    std::map<std::string, int> renovations;
    for (std::size_t a = 0; a < m.mapAreaData.size(); ++a) {
        const std::string apath = "/mapAreaData/" + std::to_string(a);
        if (a >= areas.size()) {
            e.Add(apath, "there is no area " + std::to_string(a));
            // Without this, areas[a] below would read past the end. The renovations of such an
            // area are not counted.
            continue;
        }
        if (m.mapAreaData[a].mapArea.size() > areas[a].taskdata.size()) {
            e.Add(Child(apath, "mapArea"), "has more entries than area " + std::to_string(a) + " has tasks (" +
                                               std::to_string(areas[a].taskdata.size()) + ")");
        }
        for (const MapArea& task : m.mapAreaData[a].mapArea) {
            // Each listing of a name adds one, wherever it appears.
            for (const std::string& name : task.mapData) ++renovations[name];
        }
    }
    for (std::size_t i = 0; i < m.buildings.size(); ++i) {
        const BuildingData& b = m.buildings[i];
        // The count test keeps operator[] from inserting names that no task mentions. Such a
        // building needs 1 stage; one that is listed twice needs 3.
        const int k = renovations.count(b.Name) ? renovations[b.Name] : 0;
        if (static_cast<int>(b.BuildingSprite.size()) < k + 1) {
            e.Add("/buildings/" + std::to_string(i) + "/BuildingSprite",
                  "building \"" + b.Name + "\" is renovated by " + std::to_string(k) + " tasks and needs " +
                      std::to_string(k + 1) + " stages (its start and one per task)");
        }
    }
}

// A longer reward table than needed is accepted. The start threshold comes from the economy, so
// this check makes sense just when that file was loaded.
void CheckLevelRewards(ParseContext& ctx) {
    const int needed = ReachableLevelCount(ctx.content.economy.GameKeys.StartEXPPointsRequired);
    const auto have = ctx.content.levelRewards.eXPRewardData.size();
    if (static_cast<int>(have) < needed) {
        FileErrors(kLevelRewardsFile, ctx.errors)
            .Add("/eXPRewardData", "has rewards for " + std::to_string(have) +
                                       " levels; every reachable level needs an entry (" + std::to_string(needed) +
                                       " levels with the start threshold " +
                                       std::to_string(ctx.content.economy.GameKeys.StartEXPPointsRequired) + ")");
    }
}

void CheckPictures(ParseContext& ctx) {
    // Each picture was looked up where it was named; the faults are reported here, after
    // every other rule, in the order the content names them.
    if (ctx.LookAtSprites() == ParseContext::SpriteFolder::Missing) {
        const std::filesystem::path sprites = ctx.content.assetsDir / "sprites";
        ctx.errors.push_back(
            ContentError{"", "/", "picture folder " + sprites.string() + " not found (see the assets option)"});
        return;
    }
    for (const auto& use : ctx.missingPictures) {
        ctx.errors.push_back(
            ContentError{use.file, use.path, "picture \"" + use.name + "\" not found (sprites/" + use.name + ".png)"});
    }
}

}  // namespace

// Each threshold is one and a half times the last, with the half rounded down: 100, 150, 225, 337.
// From 1,000,000,000 the next is 1,500,000,000 and then 2,250,000,000, which no longer fits, so
// the result is 2. A start of zero or less gives 0. The 64-bit variable lets the step past the
// 32-bit limit be computed without overflow.
int ReachableLevelCount(int startThreshold) {
    std::int64_t threshold = startThreshold;
    int levels = 0;
    while (threshold > 0 && threshold <= std::numeric_limits<std::int32_t>::max() && levels < 100000) {
        ++levels;
        const std::int64_t next = threshold + threshold / 2;
        // Half of 1 rounds down to 0, so a start of 1 would never grow; it gives 1 level.
        if (next == threshold) break;
        threshold = next;
    }
    return levels;
}

// The checks do not depend on one another's results, so their order affects just the order of the
// errors. A new check that reads the catalogue or the economy belongs behind the matching flag.
void CheckCrossFileRules(ParseContext& ctx, const std::vector<std::string>& areaFiles) {
    if (ctx.catalogueLoaded) {
        CheckCatalogueIdentities(ctx);
        CheckAmountTables(ctx);
        CheckStartBoard(ctx);
    }
    CheckAreas(ctx, areaFiles);
    CheckMap(ctx);
    if (ctx.economyLoaded) CheckLevelRewards(ctx);
    CheckPictures(ctx);
}

}  // namespace hv::content_rules
