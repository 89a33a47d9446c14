// The game's sound cues, synthesised: soft blips, a click, two sweeps, an arpeggio and a
// neutral beep, as 16-bit PCM mono WAV files. Used by tools/make_sounds.cpp to write
// data/sounds and by the tests to check the committed files are what it makes.
//
// Everything is integer arithmetic (a phase accumulator and a parabolic sine), so the
// bytes come out the same on every compiler, libm and processor.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace sound_synth {

constexpr int kRate = 22050;  // samples per second

struct Cue {
    const char* name;  // file name in data/sounds
    std::vector<uint8_t> (*make)();
};

// ---- Building blocks ----------------------------------------------------------------

// Sine of a 32-bit phase in Q15 (-32767..32767): a parabola per half period, refined
// with the usual correction term; within 0.2 % of a real sine.
inline int32_t Sine(uint32_t phase) {
    int32_t x = int32_t(phase >> 17);  // 0..32767 across the whole period
    bool negative = x >= 16384;
    int32_t h = x & 16383;  // position in the half period, 0..16383
    int32_t y = int32_t((int64_t(4) * h * (16384 - h)) >> 13);  // 0..32768
    int32_t y2 = int32_t((int64_t(y) * y) >> 15);
    y = y + (225 * (y2 - y)) / 1000;
    if (y > 32767) y = 32767;
    return negative ? -y : y;
}

// Phase step per sample for a frequency in hundredths of a hertz.
inline uint32_t Step(int64_t centiHz) { return uint32_t((centiHz << 32) / (int64_t(kRate) * 100)); }

inline int Samples(int ms) { return kRate * ms / 1000; }

// Amplitude envelope in Q16 at sample i of n: linear attack, then an exponential-like
// decay (a quadratic fall to zero, smooth at the end so nothing clicks).
inline int32_t Envelope(int i, int n, int attack) {
    if (i < attack) return int32_t((int64_t(i) << 16) / attack);
    int64_t rest = n - i;  // n - attack .. 1
    int64_t len = n - attack;
    return int32_t(((rest * rest) << 16) / (len * len));
}

inline int16_t Clamp(int32_t v) {
    if (v > 32767) return 32767;
    if (v < -32768) return -32768;
    return int16_t(v);
}

// Adds a tone: a sine with a little of its octave for warmth, shaped by the envelope.
// peak is the loudest sample value; start and length in samples.
inline void AddTone(std::vector<int32_t>& mix, int start, int n, int64_t centiHz, int32_t peak,
                    int attack) {
    uint32_t phase = 0, phase2 = 0;
    uint32_t step = Step(centiHz), step2 = Step(centiHz * 2);
    for (int i = 0; i < n && start + i < int(mix.size()); ++i) {
        int32_t s = (Sine(phase) * 5 + Sine(phase2)) / 6;  // Q15
        int64_t v = int64_t(s) * peak >> 15;
        mix[size_t(start + i)] += int32_t((v * Envelope(i, n, attack)) >> 16);
        phase += step;
        phase2 += step2;
    }
}

// Adds a sweep from one frequency to another, the step changing linearly.
inline void AddSweep(std::vector<int32_t>& mix, int n, int64_t fromCentiHz, int64_t toCentiHz,
                     int32_t peak, int attack) {
    uint32_t phase = 0;
    int64_t a = Step(fromCentiHz), b = Step(toCentiHz);
    for (int i = 0; i < n && i < int(mix.size()); ++i) {
        int64_t v = int64_t(Sine(phase)) * peak >> 15;
        mix[size_t(i)] += int32_t((v * Envelope(i, n, attack)) >> 16);
        phase += uint32_t(a + (b - a) * i / n);
    }
}

// A RIFF WAVE file: PCM, mono, 16 bits, kRate.
inline std::vector<uint8_t> Wave(const std::vector<int32_t>& mix) {
    std::vector<uint8_t> out;
    auto u32 = [&](uint32_t v) {
        for (int k = 0; k < 4; ++k) out.push_back(uint8_t(v >> (8 * k)));
    };
    auto u16 = [&](uint16_t v) {
        out.push_back(uint8_t(v));
        out.push_back(uint8_t(v >> 8));
    };
    auto tag = [&](const char* t) {
        for (int k = 0; k < 4; ++k) out.push_back(uint8_t(t[k]));
    };
    uint32_t dataBytes = uint32_t(mix.size() * 2);
    out.reserve(44 + dataBytes);
    tag("RIFF");
    u32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    u32(kRate * 2);  // bytes per second
    u16(2);          // bytes per frame
    u16(16);         // bits per sample
    tag("data");
    u32(dataBytes);
    for (int32_t v : mix) u16(uint16_t(Clamp(v)));
    return out;
}

