// Picture files for the library's tests: records of distinct figures, whole files of
// them, and the figure the seven pieces make when placed each somewhere of its own.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "QUILTORA.h"
#include "pictures/picture_format.h"

namespace picture_test {

inline std::string Header() { return std::string(PICFILE_HEADER, PICFILE_HEADER_LEN); }

inline void FillPicture(POINT pts[7][6], int seed) {
    for (int p = 0; p < 7; p++)
        for (int k = 0; k < 6; k++)
            pts[p][k] = {(int16_t)(100 + (seed * 37 + p * 31 + k * 13) % 900),
                         (int16_t)(100 + (seed * 53 + p * 17 + k * 29) % 900)};
}

inline std::string Record(int seed) {
    POINT pts[7][6];
    FillPicture(pts, seed);
    char rec[PICRECORD_LEN];
    EXPECT_TRUE(EncodePicRecord(pts, rec));
    return std::string(rec, PICRECORD_LEN);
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

// The record that saving the placed figure appends.
inline std::string FigureRecord(int shift = 0) {
    PlaceFigure(shift);
    CenterPic();
    char rec[PICRECORD_LEN];
    EXPECT_TRUE(EncodePicRecord(ptSave, rec));
    return std::string(rec, PICRECORD_LEN);
}

}  // namespace picture_test
