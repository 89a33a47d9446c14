// The solver's geometry: the pieces' turned shapes as the game makes them, masks from
// polygons and pieces by the pixel-centre rule, and the silhouette comparison on masks.
#include <algorithm>
#include <cmath>
#include <mutex>

#include "solver/solver.h"
#include "solver/solver_internal.h"

namespace solver {

namespace {

// Indexed by piece, flipped or not, number of turns, and point.
struct TurnTable {
    POINT pt[7][2][16][6];
};

// Turned by the pieces' own transforms on a set of pieces of its own, so the shapes carry
// exactly the rounding a player's turns give.
TurnTable BuildTurns() {
    TurnTable t{};
    tangshape set[7];
    DefinePieceSet(set);
    for (int i = 0; i < 7; i++)
        for (int f = 0; f < 2; f++) {
            // Both series start from the original points, so the flipped one doesn't inherit
            // rounding from the sixteen turns before it.
            for (int k = 0; k < 6; k++) set[i].ptcurr[k] = set[i].ptorg[k];
            if (f == 1) FlipPiece(set[i]);
            // The points are stored before the turn, so entry r has had r turns and entry 0 none.
            for (int r = 0; r < 16; r++) {
                for (int k = 0; k < 6; k++) t.pt[i][f][r][k] = set[i].ptcurr[k];
                RotatePiece(set[i], 0);
            }
        }
    return t;
}

const TurnTable& Turns() {
    // Built on the first call and kept; the language makes this initialisation happen once even
    // when threads race to it.
    static const TurnTable table = BuildTurns();
    return table;
}

}  // namespace

int Mask::Area() const {
    int n = 0;
    for (uint8_t v : px) n += v != 0;
    return n;
}

// The turn wraps round, so 16 gives entry 0 and -1 gives entry 15; nPiece is not checked and must
// be 0 to 6.
void TurnedPoints(int nPiece, int nRot, bool bFlip, POINT out[6]) {
    const TurnTable& t = Turns();
    for (int k = 0; k < 6; k++) out[k] = t.pt[nPiece][bFlip ? 1 : 0][nRot & 15][k];
}

// Sums the shoelace areas of the unturned pieces over points 0 to 3. A triangle's repeated corner
// adds nothing: (0,0), (4,0), (0,4), (0,4) gives s = 16, so area 8.
int PiecesArea() {
    static const int area = [] {
        double a = 0;
        for (int i = 0; i < 7; i++) {
            POINT p[6];
            TurnedPoints(i, 0, false, p);
            double s = 0;
            for (int k = 0; k < 4; k++) s += double(p[k].x) * p[(k + 1) & 3].y - double(p[(k + 1) & 3].x) * p[k].y;
            a += std::fabs(s) / 2;
        }
        return int(std::lround(a));
    }();
    return area;
}

// Gives one half-open span [a, b) for each row from yTop down; only points 0 to 3 form the
// outline.
void PieceSpans(const POINT* pt, int& yTop, std::vector<Span>& rows) {
    int ymin = 32767, ymax = -32768;
    for (int k = 0; k < 4; k++) {
        ymin = std::min(ymin, int(pt[k].y));
        ymax = std::max(ymax, int(pt[k].y));
    }
    yTop = ymin;
    // Rows left at {0, 0} are empty, and a piece without height gives no rows at all.
    rows.assign(size_t(std::max(0, ymax - ymin)), Span{0, 0});
    // The solved check's rule: pixel (x, y) is inside when its centre is.
    for (int y = ymin; y < ymax; y++) {
        // Corners are whole numbers, so a row's centre line never passes through one, and the
        // edges that cross it can't be level: the division below is never by zero.
        const double yc = y + 0.5;
        double xs[4];
        int n = 0;
        for (int k = 0; k < 4; k++) {
            const double x0 = pt[k].x, y0 = pt[k].y;
            const double x1 = pt[(k + 1) & 3].x, y1 = pt[(k + 1) & 3].y;
            if ((y0 <= yc) == (y1 <= yc)) continue;
            xs[n++] = x0 + (yc - y0) * (x1 - x0) / (y1 - y0);
        }
        std::sort(xs, xs + n);
        if (n >= 2) {
            // A convex piece crosses a row twice; the pieces are convex.
            int a = int(std::ceil(xs[0] - 0.5)), b = int(std::ceil(xs[n - 1] - 0.5));
            // With crossings at 2.5 and 6.5, a is 2 and b is 6, so pixels 2 to 5 are inside. A
            // sliver that covers no centre leaves the row empty.
            if (b > a) rows[size_t(y - ymin)] = Span{int16_t(a), int16_t(b)};
        }
    }
}

// Fills by the even-odd rule over all rings together, so a ring inside another cuts a hole.
Mask MaskFromPolygons(const std::vector<std::vector<Point>>& rings) {
    double xmin = 1e9, xmax = -1e9, ymin = 1e9, ymax = -1e9;
    for (const auto& r : rings)
        for (const Point& p : r) {
            xmin = std::min(xmin, p.x);
            xmax = std::max(xmax, p.x);
            ymin = std::min(ymin, p.y);
            ymax = std::max(ymax, p.y);
        }
    if (xmin > xmax) return Mask();
    const int x0 = int(std::floor(xmin)) - 1, y0 = int(std::floor(ymin)) - 1;
    const int w = int(std::ceil(xmax)) - x0 + 2, h = int(std::ceil(ymax)) - y0 + 2;
    // The product is taken in double so that a huge box can't overflow int before it is refused.
    if (w <= 0 || h <= 0 || double(w) * h > 64e6) return Mask();
    Mask m(x0, y0, w, h);
    std::vector<double> xs;
    for (int y = 0; y < h; y++) {
        const double yc = y0 + y + 0.5;
        xs.clear();
        for (const auto& r : rings)
            for (size_t k = 0; k < r.size(); k++) {
                const Point& a = r[k];
                const Point& b = r[(k + 1) % r.size()];
                // Counting an end on the line as above it makes a corner shared by two edges count
                // correctly, and skips level edges, which would divide by zero.
                if ((a.y <= yc) == (b.y <= yc)) continue;
                xs.push_back(a.x + (yc - a.y) * (b.x - a.x) / (b.y - a.y));
            }
        std::sort(xs.begin(), xs.end());
        for (size_t i = 0; i + 1 < xs.size(); i += 2) {
            const int a = std::max(int(std::ceil(xs[i] - 0.5)), x0), b = std::min(int(std::ceil(xs[i + 1] - 0.5)), x0 + w);
            for (int x = a; x < b; x++) m.Set(x, y0 + y, true);
        }
    }
    return m;
}

// Each piece is filled by itself, so overlapping pieces merge here, where the even-odd rule would
// cancel them.
Mask MaskFromPieces(const POINT pts[7][6]) {
    int xmin = 32767, xmax = -32768, ymin = 32767, ymax = -32768;
    for (int i = 0; i < 7; i++)
        for (int k = 0; k < 4; k++) {
            xmin = std::min(xmin, int(pts[i][k].x));
            xmax = std::max(xmax, int(pts[i][k].x));
            ymin = std::min(ymin, int(pts[i][k].y));
            ymax = std::max(ymax, int(pts[i][k].y));
        }
    if (xmin > xmax || xmax - xmin > 4096 || ymax - ymin > 4096) return Mask();
    Mask m(xmin, ymin, xmax - xmin + 1, ymax - ymin + 1);
    std::vector<Span> rows;
    for (int i = 0; i < 7; i++) {
        int yTop = 0;
        PieceSpans(pts[i], yTop, rows);
        for (size_t r = 0; r < rows.size(); r++)
            for (int x = rows[r].a; x < rows[r].b; x++) m.Set(x, yTop + int(r), true);
    }
    return m;
}

Mask MaskOfArrangement(const Arrangement& a) {
    POINT pts[7][6];
    for (int i = 0; i < 7; i++)
        for (int k = 0; k < 6; k++) pts[i][k] = a.piece[i].pt[k];
    return MaskFromPieces(pts);
}

// Writes the game's own SHAPE array, with every piece on the board and none selected; it draws
// nothing.
void LayArrangement(const Arrangement& a) {
    for (int i = 0; i < 7; i++) {
        for (int k = 0; k < 6; k++) SHAPE[i].ptcurr[k] = a.piece[i].pt[k];
        SHAPE[i].nShapeOnBoard = 1;
        SHAPE[i].nShapeSelected = 0;
    }
}

namespace {

struct Box {
    // Starts inside out, so the first pixel sets all four sides and a mask without pixels stays
    // Empty. The maxima are exclusive.
    int xmin = 1 << 30, ymin = 1 << 30, xmax = -(1 << 30), ymax = -(1 << 30);
    bool Empty() const { return xmin > xmax; }
};

Box BoxOf(const Mask& m) {
    Box b;
    for (int y = 0; y < m.nHeight; y++)
        for (int x = 0; x < m.nWidth; x++)
            if (m.px[size_t(y) * size_t(m.nWidth) + size_t(x)]) {
                b.xmin = std::min(b.xmin, x + m.x0);
                b.xmax = std::max(b.xmax, x + m.x0 + 1);
                b.ymin = std::min(b.ymin, y + m.y0);
                b.ymax = std::max(b.ymax, y + m.y0 + 1);
            }
    return b;
}

}  // namespace

// Both masks are centred on a common grid before shifts are tried, so dx and dy are what remains
// after centring, not the distance between the masks' own positions. Empty masks or sizes too far
// apart return the default result.
Comparison CompareMasks(const Mask& built, const Mask& target) {
    Comparison best;
    const Box bt = BoxOf(target), bb = BoxOf(built);
    if (bt.Empty() || bb.Empty()) return best;
    const int m = kMaxShift + 2;
    const int w = std::max(bt.xmax - bt.xmin, bb.xmax - bb.xmin) + 2 * m + 2;
    const int h = std::max(bt.ymax - bt.ymin, bb.ymax - bb.ymin) + 2 * m + 2;
    if (std::abs((bt.xmax - bt.xmin) - (bb.xmax - bb.xmin)) > 40 ||
        std::abs((bt.ymax - bt.ymin) - (bb.ymax - bb.ymin)) > 40 || w > 4096 || h > 4096)
        return best;
    const int cx = w / 2, cy = h / 2;
    const int txo = cx - (bt.xmin + bt.xmax) / 2, tyo = cy - (bt.ymin + bt.ymax) / 2;
    const int bxo = cx - (bb.xmin + bb.xmax) / 2, byo = cy - (bb.ymin + bb.ymax) / 2;
    BitGrid t(w, h), b(w, h);
    for (int y = 0; y < target.nHeight; y++)
        for (int x = 0; x < target.nWidth; x++)
            if (target.px[size_t(y) * size_t(target.nWidth) + size_t(x)]) t.Set(x + target.x0 + txo, y + target.y0 + tyo);
    for (int y = 0; y < built.nHeight; y++)
        for (int x = 0; x < built.nWidth; x++)
            if (built.px[size_t(y) * size_t(built.nWidth) + size_t(x)]) b.Set(x + built.x0 + bxo, y + built.y0 + byo);
    // The shift with the fewest mismatched pixels, nearest first among equals.
    int nBest = -1;
    // Walks outwards by |dx| + |dy|: at distance 3, dx = -1 leaves dy = -2 and 2. The strict
    // comparison below keeps the nearer shift on a tie.
    for (int nDist = 0; nDist <= 2 * kMaxShift; nDist++)
        for (int dx = -kMaxShift; dx <= kMaxShift; dx++) {
            const int nRest = nDist - std::abs(dx);
            if (nRest < 0 || nRest > kMaxShift) continue;
            for (int dy : {-nRest, nRest}) {
                const int n = MismatchCount(t, b, dx, dy);
                if (nBest < 0 || n < nBest) {
                    nBest = n;
                    best.dx = dx;
                    best.dy = dy;
                }
                if (nRest == 0) break;
            }
        }
    best.nMismatch = nBest;
    best.nBlocks = MismatchBlocks(t, b, best.dx, best.dy);
    // The verdict rests on solid 2 x 2 blocks, so a line of mismatches one pixel wide doesn't
    // count against the player.
    best.bMatch = best.nBlocks <= kMaxBlocks;
    return best;
}

// ---- Bit grids ----------------------------------------------------------------------------

void BitGrid::ShiftedRow(int y, int dx, uint64_t* out) const {
    // out bit x = pixel (x - dx, y)
    for (int w = 0; w < nWords; w++) out[w] = 0;
    if (y < 0 || y >= nHeight) return;
    const uint64_t* r = Row(y);
    // For dx = -3, ws is -1 and bs is 61: each word takes its own bits moved down by 3 and the low
    // 3 bits of the next word.
    const int ws = dx >> 6, bs = dx & 63;  // arithmetic shift: floor
    for (int w = 0; w < nWords; w++) {
        const int src = w - ws;
        uint64_t v = 0;
        if (src >= 0 && src < nWords) v = r[src] << bs;
        // The test on bs matters, since shifting a 64-bit word by 64 is undefined.
        if (bs && src - 1 >= 0 && src - 1 < nWords) v |= r[src - 1] >> (64 - bs);
        out[w] = v;
    }
}

// Both grids must have the same width, because the buffer is sized from t but filled by b.
int MismatchCount(const BitGrid& t, const BitGrid& b, int dx, int dy) {
    std::vector<uint64_t> row(size_t(t.nWords));
    int n = 0;
    for (int y = 0; y < t.nHeight; y++) {
        b.ShiftedRow(y - dy, dx, row.data());
        const uint64_t* r = t.Row(y);
        for (int w = 0; w < t.nWords; w++) n += __builtin_popcountll(r[w] ^ row[w]);
    }
    return n;
}

// Blocks may overlap: a solid 3 x 3 patch of mismatches counts as 4.
int MismatchBlocks(const BitGrid& t, const BitGrid& b, int dx, int dy) {
    const int nw = t.nWords;
    std::vector<uint64_t> cur(static_cast<size_t>(nw)), next(static_cast<size_t>(nw)), tmp(static_cast<size_t>(nw));
    auto rowOf = [&](int y, std::vector<uint64_t>& out) {
        // Below the last row everything counts as matching, so no block reaches past the bottom.
        if (y >= t.nHeight) {
            std::fill(out.begin(), out.end(), 0);
            return;
        }
        b.ShiftedRow(y - dy, dx, tmp.data());
        const uint64_t* r = t.Row(y);
        for (int w = 0; w < nw; w++) out[size_t(w)] = r[w] ^ tmp[size_t(w)];
    };
    rowOf(0, cur);
    int n = 0;
    for (int y = 0; y < t.nHeight; y++) {
        rowOf(y + 1, next);
        for (int w = 0; w < nw; w++) {
            const uint64_t c = cur[size_t(w)], d = next[size_t(w)];
            // Bit x now holds pixel x + 1, with bit 63 taken from the next word, so blocks across
            // a word boundary are found too.
            const uint64_t cr = (c >> 1) | (w + 1 < nw ? cur[size_t(w) + 1] << 63 : 0);
            const uint64_t dr = (d >> 1) | (w + 1 < nw ? next[size_t(w) + 1] << 63 : 0);
            n += __builtin_popcountll(c & cr & d & dr);
        }
        cur.swap(next);
    }
    return n;
}

}  // namespace solver
