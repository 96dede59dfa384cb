#pragma once
// A game scene built from the test fixture content (or a changed copy of it) on a save
// folder of its own, which can be closed and started again like the app.
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "game/content/ContentLoader.h"
#include "game/shell/GameSceneBuilder.h"
#include "game/shell/GameUiKinds.h"
#include "game/shell/UIManagerScript.h"
#include "tests/game/content/ContentTestSupport.h"

namespace hv::test {

inline GameContent LoadFixtureContent() {
    GameContent c;
    std::vector<ContentError> errors;
    ContentLoadOptions options = GameContentOptions();
    options.assetsDir = std::filesystem::path(HV_SOURCE_DIR) / "assets";
    bool ok = LoadContent(FixtureContentDir(), options, c, errors);
    EXPECT_TRUE(ok) << (errors.empty() ? std::string() : errors[0].ToString());
    return c;
}

class GameFixture {
public:
    explicit GameFixture(std::function<void(GameContent&)> change = {}) {
        GameContent c = LoadFixtureContent();
        if (change) change(c);
        content_ = std::make_shared<GameContent>(std::move(c));
        folder_ =
            std::filesystem::temp_directory_path() /
            ("hv-game-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)) + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    ~GameFixture() {
        engine_.reset();
        std::filesystem::remove_all(folder_);
    }
    GameFixture(const GameFixture&) = delete;
    GameFixture& operator=(const GameFixture&) = delete;

    // A new app start on the same save; `beforeStart` may write the store first.
    Engine& Start(std::function<void(PrefStore&)> beforeStart = {}, std::uint64_t seed = 1) {
        engine_.reset();
        auto prefs = std::make_unique<PrefStore>(folder_);
        if (beforeStart) beforeStart(*prefs);
        EngineOptions o;
        o.seed = seed;
        auto clock = resumeClock_ ? std::make_unique<FakeClock>(resumeClock_->first, resumeClock_->second)
                                  : std::make_unique<FakeClock>();
        resumeClock_.reset();
        engine_ = std::make_unique<Engine>(std::move(clock), std::move(prefs), o);
        auto shared = content_;
        engine_->RegisterScene("Gameplay", [shared](Scene& s) { GameSceneBuilder(shared).Build(s); });
        engine_->LoadScene("Gameplay");
        engine_->Step(1.0 / 60);
        return *engine_;
    }
    // Closes the app the way a player does: to the background (which saves), then gone.
    void Close() {
        if (!engine_) return;
        engine_->Pause(true);
        engine_.reset();
    }
    // Closes the app like Close, and lets `seconds` of wall-clock time pass before the next
    // Start (negative: the clock was set back meanwhile); the next start may also find
    // another time zone.
    void CloseFor(double seconds, std::optional<int> offsetSeconds = {}) {
        if (!engine_) return;
        auto& clock = static_cast<FakeClock&>(engine_->clock());
        std::int64_t utc = clock.UtcMillis() + static_cast<std::int64_t>(std::llround(seconds * 1000.0));
        int offset = offsetSeconds ? *offsetSeconds : clock.OffsetSeconds();
        Close();
        resumeClock_ = std::make_pair(utc, offset);
    }
    // The app starts on the map; this opens the merge area on a board the way the map's
    // button does and waits until the board has slid in.
    void OpenMergeArea(int grid = 0);
    void CloseMergeArea();
    // The save as it is on disk now, as a stop at this instant would leave it.
    std::unique_ptr<PrefStore> StoreOnDisk() const { return std::make_unique<PrefStore>(folder_); }
    Engine& engine() { return *engine_; }
    const GameContent& content() const { return *content_; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine_->Step(1.0 / 60);
    }

private:
    std::shared_ptr<GameContent> content_;
    std::filesystem::path folder_;
    std::unique_ptr<Engine> engine_;
    std::optional<std::pair<std::int64_t, int>> resumeClock_;
};

inline void GameFixture::OpenMergeArea(int grid) {
    UIManagerScript::Instance->MergeAreaOpen(grid);
    Frames(90);  // the fade's half second, the slide's delay and the slide
}

inline void GameFixture::CloseMergeArea() {
    UIManagerScript::Instance->MergeAreaClose();
    Frames(70);
}

}  // namespace hv::test
