/*
 * Turns the bytes of a RIFF WAVE file into a WaveSound or refuses them. ReadWaveFile gets the
 * bytes under a size limit and passes them to ParseWave, which walks the chunks in file order, so
 * the format must come before the samples. The walk ends at the first "data" chunk. The sound is
 * built in a local object and moved to the caller only after every check has passed.
 */
#include "platform/wave_file.h"

#include <cstdint>
#include <cstring>

#include "platform/file_access.h"

namespace platform {

namespace {

// Going through uint8_t keeps a byte above 0x7F from being sign-extended. Neither reader checks
// bounds: the caller must have made sure that two or four bytes are there.
uint32_t U16(const std::string& b, size_t at) { return uint8_t(b[at]) | (uint32_t(uint8_t(b[at + 1])) << 8); }
uint32_t U32(const std::string& b, size_t at) { return U16(b, at) | (U16(b, at + 2) << 16); }

constexpr uint32_t kFormatPcm = 1;
constexpr uint32_t kFormatFloat = 3;
constexpr uint32_t kFormatExtensible = 0xFFFE;

// The sample format of a "fmt " chunk's tag and bits; false for one we do not play.
bool SampleFormat(uint32_t tag, uint32_t bits, WaveSampleFormat* f) {
    if (tag == kFormatPcm && bits == 8) *f = WaveSampleFormat::U8;
    else if (tag == kFormatPcm && bits == 16) *f = WaveSampleFormat::S16;
    else if (tag == kFormatPcm && bits == 32) *f = WaveSampleFormat::S32;
    else if (tag == kFormatFloat && bits == 32) *f = WaveSampleFormat::F32;
    else return false;
    return true;
}

}  // namespace

int WaveSound::BytesPerFrame() const { return channels * (format == WaveSampleFormat::U8 ? 1 : format == WaveSampleFormat::S16 ? 2 : 4); }

double WaveSound::Seconds() const {
    int frame = BytesPerFrame();
    return rate > 0 && frame > 0 ? double(samples.size() / size_t(frame)) / rate : 0.0;
}

bool ParseWave(const std::string& b, WaveSound* out) {
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return false;
    WaveSound w;
    bool haveFormat = false;
    size_t at = 12;
    while (at + 8 <= b.size()) {
        const std::string id = b.substr(at, 4);
        const uint64_t size = U32(b, at + 4);
        const size_t body = at + 8;
        // The loop condition guarantees that body is at most b.size(), so this subtraction cannot
        // wrap as adding size to body might.
        if (size > b.size() - body) return false;  // a chunk reaching past the file's end
        if (id == "fmt ") {
            if (haveFormat || size < 16) return false;
            uint32_t tag = U16(b, body);
            w.channels = int(U16(b, body + 2));
            const uint32_t rate = U32(b, body + 4), byteRate = U32(b, body + 8);
            const uint32_t blockAlign = U16(b, body + 12), bits = U16(b, body + 14);
            if (tag == kFormatExtensible) {
                if (size < 40) return false;
                tag = U16(b, body + 24);  // the sub-format GUID begins with the format tag
            }
            if (!SampleFormat(tag, bits, &w.format)) return false;
            if (w.channels < 1 || w.channels > kMaxWaveChannels) return false;
            if (rate < (uint32_t)kMinWaveRate || rate > (uint32_t)kMaxWaveRate) return false;
            w.rate = int(rate);
            // BytesPerFrame needs the channels and format set above. 16-bit stereo at 44100 has
            // frames of 4 bytes, so byteRate must be 176400.
            if (blockAlign != (uint32_t)w.BytesPerFrame() || byteRate != rate * blockAlign) return false;
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) return false;
            const size_t frame = size_t(w.BytesPerFrame());
            const size_t most = frame * size_t(w.rate) * kMaxSoundSeconds;
            // Drops an incomplete last frame: 1003 bytes of 4-byte frames keep 1000. The cap is a
            // multiple of the frame too, so cutting never splits one.
            size_t take = size_t(size) - size_t(size) % frame;
            if (take > most) take = most;
            if (take == 0) return false;
            w.samples = b.substr(body, take);
            *out = std::move(w);
            return true;
        }
        at = body + size_t(size) + (size & 1);  // chunks are padded to an even length
    }
    return false;
}

bool ReadWaveFile(const std::string& path, WaveSound* out) {
    std::string bytes;
    if (ReadRegularFile(path, kMaxWaveFileBytes, &bytes) != FileError::None) return false;
    return ParseWave(bytes, out);
}

}  // namespace platform
