#pragma once
// Joins the subsystems that meet through hooks where no one else has joined them yet: board and economy sounds go to one
// effects source, analytics events to the analytics facade, reward items to the board's
// reward queue, product counts to the board. Lives on the managers object; every hook it
// sets is cleared when it goes, so no hook reaches a torn-down scene.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace hv {

class AudioSource;

class GameHookup : public ComponentOf<GameHookup> {
public:
    Ref<AudioSource> effects;

    void Awake() override;
    // With no loading scene in front of the game, the game scene starts the ads service
    // and the remote values itself.
    void Start() override;
    void OnDestroy() override;
    // The sound file a game sound name is played with ("" for none).
    static std::string ClipFor(const std::string& gameSound);

private:
    void Play(const std::string& gameSound);
    struct Claimed {
        bool boardSound = false, economySound = false, currencySound = false, boardEvent = false,
             economyEvent = false, count = false, queue = false;
    } claimed_;
};

}  // namespace hv
