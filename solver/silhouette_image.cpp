// The silhouette of a picture: coverage per image pixel (from the transparency, or from the
// light against an estimate of the background's), the largest figure with its holes, and an
// area-weighted resampling into board pixels at the scale that gives the pieces' area.
#include "solver/silhouette_image.h"
#include "solver/solver_internal.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace solver {

namespace {

// The outline is traced at this many times the board's resolution.
constexpr int kFine = 4;

// Placements SolveSilhouette allows each mode of the search on one reading, round by round.
const std::vector<long> kPlacements[3] = {{20'000}, {40'000, 400'000}, {100'000, 400'000}};

Silhouette Refuse(std::string why) {
    Silhouette s;
    s.reason = std::move(why);
    return s;
}

std::string Format(const char* fmt, double a, double b = 0, double c = 0, double d = 0) {
    char text[256];
    std::snprintf(text, sizeof text, fmt, a, b, c, d);
    return text;
}

std::string TooLarge(int w, int h) {
    return Format("the figure is too large for the board's play area at the pieces' size: %.0f x %.0f pixels, "
                  "the play area holds %.0f x %.0f",
                  w, h, kMaxFigureWidth, kMaxFigureHeight);
}

// Otsu's threshold over values in [0, vmax]: the bin edge that best separates two classes.
double OtsuThreshold(const std::vector<float>& v, double vmax) {
    constexpr int kBins = 256;
    std::vector<double> hist(kBins, 0);
    for (float f : v) {
        int b = int(f / vmax * (kBins - 1) + 0.5);
        hist[size_t(std::clamp(b, 0, kBins - 1))] += 1;
    }
    double total = double(v.size()), sumAll = 0;
    for (int i = 0; i < kBins; i++) sumAll += i * hist[size_t(i)];
    double w0 = 0, sum0 = 0, best = -1;
    int bestBin = kBins / 2;
    for (int i = 0; i < kBins - 1; i++) {
        w0 += hist[size_t(i)];
        sum0 += i * hist[size_t(i)];
        double w1 = total - w0;
        if (w0 <= 0 || w1 <= 0) continue;
        double m0 = sum0 / w0, m1 = (sumAll - sum0) / w1;
        double between = w0 * w1 * (m0 - m1) * (m0 - m1);
        if (between > best) {
            best = between;
            bestBin = i;
        }
    }
    return (bestBin + 0.5) / (kBins - 1) * vmax;
}

// Least squares of a quadratic surface in the image's normalised coordinates over the
// pixels where `use` holds (sampled): the light of the background wherever it lies.
bool FitQuadratic(const std::vector<float>& val, const std::vector<uint8_t>& use, int w, int h, double coef[6]) {
    double ata[6][7] = {};
    const int step = std::max(1, int(std::sqrt(double(w) * h / 200000.0)));
    long n = 0;
    for (int y = 0; y < h; y += step) {
        const double v = h > 1 ? 2.0 * y / (h - 1) - 1 : 0;
        for (int x = 0; x < w; x += step) {
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            if (!use[i]) continue;
            const double u = w > 1 ? 2.0 * x / (w - 1) - 1 : 0;
            const double b[6] = {1, u, v, u * u, u * v, v * v};
            for (int r = 0; r < 6; r++) {
                for (int c = 0; c < 6; c++) ata[r][c] += b[r] * b[c];
                ata[r][6] += b[r] * val[i];
            }
            n++;
        }
    }
    if (n < 12) return false;
    for (int col = 0; col < 6; col++) {
        int piv = col;
        for (int r = col + 1; r < 6; r++)
            if (std::fabs(ata[r][col]) > std::fabs(ata[piv][col])) piv = r;
        if (std::fabs(ata[piv][col]) < 1e-9 * double(n)) return false;
        for (int c = 0; c < 7; c++) std::swap(ata[col][c], ata[piv][c]);
        for (int r = 0; r < 6; r++) {
            if (r == col) continue;
            const double f = ata[r][col] / ata[col][col];
            for (int c = col; c < 7; c++) ata[r][c] -= f * ata[col][c];
        }
    }
    for (int r = 0; r < 6; r++) coef[r] = ata[r][6] / ata[r][r];
    return true;
}

// Coverage of the figure from the light: 1 where the figure is, 0 on the background,
// between on antialiased edges. False (with a reason) when nothing stands out.
bool CoverageFromLight(const Image& img, std::vector<float>& cov, std::string& why) {
    const int w = img.nWidth, h = img.nHeight;
    const size_t n = size_t(w) * size_t(h);
    std::vector<float> lum(n);
    for (size_t i = 0; i < n; i++) {
        const uint32_t p = img.argb[i];
        const double a = double(p >> 24) / 255.0;
        const double l = 0.299 * ((p >> 16) & 255) + 0.587 * ((p >> 8) & 255) + 0.114 * (p & 255);
        lum[i] = float(a * l + (1 - a) * 255.0);  // over white, as a viewer shows it
    }
    // A light figure on a dark ground is turned round: the border is the background.
    {
        const double t = OtsuThreshold(lum, 255.0);
        long dark = 0, all = 0;
        auto border = [&](int x, int y) {
            all++;
            dark += lum[size_t(y) * size_t(w) + size_t(x)] < t;
        };
        for (int x = 0; x < w; x++) border(x, 0), border(x, h - 1);
        for (int y = 0; y < h; y++) border(0, y), border(w - 1, y);
        if (dark * 2 > all)
            for (float& l : lum) l = 255.0f - l;
    }
    // The background's light, fitted over what the last threshold called background, and
    // the image divided by it; twice more, as the threshold settles.
    std::vector<float> ratio = lum;
    std::vector<uint8_t> back(n);
    double t = OtsuThreshold(ratio, 255.0), vmax = 255.0;
    for (int pass = 0; pass < 3; pass++) {
        for (size_t i = 0; i < n; i++) back[i] = ratio[i] >= t;
        double c[6];
        if (!FitQuadratic(lum, back, w, h, c)) break;
        vmax = 0;
        for (int y = 0; y < h; y++) {
            const double v = h > 1 ? 2.0 * y / (h - 1) - 1 : 0;
            for (int x = 0; x < w; x++) {
                const double u = w > 1 ? 2.0 * x / (w - 1) - 1 : 0;
                const double bg = c[0] + c[1] * u + c[2] * v + c[3] * u * u + c[4] * u * v + c[5] * v * v;
                const size_t i = size_t(y) * size_t(w) + size_t(x);
                ratio[i] = float(std::min(2.0, lum[i] / std::max(bg, 8.0)));
                vmax = std::max(vmax, double(ratio[i]));
            }
        }
        if (vmax <= 0) break;
        t = OtsuThreshold(ratio, vmax);
    }
    // The two classes' levels: the figure's and the background's.
    double sf = 0, sb = 0;
    long nf = 0, nb = 0;
    for (float r : ratio)
        if (r < t) sf += r, nf++;
        else sb += r, nb++;
    if (nf == 0 || nb == 0) {
        why = "the image is blank: no figure stands out from its background";
        return false;
    }
    const double fg = sf / double(nf), bg = sb / double(nb);
    // Relative to the background's light: a faint smudge is not a figure.
    if ((bg - fg) / std::max(bg, 1e-6) < 0.2) {
        why = "the image is blank: no figure stands out from its background";
        return false;
    }
    cov.resize(n);
    for (size_t i = 0; i < n; i++) cov[i] = float(std::clamp((bg - ratio[i]) / (bg - fg), 0.0, 1.0));
    return true;
}

// Labels the components of `on` (8-connected when eight, else 4-connected); returns their
// areas, label k + 1 for component k, 0 off.
std::vector<long> Label(const std::vector<uint8_t>& on, int w, int h, bool eight, std::vector<int>& label,
                        std::vector<uint8_t>* touchesBorder) {
    label.assign(on.size(), 0);
    std::vector<long> areas;
    std::vector<size_t> stack;
    for (size_t start = 0; start < on.size(); start++) {
        if (!on[start] || label[start]) continue;
        const int id = int(areas.size()) + 1;
        long area = 0;
        bool border = false;
        label[start] = id;
        stack.push_back(start);
        while (!stack.empty()) {
            const size_t i = stack.back();
            stack.pop_back();
            area++;
            const int x = int(i % size_t(w)), y = int(i / size_t(w));
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1) border = true;
            for (int dy = -1; dy <= 1; dy++)
                for (int dx = -1; dx <= 1; dx++) {
                    if ((dx == 0 && dy == 0) || (!eight && dx != 0 && dy != 0)) continue;
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                    const size_t j = size_t(ny) * size_t(w) + size_t(nx);
                    if (on[j] && !label[j]) {
                        label[j] = id;
                        stack.push_back(j);
                    }
                }
        }
        areas.push_back(area);
        if (touchesBorder) touchesBorder->push_back(border);
    }
    return areas;
}

// Weights of the source cells [0, nSrc) under each of nDst target cells of 1 / scale
// source cells each, starting at source coordinate `from`.
struct Tap {
    int src;
    float weight;
};
std::vector<std::vector<Tap>> Taps(int nDst, double from, double scale, int nSrc) {
    std::vector<std::vector<Tap>> taps(static_cast<size_t>(nDst));
    for (int d = 0; d < nDst; d++) {
        const double a = from + d / scale, b = from + (d + 1) / scale;
        for (int s = std::max(0, int(std::floor(a))); s < nSrc && s < b; s++) {
            const double o = std::min(b, double(s + 1)) - std::max(a, double(s));
            if (o > 0) taps[size_t(d)].push_back({s, float(o * scale)});
        }
    }
    return taps;
}


// The coverage resampled to `scale` output pixels per input pixel, over the output box
// (fw x fh) whose origin is input pixel (bx0, by0). Smaller: area-weighted, rows then
// columns. Larger: interpolated at each output pixel's centre, so that an antialiased edge
// comes out straight rather than in steps of the input's pixels.
std::vector<float> Resample(const std::vector<float>& fig, int w, int h, int bx0, int by0, double scale, int fw,
                            int fh) {
    std::vector<float> out(size_t(fw) * size_t(fh), 0.0f);
    if (scale <= 1.0) {
        const auto tx = Taps(fw, bx0, scale, w), ty = Taps(fh, by0, scale, h);
        std::vector<float> rows(size_t(h - by0) * size_t(fw), 0.0f);
        for (int y = by0; y < h; y++) {
            const float* src = fig.data() + size_t(y) * size_t(w);
            float* dst = rows.data() + size_t(y - by0) * size_t(fw);
            for (int x = 0; x < fw; x++)
                for (const Tap& t : tx[size_t(x)]) dst[x] += t.weight * src[t.src];
        }
        for (int y = 0; y < fh; y++)
            for (const Tap& t : ty[size_t(y)]) {
                const float* src = rows.data() + size_t(t.src - by0) * size_t(fw);
                float* dst = out.data() + size_t(y) * size_t(fw);
                for (int x = 0; x < fw; x++) dst[x] += t.weight * src[x];
            }
        return out;
    }
    auto at = [&](int x, int y) { return x < 0 || y < 0 || x >= w || y >= h ? 0.0f : fig[size_t(y) * size_t(w) + size_t(x)]; };
    for (int y = 0; y < fh; y++) {
        const double fy = by0 + (y + 0.5) / scale - 0.5;
        const int iy = int(std::floor(fy));
        const float ty = float(fy - iy);
        for (int x = 0; x < fw; x++) {
            const double fx = bx0 + (x + 0.5) / scale - 0.5;
            const int ix = int(std::floor(fx));
            const float tx = float(fx - ix);
            const float top = at(ix, iy) * (1 - tx) + at(ix + 1, iy) * tx;
            const float bottom = at(ix, iy + 1) * (1 - tx) + at(ix + 1, iy + 1) * tx;
            out[size_t(y) * size_t(fw) + size_t(x)] = top * (1 - ty) + bottom * ty;
        }
    }
    return out;
}

// The boundaries of the pixels that are on, as closed loops of pixel corners along the
// cracks between on and off pixels: outlines clockwise on the screen, holes the other way.
// Where two on pixels meet at a corner only, the loops part.
std::vector<std::vector<Point>> TraceOutlines(const std::vector<uint8_t>& on, int w, int h) {
    auto px = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && on[size_t(y) * size_t(w) + size_t(x)]; };
    const int vw = w + 1;
    struct Edge {
        int from, to, dir;  // dir 0 east, 1 south, 2 west, 3 north
        bool used;
    };
    std::vector<Edge> edges;
    std::vector<int> first(size_t(vw) * size_t(h + 1), -1), second(first.size(), -1);
    auto add = [&](int x0, int y0, int x1, int y1, int dir) {
        const int from = y0 * vw + x0;
        edges.push_back({from, y1 * vw + x1, dir, false});
        (first[size_t(from)] < 0 ? first : second)[size_t(from)] = int(edges.size()) - 1;
    };
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            if (!px(x, y)) continue;
            if (!px(x, y - 1)) add(x, y, x + 1, y, 0);
            if (!px(x + 1, y)) add(x + 1, y, x + 1, y + 1, 1);
            if (!px(x, y + 1)) add(x + 1, y + 1, x, y + 1, 2);
            if (!px(x - 1, y)) add(x, y + 1, x, y, 3);
        }
    std::vector<std::vector<Point>> loops;
    for (size_t start = 0; start < edges.size(); start++) {
        if (edges[start].used) continue;
        std::vector<Point> loop;
        int e = int(start);
        while (e >= 0 && !edges[size_t(e)].used) {
            Edge& ed = edges[size_t(e)];
            ed.used = true;
            loop.push_back({double(ed.from % vw), double(ed.from / vw)});
            const int a = first[size_t(ed.to)], b = second[size_t(ed.to)];
            // At a corner where two loops meet, the right turn keeps to this one.
            if (b >= 0 && !edges[size_t(b)].used && edges[size_t(b)].dir == (ed.dir + 1) % 4) e = b;
            else if (a >= 0 && !edges[size_t(a)].used) e = a;
            else e = b >= 0 && !edges[size_t(b)].used ? b : -1;
        }
        // Only the corners where the direction changes.
        std::vector<Point> corners;
        for (size_t i = 0; i < loop.size(); i++) {
            const Point& p = loop[(i + loop.size() - 1) % loop.size()];
            const Point& q = loop[i];
            const Point& r = loop[(i + 1) % loop.size()];
            if ((q.x - p.x) * (r.y - q.y) - (q.y - p.y) * (r.x - q.x) != 0) corners.push_back(q);
        }
        if (corners.size() >= 4) loops.push_back(std::move(corners));
    }
    return loops;
}

