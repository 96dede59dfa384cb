#include "game/shell/GameHookup.h"

#include <map>

#include "engine/audio/AudioSource.h"
#include "game/board/BoardHooks.h"
#include "game/board/MergeManager.h"
#include "game/economy/EconomyHooks.h"
#include "game/economy/RewardQueueHook.h"
#include "game/services/AdsManagerWrapper.h"
#include "game/services/CustomAnaltyics.h"
#include "game/services/RemoteValues.h"

namespace hv {

std::string GameHookup::ClipFor(const std::string& gameSound) {
    // Game code names sounds by what happens; the sound set names them by how they sound.
    static const std::map<std::string, std::string> clips = {
        {"PlayMergeSound", "merge"},          {"XpMergeSound", "merge"},
        {"ItemSelectSound", "item_select"},   {"InventoryItemPlaceSound", "item_drop"},
        {"GiftBoxTapSound", "level_up"},      {"ClickSound", "click"},
        {"XpBarFill", "level_up"},            {"gemsCollected", "gems"},
        {"CoinsCollected", "coins"},          {"ThrowSound", "thrower"},
    };
    auto it = clips.find(gameSound);
    return it == clips.end() ? std::string() : it->second;
}

void GameHookup::Play(const std::string& gameSound) {
    AudioSource* src = effects.get();
    std::string clip = ClipFor(gameSound);
    if (src && !clip.empty()) src->PlayOneShot(clip);
}

namespace {
// Sets a hook only where nobody else has: a controller (or a test) that set its own keeps it.
template <class Hook, class Fn>
bool Claim(Hook& hook, Fn fn) {
    if (hook) return false;
    hook = std::move(fn);
    return true;
}
}  // namespace

void GameHookup::Awake() {
    Ref<GameHookup> self(this);
    auto play = [self](const std::string& name) {
        if (GameHookup* h = self.get()) h->Play(name);
    };
    auto event = [](const std::string& name) {
        if (auto* a = CustomAnaltyics::instance) a->CustomEvent(name);
    };
    claimed_.boardSound = Claim(BoardHooks::playSound, play);
    claimed_.economySound = Claim(EconomyHooks::playSound, play);
    // Currency flights name their sound by the counter they fly to: 0 XP, 1 energy, 2 coins,
    // 3 gems, 4 anything else.
    claimed_.currencySound = Claim(EconomyHooks::playCurrencySound, [play](int positionid) {
        static const char* const byTarget[] = {"XpBarFill", "ClickSound", "CoinsCollected", "gemsCollected", "ClickSound"};
        if (positionid >= 0 && positionid < 5) play(byTarget[positionid]);
    });
    claimed_.boardEvent = Claim(BoardHooks::analyticsEvent, event);
    claimed_.economyEvent = Claim(EconomyHooks::customEvent, event);
    claimed_.count = Claim(EconomyHooks::howManyItemAvailable, [](const std::string& name, int grid) {
        return MergeManager::Instance ? MergeManager::Instance->HowManyItmeAvaliable(name, grid) : 0;
    });
    claimed_.queue = Claim(RewardQueueHook::queueRewardItem, [](int grid, const ProductRef& item) {
        if (auto* mm = MergeManager::Instance)
            mm->ItemStore(item.MainThrowerIndex, item.ThrowerIndex, item.ItemTypeIndex, item.ItemMergeLevel, grid);
    });
}

void GameHookup::Start() {
    if (auto* ads = AdsManagerWrapper::Instance; ads && !ads->InitSucceded) ads->initialize(true);
    if (auto* remote = RemoteValues::_instance) remote->iniliaze();
}

void GameHookup::OnDestroy() {
    if (claimed_.boardSound) BoardHooks::playSound = {};
    if (claimed_.boardEvent) BoardHooks::analyticsEvent = {};
    if (claimed_.economySound) EconomyHooks::playSound = {};
    if (claimed_.currencySound) EconomyHooks::playCurrencySound = {};
    if (claimed_.economyEvent) EconomyHooks::customEvent = {};
    if (claimed_.count) EconomyHooks::howManyItemAvailable = {};
    if (claimed_.queue) RewardQueueHook::queueRewardItem = {};
}

}  // namespace hv
