#include "platform/desktop/sdl_audio.h"

#include <cstdio>
#include <vector>

#include "platform/data_path.h"
#include "platform/desktop/sdl_library.h"
#include "platform/wave_file.h"

namespace platform::desktop {

namespace {

Uint16 SdlFormat(WaveSampleFormat format) {
    return format == WaveSampleFormat::U8    ? AUDIO_U8
           : format == WaveSampleFormat::S16 ? AUDIO_S16LSB
           : format == WaveSampleFormat::S32 ? AUDIO_S32LSB
                                             : AUDIO_F32LSB;
}

}  // namespace

SdlAudio::SdlAudio(std::function<void(const std::string&)> report) : report_(std::move(report)) {}

SdlAudio::~SdlAudio() {
    if (device_) sdl_->CloseAudioDevice(device_);
    if (ready_) sdl_->QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::LibraryLoaded() { return SdlLibraryLoaded(); }

void SdlAudio::Fail(const std::string& why) {
    failed_ = true;
    failure_ = why;
    std::string line = "Sound is unavailable: " + why + ". Switching Sound on again tries once more.";
    if (report_)
        report_(line);
    else
        std::fprintf(stderr, "%s\n", line.c_str());
}

bool SdlAudio::available() {
    if (failed_) return false;
    // Sound starts switched off: SDL2 is loaded and its audio brought up at the first
    // sound, so looking for a device does not slow down every start.
    if (!tried_) {
        tried_ = true;
        std::string why;
        if (!sdl_) sdl_ = LoadSdlLibrary(&why);
        if (!sdl_) {
            Fail(why);
            return false;
        }
        // SDL would otherwise catch SIGINT and SIGTERM for an event queue nobody reads,
        // and the program could no longer be stopped by them.
        sdl_->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        ready_ = sdl_->InitSubSystem(SDL_INIT_AUDIO) == 0;
        if (!ready_) Fail(std::string("no audio driver (") + sdl_->GetError() + ")");
    }
    return ready_;
}

void SdlAudio::SoundSwitched(bool on) {
    if (on && !soundOn_ && failed_) {
        failed_ = false;
        failure_.clear();
        if (!ready_) tried_ = false;
    }
    soundOn_ = on;
}

bool SdlAudio::Ready() {
    if (!available()) return false;
    if (device_) return true;
    // Opened in the format of the default sound, which every sound of the game shares;
    // another is converted to it.
    WaveSound sound;
    const std::string fallback = FindDataFile("sounds/default.wav");
    if (fallback.empty() || !ReadWaveFile(fallback, &sound)) {
        sound.rate = 22050;
        sound.channels = 1;
        sound.format = WaveSampleFormat::S16;
    }
    return OpenDevice(sound.rate, SdlFormat(sound.format), Uint8(sound.channels));
}

bool SdlAudio::OpenDevice(int freq, uint16_t format, uint8_t channels) {
    SDL_AudioSpec want{};
    want.freq = freq;
    want.format = format;
    want.channels = channels;
    want.callback = nullptr;  // queued audio
    want.samples = 1024;
    device_ = sdl_->OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (!device_) {
        Fail(std::string("no audio device can be opened (") + sdl_->GetError() + ")");
        return false;
    }
    freq_ = freq;
    format_ = format;
    channels_ = channels;
    return true;
}

bool SdlAudio::Play(const std::string& path) {
    if (!available()) return false;
    if (!path.empty()) {
        Outcome o = PlayFile(path);
        if (o != Outcome::Unreadable) return o == Outcome::Played;
    }
    std::string fallback = FindDataFile("sounds/default.wav");
    return !fallback.empty() && PlayFile(fallback) == Outcome::Played;
}

SdlAudio::Outcome SdlAudio::PlayFile(const std::string& path) {
    // Read and checked by our own reader: a damaged header (a rate of 1 Hz, a huge size)
    // is refused, and no sound plays longer than its cap.
    WaveSound sound;
    if (!ReadWaveFile(path, &sound)) return Outcome::Unreadable;
    SDL_AudioSpec wav{};
    wav.freq = sound.rate;
    wav.channels = Uint8(sound.channels);
    wav.format = SdlFormat(sound.format);
    const Uint8* buffer = reinterpret_cast<const Uint8*>(sound.samples.data());
    Uint32 length = Uint32(sound.samples.size());

    // The device is opened once: unless Ready opened it, in the format of the first sound.
    if (!device_ && !OpenDevice(wav.freq, wav.format, wav.channels)) return Outcome::DeviceFailed;
    // A sound of another format is converted to the device's.
    std::vector<Uint8> converted;
    if (wav.freq != freq_ || wav.format != format_ || wav.channels != channels_) {
        SDL_AudioCVT cvt;
        if (sdl_->BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, format_, channels_, freq_) < 0)
            return Outcome::Unreadable;
        converted.assign(size_t(length) * size_t(cvt.len_mult > 0 ? cvt.len_mult : 1), 0);
        std::copy(buffer, buffer + length, converted.begin());
        cvt.buf = converted.data();
        cvt.len = int(length);
        if (cvt.needed && sdl_->ConvertAudio(&cvt) < 0) return Outcome::Unreadable;
        buffer = converted.data();
        length = Uint32(cvt.needed ? cvt.len_cvt : cvt.len);
        wav.freq = freq_;
        wav.format = format_;
        wav.channels = channels_;
    }

    sdl_->ClearQueuedAudio(device_);
    if (sdl_->QueueAudio(device_, buffer, length) != 0) return Outcome::DeviceFailed;
    sdl_->PauseAudioDevice(device_, 0);
    // FAITHFUL: a cue blocks. Waits until the device has taken all of it, then lets its
    // last buffer sound out.
    // A stuck device cannot hold the game for longer than the sound plus a margin.
    Uint32 bytesPerSecond = Uint32(wav.freq) * wav.channels * (SDL_AUDIO_BITSIZE(wav.format) / 8);
    Uint32 limit = sdl_->GetTicks() + (bytesPerSecond ? length * 1000ull / bytesPerSecond : 0) + 1000;
    while (sdl_->GetQueuedAudioSize(device_) > 0 && !SDL_TICKS_PASSED(sdl_->GetTicks(), limit)) sdl_->Delay(2);
    if (bytesPerSecond) sdl_->Delay(Uint32(1024ull * 1000 / Uint32(wav.freq)));
    sdl_->PauseAudioDevice(device_, 1);
    return Outcome::Played;
}

}  // namespace platform::desktop
