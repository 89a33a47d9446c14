// The search: an exact cover of the silhouette's pixels by the pieces' rasters, with the
// slack the solved check allows (seams a pixel wide, stray pixels along the outline).
// Depth first: the first pixel of the silhouette still open, in scan order, must be covered
// by the next piece, so every piece kind is tried in every turn with its first pixel on or
// next to that one. docs/SOLVER.md tells the whole of it.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "solver/solver.h"
#include "solver/solver_internal.h"

namespace solver {

namespace {

// Congruent pieces are one kind with a count.
constexpr int kKinds = 5;
const int kKindPiece[kKinds][2] = {{0, 1}, {2, -1}, {3, -1}, {4, 5}, {6, -1}};
const int kKindCount[kKinds] = {2, 1, 1, 2, 1};

// The search grid's rows are at most this many words: a figure is at most 308 pixels wide
// (Precheck) and the grid adds a margin of 8 either side.
constexpr int kMaxWords = 6;

inline int Popcount(uint64_t v) { return __builtin_popcountll(v); }

// A turn that leaves the piece on itself gives the same placement: the square repeats
// every 4 steps, the parallelogram every 8.
int ClassOf(int kind, int rot, bool flip) {
    if (kind == 2) return rot % 4;
    if (kind == 4) return (flip ? 8 : 0) + rot % 8;
    return rot;
}

struct Orient {
    int id = 0;  // index over all kinds' orientations
    int kind = 0, nRot = 0, cls = 0;
    bool bFlip = false;
    POINT pt[6];
    int yTop = 0;
    std::vector<Span> rows;
    int fx = 0, fy = 0;  // the first pixel in scan order
    int area = 0;
    std::vector<std::pair<int, int>> probes;  // pixels deep inside
    double cx = 0, cy = 0;                    // centre of the corners
};

struct Kinds {
    std::vector<Orient> orients[kKinds];
    int minArea[kKinds] = {}, maxArea[kKinds] = {};
    int slack[kKinds] = {};  // seam overlap a piece may have with those laid before it
    int nOrients = 0;
};

double EdgeDistance(const POINT* pt, double x, double y) {
    double d = 1e9;
    for (int k = 0; k < 4; k++) {
        const double ax = pt[k].x, ay = pt[k].y, bx = pt[(k + 1) & 3].x, by = pt[(k + 1) & 3].y;
        const double vx = bx - ax, vy = by - ay, l2 = vx * vx + vy * vy;
        if (l2 == 0) continue;
        const double t = std::clamp(((x - ax) * vx + (y - ay) * vy) / l2, 0.0, 1.0);
        d = std::min(d, std::hypot(ax + t * vx - x, ay + t * vy - y));
    }
    return d;
}

Kinds BuildKinds() {
    Kinds k;
    for (int kind = 0; kind < kKinds; kind++) {
        const int piece = kKindPiece[kind][0];
        k.minArea[kind] = 1 << 30;
        for (int f = 0; f < (piece == 6 ? 2 : 1); f++)
            for (int r = 0; r < 16; r++) {
                Orient o;
                o.kind = kind;
                o.nRot = r;
                o.bFlip = f == 1;
                o.cls = ClassOf(kind, r, o.bFlip);
                TurnedPoints(piece, r, o.bFlip, o.pt);
                PieceSpans(o.pt, o.yTop, o.rows);
                bool first = true;
                for (size_t i = 0; i < o.rows.size(); i++) {
                    o.area += o.rows[i].b - o.rows[i].a;
                    if (first && o.rows[i].b > o.rows[i].a) {
                        first = false;
                        o.fy = o.yTop + int(i);
                        o.fx = o.rows[i].a;
                    }
                }
                // Corners: points 0..3 less the repeated one of a triangle.
                int n = 0;
                for (int c = 0; c < 4; c++) {
                    bool dup = false;
                    for (int e = 0; e < c; e++) dup |= o.pt[e].x == o.pt[c].x && o.pt[e].y == o.pt[c].y;
                    if (dup) continue;
                    o.cx += o.pt[c].x;
                    o.cy += o.pt[c].y;
                    n++;
                }
                o.cx /= n;
                o.cy /= n;
                auto probe = [&](double x, double y) {
                    const int px = int(std::floor(x)), py = int(std::floor(y));
                    if (EdgeDistance(o.pt, px + 0.5, py + 0.5) >= 4.5) o.probes.push_back({px, py});
                };
                probe(o.cx, o.cy);
                for (int c = 0; c < 4; c++) probe(o.cx + 0.65 * (o.pt[c].x - o.cx), o.cy + 0.65 * (o.pt[c].y - o.cy));
                // The same pixels as a turn already kept: nothing new to try.
                bool same = false;
                for (const Orient& q : k.orients[kind]) {
                    if (q.rows.size() != o.rows.size() || q.fx - q.pt[0].x != o.fx - o.pt[0].x) continue;
                    bool eq = true;
                    for (size_t i = 0; i < o.rows.size() && eq; i++)
                        eq = o.rows[i].a - o.fx == q.rows[i].a - q.fx && o.rows[i].b - o.fx == q.rows[i].b - q.fx;
                    same |= eq;
                }
                if (same) continue;
                k.minArea[kind] = std::min(k.minArea[kind], o.area);
                k.maxArea[kind] = std::max(k.maxArea[kind], o.area);
                o.id = k.nOrients++;
                k.orients[kind].push_back(o);
            }
        double per = 0;
        const Orient& o = k.orients[kind][0];
        for (int c = 0; c < 4; c++) per += std::hypot(o.pt[(c + 1) & 3].x - o.pt[c].x, o.pt[(c + 1) & 3].y - o.pt[c].y);
        k.slack[kind] = int(per / 2);
    }
    return k;
}

const Kinds& TheKinds() {
    static const Kinds k = BuildKinds();
    return k;
}

// How loosely a mode matches: the exact one for silhouettes the pieces were laid into (a
// picture's), the loose one for drawn or scanned ones, whose edges are a pixel off.
struct Mode {
    bool bLoose = false;
    int nJitterY = 2;     // the first pixel of a piece within this many rows above the open one
    int nJitterX = 6;     // and this many pixels either side (a seam along a shallow edge is wide)
    int nMaxOut = 0;      // piece pixels allowed outside the silhouette
    int nMaxOvBlocks = 2; // 2 x 2 blocks of a piece allowed over the pieces laid before
    int nSkips = 24;      // open pixels that may be left uncovered, one by one
    // An open part's least area for a piece, in its seam slack: the loose mode must cover
    // only the silhouette's inner pixels, so a part there is short of its pieces' area by
    // their outline too, where the outline is the silhouette's.
    int nPartSlack = 1;
    int nOffsets = 1;     // placements kept of each kind and distinct turn, best first
    // A trial in the order a person reaches for the pieces (the largest that fits first),
    // seeing only what a person sees: an open part too small for every piece left, not
    // whether the parts' areas add up to the pieces'.
    bool bPersonLike = false;
};

struct Cand {
    const Orient* o = nullptr;
    int gdx = 0, gdy = 0;  // grid offset of the home shape
    int score = 0;
    int gain = 0, gainFree = 0;
};

struct Found {
    int kind[7];
    int cls[7];
    double cx[7], cy[7];
};

class Search {
public:
    Search(const Mask& target, const Mode& mode, const Limits& limits, const Accept& accept, int nCap,
           std::chrono::steady_clock::time_point start, long nodesBefore)
        : target_(target), mode_(mode), limits_(limits), accept_(accept), cap_(nCap), start_(start),
          nodes_(nodesBefore), k_(TheKinds()) {
        const int margin = 8;
        ox_ = target.x0 - margin;
        oy_ = target.y0 - margin;
        const int w = target.nWidth + 2 * margin, h = target.nHeight + 2 * margin;
        target_bits_.Reset(w, h);
        BitGrid& t = target_bits_;
        for (int y = 0; y < target.nHeight; y++)
            for (int x = 0; x < target.nWidth; x++)
                if (target.px[size_t(y) * size_t(target.nWidth) + size_t(x)]) t.Set(x + margin, y + margin);
        must_.Reset(w, h);
        allowed_.Reset(w, h);
        covered_.Reset(w, h);
        done_.Reset(w, h);
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) {
                if (!t.Get(x, y)) {
                    if (mode.bLoose) {
                        bool near = false;
                        for (int ey = -1; ey <= 1 && !near; ey++)
                            for (int ex = -1; ex <= 1 && !near; ex++) near = t.Get(x + ex, y + ey);
                        if (near) allowed_.Set(x, y);
                    }
                    continue;
                }
                allowed_.Set(x, y);
                if (!mode.bLoose || (t.Get(x - 1, y) && t.Get(x + 1, y) && t.Get(x, y - 1) && t.Get(x, y + 1)))
                    must_.Set(x, y);
            }
        // Pixels outside the silhouette, counted along each row: a piece's row is then tested
        // against the silhouette in two look-ups, whatever its length.
        rowW_ = w + 1;
        outside_.assign(size_t(rowW_) * size_t(h), 0);
        for (int y = 0; y < h; y++) {
            int16_t* r = &outside_[size_t(y) * size_t(rowW_)];
            for (int x = 0; x < w; x++) r[x + 1] = int16_t(r[x] + (allowed_.Get(x, y) ? 0 : 1));
        }
        fitRowLen_ = w + 2 * kFitPad;
        fitRow_.assign(size_t(k_.nOrients) * size_t(h), 0);
        for (size_t i = 0; i < must_.bits.size(); i++) mustLeft_ += __builtin_popcountll(must_.bits[i]);
        for (size_t i = 0; i < allowed_.bits.size(); i++) freeLeft_ += __builtin_popcountll(allowed_.bits[i]);
        for (int kind = 0; kind < kKinds; kind++) left_[kind] = kKindCount[kind];
        byId_.resize(size_t(k_.nOrients));
        for (int kind = 0; kind < kKinds; kind++)
            for (const Orient& o : k_.orients[kind]) byId_[size_t(o.id)] = &o;
    }

