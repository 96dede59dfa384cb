#include "game/shell/EconomySceneBuilder.h"
#include "game/shell/SceneParts.h"

#include <string>

#include "engine/fx/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/board/GameKeys.h"
#include "game/content/GameContent.h"
#include "game/economy/CurrencyAnimationHandler.h"
#include "game/economy/CurrencyAnimations.h"
#include "game/economy/CurrencyHeaderScript.h"
#include "game/economy/CurrencyManagerScript.h"
#include "game/economy/EnergyItemManager.h"
#include "game/economy/GameCurrencyHandler.h"
#include "game/economy/TimeManager.h"
#include "game/progression/PopUpPanelScript.h"
#include "game/progression/XPItemManager.h"
#include "game/progression/XPPopUp.h"

namespace hv {

namespace {

// The header's own layout, in canvas units of the 1080 x 1920 canvas (origin at its
// centre): one row of counters along the top edge.
constexpr float kHeaderY = 880;
constexpr float kCoinsX = -400, kGemsX = -160, kEnergyX = 80, kXPX = 340;
constexpr float kIconSize = 80;
constexpr int kPayoutPictures = 20;  // enough for four bursts in flight at once
constexpr const char* kGoldXPPicture = "bright_star";


Button* MakeButton(GameObject* g, Vector2 size) {
    if (auto* img = g->GetComponent<Image>()) {
        img->raycastTarget = true;
        img->size = size;
    }
    return g->AddComponent<Button>();
}

// A reward row of the pop-ups: picture, name and amount.
GameObject* RewardRowTemplate(Scene& scene) {
    GameObject* row = scene.CreatePrefab("RewardRow");
    auto* bg = row->AddComponent<Image>();
    bg->sprite = "";
    bg->color = Color{1, 1, 1, 0};
    bg->size = {600, 100};
    bg->raycastTarget = false;
    Picture(scene, row, "Icon", "", {80, 80}, {-240, 0, 0});
    Label(scene, row, "DescriptionText", {-40, 0, 0}, 36, {280, 60})->color = Color::Black();
    Label(scene, row, "AmountText", {200, 0, 0}, 36, {160, 60})->color = Color::Black();
    Picture(scene, row, "InfoButton", "", {60, 60}, {270, 0, 0}, false);
    return row;
}

}  // namespace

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

    // The header.
    GameObject* headerObject = scene.CreateObject("Header", canvas);
    headerObject->transform().SetLocalPosition({0, kHeaderY, 0});
    auto* header = headerObject->AddComponent<CurrencyHeaderScript>();
    header->CoinAnimationParent = Picture(scene, headerObject, "CoinIcon", picture(RewardName::Crowns),
                                          {kIconSize, kIconSize}, {kCoinsX - 70, 0, 0});
    header->CoinText = Label(scene, headerObject, "CoinsText", {kCoinsX + 40, 0, 0});
    header->GemAnimationParent = Picture(scene, headerObject, "GemIcon", picture(RewardName::Gems),
                                         {kIconSize, kIconSize}, {kGemsX - 70, 0, 0});
    header->GemText = Label(scene, headerObject, "GemsText", {kGemsX + 40, 0, 0});

    GameObject* energyIcon = Picture(scene, headerObject, "EnergyIcon", picture(RewardName::Energy),
                                     {kIconSize, kIconSize}, {kEnergyX - 70, 0, 0});
    header->EnergyAnimationParent = energyIcon;
    header->EnergyText = Label(scene, headerObject, "EnergyText", {kEnergyX + 40, 0, 0});
    GameObject* lessEnergy = Picture(scene, headerObject, "LessEnergyButton", "", {220, 90}, {kEnergyX, 0, 0});
    lessEnergy->GetComponent<Image>()->color = Color{1, 1, 1, 0};
    MakeButton(lessEnergy, {220, 90})->onClick.AddListener([header] { header->LessEnergyButton(); });
    header->LessEneryBtn = lessEnergy;
    GameObject* timer = scene.CreateObject("EnergyTimer", headerObject);
    timer->transform().SetLocalPosition({kEnergyX, -60, 0});
    header->EnergyTimer = timer;
    header->EnergyTimerText = Label(scene, headerObject, "EnergyTimerText", {kEnergyX, -60, 0}, 30);
    // The countdown label hides with its timer.
    header->EnergyTimerText->gameObject()->SetParent(timer, true);
    header->LessEnergyTutorial = Picture(scene, headerObject, "LessEnergyTutorial", "", {80, 80},
                                         {kEnergyX, -120, 0}, false);
    header->NotEnoughEnergyText = Label(scene, headerObject, "NotEnoughEnergyText", {kEnergyX, -120, 0}, 30,
                                        {300, 50})->gameObject();
    header->NotEnoughEnergyText->SetActive(false);

