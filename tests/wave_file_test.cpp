// The wave reader the sound cues go through: which files it takes, how long what it
// takes can play, and that it never waits on a file that is not a regular file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/data_path.h"
#include "platform/wave_file.h"
#include "tests/support/child_process.h"
#include "tests/support/test_folder.h"

namespace {

using platform::WaveSampleFormat;
using platform::WaveSound;

// Low byte first, as RIFF stores its numbers: 22050 is 0x5622 and goes out as 22 56. Bits above
// the sixteenth are dropped, and Put32 leans on this order to put its low half first.
void Put16(std::string& b, uint32_t v) {
    b.push_back(char(v & 0xFF));
    b.push_back(char((v >> 8) & 0xFF));
}
void Put32(std::string& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// A wave file's header fields, each of which a case can damage.
struct Wave {
    // The defaults make a valid file: 2205 frames of 2 bytes are 4410 bytes of samples, 0.1 s at
    // 22050 Hz. A case changes only what it is about.
    uint32_t tag = 1, channels = 1, rate = 22050, bits = 16;
    // Wider than the 32-bit fields they fill and signed, so that -1 can't collide with a value a
    // case wants written, 0 included.
    int64_t blockAlign = -1, byteRate = -1;  // -1: what the other fields give
    int64_t dataSize = -1;                   // -1: the samples' size
    uint32_t frames = 2205;                  // a tenth of a second
    bool dataFirst = false;                  // the data chunk before "fmt "
    std::string before;                      // chunks ahead of "fmt "

    // Fields left at -1 are worked out from the others, so changing the rate or channels still
    // gives a consistent header. An overridden blockAlign also sets the byte rate and the size of
    // the samples, which leaves its clash with channels and bits as the one contradiction.
    std::string Bytes() const {
        const uint32_t align = blockAlign >= 0 ? uint32_t(blockAlign) : channels * bits / 8;
        const uint32_t rateBytes = byteRate >= 0 ? uint32_t(byteRate) : rate * align;
        std::string fmt = "fmt ";
        Put32(fmt, 16);
        Put16(fmt, tag);
        Put16(fmt, channels);
        Put32(fmt, rate);
        Put32(fmt, rateBytes);
        Put16(fmt, align);
        Put16(fmt, bits);
        std::string samples(size_t(frames) * align, '\0');
        for (size_t i = 0; i < samples.size(); i++) samples[i] = char(i * 7);
        std::string data = "data";
        // Overriding dataSize changes only the declared size; the sample bytes written after it
        // stay as many as before.
        Put32(data, dataSize >= 0 ? uint32_t(dataSize) : uint32_t(samples.size()));
        data += samples;
        // The RIFF size counts from "WAVE" on, so the body is built first and measured. The first
        // 12 bytes of the result are therefore "RIFF", the size and "WAVE", which the refused
        // cases cut and splice by position.
        std::string body = "WAVE" + before + (dataFirst ? data + fmt : fmt + data);
        std::string b = "RIFF";
        Put32(b, uint32_t(body.size()));
        return b + body;
    }
};

// Each case starts from a fresh default Wave. The plain function pointer accepts only lambdas that
// capture nothing.
Wave With(void (*change)(Wave&)) {
    Wave w;
    change(w);
    return w;
}

struct Taken {
    const char* name;
    Wave wave;
    int rate, channels;
    WaveSampleFormat format;
    double seconds;
};

class WaveTaken : public ::testing::TestWithParam<Taken> {};

TEST_P(WaveTaken, PlaysForAsLongAsItsSamplesAtMostTheCap) {
    const Taken& c = GetParam();
    WaveSound s;
    ASSERT_TRUE(platform::ParseWave(c.wave.Bytes(), &s));
    EXPECT_EQ(s.rate, c.rate);
    EXPECT_EQ(s.channels, c.channels);
    EXPECT_EQ(s.format, c.format);
    // The tolerance is far below one frame, about 0.00002 s at 48000 Hz, so a single frame too
    // many or too few fails.
    EXPECT_NEAR(s.Seconds(), c.seconds, 1e-6);
    EXPECT_EQ(s.samples.size() % size_t(s.BytesPerFrame()), 0u) << "whole frames only";
    EXPECT_LE(s.Seconds(), double(platform::kMaxSoundSeconds));
}

// HalfAFrameAtTheEnd declares 2205 * 4 - 2 = 8818 bytes; at 4 bytes a frame that is 2204 whole
// frames, and the last 2 bytes must be dropped. The LIST chunk has an odd size, 3, so a pad byte
// follows it that the reader has to skip to find "fmt ". Its length, 12, is given explicitly
// because the text contains zero bytes.
INSTANTIATE_TEST_SUITE_P(
    Files, WaveTaken,
    ::testing::Values(
        Taken{"Plain", Wave{}, 22050, 1, WaveSampleFormat::S16, 0.1},
        Taken{"EightBitStereo", With([](Wave& w) { w.bits = 8, w.channels = 2, w.rate = 8000, w.frames = 4000; }),
              8000, 2, WaveSampleFormat::U8, 0.5},
        Taken{"Float", With([](Wave& w) { w.tag = 3, w.bits = 32, w.rate = 48000, w.frames = 48000; }), 48000, 1,
              WaveSampleFormat::F32, 1.0},
        Taken{"LongSoundIsCut", With([](Wave& w) { w.rate = 8000, w.frames = 8000 * 60; }), 8000, 1,
              WaveSampleFormat::S16, double(platform::kMaxSoundSeconds)},
        Taken{"OtherChunksFirst", With([](Wave& w) { w.before = std::string("LIST\x03\0\0\0abc\0", 12); }), 22050, 1,
              WaveSampleFormat::S16, 0.1},
        Taken{"HalfAFrameAtTheEnd", With([](Wave& w) { w.channels = 2, w.dataSize = 2205 * 4 - 2; }), 22050, 2,
              WaveSampleFormat::S16, 2204.0 / 22050}),
    [](const auto& info) { return std::string(info.param.name); });

struct Refused {
    const char* name;
    std::string bytes;
};

class WaveRefused : public ::testing::TestWithParam<Refused> {};

TEST_P(WaveRefused, IsNotPlayed) {
    WaveSound s;
    // A marker no case writes in its header, so a reader that fills in the result before refusing
    // the file is caught.
    s.rate = 123;
    EXPECT_FALSE(platform::ParseWave(GetParam().bytes, &s));
    EXPECT_EQ(s.rate, 123) << "left untouched";
}

// The low-rate files are short, 2 s and 0.78 s, so their length can't be the reason for refusing
// them.
INSTANTIATE_TEST_SUITE_P(
    Files, WaveRefused,
    ::testing::Values(
        // The damaged files that made the player wait for minutes: rates of 1 and 100 Hz.
        Refused{"OneHertz", With([](Wave& w) { w.rate = 1, w.frames = 2; }).Bytes()},
        Refused{"HundredHertz", With([](Wave& w) { w.rate = 100, w.frames = 78; }).Bytes()},
        Refused{"RateTooHigh", With([](Wave& w) { w.rate = 1000000; }).Bytes()},
        Refused{"NoChannels", With([](Wave& w) { w.channels = 0; }).Bytes()},
        Refused{"ManyChannels", With([](Wave& w) { w.channels = 40, w.frames = 10; }).Bytes()},
        Refused{"TwelveBits", With([](Wave& w) { w.bits = 12; }).Bytes()},
        Refused{"Compressed", With([](Wave& w) { w.tag = 2; }).Bytes()},
        Refused{"WrongBlockAlign", With([](Wave& w) { w.blockAlign = 3; }).Bytes()},
        Refused{"WrongByteRate", With([](Wave& w) { w.byteRate = 1; }).Bytes()},
        Refused{"DataPastTheEnd", With([](Wave& w) { w.dataSize = 0x7FFFFFF0; }).Bytes()},
        Refused{"NoSamples", With([](Wave& w) { w.frames = 0; }).Bytes()},
        Refused{"DataBeforeFormat", With([](Wave& w) { w.dataFirst = true; }).Bytes()},
        Refused{"NotRiff", "RIFX" + Wave{}.Bytes().substr(4)},
        Refused{"NotWave", Wave{}.Bytes().substr(0, 8) + "AVI " + Wave{}.Bytes().substr(12)},
        Refused{"HeaderOnly", Wave{}.Bytes().substr(0, 12)},
        Refused{"Empty", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WaveFile, EveryBundledCueIsTaken) {
    for (const char* name : {"snd1.wav", "snd4.wav", "snd7.wav", "sndsnap.wav", "sndcw.wav", "sndccw.wav",
                             "sndrpl.wav", "default.wav"}) {
        std::string path = platform::FindDataFile(std::string("sounds/") + name);
        // A missing file ends the test here, while a file that is refused is reported and the loop
        // goes on to the next.
        ASSERT_FALSE(path.empty()) << name;
        WaveSound s;
        EXPECT_TRUE(platform::ReadWaveFile(path, &s)) << name;
        EXPECT_GT(s.Seconds(), 0.0) << name;
    }
}

TEST(WaveFile, AFifoOrATooLargeFileIsRefusedWithoutWaiting) {
    const auto dir = folder_test::FreshTestFolder("quiltora_wave_");
    const std::string fifo = (dir / "snd1.wav").string(), big = (dir / "big.wav").string();
    // Nothing ever opens the other end, so a plain blocking open for reading would hang here.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    {
        Wave w;
        w.rate = 8000;
        // At 2 bytes a frame the samples alone come to about the limit, and the 44 bytes of
        // headers take the file past it. The rest of the file is valid, leaving size as the reason
        // to refuse it.
        w.frames = uint32_t(platform::kMaxWaveFileBytes / 2);
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the child reads it.
        std::ofstream(big, std::ios::binary) << w.Bytes();
    }
    // Run in a child with a time limit, so that a blocked read ends as a failure instead of
    // hanging the whole test run. The child returns 0 only if both files are refused.
    int code = child_test::RunInChild(
        [&] {
            WaveSound s;
            return !platform::ReadWaveFile(fifo, &s) && !platform::ReadWaveFile(big, &s) ? 0 : 1;
        },
        10);
    EXPECT_EQ(code, 0) << (code == 128 + SIGALRM ? "the read blocked" : "a file was taken");
    std::filesystem::remove_all(dir);
}

}  // namespace
