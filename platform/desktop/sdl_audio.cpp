#include "platform/desktop/sdl_audio.h"

#include <SDL.h>

#include "platform/data_path.h"
#include "platform/wave_file.h"

namespace platform::desktop {

SdlAudio::SdlAudio() {
    // SDL would otherwise catch SIGINT and SIGTERM for an event queue nobody reads, and
    // the program could no longer be stopped by them.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
}

bool SdlAudio::available() {
    // Sound starts switched off: the audio system is brought up at the first sound, so
    // looking for a device does not slow down every start.
    if (!tried_) {
        tried_ = true;
        // No audio device (or no driver) is normal on servers and in tests: stay silent.
        ready_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    }
    return ready_;
}

SdlAudio::~SdlAudio() {
    if (device_) SDL_CloseAudioDevice(device_);
    if (ready_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::Play(const std::string& path) {
    if (!available()) return false;
    if (!path.empty() && PlayFile(path)) return true;
    std::string fallback = FindDataFile("sounds/default.wav");
    return !fallback.empty() && PlayFile(fallback);
}

bool SdlAudio::PlayFile(const std::string& path) {
    // Read and checked by our own reader: a damaged header (a rate of 1 Hz, a huge size)
    // is refused, and no sound plays longer than its cap.
    WaveSound sound;
    if (!ReadWaveFile(path, &sound)) return false;
    SDL_AudioSpec wav{};
    wav.freq = sound.rate;
    wav.channels = Uint8(sound.channels);
    wav.format = sound.format == WaveSampleFormat::U8    ? AUDIO_U8
                 : sound.format == WaveSampleFormat::S16 ? AUDIO_S16LSB
                 : sound.format == WaveSampleFormat::S32 ? AUDIO_S32LSB
                                                         : AUDIO_F32LSB;
    const Uint8* buffer = reinterpret_cast<const Uint8*>(sound.samples.data());
    const Uint32 length = Uint32(sound.samples.size());

    if (device_ && (wav.freq != freq_ || wav.format != format_ || wav.channels != channels_)) {
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
    if (!device_) {
        SDL_AudioSpec want = wav;
        want.callback = nullptr;  // queued audio
        want.samples = 1024;
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
        if (!device_) return false;
        freq_ = wav.freq;
        format_ = wav.format;
        channels_ = wav.channels;
    }

    SDL_ClearQueuedAudio(device_);
    bool queued = SDL_QueueAudio(device_, buffer, length) == 0;
    if (!queued) return false;
    SDL_PauseAudioDevice(device_, 0);
    // Blocks until the device has taken all of it, then lets its last buffer sound out.
    // A stuck device cannot hold the game for longer than the sound plus a margin.
    Uint32 bytesPerSecond = Uint32(wav.freq) * wav.channels * (SDL_AUDIO_BITSIZE(wav.format) / 8);
    Uint32 limit = SDL_GetTicks() + (bytesPerSecond ? length * 1000ull / bytesPerSecond : 0) + 1000;
    while (SDL_GetQueuedAudioSize(device_) > 0 && !SDL_TICKS_PASSED(SDL_GetTicks(), limit)) SDL_Delay(2);
    if (bytesPerSecond) SDL_Delay(Uint32(1024ull * 1000 / Uint32(wav.freq)));
    SDL_PauseAudioDevice(device_, 1);
    return true;
}

}  // namespace platform::desktop
