// The SDL player: SDL2 is loaded at the first sound, not at start; without a driver, a
// device or the library itself, one line says that sound is unavailable and nothing is
// tried again until sound is switched off and on.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/data_path.h"
#include "platform/desktop/sdl_audio.h"
#include "platform/wave_file.h"
#include "tests/support/child_process.h"

namespace pd = platform::desktop;

namespace {

std::string Cue() { return platform::FindDataFile("sounds/sndsnap.wav"); }

TEST(SdlPlayer, LoadsSdlAtTheFirstSoundAndNotBefore) {
    // Once loaded, SDL stays for the rest of the process: an earlier case's load is seen
    // only in a process of its own.
    if (int alone = pd::SdlAudio::LibraryLoaded() ? child_test::RunThisCaseInANewProcess() : -1; alone != -1) {
        EXPECT_EQ(alone, 0) << "the case failed in a process of its own";
        return;
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_FALSE(pd::SdlAudio::LibraryLoaded());
    std::vector<std::string> lines;
    pd::SdlAudio audio([&](const std::string& line) { lines.push_back(line); });
    EXPECT_FALSE(pd::SdlAudio::LibraryLoaded()) << "the player loaded SDL before any sound";
    ASSERT_FALSE(Cue().empty());
    EXPECT_TRUE(audio.Play(Cue()));
    EXPECT_TRUE(pd::SdlAudio::LibraryLoaded());
    EXPECT_TRUE(lines.empty());
}

// A script of what the player does: S switches sound on, s off, P plays a cue.
struct FailCase {
    const char* name;
    const char* script;
    size_t lines;  // how many times the player is told that sound is unavailable
};

class WithoutADriver : public ::testing::TestWithParam<FailCase> {};

TEST_P(WithoutADriver, OneLineAndNoRetryUntilSoundIsSwitchedOffAndOn) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::vector<std::string> lines;
    pd::SdlAudio audio([&](const std::string& line) { lines.push_back(line); });
    for (const char* c = GetParam().script; *c; ++c) {
        if (*c == 'S') audio.SoundSwitched(true);
        if (*c == 's') audio.SoundSwitched(false);
        if (*c == 'P') {
            EXPECT_FALSE(audio.Play(Cue()));
        }
    }
    EXPECT_EQ(lines.size(), GetParam().lines);
    for (const auto& line : lines) EXPECT_NE(line.find("Sound is unavailable"), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(Scripts, WithoutADriver,
                         ::testing::Values(FailCase{"ManyCuesOneLine", "SPPPPPP", 1},
                                           FailCase{"TheDefaultSoundTooIsNotTried", "SPP", 1},
                                           FailCase{"OffAndOnTriesAgain", "SPPsSPP", 2},
                                           FailCase{"EveryOffAndOnTriesOnce", "SPsSPsSP", 3},
                                           FailCase{"OnAgainWithoutOffDoesNotRetry", "SPSPSP", 1},
                                           FailCase{"OffAloneDoesNotRetry", "SPsPP", 1},
                                           FailCase{"NoCueNoLine", "SsS", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A cue blocks: the game goes on only once the sound has played to its end, so Play cannot
// return before the sound's own length has passed (SDL's dummy device takes the samples
// at the sound's rate).
TEST(SdlPlayer, ReturnsOnlyOnceTheCueHasPlayedToItsEnd) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    pd::SdlAudio audio;
    ASSERT_TRUE(audio.available());
    const std::string cue = platform::FindDataFile("sounds/sndrpl.wav");
    platform::WaveSound sound;
    ASSERT_TRUE(platform::ReadWaveFile(cue, &sound));
    ASSERT_GT(sound.Seconds(), 0.3);
    EXPECT_TRUE(audio.Play(Cue()));  // the device is opened here, outside the span below
    auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(audio.Play(cue));
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(took, sound.Seconds() * 0.9) << "Play came back before the sound had played";
}

// Ready is asked when the player switches sound on: it opens the device then, so that a
// failure is known at once; a later cue plays on the device it opened.
TEST(SdlPlayer, ReadyOpensTheDeviceAndACueThenPlaysOnIt) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::vector<std::string> lines;
    pd::SdlAudio audio([&](const std::string& line) { lines.push_back(line); });
    audio.SoundSwitched(true);
    EXPECT_TRUE(audio.Ready());
    EXPECT_TRUE(audio.Ready());
    EXPECT_TRUE(audio.Play(Cue()));
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(audio.failure().empty());
}

TEST(SdlPlayer, ReadyWithoutADriverSaysWhyOnceUntilSwitchedOffAndOn) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::vector<std::string> lines;
    pd::SdlAudio audio([&](const std::string& line) { lines.push_back(line); });
    audio.SoundSwitched(true);
    EXPECT_FALSE(audio.Ready());
    EXPECT_NE(audio.failure().find("no audio driver"), std::string::npos) << audio.failure();
    EXPECT_FALSE(audio.Ready());
    EXPECT_FALSE(audio.Play(Cue()));
    EXPECT_EQ(lines.size(), 1u);
    audio.SoundSwitched(false);
    audio.SoundSwitched(true);
    EXPECT_TRUE(audio.failure().empty()) << "switched on again: nothing is known yet";
    EXPECT_FALSE(audio.Ready());
    EXPECT_EQ(lines.size(), 2u);
}

TEST(SdlPlayer, WithoutTheLibraryPlaysNothingAndSaysSoOnce) {
    // What the player found when it first looked for SDL holds for the rest of the
    // process: a process of its own, neither after a load nor poisoning later cases.
    if (int alone = child_test::RunThisCaseInANewProcess(); alone != -1) {
        EXPECT_EQ(alone, 0) << "the case failed in a process of its own";
        return;
    }
    setenv("QUILTORA_SDL2_LIBRARY", "/nonexistent/libSDL2-2.0.so.0", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::vector<std::string> lines;
    pd::SdlAudio audio([&](const std::string& line) { lines.push_back(line); });
    EXPECT_FALSE(audio.available());
    EXPECT_FALSE(audio.Play(Cue()));
    EXPECT_FALSE(audio.Play(""));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("SDL2 library"), std::string::npos) << lines[0];
    EXPECT_FALSE(pd::SdlAudio::LibraryLoaded());
}

}  // namespace
