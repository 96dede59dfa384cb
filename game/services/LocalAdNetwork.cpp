#include "game/services/LocalAdNetwork.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/services/TestAdScreen.h"

namespace hv {
namespace {

enum class Phase { Loading, Loaded, Failed, Showing, Closed, Destroyed };

// The game's time, read on the main thread where every call into the network comes from.
double GameNow() {
    Engine* e = Engine::Current();
    return e ? e->time().unscaledTime : 0;
}

// What the network's thread and the game's thread share about one ad.
struct AdState {
    // Changed by compare-and-exchange where an answer may race with Destroy, so a destroyed ad is
    // never moved back to another phase.
    std::atomic<Phase> phase{Phase::Loading};
    std::mutex mutex;
    std::shared_ptr<AdListener> listener;

    // Returns a copy made under the lock, so the listener is called without the lock held and
    // stays alive for the call even if Destroy drops it meanwhile.
    std::shared_ptr<AdListener> Listener() {
        std::lock_guard<std::mutex> lock(mutex);
        return listener;
    }
};

class LocalAd final : public SdkAd {
public:
    LocalAd(AdLoadRequest request, AdNetworkSettings settings, std::shared_ptr<CallbackThread> thread,
            std::shared_ptr<AdState> state)
        : request_(std::move(request)),
          settings_(std::move(settings)),
          thread_(std::move(thread)),
          state_(std::move(state)) {}
    ~LocalAd() override { RemoveBanner(); }

    bool IsLoaded() const override { return state_->phase.load() == Phase::Loaded; }

    void Show() override {
        Engine* engine = Engine::Current();
        if (!IsLoaded() || !engine) return;
        // A banner stays in the Loaded phase while it is visible, unlike a full-screen ad, which
        // leaves Loaded here and so can be shown only once.
        if (request_.format == AdFormat::Banner) {
            ShowBanner(engine->scene());
            return;
        }
        state_->phase.store(Phase::Showing);
        bool rewarded = request_.format == AdFormat::Rewarded || request_.format == AdFormat::RewardedInterstitial;
        double seconds = rewarded ? settings_.videoSeconds : settings_.interstitialSeconds;
        // Weak, so that an open ad screen does not by itself keep the network's thread alive.
        std::weak_ptr<CallbackThread> weakThread = thread_;
        std::shared_ptr<AdState> state = state_;
        TestAdScreen::Open(engine->scene(), request_.format, seconds, [weakThread, state, rewarded](bool watched) {
            Phase expected = Phase::Showing;
            if (!state->phase.compare_exchange_strong(expected, Phase::Closed)) return;  // destroyed meanwhile
            auto thread = weakThread.lock();
            if (!thread) return;
            // Due now, yet it does not run here: the worker takes it up during the next AdvanceTo.
            thread->Post(
                [state, rewarded, watched] {
                    auto listener = state->Listener();
                    if (!listener) return;
                    // The reward comes before the close, so a listener handling the close already
                    // knows whether it was earned.
                    if (rewarded && watched) listener->OnUserEarnedReward();
                    listener->OnAdClosed();
                },
                GameNow());
        });
    }

