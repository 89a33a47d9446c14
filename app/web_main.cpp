// The program in a browser page: the player's folder comes up from the browser's storage,
// the bundled picture files are copied into it the first time, and the game runs from
// WINMAIN on the web back end.
#include <emscripten/emscripten.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "platform/backend.h"
#include "platform/web/web_backend.h"
#include "shell/run_game.h"

extern "C" {
void qw_mount_storage();
void qw_game_ended();
}

namespace {

// Preloaded with the page: bitmaps, sounds, help, and the bundled pictures beside them.
constexpr const char* kDataDir = "/data";
constexpr const char* kPreloadedPictures = "/data/bundled-pictures";
// Kept in IndexedDB: the player's picture files and the game's own player data.
constexpr const char* kPlayerHome = "/home/player";

// The player's folder holds the bundled picture files too, so that a figure saved into
// one of them stays there after a reload; the data folder's pictures are that folder, so
// the game finds the same files wherever it looks. A file already there is the player's:
// kept.
void CopyBundledPictures(const std::filesystem::path& to) {
    std::error_code ec;
    std::filesystem::create_directories(to, ec);
    std::filesystem::path from = kPreloadedPictures;
    for (std::filesystem::directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) {
        std::filesystem::path target = to / it->path().filename();
        std::error_code copyError;
        if (!std::filesystem::exists(target, copyError))
            std::filesystem::copy_file(it->path(), target, copyError);
    }
    std::filesystem::create_directory_symlink(to, std::filesystem::path(kDataDir) / "pictures", ec);
}

// The game's sounds stay on the server until Sound plays one (the page fetches it then);
// empty stand-ins by their names let the game find them where it looks.
void MarkServedSounds() {
#ifdef QUILTORA_WEB_SOUNDS
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::path(kDataDir) / "sounds";
    std::filesystem::create_directories(dir, ec);
    std::string names = QUILTORA_WEB_SOUNDS;
    for (size_t start = 0; start < names.size();) {
        size_t end = names.find(',', start);
        if (end == std::string::npos) end = names.size();
        if (end > start) std::ofstream(dir / names.substr(start, end - start));
        start = end + 1;
    }
#endif
}

}  // namespace

int main(int argc, char** argv) {
    qw_mount_storage();
    setenv("QUILTORA_DATA_DIR", kDataDir, 1);
    setenv("HOME", kPlayerHome, 1);
    setenv("XDG_CONFIG_HOME", (std::string(kPlayerHome) + "/.config").c_str(), 1);
    setenv("XDG_DATA_HOME", (std::string(kPlayerHome) + "/.local/share").c_str(), 1);
    setenv("XDG_STATE_HOME", (std::string(kPlayerHome) + "/.local/state").c_str(), 1);
    std::filesystem::path pictures = std::filesystem::path(kPlayerHome) / "pictures";
    CopyBundledPictures(pictures);
    MarkServedSounds();
    if (chdir(pictures.c_str()) != 0) chdir(kPlayerHome);

    platform::web::WebBackend backend(kPlayerHome);
    platform::SetBackend(&backend);
    int result = RunGame(argc, argv);
    platform::SetBackend(nullptr);
    qw_game_ended();
    return result;
}
