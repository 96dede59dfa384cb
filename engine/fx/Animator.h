#pragma once
// An animation stand-in: named states with lengths. Playing a state runs for its length,
// then raises the end event (the listeners) once, the way an animation's end event calls
// back into the game.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace hv {

class Animator : public ComponentOf<Animator> {
public:
    std::map<std::string, float> stateLengths;  // seconds; unknown states end at once
    std::string defaultState;

    void Play(const std::string& state);
    void SetTrigger(const std::string& trigger) { Play(trigger); }
    const std::string& currentState() const { return state_; }
    bool isPlaying() const { return playing_; }
    void AddEndListener(std::function<void(const std::string&)> fn) { endListeners_.push_back(std::move(fn)); }
    void RemoveAllEndListeners() { endListeners_.clear(); }
    std::vector<std::string> played;  // every state played, in order

    void OnEnable() override;
    void Update() override;
    void OnDisable() override { playing_ = false; }

private:
    std::string state_;
    bool playing_ = false;
    double remaining_ = 0;
    std::vector<std::function<void(const std::string&)>> endListeners_;
};

}  // namespace hv
