#include "app/driver/Session.h"

#include <cmath>

#include "app/render/AssetFolder.h"

namespace hv {

Session::Session(SessionOptions options) : options_(std::move(options)) {}

// Ends like a killed process: a caller that wants the game to hear of the quit must call Quit
// first.
Session::~Session() { Kill(); }

void Session::SetClock(std::int64_t utcMillis, int offsetSeconds) {
    options_.utcMillis = utcMillis;
    options_.offsetSeconds = offsetSeconds;
    if (clock_) clock_->Set(utcMillis, offsetSeconds);
}

void Session::SetTimeZone(int offsetSeconds) {
    options_.offsetSeconds = offsetSeconds;
    if (clock_) clock_->SetOffset(offsetSeconds);
}

void Session::ShiftClock(double seconds) {
    if (clock_) {
        clock_->Shift(seconds);
    } else {
        options_.utcMillis += static_cast<std::int64_t>(std::llround(seconds * 1000.0));
    }
}

std::filesystem::path Session::assetsDir() const {
    return options_.assetsDir.empty() ? AssetFolderFor(options_.contentDir) : options_.assetsDir;
}

std::int64_t Session::utcMillis() const { return clock_ ? clock_->UtcMillis() : options_.utcMillis; }
int Session::offsetSeconds() const { return clock_ ? clock_->OffsetSeconds() : options_.offsetSeconds; }

bool Session::Start(std::vector<std::string>* errors) {
    if (engine_) return true;
    auto clock = std::make_unique<FakeClock>(options_.utcMillis, options_.offsetSeconds);
    clock_ = clock.get();
    auto prefs = std::make_unique<PrefStore>(options_.saveDir);
    prefs->SetDurable(options_.durableSave);
    EngineOptions eo;
    eo.seed = options_.seed;
    eo.screenWidth = options_.screenWidth;
    eo.screenHeight = options_.screenHeight;
    engine_ = std::make_unique<Engine>(std::move(clock), std::move(prefs), eo);
    engine_->SetHaptics(std::make_unique<LogHaptics>());
    if (!RegisterGameScenes(
            *engine_, GameSetup{ContentDirOr(options_.contentDir), assetsDir(), options_.contentCacheDir}, errors)) {
        Kill();
        return false;
    }
    engine_->LoadScene("Gameplay");
    quitted_ = false;
    background_ = false;
    engine_->Step(kFrame);
    return true;
}

void Session::SetScreen(int width, int height) {
    options_.screenWidth = width;
    options_.screenHeight = height;
    if (engine_) engine_->SetScreenSize(width, height);
}

void Session::Frames(int n) {
    for (int i = 0; i < n && engine_; ++i) engine_->Step(kFrame);
}

void Session::Wait(double seconds) {
    if (!engine_ || seconds <= 0) return;
    if (background_) {
        ShiftClock(seconds);
        return;
    }
    // Rounds to the nearest frame: 0.5 s is 30 frames, 0.01 s (0.6 frames) is one, and 0.005 s
    // (0.3) is none.
    auto frames = static_cast<long long>(std::llround(seconds / kFrame));
    for (long long i = 0; i < frames; ++i) engine_->Step(kFrame);
}

void Session::Background() {
    if (!engine_ || background_) return;
    background_ = true;
    engine_->Focus(false);
    engine_->Pause(true);
}

void Session::Foreground() {
    if (!engine_ || !background_) return;
    background_ = false;
    engine_->Pause(false);
    engine_->Focus(true);
    engine_->Step(kFrame);
}

void Session::Quit() {
    if (!engine_ || quitted_) return;
    engine_->Quit();
    quitted_ = true;
}

void Session::Kill() {
    if (!engine_) return;
    // The engine owns the clock, so the time has to be read before the reset.
    options_.utcMillis = clock_->UtcMillis();
    options_.offsetSeconds = clock_->OffsetSeconds();
    clock_ = nullptr;
    engine_.reset();
    quitted_ = false;
    background_ = false;
}

bool Session::Reopen(double seconds, std::vector<std::string>* errors) {
    if (engine_) {
        Quit();
        Kill();
    }
    // No engine is left here, so the shift lands in `options_` and the next engine begins with it:
    // closed at 08:00:00 for 600 seconds, it starts at 08:10:00. Zero or less leaves the clock
    // alone.
    if (seconds > 0) ShiftClock(seconds);
    return Start(errors);
}

}  // namespace hv
