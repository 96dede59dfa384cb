#pragma once
// Fills the ports that no controller of their own answers yet: board and economy sounds go
// to one effects source, analytics events to the analytics facade, reward items to the
// board's reward queue, product counts to the board. Lives on the managers object; it
// binds only a port nobody (a test, say) has bound before it, and its bindings go with it,
// so none reaches a torn-down scene.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/board/AnalyticsSink.h"
#include "game/board/SoundPlayer.h"
#include "game/economy/CurrencySoundPlayer.h"
#include "game/economy/ProductCounter.h"
#include "game/progression/RewardQueueSink.h"

namespace hv {

class AudioSource;

class GameHookup : public ComponentOf<GameHookup>,
                   private SoundPlayer,
                   private CurrencySoundPlayer,
                   private AnalyticsSink,
                   private ProductCounter,
                   private RewardQueueSink {
public:
    Ref<AudioSource> effects;

    void Awake() override;
    // With no loading scene in front of the game, the game scene starts the ads service
    // and the remote values itself.
    void Start() override;
    // The sound file a game sound name is played with ("" for none).
    static std::string ClipFor(const std::string& gameSound);

private:
    void Play(const std::string& gameSound) override;
    void PlayFor(int positionid) override;
    void Event(const std::string& name) override;
    int HowManyItemAvailable(const std::string& productName, int gridID) const override;
    void QueueRewardItem(int grid, const ProductRef& item) override;

    Port<SoundPlayer>::Token sound_;
    Port<CurrencySoundPlayer>::Token currencySound_;
    Port<AnalyticsSink>::Token analytics_;
    Port<ProductCounter>::Token counter_;
    Port<RewardQueueSink>::Token queue_;
};

}  // namespace hv
