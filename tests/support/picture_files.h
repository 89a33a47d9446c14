// Picture files for the tests and benchmarks: records of distinct figures, whole files of
// them (seeded figures; grid figures of the pieces' home shapes), and the figure the seven
// pieces make when placed each somewhere of its own.
#pragma once

#include <cstdio>
#include <string>

#include "QUILTORA.h"
#include "pictures/picture_format.h"

namespace picture_test {

inline std::string Header() { return "QUIPICS"; }

// The pieces' home points of the standard set (kept here, so that making a file never
// touches the game's own piece records while it runs).
inline const POINT (&HomePoints(int i))[6] {
    static const POINT home[7][6] = {
        {{10, 7}, {98, 7}, {10, 95}, {10, 7}, {98, 7}, {54, 51}},
        {{10, 7}, {98, 7}, {10, 95}, {10, 7}, {98, 7}, {54, 51}},
        {{10, 7}, {72, 7}, {10, 69}, {10, 7}, {72, 7}, {41, 38}},
        {{10, 7}, {54, 7}, {54, 51}, {10, 51}, {10, 7}, {32, 29}},
        {{10, 7}, {54, 7}, {10, 51}, {10, 7}, {54, 7}, {32, 29}},
        {{10, 7}, {54, 7}, {10, 51}, {10, 7}, {54, 7}, {32, 29}},
        {{54, 7}, {98, 7}, {54, 51}, {10, 51}, {54, 7}, {54, 29}},
    };
    return home[i];
}

// A figure in the stored frame: the seven pieces at their home shapes laid on a grid in the
// right half, moved by `shift` pixels to the right so that figures can be told apart.
inline void GridFigure(int shift, POINT out[7][6]) {
    for (int i = 0; i < 7; i++)
        for (int k = 0; k < 6; k++)
            out[i][k] = POINT{int16_t(HomePoints(i)[k].x + 320 + 100 * (i % 3) + shift),
                              int16_t(HomePoints(i)[k].y + 110 + 100 * (i / 3))};
}

// A record as the format lays it out, written here without the game's encoder: seven
// fields of "x y" per piece, for points of three digits each.
inline std::string PictureRecord(const POINT pts[7][6]) {
    std::string rec;
    for (int i = 0; i < 7; i++)
        for (int k = 0; k < 6; k++) {
            char field[16];
            std::snprintf(field, sizeof field, "%d %d", pts[i][k].x, pts[i][k].y);
            rec += field;
        }
    return rec;
}

// A picture file of `count` grid figures, figure n moved by n pixels.
inline std::string PictureFileBytes(int count) {
    std::string bytes = Header();
    for (int n = 0; n < count; n++) {
        POINT fig[7][6];
        GridFigure(n, fig);
        bytes += PictureRecord(fig);
    }
    return bytes;
}

inline void FillPicture(POINT pts[7][6], int seed) {
    for (int p = 0; p < 7; p++)
        for (int k = 0; k < 6; k++)
            pts[p][k] = {(int16_t)(100 + (seed * 37 + p * 31 + k * 13) % 900),
                         (int16_t)(100 + (seed * 53 + p * 17 + k * 29) % 900)};
}

// The record of seeded figure `seed` (its points all of three digits).
inline std::string Record(int seed) {
    POINT pts[7][6];
    FillPicture(pts, seed);
    return PictureRecord(pts);
}

// The header, `count` records (seeds 0, 1, ...) and `trailing` bytes of an incomplete record.
inline std::string PictureFile(int count, int trailing = 0) {
    std::string s = Header();
    for (int n = 0; n < count; n++) s += Record(n);
    s += std::string((size_t)trailing, '7');
    return s;
}

// The seven pieces on the board in the left half, each somewhere of its own; `shift`
// moves the whole figure, so that each shift saves a record of its own.
inline void PlaceFigure(int shift = 0) {
    DefineTangShapes();
    for (int i = 0; i < 7; i++) {
        OffsetShapePoints(i, 20 + 25 * i, 130 + 30 * i - (i == 6 ? shift : 0));
        SHAPE[i].nShapeOnBoard = 1;
    }
}

// The record that saving the placed figure appends (the game's own encoding of it; empty
// when the format cannot hold it).
inline std::string FigureRecord(int shift = 0) {
    PlaceFigure(shift);
    CenterPic();
    char rec[PICRECORD_LEN];
    if (!EncodePicRecord(ptSave, rec)) return "";
    return std::string(rec, PICRECORD_LEN);
}

}  // namespace picture_test
