// Wave files for the sound cues, read and checked before anything plays them: only a
// RIFF WAVE file of plain samples in a format a sound card takes, with a rate and channel
// count a wave file can sensibly have, and with its samples inside the file. A sound
// plays for as long as its samples last, at most kMaxSoundSeconds; a longer one is cut.
#pragma once

#include <string>

namespace platform {

constexpr int kMaxSoundSeconds = 4;
constexpr int kMinWaveRate = 4000;
constexpr int kMaxWaveRate = 192000;
constexpr int kMaxWaveChannels = 8;
// A wave file larger than this is no sound cue and is not read.
constexpr size_t kMaxWaveFileBytes = 16u * 1024 * 1024;

enum class WaveSampleFormat { U8, S16, S32, F32 };  // little-endian, channels interleaved

struct WaveSound {
    int rate = 0;      // frames per second
    int channels = 0;
    WaveSampleFormat format = WaveSampleFormat::S16;
    std::string samples;  // whole frames, at most kMaxSoundSeconds of them

    int BytesPerFrame() const;
    double Seconds() const;
};

// Reads the bytes of a wave file; false (and *out untouched) for anything but a sound
// as described above.
bool ParseWave(const std::string& bytes, WaveSound* out);

// Reads a regular file (never waiting on a FIFO or a device) and parses it.
bool ReadWaveFile(const std::string& path, WaveSound* out);

}  // namespace platform