    header->BlueXP = picture(RewardName::EXP);
    header->GoldXP = kGoldXPPicture;
    GameObject* xpBar = Picture(scene, headerObject, "XPFiller", "", {180, 24}, {kXPX + 40, -50, 0});
    auto* bar = xpBar->GetComponent<Image>();
    bar->type = ImageType::Filled;
    bar->fillMethod = FillMethod::Horizontal;
    bar->fillAmount = 0;
    header->XPFiller = bar;
    GameObject* xpIcon = Picture(scene, headerObject, "XPIcon", header->BlueXP, {kIconSize, kIconSize}, {kXPX - 70, 0, 0});
    header->XpIcon = xpIcon->GetComponent<Image>();
    header->XPAnimationParent = xpIcon;
    header->EXPPointText = Label(scene, headerObject, "XPPointText", {kXPX + 40, 0, 0});
    header->EXPLevelText = Label(scene, xpIcon, "XPLevelText", {0, 0, 0}, 30, {80, 50});
    GameObject* xpButton = Picture(scene, headerObject, "XPButton", "", {220, 110}, {kXPX, 0, 0});
    xpButton->GetComponent<Image>()->color = Color{1, 1, 1, 0};
    MakeButton(xpButton, {220, 110})->onClick.AddListener([header] { header->XpPopUpOpen(); });
    header->XPButton = xpButton;
    GameObject* particle = scene.CreateObject("XPEffectParticle", headerObject);
    particle->transform().SetLocalPosition({kXPX - 70, 0, 0});
    auto* burst = particle->AddComponent<ParticleSystem>();
    burst->playOnAwake = true;
    burst->duration = 2;
    particle->SetActive(false);
    header->XPEffectParticle = particle;
    header->XPLevelCompleteEffect =
        Picture(scene, headerObject, "XPLevelCompleteEffect", "sparkles", {120, 120}, {kXPX - 70, 0, 0}, false);
    header->EXPTutorialHand = Picture(scene, headerObject, "EXPTutorialHand", "", {80, 80}, {kXPX, -110, 0}, false);

    // The collect flights start at the item and end at a header anchor.
    GameObject* collect = scene.CreateObject("CurrencyAnimationHandler", canvas);
    auto* collector = collect->AddComponent<CurrencyAnimationHandler>();
    {
        GameObject* tmpl = scene.CreatePrefab("CollectPicture");
        auto* img = tmpl->AddComponent<Image>();
        img->size = {100, 100};
        img->raycastTarget = false;
        collector->PrefaImage = tmpl;
    }

    // Payout flights: from the middle of the screen to the counters, over a dark backdrop.
    GameObject* payoutObject = scene.CreateObject("CurrencyAnimations", canvas);
    GameObject* backdrop = Picture(scene, payoutObject, "BlackPanel", "", {1080, 1920}, {}, false);
    backdrop->GetComponent<Image>()->color = Color{0, 0, 0, 0.6f};
    auto* payout = payoutObject->AddComponent<CurrencyAnimations>();
    payout->TotalImageStore = kPayoutPictures;
    {
        GameObject* tmpl = scene.CreatePrefab("PayoutPicture");
        auto* img = tmpl->AddComponent<Image>();
        img->size = {80, 80};
        img->raycastTarget = false;
        payout->CurrImg = tmpl;
    }
    payout->BlackPanel = backdrop;
    payout->GemImg = picture(RewardName::Gems);
    payout->FinalPos = {Ref<GameObject>(xpIcon), Ref<GameObject>(energyIcon), header->CoinAnimationParent,
                        header->GemAnimationParent, Ref<GameObject>(xpButton)};
    GameObject* sideStart = scene.CreateObject("SideTaskRewardStart", payoutObject);
    sideStart->transform().SetLocalPosition({0, -400, 0});
    payout->SideTaskTransform = sideStart;

    // Pop-ups: the holder, and the XP pop-up below the header.
    GameObject* popups = scene.CreateObject("PopUps", canvas);
    popups->AddComponent<PopUpPanelScript>();
    GameObject* xpPopupObject = Picture(scene, popups, "XPPopUp", "", {700, 520}, {0, 520, 0});
    xpPopupObject->GetComponent<Image>()->color = Color{1, 1, 1, 0.95f};
    auto* xpPopup = xpPopupObject->AddComponent<XPPopUp>();
    xpPopup->MaxButtonSpawn = c.panels.XPPopUpMaxButtonSpawn;
    xpPopup->XPProgressTest = Label(scene, xpPopupObject, "XPProgressText", {0, 200, 0}, 40, {400, 60});
    xpPopup->XPProgressTest->color = Color::Black();
    GameObject* fill = Picture(scene, xpPopupObject, "XPFillBar", "", {500, 30}, {0, 140, 0});
    auto* fillImage = fill->GetComponent<Image>();
    fillImage->type = ImageType::Filled;
    fillImage->fillAmount = 0;
    xpPopup->XPFillBar = fillImage;
    GameObject* rows = scene.CreateObject("RewardParent", xpPopupObject);
    rows->transform().SetLocalPosition({0, 20, 0});
    xpPopup->RewardParent = rows;
    xpPopup->taskRewardShowScript = RewardRowTemplate(scene);
    GameObject* complete = Picture(scene, xpPopupObject, "XPCompleteButton", "", {300, 90}, {0, -200, 0}, false);
    Label(scene, complete, "Label", {}, 36, {280, 60})->text = "Level up!";
    MakeButton(complete, {300, 90})->onClick.AddListener([] {
        if (XPItemManager* m = XPItemManager::instance) m->EXPPanelOpen();
    });
    xpPopup->XPCompleteButton = complete;
    GameObject* close = Picture(scene, xpPopupObject, "XPPopUpClose", "", {80, 80}, {310, 220, 0});
    MakeButton(close, {80, 80})->onClick.AddListener([header] { header->XpPopUpClose(); });
    xpPopupObject->SetActive(false);
    header->_XPPopupScript = xpPopup;
}

}  // namespace hv
