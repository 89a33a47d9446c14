// Plays a gesture script on the headless back end, from start-up on, and writes the main
// window's pixels as it shows them after the last gesture (binary PPM); with --shown, as a
// back end shows them scaled to that size (platform/scaled_copy). The browser test plays
// the same script in the page and compares the canvas with this frame. It prints how many
// sounds the game played ("sounds N").
// Usage: play_gestures SCRIPT OUT.ppm [--shown WIDTH HEIGHT]
//
// A script has one gesture a line ('#' starts a comment); x and y are client pixels and
// keys the extra MK_* bits (MK_SHIFT 4, MK_CONTROL 8):
//   dialog TEMPLATE ID        press push button ID of the open dialog TEMPLATE
//   move X Y [KEYS]           the mouse moves (KEYS with MK_LBUTTON 1 while dragging)
//   left-down X Y [KEYS]      left-up X Y [KEYS]
//   right-down X Y [KEYS]     right-up X Y [KEYS]
//   menu ID                   a menu choice
//   menu-row ID               the same, chosen in the page by clicks on its menu's rows
//   type-in-files TEXT        the page types TEXT into its own file dialog: nothing here
//   wheel X Y DELTA [KEYS]    the wheel turned by DELTA (120 a notch, positive away from the player)
//   key VK [KEYS]             a key press (virtual-key code, 90 for Z) with MK_SHIFT / MK_CONTROL
//   choose-file NAME          the answer of the file dialog that the gesture before opened:
//                             NAME in the current folder
//   upload-file NAME          the same; in the page, NAME is taken in through its file picker
//   type TEMPLATE ID TEXT     the player types TEXT (no spaces) into edit box ID of the
//                             open dialog TEMPLATE, in place of what it showed
//   grid-item TEMPLATE ID N   a click (or tap) on item N (from 0) of figure grid ID of the open
//                             dialog TEMPLATE
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/dialogs.h"
#include "platform/figure_grid.h"
#include "platform/headless/headless_backend.h"
#include "platform/scaled_copy.h"
#include "platform/surface.h"
#include "platform/window_table.h"
#include "shell/run_game.h"

namespace {

// Words 0x..bbggrr, as the surface and the canvas's copy both keep them.
bool WritePpm(const uint32_t* pixels, int width, int height, const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << width << " " << height << "\n255\n";
    for (size_t i = 0; i < size_t(width) * size_t(height); ++i) {
        uint32_t p = pixels[i];
        const char rgb[3] = {char(p & 0xFF), char((p >> 8) & 0xFF), char((p >> 16) & 0xFF)};
        out.write(rgb, 3);
    }
    return bool(out);
}

bool WriteFrame(const platform::Surface& s, int shownWidth, int shownHeight, const std::string& path) {
    if (shownWidth <= 0 || shownHeight <= 0) return WritePpm(s.pixels.data(), s.width, s.height, path);
    platform::ScaledCopy copy(platform::PixelOrder::Rgba8888);
    copy.Resize(s.width, s.height, shownWidth, shownHeight);
    copy.UpdateAll(s.pixels.data(), s.width);
    return WritePpm(copy.pixels(), copy.width(), copy.height(), path);
}

}  // namespace

int main(int argc, char** argv) {
    int shownWidth = 0, shownHeight = 0;
    if (argc == 6 && std::string(argv[3]) == "--shown") {
        shownWidth = std::atoi(argv[4]);
        shownHeight = std::atoi(argv[5]);
    } else if (argc != 3) {
        std::fprintf(stderr, "usage: play_gestures SCRIPT OUT.ppm [--shown WIDTH HEIGHT]\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "play_gestures: cannot read %s\n", argv[1]);
        return 1;
    }
    platform::headless::HeadlessBackend backend;
    backend.Install();
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string verb;
        if (!(words >> verb)) continue;
        if (verb == "dialog") {
            std::string name;
            int id = 0;
            words >> name >> id;
            backend.PressInDialog(name, id);
            continue;
        }
        if (verb == "choose-file" || verb == "upload-file") {
            std::string name;
            words >> name;
            backend.ChooseFile((std::filesystem::current_path() / name).string());
            continue;
        }
        if (verb == "type") {
            std::string name, text;
            int id = 0;
            words >> name >> id >> text;
            backend.TypeInDialog(name, id, text);
            continue;
        }
        if (verb == "grid-item") {
            std::string name;
            int id = 0, index = 0;
            words >> name >> id >> index;
            backend.Do([name, id, index, number] {
                HWND hdlg = platform::ActiveDialog();
                const platform::Window* d = platform::FindWindowRecord(hdlg);
                if (!d || d->templateName != name || !platform::ChooseGridItemFromUser(GetDlgItem(hdlg, id), index))
                    std::fprintf(stderr, "play_gestures: line %d: no item %d in grid %d of %s\n", number, index, id,
                                 name.c_str());
            });
            continue;
        }
        if (verb == "key") {
            UINT vk = 0;
            WPARAM mods = 0;
            words >> vk >> mods;
            backend.Key(vk, mods);
            continue;
        }
        if (verb == "wheel") {
            int x = 0, y = 0, delta = 0;
            WPARAM keys = 0;
            if (!(words >> x >> y >> delta)) {
                std::fprintf(stderr, "play_gestures: line %d: wheel X Y DELTA\n", number);
                return 1;
            }
            words >> keys;
            backend.Wheel(x, y, delta, keys);
            continue;
        }
        // The page's own file dialog keeps the keys typed into it: none reaches the game.
        if (verb == "type-in-files") continue;
        // A menu row chosen by the pointer is its command, as the menu verb sends it.
        if (verb == "menu" || verb == "menu-row") {
            UINT id = 0;
            words >> id;
            backend.MenuCommand(id);
            continue;
        }
        int x = 0, y = 0;
        WPARAM keys = 0;
        if (!(words >> x >> y)) {
            std::fprintf(stderr, "play_gestures: line %d: no position\n", number);
            return 1;
        }
        words >> keys;
        if (verb == "move")
            backend.Move(x, y, keys);
        else if (verb == "left-down")
            backend.LeftPress(x, y, keys);
        else if (verb == "left-up")
            backend.LeftRelease(x, y, keys);
        else if (verb == "right-down")
            backend.RightPress(x, y, keys);
        else if (verb == "right-up")
            backend.RightRelease(x, y, keys);
        else {
            std::fprintf(stderr, "play_gestures: line %d: unknown gesture %s\n", number, verb.c_str());
            return 1;
        }
    }
    bool written = false;
    std::string out = argv[2];
    backend.Do([&] {
        if (const platform::Surface* s = platform::GetWindowSurface(platform::MainWindow()))
            written = WriteFrame(*s, shownWidth, shownHeight, out);
    });
    char name[] = "quiltoras";
    char* args[] = {name, nullptr};
    RunGame(1, args);
    std::printf("sounds %zu\n", backend.SoundsPlayed().size());
    for (const std::string& e : backend.ScriptErrors()) std::fprintf(stderr, "play_gestures: %s\n", e.c_str());
    if (!written) {
        std::fprintf(stderr, "play_gestures: no frame written to %s\n", out.c_str());
        return 1;
    }
    return backend.ScriptErrors().empty() ? 0 : 1;
}
