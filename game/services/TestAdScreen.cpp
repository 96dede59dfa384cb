/*
 * Builds the advertisement's objects in Open and then drives them frame by frame. Update counts
 * secondsLeft down, Refresh derives the texts and the button's visibility from secondsLeft and the
 * format, and LateUpdate fits the whole to the camera. Close and OnDestroy both end in Finish,
 * which gives up the callback before running it, so the result goes out once. That result is
 * watchedToEnd, set in the update that brings the countdown to zero.
 */
#include "game/services/TestAdScreen.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"

namespace hv {
namespace {

constexpr float kCanvasWidth = 1080;
constexpr float kCanvasHeight = 1920;

const char* FormatName(AdFormat f) {
    switch (f) {
        case AdFormat::Interstitial:
            return "Interstitial";
        case AdFormat::Rewarded:
            return "Rewarded video";
        case AdFormat::RewardedInterstitial:
            return "Rewarded interstitial";
        case AdFormat::AppOpen:
            return "App open";
        case AdFormat::Banner:
            return "Banner";
    }
    // Reached only by a value outside the enumeration.
    return "";
}

Text* Label(Scene& scene, GameObject* parent, const char* name, Vector3 at, float fontSize, std::string text) {
    GameObject* obj = scene.CreateObject(name, parent);
    obj->transform().SetLocalPosition(at);
    auto* label = obj->AddComponent<Text>();
    label->text = std::move(text);
    label->fontSize = fontSize;
    label->color = Color::White();
    label->size = {960, fontSize * 1.6f};
    return label;
}

}  // namespace

TestAdScreen* TestAdScreen::Open(Scene& scene, AdFormat format, double seconds, std::function<void(bool)> onFinish) {
    GameObject* root = scene.CreateObject(kObjectName);
    root->overrideSorting = true;
    root->sortingOrder = 30000;  // above every canvas of the game
    // Children are laid out in canvas units, 1080 across; this makes them 10 world units wide
    // until LateUpdate fits them to the camera.
    root->transform().SetLocalScale({10.0f / kCanvasWidth, 10.0f / kCanvasWidth, 1});
    scene.DontDestroyOnLoad(root);

    GameObject* backdrop = scene.CreateObject("Backdrop", root);
    auto* image = backdrop->AddComponent<Image>();
    image->size = {kCanvasWidth, kCanvasHeight};
    image->color = {0.08f, 0.09f, 0.14f, 0.97f};
    image->raycastTarget = true;  // the game underneath gets no taps while the ad is up

    Label(scene, root, "Title", {0, 420, 0}, 80, "Test advertisement");
    Label(scene, root, "Format", {0, 300, 0}, 48, FormatName(format));
    Text* count = Label(scene, root, "Countdown", {0, 0, 0}, 120, "");

    GameObject* closeObj = scene.CreateObject("Close", root);
    closeObj->transform().SetLocalPosition({400, 840, 0});
    auto* closeImage = closeObj->AddComponent<Image>();
    closeImage->size = {220, 110};
    closeImage->color = {0.9f, 0.9f, 0.9f, 1};
    auto* button = closeObj->AddComponent<Button>();
    Text* closeText = Label(scene, closeObj, "Label", {0, 0, 0}, 44, "Close");
    closeText->color = Color::Black();
    closeText->size = {200, 90};

    auto* screen = root->AddComponent<TestAdScreen>();
    screen->format = format;
    screen->secondsLeft = seconds;
    screen->countdown = count;
    screen->close = button;
    screen->closeLabel = closeText;
    screen->onFinish = std::move(onFinish);
    // Holds a Ref and checks it on each click, so the listener does not depend on the screen still
    // existing.
    button->onClick.AddListener([ref = Ref<TestAdScreen>(screen)] {
        if (auto* s = ref.get()) s->Close();
    });
    // Needs the Refs, the format and the seconds set above; it gives the countdown its text before
    // the first Update.
    screen->Refresh();
    return screen;
}

void TestAdScreen::Start() { Refresh(); }

void TestAdScreen::Update() {
    if (secondsLeft > 0) {
        // Real time: an advert runs at its own pace whatever the game's time scale is.
        secondsLeft -= Engine::Current()->time().unscaledDeltaTime;
        // Subtracting frame times can leave a tiny remainder, which counts as zero here.
        if (secondsLeft <= 1e-9) {
            secondsLeft = 0;
            watchedToEnd = true;
        }
    }
    Refresh();
}

void TestAdScreen::Refresh() {
    bool running = secondsLeft > 0;
    // Rounds up, so 4.2 shows as 5 and the last second as 1. The small subtraction keeps
    // 3.0000000001 from showing as 4.
    int whole = static_cast<int>(std::ceil(secondsLeft - 1e-9));
    if (auto* c = countdown.get()) {
        if (running) {
            c->text = std::string(rewardedFormat() ? "Reward in " : "Close in ") + std::to_string(whole);
        } else {
            c->text = rewardedFormat() ? "Reward earned" : "";
        }
    }
    if (auto* l = closeLabel.get()) l->text = running && rewardedFormat() ? "Skip" : "Close";
    // An interstitial can only be closed once its countdown is over; a video can be skipped.
    if (auto* b = close.get()) b->gameObject()->SetActive(!running || rewardedFormat());
}

void TestAdScreen::LateUpdate() {
    if (Camera* cam = Camera::main()) {
        Vector3 p = cam->transform().position();
        transform().SetPosition({p.x, p.y, 0});
        // A camera 5.4 units wide gives 5.4 / 1080 = 0.005, so the backdrop spans exactly its
        // width.
        float s = cam->worldWidth() / kCanvasWidth;
        transform().SetLocalScale({s, s, 1});
    }
}

void TestAdScreen::Close() {
    // Guards calls that do not come from the button, which is hidden during this time.
    if (secondsLeft > 0 && !rewardedFormat()) return;
    // Reports before destroying; the Finish in OnDestroy then finds no callback left.
    Finish();
    if (Scene* s = scene()) s->Destroy(gameObject());
}

void TestAdScreen::Finish() {
    if (!onFinish) return;
    // Taken out of the member before the call, so a callback that closes or destroys the screen
    // cannot trigger a second report.
    auto done = std::move(onFinish);
    onFinish = nullptr;
    done(watchedToEnd);
}

// Covers removal from outside: a callback still waiting gets false if the countdown was running.
void TestAdScreen::OnDestroy() { Finish(); }

}  // namespace hv