double RingArea(const std::vector<Point>& r) {
    double a = 0;
    for (size_t i = 0; i < r.size(); i++) {
        const Point& p = r[i];
        const Point& q = r[(i + 1) % r.size()];
        a += p.x * q.y - q.x * p.y;
    }
    return a / 2;
}

double DistanceToLine(const Point& p, const Point& a, const Point& b) {
    const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
    if (len < 1e-9) return std::hypot(p.x - a.x, p.y - a.y);
    return std::fabs((p.x - a.x) * dy - (p.y - a.y) * dx) / len;
}

// Douglas-Peucker over pts[i..j] (indices into a closed loop, j may pass its end).
void Simplify(const std::vector<Point>& pts, size_t i, size_t j, double eps, std::vector<size_t>& keep) {
    const size_t n = pts.size();
    double best = -1;
    size_t at = i;
    for (size_t k = i + 1; k < j; k++) {
        const double d = DistanceToLine(pts[k % n], pts[i % n], pts[j % n]);
        if (d > best) best = d, at = k;
    }
    if (best > eps) {
        Simplify(pts, i, at, eps, keep);
        keep.push_back(at % n);
        Simplify(pts, at, j, eps, keep);
    }
}

struct Line {
    double px, py, dx, dy;  // a point and a unit direction
};

