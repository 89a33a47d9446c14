#include "shell/board_bitmaps.h"

#include <cstdio>
#include <set>
#include <string>

#include "platform/data_path.h"
#include "platform/file_access.h"
#include "shell/bitmap_art.h"
#include "platform/gdi/gdi.h"

namespace {

bool HasSize(HBITMAP h, int width, int height) {
    BITMAP bm{};
    return GetObject(h, sizeof bm, &bm) == (int)sizeof bm && bm.bmWidth == width && bm.bmHeight == height;
}

// Why a bitmap was not taken, naming its file.
std::string Reason(const char* name, HBITMAP loaded, int width, int height) {
    const std::string path = platform::FindDataFile(std::string("bitmaps/") + name + ".bmp");
    if (path.empty()) return "is missing (bitmaps/" + std::string(name) + ".bmp is in no data folder)";
    if (loaded) {
        BITMAP bm{};
        GetObject(loaded, sizeof bm, &bm);
        return "in " + path + " is damaged: " + std::to_string(bm.bmWidth) + " x " + std::to_string(bm.bmHeight) +
               " pixels, where the board needs " + std::to_string(width) + " x " + std::to_string(height);
    }
    std::string bytes;
    if (platform::ReadRegularFile(path, 1, &bytes) == platform::FileError::NotRegular)
        return "in " + path + " is not a regular file";
    // A file that is there but cannot be opened, or is no bitmap we can read.
    return "in " + path + " is damaged or cannot be read";
}

// The bitmaps said to be replaced in this run.
std::set<std::string>& Told() {
    static std::set<std::string> told;
    return told;
}

// Told once per bitmap and run, however often the window is made.
void TellReplaced(const char* name, const std::string& reason) {
    if (!Told().insert(name).second) return;
    std::fprintf(stderr, "quiltoras: the bitmap %s %s; the game's own drawing of it is used instead.\n", name,
                 reason.c_str());
}

}  // namespace

void ResetBoardBitmapNotes() { Told().clear(); }

HBITMAP LoadBoardBitmap(HINSTANCE hinst, const char* name, int width, int height) {
    HBITMAP h = LoadBitmap(hinst, name);
    if (h && HasSize(h, width, height)) return h;
    TellReplaced(name, Reason(name, h, width, height));
    // Deleted only now, because Reason reads the actual size from the rejected handle.
    if (h) DeleteObject(h);
    platform::Surface drawing = shell::MakeResourceArt(name);
    // The drawing must pass the same size test: HORZPALLET is drawn at 512 x 73, so asking for
    // another size gives 0, as does a name without a drawing.
    if (drawing.width != width || drawing.height != height) return 0;
    return platform::gdi::CreateBitmapFromSurface(drawing);
}
