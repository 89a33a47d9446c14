// The solved check: the pieces on the board against the silhouette of the picture in play,
// compared as rasters of what they cover (tolerance rule in game/solved_check.h).
#include "game/solved_check.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <vector>

#include "state/game_state.h"

namespace solved {

namespace {

constexpr int kMaxSide = 1024;  // no figure on a 640 x 480 window comes near it
constexpr int kMaxWords = kMaxSide / 64;
constexpr int kMargin = kMaxShift + 2;
constexpr int kSizeApart = 40;

struct Box {
    int xmin = 32767, ymin = 32767, xmax = -32768, ymax = -32768;
};

Box BoxOf(const Outline& o) {
    Box b;
    for (int i = 0; i < 7; i++)
        for (int k = 0; k < 4; k++) {
            b.xmin = std::min(b.xmin, int(o.piece[i][k].x));
            b.xmax = std::max(b.xmax, int(o.piece[i][k].x));
            b.ymin = std::min(b.ymin, int(o.piece[i][k].y));
            b.ymax = std::max(b.ymax, int(o.piece[i][k].y));
        }
    return b;
}

// A one-bit-per-pixel picture, rows of nWords 64-bit words.
struct Raster {
    int nWidth = 0, nHeight = 0, nWords = 0;
    std::vector<uint64_t> bits;

    void Reset(int w, int h) {
        nWidth = w;
        nHeight = h;
        nWords = (w + 63) / 64;
        bits.assign(size_t(nWords) * size_t(h), 0);
    }
    uint64_t* Row(int y) { return bits.data() + size_t(y) * size_t(nWords); }
    const uint64_t* Row(int y) const { return bits.data() + size_t(y) * size_t(nWords); }