    void Run() { Dfs(0); }

    bool bGaveUp = false;
    bool bCapped = false;
    std::vector<Arrangement> solutions;
    std::vector<Found> found;
    long Nodes() const { return nodes_; }
    long nDeadEnds = 0;  // placements tried that no arrangement completes
    int failX = -1, failY = -1;  // a pixel no piece could cover at the first step

private:
    const Mask& target_;
    Mode mode_;
    Limits limits_;
    const Accept& accept_;
    int cap_;
    std::chrono::steady_clock::time_point start_;
    long nodes_;
    const Kinds& k_;
    int ox_ = 0, oy_ = 0;
    BitGrid must_, allowed_, covered_, done_;
    BitGrid target_bits_, scratch_;
    std::vector<int16_t> outside_;  // per row, the pixels left of x not in allowed_
    int rowW_ = 0;
    // Outside() by orientation, row and column of the first pixel (kFitPad columns either
    // side): 0 not known yet, else the count plus 2. Rows are given out as they are met.
    static constexpr int kFitPad = 16;
    int fitRowLen_ = 0;
    std::vector<uint32_t> fitRow_;  // 0: no row yet, else its number in fitPool_ plus 1
    std::vector<uint8_t> fitPool_;
    int mustLeft_ = 0, freeLeft_ = 0;
    int left_[kKinds] = {};
    int skips_ = 0;
    struct Laid {
        const Orient* o;
        int gdx, gdy;
    };
    std::vector<Laid> laid_;
    struct Undo {
        int idx;
        uint64_t cov, done;
    };
    std::vector<Undo> undo_;
    struct OpenRun {
        int a, b, parent, area;
    };
    std::vector<OpenRun> runs_;
    int Root(int i) {
        while (runs_[size_t(i)].parent != i) i = runs_[size_t(i)].parent = runs_[size_t(runs_[size_t(i)].parent)].parent;
        return i;
    }
    void Join(int i, int j) {
        i = Root(i);
        j = Root(j);
        if (i != j) runs_[size_t(std::max(i, j))].parent = std::min(i, j);
    }
    bool stop_ = false;
    long nHits_ = 0;  // complete arrangements reached, counted or not

