#include "game/shell/GameHookup.h"

#include <map>

#include "engine/audio/AudioSource.h"
#include "game/board/MergeManager.h"
#include "game/services/AdsManagerWrapper.h"
#include "game/services/CustomAnaltyics.h"
#include "game/services/RemoteValues.h"

namespace hv {

std::string GameHookup::ClipFor(const std::string& gameSound) {
    // Game code names sounds by what happens; the sound set names them by how they sound.
    static const std::map<std::string, std::string> clips = {
        {"PlayMergeSound", "merge"},        {"XpMergeSound", "merge"},
        {"ItemSelectSound", "item_select"}, {"InventoryItemPlaceSound", "item_drop"},
        {"GiftBoxTapSound", "level_up"},    {"ClickSound", "click"},
        {"XpBarFill", "level_up"},          {"gemsCollected", "gems"},
        {"CoinsCollected", "coins"},        {"ThrowSound", "thrower"},
    };
    auto it = clips.find(gameSound);
    return it == clips.end() ? std::string() : it->second;
}

void GameHookup::Play(const std::string& gameSound) {
    AudioSource* src = effects.get();
    std::string clip = ClipFor(gameSound);
    if (src && !clip.empty()) src->PlayOneShot(clip);
}

void GameHookup::PlayFor(int positionid) {
    // Currency flights name their sound by the counter they fly to: 0 XP, 1 energy, 2 coins,
    // 3 gems, 4 anything else.
    static const char* const byTarget[] = {"XpBarFill", "ClickSound", "CoinsCollected", "gemsCollected", "ClickSound"};
    if (positionid >= 0 && positionid < 5) Play(byTarget[positionid]);
}

void GameHookup::Event(const std::string& name) {
    if (auto* a = CustomAnaltyics::instance) a->CustomEvent(name);
}

int GameHookup::HowManyItemAvailable(const std::string& productName, int gridID) const {
    return MergeManager::Instance ? MergeManager::Instance->HowManyItmeAvaliable(productName, gridID) : 0;
}

void GameHookup::QueueRewardItem(int grid, const ProductRef& item) {
    if (auto* mm = MergeManager::Instance)
        mm->ItemStore(item.MainThrowerIndex, item.ThrowerIndex, item.ItemTypeIndex, item.ItemMergeLevel, grid);
}

namespace {
// Binds a port only where nobody else has: a controller (or a test) that bound its own
// keeps it.
template <class Role>
void Claim(typename Port<Role>::Token& token, Role& impl) {
    if (!Port<Role>::Bound()) token = Port<Role>::Bind(impl);
}
}  // namespace

void GameHookup::Awake() {
    Claim<SoundPlayer>(sound_, *this);
    Claim<CurrencySoundPlayer>(currencySound_, *this);
    Claim<AnalyticsSink>(analytics_, *this);
    Claim<ProductCounter>(counter_, *this);
    Claim<RewardQueueSink>(queue_, *this);
}

void GameHookup::Start() {
    if (auto* ads = AdsManagerWrapper::Instance; ads && !ads->InitSucceded) ads->initialize(true);
    if (auto* remote = RemoteValues::_instance) remote->iniliaze();
}

}  // namespace hv