// The straight line that best fits the loop's path from pts[i] to pts[j], less `trim` at
// each end (total least squares). The path is sampled evenly along its length: its corners
// alone would weigh a long straight run no more than a single step of the pixel grid, so a
// vertical edge with one jog in it would come out tilted.
Line FitLine(const std::vector<Point>& pts, size_t i, size_t j, double trim) {
    const size_t n = pts.size();
    const Point a = pts[i % n], b = pts[j % n];
    double sx = 0, sy = 0, cnt = 0;
    std::vector<Point> use;
    for (size_t k = i; k < j; k++) {
        const Point& p = pts[k % n];
        const Point& q = pts[(k + 1) % n];
        const int steps = std::max(1, int(std::ceil(std::hypot(q.x - p.x, q.y - p.y) * 2)));
        for (int s = 0; s < steps; s++) {
            const double t = (s + 0.5) / steps;
            const Point m{p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)};
            if (std::hypot(m.x - a.x, m.y - a.y) < trim || std::hypot(m.x - b.x, m.y - b.y) < trim) continue;
            use.push_back(m);
        }
    }
    if (use.size() < 2) use = {a, b};
    for (const Point& p : use) sx += p.x, sy += p.y, cnt += 1;
    const double mx = sx / cnt, my = sy / cnt;
    double sxx = 0, syy = 0, sxy = 0;
    for (const Point& p : use) sxx += (p.x - mx) * (p.x - mx), syy += (p.y - my) * (p.y - my), sxy += (p.x - mx) * (p.y - my);
    const double angle = 0.5 * std::atan2(2 * sxy, sxx - syy);
    return {mx, my, std::cos(angle), std::sin(angle)};
}

