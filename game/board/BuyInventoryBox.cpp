#include "game/board/BuyInventoryBox.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/board/AnalyticsSink.h"
#include "game/board/GameKeys.h"
#include "game/board/SetOfItemManager.h"
#include "game/board/SoundPlayer.h"
#include "game/content/GameConstraints.h"
#include "game/services/AdsManagerWrapper.h"

namespace hv {

BuyInventoryBox* BuyInventoryBox::_instance = nullptr;

void BuyInventoryBox::Awake() {
    if (!_instance) _instance = this;
    priceListPerBox = prices_Scriptable.getList();
    priceIndex = Engine::Current()->prefs().GetInt(GameConstraints::StorageIndex, 0);
    if (Text* t = priceText.get()) t->text = "-" + std::to_string(price());
    if (auto* b = gameObject()->GetComponent<Button>()) b->onClick.AddListener([this] { buyButtonPressed(); });
}

void BuyInventoryBox::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

int BuyInventoryBox::price() const {
    return priceIndex >= 0 && static_cast<std::size_t>(priceIndex) < priceListPerBox.size()
               ? priceListPerBox[static_cast<std::size_t>(priceIndex)]
               : 0;
}

void BuyInventoryBox::buyButtonPressed() {
    Log::Write("Buy Grid Button Click!...........");
    if (auto* ads = AdsManagerWrapper::Instance) {
        Ref<BuyInventoryBox> self(this);
        ads->ShowRewardedVideo([self] {
            if (BuyInventoryBox* b = self.get()) b->Reward();
        });
    }
}

void BuyInventoryBox::Reward() {
    // The event counter cycles 1..3 across every purchase of the run, so it is kept on the
    // first button, which every purchase goes through.
    BuyInventoryBox* counter = _instance ? _instance : this;
    const std::string event = "I_C_U_" + std::to_string(counter->count);
    AnalyticsSink::Send(event);
    Log::Write(event);
    SoundPlayer::PlaySound("GiftBoxTapSound");
    auto& prefs = Engine::Current()->prefs();
    prefs.SetInt(GameConstraints::StorageCellsBought, prefs.GetInt(GameConstraints::StorageCellsBought, 0) + 1);
    if (SetOfItemManager* storage = storageSetOfItemManager.get()) {
        storage->addNewCellToGrid();
        // The count of bought cells and the storage row that holds them are saved together:
        // the next start builds one cell per saved entry and retires one button per count.
        storage->SaveMySetOfItems();
        prefs.RequestFlush();
    }
    gameObject()->SetActive(false);
    counter->count = counter->count + 1 > 3 ? 1 : counter->count + 1;
}

bool BuyInventoryBox::buyBtnCheck() const { return GameKeys::instance && GameKeys::instance->GetGems() >= price(); }

void BuyInventoryBox::setCoinsPanelOff() {
    if (GameObject* p = _noCoinsPanel.get()) p->SetActive(false);
}

}  // namespace hv