    bool OutOfTime() {
        if (nodes_ > limits_.nMaxNodes) return true;
        if ((nodes_ & 255) == 0) {
            const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
            if (s > limits_.fMaxSeconds) return true;
            if (limits_.pCancel && limits_.pCancel->load(std::memory_order_relaxed)) return true;
        }
        return false;
    }

    // An open pixel in no 2 x 2 block of open pixels: a seam or a stray, not a part.
    bool Thin(int x, int y) const {
        auto open = [&](int a, int b) { return must_.Get(a, b) && !done_.Get(a, b); };
        for (int by = y - 1; by <= y; by++)
            for (int bx = x - 1; bx <= x; bx++)
                if (open(bx, by) && open(bx + 1, by) && open(bx, by + 1) && open(bx + 1, by + 1)) return false;
        return true;
    }

    bool FirstOpen(int& px, int& py) const {
        for (int y = 0; y < must_.nHeight; y++) {
            const uint64_t* m = must_.Row(y);
            const uint64_t* d = done_.Row(y);
            for (int w = 0; w < must_.nWords; w++) {
                const uint64_t v = m[w] & ~d[w];
                if (v) {
                    px = w * 64 + __builtin_ctzll(v);
                    py = y;
                    return true;
                }
            }
        }
        return false;
    }

    // Calls f(word index in row, bits) for the pixels a..b-1 of a grid row; returns the pixels
    // of the span that lie outside the grid.
    template <class F>
    __attribute__((always_inline)) int ForSpan(int a, int b, F&& f) const {
        int outside = 0;
        if (a < 0) {
            outside += std::min(b, 0) - a;
            a = 0;
        }
        if (b > must_.nWidth) {
            outside += b - std::max(a, must_.nWidth);
            b = must_.nWidth;
        }
        if (a >= b) return outside;
        const int w0 = a >> 6, w1 = (b - 1) >> 6;
        for (int w = w0; w <= w1; w++) {
            uint64_t m = ~uint64_t(0);
            if (w == w0) m &= ~uint64_t(0) << (a & 63);
            if (w == w1) m &= ~uint64_t(0) >> (63 - ((b - 1) & 63));
            f(w, m);
        }
        return outside;
    }

    // Pixels of a placement outside the silhouette, -1 when a probe deep inside lies outside
    // or there are more than the mode allows: what does not change while the search runs.
    int Outside(const Orient& o, int gdx, int gdy) const {
        for (size_t i = 0; i < o.probes.size(); i++)
            if (!allowed_.Get(o.probes[i].first + gdx, o.probes[i].second + gdy)) return -1;
        int out = 0;
        const int nRows = int(o.rows.size());
        for (int i = 0; i < nRows; i++) {
            const int gy = o.yTop + i + gdy;
            int a = o.rows[size_t(i)].a + gdx, b = o.rows[size_t(i)].b + gdx;
            if (a >= b) continue;
            if (gy < 0 || gy >= must_.nHeight) {
                out += b - a;
            } else {
                if (a < 0) {
                    out += std::min(b, 0) - a;
                    a = 0;
                }
                if (b > must_.nWidth) {
                    out += b - std::max(a, must_.nWidth);
                    b = must_.nWidth;
                }
                if (a < b) {
                    const int16_t* r = &outside_[size_t(gy) * size_t(rowW_)];
                    out += r[b] - r[a];
                }
            }
            if (out > mode_.nMaxOut) return -1;
        }
        return out;
    }

    // The same, remembered by orientation and the place of the piece's first pixel: the
    // search comes back to the same few places near the open pixel over and over.
    int OutsideCached(const Orient& o, int gdx, int gdy) {
        const int gx = gdx + o.fx + kFitPad, gy = gdy + o.fy;
        if (gx < 0 || gx >= fitRowLen_ || gy < 0 || gy >= must_.nHeight) return Outside(o, gdx, gdy);
        uint32_t& row = fitRow_[size_t(o.id) * size_t(must_.nHeight) + size_t(gy)];
        if (row == 0) {
            fitPool_.resize(fitPool_.size() + size_t(fitRowLen_), 0);
            row = uint32_t(fitPool_.size() / size_t(fitRowLen_));
        }
        uint8_t& v = fitPool_[size_t(row - 1) * size_t(fitRowLen_) + size_t(gx)];
        if (v == 0) v = uint8_t(Outside(o, gdx, gdy) + 2);
        return int(v) - 2;
    }

