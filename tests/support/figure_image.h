// Figures drawn as images, for the import's tests and benchmark: a picture record's seven
// pieces filled with antialiasing (supersampled) at any scale, on a light ground, with
// noise and uneven light on request; and other shapes (discs, rings) drawn the same way.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "QUILTORA.h"
#include "solver/silhouette_image.h"

namespace figure_image {

struct Style {
    double fScale = 1.0;    // image pixels per board pixel
    int nMargin = 12;       // image pixels round the figure
    int nSamples = 4;       // per axis, per pixel
    double fNoise = 0;      // standard deviation of grey noise, 0..255 levels
    double fUnevenLight = 0;  // the light falls off by this fraction across the image
    uint8_t ink = 30, paper = 245;
    bool bAlpha = false;    // opaque ink on a transparent ground instead
    unsigned nSeed = 1;
};

using Interval = std::pair<double, double>;
// What a shape covers of the horizontal line at board ordinate y: intervals of board x,
// overlapping or not.
using Shape = std::function<std::vector<Interval>(double)>;

// A polygon's intervals on a line (even-odd), added to `out`.
inline void PolygonSpans(const std::vector<Interval>& poly, double y, std::vector<Interval>& out) {
    std::vector<double> xs;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const auto [xi, yi] = poly[i];
        const auto [xj, yj] = poly[j];
        if ((yi > y) != (yj > y)) xs.push_back(xj + (y - yj) * (xi - xj) / (yi - yj));
    }
    std::sort(xs.begin(), xs.end());
    for (size_t k = 0; k + 1 < xs.size(); k += 2) out.push_back({xs[k], xs[k + 1]});
}

// Draws the shape over the board box [x0, x1) x [y0, y1): each pixel's coverage exact
// across, sampled nSamples times down.
inline solver::Image Draw(const Shape& shape, double x0, double y0, double x1, double y1, const Style& st) {
    solver::Image img;
    img.nWidth = int(std::ceil((x1 - x0) * st.fScale)) + 2 * st.nMargin;
    img.nHeight = int(std::ceil((y1 - y0) * st.fScale)) + 2 * st.nMargin;
    img.argb.resize(size_t(img.nWidth) * size_t(img.nHeight));
    std::mt19937 rng(st.nSeed);
    std::normal_distribution<double> noise(0.0, st.fNoise > 0 ? st.fNoise : 1.0);
    const int ss = std::max(1, st.nSamples);
    std::vector<double> cov(size_t(img.nWidth));
    for (int y = 0; y < img.nHeight; y++) {
        std::fill(cov.begin(), cov.end(), 0.0);
        for (int sy = 0; sy < ss; sy++) {
            const double by = y0 + (y - st.nMargin + (sy + 0.5) / ss) / st.fScale;
            std::vector<Interval> spans = shape(by);
            std::sort(spans.begin(), spans.end());
            std::vector<Interval> merged;
            for (const Interval& s : spans)
                if (!merged.empty() && s.first <= merged.back().second) merged.back().second = std::max(merged.back().second, s.second);
                else merged.push_back(s);
            for (const Interval& s : merged) {
                const double a = (s.first - x0) * st.fScale + st.nMargin, b = (s.second - x0) * st.fScale + st.nMargin;
                for (int x = std::max(0, int(std::floor(a))); x < img.nWidth && x < b; x++)
                    cov[size_t(x)] += (std::min(b, x + 1.0) - std::max(a, double(x))) / ss;
            }
        }
        for (int x = 0; x < img.nWidth; x++) {
            const double c = std::clamp(cov[size_t(x)], 0.0, 1.0);
            uint32_t px;
            if (st.bAlpha) {
                px = uint32_t(std::lround(c * 255)) << 24 | 0x202020u;
            } else {
                const double light = 1.0 - st.fUnevenLight * (double(x) / img.nWidth + double(y) / img.nHeight) / 2;
                double v = (st.paper + c * (st.ink - st.paper)) * light;
                if (st.fNoise > 0) v += noise(rng);
                const uint32_t g = uint32_t(std::clamp(std::lround(v), 0L, 255L));
                px = 0xff000000u | g << 16 | g << 8 | g;
            }
            img.argb[size_t(y) * size_t(img.nWidth) + size_t(x)] = px;
        }
    }
    return img;
}

// Polygons (outlines and holes alike, even-odd each, their union drawn), with their box.
inline solver::Image DrawPolygons(const std::vector<std::vector<Interval>>& polys, const Style& st) {
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (const auto& p : polys)
        for (const auto& [x, y] : p) x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    return Draw(
        [&](double y) {
            std::vector<Interval> out;
            for (const auto& p : polys) PolygonSpans(p, y, out);
            return out;
        },
        x0, y0, x1, y1, st);
}

// A picture record's figure: the union of its pieces (points 0..3 of each).
inline solver::Image DrawFigure(const POINT pts[7][6], const Style& st) {
    std::vector<std::vector<Interval>> polys(7);
    for (int i = 0; i < 7; i++)
        for (int k = 0; k < 4; k++) polys[size_t(i)].push_back({double(pts[i][k].x), double(pts[i][k].y)});
    return DrawPolygons(polys, st);
}

// A disc of radius r (board pixels), less a concentric hole of radius rHole when rHole > 0.
inline solver::Image DrawDisc(double r, double rHole, const Style& st) {
    return Draw(
        [=](double y) {
            std::vector<Interval> out;
            if (std::fabs(y) >= r) return out;
            const double a = std::sqrt(r * r - y * y);
            if (std::fabs(y) < rHole) {
                const double b = std::sqrt(rHole * rHole - y * y);
                out.push_back({-a, -b});
                out.push_back({b, a});
            } else {
                out.push_back({-a, a});
            }
            return out;
        },
        -r, -r, r, r, st);
}

}  // namespace figure_image
