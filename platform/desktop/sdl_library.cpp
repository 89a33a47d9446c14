/*
 * Resolves the SDL2 functions at run time and hands out one shared table of pointers to them.
 * LoadSdlLibrary tries the candidate names in turn until dlopen accepts one, then fills the table
 * with one Find per function. The outcome, good or bad, is kept in statics, so later calls give
 * the same answer without going to the loader again. SdlLibraryLoaded goes through the same names
 * but loads nothing.
 */
#include "platform/desktop/sdl_library.h"

#include <dlfcn.h>

#include <cstdlib>
#include <vector>

namespace platform::desktop {

namespace {

// The names the library goes by: Debian's run-time package, then the development link.
std::vector<std::string> Candidates() {
    // The variable replaces the list instead of heading it: a name that does not load fails, with
    // no fallback to the system's library. An empty value counts as unset.
    if (const char* own = std::getenv("QUILTORA_SDL2_LIBRARY"); own && *own) return {own};
    return {"libSDL2-2.0.so.0", "libSDL2-2.0.so", "libSDL2.so"};
}

template <typename F>
bool Find(void* handle, const char* name, F* out, std::string* why) {
    *out = reinterpret_cast<F>(dlsym(handle, name));
    if (!*out && why->empty()) *why = std::string("the SDL2 library has no ") + name;
    return *out != nullptr;
}

}  // namespace

const SdlLibrary* LoadSdlLibrary(std::string* why) {
    static SdlLibrary library;
    static bool tried = false, loaded = false;
    static std::string reason;
    if (!tried) {
        tried = true;
        void* handle = nullptr;
        for (const std::string& name : Candidates())
            if ((handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL))) break;
        if (!handle) {
            const char* e = dlerror();
            reason = std::string("the SDL2 library cannot be loaded (") + (e ? e : "not found") + ")";
        } else {
            SdlLibrary& l = library;
            // The single & makes every lookup run even after a miss. Its operands have no fixed
            // order, so with several functions missing, any of them may be the one named.
            bool all = Find(handle, "SDL_SetHint", &l.SetHint, &reason) &
                       Find(handle, "SDL_InitSubSystem", &l.InitSubSystem, &reason) &
                       Find(handle, "SDL_QuitSubSystem", &l.QuitSubSystem, &reason) &
                       Find(handle, "SDL_GetError", &l.GetError, &reason) &
                       Find(handle, "SDL_OpenAudioDevice", &l.OpenAudioDevice, &reason) &
                       Find(handle, "SDL_CloseAudioDevice", &l.CloseAudioDevice, &reason) &
                       Find(handle, "SDL_PauseAudioDevice", &l.PauseAudioDevice, &reason) &
                       Find(handle, "SDL_QueueAudio", &l.QueueAudio, &reason) &
                       Find(handle, "SDL_GetQueuedAudioSize", &l.GetQueuedAudioSize, &reason) &
                       Find(handle, "SDL_ClearQueuedAudio", &l.ClearQueuedAudio, &reason) &
                       Find(handle, "SDL_BuildAudioCVT", &l.BuildAudioCVT, &reason) &
                       Find(handle, "SDL_ConvertAudio", &l.ConvertAudio, &reason) &
                       Find(handle, "SDL_GetTicks", &l.GetTicks, &reason) & Find(handle, "SDL_Delay", &l.Delay, &reason);
            loaded = all;
            // The library stays loaded for the rest of the run either way: SDL keeps
            // threads and handlers of its own that must not lose their code.
        }
    }
    if (!loaded && why) *why = reason;
    return loaded ? &library : nullptr;
}

bool SdlLibraryLoaded() {
    for (const std::string& name : Candidates()) {
        // RTLD_NOLOAD yields a handle only for a library already loaded, but still adds a
        // reference, which dlclose gives back.
        if (void* h = dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD)) {
            dlclose(h);
            return true;
        }
    }
    return false;
}

}  // namespace platform::desktop