bool Intersect(const Line& l, const Line& m, Point& out) {
    const double den = l.dx * m.dy - l.dy * m.dx;
    if (std::fabs(den) < 0.17) return false;  // within some 10 degrees of parallel
    const double t = ((m.px - l.px) * m.dy - (m.py - l.py) * m.dx) / den;
    out = {l.px + t * l.dx, l.py + t * l.dy};
    return true;
}

// A traced loop (in units of `unit` per board pixel) as a polygon of straight edges: the
// loop simplified to within most of a board pixel, each long edge fitted to the points it
// stands for, and a corner that the tracing rounded off put back where its two long edges
// meet.
std::vector<Point> FitPolygon(const std::vector<Point>& loop, double unit) {
    const size_t n = loop.size();
    size_t far = 0;
    double best = -1;
    for (size_t k = 0; k < n; k++) {
        const double d = std::hypot(loop[k].x - loop[0].x, loop[k].y - loop[0].y);
        if (d > best) best = d, far = k;
    }
    std::vector<size_t> keep = {0};
    Simplify(loop, 0, far, 0.7 * unit, keep);
    keep.push_back(far);
    Simplify(loop, far, n, 0.7 * unit, keep);
    const size_t m = keep.size();
    if (m < 3) return {};
    // Edge k runs from keep[k] to keep[k + 1] along the loop.
    std::vector<size_t> end(m);
    std::vector<double> len(m);
    for (size_t k = 0; k < m; k++) {
        end[k] = k + 1 < m ? keep[k + 1] : keep[0] + n;
        const Point& a = loop[keep[k]];
        const Point& b = loop[end[k] % n];
        len[k] = std::hypot(b.x - a.x, b.y - a.y);
    }
    const double longEdge = 2.5 * unit, reach = 3.0 * unit;
    std::vector<size_t> longs;
    for (size_t k = 0; k < m; k++)
        if (len[k] >= longEdge) longs.push_back(k);
    std::vector<Point> out;
    if (longs.size() < 3) {
        for (size_t k : keep) out.push_back(loop[k]);
        return out;
    }
    std::vector<Line> lines(m);
    for (size_t k : longs) lines[k] = FitLine(loop, keep[k], end[k], unit);
    for (size_t li = 0; li < longs.size(); li++) {
        const size_t a = longs[li], b = longs[(li + 1) % longs.size()];
        // The vertices between long edges a and b: keep[a + 1] .. keep[b].
        std::vector<Point> between;
        for (size_t k = (a + 1) % m;; k = (k + 1) % m) {
            between.push_back(loop[keep[k]]);
            if (k == b) break;
        }
        Point corner;
        bool near = Intersect(lines[a], lines[b], corner);
        if (near) {
            double d = 1e18;
            for (const Point& p : between) d = std::min(d, std::hypot(p.x - corner.x, p.y - corner.y));
            near = d <= reach;
        }
        if (near) out.push_back(corner);
        else out.insert(out.end(), between.begin(), between.end());
    }
    return out;
}