    // Every placement of every kind's turns that covers pixel (px, py) from a first pixel
    // near it and fits the silhouette, with its pixels outside: what does not change while the
    // search runs, made the first time the search comes to that pixel and kept (up to a
    // bound on the memory, past which it is made anew each time).
    struct Fit {
        uint16_t id;
        uint8_t kind;
        int8_t out;
        int16_t gdx, gdy;
    };
    const std::vector<Fit>& FitsAt(int px, int py) {
        const size_t key = size_t(py) * size_t(must_.nWidth) + size_t(px);
        if (fitsAt_.empty()) fitsAt_.assign(size_t(must_.nWidth) * size_t(must_.nHeight), -1);
        if (fitsAt_[key] >= 0) return fitLists_[size_t(fitsAt_[key])];
        std::vector<Fit> list;
        const int jyMax = mode_.nJitterY, jxMax = mode_.nJitterX;
        for (int kind = 0; kind < kKinds; kind++)
            for (const Orient& o : k_.orients[kind])
                for (int jy = -jyMax; jy <= 0; jy++) {
                    // The piece's row that lies on the open pixel's row, and the moves that
                    // put the open pixel in it.
                    const int gdy = py + jy - o.fy;
                    const int r = py - gdy - o.yTop;
                    if (r < 0 || r >= int(o.rows.size())) continue;
                    const Span& sp = o.rows[size_t(r)];
                    const int lo = std::max(px - sp.b + 1, px - jxMax - o.fx);
                    const int hi = std::min(px - sp.a, px + jxMax - o.fx);
                    for (int gdx = lo; gdx <= hi; gdx++) {
                        const int out = OutsideCached(o, gdx, gdy);
                        if (out >= 0) list.push_back({uint16_t(o.id), uint8_t(kind), int8_t(out), int16_t(gdx), int16_t(gdy)});
                    }
                }
        if (fitEntries_ + list.size() > kMaxFitEntries) {
            scratchFits_ = std::move(list);
            return scratchFits_;
        }
        fitEntries_ += list.size();
        fitsAt_[key] = int32_t(fitLists_.size());
        fitLists_.push_back(std::move(list));
        return fitLists_.back();
    }
    static constexpr size_t kMaxFitEntries = size_t(4) << 20;  // 32 MB of them
    std::vector<int32_t> fitsAt_;
    std::vector<std::vector<Fit>> fitLists_;
    std::vector<Fit> scratchFits_;
    size_t fitEntries_ = 0;
    std::vector<const Orient*> byId_;

    // Popcounts are most of the work: made with the processor's instruction where it has one.
#if defined(__x86_64__) && defined(__GNUC__)
    __attribute__((target_clones("popcnt", "default")))
#endif
    bool Evaluate(const Orient& o, int gdx, int gdy, int px, int py, int bound, Cand& c) {
        // It covers the open pixel.
        const int r = py - gdy - o.yTop;
        if (r < 0 || r >= int(o.rows.size())) return false;
        const Span& sp = o.rows[size_t(r)];
        if (px - gdx < sp.a || px - gdx >= sp.b) return false;
        // At its centre nothing lies under it (rounding lets neighbours overlap a few pixels
        // deep near sharp corners).
        if (!o.probes.empty() && covered_.Get(o.probes[0].first + gdx, o.probes[0].second + gdy)) return false;
        const int out = OutsideCached(o, gdx, gdy);
        if (out < 0 || out * 16 > bound) return false;
        return Score(o, gdx, gdy, out, bound, c);
    }

    // The rest of Evaluate, for a placement that covers the open pixel with `out` pixels
    // outside the silhouette: its overlap with the pieces laid and its score.
#if defined(__x86_64__) && defined(__GNUC__)
    __attribute__((target_clones("popcnt", "default")))
#endif
    bool Score(const Orient& o, int gdx, int gdy, int out, int bound, Cand& c) {
        // In the loose modes, nothing deep inside it lies under the pieces laid: what their
        // wider seams let pass is cut short here.
        if (mode_.bLoose)
            for (size_t i = 1; i < o.probes.size(); i++)
                if (covered_.Get(o.probes[i].first + gdx, o.probes[i].second + gdy)) return false;
        const int nRows = int(o.rows.size());
        int ov = 0, gain = 0, gainFree = 0, ovBlocks = 0;
        const int slack = k_.slack[o.kind];
        // The overlap of this row and the last, word by word over the piece's span (a word
        // past the span reads as empty).
        uint64_t ovRows[2][kMaxWords + 1];
        int spanW0[2] = {0, 0}, spanW1[2] = {-1, -1};
        int cur = 0;
        bool prevHad = false;
        for (int i = 0; i < nRows; i++) {
            const int gy = o.yTop + i + gdy;
            int a = o.rows[size_t(i)].a + gdx, b = o.rows[size_t(i)].b + gdx;
            a = std::max(a, 0);
            b = std::min(b, must_.nWidth);
            if (a >= b || gy < 0 || gy >= must_.nHeight) {
                prevHad = false;
                continue;
            }
            const uint64_t* al = allowed_.Row(gy);
            const uint64_t* cv = covered_.Row(gy);
            const uint64_t* mu = must_.Row(gy);
            const uint64_t* dn = done_.Row(gy);
            uint64_t* curOv = ovRows[cur];
            const int w0 = a >> 6, w1 = (b - 1) >> 6;
            uint64_t any = 0;
            for (int w = w0; w <= w1; w++) {
                uint64_t m = ~uint64_t(0);
                if (w == w0) m &= ~uint64_t(0) << (a & 63);
                if (w == w1) m &= ~uint64_t(0) >> (63 - ((b - 1) & 63));
                const uint64_t o2 = m & cv[w];
                curOv[w] = o2;
                any |= o2;
                ov += Popcount(o2);
                gain += Popcount(m & mu[w] & ~dn[w]);
                gainFree += Popcount(m & al[w] & ~cv[w]);
            }
            curOv[w1 + 1] = 0;
            if (ov > slack || out * 16 + ovBlocks * 8 + ov > bound) return false;
            const bool had = any != 0;
            if (had && prevHad) {
                // 2 x 2 blocks of overlap: a seam is thinner.
                const uint64_t* prevOv = ovRows[cur ^ 1];
                const int pw1 = spanW1[cur ^ 1];
                const int lo = std::max(w0, spanW0[cur ^ 1]), hi = std::min(w1, pw1);
                for (int w = lo; w <= hi; w++) {
                    const uint64_t c = curOv[w], p = prevOv[w];
                    const uint64_t cr = (c >> 1) | (curOv[w + 1] << 63);
                    const uint64_t pr = (p >> 1) | (prevOv[w + 1] << 63);
                    ovBlocks += Popcount(c & cr & p & pr);
                }
                if (ovBlocks > mode_.nMaxOvBlocks || out * 16 + ovBlocks * 8 + ov > bound) return false;
            }
            if (had) {
                spanW0[cur] = w0;
                spanW1[cur] = w1;
                cur ^= 1;
            }
            prevHad = had;
        }
        c.o = &o;
        c.gdx = gdx;
        c.gdy = gdy;
        c.gain = gain;
        c.gainFree = gainFree;
        c.score = out * 16 + ovBlocks * 8 + ov;
        return true;
    }

