// Figures drawn as an outline, filled with the pieces by the solver.
#include "tools/figures/figure_outline.h"

#include <cmath>
#include <cstdio>

namespace figures {
namespace {

double RingArea(const std::vector<solver::Point>& r) {
    double s = 0;
    for (size_t i = 0; i < r.size(); i++) s += r[i].x * r[(i + 1) % r.size()].y - r[(i + 1) % r.size()].x * r[i].y;
    return std::fabs(s) / 2;
}

double RingLength(const std::vector<solver::Point>& r) {
    double s = 0;
    for (size_t i = 0; i < r.size(); i++) s += std::hypot(r[(i + 1) % r.size()].x - r[i].x, r[(i + 1) % r.size()].y - r[i].y);
    return s;
}

// Placements, limits and all, fixed: the outline is solved the same on every machine.
solver::Limits OutlineLimits() {
    solver::Limits l;
    l.nMaxNodes = 4'000'000;
    l.fMaxSeconds = 1e9;
    return l;
}

}  // namespace

double OutlineArea(const OutlineDrawing& d) {
    double a = 0;
    for (size_t i = 0; i < d.rings.size(); i++) a += (i == 0 ? 1 : -1) * RingArea(d.rings[i]);
    return a;
}

double OutlineAreaTolerance(const OutlineDrawing& d) {
    double len = 0;
    for (const auto& r : d.rings) len += RingLength(r);
    return 0.5 * len + 4 * solver::kMaxBlocks;
}

std::vector<Placement> LayOutlineFigure(const OutlineDrawing& drawn, std::string& err) {
    char text[240];
    for (const auto& r : drawn.rings)
        if (r.size() < 3) {
            err = "an outline or a hole needs at least three corners";
            return {};
        }
    if (drawn.rings.empty()) {
        err = "an outline needs its corners, one \"X Y\" a line";
        return {};
    }
    OutlineDrawing d = drawn;
    const double pieces = solver::PiecesArea();
    double area = OutlineArea(d);
    if (area <= 0) {
        err = "the outline encloses no area (its holes cover it)";
        return {};
    }
    if (d.bScale) {
        const double f = std::sqrt(pieces / area);
        const solver::Point o = d.rings[0][0];
        for (auto& r : d.rings)
            for (auto& p : r) p = {o.x + (p.x - o.x) * f, o.y + (p.y - o.y) * f};
        area = OutlineArea(d);
    }
    const double tol = OutlineAreaTolerance(d);
    if (std::fabs(area - pieces) > tol) {
        std::snprintf(text, sizeof text,
                      "the outline's area is %.0f square pixels, the seven pieces' %.0f: more than the %.0f an "
                      "outline of this length may be off (draw it to size, or add \"scale\")",
                      area, pieces, tol);
        err = text;
        return {};
    }
    const solver::Result r = solver::Solve(solver::MaskFromPolygons(d.rings), OutlineLimits());
    if (r.outcome != solver::Outcome::Solved) {
        err = "the pieces do not fill the outline: " + r.reason;
        return {};
    }
    // Each piece dropped where the solver laid it, its centre (point 5) on its place, with
    // Snap To Shape off: the solver's places fill the outline, while the snap would pull a
    // piece onto a neighbour's corner a pixel or two off (corners of a scaled outline lie
    // between pixels) and open a seam elsewhere.
    std::vector<Placement> out;
    for (const solver::Placement& p : r.arrangement.piece) {
        Placement pl;
        pl.nPiece = p.nPiece;
        pl.nRot = p.nRot;
        pl.bFlip = p.bFlip;
        pl.x = p.pt[5].x;
        pl.y = p.pt[5].y;
        pl.bSnap = false;
        pl.nLine = drawn.nLine;
        out.push_back(pl);
    }
    return out;
}

}  // namespace figures