// The rings (board units, at the pieces' area) as a mask centred where a picture file's
// figures lie (in the right half's frame, as a saved figure is), their corners on whole
// pixels or moved by (fx, fy) first. False with a reason when too large for the play area.
bool PlacedMask(std::vector<std::vector<Point>> rings, bool bRound, double fx, double fy, Mask& out, std::string& why) {
    double xmin = 1e18, ymin = 1e18;
    for (const auto& r : rings)
        for (const Point& p : r) xmin = std::min(xmin, p.x), ymin = std::min(ymin, p.y);
    for (auto& r : rings)
        for (Point& p : r) {
            p.x = p.x - xmin + fx, p.y = p.y - ymin + fy;
            if (bRound) p.x = std::round(p.x), p.y = std::round(p.y);
        }
    const Mask grid = MaskFromPolygons(rings);
    int mx0 = grid.nWidth, my0 = grid.nHeight, mx1 = -1, my1 = -1;
    for (int y = 0; y < grid.nHeight; y++)
        for (int x = 0; x < grid.nWidth; x++) {
            if (!grid.px[size_t(y) * size_t(grid.nWidth) + size_t(x)]) continue;
            mx0 = std::min(mx0, x), mx1 = std::max(mx1, x);
            my0 = std::min(my0, y), my1 = std::max(my1, y);
        }
    if (mx1 < 0) {
        why = "the image is blank: no figure stands out from its background";
        return false;
    }
    const int mw = mx1 - mx0 + 1, mh = my1 - my0 + 1;
    if (mw > kMaxFigureWidth + 1 || mh > kMaxFigureHeight + 1) {
        why = TooLarge(mw, mh);
        return false;
    }
    const int x0 = rectRight.left + ((rectRight.right - 2) - (rectRight.left + 2) - mw) / 2;
    const int y0 = rectRight.top + ((rectRight.bottom - 2) - (rectRight.top + 2) - mh) / 2;
    // A margin of empty pixels round it, where the solver's loose fit lets a piece stand out.
    constexpr int kPad = 2;
    out = Mask(x0 - kPad, y0 - kPad, mw + 2 * kPad, mh + 2 * kPad);
    for (int y = 0; y < mh; y++)
        for (int x = 0; x < mw; x++)
            out.Set(x0 + x, y0 + y, grid.px[size_t(my0 + y) * size_t(grid.nWidth) + size_t(mx0 + x)] != 0);
    return true;
}
}  // namespace

