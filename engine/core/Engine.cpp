#include "engine/core/Engine.h"

#include <atomic>

#include "engine/core/Log.h"

namespace hv {

namespace {
Engine* gCurrent = nullptr;
std::atomic<std::uint64_t> gNextSerial{1};
}  // namespace

Engine* Engine::Current() { return gCurrent; }

Engine::Engine(std::unique_ptr<WallClock> clock, std::unique_ptr<PrefStore> prefs, EngineOptions options)
    : serial_(gNextSerial++),
      clock_(std::move(clock)),
      prefs_(std::move(prefs)),
      tweens_(std::make_unique<TweenManager>()),
      haptics_(std::make_unique<LogHaptics>()),
      random_(options.seed),
      loadFrames_(options.loadFrames),
      screenWidth_(options.screenWidth),
      screenHeight_(options.screenHeight) {
    if (!clock_) clock_ = std::make_unique<SystemClock>();
    if (!prefs_) prefs_ = std::make_unique<PrefStore>();
    gCurrent = this;
    scene_ = std::make_unique<Scene>(this, "");
}

Engine::~Engine() {
    // Tear the scene down while the engine is still reachable: OnDisable/OnDestroy
    // call-ins may read time or the store.
    tweens_->KillAll();
    scene_.reset();
    if (gCurrent == this) gCurrent = nullptr;
}

void Engine::RegisterScene(const std::string& name, std::function<void(Scene&)> build) {
    builders_[name] = std::move(build);
}

bool Engine::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        Log::Write("Scene '" + name + "' couldn't be loaded because it has not been registered");
        return false;
    }
    if (inFrame_) {
        pendingScene_ = name;
    } else {
        SwitchTo(name);
    }
    return true;
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(const std::string& name) {
    if (!HasScene(name)) {
        Log::Write("Scene '" + name + "' couldn't be loaded because it has not been registered");
        return nullptr;
    }
    loading_ = std::make_shared<AsyncOperation>();
    loading_->sceneName = name;
    loadFramesLeft_ = loadFrames_;
    return loading_;
}

void Engine::SwitchTo(const std::string& name) {
    auto build = builders_.at(name);
    // Objects marked to survive scene loads stay, with their components and routines;
    // everything else (templates included) goes. Tweens of destroyed objects end quietly.
    // What the outgoing scene holds in memory is committed first: the store keeps values it
    // wrote already (a spent balance), and the next flush must find their counterparts.
    scene_->SendCommit();
    scene_->Clear(true);
    scene_->ClearPrefabs();
    scene_->SetName(name);
    scene_->BeginBuild();
    build(*scene_);
    scene_->EndBuild();
    input_.Reset();
}

void Engine::Step(double seconds) {
    if (seconds < 0) seconds = 0;
    inFrame_ = true;
    time_.unscaledDeltaTime = seconds;
    time_.deltaTime = seconds * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.unscaledTime += seconds;
    time_.realtimeSinceStartup += seconds;
    ++time_.frameCount;
    audio_.frame = time_.frameCount;
    clock_->Advance(seconds);

    Scene& s = *scene_;
    input_.Dispatch(s);
    fixedAccumulator_ += time_.deltaTime;
    // Cap the catch-up so one long frame (a stall, a debugger) cannot run thousands of steps.
    if (fixedAccumulator_ > 0.25) fixedAccumulator_ = 0.25;
    time_.inFixedStep = true;
    while (fixedAccumulator_ + 1e-9 >= time_.fixedDeltaTime) {
        fixedAccumulator_ -= time_.fixedDeltaTime;
        s.RunFixedUpdate();
    }
    time_.inFixedStep = false;
    s.RunStartsAndUpdate();
    s.routines().Step(time_.deltaTime, time_.unscaledDeltaTime);
    tweens_->Update(time_.deltaTime, time_.unscaledDeltaTime);
    s.RunLateUpdate();
    s.FlushDestroyed();
    inFrame_ = false;

    if (loading_ && !loading_->isDone) {
        if (loadFramesLeft_ > 0) --loadFramesLeft_;
        loading_->progress = 0.9f * static_cast<float>(loadFrames_ - loadFramesLeft_) /
                             static_cast<float>(loadFrames_ > 0 ? loadFrames_ : 1);
        if (loadFramesLeft_ == 0 && loading_->allowSceneActivation) {
            auto op = loading_;
            loading_.reset();
            SwitchTo(op->sceneName);
            op->progress = 1;
            op->isDone = true;
        }
    }
    if (!pendingScene_.empty()) {
        std::string name = std::move(pendingScene_);
        pendingScene_.clear();
        SwitchTo(name);
    }
    // Every flush asked for during the frame, as one: the disk sees the frame's end state,
    // with everything the scene holds in memory committed into it first.
    if (prefs_->flushRequested()) scene_->SendCommit();
    prefs_->FlushIfRequested();
}

void Engine::Pause(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    scene_->SendApplicationPause(paused);
    scene_->FlushDestroyed();
    if (paused) {
        scene_->SendCommit();
        prefs_->Flush();
    }
}

void Engine::Focus(bool focused) {
    scene_->SendApplicationFocus(focused);
    scene_->FlushDestroyed();
}

void Engine::Quit() {
    scene_->SendApplicationQuit();
    scene_->FlushDestroyed();
    scene_->SendCommit();
    prefs_->Flush();
}

}  // namespace hv
