// Comparing figures, to keep the bundled library free of figures that only look new because
// they are turned, mirrored or have one piece moved.
#include "tools/figures/figure_likeness.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <map>

namespace figures {
namespace {

constexpr int N = Silhouette::kSize, W = Silhouette::kWords;

// Position s of a point about the centre of gravity: mirrored when s is odd, then turned
// clockwise by s / 2 times 45 degrees (y grows downwards, as on the board).
PolyPt Place(PolyPt p, int s) {
    if (s & 1) p.x = -p.x;
    const double a = (s / 2) * M_PI / 4, c = std::cos(a), n = std::sin(a);
    return {p.x * c - p.y * n, p.x * n + p.y * c};
}

// Draws a convex polygon (corners in cells) by the centres of the cells.
void FillConvex(const std::vector<PolyPt>& q, Silhouette::Raster& r) {
    double y0 = 1e9, y1 = -1e9;
    for (PolyPt p : q) y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    for (int row = std::max(0, (int)std::floor(y0)); row <= std::min(N - 1, (int)std::ceil(y1)); row++) {
        const double y = row + 0.5;
        double xl = 1e9, xr = -1e9;
        for (size_t i = 0; i < q.size(); i++) {
            PolyPt u = q[i], v = q[(i + 1) % q.size()];
            if ((u.y > y) == (v.y > y)) continue;
            double x = u.x + (y - u.y) * (v.x - u.x) / (v.y - u.y);
            xl = std::min(xl, x), xr = std::max(xr, x);
        }
        if (xl > xr) continue;
        // Cells whose centre c + 0.5 lies in [xl, xr).
        int c0 = std::max(0, (int)std::ceil(xl - 0.5)), c1 = std::min(N - 1, (int)std::ceil(xr - 0.5) - 1);
        for (int c = c0; c <= c1; c++) r.bits[(size_t)row * W + c / 64] |= 1ull << (c % 64);
        if (c0 <= c1) r.nRowLo = std::min(r.nRowLo, row), r.nRowHi = std::max(r.nRowHi, row);
    }
}

// Row `row` of b moved dx cells to the right (left when negative), into out.
inline void ShiftedRow(const uint64_t* b, int dx, uint64_t* out) {
    if (dx == 0) {
        for (int w = 0; w < W; w++) out[w] = b[w];
    } else if (dx > 0) {
        for (int w = 0; w < W; w++) out[w] = b[w] << dx | (w > 0 ? b[w - 1] >> (64 - dx) : 0);
    } else {
        const int k = -dx;
        for (int w = 0; w < W; w++) out[w] = b[w] >> k | (w + 1 < W ? b[w + 1] << (64 - k) : 0);
    }
}

// Cells covered by a and by b moved (dx, dy) cells.
int Shared(const Silhouette::Raster& a, const Silhouette::Raster& b, int dx, int dy) {
    const int r0 = std::max(a.nRowLo, b.nRowLo + dy), r1 = std::min(a.nRowHi, b.nRowHi + dy);
    int n = 0;
    uint64_t row[W];
    for (int r = r0; r <= r1; r++) {
        ShiftedRow(&b.bits[(size_t)(r - dy) * W], dx, row);
        for (int w = 0; w < W; w++) n += std::popcount(a.bits[(size_t)r * W + w] & row[w]);
    }
    return n;
}

// Corners closer than this, in pixels, are the same corner: turned pieces are rounded to
// whole pixels, and a figure drawn turned by 45 degrees drifts by a pixel or two from the
// exact turn of the same figure.
constexpr double kCornerTolerance = 5;

bool SameShapeAt(const Silhouette::Piece& p, const Silhouette::Piece& q, PolyPt t) {
    if (p.corners.size() != q.corners.size() || std::fabs(p.fArea - q.fArea) > 0.1 * q.fArea) return false;
    for (PolyPt c : p.corners) {
        bool bFound = false;
        for (PolyPt d : q.corners) {
            double ex = c.x + t.x - d.x, ey = c.y + t.y - d.y;
            if (ex * ex + ey * ey <= kCornerTolerance * kCornerTolerance) bFound = true;
        }
        if (!bFound) return false;
    }
    return true;
}

// Pieces of pa that lie on a piece of pb moved by t, each piece of pb used once.
int Matching(const std::vector<Silhouette::Piece>& pa, const std::vector<Silhouette::Piece>& pb, PolyPt t) {
    int n = 0;
    uint32_t used = 0;
    for (const auto& p : pa)
        for (size_t j = 0; j < pb.size() && j < 32; j++)
            if (!(used >> j & 1) && SameShapeAt(p, pb[j], t)) {
                used |= 1u << j, n++;
                break;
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
    const double half = N / 2.0;
    for (int t = 0; t < Silhouette::kPositions; t++) {
        Silhouette::Raster& r = s.raster[t];
        r.bits.assign((size_t)N * W, 0);
        r.nRowLo = N, r.nRowHi = -1;
        for (const auto& piece : pieces) {
            Silhouette::Piece out;
            std::vector<PolyPt> q;
            for (PolyPt p : piece) {
                PolyPt u = Place({p.x - cx, p.y - cy}, t);
                out.corners.push_back(u);
                out.centre.x += u.x / piece.size(), out.centre.y += u.y / piece.size();
                q.push_back({u.x / Silhouette::kCell + half, u.y / Silhouette::kCell + half});
            }
            out.fArea = PolygonArea(piece);
            FillConvex(q, r);
            s.pieces[t].push_back(std::move(out));
        }
    }
    for (uint64_t w : s.raster[0].bits) s.nArea += std::popcount(w);
    return s;
}

Silhouette SilhouetteOfBoard() {
    std::vector<std::vector<PolyPt>> pieces;
    for (int i = 0; i < 7; i++) pieces.push_back(PiecePolygon(i));
    return SilhouetteOfPieces(pieces);
}

namespace {

// The most cells both cover, at the best position of b and shift.
int BestShared(const Silhouette& a, const Silhouette& b) {
    const double fArea = (a.nArea + b.nArea) / 2.0;
    int nBest = 0;
    for (int t = 0; t < Silhouette::kPositions; t++) {
        const Silhouette::Raster &ra = a.raster[0], &rb = b.raster[t];
        int dx = 0, dy = 0, n = Shared(ra, rb, 0, 0);
        // Centres of gravity laid onto each other are close to the best shift; a shift of a
        // cell gains at most a row of cells across the figure, so only a near match is
        // worth climbing to its best shift.
        if (n >= 0.7 * fArea)
            for (bool bMoved = true; bMoved;) {
                bMoved = false;
                int bx = dx, by = dy;
                for (int ey = -1; ey <= 1; ey++)
                    for (int ex = -1; ex <= 1; ex++) {
                        int x = dx + ex, y = dy + ey;
                        if ((ex || ey) && std::abs(x) <= 12 && std::abs(y) <= 12) {
                            int m = Shared(ra, rb, x, y);
                            if (m > n) n = m, bx = x, by = y, bMoved = true;
                        }
                    }
                dx = bx, dy = by;
            }
        nBest = std::max(nBest, n);
    }
    return nBest;
}

}  // namespace

double SharedShare(const Silhouette& a, const Silhouette& b) {
    const double fArea = (a.nArea + b.nArea) / 2.0;
    return fArea == 0 ? 1 : std::min(1.0, BestShared(a, b) / fArea);
}

double Difference(const Silhouette& a, const Silhouette& b) {
    if (a.nArea == 0) return b.nArea == 0 ? 0 : 1;
    return (double)(a.nArea + b.nArea - 2 * BestShared(a, b)) / a.nArea;
}

int SamePlacePieces(const Silhouette& a, const Silhouette& b) {
    const auto& pa = a.pieces[0];
    int nBest = 0;
    // Any set of all but one piece holds one of the first two pieces of a: its place on a
    // piece of b of the same shape gives every shift worth trying.
    for (int t = 0; t < Silhouette::kPositions; t++) {
        const auto& pb = b.pieces[t];
        for (size_t i = 0; i < pa.size() && i < 2; i++)
            for (const auto& q : pb) {
                if (q.corners.size() != pa[i].corners.size() || std::fabs(q.fArea - pa[i].fArea) > 0.1 * q.fArea)
                    continue;
                PolyPt shift{q.centre.x - pa[i].centre.x, q.centre.y - pa[i].centre.y};
                if (!SameShapeAt(pa[i], q, shift)) continue;
                nBest = std::max(nBest, Matching(pa, pb, shift));
            }
    }
    return nBest;
}

Likeness Compare(const Silhouette& a, const Silhouette& b) {
    Likeness l;
    l.nSamePieces = SamePlacePieces(a, b);
    l.fShared = SharedShare(a, b);
    l.bSame = l.fShared >= kSameShare || l.nSamePieces >= kSamePieces;
    return l;
}

std::vector<LikePair> FindLikePairs(const std::vector<Silhouette>& all) {
    std::vector<LikePair> pairs;
    for (size_t i = 0; i < all.size(); i++)
        for (size_t j = i + 1; j < all.size(); j++) {
            Likeness l = Compare(all[i], all[j]);
            if (l.bSame) pairs.push_back({i, j, l});
        }
    return pairs;
}

std::vector<std::string> CheckLibraryLikeness(const std::vector<LibraryFigure>& all) {
    std::vector<std::string> problems;
    auto Named = [](const LibraryFigure& f) { return f.file + " \"" + f.name + "\""; };
    std::map<std::string, std::vector<size_t>> byName;
    for (size_t i = 0; i < all.size(); i++) byName[all[i].name].push_back(i);
    for (const auto& f : all) {
        if (f.paradox.empty()) continue;
        auto it = byName.find(f.paradox);
        if (it == byName.end())
            problems.push_back(Named(f) + " names \"" + f.paradox + "\" as its paradox partner, and no figure has that name");
        else if (it->second.size() > 1)
            problems.push_back(Named(f) + " names \"" + f.paradox + "\" as its paradox partner, a name " +
                               std::to_string(it->second.size()) + " figures have");
        else if (f.paradox == f.name)
            problems.push_back(Named(f) + " names itself as its paradox partner");
    }
    std::vector<Silhouette> sil;
    for (const auto& f : all) sil.push_back(f.silhouette);
    for (const auto& p : FindLikePairs(sil)) {
        const LibraryFigure &a = all[p.a], &b = all[p.b];
        if ((!a.paradox.empty() && a.paradox == b.name) || (!b.paradox.empty() && b.paradox == a.name)) continue;
        if (a.bConvex && b.bConvex && p.like.fShared < kSameConvexShare) continue;
        char buf[160];
        std::snprintf(buf, sizeof buf, ": %.0f%% of the area shared, %d of the seven pieces in the same place",
                      100 * p.like.fShared, p.like.nSamePieces);
        problems.push_back(Named(a) + " and " + Named(b) + " are the same figure" + buf);
    }
    return problems;
}

}  // namespace figures