ImageReducer::ImageReducer(int nWidth, int nHeight, int nMaxSide)
    : nWidth_(std::max(0, nWidth)), nHeight_(std::max(0, nHeight)) {
    const int side = std::max(nWidth_, nHeight_);
    nFactor_ = side > nMaxSide ? (side + nMaxSide - 1) / std::max(1, nMaxSide) : 1;
    out_.nWidth = (nWidth_ + nFactor_ - 1) / nFactor_;
    out_.nHeight = (nHeight_ + nFactor_ - 1) / nFactor_;
    out_.argb.reserve(size_t(out_.nWidth) * size_t(out_.nHeight));
    sum_.assign(size_t(out_.nWidth) * 4, 0.0);
}

void ImageReducer::AddRow(const uint32_t* argb) {
    if (nRow_ >= nHeight_) return;
    for (int x = 0; x < nWidth_; x++) {
        const uint32_t p = argb[x];
        const double a = double(p >> 24);
        double* s = &sum_[size_t(x / nFactor_) * 4];
        s[0] += a;
        s[1] += a * double((p >> 16) & 255);
        s[2] += a * double((p >> 8) & 255);
        s[3] += a * double(p & 255);
    }
    nRow_++;
    nRowsIn_++;
    if (nRowsIn_ == nFactor_ || nRow_ == nHeight_) Flush();
}

void ImageReducer::Flush() {
    for (int ox = 0; ox < out_.nWidth; ox++) {
        const int cols = std::min(nFactor_, nWidth_ - ox * nFactor_);
        double* s = &sum_[size_t(ox) * 4];
        const double count = double(cols) * double(nRowsIn_);
        const uint32_t a = uint32_t(std::lround(s[0] / count));
        uint32_t r = 0, g = 0, b = 0;
        if (s[0] > 0) {
            r = uint32_t(std::lround(s[1] / s[0]));
            g = uint32_t(std::lround(s[2] / s[0]));
            b = uint32_t(std::lround(s[3] / s[0]));
        }
        out_.argb.push_back(a << 24 | r << 16 | g << 8 | b);
        s[0] = s[1] = s[2] = s[3] = 0;
    }
    nRowsIn_ = 0;
}

Image ImageReducer::Take() {
    while (nRow_ < nHeight_) {  // rows never given count as transparent
        std::vector<uint32_t> blank(size_t(nWidth_), 0);
        AddRow(blank.data());
    }
    return std::move(out_);
}