    void Lay(const Cand& c) {
        const Orient& o = *c.o;
        for (size_t i = 0; i < o.rows.size(); i++) {
            const int gy = o.yTop + int(i) + c.gdy;
            if (gy < 0 || gy >= must_.nHeight) continue;
            uint64_t* cv = covered_.Row(gy);
            uint64_t* dn = done_.Row(gy);
            ForSpan(o.rows[i].a + c.gdx, o.rows[i].b + c.gdx, [&](int w, uint64_t m) {
                undo_.push_back({int((cv - covered_.bits.data()) + w), cv[w], dn[w]});
                cv[w] |= m;
                dn[w] |= m;
            });
        }
    }

    void Unlay(size_t mark) {
        while (undo_.size() > mark) {
            const Undo& u = undo_.back();
            covered_.bits[size_t(u.idx)] = u.cov;
            done_.bits[size_t(u.idx)] = u.done;
            undo_.pop_back();
        }
    }

    // Every open part must be the size of some of the pieces left (or a few stray pixels).
#if defined(__x86_64__) && defined(__GNUC__)
    __attribute__((target_clones("popcnt", "default")))
#endif
    bool PartsFit() {
        int nLeft = 0;
        for (int kind = 0; kind < kKinds; kind++) nLeft += left_[kind];
        if (nLeft == 0) return true;
        // The ranges of area the combinations of the pieces left can cover.
        struct Range {
            int lo, hi;
        };
        Range ranges[96];
        int nRanges = 0;
        int cnt[kKinds];
        for (cnt[0] = 0; cnt[0] <= left_[0]; cnt[0]++)
            for (cnt[1] = 0; cnt[1] <= left_[1]; cnt[1]++)
                for (cnt[2] = 0; cnt[2] <= left_[2]; cnt[2]++)
                    for (cnt[3] = 0; cnt[3] <= left_[3]; cnt[3]++)
                        for (cnt[4] = 0; cnt[4] <= left_[4]; cnt[4]++) {
                            int lo = 0, hi = 0, n = 0;
                            for (int kind = 0; kind < kKinds; kind++) {
                                lo += cnt[kind] * (k_.minArea[kind] - mode_.nPartSlack * k_.slack[kind]);
                                hi += cnt[kind] * k_.maxArea[kind];
                                n += cnt[kind];
                            }
                            if (n > 0) ranges[nRanges++] = {lo, hi + mode_.nSkips};
                        }
        // The open parts by runs of open pixels, row by row, joined where they touch.
        runs_.clear();
        size_t prevBegin = 0, prevEnd = 0;
        const int nw = must_.nWords;
        for (int y = 0; y < must_.nHeight; y++) {
            const uint64_t* m = must_.Row(y);
            const uint64_t* d = done_.Row(y);
            const size_t begin = runs_.size();
            int x = 0;
            const int width = nw * 64;
            while (x < width) {
                // The next open pixel at or after x, then the next closed one.
                int w = x >> 6;
                uint64_t v = (m[w] & ~d[w]) & (~uint64_t(0) << (x & 63));
                while (!v && ++w < nw) v = m[w] & ~d[w];
                if (w >= nw) break;
                const int a = w * 64 + __builtin_ctzll(v);
                uint64_t z = ~(m[w] & ~d[w]) & (~uint64_t(0) << (a & 63));
                while (!z && ++w < nw) z = ~(m[w] & ~d[w]);
                const int b = w >= nw ? width : w * 64 + __builtin_ctzll(z);
                runs_.push_back({a, b, int(runs_.size()), b - a});
                for (size_t i = prevBegin; i < prevEnd; i++)
                    if (runs_[i].a < b && a < runs_[i].b) Join(int(i), int(runs_.size() - 1));
                x = b;
            }
            prevBegin = begin;
            prevEnd = runs_.size();
        }
        for (size_t i = 0; i < runs_.size(); i++) {
            const int r = Root(int(i));
            if (r != int(i)) runs_[size_t(r)].area += runs_[i].area;
        }
        for (size_t i = 0; i < runs_.size(); i++) {
            if (Root(int(i)) != int(i)) continue;
            const int area = runs_[i].area;
            if (area <= mode_.nSkips - skips_) continue;  // strays
            bool fits = false;
            // A person sees a gap too small for every piece left, not the sums of areas.
            for (int r = 0; r < nRanges && !fits; r++)
                fits = area >= ranges[r].lo && (mode_.bPersonLike || area <= ranges[r].hi);
            if (!fits) return false;
        }
        return true;
    }

    bool AreaFits() const {
        int lo = 0, hi = 0;
        for (int kind = 0; kind < kKinds; kind++) {
            lo += left_[kind] * (k_.minArea[kind] - k_.slack[kind]);
            hi += left_[kind] * k_.maxArea[kind];
        }
        // What is left open must be covered by the pieces left, and they must find room.
        if (mustLeft_ > hi + (mode_.nSkips - skips_)) return false;
        if (freeLeft_ < lo) return false;
        return true;
    }

