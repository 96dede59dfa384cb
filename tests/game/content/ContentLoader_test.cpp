// The loader against good content and against content with exactly one fault each: every
// broken folder must fail with an error naming the file, the JSON path and the rule, and
// no input may crash or throw.
#include "game/content/ContentLoader.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/shell/GameUiKinds.h"
#include "tests/game/content/ContentTestSupport.h"

namespace hv {
namespace {

using nlohmann::json;
using test::ContentCopy;

// Starts from the game's own content options and changes only the assets folder, because the
// fixture folder holds no pictures. Tests that expect fixture content to load, or to fail for one
// chosen reason, need these options; without them the missing pictures would add errors of their
// own.
ContentLoadOptions FixtureOptions() {
    ContentLoadOptions options = GameContentOptions();
    options.assetsDir = test::ShippedAssetsDir();
    return options;
}

std::string Dump(const std::vector<ContentError>& errors) {
    std::string out;
    for (const auto& e : errors) out += "  " + e.ToString() + "\n";
    return out;
}

TEST(ContentLoader, ShippedContentIsValid) {
    GameContent content;
    std::vector<ContentError> errors;
    // The overload without an options argument is used here, so the shipped folder has to load
    // with the defaults, pictures included.
    EXPECT_TRUE(LoadContent(std::filesystem::path(HV_SHIPPED_CONTENT_DIR), content, errors)) << Dump(errors);
    EXPECT_TRUE(errors.empty()) << Dump(errors);
    EXPECT_GE(content.areas.size(), 3u);
}

TEST(ContentLoader, FixtureContentIsValidWithTheShippedAssets) {
    GameContent content;
    std::vector<ContentError> errors;
    EXPECT_TRUE(LoadContent(test::FixtureContentDir(), FixtureOptions(), content, errors)) << Dump(errors);
    EXPECT_TRUE(errors.empty()) << Dump(errors);
    // Its assets are elsewhere, so without the option the picture folder is missing: that
    // is the one fault told, not each picture that would be in it.
    GameContent again;
    std::vector<ContentError> missing;
    EXPECT_FALSE(LoadContent(test::FixtureContentDir(), again, missing));
    ASSERT_EQ(missing.size(), 1u) << Dump(missing);
    EXPECT_NE(missing[0].rule.find("picture folder"), std::string::npos) << Dump(missing);
}

TEST(ContentLoader, LoadsWhatTheGameLooksUp) {
    GameContent c;
    std::vector<ContentError> errors;
    // An ASSERT, since the lookups below would index into empty lists if the load had failed.
    ASSERT_TRUE(LoadContent(test::FixtureContentDir(), FixtureOptions(), c, errors)) << Dump(errors);
    // The four numbers are family, line, type and level, all counted from 0. A type of -1 asks for
    // the line's thrower levels (spriteData) instead of its thrown items (MergeSprites), so (0, 0,
    // 0, 1) is the second item of the first chain while (0, 0, -1, 1) is the second thrower level.
    const ProductIDsData* carrot = c.catalogue.Product(0, 0, 0, 1);
    ASSERT_NE(carrot, nullptr);
    EXPECT_EQ(carrot->ProductName, "Carrot");
    // The thrower branch and the item branch of the same family, line and level differ.
    ASSERT_NE(c.catalogue.Product(0, 0, -1, 1), nullptr);
    EXPECT_NE(c.catalogue.Product(0, 0, -1, 1)->ProductName, carrot->ProductName);
    // Indices outside the catalogue give a null pointer, above the range as well as below it, so a
    // caller can look up a doubtful reference and test the result.
    EXPECT_EQ(c.catalogue.Product(0, 0, 0, 99), nullptr);
    EXPECT_EQ(c.catalogue.Product(-1, 0, 0, 0), nullptr);
    // With type -1 the count covers the thrower levels of the line, the same list that Product
    // reads for that type.
    EXPECT_EQ(c.catalogue.LevelCount(0, 0, -1), c.catalogue.itemSprites[0].itemSpritesCategory[0].spriteData.size());

    // at() throws on a missing element, which fails the test instead of reading past the end; the
    // plain [1] further down is covered by the size check in between.
    const auto& task0 = c.areas.at(0).taskdata.at(0).levelDataScriptable.leveldata;
    ASSERT_GE(task0.size(), 2u);
    // OptionIndex 1 marks a step as an order with choices, and the second step of a main task has
    // to be one; the StepOneIsNotAnOrder case breaks exactly this.
    EXPECT_EQ(task0[1].OptionIndex, 1);
    // In the file the reference is a plain array such as [0, 0, 0, 1], in the order family, line,
    // type, level, and it arrives as a ProductRef. This one is the carrot looked up above.
    EXPECT_EQ(task0[1].ChoiceData.choicesData.at(0).productRequired.at(0).productIDsData, (ProductRef{0, 0, 0, 1}));
    EXPECT_EQ(task0[0].DialogData.dialogSystem.at(0).characterName, CharacterName::Amelia);

    const SlotSetData& first = c.board.gridSlot.at(0).SetOfItemManagers.at(0);
    // Start items and saved records run parallel to the cell positions, one entry per cell, so the
    // three lists must have one length. Two of the broken cases shorten one of them.
    EXPECT_EQ(first.itemPositionData.size(), first.StartItems.size());
    EXPECT_EQ(first.itemPositionData.size(), first.myitems.merge.size());
    // The storage is a slot set kept outside gridSlot. A set's id goes into its save key, where id
    // 100 behind board 1 gives SetItems1100.
    EXPECT_EQ(c.board.SetOfItemManagerStore.id, 100);
    // Content gives a picture by its bare name; PicturePath adds the sprites folder and the .png
    // ending.
    EXPECT_TRUE(c.PicturePath(carrot->ProductSprite).string().ends_with("sprites/carrot.png"));
}

// One fault per case, written as a JSON Patch against one fixture file (or as the file's
// whole text). `count` is how many errors the fault gives; 0 means "at least one".
struct BrokenCase {
    const char* name;
    // Path, relative to the content folder, of the file that gets changed or removed.
    const char* file;
    // A JSON null here together with a null text means the file is deleted, as in MissingFile and
    // LayoutFileMissing.
    json patch;        // JSON Patch operations, or null when `text` replaces the file
    const char* text;  // whole file text, when patch is null
    // Can differ from the changed file, because a rule may span two files: shortening the amount
    // table in economy.json is reported at the chain in catalogue.json that needs the longer
    // table.
    const char* errorFile;
    const char* path;  // the error's JSON path starts with this
    const char* rule;  // the rule text contains this
    int count = 1;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BrokenCase. Without it a failing case would be printed as raw bytes instead of its name.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

// Builds one JSON Patch operation. The path text is copied into the JSON object, so a temporary
// string's c_str() may be passed, unlike for the pointer fields of BrokenCase.
json Op(const char* op, const char* path, json value = nullptr) {
    json o = {{"op", op}, {"path", path}};
    // A remove carries no value. For the other operations a value left out is written as JSON
    // null.
    if (std::string(op) != "remove") o["value"] = std::move(value);
    return o;
}

// JSON Pointer to the first choice of step 1 in the first task of an area file; the numbers are
// list positions from 0. OrderPath appends the member to be changed.
const char* kOrder = "/taskdata/0/levelDataScriptable/leveldata/1/ChoiceData/choicesData/0";
std::string OrderPath(const std::string& rest) { return std::string(kOrder) + rest; }

std::vector<BrokenCase> BrokenCases() {
    // 66 levels: the object and 65 arrays in it.
    static const std::string deep = "{\"gridSlot\": " + std::string(65, '[') + std::string(65, ']') + "}";
    static const std::string deepAfterEscape = "{\"caf\\u00e9\": " + std::string(65, '[') + std::string(65, ']') + "}";
    const std::string need0 = OrderPath("/productRequired/0/productIDsData");
    const json need = {{"InfoButtonCheck", true}, {"ProductAmount", 1}, {"productIDsData", json::array({0, 0, 0, 0})}};
    const json coin = {{"RewardAmount", 1}, {"rewardName", "Crowns"}};
    json choice = json::parse(R"({"ChoiceTitle": "More", "productRequired": [], "rewardData": []})");
    static std::vector<std::string> keep;  // keeps patch paths alive for the const char* fields
    keep = {need0, OrderPath("/rewardData"), OrderPath("/productRequired")};
    return {
        {"ProductIndexNotItsPosition", "catalogue.json",
         json::array(
             {Op("replace",
                 "/itemSprites/0/itemSpritesCategory/0/MergeSprites/0/MergeItem/1/productIDsData/ItemMergeLevel", 2)}),
         nullptr, "catalogue.json",
         "/itemSprites/0/itemSpritesCategory/0/MergeSprites/0/MergeItem/1/productIDsData/ItemMergeLevel",
         "must equal its position"},
        {"ProductReferenceDoesNotResolve", "areas/area0.json",
         json::array({Op("replace", keep[0].c_str(), json::array({0, 0, 0, 99}))}), nullptr, "areas/area0.json",
         keep[0].c_str(), "does not exist in the catalogue"},
        {"RequiredProductIsAThrower", "areas/area0.json",
         json::array({Op("replace", keep[0].c_str(), json::array({0, 0, -1, 2}))}), nullptr, "areas/area0.json",
         keep[0].c_str(), "must be a thrown item"},
        {"TaskWithOneStep", "areas/area0.json",
         json::array({Op("remove", "/taskdata/1/levelDataScriptable/leveldata/2"),
                      Op("remove", "/taskdata/1/levelDataScriptable/leveldata/1")}),
         nullptr, "areas/area0.json", "/taskdata/1/levelDataScriptable/leveldata", "at least two steps"},
        {"StepOneIsNotAnOrder", "areas/area0.json",
         json::array({Op("replace", "/taskdata/0/levelDataScriptable/leveldata/1/OptionIndex", 0)}), nullptr,
         "areas/area0.json", "/taskdata/0/levelDataScriptable/leveldata/1/OptionIndex", "step 1 of a main task"},
        {"UnknownStepKind", "areas/area0.json",
         json::array({Op("replace", "/taskdata/0/levelDataScriptable/leveldata/2/OptionIndex", 2)}), nullptr,
         "areas/area0.json", "/taskdata/0/levelDataScriptable/leveldata/2/OptionIndex", "stall"},
        {"FourChoices", "areas/area0.json",
         json::array({Op("add", "/taskdata/0/levelDataScriptable/leveldata/1/ChoiceData/choicesData/-", choice),
                      Op("add", "/taskdata/0/levelDataScriptable/leveldata/1/ChoiceData/choicesData/-", choice),
                      Op("add", "/taskdata/0/levelDataScriptable/leveldata/1/ChoiceData/choicesData/-", choice)}),
         nullptr, "areas/area0.json", "/taskdata/0/levelDataScriptable/leveldata/1/ChoiceData/choicesData",
         "at most 3 choices"},
        {"FiveProducts", "areas/area0.json",
         json::array({Op("add", (keep[2] + "/-").c_str(), need), Op("add", (keep[2] + "/-").c_str(), need),
                      Op("add", (keep[2] + "/-").c_str(), need), Op("add", (keep[2] + "/-").c_str(), need)}),
         nullptr, "areas/area0.json", keep[2].c_str(), "at most 4 required products"},
        {"FiveRewards", "areas/area0.json",
         json::array({Op("add", (keep[1] + "/-").c_str(), coin), Op("add", (keep[1] + "/-").c_str(), coin)}), nullptr,
         "areas/area0.json", keep[1].c_str(), "at most 4 rewards"},
        {"FourRewardsForALevel", "level_rewards.json",
         json::array({Op("replace", "/eXPRewardData/3/rewardData", json::array({coin, coin, coin, coin}))}), nullptr,
         "level_rewards.json", "/eXPRewardData/3/rewardData", "at most 3 rewards"},
        {"LevelRewardsEndTooSoon", "level_rewards.json",
         json::array({Op("remove", "/eXPRewardData/42"), Op("remove", "/eXPRewardData/41")}), nullptr,
         "level_rewards.json", "/eXPRewardData", "every reachable level"},
        {"CurrencyRewardWithoutCurrency", "areas/area0.json",
         json::array({Op("replace", (keep[1] + "/1/rewardName").c_str(), "None")}), nullptr, "areas/area0.json",
         keep[1].c_str(), "must name its currency"},
        {"AmountTableShorterThanChain", "economy.json",
         json::array({Op("replace", "/EnergyItemManager/amountIncreaseFactorScriptable/AmountIncreaseFactor",
                         json::array({5, 10}))}),
         nullptr, "catalogue.json", "/itemSprites/2/itemSpritesCategory/1/MergeSprites/3",
         "at least as long as this chain"},
        {"TooFewRefillPrices", "catalogue.json",
         json::array({Op("replace", "/itemSprites/0/itemSpritesCategory/0/spriteData/4/ThrowerPricesArray",
                         json::array({1, 2}))}),
         nullptr, "catalogue.json", "/itemSprites/0/itemSpritesCategory/0/spriteData/4/ThrowerPricesArray",
         "perDayPurchaseCounter + 1"},
        {"ChainLongerThanTheChainPanel", "settings.json", json::array({Op("replace", "/panels/MaxInfoItemSpawn", 5)}),
         nullptr, "catalogue.json", "/itemSprites/0/itemSpritesCategory/0/spriteData", "chain panel"},
        {"CollectibleTypesOutOfOrder", "catalogue.json",
         json::array(
             {Op("replace",
                 "/itemSprites/2/itemSpritesCategory/1/MergeSprites/1/MergeItem/0/productIDsData/itemcategory", "XP")}),
         nullptr, "catalogue.json",
         "/itemSprites/2/itemSpritesCategory/1/MergeSprites/1/MergeItem/0/productIDsData/itemcategory",
         "XP, gems, coins, energy"},
        {"DuplicateProductName", "catalogue.json",
         json::array({Op("replace",
                         "/itemSprites/0/itemSpritesCategory/0/MergeSprites/0/MergeItem/2/productIDsData/ProductName",
                         "Carrot")}),
         nullptr, "catalogue.json",
         "/itemSprites/0/itemSpritesCategory/0/MergeSprites/0/MergeItem/2/productIDsData/ProductName", "already used"},
        {"ProductNamedLikeASaveKey", "catalogue.json",
         json::array({Op("replace",
                         "/itemSprites/0/itemSpritesCategory/0/MergeSprites/0/MergeItem/2/productIDsData/ProductName",
                         "SideTask3")}),
         nullptr, "catalogue.json",
         "/itemSprites/0/itemSpritesCategory/0/MergeSprites/0/MergeItem/2/productIDsData/ProductName", "save keys"},
        {"NoFirstWorkingThrower", "catalogue.json",
         json::array({Op("replace", "/itemSprites/0/itemSpritesCategory/0/spriteData/4/StartThrowItem", false),
                      Op("replace", "/itemSprites/0/itemSpritesCategory/0/spriteData/5/StartThrowItem", false)}),
         nullptr, "catalogue.json", "/itemSprites/0/itemSpritesCategory/0/spriteData/4",
         "(0, 0, -1, 4) must be a working thrower"},
        {"NoBonusItem", "catalogue.json",
         json::array({Op("remove", "/itemSprites/2/itemSpritesCategory/1/MergeSprites")}), nullptr, "catalogue.json",
         "/itemSprites/2/itemSpritesCategory/1", "bonus item", 0},
        {"AreaIdAboveNine", "areas/area0.json", json::array({Op("replace", "/AreaID", 12)}), nullptr,
         "areas/area0.json", "/AreaID", "0 to 9", 0},
        {"NextAreaDoesNotExist", "areas/area0.json",
         json::array({Op("replace", "/NextTaskDataManager", 3), Op("replace", "/NextTaskRequired", 1)}), nullptr,
         "areas/area0.json", "/NextTaskDataManager", "there is no area 3"},
        {"SideTaskIdNotItsPosition", "side_tasks.json",
         json::array({Op("replace", "/sideTasks/0/sideTaskDataScriptable/SideTaskID", 1)}), nullptr, "side_tasks.json",
         "/sideTasks/0/sideTaskDataScriptable/SideTaskID", "position in the list"},
        {"SideTaskIdAboveNine", "side_tasks.json",
         json::array({Op("replace", "/sideTasks/0/sideTaskDataScriptable/SideTaskID", 10)}), nullptr, "side_tasks.json",
         "/sideTasks/0/sideTaskDataScriptable/SideTaskID", "0 to 9"},
        {"SideTaskNeverStarts", "areas/area0.json",
         json::array({Op("replace", "/sideTasdDataManagerScript", json::array())}), nullptr, "side_tasks.json",
         "/sideTasks/0", "never starts"},
        {"CharacterNotInTheCast", "areas/area0.json",
         json::array(
             {Op("replace", "/taskdata/0/levelDataScriptable/leveldata/0/DialogData/dialogSystem/0/characterName",
                 "Weaver")}),
         nullptr, "areas/area0.json", "/taskdata/0/levelDataScriptable/leveldata/0/DialogData/dialogSystem/0",
         "Weaver is not in the character list"},
        {"ExpressionWithoutPortrait", "areas/area0.json",
         json::array(
             {Op("replace", "/taskdata/0/levelDataScriptable/leveldata/0/DialogData/dialogSystem/0/characterName",
                 "King")}),
         nullptr, "areas/area0.json", "/taskdata/0/levelDataScriptable/leveldata/0/DialogData/dialogSystem/0",
         "King has no Default expression"},
        {"UnknownCharacterName", "areas/area0.json",
         json::array(
             {Op("replace", "/taskdata/0/levelDataScriptable/leveldata/0/DialogData/dialogSystem/0/characterName",
                 "Queen")}),
         nullptr, "areas/area0.json",
         "/taskdata/0/levelDataScriptable/leveldata/0/DialogData/dialogSystem/0/characterName",
         "unknown name \"Queen\""},
        {"MyitemsShorterThanCells", "boards.json",
         json::array({Op("remove", "/gridSlot/0/SetOfItemManagers/0/myitems/merge/0")}), nullptr, "boards.json",
         "/gridSlot/0/SetOfItemManagers/0/myitems/merge", "one record per cell position"},
        {"StartItemsShorterThanCells", "boards.json",
         json::array({Op("remove", "/gridSlot/1/SetOfItemManagers/0/StartItems/8")}), nullptr, "boards.json",
         "/gridSlot/1/SetOfItemManagers/0/StartItems", "one start item entry per cell position"},
        {"TutorialPartMissing", "boards.json",
         json::array(
             {Op("replace", "/gridSlot/0/SetOfItemManagers/2/StartItems/3/productIDsData", json::array({0, 0, 0, 0}))}),
         nullptr, "boards.json", "/gridSlot/0", "two thrower parts (0, 0, -1, 2)"},
        {"TutorialPartLocked", "boards.json",
         json::array({Op("replace", "/gridSlot/0/SetOfItemManagers/2/StartItems/3/IAmLocked", true)}), nullptr,
         "boards.json", "/gridSlot/0/SetOfItemManagers/2/StartItems/3", "must be free"},
        {"WorkingThrowerAboveLevelZeroOnStartBoard", "boards.json",
         json::array(
             {Op("replace", "/gridSlot/0/SetOfItemManagers/1/itemPositionData/0/ItemAvaliable", true),
              Op("add", "/gridSlot/0/SetOfItemManagers/1/StartItems/0/productIDsData", json::array({0, 0, -1, 4}))}),
         nullptr, "boards.json", "/gridSlot/0/SetOfItemManagers/1/StartItems/0/productIDsData",
         "no working thrower above level index 0"},
        {"SlotSetIdUsedTwice", "boards.json", json::array({Op("replace", "/gridSlot/1/SetOfItemManagers/0/id", 1)}),
         nullptr, "boards.json", "/gridSlot/1/SetOfItemManagers/0/id", "used twice"},
        {"OverlappingCells", "boards.json",
         json::array({Op("replace", "/gridSlot/0/SetOfItemManagers/0/itemPositionData/1/ItemsPositions",
                         json::array({-440.0, 230.0}))}),
         nullptr, "boards.json", "/gridSlot/0/SetOfItemManagers/0/itemPositionData/1", "overlaps"},
        {"StorageRowWithAnotherId", "boards.json", json::array({Op("replace", "/SetOfItemManagerStore/id", 5)}),
         nullptr, "boards.json", "/SetOfItemManagerStore", "isStorage true and id 100"},
        {"OverlappingStorageCells", "boards.json",
         json::array({Op("replace", "/SetOfItemManagerStore/itemPositionData/2/ItemsPositions",
                         json::array({-100.0, -560.0}))}),
         nullptr, "boards.json", "/SetOfItemManagerStore/itemPositionData/2",
         "overlaps the cell at /SetOfItemManagerStore/itemPositionData/1"},
        {"StorageWithFourCells", "boards.json",
         json::array(
             {Op("add", "/SetOfItemManagerStore/itemPositionData/-", json::parse(R"({"ItemsPositions": [300, -560]})")),
              Op("add", "/SetOfItemManagerStore/StartItems/-", json::object()),
              Op("add", "/SetOfItemManagerStore/myitems/merge/-", json::object()),
              Op("add", "/SetOfItemManagerStore/myitems/Slot/-", json::object())}),
         nullptr, "boards.json", "/SetOfItemManagerStore/itemPositionData", "exactly 3"},
        {"BuildingWithTooFewStages", "map.json",
         json::array({Op("replace", "/buildings/0/BuildingSprite", json::array({"bld_ruin"}))}), nullptr, "map.json",
         "/buildings/0/BuildingSprite", "needs 2 stages"},
        {"MapBuildingUnknown", "map.json", json::array({Op("replace", "/mapAreaData/0/mapArea/0/mapData/0", "castle")}),
         nullptr, "map.json", "/mapAreaData/0/mapArea/0/mapData/0", "no building is named"},
        {"MissingPicture", "catalogue.json",
         json::array({Op("replace",
                         "/itemSprites/0/itemSpritesCategory/0/MergeSprites/0/MergeItem/0/productIDsData/ProductSprite",
                         "no_such_picture")}),
         nullptr, "catalogue.json",
         "/itemSprites/0/itemSpritesCategory/0/MergeSprites/0/MergeItem/0/productIDsData/ProductSprite", "not found"},
        {"PictureNameLeavesTheFolder", "economy.json",
         json::array({Op("replace", "/CurrencySprite/CurrencySprite/1", "../../secret")}), nullptr, "economy.json",
         "/CurrencySprite/CurrencySprite/1", "lowercase letters"},
        // A repeated name is told with where it was first used, a thrown item's place or a
        // thrower level's.
        {"ProductNameUsedTwice", "catalogue.json",
         json::array({Op("replace",
                         "/itemSprites/0/itemSpritesCategory/0/MergeSprites/0/MergeItem/1/productIDsData/ProductName",
                         "Seedling")}),
         nullptr, "catalogue.json",
         "/itemSprites/0/itemSpritesCategory/0/MergeSprites/0/MergeItem/1/productIDsData/ProductName",
         "\"Seedling\" is already used at "
         "/itemSprites/0/itemSpritesCategory/0/MergeSprites/0/MergeItem/0/productIDsData ("},
        {"ProductNameOfAThrowerLevel", "catalogue.json",
         json::array({Op("replace",
                         "/itemSprites/0/itemSpritesCategory/0/MergeSprites/0/MergeItem/1/productIDsData/ProductName",
                         "Rusty Bolt")}),
         nullptr, "catalogue.json",
         "/itemSprites/0/itemSpritesCategory/0/MergeSprites/0/MergeItem/1/productIDsData/ProductName",
         "\"Rusty Bolt\" is already used at /itemSprites/0/itemSpritesCategory/0/spriteData/0/productIDsData ("},
        {"StoreEntryOfNoProduct", "boards.json",
         json::array({Op("add", "/gridItemStore/0/allItemStore/1/itemstore/-",
                         json{{"GridID", 0},
                              {"MainItemIndex", 0},
                              {"ThrowerIndex", 0},
                              {"ItemTypeIndex", 0},
                              {"MergeLevelIndex", 99}})}),
         nullptr, "boards.json", "/gridItemStore/0/allItemStore/1/itemstore/0",
         "product (0, 0, 0, 99) does not exist in the catalogue"},
        {"DialogStepWithoutLines", "areas/area0.json",
         json::array({Op("remove", "/taskdata/0/levelDataScriptable/leveldata/0/DialogData")}), nullptr,
         "areas/area0.json", "/taskdata/0/levelDataScriptable/leveldata/0", "a dialog step needs at least one line"},
        {"MisspeltField", "catalogue.json",
         json::array({Op("add", "/itemSprites/0/itemSpritesCategory/0/ThrowerDestroy", true)}), nullptr,
         "catalogue.json", "/itemSprites/0/itemSpritesCategory/0/ThrowerDestroy", "unknown field"},
        {"WrongType", "boards.json", json::array({Op("replace", "/Id", "one")}), nullptr, "boards.json", "/Id",
         "whole number"},
        {"HugeNumber", "catalogue.json",
         json::array(
             {Op("replace", "/itemSprites/0/itemSpritesCategory/0/spriteData/4/MaxThrowItem", json::parse("1e300"))}),
         nullptr, "catalogue.json", "/itemSprites/0/itemSpritesCategory/0/spriteData/4/MaxThrowItem", "whole number"},
        {"HugeInteger", "economy.json",
         json::array({Op("replace", "/GameKeys/StartCoins", json::parse("18446744073709551615"))}), nullptr,
         "economy.json", "/GameKeys/StartCoins", "whole number"},
        {"MalformedJson", "catalogue.json", nullptr, "{\"itemSprites\": [", "catalogue.json", "/", "not valid JSON"},
        {"PanelCountBelowItsRange", "settings.json", json::array({Op("replace", "/panels/SPriteAddCount", 0)}), nullptr,
         "settings.json", "/panels/SPriteAddCount", "from 1 to 100"},
        {"NestedTooDeep", "boards.json", nullptr, deep.c_str(), "boards.json", "/", "nested deeper than 64"},
        // An escape sends the file to the general parser, which gets the same limit.
        {"NestedTooDeepAfterAnEscape", "map.json", nullptr, deepAfterEscape.c_str(), "map.json", "/",
         "nested deeper than 64"},
        {"MissingFile", "map.json", nullptr, nullptr, "map.json", "/", "file is missing"},
        // Layouts: kinds, fields and value shapes, paths between nodes, and the nodes the
        // scene builders wire.
        {"LayoutUnknownKind", "ui/header.json",
         json::array({Op("replace", "/nodes/0/children/13/components/0/kind", "Imag")}), nullptr, "ui/header.json",
         "/nodes/0/children/13/components/0/kind", "unknown component kind \"Imag\""},
        {"LayoutUnknownField", "ui/header.json",
         json::array({Op("add", "/nodes/0/children/13/components/0/sizee", json::array({1, 2}))}), nullptr,
         "ui/header.json", "/nodes/0/children/13/components/0/sizee", "unknown field of Image"},
        {"LayoutSizeWithOneNumber", "ui/header.json",
         json::array({Op("replace", "/nodes/0/children/13/components/0/size", json::array({80}))}), nullptr,
         "ui/header.json", "/nodes/0/children/13/components/0/size", "must be [x, y]"},
        {"LayoutShortHexColour", "ui/header.json",
         json::array({Op("add", "/nodes/0/children/13/components/0/color", "#12345")}), nullptr, "ui/header.json",
         "/nodes/0/children/13/components/0/color", "must be a colour"},
        {"LayoutColourAboveOne", "ui/header.json",
         json::array({Op("add", "/nodes/0/children/13/components/0/color", json::array({1, 2, 1}))}), nullptr,
         "ui/header.json", "/nodes/0/children/13/components/0/color", "must be a colour"},
        {"LayoutUnknownEnumName", "ui/header.json",
         json::array({Op("replace", "/nodes/0/children/16/components/0/type", "Full")}), nullptr, "ui/header.json",
         "/nodes/0/children/16/components/0/type", "must be one of Simple, Filled"},
        {"LayoutPathToNoNode", "ui/header.json",
         json::array({Op("replace", "/nodes/0/components/1/CoinText", "Header/CoinText")}), nullptr, "ui/header.json",
         "/nodes/0/components/1/CoinText", "no node \"Header/CoinText\""},
        {"LayoutPathToANodeWithoutTheComponent", "ui/header.json",
         json::array({Op("replace", "/nodes/0/components/1/CoinText", "Header/CoinIcon")}), nullptr, "ui/header.json",
         "/nodes/0/components/1/CoinText", "must carry a Text component"},
        {"LayoutTwoSiblingsOfOneName", "ui/popups.json",
         json::array({Op("replace", "/nodes/1/children/2/name", "Icon")}), nullptr, "ui/popups.json",
         "/nodes/1/children/2/name", "already the name of a sibling"},
        {"LayoutNameWithASlash", "ui/popups.json",
         json::array({Op("replace", "/nodes/1/children/2/name", "Amount/Text")}), nullptr, "ui/popups.json",
         "/nodes/1/children/2/name", "must not hold a /"},
        {"LayoutTemplateBelowTheTop", "ui/header.json", json::array({Op("add", "/nodes/0/children/13/template", true)}),
         nullptr, "ui/header.json", "/nodes/0/children/13/template", "only a top-level node"},
        {"LayoutMissingAWiredNode", "ui/popups.json", json::array({Op("remove", "/nodes/0/children/0/children/4")}),
         nullptr, "ui/popups.json", "/nodes", "needs a node \"PopUps/XPPopUp/XPPopUpClose\""},
        {"LayoutWiredNodeWithoutItsComponent", "ui/popups.json",
         json::array({Op("remove", "/nodes/0/children/0/children/4/components/1")}), nullptr, "ui/popups.json",
         "/nodes", "needs a Button component"},
        {"LayoutMissingPicture", "ui/header.json",
         json::array({Op("replace", "/nodes/0/children/21/components/0/sprite", "no_such_picture")}), nullptr,
         "ui/header.json", "/nodes/0/children/21/components/0/sprite", "picture \"no_such_picture\" not found"},
        // Theme references: a style and a palette colour the theme does not have, and a
        // reference that names no table of the theme.
        {"LayoutUnknownStyle", "ui/header.json",
         json::array({Op("replace", "/nodes/0/children/0/components/0/style", "pil")}), nullptr, "ui/header.json",
         "/nodes/0/children/0/components/0/style", "no style \"pil\" in ui/theme.json"},
        {"LayoutUnknownPaletteColour", "ui/header.json",
         json::array({Op("replace", "/nodes/0/children/5/components/0/color", "@palette.inky")}), nullptr,
         "ui/header.json", "/nodes/0/children/5/components/0/color", "no palette entry \"inky\""},
        {"LayoutThemeReferenceOfNoTable", "ui/header.json",
         json::array({Op("replace", "/nodes/0/children/5/components/0/color", "@colours.ink")}), nullptr,
         "ui/header.json", "/nodes/0/children/5/components/0/color", "a theme value is written @palette.NAME"},
        {"LayoutValueOfNoShape", "ui/header.json",
         json::array({Op("add", "/nodes/0/children/13/components/0/size", json::object())}), nullptr, "ui/header.json",
         "/nodes/0/children/13/components/0/size", "must be true or false, a number"},
        {"LayoutFileMissing", "ui/ad_panels.json", nullptr, nullptr, "ui/ad_panels.json", "/", "file is missing"},
    };
}

class BrokenContent : public ::testing::TestWithParam<BrokenCase> {};

// Applies one fault to a private copy of the fixture content, loads it, and checks three things:
// loading returns false without throwing, an error with the expected file, path and rule is among
// those reported, and the number of errors is the expected one.
TEST_P(BrokenContent, GivesOneClearError) {
    const BrokenCase& c = GetParam();
    // A new copy for this case, so one fault cannot leak into the next case and the fixture folder
    // stays as it is.
    ContentCopy copy;
    // A patch wins over a text, and with neither the file is removed. An empty but non-null text
    // would still be written.
    if (!c.patch.is_null())
        copy.Patch(c.file, c.patch);
    else if (c.text)
        copy.WriteText(c.file, c.text);
    else
        std::filesystem::remove(copy.dir() / c.file);

    GameContent content;
    std::vector<ContentError> errors;
    // Starts as true, so if LoadContent throws and leaves it unassigned, the check for false fails
    // as well.
    bool ok = true;
    EXPECT_NO_THROW(ok = LoadContent(copy.dir(), FixtureOptions(), content, errors));
    EXPECT_FALSE(ok);
    // The file must match exactly, the path only at its start and the rule anywhere in the text.
    // rfind with position 0 tries the front alone: an expected /gridSlot/0 accepts an error at
    // /gridSlot/0/SetOfItemManagers/2, and an expected / accepts a path that begins with a slash.
    const auto match = std::find_if(errors.begin(), errors.end(), [&](const ContentError& e) {
        return e.file == c.errorFile && e.path.rfind(c.path, 0) == 0 && e.rule.find(c.rule) != std::string::npos;
    });
    EXPECT_NE(match, errors.end()) << "expected " << c.errorFile << " " << c.path << ": ..." << c.rule << "...\ngot:\n"
                                   << Dump(errors);
    // Exact counts show that one fault does not set off a chain of follow-up errors. Cases with 0,
    // such as NoBonusItem, skip this because more than one error is acceptable there.
    if (c.count > 0) {
        EXPECT_EQ(errors.size(), static_cast<std::size_t>(c.count)) << Dump(errors);
    }
}

// The lambda turns the case name into the test name. GoogleTest accepts only letters, digits and
// underscores there and wants the names unique within the suite, so new cases need a name in that
// form.
INSTANTIATE_TEST_SUITE_P(OneFaultEach, BrokenContent, ::testing::ValuesIn(BrokenCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Whatever a file holds, loading returns with errors instead of crashing or throwing.
class GarbageFile : public ::testing::TestWithParam<std::tuple<const char*, std::string>> {};

// Replaces one content file with a text from Garbage() and leaves the rest of the fixture alone.
// Unlike BrokenContent it does not fix the path, rule or count, only that loading ends in reported
// errors.
TEST_P(GarbageFile, FailsCleanly) {
    const auto& [file, text] = GetParam();
    ContentCopy copy;
    copy.WriteText(file, text);
    GameContent content;
    std::vector<ContentError> errors;
    bool ok = true;
    EXPECT_NO_THROW(ok = LoadContent(copy.dir(), FixtureOptions(), content, errors));
    EXPECT_FALSE(ok);
    // Returning false is not enough: the loader must also say why.
    ASSERT_FALSE(errors.empty());
    // One error has to name the replaced file. Others may appear beside it, since content in other
    // files can refer to what the replaced one no longer holds.
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [&](const ContentError& e) { return e.file == file; }))
        << Dump(errors);
}

// The texts go from outer to inner faults: nothing at all, a root that is not an object, an object
// without members, a known member of the wrong kind, wrong elements deeper in a list, and 10000
// nested arrays, far past the limit of 64. A text written with one file in mind is also tried on
// the others, where its member is out of place.
std::vector<std::string> Garbage() {
    return {"",
            "null",
            "[]",
            "{}",
            "42",
            "\"text\"",
            "{\"itemSprites\": 7}",
            "{\"gridSlot\": [[], {}, null]}",
            "{\"taskdata\": [{\"levelDataScriptable\": {\"leveldata\": [null, 1, \"x\"]}}]}",
            std::string(10000, '[') + std::string(10000, ']'),
            "\xff\xfe\x00garbage"};
}

// Combine pairs each of the 10 files with each of the 11 texts, which makes 110 tests. No name
// generator is given, so GoogleTest numbers them, and the parameter printed with a failure tells
// which pair it was.
INSTANTIATE_TEST_SUITE_P(EveryFile, GarbageFile,
                         ::testing::Combine(::testing::Values("catalogue.json", "boards.json", "economy.json",
                                                              "settings.json", "characters.json", "map.json",
                                                              "side_tasks.json", "level_rewards.json",
                                                              "areas/area0.json", "ui/header.json"),
                                            ::testing::ValuesIn(Garbage())));

TEST(ContentLoader, EachDesignerRecordKeepsItsOwnTextBesideLikeOnes) {
    // Like neighbours share one text; a neighbour unlike by one member, or only by the sign
    // of a zero, keeps its own.
    ContentCopy copy;
    copy.Patch("boards.json",
               json::array({Op("replace", "/gridSlot/0/SetOfItemManagers/0/myitems/merge/1/counter", 5),
                            Op("replace", "/gridSlot/0/SetOfItemManagers/0/myitems/merge/2/TimeLeft", -0.0)}));
    GameContent content;
    std::vector<ContentError> errors;
    ASSERT_TRUE(LoadContent(copy.dir(), FixtureOptions(), content, errors)) << Dump(errors);
    const SetItemsData& my = content.board.gridSlot.at(0).SetOfItemManagers.at(0).myitems;
    ASSERT_GE(my.merge.size(), 4u);
    EXPECT_NE(my.Record(1), my.Record(0));
    EXPECT_NE(my.Record(1).find("\"counter\":5"), std::string::npos) << my.Record(1);
    EXPECT_NE(my.Record(2), my.Record(0));
    EXPECT_NE(my.Record(2).find("\"TimeLeft\":-0.0"), std::string::npos) << my.Record(2);
    EXPECT_EQ(my.merge[3], my.merge[0]) << "like records share one text";
    EXPECT_EQ(my.records.size(), 3u) << "each distinct text is held once";
}

TEST(ContentLoader, MissingFolderIsAnError) {
    GameContent content;
    std::vector<ContentError> errors;
    EXPECT_FALSE(LoadContent("/nonexistent/hearthvale/content", content, errors));
    // Exactly one error: a missing folder is reported once and not as a missing file for each
    // expected name. The ASSERT also guards errors[0] below.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].rule.find("not found"), std::string::npos);
}

}  // namespace
}  // namespace hv
