// Comparing figures by their silhouettes, to keep the bundled library free of figures that
// only look new because they are turned or mirrored.
#include "tools/figures/figure_likeness.h"

#include <algorithm>
#include <bit>
#include <cmath>


namespace figures {
namespace {


// Turn or mirror number s (0..7) of a point: bit 0 mirrors, bits 1..2 count quarter turns.
PolyPt Turn(PolyPt p, int s) {
    if (s & 1) p.x = -p.x;
    for (int k = 0; k < s / 2; k++) p = {-p.y, p.x};
    return p;
}

// Cells of row r of b, shifted dx cells to the right, into out.
void ShiftedRow(const uint64_t* b, int dx, uint64_t* out) {
    const int W = Silhouette::kWords;
    for (int w = 0; w < W; w++) out[w] = 0;
    for (int w = 0; w < W; w++)
        for (int bit = 0; bit < 64; bit++)
            if (b[w] >> bit & 1) {
                int c = w * 64 + bit + dx;
                if (c >= 0 && c < Silhouette::kSize) out[c / 64] |= 1ull << (c % 64);
            }
}

int Differing(const std::vector<uint64_t>& a, const std::vector<uint64_t>& b, int dx, int dy) {
    const int N = Silhouette::kSize, W = Silhouette::kWords;
    int n = 0;
    uint64_t row[W];
    for (int r = 0; r < N; r++) {
        int rb = r - dy;
        if (rb >= 0 && rb < N) {
            if (dx == 0) std::copy_n(&b[(size_t)rb * W], W, row);
            else ShiftedRow(&b[(size_t)rb * W], dx, row);
        } else {
            std::fill_n(row, W, 0);
        }
        for (int w = 0; w < W; w++) n += std::popcount(a[(size_t)r * W + w] ^ row[w]);
    }
    return n;
}

}  // namespace

Silhouette SilhouetteOfPieces(const std::vector<std::vector<PolyPt>>& pieces) {
    Silhouette s;
    // The centre of gravity, from the pieces' own areas and centres.
    double fArea = 0, cx = 0, cy = 0;
    for (const auto& p : pieces) {
        double a = 0, x = 0, y = 0;
        for (size_t i = 0; i < p.size(); i++) {
            const PolyPt &u = p[i], &v = p[(i + 1) % p.size()];
            double c = u.x * v.y - v.x * u.y;
            a += c, x += (u.x + v.x) * c, y += (u.y + v.y) * c;
        }
        if (a == 0) continue;
        if (a < 0) a = -a, x = -x, y = -y;  // corners in either order
        fArea += a / 2, cx += x / 6, cy += y / 6;
    }
    if (fArea != 0) cx /= fArea, cy /= fArea;
    const int N = Silhouette::kSize, W = Silhouette::kWords;
    const double half = N * Silhouette::kCell / 2;
    for (int t = 0; t < 8; t++) {
        s.bits[t].assign((size_t)N * W, 0);
        for (const auto& piece : pieces) {
            std::vector<PolyPt> q;
            double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
            for (PolyPt p : piece) {
                PolyPt r = Turn({p.x - cx, p.y - cy}, t);
                r.x += half, r.y += half;
                q.push_back(r);
                x0 = std::min(x0, r.x), x1 = std::max(x1, r.x), y0 = std::min(y0, r.y), y1 = std::max(y1, r.y);
            }
            int c0 = std::max(0, (int)(x0 / Silhouette::kCell) - 1), c1 = std::min(N - 1, (int)(x1 / Silhouette::kCell) + 1);
            int r0 = std::max(0, (int)(y0 / Silhouette::kCell) - 1), r1 = std::min(N - 1, (int)(y1 / Silhouette::kCell) + 1);
            for (int r = r0; r <= r1; r++)
                for (int c = c0; c <= c1; c++)
                    if (PointInPolygon((c + 0.5) * Silhouette::kCell, (r + 0.5) * Silhouette::kCell, q))
                        s.bits[t][(size_t)r * W + c / 64] |= 1ull << (c % 64);
        }
    }
    for (uint64_t w : s.bits[0]) s.nArea += std::popcount(w);
    return s;
}

Silhouette SilhouetteOfBoard() {
    std::vector<std::vector<PolyPt>> pieces;
    for (int i = 0; i < 7; i++) pieces.push_back(PiecePolygon(i));
    return SilhouetteOfPieces(pieces);
}

double Difference(const Silhouette& a, const Silhouette& b) {
    if (a.nArea == 0) return b.nArea == 0 ? 0 : 1;
    int nBest = a.nArea + b.nArea;
    for (int t = 0; t < 8; t++) {
        int n0 = Differing(a.bits[0], b.bits[t], 0, 0);
        nBest = std::min(nBest, n0);
        // A shift of a cell changes the difference by at most about the length of the
        // outlines; only near matches are worth the shifting.
        if (n0 > a.nArea * 3 / 10) continue;
        for (int dy = -2; dy <= 2; dy++)
            for (int dx = -2; dx <= 2; dx++)
                if (dx || dy) nBest = std::min(nBest, Differing(a.bits[0], b.bits[t], dx, dy));
    }
    return (double)nBest / a.nArea;
}

std::vector<LikePair> FindLikePairs(const std::vector<Silhouette>& all, double fLimit) {
    std::vector<LikePair> pairs;
    for (size_t i = 0; i < all.size(); i++)
        for (size_t j = i + 1; j < all.size(); j++) {
            double f = Difference(all[i], all[j]);
            if (f < fLimit) pairs.push_back({i, j, f});
        }
    return pairs;
}

}  // namespace figures
