// Shared by the play tests: where to press for each piece, placing pieces on the board,
// picture files to open, and the check that what the gestures drew equals a full repaint.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "QUILTORA.h"
#include "platform/sound.h"
#include "tests/support/headless_game.h"
#include "tests/support/picture_files.h"

namespace play_test {

using platform::headless::HeadlessBackend;
using quiltora_test::HeadlessGame;

// A point well inside each piece at its home position in the staging box.
inline POINT HomeInterior(int k) {
    static const POINT pts[7] = {{30, 30}, {30, 30}, {25, 25}, {32, 29}, {20, 17}, {20, 17}, {54, 29}};
    return pts[k];
}

// A press on bar button k (the bar spans y 29 to 100).
inline int ButtonX(int k) { return 117 + 73 * k + 36; }
constexpr int kBarY = 64;

inline void PickFromBar(HeadlessBackend& s, int k, WPARAM keys = 0) { s.LeftClick(ButtonX(k), kBarY, keys); }

// Takes piece k from the bar and drags it from the staging box by (dx, dy).
inline void PlacePiece(HeadlessBackend& s, int k, int dx, int dy) {
    PickFromBar(s, k);
    POINT p = HomeInterior(k);
    s.LeftDrag(p.x, p.y, p.x + dx, p.y + dy, 3);
}

// Offsets that lay all seven pieces side by side in the left half, none touching another.
inline POINT LeftHalfOffset(int k) {
    static const POINT d[7] = {{0, 100}, {100, 100}, {200, 100}, {0, 200}, {100, 200}, {200, 200}, {100, 310}};
    return d[k];
}

inline void PlaceAllSeven(HeadlessBackend& s) {
    for (int k = 0; k < 7; k++) PlacePiece(s, k, LeftHalfOffset(k).x, LeftHalfOffset(k).y);
}

// The colour a piece shows on the screen (what its brush paints).
inline COLORREF ShownColour(int k) { return COLORREF(SHAPE[k].lShapeColor) & 0x00FFFFFFu; }

constexpr COLORREF kWhite = 0x00FFFFFFu;
constexpr COLORREF kBlack = 0x00000000u;
constexpr COLORREF kFace = 0x00C0C0C0u;  // the grey face of a sunken bar button

inline POINT Offset(POINT p, int dx, int dy) { return POINT{int16_t(p.x + dx), int16_t(p.y + dy)}; }

inline bool SamePoints(const POINT* a, const POINT* b, int n = 6) {
    for (int i = 0; i < n; i++)
        if (a[i].x != b[i].x || a[i].y != b[i].y) return false;
    return true;
}

inline std::string PointsText(const POINT* p, int n = 6) {
    std::string s;
    for (int i = 0; i < n; i++) s += "(" + std::to_string(p[i].x) + "," + std::to_string(p[i].y) + ")";
    return s;
}

// How many times each wave file was asked for.
inline int SoundCount(const std::string& name) {
    int n = 0;
    for (const auto& r : platform::SoundRequests())
        if (r.name == name) n++;
    return n;
}
inline size_t SoundTotal() { return platform::SoundRequests().size(); }

// Repaints rc of the main window from the game state and counts the pixels inside rc that
// the repaint changed: 0 means the gestures left exactly what a paint draws. A paint ends
// any choice made in the bar (nShape 7), so this is the last look of a scenario.
inline int PixelsUnlikeRepaint(HeadlessGame& game, const RECT& rc) {
    const platform::Surface before = *game.Screen();
    InvalidateRect(game.Main(), &rc, TRUE);
    UpdateWindow(game.Main());
    const platform::Surface& after = *game.Screen();
    int n = 0;
    for (int y = rc.top; y < rc.bottom; y++)
        for (int x = rc.left; x < rc.right; x++)
            if (before.At(x, y) != after.At(x, y)) n++;
    return n;
}

// ---- Picture files -----------------------------------------------------------------------

// The grid figures and their files (tests/support/picture_files.h).
using picture_test::GridFigure;
using picture_test::HomePoints;
using picture_test::PictureFileBytes;
using picture_test::PictureRecord;

inline std::string ReadWholeFile(const std::string& path) {
    std::string s;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
        std::fclose(f);
    }
    return s;
}

inline std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return s;
}

}  // namespace play_test
