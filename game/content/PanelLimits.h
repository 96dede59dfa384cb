#pragma once
// How many rows, entries and cards the panels create. Content must fit into them: a
// reward list longer than its panel's rows would silently lose entries.
namespace hv {

struct PanelLimits {
    int TaskCompleteRequiredProductMaxSpawn = 4;  // completion panel product rows
    int TaskCompleteRewardMaxSpawn = 4;           // completion panel reward rows
    int SPriteAddCount = 4;                       // images that fly the products to the map
    int EXPPanelMaxButtonSpawn = 3;               // level reward rows
    int XPPopUpMaxButtonSpawn = 3;
    int MaxInfoItemSpawn = 20;  // entries of the item chain panel
    int noOfPrefabsOfEach = 5;  // chat cards per kind
};

// Limits fixed by the scene itself rather than by a designer number.
namespace panel_fixed {
inline constexpr int kChoiceButtons = 3;
inline constexpr int kChoiceProductRows = 4;
}  // namespace panel_fixed

}  // namespace hv
