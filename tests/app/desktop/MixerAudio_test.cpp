// The mixer device on SDL's dummy sound driver: real SDL_mixer channels and music, no
// sound card.
#include "app/desktop/MixerAudio.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace hv {
namespace {

const std::filesystem::path kSounds = std::filesystem::path(HV_SOURCE_DIR) / "assets" / "sounds";

struct MixerAudioTest : ::testing::Test {
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        audio = std::make_unique<MixerAudio>(kSounds);
    }
    std::unique_ptr<MixerAudio> audio;
    const int a = 0, b = 0, music = 0;  // sources are told apart by address
};

TEST_F(MixerAudioTest, LengthsAreKnownBeforeTheDeviceOpensOnTheFirstSound) {
    AudioOutput out;
    audio->RegisterLengths(out);
    EXPECT_NEAR(out.ClipLength("click"), 0.035, 0.005);
    EXPECT_NEAR(out.ClipLength("level_up"), 0.72, 0.01);
    audio->PauseAll(true);  // nothing to pause yet, and no device opened for it
    audio->Stop(&a);
    EXPECT_FALSE(audio->open());
    audio->Play("click", false, 1, &a);
    ASSERT_TRUE(audio->open());
    EXPECT_EQ(Mix_Playing(-1), 1);
}

TEST_F(MixerAudioTest, SourcesRestartAndStopOnlyTheirOwnSound) {
    audio->Play("level_up", false, 1, &a);
    audio->Play("coins", false, 1, &b);
    EXPECT_EQ(Mix_Playing(-1), 2);
    audio->Play("level_up", false, 1, &a);  // the same source again restarts, never stacks
    EXPECT_EQ(Mix_Playing(-1), 2);
    audio->Stop(&a);
    EXPECT_EQ(Mix_Playing(-1), 1);
    audio->Stop(&a);  // stopping twice does not reach the other source's channel
    EXPECT_EQ(Mix_Playing(-1), 1);
}

TEST_F(MixerAudioTest, LoopsAreMusicOneTrackAtATime) {
    audio->Play("music_map", true, 0.5f, &music);
    EXPECT_TRUE(Mix_PlayingMusic());
    audio->Play("music_board", true, 0.5f, &a);  // the board's track replaces the map's
    EXPECT_TRUE(Mix_PlayingMusic());
    audio->Stop(&music);  // the map source no longer owns the music
    EXPECT_TRUE(Mix_PlayingMusic());
    audio->PauseAll(true);
    EXPECT_TRUE(Mix_PausedMusic());
    audio->PauseAll(false);
    audio->Stop(&a);
    EXPECT_FALSE(Mix_PlayingMusic());
}

TEST_F(MixerAudioTest, AClipWithoutAFileIsReportedOnceAndSilent) {
    std::size_t before = Log::Count(), next = 0;
    audio->Play("no_such_clip", false, 1, &a);
    audio->Play("no_such_clip", true, 1, &b);
    audio->Play("../sounds/click", false, 1, &a);
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_FALSE(Mix_PlayingMusic());
    int lines = 0;
    for (const auto& l : Log::LinesSince(before, &next)) lines += l.find("no_such_clip") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

}  // namespace
}  // namespace hv
