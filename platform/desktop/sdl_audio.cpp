#include "platform/desktop/sdl_audio.h"

#include <SDL.h>

#include "platform/data_path.h"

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
    SDL_AudioSpec wav;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &wav, &buffer, &length)) return false;

    if (device_ && (wav.freq != freq_ || wav.format != format_ || wav.channels != channels_)) {
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
    if (!device_) {
        SDL_AudioSpec want = wav;
        want.callback = nullptr;  // queued audio
        want.samples = 1024;
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
        if (!device_) {
            SDL_FreeWAV(buffer);
            return false;
        }
        freq_ = wav.freq;
        format_ = wav.format;
        channels_ = wav.channels;
    }

    SDL_ClearQueuedAudio(device_);
    bool queued = SDL_QueueAudio(device_, buffer, length) == 0;
    SDL_FreeWAV(buffer);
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
