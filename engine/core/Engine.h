#pragma once
// The runtime the game runs in: it owns the current scene and the services every
// component reads (time, wall clock, random source, preference store, tweens, input,
// audio, haptics) and steps one frame at a time:
//   input -> fixed steps (with trigger call-ins) -> Start/Update -> routines -> tweens
//   -> LateUpdate -> deferred destroys -> scene activation.
// There is one engine per app run; Current() reaches it. Front ends and tests create it,
// step it, and send it the application's pause/focus/quit.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioOutput.h"
#include "engine/core/Clock.h"
#include "engine/core/GameTime.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/persist/PrefStore.h"
#include "engine/platform/Haptics.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"

namespace hv {

// A scene load in the background: progress climbs to 0.9 and holds there until
// allowSceneActivation is set; the switch then happens at the end of that frame.
struct AsyncOperation {
    std::string sceneName;
    float progress = 0;
    bool allowSceneActivation = true;
    bool isDone = false;
};

struct EngineOptions {
    std::uint64_t seed = 1;
    int screenWidth = 1080;
    int screenHeight = 1920;
    int loadFrames = 30;  // frames a background scene load takes to reach 0.9
};

class Engine {
public:
    Engine(std::unique_ptr<WallClock> clock, std::unique_ptr<PrefStore> prefs, EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current();
    // A number no other engine of this process had, so that what is kept for one engine
    // (a reopened game builds a new one, perhaps at the same address) is never taken for
    // the next one's.
    std::uint64_t serial() const { return serial_; }

    GameTime& time() { return time_; }
    WallClock& clock() { return *clock_; }
    Random& random() { return random_; }
    PrefStore& prefs() { return *prefs_; }
    TweenManager& tweens() { return *tweens_; }
    Input& input() { return input_; }
    AudioOutput& audio() { return audio_; }
    Haptics& haptics() { return *haptics_; }
    void SetHaptics(std::unique_ptr<Haptics> h) { haptics_ = std::move(h); }

    bool hasScene() const { return scene_ != nullptr; }
    Scene& scene() { return *scene_; }
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    void SetScreenSize(int w, int h) {
        screenWidth_ = w;
        screenHeight_ = h;
    }

    // Scenes by name; a builder creates a scene's objects and components.
    void RegisterScene(const std::string& name, std::function<void(Scene&)> build);
    bool HasScene(const std::string& name) const { return builders_.count(name) != 0; }
    // Replaces the current scene now (outside a frame) or at the end of the frame.
    bool LoadScene(const std::string& name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);

    // One frame of `seconds` real time. Ends with one flush of the store when anything in
    // the frame asked for one (PrefStore::RequestFlush). Every flush (and every scene
    // switch) is preceded by the scene's commit call-ins (Component::OnCommit).
    void Step(double seconds);
    // The app went to the background (true) or came back (false). Going to the
    // background flushes the preference store.
    void Pause(bool paused);
    void Focus(bool focused);
    // The app quits: call-ins, then the store is flushed.
    void Quit();
    bool paused() const { return paused_; }

private:
    void SwitchTo(const std::string& name);

    std::uint64_t serial_;
    std::unique_ptr<WallClock> clock_;
    std::unique_ptr<PrefStore> prefs_;
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<Haptics> haptics_;
    Random random_;
    GameTime time_;
    Input input_;
    AudioOutput audio_;
    std::unique_ptr<Scene> scene_;
    std::map<std::string, std::function<void(Scene&)>> builders_;
    std::shared_ptr<AsyncOperation> loading_;
    int loadFramesLeft_ = 0;
    int loadFrames_;
    std::string pendingScene_;
    int screenWidth_, screenHeight_;
    double fixedAccumulator_ = 0;
    bool inFrame_ = false;
    bool paused_ = false;
};

}  // namespace hv
