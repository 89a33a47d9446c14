// Wave playback through SDL2 audio: blocking, to the end of the sound, as the game's
// synchronous sound calls expect. Without an audio device it plays nothing.
#pragma once

#include <cstdint>
#include <string>

namespace platform::desktop {

class SdlAudio {
public:
    SdlAudio();
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Whether sound can be played; the first call brings the audio system up.
    bool available();

    // Plays the file to its end. An empty path, or a file SDL cannot read, plays the
    // default sound (data/sounds/default.wav). Returns false when nothing could be played.
    bool Play(const std::string& path);

private:
    bool PlayFile(const std::string& path);

    bool tried_ = false;
    bool ready_ = false;
    uint32_t device_ = 0;
    // The format the open device was opened with; a sound of another format reopens it.
    int freq_ = 0;
    uint16_t format_ = 0;
    uint8_t channels_ = 0;
};

}  // namespace platform::desktop