    // Sets pixels x0 .. x1 - 1 of row y.
    void Span(int y, int x0, int x1) {
        x0 = std::max(x0, 0);
        x1 = std::min(x1, nWidth);
        if (x0 >= x1) return;
        uint64_t* row = Row(y);
        int w0 = x0 >> 6, w1 = (x1 - 1) >> 6;
        uint64_t first = ~uint64_t(0) << (x0 & 63);
        uint64_t last = ~uint64_t(0) >> (63 - ((x1 - 1) & 63));
        if (w0 == w1) {
            row[w0] |= first & last;
            return;
        }
        row[w0] |= first;
        for (int w = w0 + 1; w < w1; w++) row[w] = ~uint64_t(0);
        row[w1] |= last;
    }
};

// Fills the outline of one piece, moved by (ox, oy): the pixels whose centres lie inside.
void FillPiece(Raster& r, const POINT* pt, int ox, int oy) {
    int ymin = 32767, ymax = -32768;
    for (int k = 0; k < 4; k++) {
        ymin = std::min(ymin, pt[k].y + oy);
        ymax = std::max(ymax, pt[k].y + oy);
    }
    ymin = std::max(ymin, 0);
    ymax = std::min(ymax, r.nHeight);
    for (int y = ymin; y < ymax; y++) {
        const double yc = y + 0.5;
        double xs[4];
        int n = 0;
        for (int k = 0; k < 4; k++) {
            const double x0 = pt[k].x + ox, y0 = pt[k].y + oy;
            const double x1 = pt[(k + 1) & 3].x + ox, y1 = pt[(k + 1) & 3].y + oy;
            if ((y0 <= yc) == (y1 <= yc)) continue;  // the edge does not cross this row
            xs[n++] = x0 + (yc - y0) * (x1 - x0) / (y1 - y0);
        }
        for (int i = 1; i < n; i++)  // at most four crossings: a short insertion sort
            for (int j = i; j > 0 && xs[j - 1] > xs[j]; j--) std::swap(xs[j - 1], xs[j]);
        for (int i = 0; i + 1 < n; i += 2) {
            // Pixel x is inside when xs[i] <= x + 0.5 < xs[i + 1].
            r.Span(y, int(std::ceil(xs[i] - 0.5)), int(std::ceil(xs[i + 1] - 0.5)));
        }
    }
}

void FillOutline(Raster& r, const Outline& o, int ox, int oy) {
    for (int i = 0; i < 7; i++) FillPiece(r, o.piece[i], ox, oy);
}

// The mismatch of target and built (built moved down by dy rows) in row y.
void MismatchRow(const Raster& t, const Raster& b, int dy, int y, uint64_t* out) {
    const int yb = y - dy;
    const uint64_t* rt = t.Row(y);
    if (yb < 0 || yb >= b.nHeight) {
        std::memcpy(out, rt, sizeof(uint64_t) * size_t(t.nWords));
        return;
    }
    const uint64_t* rb = b.Row(yb);
    for (int w = 0; w < t.nWords; w++) out[w] = rt[w] ^ rb[w];
}

// Bits of a row moved one pixel towards lower x: bit x of the result is pixel x + 1.
void Down1(const uint64_t* in, uint64_t* out, int n) {
    for (int w = 0; w < n; w++) out[w] = (in[w] >> 1) | (w + 1 < n ? in[w + 1] << 63 : 0);
}

// Counts the mismatch at one shift, giving up once it exceeds nLimit.
int CountMismatch(const Raster& t, const Raster& b, int dy, int nLimit) {
    uint64_t row[kMaxWords];
    int n = 0;
    for (int y = 0; y < t.nHeight && n <= nLimit; y++) {
        MismatchRow(t, b, dy, y, row);
        for (int w = 0; w < t.nWords; w++) n += __builtin_popcountll(row[w]);
    }
    return n;
}

// Counts the 2 x 2 blocks of mismatched pixels, each by its top left pixel.
int CountBlocks(const Raster& t, const Raster& b, int dy) {
    const int n = t.nWords;
    uint64_t cur[kMaxWords], next[kMaxWords], curRight[kMaxWords], nextRight[kMaxWords];
    MismatchRow(t, b, dy, 0, cur);
    int nBlocks = 0;
    for (int y = 0; y < t.nHeight; y++) {
        if (y + 1 < t.nHeight)
            MismatchRow(t, b, dy, y + 1, next);
        else
            std::memset(next, 0, sizeof next);
        Down1(cur, curRight, n);
        Down1(next, nextRight, n);
        for (int w = 0; w < n; w++) nBlocks += __builtin_popcountll(cur[w] & curRight[w] & next[w] & nextRight[w]);
        std::memcpy(cur, next, sizeof cur);
    }
    return nBlocks;
}

}  // namespace

Comparison CompareSilhouettes(const Outline& built, const Outline& target) {
    const Box bt = BoxOf(target), bb = BoxOf(built);
    const int w = std::max(bt.xmax - bt.xmin, bb.xmax - bb.xmin) + 2 * kMargin + 2;
    const int h = std::max(bt.ymax - bt.ymin, bb.ymax - bb.ymin) + 2 * kMargin + 2;
    Comparison best;
    best.nMismatch = -1;
    if (w > kMaxSide || h > kMaxSide) return best;  // no figure: nothing to match
    // Boxes this far apart in size leave, at any shift tried, a corner of at least 45 degrees
    // standing out by 17 pixels or more: far more thick mismatch than the rule allows.
    if (std::abs((bt.xmax - bt.xmin) - (bb.xmax - bb.xmin)) > kSizeApart ||
        std::abs((bt.ymax - bt.ymin) - (bb.ymax - bb.ymin)) > kSizeApart)
        return best;

    // Both boxes centred on the frame's centre (the built one then moved by the shift).
    const int cx = w / 2, cy = h / 2;
    const int txo = cx - (bt.xmin + bt.xmax) / 2, tyo = cy - (bt.ymin + bt.ymax) / 2;
    const int bxo = cx - (bb.xmin + bb.xmax) / 2, byo = cy - (bb.ymin + bb.ymax) / 2;

    Raster t;
    t.Reset(w, h);
    FillOutline(t, target, txo, tyo);

    // The shift with the fewest mismatched pixels; among equals the nearest, tried first.
    Raster b[2 * kMaxShift + 1];  // the built silhouette at each dx, made when first needed
    int nBest = -1;
    for (int nDist = 0; nDist <= 2 * kMaxShift; nDist++) {
        for (int dx = -kMaxShift; dx <= kMaxShift; dx++) {
            const int nRest = nDist - (dx < 0 ? -dx : dx);
            if (nRest < 0 || nRest > kMaxShift) continue;
            Raster& bx = b[dx + kMaxShift];
            if (bx.nWidth == 0) {
                bx.Reset(w, h);
                FillOutline(bx, built, bxo + dx, byo);
            }
            for (int dy : {-nRest, nRest}) {
                const int n = CountMismatch(t, bx, dy, nBest < 0 ? w * h : nBest);
                if (nBest < 0 || n < nBest) {
                    nBest = n;
                    best.dx = dx;
                    best.dy = dy;
                }
                if (nRest == 0) break;
            }
        }
    }
    best.nMismatch = nBest;
    best.nBlocks = CountBlocks(t, b[best.dx + kMaxShift], best.dy);
    best.bMatch = best.nBlocks <= kMaxBlocks;
    return best;
}

}  // namespace solved

int PictureSolved(void) {
    if (nPicOnBoard != 1 || nMakeMode == 1) return 0;
    for (int i = 0; i < 7; i++)
        if (SHAPE[i].nShapeOnBoard != 1) return 0;
    solved::Outline built, target;
    for (int i = 0; i < 7; i++) {
        built.piece[i] = SHAPE[i].ptcurr;
        target.piece[i] = ptSelect[i];
    }
    return solved::CompareSilhouettes(built, target).bMatch ? 1 : 0;
}
