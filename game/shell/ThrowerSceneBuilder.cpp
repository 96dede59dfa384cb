/*
 * Adds the four item controllers to the one managers object and fills the coin and gem managers
 * from the loaded content, so their amounts and texts come from data and not from code.
 */
#include "game/shell/ThrowerSceneBuilder.h"

#include "engine/scene/GameObject.h"
#include "game/content/GameContent.h"
#include "game/throwers/AutomaticItemThrowerManager.h"
#include "game/throwers/CoinItemManager.h"
#include "game/throwers/GemItemManager.h"
#include "game/throwers/ItemThrowerManager.h"

namespace hv {

void BuildThrowers(Scene&, GameObject* managers, const GameContent& c) {
    managers->AddComponent<ItemThrowerManager>();
    managers->AddComponent<AutomaticItemThrowerManager>();
    auto* coins = managers->AddComponent<CoinItemManager>();
    // The item's level indexes this table when it is collected: entry 0 pays for level 0, and a
    // level past the end pays nothing.
    coins->amountIncreaseFactorScriptable = c.amounts.CoinItemManager.amountIncreaseFactorScriptable;
    coins->ItemDiscription = c.amounts.CoinItemManager.ItemDiscription;
    coins->ReachedMaximumUpgrade = c.amounts.CoinItemManager.ReachedMaximumUpgrade;
    auto* gems = managers->AddComponent<GemItemManager>();
    gems->amountIncreaseFactorScriptable = c.amounts.GemItemManager.amountIncreaseFactorScriptable;
    gems->ItemDiscription = c.amounts.GemItemManager.ItemDiscription;
    gems->ReachedMaximumUpgrade = c.amounts.GemItemManager.ReachedMaximumUpgrade;
}

}  // namespace hv
