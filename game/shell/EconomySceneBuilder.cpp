#include "game/shell/EconomySceneBuilder.h"

#include <string>

#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/board/GameKeys.h"
#include "game/content/GameContent.h"
#include "game/economy/CurrencyAnimations.h"
#include "game/economy/CurrencyHeaderScript.h"
#include "game/economy/CurrencyManagerScript.h"
#include "game/economy/EnergyItemManager.h"
#include "game/economy/GameCurrencyHandler.h"
#include "game/economy/TimeManager.h"
#include "game/progression/XPItemManager.h"
#include "game/progression/XPPopUp.h"
#include "game/shell/SceneParts.h"

namespace hv {

void BuildEconomy(Scene& scene, GameObject* managers, GameObject* canvas, const GameContent& c) {
    const auto& pictures = c.economy.CurrencySprite.CurrencySprite;
    auto picture = [&](RewardName kind) {
        auto i = static_cast<std::size_t>(kind);
        return i < pictures.size() ? pictures[i] : std::string();
    };

    // Controllers. The time keeper comes before the energy timer, which reads it when it
    // starts; the wallet before both the timer and the XP manager.
    managers->AddComponent<TimeManager>();
    auto* wallet = managers->AddComponent<GameCurrencyHandler>();
    wallet->GK = managers->GetComponent<GameKeys>();
    wallet->amounts = &c.amounts;
    auto* router = managers->AddComponent<CurrencyManagerScript>();
    router->CurrencySprite = c.economy.CurrencySprite;
    auto* energy = managers->AddComponent<EnergyItemManager>();
    energy->totaltime = c.economy.EnergyItemManager.totaltime;
    energy->timeleft = energy->totaltime;
    energy->BuyEnergyDiamondRequired = c.economy.EnergyItemManager.BuyEnergyDiamondRequired;
    energy->BuyTotalEnergy = c.economy.EnergyItemManager.BuyTotalEnergy;
    energy->amountIncreaseFactorScriptable = c.amounts.EnergyItemManager;
    auto* xp = managers->AddComponent<XPItemManager>();
    xp->amountIncreaseFactorScriptable = c.amounts.XPItemManager.amountIncreaseFactorScriptable;
    xp->ItemDiscription = c.amounts.XPItemManager.ItemDiscription;
    xp->ReachedMaximumUpgrade = c.amounts.XPItemManager.ReachedMaximumUpgrade;
    xp->expRewardDataScriptable = &c.levelRewards;

    // The header along the top of the canvas: its pictures are the content's currency
    // pictures; its buttons open the XP pop-up and the energy offer.
    const UiBuilder::Nodes head = BuildLayout(scene, c, "header", canvas);
    auto* header = head.Get<CurrencyHeaderScript>("Header");
    head.Get<Image>("Header/CoinIcon")->sprite = picture(RewardName::Crowns);
    head.Get<Image>("Header/GemIcon")->sprite = picture(RewardName::Gems);
    head.Get<Image>("Header/EnergyIcon")->sprite = picture(RewardName::Energy);
    header->BlueXP = picture(RewardName::EXP);
    head.Get<Image>("Header/XPIcon")->sprite = header->BlueXP;
    head.Get<Button>("Header/LessEnergyButton")->onClick.AddListener([header] { header->LessEnergyButton(); });
    head.Get<Button>("Header/XPButton")->onClick.AddListener([header] { header->XpPopUpOpen(); });

    // The collect flights start at the item and end at a header anchor; payout flights go
    // from the middle of the screen to the counters, over a dark backdrop.
    const UiBuilder::Nodes flights = BuildLayout(scene, c, "flights", canvas);
    auto* payout = flights.Get<CurrencyAnimations>("CurrencyAnimations");
    payout->GemImg = picture(RewardName::Gems);
    payout->FinalPos = {head.Get("Header/XPIcon"), head.Get("Header/EnergyIcon"), header->CoinAnimationParent,
                        header->GemAnimationParent, head.Get("Header/XPButton")};

    // Pop-ups: the holder, and the XP pop-up below the header.
    const UiBuilder::Nodes popups = BuildLayout(scene, c, "popups", canvas);
    auto* xpPopup = popups.Get<XPPopUp>("PopUps/XPPopUp");
    xpPopup->MaxButtonSpawn = c.panels.XPPopUpMaxButtonSpawn;
    popups.Get<Button>("PopUps/XPPopUp/XPCompleteButton")->onClick.AddListener([] {
        if (XPItemManager* m = XPItemManager::instance) m->EXPPanelOpen();
    });
    popups.Get<Button>("PopUps/XPPopUp/XPPopUpClose")->onClick.AddListener([header] { header->XpPopUpClose(); });
    header->_XPPopupScript = xpPopup;
}

}  // namespace hv
