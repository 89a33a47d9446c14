// Wave playback through SDL2 audio: blocking, to the end of the sound, as the game's
// synchronous sound calls expect. SDL2 is loaded and the audio device opened when sound is
// first wanted (Ready, or the first sound), once; without a device nothing plays. After a
// failure (no library, no driver, no device) one line says that sound is unavailable, and
// nothing is tried again until the player switches sound off and on, so a missing device
// costs no time and no flood of messages at every cue.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace platform::desktop {

struct SdlLibrary;

class SdlAudio {
public:
    // report: where the line about sound being unavailable goes (standard error if empty).
    explicit SdlAudio(std::function<void(const std::string&)> report = {});
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Whether sound can be played; the first call loads SDL2 and brings its audio up.
    bool available();

    // Whether a sound can be played now, the device open: brings the audio up and opens
    // the device if that was not done yet (the player switched sound on). A failure is
    // reported as at a sound.
    bool Ready();

    // Why sound is unavailable since the last failure ("no audio driver (...)"); empty
    // while none is known.
    const std::string& failure() const { return failure_; }

    // Plays the file to its end. An empty path, or a file that cannot be read, plays the
    // default sound (data/sounds/default.wav). Returns false when nothing could be played.
    bool Play(const std::string& path);

    // The player switched sound on or off: switching it on after a failure tries again.
    void SoundSwitched(bool on);

    // Whether the SDL2 library is in the process.
    static bool LibraryLoaded();

private:
    enum class Outcome { Played, Unreadable, DeviceFailed };
    Outcome PlayFile(const std::string& path);
    bool OpenDevice(int freq, uint16_t format, uint8_t channels);
    void Fail(const std::string& why);

    std::function<void(const std::string&)> report_;
    const SdlLibrary* sdl_ = nullptr;
    bool tried_ = false;
    bool ready_ = false;
    bool failed_ = false;
    bool soundOn_ = false;
    std::string failure_;
    uint32_t device_ = 0;
    // The format the device was opened with; sounds of another format are converted to it.
    int freq_ = 0;
    uint16_t format_ = 0;
    uint8_t channels_ = 0;
};

}  // namespace platform::desktop