Silhouette SilhouetteFromImage(const Image& in) {
    if (in.nWidth <= 0 || in.nHeight <= 0 || in.argb.size() < size_t(in.nWidth) * size_t(in.nHeight))
        return Refuse("the image is empty");
    Image reduced;
    const Image* img = &in;
    int factor = 1;
    if (std::max(in.nWidth, in.nHeight) > kMaxWorkingSide) {
        ImageReducer r(in.nWidth, in.nHeight);
        for (int y = 0; y < in.nHeight; y++) r.AddRow(in.argb.data() + size_t(y) * size_t(in.nWidth));
        factor = r.Factor();
        reduced = r.Take();
        img = &reduced;
    }
    const int w = img->nWidth, h = img->nHeight;
    const size_t n = size_t(w) * size_t(h);

    // Transparency counts when a real part of the image is see-through and a real part not.
    size_t clear = 0, opaque = 0;
    for (size_t i = 0; i < n; i++) {
        const uint32_t a = img->argb[i] >> 24;
        clear += a < 128;
        opaque += a >= 128;
    }
    Silhouette result;
    result.bAlpha = clear * 100 >= n && opaque > 0;
    std::vector<float> cov;
    if (result.bAlpha) {
        cov.resize(n);
        for (size_t i = 0; i < n; i++) cov[i] = float(img->argb[i] >> 24) / 255.0f;
    } else if (opaque == 0) {
        return Refuse("the image is blank: it is wholly transparent");
    } else {
        std::string why;
        if (!CoverageFromLight(*img, cov, why)) return Refuse(why);
    }

    // The figure: the largest dark component and any others of a piece's size (pieces that
    // touch at a corner only may part at an antialiased point); specks go.
    std::vector<uint8_t> on(n);
    for (size_t i = 0; i < n; i++) on[i] = cov[i] >= 0.5f;
    std::vector<int> label;
    const std::vector<long> parts = Label(on, w, h, true, label, nullptr);
    if (parts.empty()) return Refuse("the image is blank: no figure stands out from its background");
    const long largest = *std::max_element(parts.begin(), parts.end());
    long kept = 0, specks = 0;
    std::vector<uint8_t> keep(n, 0);
    for (size_t i = 0; i < n; i++)
        if (label[i]) {
            if (parts[size_t(label[i] - 1)] * 32 >= largest) keep[i] = 1, kept++;
            else specks++;
        }
    if (kept < 64) return Refuse(Format("the figure is too small in the image to be read (%.0f pixels)", double(kept)));

    // Holes: background parts the figure encloses. Those of a piece's size stay holes; a
    // speck of light inside is filled.
    std::vector<uint8_t> off(n);
    for (size_t i = 0; i < n; i++) off[i] = !keep[i];
    std::vector<uint8_t> border;
    std::vector<int> holeLabel;
    const std::vector<long> holes = Label(off, w, h, false, holeLabel, &border);
    long filled = 0;
    std::vector<float> fig(n, 0.0f);
    for (size_t i = 0; i < n; i++) {
        if (keep[i]) {
            fig[i] = cov[i];
            continue;
        }
        const int k = holeLabel[i] - 1;
        if (!border[size_t(k)] && holes[size_t(k)] * 100 < kept) {
            fig[i] = 1.0f;
            filled++;
        }
    }
    if ((specks + filled) * 5 > kept)
        return Refuse("the image is noise: no single figure stands out from its background");
    // Noise inside the figure is not coverage: a pixel of it with the figure all round is
    // wholly in. The figure's antialiased fringe, background pixels beside it, keeps its own.
    for (int y = 1; y + 1 < h; y++)
        for (int x = 1; x + 1 < w; x++) {
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            if (!keep[i]) continue;
            bool inner = true;
            for (int dy = -1; dy <= 1 && inner; dy++)
                for (int dx = -1; dx <= 1 && inner; dx++)
                    inner = fig[size_t(y + dy) * size_t(w) + size_t(x + dx)] >= 0.5f;
            if (inner) cov[i] = 1.0f;
        }
    for (size_t i = 0; i < n; i++)
        if (keep[i]) fig[i] = cov[i];
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            if (keep[i] || fig[i] > 0 || cov[i] <= 0) continue;
            bool beside = false;
            for (int dy = -1; dy <= 1 && !beside; dy++)
                for (int dx = -1; dx <= 1 && !beside; dx++) {
                    const int nx = x + dx, ny = y + dy;
                    beside = nx >= 0 && ny >= 0 && nx < w && ny < h && keep[size_t(ny) * size_t(w) + size_t(nx)];
                }
            if (beside) fig[i] = cov[i];
        }

    double area = 0;
    int bx0 = w, by0 = h, bx1 = -1, by1 = -1;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            const float c = fig[size_t(y) * size_t(w) + size_t(x)];
            if (c <= 0) continue;
            area += c;
            bx0 = std::min(bx0, x), bx1 = std::max(bx1, x);
            by0 = std::min(by0, y), by1 = std::max(by1, y);
        }
    const double scale = std::sqrt(double(PiecesArea()) / area);
    const int bw = int(std::ceil((bx1 - bx0 + 1) * scale)), bh = int(std::ceil((by1 - by0 + 1) * scale));
    if (bw > kMaxFigureWidth + 4 || bh > kMaxFigureHeight + 4) return Refuse(TooLarge(bw, bh));

    // The outline at kFine times the board's resolution, traced and fitted with straight
    // edges: a figure of pieces is a polygon, and its corners, which any resampling rounds
    // off, come back where its edges meet.
    const int fw = int(std::ceil((bx1 - bx0 + 1) * scale * kFine)) + 2;
    const int fh = int(std::ceil((by1 - by0 + 1) * scale * kFine)) + 2;
    const std::vector<float> field = Resample(fig, w, h, bx0, by0, scale * kFine, fw, fh);
    std::vector<uint8_t> onFine(field.size());
    for (size_t i = 0; i < field.size(); i++) onFine[i] = field[i] >= 0.5f;
    std::vector<std::vector<Point>> rings;
    double signedArea = 0;
    for (const std::vector<Point>& loop : TraceOutlines(onFine, fw, fh)) {
        std::vector<Point> ring = FitPolygon(loop, double(kFine));
        if (ring.size() < 3) continue;
        for (Point& p : ring) p.x /= kFine, p.y /= kFine;
        // A crumb or a pinhole of the tracing (a seam between two drawn pieces, say) is no
        // part of the figure: a real hole or part is some way towards a piece's size.
        const double a = RingArea(ring);
        if (std::fabs(a) < 0.01 * PiecesArea()) continue;
        signedArea += a;
        rings.push_back(std::move(ring));
    }
    if (rings.empty() || signedArea <= 1.0)
        return Refuse("the image is blank: no figure stands out from its background");
    // The pieces' area exactly. The first reading puts the corners on whole pixels, as every
    // piece's are; the next keep them where they were traced, at a few offsets of the pixel
    // grid: a drawn edge that falls half way between pixels goes either way. The last two are
    // a little smaller and larger: the figure's own area is the pieces' less their overlaps
    // and the rounding of their turns, so the size read from the area may be a pixel out at
    // the far ends of a long figure.
    const double grow = std::sqrt(double(PiecesArea()) / signedArea);
    static const double kReadings[][4] = {{1, 0, 0, 1},   {0, 0, 0, 1},     {0, 0.5, 0.5, 1}, {0, 0.5, 0, 1},
                                          {0, 0, 0.5, 1}, {1, 0, 0, 0.997}, {1, 0, 0, 1.003}};
    for (const auto& reading : kReadings) {
        std::vector<std::vector<Point>> sized = rings;
        for (auto& r : sized)
            for (Point& p : r) p.x *= grow * reading[3], p.y *= grow * reading[3];
        Mask m;
        std::string why;
        if (!PlacedMask(std::move(sized), reading[0] != 0, reading[1], reading[2], m, why)) return Refuse(why);
        if (!result.ok) {
            result.mask = std::move(m);
            result.ok = true;
        } else {
            result.alternatives.push_back(std::move(m));
        }
    }
    result.fScale = scale / factor;
    return result;
}