    // Pixels covered by exactly one of the pieces and the silhouette.
    int Misfit(const std::vector<Laid>& laid) {
        if (scratch_.nWidth != target_bits_.nWidth) scratch_.Reset(target_bits_.nWidth, target_bits_.nHeight);
        std::fill(scratch_.bits.begin(), scratch_.bits.end(), 0);
        for (const Laid& l : laid) {
            const Orient& o = *l.o;
            for (size_t i = 0; i < o.rows.size(); i++) {
                const int gy = o.yTop + int(i) + l.gdy;
                if (gy < 0 || gy >= scratch_.nHeight) continue;
                uint64_t* r = scratch_.Row(gy);
                ForSpan(o.rows[i].a + l.gdx, o.rows[i].b + l.gdx, [&](int w, uint64_t m) { r[w] |= m; });
            }
        }
        int n = 0;
        for (size_t i = 0; i < scratch_.bits.size(); i++) n += Popcount(scratch_.bits[i] ^ target_bits_.bits[i]);
        return n;
    }

    // A loose arrangement drawn tight to the silhouette: pieces moved a pixel at a time, any
    // of them together, while that leaves fewer pixels covered by one of the two only. The
    // loose fit lets a group of pieces joined at a corner drift a pixel or two, and the
    // silhouette of a drawing is itself a pixel off here and there: the two errors added
    // would be more than the solved check forgives.
    void Tighten(std::vector<Laid>& laid) {
        static const int kDir[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
        const int nPieces = int(laid.size());
        int best = Misfit(laid);
        for (int round = 0; round < 12; round++) {
            int bestSet = 0, bestDir = 0, bestFit = best;
            std::vector<Laid> trial = laid;
            for (int set = 1; set < (1 << nPieces); set++)
                for (int d = 0; d < 8; d++) {
                    for (int i = 0; i < nPieces; i++) {
                        trial[size_t(i)] = laid[size_t(i)];
                        if (set >> i & 1) trial[size_t(i)].gdx += kDir[d][0], trial[size_t(i)].gdy += kDir[d][1];
                    }
                    const int fit = Misfit(trial);
                    if (fit < bestFit) bestFit = fit, bestSet = set, bestDir = d;
                }
            if (bestSet == 0) break;
            for (int i = 0; i < nPieces; i++)
                if (bestSet >> i & 1) laid[size_t(i)].gdx += kDir[bestDir][0], laid[size_t(i)].gdy += kDir[bestDir][1];
            best = bestFit;
        }
    }

    void Leaf() {
        Arrangement a;
        int used[kKinds] = {};
        Found f{};
        int n = 0;
        std::vector<Laid> laid = laid_;
        if (mode_.bLoose) Tighten(laid);
        for (const Laid& l : laid) {
            const Orient& o = *l.o;
            const int piece = kKindPiece[o.kind][used[o.kind]++];
            Placement& p = a.piece[piece];
            p.nPiece = piece;
            p.nRot = o.nRot;
            p.bFlip = o.bFlip;
            p.dx = l.gdx + ox_;
            p.dy = l.gdy + oy_;
            for (int k = 0; k < 6; k++) {
                p.pt[k].x = int16_t(o.pt[k].x + p.dx);
                p.pt[k].y = int16_t(o.pt[k].y + p.dy);
            }
            f.kind[n] = o.kind;
            f.cls[n] = o.cls;
            f.cx[n] = o.cx + p.dx;
            f.cy[n] = o.cy + p.dy;
            n++;
        }
        for (const Found& g : found)
            if (Same(f, g)) {
                nHits_++;
                return;  // counted already
            }
        if (!CompareMasks(MaskOfArrangement(a), target_).bMatch) return;
        if (accept_ && !accept_(a)) return;
        nHits_++;
        found.push_back(f);
        solutions.push_back(a);
        if (int(solutions.size()) >= cap_) {
            bCapped = true;
            stop_ = true;
        }
    }

    static bool Same(const Found& a, const Found& b) {
        bool used[7] = {};
        for (int i = 0; i < 7; i++) {
            bool match = false;
            for (int j = 0; j < 7 && !match; j++) {
                if (used[j] || a.kind[i] != b.kind[j] || a.cls[i] != b.cls[j]) continue;
                if (std::fabs(a.cx[i] - b.cx[j]) <= 3 && std::fabs(a.cy[i] - b.cy[j]) <= 3) {
                    used[j] = true;
                    match = true;
                }
            }
            if (!match) return false;
        }
        return true;
    }

    void Dfs(int depth) {
        if (stop_) return;
        if (depth == 7) {
            Leaf();
            return;
        }
        int px = 0, py = 0;
        if (!FirstOpen(px, py)) return;  // all covered with pieces left over: too little room
        // The best placements of each kind in each distinct turn that cover the open pixel
        // (the best alone in the exact mode; in the loose one a few, since a pixel of the
        // outline either way may make the second best the right one).
        constexpr int kMaxOffsets = 4;
        Cand best[kKinds][16 + 8][kMaxOffsets];
        int have[kKinds][16 + 8] = {};
        const int nKeep = std::min(mode_.nOffsets, kMaxOffsets);
        auto consider = [&](const Orient& o, int gdx, int gdy, int out) {
                        const int kind = o.kind;
                        Cand* b = best[kind][o.cls];
                        int& n = have[kind][o.cls];
                        // A placement that cannot rank among those kept is dropped as soon
                        // as its score passes theirs.
                        const int bound = n < nKeep ? (1 << 30) : b[nKeep - 1].score;
                        Cand c;
                        if (out * 16 > bound) return;
                        if (!o.probes.empty() && covered_.Get(o.probes[0].first + gdx, o.probes[0].second + gdy)) return;
                        if (!Score(o, gdx, gdy, out, bound, c)) return;
                        auto better = [](const Cand& x, const Cand& y) {
                            return x.score < y.score || (x.score == y.score && x.gain > y.gain);
                        };
                        int at = n;
                        while (at > 0 && better(c, b[at - 1])) at--;
                        if (at >= nKeep) return;
                        if (n < nKeep) n++;
                        for (int i = n - 1; i > at; i--) b[i] = b[i - 1];
                        b[at] = c;
        };
        for (const Fit& f : FitsAt(px, py))
            if (left_[f.kind] > 0) consider(*byId_[f.id], f.gdx, f.gdy, f.out);
        std::vector<Cand> cands;
        for (int kind = 0; kind < kKinds; kind++)
            for (int c = 0; c < 24; c++)
                for (int i = 0; i < have[kind][c]; i++) cands.push_back(best[kind][c][i]);
        if (mode_.bPersonLike)
            std::stable_sort(cands.begin(), cands.end(), [](const Cand& a, const Cand& b) {
                if (a.o->area != b.o->area) return a.o->area > b.o->area;
                return a.score < b.score;
            });
        else
            std::stable_sort(cands.begin(), cands.end(), [](const Cand& a, const Cand& b) {
                if (a.score != b.score) return a.score < b.score;
                return a.o->kind < b.o->kind;
            });
        if (cands.empty()) {
            // No piece covers it: leave it open if it may be a stray pixel.
            if (skips_ < mode_.nSkips && (mode_.bLoose || Thin(px, py))) {
                // In the loose modes, where any pixel may be left so, a step of the search
                // like a placement and as costly (every fit near the pixel was tried):
                // counted, so that the placement limit bounds the work where chains of
                // such pixels are most of it (a figure the pieces do not make).
                if (mode_.bLoose && (++nodes_, OutOfTime())) {
                    bGaveUp = true;
                    stop_ = true;
                    return;
                }
                skips_++;
                done_.Set(px, py);
                mustLeft_--;
                if (AreaFits()) Dfs(depth);
                mustLeft_++;
                done_.Clear(px, py);
                skips_--;
            } else if (depth == 0 && failX < 0) {
                failX = px + ox_;
                failY = py + oy_;
            }
            return;
        }
        for (const Cand& c : cands) {
            nodes_++;
            if (OutOfTime()) {
                bGaveUp = true;
                stop_ = true;
                return;
            }
            const size_t mark = undo_.size();
            Lay(c);
            left_[c.o->kind]--;
            mustLeft_ -= c.gain;
            freeLeft_ -= c.gainFree;
            laid_.push_back({c.o, c.gdx, c.gdy});
            const long hitsBefore = nHits_;
            if (AreaFits() && PartsFit()) Dfs(depth + 1);
            if (nHits_ == hitsBefore) nDeadEnds++;
            laid_.pop_back();
            freeLeft_ += c.gainFree;
            mustLeft_ += c.gain;
            left_[c.o->kind]++;
            Unlay(mark);
            if (stop_) return;
        }
        if (depth == 0 && failX < 0 && solutions.empty()) {
            failX = px + ox_;
            failY = py + oy_;
        }
    }
};

struct Box {
    int xmin, ymin, xmax, ymax;
};

Box PixelBox(const Mask& m) {
    Box b{1 << 30, 1 << 30, -(1 << 30), -(1 << 30)};
    for (int y = 0; y < m.nHeight; y++)
        for (int x = 0; x < m.nWidth; x++)
            if (m.px[size_t(y) * size_t(m.nWidth) + size_t(x)]) {
                b.xmin = std::min(b.xmin, x);
                b.xmax = std::max(b.xmax, x + 1);
                b.ymin = std::min(b.ymin, y);
                b.ymax = std::max(b.ymax, y + 1);
            }
    return b;
}

int Boundary(const Mask& m) {
    int n = 0;
    for (int y = 0; y < m.nHeight; y++)
        for (int x = 0; x < m.nWidth; x++) {
            if (!m.px[size_t(y) * size_t(m.nWidth) + size_t(x)]) continue;
            const int X = x + m.x0, Y = y + m.y0;
            if (!m.At(X - 1, Y) || !m.At(X + 1, Y) || !m.At(X, Y - 1) || !m.At(X, Y + 1)) n++;
        }
    return n;
}

// Reasons found before any search; empty when a search is worth it.
std::string Precheck(const Mask& m) {
    const int area = m.Area();
    if (area == 0) return "the silhouette is empty";
    const Box b = PixelBox(m);
    const int w = b.xmax - b.xmin, h = b.ymax - b.ymin;
    char text[200];
    if (w > kMaxFigureWidth + 1 || h > kMaxFigureHeight + 1) {
        std::snprintf(text, sizeof text,
                      "the figure is %d x %d pixels at the pieces' size, too large for the board's play area "
                      "(%d x %d)",
                      w, h, kMaxFigureWidth, kMaxFigureHeight);
        return text;
    }
    // The solved check forgives a pixel along the outline and a few blocks: no more area.
    const int boundary = Boundary(m);
    // A figure of the pieces has an outline of a few hundred pixels; noise is nearly all edge.
    if (boundary > area / 4)
        return "the silhouette is ragged (" + std::to_string(boundary) + " of its " + std::to_string(area) +
               " pixels lie on its edge): no piece fits its parts";
    const int slack = boundary + 4 * kMaxBlocks + 16;
    const int pieces = PiecesArea();
    if (area < pieces - slack) {
        std::snprintf(text, sizeof text, "the silhouette's area is %d pixels, too small for the seven pieces (%d)",
                      area, pieces);
        return text;
    }
    if (area > pieces + slack) {
        std::snprintf(text, sizeof text, "the silhouette's area is %d pixels, too large for the seven pieces (%d)",
                      area, pieces);
        return text;
    }
    return "";
}

// Tells whether an arrangement fits the play area.
bool FitsBoard(const Arrangement& a) {
    int xmin = 1 << 30, xmax = -(1 << 30), ymin = 1 << 30, ymax = -(1 << 30);
    for (const Placement& p : a.piece)
        for (int k = 0; k < 4; k++) {
            xmin = std::min(xmin, int(p.pt[k].x));
            xmax = std::max(xmax, int(p.pt[k].x));
            ymin = std::min(ymin, int(p.pt[k].y));
            ymax = std::max(ymax, int(p.pt[k].y));
        }
    return xmax - xmin <= kMaxFigureWidth && ymax - ymin <= kMaxFigureHeight;
}

// The exact mode, then the loose one with the best placement of each turn alone, then with
// two: a drawn outline a pixel off here and there may make the second the right one.
const Mode kModes[kModeCount] = {
    {false, 2, 12, 0, 64, 24, 1, 1},
    {true, 3, 12, 2, 64, 60, 3, 1},
    {true, 3, 12, 2, 64, 60, 3, 2},
};

struct Run {
    Outcome outcome = Outcome::Impossible;
    std::vector<Arrangement> solutions;
    bool bCapped = false;
    std::string reason;
    long nNodes = 0;
    double fMs = 0;
};

// The mask cut to its pixels' box: the search's rows are then no longer than the figure.
Mask Cropped(const Mask& m) {
    const Box b = PixelBox(m);
    if (b.xmin > b.xmax) return m;
    Mask c(m.x0 + b.xmin, m.y0 + b.ymin, b.xmax - b.xmin, b.ymax - b.ymin);
    for (int y = 0; y < c.nHeight; y++)
        for (int x = 0; x < c.nWidth; x++)
            c.px[size_t(y) * size_t(c.nWidth) + size_t(x)] = m.px[size_t(y + b.ymin) * size_t(m.nWidth) + size_t(x + b.xmin)];
    return c;
}

Run RunSearch(const Mask& original, int nCap, const Limits& limits, const Accept& accept, int nFirstMode = 0,
              int nLastMode = kModeCount - 1) {
    const Mask target = Cropped(original);
    const auto start = std::chrono::steady_clock::now();
    Run run;
    auto ms = [&] { return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(); };
    run.reason = Precheck(target);
    if (!run.reason.empty()) {
        run.fMs = ms();
        return run;
    }
    Accept inBoard = [&](const Arrangement& a) { return FitsBoard(a) && (!accept || accept(a)); };
    int failX = -1, failY = -1;
    // A solve stops at the first mode that finds an arrangement. A count goes on through the
    // loose mode too: a turned arrangement may stand a pixel out of an exact silhouette.
    std::vector<Found> found;
    const bool counting = false;  // the loose mode found no more in any bundled figure, at many times the cost
    for (int nMode = nFirstMode; nMode <= nLastMode; nMode++) {
        const Mode& mode = kModes[nMode];
        Search s(target, mode, limits, inBoard, nCap - int(run.solutions.size()), start, run.nNodes);
        s.found = found;
        s.Run();
        run.nNodes = s.Nodes();
        if (failX < 0) {
            failX = s.failX;
            failY = s.failY;
        }
        for (auto& a : s.solutions) run.solutions.push_back(a);
        found = s.found;
        run.bCapped = s.bCapped;
        if (s.bGaveUp) {
            run.outcome = Outcome::GaveUp;
            run.reason = run.solutions.empty() ? "gave up: the search was cut off by its limit"
                                               : "the search was cut off by its limit before it had counted all";
            run.fMs = ms();
            return run;
        }
        if (!run.solutions.empty() && (!counting || run.bCapped)) break;
    }
    if (!run.solutions.empty()) {
        run.outcome = Outcome::Solved;
        run.fMs = ms();
        return run;
    }
    run.outcome = Outcome::Impossible;
    if (failX >= 0) {
        char text[160];
        std::snprintf(text, sizeof text, "no piece fits the part of the silhouette at (%d, %d)", failX, failY);
        run.reason = text;
    } else {
        run.reason = "no arrangement of the seven pieces forms this silhouette";
    }
    run.fMs = ms();
    return run;
}

}  // namespace

TrialRun PersonLikeTrial(const Mask& original, int nCap, const Limits& limits) {
    TrialRun t;
    const Mask target = Cropped(original);
    if (!Precheck(target).empty()) return t;
    const auto start = std::chrono::steady_clock::now();
    Accept inBoard = [](const Arrangement& a) { return FitsBoard(a); };
    Mode mode = kModes[0];
    mode.bPersonLike = true;
    Search s(target, mode, limits, inBoard, nCap, start, 0);
    s.Run();
    t.nPlaced = s.Nodes();
    t.nDeadEnds = s.nDeadEnds;
    t.nFound = int(s.solutions.size());
    t.outcome = s.bGaveUp ? Outcome::GaveUp : s.solutions.empty() ? Outcome::Impossible : Outcome::Solved;
    return t;
}

Result Solve(const Mask& target, const Limits& limits, const Accept& accept) {
    return SolveInModes(target, kExactMode, kLooseMode, limits, accept);
}

Result SolveInModes(const Mask& target, int nFirstMode, int nLastMode, const Limits& limits, const Accept& accept) {
    Run run = RunSearch(target, 1, limits, accept, nFirstMode, nLastMode);
    Result r;
    r.nNodes = run.nNodes;
    r.fMs = run.fMs;
    if (!run.solutions.empty()) {
        r.outcome = Outcome::Solved;
        r.arrangement = run.solutions.front();
        return r;
    }
    r.outcome = run.outcome;
    r.reason = run.reason;
    return r;
}

CountResult CountSolutions(const Mask& target, int nCap, const Limits& limits, const Accept& accept) {
    CountResult r;
    if (nCap < 1) nCap = 1;
    Run run = RunSearch(target, nCap, limits, accept);
    r.outcome = run.outcome;
    r.nCount = int(run.solutions.size());
    r.bCapped = run.bCapped;
    r.solutions = std::move(run.solutions);
    r.reason = run.reason;
    r.nNodes = run.nNodes;
    r.fMs = run.fMs;
    return r;
}

}  // namespace solver
