// The sound cues in data/sounds: made by our generator byte for byte, well-formed WAV
// files that the audio library reads, short, unclipped, and audibly distinct.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "tools/sound_synth.h"

#ifdef QUILTORA_HAVE_DESKTOP
#include <SDL.h>

#include <cstdlib>

#include "platform/desktop/sdl_audio.h"
#endif

namespace {

// Yields an empty vector when the file cannot be opened, so callers see a missing file as one
// without bytes. Binary mode keeps the bytes as they are on disk.
std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string SoundPath(const std::string& name) { return std::string(QUILTORA_SOURCE_DATA_DIR) + "/sounds/" + name; }

// Reads a little-endian number, as WAV stores it. Each byte is widened before the shift, since a
// plain byte would become a signed int and moving it up by 24 could run into the sign bit. There
// is no bounds check: at + 3 must lie inside the buffer.
uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
uint16_t U16(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }

std::vector<int16_t> Samples(const std::vector<uint8_t>& wav) {
    std::vector<int16_t> s;
    // Sample data begins at byte 44, after the plain header whose layout the format test checks.
    // The i + 1 bound leaves out a lone last byte, and a buffer of 44 bytes or fewer gives no
    // samples.
    for (size_t i = 44; i + 1 < wav.size(); i += 2) s.push_back(int16_t(U16(wav, i)));
    return s;
}

// Sign changes per second between two sample positions: twice the pitch of a plain tone.
double Crossings(const std::vector<int16_t>& s, size_t from, size_t to) {
    // Zero counts as positive, so touching zero from above is no crossing. With 100 changes in
    // half a second of samples the result is 200. An empty range divides 0 by 0, and the NaN that
    // results fails the comparisons made with it.
    int n = 0;
    for (size_t i = from + 1; i < to; ++i)
        if ((s[i - 1] < 0) != (s[i] < 0)) ++n;
    return n * double(sound_synth::kRate) / double(to - from);
}

const char* const kPlayedNames[] = {"snd1.wav", "snd2.wav", "snd3.wav", "snd4.wav", "snd5.wav", "snd6.wav",
                                    "snd7.wav", "sndsnap.wav", "sndcw.wav", "sndccw.wav", "sndrpl.wav", "default.wav",
                                    "sndsolved.wav"};

// Runs its tests once for each name in kPlayedNames, so a new cue gets all of them by being added
// to that list.
class EachSound : public ::testing::TestWithParam<const char*> {};

TEST_P(EachSound, CommittedFileIsWhatTheGeneratorMakes) {
    const sound_synth::Cue* cue = nullptr;
    // The address is used after the loop, so Cues() has to hand out elements that outlive it.
    for (const auto& c : sound_synth::Cues())
        if (std::strcmp(c.name, GetParam()) == 0) cue = &c;
    ASSERT_NE(cue, nullptr) << "the generator makes no " << GetParam();
    std::vector<uint8_t> file = ReadFile(SoundPath(GetParam()));
    ASSERT_FALSE(file.empty()) << SoundPath(GetParam()) << " is missing";
    EXPECT_TRUE(file == cue->make()) << GetParam() << " differs from the generator; run make_sounds data/sounds";
}

TEST_P(EachSound, IsShortUnclippedMono16BitPcmThatStartsAndEndsQuietly) {
    std::vector<uint8_t> b = ReadFile(SoundPath(GetParam()));
    // 44 bytes of header and one 16-bit sample. This guards the fixed offsets read below and makes
    // front() and back() valid.
    ASSERT_GE(b.size(), 46u);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    // The RIFF size leaves out its own four bytes and the four of the tag before it.
    EXPECT_EQ(U32(b, 4), b.size() - 8);
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(U16(b, 20), 1);   // PCM
    EXPECT_EQ(U16(b, 22), 1);   // mono
    EXPECT_EQ(U16(b, 34), 16);  // bits
    // Bytes per second equal the sample rate times 2, for one channel of two bytes.
    EXPECT_EQ(U32(b, 24) * 2, U32(b, 28));
    EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
    // The data must reach to the end of the file, with no further chunk behind it that Samples
    // would take for sound.
    EXPECT_EQ(U32(b, 40), b.size() - 44);

    std::vector<int16_t> s = Samples(b);
    double seconds = double(s.size()) / U32(b, 24);
    EXPECT_GT(seconds, 0.02);
    EXPECT_LT(seconds, 0.6) << "a cue blocks the game while it plays, so it must be short";
    int peak = 0;
    // Widened to int first, because the magnitude of -32768 does not fit in 16 bits.
    for (int16_t v : s) peak = std::max(peak, std::abs(int(v)));
    EXPECT_GT(peak, 3000) << "audible";
    EXPECT_LT(peak, 30000) << "not clipped";
    // No click at the ends.
    EXPECT_LT(std::abs(int(s.front())), 2000);
    // The end is held to a tighter limit than the start, which may already carry some of the
    // attack.
    EXPECT_LT(std::abs(int(s.back())), 200);
}

#ifdef QUILTORA_HAVE_DESKTOP
// SDL allocates the buffer on success, so the ASSERT leaves before there is anything to free, and
// SDL_FreeWAV releases it at the end.
TEST_P(EachSound, AudioLibraryReadsIt) {
    SDL_AudioSpec wav;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    ASSERT_NE(SDL_LoadWAV(SoundPath(GetParam()).c_str(), &wav, &buf, &len), nullptr) << SDL_GetError();
    EXPECT_EQ(wav.format, AUDIO_S16LSB);
    EXPECT_EQ(wav.channels, 1);
    EXPECT_GT(len, 0u);
    SDL_FreeWAV(buf);
}
#endif

#ifdef QUILTORA_HAVE_DESKTOP
// The player on SDL's dummy device: a cue plays to its end, a file that cannot be read plays
// the default sound, and without any audio driver nothing plays and nothing fails.
TEST(SdlPlayer, PlaysACueAndTheDefaultForAMissingFile) {
    // Must be set before the SdlAudio object is made, since SDL picks its driver when audio is
    // initialised.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    platform::desktop::SdlAudio audio;
    ASSERT_TRUE(audio.available()) << SDL_GetError();
    EXPECT_TRUE(audio.Play(SoundPath("sndsnap.wav")));
    EXPECT_TRUE(audio.Play("/nonexistent/sound.wav"));
    EXPECT_TRUE(audio.Play(""));
}

TEST(SdlPlayer, WithoutAnAudioDriverPlaysNothing) {
    // SDL knows no driver of this name, so opening audio fails; Play must then report false and do
    // no harm.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    platform::desktop::SdlAudio audio;
    EXPECT_FALSE(audio.available());
    EXPECT_FALSE(audio.Play(SoundPath("sndsnap.wav")));
}
#endif

INSTANTIATE_TEST_SUITE_P(Sounds, EachSound, ::testing::ValuesIn(kPlayedNames),
                         [](const auto& info) {
                             // The part before the dot is used because test names may not contain
                             // one.
                             std::string n = info.param;
                             return n.substr(0, n.find('.'));
                         });

// Comparing whole sets catches both a cue that is generated but missing from the list and a listed
// one that is not generated.
TEST(Sounds, GeneratorMakesExactlyTheFilesThePlayerHears) {
    std::set<std::string> made, expected(std::begin(kPlayedNames), std::end(kPlayedNames));
    for (const auto& c : sound_synth::Cues()) made.insert(c.name);
    EXPECT_EQ(made, expected);
}

TEST(Sounds, AllDiffer) {
    std::set<std::vector<uint8_t>> seen;
    // insert reports false for content already seen, so the name printed is the later of two equal
    // files. Two missing files would also count as equal, both being empty.
    for (const char* n : kPlayedNames) EXPECT_TRUE(seen.insert(ReadFile(SoundPath(n))).second) << n;
}

TEST(Sounds, PieceSoundsRiseInPitch) {
    double last = 0;
    for (int k = 1; k <= 7; ++k) {
        std::vector<int16_t> s = Samples(ReadFile(SoundPath("snd" + std::to_string(k) + ".wav")));
        double c = Crossings(s, 0, s.size());
        // Each piece must be over 3% higher than the one before: after 1000 crossings a second the
        // next needs more than 1030. Starting from 0, the first has merely to cross zero at all.
        EXPECT_GT(c, last * 1.03) << "snd" << k << " is not higher than the one before";
        last = c;
    }
}

struct Direction {
    const char* name;
    bool rises;
};

class SweepDirection : public ::testing::TestWithParam<Direction> {};

TEST_P(SweepDirection, PitchMovesTheRightWay) {
    std::vector<int16_t> s = Samples(ReadFile(SoundPath(GetParam().name)));
    // The outer thirds are compared and the middle one is left out, so the change stands out
    // clearly. If the first third has 600 crossings a second, a rising sweep must end above 720
    // and a falling one below 500.
    size_t third = s.size() / 3;
    double first = Crossings(s, 0, third), lastPart = Crossings(s, 2 * third, s.size());
    if (GetParam().rises)
        EXPECT_GT(lastPart, first * 1.2);
    else
        EXPECT_LT(lastPart, first / 1.2);
}

INSTANTIATE_TEST_SUITE_P(Sounds, SweepDirection,
                         ::testing::Values(Direction{"sndcw.wav", true}, Direction{"sndccw.wav", false},
                                           Direction{"sndrpl.wav", false}),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             return n.substr(0, n.find('.'));
                         });

TEST(Sounds, SineIsCloseToTheRealOne) {
    for (uint32_t k = 0; k < 64; ++k) {
        // The full 32-bit range is one turn, so 64 steps are 2^26 apart; k = 16 gives 2^30, a
        // quarter turn, where the value should be close to 32767. The tolerance is about 98 units.
        uint32_t phase = k << 26;
        double want = 32767.0 * __builtin_sin(6.283185307179586 * k / 64.0);
        EXPECT_NEAR(sound_synth::Sine(phase), want, 32767 * 0.003) << "at " << k << "/64";
    }
}

}  // namespace