Result SolveSilhouette(const Silhouette& s, const Limits& limits) {
    if (!s.ok) {
        Result r;
        r.reason = s.reason;
        return r;
    }
    const auto start = std::chrono::steady_clock::now();
    std::vector<const Mask*> readings = {&s.mask};
    for (const Mask& m : s.alternatives) readings.push_back(&m);
    long nodes = 0;
    Result first;
    bool haveFirst = false, gaveUp = false;
    // One try on one reading within what is left of the limits, at most nBudget placements.
    auto attempt = [&](const Mask& m, int nMode, long nBudget, Result& out) {
        Limits l = limits;
        l.nMaxNodes = std::min(nBudget, limits.nMaxNodes - nodes);
        l.fMaxSeconds = limits.fMaxSeconds - std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (l.nMaxNodes <= 0 || l.fMaxSeconds <= 0) return false;
        out = SolveInModes(m, nMode, nMode, l);
        nodes += out.nNodes;
        if (!haveFirst && out.outcome != Outcome::Solved) first = out, haveFirst = true;
        return true;
    };
    auto finish = [&](Result r) {
        r.nNodes = nodes;
        r.fMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        return r;
    };
    // The exact fit on every reading first: when one of them has the figure's own pixels it
    // is all it takes, and where none has, it finds out in a few placements. Then the loose
    // fits, each on every reading in turn with a growing budget of placements, so that one
    // reading that leads the search astray does not keep it from another that is right.
    for (int nMode = kExactMode; nMode <= kLooserMode; nMode++) {
        std::vector<uint8_t> done(readings.size(), 0);
        for (long budget : kPlacements[nMode]) {
            gaveUp = false;
            for (size_t i = 0; i < readings.size(); i++) {
                if (done[i]) continue;
                Result r;
                if (!attempt(*readings[i], nMode, budget, r)) {
                    gaveUp = true;
                    break;
                }
                if (r.outcome == Outcome::Solved) return finish(r);
                if (r.outcome == Outcome::Impossible) done[i] = 1;
                else gaveUp = true;
            }
            if (!gaveUp) break;
        }
    }
    Result r = first;
    if (gaveUp) {
        r.outcome = Outcome::GaveUp;
        r.reason = "gave up: the search was cut off by its limit";
    }
    return finish(r);
}

}  // namespace solver