// ---- The cues -----------------------------------------------------------------------

// snd1..snd7: one note each of a rising C major scale, so every piece has its own voice.
constexpr int64_t kScale[7] = {52325, 58733, 65926, 69846, 78399, 88000, 98777};  // C5..B5

inline std::vector<uint8_t> Note(int k) {
    int n = Samples(170);
    std::vector<int32_t> mix(size_t(n), 0);
    AddTone(mix, 0, n, kScale[k], 9000, Samples(6));
    return Wave(mix);
}

// sndsnap: a short woody click, a high blip with a very fast fall and a tick of noise.
inline std::vector<uint8_t> Snap() {
    int n = Samples(45);
    std::vector<int32_t> mix(size_t(n), 0);
    AddTone(mix, 0, n, 180000, 9000, Samples(1));
    AddTone(mix, 0, Samples(20), 95000, 5000, Samples(1));
    uint32_t seed = 12345;
    int noise = Samples(4);
    for (int i = 0; i < noise; ++i) {
        seed = seed * 1103515245u + 12345u;
        int32_t r = int32_t((seed >> 16) & 0x7fff) - 16384;  // -16384..16383
        mix[size_t(i)] += r * (noise - i) / noise / 4;
    }
    return Wave(mix);
}

// sndcw: a quick sweep up; sndccw: the same sweep down.
inline std::vector<uint8_t> SweepUp() {
    int n = Samples(130);
    std::vector<int32_t> mix(size_t(n), 0);
    AddSweep(mix, n, 50000, 100000, 8000, Samples(8));
    return Wave(mix);
}

inline std::vector<uint8_t> SweepDown() {
    int n = Samples(130);
    std::vector<int32_t> mix(size_t(n), 0);
    AddSweep(mix, n, 100000, 50000, 8000, Samples(8));
    return Wave(mix);
}

// sndrpl: a falling arpeggio, G5 E5 C5 G4, as the pieces go home.
inline std::vector<uint8_t> Arpeggio() {
    const int64_t notes[4] = {78399, 65926, 52325, 39200};
    int gap = Samples(75);
    int len = Samples(180);
    std::vector<int32_t> mix(size_t(gap * 3 + len), 0);
    for (int k = 0; k < 4; ++k) AddTone(mix, gap * k, len, notes[k], 7000, Samples(5));
    return Wave(mix);
}

// sndsolved: a rising fanfare, C5 E5 G5 and a long C6 over a held C5, as a figure is done.
inline std::vector<uint8_t> Fanfare() {
    const int64_t notes[4] = {52325, 65926, 78399, 104650};
    int gap = Samples(75);
    int len = Samples(140);
    int last = Samples(330);
    std::vector<int32_t> mix(size_t(gap * 3 + last), 0);
    for (int k = 0; k < 3; ++k) AddTone(mix, gap * k, len, notes[k], 6500, Samples(5));
    AddTone(mix, gap * 3, last, notes[3], 7000, Samples(8));
    AddTone(mix, gap * 3, last, notes[0], 3000, Samples(8));
    return Wave(mix);
}

// default: a plain, neutral beep for a sound that cannot be found.
inline std::vector<uint8_t> Beep() {
    int n = Samples(200);
    std::vector<int32_t> mix(size_t(n), 0);
    AddTone(mix, 0, n, 66000, 8000, Samples(10));
    return Wave(mix);
}

inline const std::vector<Cue>& Cues() {
    static const std::vector<Cue> cues = {
        {"snd1.wav", [] { return Note(0); }},  {"snd2.wav", [] { return Note(1); }},
        {"snd3.wav", [] { return Note(2); }},  {"snd4.wav", [] { return Note(3); }},
        {"snd5.wav", [] { return Note(4); }},  {"snd6.wav", [] { return Note(5); }},
        {"snd7.wav", [] { return Note(6); }},  {"sndsnap.wav", Snap},
        {"sndcw.wav", SweepUp},                {"sndccw.wav", SweepDown},
        {"sndrpl.wav", Arpeggio},              {"default.wav", Beep},
        {"sndsolved.wav", Fanfare},
    };
    return cues;
}

}  // namespace sound_synth
