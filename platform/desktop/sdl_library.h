// SDL2, loaded at the first sound rather than linked: sound starts switched off, and the
// library with the thirty-odd it pulls in would cost every start time and memory. SDL's
// own headers give the types; the functions come from the shared library by dlopen, as
// SDL itself loads its audio drivers.
#pragma once

#include <SDL.h>

#include <string>

namespace platform::desktop {

struct SdlLibrary {
    decltype(&SDL_SetHint) SetHint;
    decltype(&SDL_InitSubSystem) InitSubSystem;
    decltype(&SDL_QuitSubSystem) QuitSubSystem;
    decltype(&SDL_GetError) GetError;
    decltype(&SDL_OpenAudioDevice) OpenAudioDevice;
    decltype(&SDL_CloseAudioDevice) CloseAudioDevice;
    decltype(&SDL_PauseAudioDevice) PauseAudioDevice;
    decltype(&SDL_QueueAudio) QueueAudio;
    decltype(&SDL_GetQueuedAudioSize) GetQueuedAudioSize;
    decltype(&SDL_ClearQueuedAudio) ClearQueuedAudio;
    decltype(&SDL_BuildAudioCVT) BuildAudioCVT;
    decltype(&SDL_ConvertAudio) ConvertAudio;
    decltype(&SDL_GetTicks) GetTicks;
    decltype(&SDL_Delay) Delay;
};

// The library, loaded on the first call and kept; nullptr when it cannot be loaded or
// lacks a function, with the reason in *why. $QUILTORA_SDL2_LIBRARY names another file to
// load instead of the system's libSDL2-2.0.so.0.
const SdlLibrary* LoadSdlLibrary(std::string* why);

// Whether the library is in the process (loaded by LoadSdlLibrary or by anything else).
bool SdlLibraryLoaded();

}  // namespace platform::desktop