    void Destroy() override {
        // The phase stops a load answer or screen result still to come; dropping the listener also
        // silences a close answer already posted, which does not check the phase.
        state_->phase.store(Phase::Destroyed);
        {
            std::lock_guard<std::mutex> lock(state_->mutex);
            state_->listener.reset();
        }
        RemoveBanner();
    }

private:
    void ShowBanner(Scene& scene) {
        // A repeated Show keeps the strip that is already up.
        if (banner_) return;
        GameObject* strip = scene.CreateObject("TestBanner");
        strip->overrideSorting = true;
        strip->sortingOrder = 29000;
        // The layout below counts in units of a 1080 by 1920 area centred on the origin; this
        // scale makes its width 10 scene units.
        strip->transform().SetLocalScale({10.0f / 1080, 10.0f / 1080, 1});
        scene.DontDestroyOnLoad(strip);
        // A width of zero or less means the full width.
        float w = request_.size.width > 0 ? static_cast<float>(request_.size.width) : 1080.0f;
        float h = static_cast<float>(request_.size.height);
        float x = 0, y = 0;
        // Positions are centres, so half the size is taken off the edge. A 320 by 100 banner at
        // BottomRight sits at x = 380, y = -910, which puts its right side at 540 and its lower
        // side at -960.
        switch (request_.position) {
            case AdPosition::Top:
                y = 960 - h / 2;
                break;
            case AdPosition::Bottom:
                y = -960 + h / 2;
                break;
            case AdPosition::TopLeft:
                x = -540 + w / 2;
                y = 960 - h / 2;
                break;
            case AdPosition::TopRight:
                x = 540 - w / 2;
                y = 960 - h / 2;
                break;
            case AdPosition::BottomLeft:
                x = -540 + w / 2;
                y = -960 + h / 2;
                break;
            case AdPosition::BottomRight:
                x = 540 - w / 2;
                y = -960 + h / 2;
                break;
            case AdPosition::Center:
                break;
        }
        GameObject* body = scene.CreateObject("Body", strip);
        body->transform().SetLocalPosition({x, y, 0});
        auto* image = body->AddComponent<Image>();
        image->size = {w, h};
        image->color = {0.95f, 0.8f, 0.2f, 1};
        auto* text = body->AddComponent<Text>();
        text->text = "Test banner";
        text->size = {w, h};
        // A 50-unit strip gets size 30; from a height of 60 upwards the size stays at 36.
        text->fontSize = std::min(36.0f, h * 0.6f);
        banner_ = strip;
    }

    void RemoveBanner() {
        Engine* engine = Engine::Current();
        // Also runs from the destructor, when the engine or its scene may already be gone.
        if (GameObject* strip = banner_.get(); strip && engine && engine->hasScene()) engine->scene().Destroy(strip);
        banner_.reset();
    }

    AdLoadRequest request_;
    AdNetworkSettings settings_;
    std::shared_ptr<CallbackThread> thread_;
    std::shared_ptr<AdState> state_;
    Ref<GameObject> banner_;
};

}  // namespace

LocalAdNetwork::LocalAdNetwork(AdNetworkSettings settings)
    : settings_(std::move(settings)), thread_(std::make_shared<CallbackThread>()) {}

LocalAdNetwork::~LocalAdNetwork() = default;

void LocalAdNetwork::Initialize(std::function<void(std::vector<AdapterStatus>)> done) {
    thread_->Post(
        [done = std::move(done)] {
            done({AdapterStatus{"LocalAdNetwork", 1}});
        },
        GameNow() + settings_.initSeconds);
}

std::shared_ptr<SdkAd> LocalAdNetwork::Load(const AdLoadRequest& request, std::shared_ptr<AdListener> listener) {
    auto state = std::make_shared<AdState>();
    state->listener = std::move(listener);
    // Decided when the load is requested; the job only carries the result.
    bool fills = std::find(settings_.failingUnits.begin(), settings_.failingUnits.end(), request.unitId) ==
                 settings_.failingUnits.end();
    // With a delay of 2, a load at game time 10 is answered in the first frame at or after 12.
    thread_->Post(
        [state, fills] {
            Phase expected = Phase::Loading;
            // Fails when the ad was destroyed while loading, and then nobody is told.
            if (!state->phase.compare_exchange_strong(expected, fills ? Phase::Loaded : Phase::Failed)) return;
            auto l = state->Listener();
            if (!l) return;
            if (fills) {
                l->OnAdLoaded();
            } else {
                l->OnAdFailedToLoad("No fill");
            }
        },
        GameNow() + settings_.loadSeconds);
    return std::make_shared<LocalAd>(request, settings_, thread_, state);
}

}  // namespace hv
