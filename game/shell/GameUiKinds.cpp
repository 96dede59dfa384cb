#include "game/shell/GameUiKinds.h"

#include "engine/fx/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/board/AmountShowScript.h"
#include "game/board/BuyInventoryBox.h"
#include "game/board/DropLight.h"
#include "game/board/MergeInfo.h"
#include "game/board/MergePanelScript.h"
#include "game/board/OnEnableDisable.h"
#include "game/board/SimpleItemUseButtonScript.h"
#include "game/board/UseItemButtonScript.h"
#include "game/economy/CurrencyAnimationHandler.h"
#include "game/economy/CurrencyAnimations.h"
#include "game/economy/CurrencyHeaderScript.h"
#include "game/progression/PopUpPanelScript.h"
#include "game/progression/XPPopUp.h"
#include "game/services/RewardedInterPanel.h"
#include "game/shell/DisableScript.h"
#include "game/shell/HideOnStart.h"
#include "game/story/ChoiceButtonScript.h"

namespace hv {

namespace {

UiKinds MakeKinds() {
    UiKinds k;
    // Made by this program's code alone, the same every run: layouts are bound to it, and a
    // start need not list it out to find its cached content.
    k.SetName("game");
    k.AddEngineKinds();
    k.Add<HideOnStart>("HideOnStart");
    k.Add<DisableScript>("DisableScript").Number("delay", &DisableScript::delay);
    // Its two events are wired by the scene builder (the fade's tween).
    k.Add<OnEnableDisable>("OnEnableDisable");
    k.Add<MergePanelScript>("MergePanelScript")
        .Node("TaskShowPanel", &MergePanelScript::TaskShowPanel)
        .Node("MainTaskPanelPosition", &MergePanelScript::MainTaskPanelPosition)
        .Node("SideTaskPanelPosition", &MergePanelScript::SideTaskPanelPosition)
        .Number("Y_Value", &MergePanelScript::Y_Value)
        .Node("SideTaskMergeBG", &MergePanelScript::SideTaskMergeBG)
        .Node("SideTaskMergeGridPanel", &MergePanelScript::SideTaskMergeGridPanel)
        .Node("MergeBG", &MergePanelScript::MergeBG)
        .Node("MergeGridPanel", &MergePanelScript::MergeGridPanel)
        .Node("MergeStoragePanel", &MergePanelScript::MergeStoragePanel)
        .Node("MergeTutorialPanel", &MergePanelScript::MergeTutorialPanel)
        .Node("useItemButtonScript", &MergePanelScript::useItemButtonScript)
        .Node("simpleItemUseButtonScript", &MergePanelScript::simpleItemUseButtonScript)
        .Node("Confetti", &MergePanelScript::Confetti)
        .Number("GridPanelY", &MergePanelScript::GridPanelY)
        .Number("OutX", &MergePanelScript::OutX)
        .Number("StorageOutX", &MergePanelScript::StorageOutX)
        .Number("SlideDelay", &MergePanelScript::SlideDelay)
        .Number("SlideTime", &MergePanelScript::SlideTime)
        .Number("StorageSlideTime", &MergePanelScript::StorageSlideTime);
    k.Add<UseItemButtonScript>("UseItemButtonScript")
        .Node("Icon", &UseItemButtonScript::Icon)
        .Int("GridID", &UseItemButtonScript::GridID);
    k.Add<SimpleItemUseButtonScript>("SimpleItemUseButtonScript")
        .Node("TutorialHand", &SimpleItemUseButtonScript::TutorialHand)
        .Node("ProductIconShow", &SimpleItemUseButtonScript::ProductIconShow)
        .Node("AmountShowObject", &SimpleItemUseButtonScript::AmountShowObject)
        .Node("AmountShowText", &SimpleItemUseButtonScript::AmountShowText)
        .Node("Icon", &SimpleItemUseButtonScript::Icon)
        .Int("GridID", &SimpleItemUseButtonScript::GridID);
    k.Add<ChoiceButtonScript>("ChoiceButtonScript")
        .Int("ButtonID", &ChoiceButtonScript::ButtonID)
        .Node("ChoiceButton", &ChoiceButtonScript::ChoiceButton)
        .Node("QuestionText", &ChoiceButtonScript::QuestionText)
        .Node("ProductSpawnParent", &ChoiceButtonScript::ProductSpawnParent)
        .Node("TutorialHandPosition", &ChoiceButtonScript::TutorialHandPosition);
    k.Add<MergeInfo>("MergeInfo")
        .Node("mergeinfo", &MergeInfo::mergeinfo)
        .Node("spriterenderer", &MergeInfo::spriterenderer)
        .Node("WebSprite", &MergeInfo::WebSprite)
        .Node("CoverdSprite", &MergeInfo::CoverdSprite)
        .Node("ItemSelectImage", &MergeInfo::ItemSelectImage)
        .Node("RequiredItemTick", &MergeInfo::RequiredItemTick)
        .Node("RequiredItemBG", &MergeInfo::RequiredItemBG)
        .Node("TimerClockObject", &MergeInfo::TimerClockObject)
        .Node("TimerClockImage", &MergeInfo::TimerClockImage)
        .Node("TimerText", &MergeInfo::TimerText)
        .Node("ItemThrowerIndicatorImage", &MergeInfo::ItemThrowerIndicatorImage)
        .Node("ThrowerIndicator", &MergeInfo::ThrowerIndicator)
        .Node("CoinMark", &MergeInfo::CoinMark)
        .Node("GemMark", &MergeInfo::GemMark)
        .Node("EnergyMark", &MergeInfo::EnergyMark)
        .Node("throwerPurchasePanel", &MergeInfo::throwerPurchasePanel)
        .Node("throwerPurchasePanelPriceText", &MergeInfo::throwerPurchasePanelPriceText)
        .Node("throwerPurchasePanelButton", &MergeInfo::throwerPurchasePanelButton)
        .Node("gridFullPanel", &MergeInfo::gridFullPanel)
        .Node("cellLimitFullPanel", &MergeInfo::cellLimitFullPanel)
        .Node("canvas_", &MergeInfo::canvas_);
    k.Add<DropLight>("DropLight")
        .Node("moveLight", &DropLight::moveLight)
        .Node("mergeLight", &DropLight::mergeLight)
        .Node("sourceOutline", &DropLight::sourceOutline);
    k.Add<AmountShowScript>("AmountShowScript")
        .Node("AmountShowText", &AmountShowScript::AmountShowText)
        .Node("Blast", &AmountShowScript::Blast);
    k.Add<BuyInventoryBox>("BuyInventoryBox")
        .Node("priceText", &BuyInventoryBox::priceText)
        .Node("_noCoinsPanel", &BuyInventoryBox::_noCoinsPanel);
    k.Add<CurrencyHeaderScript>("CurrencyHeaderScript")
        .Node("CoinAnimationParent", &CurrencyHeaderScript::CoinAnimationParent)
        .Node("GemAnimationParent", &CurrencyHeaderScript::GemAnimationParent)
        .Node("XPAnimationParent", &CurrencyHeaderScript::XPAnimationParent)
        .Node("EnergyAnimationParent", &CurrencyHeaderScript::EnergyAnimationParent)
        .Node("CoinText", &CurrencyHeaderScript::CoinText)
        .Node("GemText", &CurrencyHeaderScript::GemText)
        .Node("EXPPointText", &CurrencyHeaderScript::EXPPointText)
        .Node("EXPLevelText", &CurrencyHeaderScript::EXPLevelText)
        .Node("EnergyText", &CurrencyHeaderScript::EnergyText)
        .Node("XPFiller", &CurrencyHeaderScript::XPFiller)
        .Node("XpIcon", &CurrencyHeaderScript::XpIcon)
        .Picture("BlueXP", &CurrencyHeaderScript::BlueXP)
        .Picture("GoldXP", &CurrencyHeaderScript::GoldXP)
        .Node("XPButton", &CurrencyHeaderScript::XPButton)
        .Node("XPEffectParticle", &CurrencyHeaderScript::XPEffectParticle)
        .Node("XPLevelCompleteEffect", &CurrencyHeaderScript::XPLevelCompleteEffect)
        .Node("EXPTutorialHand", &CurrencyHeaderScript::EXPTutorialHand)
        .Node("LessEnergyTutorial", &CurrencyHeaderScript::LessEnergyTutorial)
        .Node("LessEneryBtn", &CurrencyHeaderScript::LessEneryBtn)
        .Node("NotEnoughEnergyText", &CurrencyHeaderScript::NotEnoughEnergyText)
        .Node("EnergyTimer", &CurrencyHeaderScript::EnergyTimer)
        .Node("EnergyTimerText", &CurrencyHeaderScript::EnergyTimerText);
    k.Add<CurrencyAnimationHandler>("CurrencyAnimationHandler")
        .Node("PrefaImage", &CurrencyAnimationHandler::PrefaImage);
    k.Add<CurrencyAnimations>("CurrencyAnimations")
        .Int("TotalImageStore", &CurrencyAnimations::TotalImageStore)
        .Node("CurrImg", &CurrencyAnimations::CurrImg)
        .NodeList("FinalPos", &CurrencyAnimations::FinalPos)
        .Node("BlackPanel", &CurrencyAnimations::BlackPanel)
        .Picture("GemImg", &CurrencyAnimations::GemImg)
        .Node("SideTaskTransform", &CurrencyAnimations::SideTaskTransform);
    k.Add<PopUpPanelScript>("PopUpPanelScript")
        .Node("eXPPanelScript", &PopUpPanelScript::eXPPanelScript)
        .Node("InfoPanel", &PopUpPanelScript::InfoPanel)
        .Node("TaskCompletePanel", &PopUpPanelScript::TaskCompletePanel)
        .Node("InnerPanel", &PopUpPanelScript::InnerPanel)
        .Node("LessEnergyPanel", &PopUpPanelScript::LessEnergyPanel)
        .Node("SideTaskPanel", &PopUpPanelScript::SideTaskPanel)
        .Node("sideTaskCompletePanelScript", &PopUpPanelScript::sideTaskCompletePanelScript);
    k.Add<XPPopUp>("XPPopUp")
        .Int("MaxButtonSpawn", &XPPopUp::MaxButtonSpawn)
        .Node("XPProgressTest", &XPPopUp::XPProgressTest)
        .Node("XPCompleteButton", &XPPopUp::XPCompleteButton)
        .Node("XPFillBar", &XPPopUp::XPFillBar)
        .Node("taskRewardShowScript", &XPPopUp::taskRewardShowScript)
        .Node("RewardParent", &XPPopUp::RewardParent);
    k.Add<RewardedInterPanel>("RewardedInterPanel")
        .Node("msg", &RewardedInterPanel::msg)
        .Node("RewardMsg", &RewardedInterPanel::RewardMsg);
    return k;
}

std::vector<UiNeed> MakeNeeds() {
    constexpr std::string_view wiring = "the scene builder wires it";
    return {
        {"scene", "Main Camera", "Camera", "the game manager keeps the camera"},
        {"scene", "Canvas/ItemStore", "", "items are pooled under it"},
        {"item", "Item", "MergeInfo", "every item on the boards is a copy of it"},
        {"board", "Cell", "Image", "every board cell is a copy of it"},
        {"board", "StorageCell", "Image", "every storage cell is a copy of it"},
        {"board", "BuyButton", "BuyInventoryBox", "every storage buy button is a copy of it"},
        {"header", "Header", "CurrencyHeaderScript", wiring},
        {"header", "Header/CoinIcon", "Image", "it shows the crowns picture"},
        {"header", "Header/GemIcon", "Image", "it shows the gems picture"},
        {"header", "Header/EnergyIcon", "Image", "it shows the energy picture"},
        {"header", "Header/XPIcon", "Image", "it shows the XP picture"},
        {"header", "Header/XPButton", "Button", "it opens the XP pop-up"},
        {"header", "Header/LessEnergyButton", "Button", "it opens the energy offer"},
        {"flights", "CurrencyAnimations", "CurrencyAnimations", wiring},
        {"popups", "PopUps", "", "pop-ups open under it"},
        {"popups", "PopUps/XPPopUp", "XPPopUp", wiring},
        {"popups", "PopUps/XPPopUp/XPCompleteButton", "Button", "it takes the level-up"},
        {"popups", "PopUps/XPPopUp/XPPopUpClose", "Button", "it closes the XP pop-up"},
        {"ad_panels", "RewardedInterPanel", "RewardedInterPanel", "the ads facade shows it before an offer"},
        {"faces", "Map", "", "the UI manager shows and hides the map face"},
        {"faces", "Map/MapUI", "", "the UI manager hides the map's buttons while a board is in"},
        {"faces", "Map/MapUI/MergeAreaButton", "Button", "it opens the merge area"},
        {"faces", "MergePanel", "MergePanelScript", "the boards slide in and out with it"},
        {"faces", "MergePanel/MergeGridPanel", "", "the main board's grid is built in it"},
        {"faces", "MergePanel/SideTaskMergeGridPanel", "", "the side-task board's grid is built in it"},
        {"faces", "MergePanel/MergeStoragePanel", "", "the storage row is built in it"},
        {"faces", "MergePanel/MergeBG/MergePanelCloseButton", "Button", "it goes back to the map"},
        {"faces", "MergePanel/MergeBG/UseItemButton", "UseItemButtonScript", wiring},
        {"faces", "MergePanel/MergeBG/UseItemButton", "Button", "it places the next queued reward"},
        {"faces", "MergePanel/MergeBG/SimpleItemUseButton", "SimpleItemUseButtonScript", wiring},
        {"faces", "MergePanel/MergeBG/SimpleItemUseButton", "Button", "it places the next queued item"},
        {"overlays", "DialogPanel", "", "the UI manager shows the story's dialog in it"},
        {"overlays", "DialogPanel/DialogObjectSpawnParent", "", "dialog cards are made under it"},
        {"overlays", "DialogObject", "", "every dialog card is a copy of it"},
        {"overlays", "ChoicePanel", "", "the UI manager shows the story's choices in it"},
        {"overlays", "ChoicePanel/ChoiceButtonParent", "", "choice buttons are made under it"},
        {"overlays", "ChoiceButton", "ChoiceButtonScript", "every choice button is a copy of it"},
        {"overlays", "FadeInFadeOutPanel", "Image", "it fades between the faces"},
        {"overlays", "FadeInFadeOutPanel", "OnEnableDisable", "its tween starts when it is shown"},
    };
}

}  // namespace

// The table is made on the first call and lives until the program ends, so the returned reference
// and the pointer kept in the load options stay valid. C++ runs the static's initialisation once
// even when threads make the first call together.
const UiKinds& GameUiKinds() {
    static const UiKinds kinds = MakeKinds();
    return kinds;
}

const std::vector<UiNeed>& GameUiNeeds() {
    static const std::vector<UiNeed> needs = MakeNeeds();
    return needs;
}

// Takes the options by value, so the caller's own are untouched. Other settings pass through,
// while uiKinds and uiNeeds are overwritten whatever they held. RegisterGameScenes starts from the
// defaults and sets assetsDir on the result.
ContentLoadOptions GameContentOptions(ContentLoadOptions options) {
    // The options hold only a pointer to the table, which works because the table is a static that
    // outlives them.
    options.uiKinds = &GameUiKinds();
    options.uiNeeds = GameUiNeeds();
    return options;
}

}  // namespace hv
