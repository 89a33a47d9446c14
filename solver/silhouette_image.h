// A figure from a picture of it: the one silhouette an image shows (dark on a light
// background, or opaque on transparent), scaled to the seven pieces' area and placed where
// the game shows a picture. Plain C++ like the rest of the solver: the caller decodes the
// file (the import tool with Qt, the browser with its own decoder).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "solver/solver.h"

namespace solver {

struct Image {
    int nWidth = 0, nHeight = 0;
    std::vector<uint32_t> argb;  // 0xAARRGGBB, row by row
};

struct Silhouette {
    bool ok = false;
    Mask mask;           // board pixels, centred where a picture file's figures lie
    std::string reason;  // when not ok: why, in words
    double fScale = 0;   // board pixels per image pixel (of the image as given)
    bool bAlpha = false; // read from the transparency rather than the light
    // The same outline read on other offsets of the pixel grid, for SolveSilhouette.
    std::vector<Mask> alternatives;
};

// The long side past which an image is box-reduced before any other work: a silhouette
// needs far fewer pixels than that to be placed on a board some 300 pixels high.
constexpr int kMaxWorkingSide = 2000;

// The one silhouette of a picture. Antialiased edges, a little noise and uneven light are
// allowed: the background is estimated across the image, the largest figure kept with its
// holes, specks dropped. Refused with a reason: no figure, or one too large for the play
// area at the pieces' size.
Silhouette SilhouetteFromImage(const Image& img);

// The limits of SolveSilhouette unless told: placements decide, so that the answer is the
// same on a busy machine; the time is a safety net far above what they take. A million is
// some eight seconds of search: a drawn figure that can be laid takes a fifth of that at
// most, a disc is proved impossible within half of it, and a player waits no longer for a
// "gave up" than that.
inline Limits SilhouetteLimits() {
    Limits l;
    l.nMaxNodes = 1'000'000;
    l.fMaxSeconds = 120;
    return l;
}

// Solves the silhouette (Solve, whose loose mode is for drawn outlines) on its mask, then on
// its alternatives until one is solved; the time is that of all the tries.
Result SolveSilhouette(const Silhouette& s, const Limits& limits = SilhouetteLimits());

// Box-reduces an image fed row by row to at most nMaxSide pixels on its long side (colour
// averaged by alpha), so that a very large picture need never be held whole as pixels.
class ImageReducer {
public:
    ImageReducer(int nWidth, int nHeight, int nMaxSide = kMaxWorkingSide);
    int Factor() const { return nFactor_; }
    void AddRow(const uint32_t* argb);  // rows in order, nWidth pixels each
    Image Take();                       // after the last row

private:
    void Flush();
    int nWidth_, nHeight_, nFactor_, nRow_ = 0, nRowsIn_ = 0;
    Image out_;
    std::vector<double> sum_;  // per output column: alpha, alpha * r, g, b
};

}  // namespace solver
