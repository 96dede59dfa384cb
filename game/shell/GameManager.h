#pragma once
// Holds the game state that gates pointer input on board items, and the camera that
// board pieces use to turn pointer positions into world positions. Answers the board's
// input gate while it lives.
#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/board/BoardInputGate.h"

namespace hv {

class Camera;

class GameManager : public ComponentOf<GameManager>, private BoardInputGate {
public:
    enum class GameState : std::int32_t { MergingState = 0, DialogueState = 1, EnvironmentState = 2 };

    static inline GameManager* instance = nullptr;
    Ref<Camera> Cam;
    GameState gamestate = GameState::MergingState;

    void Awake() override {
        instance = this;
        port_ = Port<BoardInputGate>::Bind(*this);
    }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
    void SetMergingState() { gamestate = GameState::MergingState; }
    void SetDialogueState() { gamestate = GameState::DialogueState; }
    void SetEnvironmentState() { gamestate = GameState::EnvironmentState; }
    bool IsMergingState() const { return gamestate == GameState::MergingState; }
    bool IsDialogueState() const { return gamestate == GameState::DialogueState; }
    bool IsEnvironmentState() const { return gamestate == GameState::EnvironmentState; }

    // True when board items may take the pointer; with no holder in the scene they may.
    static bool Merging() { return BoardInputGate::Open(); }

private:
    bool BoardTakesInput() const override { return IsMergingState(); }
    Port<BoardInputGate>::Token port_;
};

}  // namespace hv
