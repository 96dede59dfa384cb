#pragma once
// One headless game run across app starts: the save folder, the fake wall clock and the
// seed outlive each engine, so "close the app for ten minutes" is a teardown, a clock
// shift and a new start on the same save.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "game/shell/GameSetup.h"

namespace hv {

struct SessionOptions {
    std::filesystem::path saveDir;     // required: everything the run writes stays in here
    std::filesystem::path contentDir;  // empty: the content the game ships with
    std::uint64_t seed = 1;
    std::int64_t utcMillis = 1'800'000'000'000;  // 2027-01-15T08:00:00Z
    int offsetSeconds = 0;
    int screenWidth = 1080;  // the phone's screen in pixels; its shape is what matters
    int screenHeight = 1920;
    std::filesystem::path assetsDir;  // empty: the assets that go with the content
    // False for a save folder removed when the run ends: the store writes without waiting
    // for the disk (see PrefStore::SetDurable).
    bool durableSave = true;
    // Where a checked copy of the loaded content is kept between runs; empty: none (the
    // content files are read at every start).
    std::filesystem::path contentCacheDir;
};

class Session {
public:
    explicit Session(SessionOptions options);
    ~Session();

    bool started() const { return engine_ != nullptr; }
    bool quitted() const { return quitted_; }
    bool inBackground() const { return background_; }
    Engine& engine() { return *engine_; }
    const SessionOptions& options() const { return options_; }
    // The pictures, fonts and sounds the run draws with.
    std::filesystem::path assetsDir() const;

    void SetSeed(std::uint64_t seed) { options_.seed = seed; }
    void SetClock(std::int64_t utcMillis, int offsetSeconds);
    void SetTimeZone(int offsetSeconds);
    void ShiftClock(double seconds);
    std::int64_t utcMillis() const;
    int offsetSeconds() const;

    // Builds the engine and the game scene and runs one frame. False (with the reasons in
    // `errors`) when the content does not load.
    bool Start(std::vector<std::string>* errors = nullptr);
    // The screen's size from now on, kept across reopens (a phone turned or swapped).
    void SetScreen(int width, int height);
    void Frames(int n);
    // Game time at the fixed frame step; while in the background only the clock moves.
    void Wait(double seconds);
    void Background();
    void Foreground();
    void Quit();
    // Closes the app (quitting it first unless it already quit), lets `seconds` pass and
    // starts again on the same save folder.
    bool Reopen(double seconds, std::vector<std::string>* errors = nullptr);
    // Tears the engine down without any call-in to the game: the process was killed.
    void Kill();

    static constexpr double kFrame = 1.0 / 60.0;

private:
    SessionOptions options_;
    std::unique_ptr<Engine> engine_;
    FakeClock* clock_ = nullptr;  // owned by the engine
    bool quitted_ = false;
    bool background_ = false;
};

}  // namespace hv
